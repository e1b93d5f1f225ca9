// Surface records from generated bitmaps: where pixels land, the transparent colour, the
// texture size rules, mirrored cells, release and reload, and the standard-surface loader.
#include "tests/graphics/graphics_fixture.h"

#include "graphics/surface_lock.h"
#include "platform/video/pixel_format.h"
#include "shell/log.h"
#include "tests/graphics/blit_reference.h"

namespace {

using qbtest::cBmpLayout;
using qbtest::cDisplayMode;
using SurfaceTest = qbtest::cGraphicsTest;

// The key as 0xRRGGBB, the same colour that DDSetTransmit(0xFF, 0x00, 0xFF) sets below, so
// expected colours in picture.rgb can be compared with it directly.
constexpr std::uint32_t kSurfaceKey = 0xFF00FF;

using qbtest::RefWiden5;

// Reads the surface row by row, so pixel (x, y) lands at index y * nWidth + x, the same top-down
// order as cPicture::rgb. If the lock fails it returns an empty vector, which the size assertions
// in the tests then catch.
std::vector<std::uint32_t> ReadPixels(DDSURFACEDATA* sd)
{
    cSurfaceLock lock;
    std::vector<std::uint32_t> out;
    if (!lock.Lock(sd)) return out;
    for (int y = 0; y < sd->nHeight; ++y)
        for (int x = 0; x < sd->nWidth; ++x) out.push_back(plat::ReadPixel(lock.PixelAddress(x, y), lock.m_nBytesPerPixel));
    return out;
}

// A 5 × 3 picture at every depth whose pixel (x, y) is colour (x + 5y) of a table that
// holds the key colour at 0, 7 and 14; for 16 bits the colours are exact in 5 bits.
struct cPicture {
    std::string file;
    // For 16 bits these are the 5-bit channels widened back to 8 bits, not the table colours
    // themselves.
    std::vector<std::uint32_t> rgb;  // the colour each pixel stands for, top-down
};
// Pixels whose index i is a multiple of 7 (i = 0, 7 and 14) use table entry 0, the key. Every
// other pixel uses 1 + i % 7, so for example i = 8 gives entry 2 (0xFFFFFF) and i = 13 gives entry
// 7 (0x0808F8). Table entry 1 is used only by the 1-bit picture.
cPicture MakePicture(int bitCount)
{
    const std::vector<std::uint32_t> table = {kSurfaceKey, 0x102030, 0xFFFFFF, 0x000008,
                                              0x84C610,    0x7B0000, 0x00FF00, 0x0808F8};
    cBmpLayout layout;
    layout.width = 5;
    layout.height = 3;
    layout.bitCount = bitCount;
    cPicture picture;
    std::vector<std::uint32_t> values;
    for (int i = 0; i < 15; ++i) {
        const int colour = (i % 7 == 0) ? 0 : 1 + i % 7;
        // A 1-bit picture has only two palette slots, so every non-key pixel falls to entry 1
        // (0x102030).
        const int index = bitCount == 1 ? (i % 7 == 0 ? 0 : 1) : colour;
        std::uint32_t rgb = table[index];
        if (bitCount <= 8) {
            values.push_back(static_cast<std::uint32_t>(index));
        } else if (bitCount == 16) {
            // Keeps the top 5 bits of each byte and packs them as 5-5-5 with red at bit 10. For
            // example, 0x84C610 gives r = 16, g = 24 and b = 2.
            std::uint32_t r = (rgb >> 19) & 31, g = (rgb >> 11) & 31, b = (rgb >> 3) & 31;
            values.push_back(r << 10 | g << 5 | b);
            // The surface is expected to show the widened 5-bit value, so the expected colour is
            // rebuilt from r, g and b rather than taken from the table.
            rgb = RefWiden5(r) << 16 | RefWiden5(g) << 8 | RefWiden5(b);
        } else {
            values.push_back(rgb);
        }
        picture.rgb.push_back(rgb);
    }
    // The palette holds at most the 8 table colours: 2 entries for 1 bit and 8 entries for 4 and 8
    // bits. The indices written above never go past it.
    if (bitCount <= 8) layout.palette.assign(table.begin(), table.begin() + std::min<std::size_t>(table.size(), 1u << bitCount));
    picture.file = BuildBmp(layout, values);
    return picture;
}

TEST_F(SurfaceTest, PixelsOfEveryDepthLandWithTheKeyTransparentAndTheRestOpaque)
{
    for (int bitCount : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(testing::Message() << bitCount << " bits");
        const cPicture picture = MakePicture(bitCount);
        Write("pic.bmp", picture.file);
        // Direct3D, 32 bits: transparent pixels are 0, the others opaque.
        ASSERT_TRUE(Init({TRUE, 32, 1}));
        DDSetTransmit(0xFF, 0x00, 0xFF);
        DDSURFACEDATA sd;
        ClearSurfaceData(&sd);
        ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "pic.bmp", TRUE, 32, 0, 0, nullptr, nullptr, 0, 0, FALSE), 0);
        std::vector<std::uint32_t> pixels = ReadPixels(&sd);
        ASSERT_EQ(pixels.size(), 15u);
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(pixels[i], picture.rgb[i] == kSurfaceKey ? 0u : 0xFF000000u | picture.rgb[i]) << "pixel " << i;
        DDReleaseSurface(&sd);
        DDUninit();
        // DirectDraw, 32 bits: the key colour stays and is the surface's colour key.
        ASSERT_TRUE(Init({FALSE, 32, 0}));
        DDSetTransmit(0xFF, 0x00, 0xFF);
        ClearSurfaceData(&sd);
        ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "pic.bmp", TRUE, 32, 1, 0, nullptr, nullptr, 0, 0, FALSE), 0);
        pixels = ReadPixels(&sd);
        // Only the colour bits are compared, because DirectDraw keeps the key colour in the pixels
        // and marks transparency through the surface's colour key instead.
        for (int i = 0; i < 15; ++i) EXPECT_EQ(pixels[i] & 0xFFFFFF, picture.rgb[i]) << "pixel " << i;
        EXPECT_EQ(sd.lpDDraw->lpDDS->m_dwColorKey, kSurfaceKey);
        DDReleaseSurface(&sd);
        DDUninit();
    }
}

