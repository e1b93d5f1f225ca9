// A picture whose size is read ahead of its load (a stage's backgrounds under DirectDraw, the
// mirror records of a sheet under Direct3D) is read from its file once.
#include "tests/graphics/graphics_fixture.h"

#include <string>
#include <vector>

#include "graphics/palette.h"
#include "platform/video/bmp_reader.h"

namespace {

using BitmapReadsTest = qbtest::cGraphicsTest;

// A small picture of its own colour, so that no two files hold the same bytes.
std::string Picture(std::uint32_t colour)
{
    return qbtest::BuildBmp24(8, 4, std::vector<std::uint32_t>(32, colour));
}

int Load(DDSURFACEDATA& record, const std::string& file, int memType, DDSURFACEDATA* mirror)
{
    ClearSurfaceData(&record);
    return DDCreateSurfaceFromFile(&record, file.c_str(), TRUE, 32, memType, DTMEMORYTYPE_VIDEO_RT, mirror, nullptr, 0, 0,
                                   FALSE);
}

TEST_F(BitmapReadsTest, BackgroundsMeasuredBeforeTheStagesOtherPicturesLoadAreReadOnce)
{
    ASSERT_TRUE(Init({FALSE, 32, 1}));
    constexpr int kBackgrounds = 5, kOthers = 20;
    for (int i = 0; i < kBackgrounds; ++i) Write(("bg" + std::to_string(i) + ".bmp").c_str(), Picture(0x100000u * (i + 1)));
    for (int i = 0; i < kOthers; ++i) Write(("sheet" + std::to_string(i) + ".bmp").c_str(), Picture(0x000100u * (i + 1)));
    const std::uint64_t before = plat::BmpFilesRead();
    for (int i = 0; i < kBackgrounds; ++i) {
        int tooBig = 0;
        ASSERT_EQ(DDCheckBitmapSize(&tooBig, ("bg" + std::to_string(i) + ".bmp").c_str(), 640, 480), 1) << i;
    }
    std::vector<DDSURFACEDATA> records(kOthers + kBackgrounds);
    for (int i = 0; i < kOthers; ++i) ASSERT_EQ(Load(records[i], "sheet" + std::to_string(i) + ".bmp", 0, nullptr), 0) << i;
    for (int i = 0; i < kBackgrounds; ++i)
        ASSERT_EQ(Load(records[kOthers + i], "bg" + std::to_string(i) + ".bmp", 0, nullptr), 0) << i;
    EXPECT_EQ(plat::BmpFilesRead() - before, static_cast<std::uint64_t>(kOthers + kBackgrounds));
    for (DDSURFACEDATA& record : records) DDReleaseSurface(&record);
}

// A sheet's records are made from the last to the first: the mirror records (which take their
// size from the file and show another record's pixels) before the records that load them.
TEST_F(BitmapReadsTest, PicturesMeasuredForTheirMirrorRecordsAreReadOnce)
{
    ASSERT_TRUE(Init({TRUE, 32, 1}));
    Write("blade.bmp", Picture(0x00FF00));
    Write("blade2.bmp", Picture(0x0000FF));
    const std::uint64_t before = plat::BmpFilesRead();
    DDSURFACEDATA records[4];
    const struct { const char* file; int memType; int mirrorOf; } sheet[4] = {
        {"blade.bmp", 0, -1}, {"blade2.bmp", 0, -1}, {"blade.bmp", 1, 0}, {"blade2.bmp", 1, 1}};
    for (int k = 4; k-- > 0;)
        ASSERT_EQ(Load(records[k], sheet[k].file, sheet[k].memType, sheet[k].mirrorOf >= 0 ? &records[k] : nullptr), 0) << k;
    EXPECT_EQ(plat::BmpFilesRead() - before, 2u);
    for (int k = 0; k < 4; ++k)
        if (sheet[k].mirrorOf >= 0) records[k].lpMirrorSD = &records[sheet[k].mirrorOf];
    for (DDSURFACEDATA& record : records) DDReleaseSurface(&record);
}

// Under 8-bit DirectDraw the palette is taken from its picture again at each change of blend
// table (the first at start, after the other start pictures were read).
TEST_F(BitmapReadsTest, ThePalettePictureOfEightBitDirectDrawIsReadOnce)
{
    ASSERT_TRUE(Init({FALSE, 8, 0}));
    std::vector<std::uint32_t> table;
    for (std::uint32_t i = 0; i < 256; ++i) table.push_back(i << 16 | (255 - i) << 8 | i / 2);
    Write("Palette.bmp", qbtest::BuildBmp8(16, 24, table, std::vector<std::uint32_t>(16 * 24, 7)));
    Write("Debug.bmp", Picture(0x123456));
    const std::uint64_t before = plat::BmpFilesRead();
    PALETTEENTRY palette[256];
    ASSERT_TRUE(DDLoadPaletteFromFile(palette, "Palette.bmp"));
    ASSERT_EQ(DDSetTransmitFromFile("Palette.bmp"), 1);
    DDSURFACEDATA debug;
    ASSERT_EQ(Load(debug, "Debug.bmp", 0, nullptr), 0);
    for (int reload = 0; reload < 2; ++reload) {
        std::fill(std::begin(palette), std::end(palette), PALETTEENTRY{});
        ASSERT_TRUE(DDLoadPaletteFromFile(palette, "Palette.bmp")) << reload;
        EXPECT_EQ(palette[200].peRed, 200) << reload;
        EXPECT_EQ(palette[200].peGreen, 55) << reload;
    }
    EXPECT_EQ(plat::BmpFilesRead() - before, 2u);
    DDReleaseSurface(&debug);
}

}  // namespace