// In 5-6-5 the key (255, 0, 255) is 0xF81F. (255, 3, 255) also truncates to 0xF81F, since 3 * 63 /
// 255 = 0, so the loader must move it off the key. The expected 0xF81E shows that it lowers blue
// by one.
TEST_F(SurfaceTest, SixteenBitDirectDrawNudgesAColourThatWouldBecomeTheKey)
{
    ASSERT_TRUE(Init({FALSE, 16, 0}));
    // The file key is set alongside the transmit colour, so both describe the same magenta before
    // the load.
    lpDDCon->rgbTransmitFile = RGBTRIPLE{0xFF, 0x00, 0xFF};
    DDSetTransmit(0xFF, 0x00, 0xFF);
    ASSERT_EQ(g_dwColorKey, 0xF81Fu);
    // key; (255,3,255) scales to the key; (100,200,50); white.
    Write("pic.bmp", qbtest::BuildBmp24(4, 1, {0xFF00FF, 0xFF03FF, 0x64C832, 0xFFFFFF}));
    DDSURFACEDATA sd;
    ClearSurfaceData(&sd);
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "pic.bmp", TRUE, 16, 0, 0, nullptr, nullptr, 0, 0, FALSE), 0);
    // The expected colours use truncating integer scaling: 100 * 31 / 255 = 12, 200 * 63 / 255 =
    // 49 and 50 * 31 / 255 = 6.
    const std::uint32_t expected[4] = {0xF81F, 0xF81E, (100u * 31 / 255) << 11 | (200u * 63 / 255) << 5 | (50u * 31 / 255),
                                       0xFFFF};
    EXPECT_EQ(ReadPixels(&sd), std::vector<std::uint32_t>(expected, expected + 4));
    DDReleaseSurface(&sd);
}

// A DirectDraw picture takes its memory when its pixels are first reached, with the conversions
// of its load: the palette, the transparent colour and the file's key colour changed in between
// change nothing, and a flipped copy shows the picture flipped.
TEST_F(SurfaceTest, ADirectDrawPictureIsWrittenWhenFirstReachedAsItWasLoaded)
{
    // mirrorW is the width of the flipped cells; a value of 0 leaves the picture as it is.
    struct CASE {
        int bpp;
        int mirrorW;
    } cases[] = {{8, 0}, {16, 0}, {16, 2}, {32, 0}, {32, 4}};
    Write("pic.bmp", qbtest::BuildBmp24(4, 1, {0xFF00FF, 0xFF03FF, 0x64C832, 0xF00808}));
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpp << " bits, flipped every " << c.mirrorW);
        ASSERT_TRUE(Init({FALSE, c.bpp, 0}));
        // The palette is a grey ramp with magenta at entry 9, so 8-bit conversion depends on it.
        // Entry 9 is then cleared after the load to show that the late pixels do not see the
        // change.
        for (int i = 0; i < 256; ++i) g_Palette[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
        g_Palette[9] = PALETTEENTRY{255, 0, 255, 0};
        DDSetTransmit(0xFF, 0x00, 0xFF);
        lpDDCon->rgbTransmitFile = RGBTRIPLE{0xFF, 0x00, 0xFF};
        DDSURFACEDATA now, later;
        ClearSurfaceData(&now);
        ClearSurfaceData(&later);
        // The surface `now` is read straight away, so its pixels are the reference for what
        // `later` must show once it is finally reached.
        ASSERT_EQ(DDCreateSurfaceFromFile(&now, "pic.bmp", TRUE, c.bpp, 0, 0, nullptr, nullptr, c.mirrorW, 0, FALSE), 0);
        const std::vector<std::uint32_t> expected = ReadPixels(&now);
        ASSERT_EQ(DDCreateSurfaceFromFile(&later, "pic.bmp", TRUE, c.bpp, 1, 0, nullptr, nullptr, c.mirrorW, 0, FALSE), 0);
        EXPECT_FALSE(later.lpDDraw->lpDDS->m_Store->bytes.Taken()) << "no memory before its pixels are reached";
        // The palette, transmit colour and file key all change between loading `later` and reading
        // it. Matching `expected` then proves that the conversion uses the settings captured at
        // the load.
        g_Palette[9] = PALETTEENTRY{0, 0, 0, 0};
        DDSetTransmit(0x00, 0xFF, 0x00);
        lpDDCon->rgbTransmitFile = RGBTRIPLE{0x00, 0xFF, 0x00};
        EXPECT_EQ(ReadPixels(&later), expected);
        if (c.bpp == 32) {
            // With a cell of 4 on a 4-pixel row the whole row is reversed, so the last pixel
            // 0xF00808 comes first. Without mirroring, the key stays in the first place because
            // DirectDraw keeps it.
            EXPECT_EQ(expected.front(), c.mirrorW ? 0xF00808u : 0xFF00FFu) << "flipped or not";
        }
        DDReleaseSurface(&now);
        DDReleaseSurface(&later);
        DDUninit();
    }
}

TEST_F(SurfaceTest, EightBitDirectDrawTakesTheNearestPaletteIndexForPicturesOfOtherDepths)
{
    ASSERT_TRUE(Init({FALSE, 8, 0}));
    // A palette of grey steps, with pure red at 200 and its twin at 201 (ties go to 200).
    for (int i = 0; i < 256; ++i) g_Palette[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    // Two identical reds make a tie. Because the reference loop only replaces its best on a
    // strictly smaller distance, the lower index 200 wins.
    g_Palette[200] = PALETTEENTRY{255, 0, 0, 0};
    g_Palette[201] = PALETTEENTRY{255, 0, 0, 0};
    g_Palette[7] = PALETTEENTRY{255, 0, 255, 0};  // the key colour
    // Colour -> index, from a loop over the palette written here.
    const std::vector<std::uint32_t> colours = {0x000000, 0x101010, 0xFFFFFF, 0xF00808, 0xFF00FF, 0x204060, 0xFA00FA, 0x7F8081};
    auto reference = [&](std::uint32_t rgb) {
        // The starting distance of 1 << 30 is larger than the greatest possible distance, 3 * 255
        // * 255 = 195075, so the first entry always takes its place.
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < 256; ++i) {
            const int dr = static_cast<int>(rgb >> 16 & 0xFF) - g_Palette[i].peRed;
            const int dg = static_cast<int>(rgb >> 8 & 0xFF) - g_Palette[i].peGreen;
            const int db = static_cast<int>(rgb & 0xFF) - g_Palette[i].peBlue;
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) bestDistance = distance, best = i;
        }
        return static_cast<std::uint32_t>(best);
    };
    // Worked through the grey palette: 0xF00808 is 15² + 8² + 8² = 353 away from red, so it maps
    // to 200. 0x204060 is nearest grey 64 at a distance of 2048. 0xFA00FA is 50 away from the key
    // at 7. 0x7F8081 is 2 away from grey 128, against 5 from grey 127.
    const std::vector<std::uint32_t> expectedLiterals = {0, 16, 255, 200, 7, 64, 7, 128};
    for (int bitCount : {24, 32}) {
        SCOPED_TRACE(testing::Message() << bitCount << " bits");
        cBmpLayout layout;
        layout.width = 8;
        layout.height = 1;
        layout.bitCount = bitCount;
        Write("pic.bmp", BuildBmp(layout, colours));
        DDSURFACEDATA sd;
        ClearSurfaceData(&sd);
        ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "pic.bmp", TRUE, 8, 0, 0, nullptr, nullptr, 0, 0, FALSE), 0);
        const std::vector<std::uint32_t> pixels = ReadPixels(&sd);
        ASSERT_EQ(pixels.size(), colours.size());
        for (std::size_t i = 0; i < colours.size(); ++i) {
            EXPECT_EQ(pixels[i], reference(colours[i])) << i;
            EXPECT_EQ(pixels[i], expectedLiterals[i]) << i;
        }
        DDReleaseSurface(&sd);
    }
    // An 8-bit picture keeps its own indices.
    Write("p8.bmp", qbtest::BuildBmp8(3, 1, {0, 0xFF0000, 0xFFFFFF}, {2, 1, 0}));
    DDSURFACEDATA sd;
    ClearSurfaceData(&sd);
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "p8.bmp", TRUE, 8, 0, 0, nullptr, nullptr, 0, 0, FALSE), 0);
    EXPECT_EQ(ReadPixels(&sd), (std::vector<std::uint32_t>{2, 1, 0}));
    DDReleaseSurface(&sd);
}

TEST_F(SurfaceTest, TextureSizesFollowTheCaps)
{
    // POW2 rounds each side up to a power of two, so 100 × 60 becomes 128 × 64. SQUAREONLY takes
    // the larger side for both, so 100 × 60 becomes 100 × 100; with both flags it becomes 128 ×
    // 128. Sides that are already powers of two stay as they are, as with 64 × 1, and 65 × 3
    // becomes 128 × 4.
    struct Case { DWORD textureCaps; int w, h, texW, texH; } cases[] = {
        {0, 100, 60, 100, 60},
        {D3DPTEXTURECAPS_POW2, 100, 60, 128, 64},
        {D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY, 100, 60, 128, 128},
        {D3DPTEXTURECAPS_SQUAREONLY, 100, 60, 100, 100},
        {D3DPTEXTURECAPS_POW2, 64, 1, 64, 1},
        {D3DPTEXTURECAPS_POW2, 65, 3, 128, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " caps " << c.textureCaps);
        D3DCAPS9 caps = plat::DefaultD3DCaps();
        caps.TextureCaps = c.textureCaps;
        // The caps are in place before Init and before every surface that this case creates.
        plat::SetD3DCaps(caps);
        ASSERT_TRUE(Init({TRUE, 32, 1}));
        Write("pic.bmp", qbtest::BuildBmp24(c.w, c.h, std::vector<std::uint32_t>(c.w * c.h, 0x123456)));
        DDSURFACEDATA file, empty;
        ClearSurfaceData(&file);
        ClearSurfaceData(&empty);
        ASSERT_EQ(DDCreateSurfaceFromFile(&file, "pic.bmp", FALSE, 32, 0, 0, nullptr, nullptr, 0, 0, FALSE), 0);
        ASSERT_TRUE(DDCreateSurface(&empty, c.w, c.h, TRUE, 0, 0, nullptr, FALSE));
        // Both a loaded picture and an empty surface keep their own size in nWidth and nHeight.
        // Only the texture size is rounded.
        for (DDSURFACEDATA* sd : {&file, &empty}) {
            EXPECT_EQ(sd->nWidth, c.w);
            EXPECT_EQ(sd->nHeight, c.h);
            EXPECT_EQ(sd->nTexWidth, c.texW);
            EXPECT_EQ(sd->nTexHeight, c.texH);
        }
        DDReleaseSurface(&file);
        DDReleaseSurface(&empty);
        DDUninit();
    }
}

TEST_F(SurfaceTest, MirroredCellsAreFlippedOnBothBackEnds)
{
    // 5 × 2 with cells of 2 columns: cells [0,1] and [2,3] flip, the partial column 4 stays.
    std::vector<std::uint32_t> rgb;
    // Grey levels 10 to 19 make every pixel distinct, so any misplaced column shows up.
    for (int i = 0; i < 10; ++i) rgb.push_back(0x010101u * static_cast<std::uint32_t>(10 + i));
    Write("pic.bmp", qbtest::BuildBmp24(5, 2, rgb));
    // Cells [0,1] and [2,3] are each swapped. Column 4 is left as it is, because a full 2-column
    // cell no longer fits there.
    const int order[5] = {1, 0, 3, 2, 4};
    for (BOOL direct3D : {TRUE, FALSE}) {
        SCOPED_TRACE(direct3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(Init({direct3D, 32, 1}));
        DDSURFACEDATA sd;
        ClearSurfaceData(&sd);
        ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "pic.bmp", FALSE, 32, 1, 0, nullptr, nullptr, 2, 0, FALSE), 0);
        EXPECT_EQ(sd.nMirrorW, 2);
        std::vector<std::uint32_t> pixels = ReadPixels(&sd);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(pixels[y * 5 + x] & 0xFFFFFF, rgb[y * 5 + order[x]]) << x << "," << y;
        DDReleaseSurface(&sd);
        DDUninit();
    }
}

TEST_F(SurfaceTest, MirrorRecordOwnsNothingAndLocksTheRecordItShows)
{
    Write("pic.bmp", qbtest::BuildBmp24(3, 1, {0x010203, 0x040506, 0x070809}));
    ASSERT_TRUE(Init({TRUE, 32, 1}));
    DDSURFACEDATA source, mirror;
    ClearSurfaceData(&source);
    ClearSurfaceData(&mirror);
    ASSERT_EQ(DDCreateSurfaceFromFile(&source, "pic.bmp", FALSE, 32, 0, 0, nullptr, nullptr, 0, 0, FALSE), 0);
    // This record is made with &source and a cell width of 3. It gets no texture of its own and
    // adds no entry to g_SurfaceList.
    ASSERT_EQ(DDCreateSurfaceFromFile(&mirror, "pic.bmp", FALSE, 32, 0, 0, &source, nullptr, 3, 0, FALSE), 0);
    EXPECT_EQ(mirror.lpDT->lpTexture, nullptr);
    EXPECT_EQ(mirror.nMirrorW, 3);
    EXPECT_EQ(g_SurfaceList.size(), 3u) << "the two special textures and the source only";
    // The lock follows lpMirrorSD, which the create call above does not fill in here, so the test
    // sets it by hand.
    mirror.lpMirrorSD = &source;  // the start-up's link
    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(&mirror));
    EXPECT_EQ(lock.Locked(), &source);
    lock.Unlock();
    DDReleaseSurface(&mirror);
    // Releasing the mirror must leave the source's texture alone, because the mirror never owned
    // it.
    EXPECT_NE(source.lpDT->lpTexture, nullptr);
    DDReleaseSurface(&source);
}

TEST_F(SurfaceTest, ReleaseThenReloadGivesTheSamePixels)
{
    std::vector<std::uint32_t> rgb;
    // Every fifth pixel (i = 0, 5, 10, 15 and 20) is the key, so the transparent handling is also
    // checked across the reload.
    for (int i = 0; i < 21; ++i) rgb.push_back(i % 5 == 0 ? kSurfaceKey : 0x030507u * static_cast<std::uint32_t>(i));
    Write("pic.bmp", qbtest::BuildBmp24(7, 3, rgb));
    for (cDisplayMode mode : {cDisplayMode{TRUE, 32, 1}, cDisplayMode{TRUE, 16, 0}, cDisplayMode{FALSE, 16, 0}}) {
        SCOPED_TRACE(testing::Message() << mode.bDirect3D << " " << mode.nBpp);
        ASSERT_TRUE(Init(mode));
        DDSetTransmit(0xFF, 0x00, 0xFF);
        // Only one of the two contexts exists, depending on the back end, so the file key is set
        // on whichever one Init created.
        if (lpDDCon) lpDDCon->rgbTransmitFile = RGBTRIPLE{0xFF, 0x00, 0xFF};
        if (lpDTCon) lpDTCon->rgbTransmitFile = RGBTRIPLE{0xFF, 0x00, 0xFF};
        DDSURFACEDATA sd;
        ClearSurfaceData(&sd);
        ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "pic.bmp", TRUE, mode.nBpp, 0, 0, nullptr, nullptr, 0, 0, FALSE), 0);
        const std::vector<std::uint32_t> before = ReadPixels(&sd);
        ASSERT_EQ(before.size(), 21u);
        DDReleaseSurface(&sd);
        // Release drops the texture but keeps szFileName, which is why the reload below can take
        // its name from the record itself.
        EXPECT_EQ(sd.lpDT, nullptr);
        EXPECT_STREQ(sd.szFileName, "pic.bmp") << "the record keeps its names";
        ASSERT_EQ(DDCreateSurfaceFromFile(&sd, sd.szFileName, TRUE, mode.nBpp, 0, 0, nullptr, nullptr, 0, 0, FALSE), 0);
        EXPECT_EQ(ReadPixels(&sd), before);
        if (!mode.bDirect3D) {
            // After the DirectDraw surface is lost, Restore brings back its memory, and
            // DDReloadBitmap has to refill the pixels from the file.
            plat::SimulateDDrawSurfaceLoss();
            sd.lpDDraw->lpDDS->Restore();
            ASSERT_TRUE(DDReloadBitmap(&sd, mode.nBpp));
            EXPECT_EQ(ReadPixels(&sd), before);
        }
        DDReleaseSurface(&sd);
        DDUninit();
    }
}

TEST_F(SurfaceTest, LoadSurfacesOverATable)
{
    Write("a.bmp", qbtest::BuildBmp24(3, 2, std::vector<std::uint32_t>(6, 0x112233)));
    SURFACEINFO info[4] = {
        {"a.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"E", 1, 1, 0, 0, 0, 0, 0, 0, 16, 8},
        {"missing.bmp", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0},  // optional
        {"missing.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    DDSURFACEDATA records[4] = {};
    for (BOOL direct3D : {TRUE, FALSE}) {
        SCOPED_TRACE(direct3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(Init({direct3D, 32, 1}, info, records, 4));
        const int good[3] = {0, 1, 2};
        EXPECT_TRUE(DDLoadSurfaces(records, good, 3));
        EXPECT_EQ(records[0].nWidth, 3);
        EXPECT_EQ(records[1].nWidth, 16);
        EXPECT_EQ(records[1].nHeight, 8);
        const int bad[1] = {3};
        // Record 3 points at the same missing file without the optional flag, so the load fails.
        EXPECT_FALSE(DDLoadSurfaces(records, bad, 1));
        // Loading again releases what was there first.
        EXPECT_TRUE(DDLoadSurfaces(records, good, 3));
        if (direct3D) {
            // Four entries are the two special textures plus records 0 and 1. Loading again adds
            // no duplicates, and the missing optional record adds nothing.
            EXPECT_EQ(g_SurfaceList.size(), 4u);
        }
        DDUninit();
        // DDUninit clears the pointers of every record in the table it was given, including those
        // loaded twice.
        for (const DDSURFACEDATA& r : records) EXPECT_TRUE(r.lpDT == nullptr && r.lpDDraw == nullptr);
    }
}

// The stage takes its effects' work surfaces' pixels at its set-up, so that an effect started
// in play finds them there; the surfaces not named are still taken at their first use.
TEST_F(SurfaceTest, TakingPixelsTakesEachSurfaceNamedAndNoOther)
{
    SURFACEINFO info[3] = {
        {"E", 1, 1, 0, 0, 0, 0, 0, 0, 64, 32},
        {"E", 1, 0, 1, 0, 0, 0, 0, 0, 64, 32},
        {"E", 1, 0, 0, 0, 0, 0, 0, 0, 64, 32},
    };
    DDSURFACEDATA records[3] = {};
    for (BOOL direct3D : {TRUE, FALSE}) {
        SCOPED_TRACE(direct3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(Init({direct3D, 32, 1}, info, records, 3));
        const int all[3] = {0, 1, 2};
        ASSERT_TRUE(DDLoadSurfaces(records, all, 3));
        auto taken = [&](int i) {
            const DDSURFACEDATA& r = records[i];
            // Each back end keeps its memory in a different object, so the check has to read the
            // store that belongs to the mode under test.
            return direct3D ? r.lpDT->lpSurface->m_Store->bytes.Taken() : r.lpDDraw->lpDDS->m_Store->bytes.Taken();
        };
        for (int i : all) ASSERT_FALSE(taken(i)) << i << ": nothing is taken at the load";
        // The entry -1 in the list is passed over without naming a record. Record 2 is left out,
        // so it must still have no memory afterwards.
        const int named[3] = {0, -1, 1};
        DDTakeSurfacePixels(records, named, 3);
        EXPECT_TRUE(taken(0));
        EXPECT_TRUE(taken(1));
        EXPECT_FALSE(taken(2));
        DDUninit();
    }
}

// A missing optional picture that two records show (a chara sheet and its mirror), loaded at
// every stage start: one report line a file and run, in the words makers' tools look for, saying
// that the picture is optional and absent; another file, or a new report, says its own.
TEST_F(SurfaceTest, AMissingOptionalPictureIsReportedOnceAFileAndRun)
{
    SURFACEINFO info[3] = {
        {"bmp\\Character2.bmp", 1, 1, 0, 1, 0, 1, 0, 0, 0, 0},
        {"bmp\\Character2.bmp", 1, 1, 0, 1, 0, 1, 32, 0, 0, 0},
        {"bmp\\Character3.bmp", 1, 1, 0, 1, 0, 1, 0, 0, 0, 0},
    };
    DDSURFACEDATA records[3] = {};
    ASSERT_TRUE(Init({TRUE, 32, 1}, info, records, 3));
    const int both[2] = {0, 1}, all[3] = {0, 1, 2};
    const std::string line2 =
        "LoadImage Err bmp\\Character2.bmp : no such file (an optional picture, absent: the game goes on without it)\n";
    const std::string line3 =
        "LoadImage Err bmp\\Character3.bmp : no such file (an optional picture, absent: the game goes on without it)\n";
    ASSERT_TRUE(OpenReportFile("Report_Game.txt"));
    // Four loads of the same missing file still produce only one line for Character2. Character3
    // adds its own line the first time it is seen.
    for (int start = 0; start < 3; ++start) EXPECT_TRUE(DDLoadSurfaces(records, both, 2));
    EXPECT_TRUE(DDLoadSurfaces(records, all, 3));
    EXPECT_EQ(m_Folder.ReadFile("Report_Game.txt"), line2 + line3);
    // Reopening the report starts a new run, so Character2 is reported again.
    ASSERT_TRUE(OpenReportFile("Report_Game.txt"));
    EXPECT_TRUE(DDLoadSurfaces(records, both, 2));
    EXPECT_EQ(m_Folder.ReadFile("Report_Game.txt"), line2);
    DDUninit();
}

TEST_F(SurfaceTest, AddedSurfacesStayListedWhenTheirVectorGrows)
{
    ASSERT_TRUE(Init({TRUE, 32, 1}));
    std::vector<DDSURFACEDATA> surfaces;
    std::vector<SURFACEINFO> info;
    // Twenty additions make the vector reallocate, so records move in memory. The list must follow
    // each record to its current address rather than keep stale pointers.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(DDAddSurface(&surfaces, &info, 4, 4, TRUE, 0, 0, nullptr));
    for (DDSURFACEDATA& sd : surfaces)
        EXPECT_NE(std::find(g_SurfaceList.begin(), g_SurfaceList.end(), &sd), g_SurfaceList.end());
    DDReleaseSurfaceVector(&surfaces);
    // After the vector is released, only the two special textures are left in the list.
    EXPECT_EQ(g_SurfaceList.size(), 2u);
    cSafeList<DDSURFACEDATA> list;
    cSafeList<SURFACEINFO> listInfo;
    ASSERT_TRUE(DDAddSurfaceList(&list, &listInfo, 4, 4, TRUE, 1, 1, nullptr));
    ASSERT_TRUE(DDAddSurfaceList(&list, &listInfo, 8, 8, TRUE, 1, 1, nullptr));
    // Removing the 8 × 8 record leaves the 4 × 4 one first in the list, and its info entry goes
    // with it.
    EXPECT_EQ(DDRemoveSurface(&list, &listInfo, &list.back()), 1);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(listInfo.size(), 1u);
    EXPECT_EQ(list.front().nWidth, 4);
    // A record from elsewhere removes nothing.
    DDSURFACEDATA stranger;
    ClearSurfaceData(&stranger);
    // The same return value comes back for a record that is not in the list, but both lists stay
    // unchanged and the record still there keeps its texture.
    EXPECT_EQ(DDRemoveSurface(&list, &listInfo, &stranger), 1);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(listInfo.size(), 1u);
    EXPECT_NE(list.front().lpDT, nullptr);
    DDReleaseSurfaceList(&list);
}

TEST_F(SurfaceTest, FailedCreationsAreReportedAsFailures)
{
    // The values 4, 8 and 9, and any failing HRESULT such as D3DERR_INVALIDCALL (which is negative
    // as an int), all count as failures. Only 0 counts as success.
    EXPECT_FALSE(DDCheckSurfaceResult(4));
    EXPECT_FALSE(DDCheckSurfaceResult(8));
    EXPECT_FALSE(DDCheckSurfaceResult(9));
    EXPECT_FALSE(DDCheckSurfaceResult(static_cast<int>(D3DERR_INVALIDCALL)));
    EXPECT_TRUE(DDCheckSurfaceResult(0));
    // A texture that cannot be made returns its HRESULT, which the loader refuses.
    ASSERT_TRUE(Init({TRUE, 32, 1}));
    Write("a.bmp", qbtest::BuildBmp24(3, 2, std::vector<std::uint32_t>(6, 0x112233)));
    plat::FailDeviceCall("D3DXCreateTextureFromFileExA");
    DDSURFACEDATA sd;
    ClearSurfaceData(&sd);
    const int code = DDCreateSurfaceFromFile(&sd, "a.bmp", TRUE, 32, 0, 0, nullptr, nullptr, 0, 0, FALSE);
    // The loader hands back the failing HRESULT unchanged, so the result is negative.
    EXPECT_LT(code, 0);
    EXPECT_FALSE(DDCheckSurfaceResult(code));
    DDReleaseSurface(&sd);
    // Video memory exhausted: the picture goes to system memory.
    plat::FailDeviceCall("IDirect3DDevice9::CreateTexture.OutOfVideoMemory");
    ClearSurfaceData(&sd);
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "a.bmp", TRUE, 32, 0, 0, nullptr, nullptr, 0, 0, FALSE), 0);
    // When video memory runs out, the texture is retried and made in system memory, and the load
    // still returns 0.
    EXPECT_EQ(sd.lpDT->nMemType, DTMEMORYTYPE_SYSTEM);
    DDReleaseSurface(&sd);
    DDUninit();
    // An 8-bit DirectDraw picture whose size differs from its surface is refused.
    ASSERT_TRUE(Init({FALSE, 8, 0}));
    Write("p8.bmp", qbtest::BuildBmp8(4, 2, {0, 0x112233}, std::vector<std::uint32_t>(8, 1)));
    ClearSurfaceData(&sd);
    ASSERT_TRUE(DDCreateSurface(&sd, 3, 2, FALSE, 1, 0, nullptr, FALSE));
    EXPECT_FALSE(CopyBitmap(&sd, "p8.bmp", 8, nullptr, 0, 0));
    // The log line gives both sizes, surface first and file second, so the mismatch can be found
    // in the report.
    EXPECT_NE(EcLogText().find("CopyBitmap Err p8.bmp Surface(3,2) Bmp(4,2)"), std::string::npos);
    DDReleaseSurface(&sd);
}

}  // namespace
