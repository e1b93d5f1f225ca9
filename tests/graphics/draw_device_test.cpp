// The drawing device: what each back end does where the program draws differently per back end.
#include "tests/graphics/graphics_fixture.h"

#include <optional>
#include <vector>

#include "graphics/draw_device.h"
#include "graphics/fill.h"
#include "shell/system_ini.h"
#include "tests/graphics/blit_reference.h"

namespace {

using DrawDeviceTest = qbtest::cGraphicsTest;

struct DEVICECASE {
    const char* name;
    bool bInit;  // false: no device at all
    qbtest::cDisplayMode mode;
};

const DEVICECASE kDevices[] = {
    {"no device", false, {FALSE, 0, 0}},      {"Direct3D 32", true, {TRUE, 32, 1}},
    {"Direct3D 16", true, {TRUE, 16, 1}},     {"DirectDraw 32", true, {FALSE, 32, 1}},
    {"DirectDraw 16", true, {FALSE, 16, 1}},  {"DirectDraw 8", true, {FALSE, 8, 0}},
};

TEST_F(DrawDeviceTest, PaletteEntriesReachTheDisplayOnlyWhereColoursAreIndicesIntoIt)
{
    const PALETTEENTRY set[2] = {{11, 22, 33, 0}, {44, 55, 66, 0}};
    for (const DEVICECASE& c : kDevices) {
        SCOPED_TRACE(c.name);
        if (c.bInit) {
            ASSERT_TRUE(Init(c.mode));
        }
        const bool indexed = c.bInit && !c.mode.bDirect3D && c.mode.nBpp == 8;
        EXPECT_EQ(DDDevice().Draws(), c.bInit);
        EXPECT_EQ(DDDevice().PaletteIndexed(), indexed);
        EXPECT_EQ(DDDevice().SetPaletteEntries(200, 2, set), indexed);
        if (indexed) {
            ASSERT_NE(g_lpDDPalette, nullptr);
        }
        if (g_lpDDPalette) {
            PALETTEENTRY shown[2] = {};
            g_lpDDPalette->GetEntries(0, 200, 2, shown);
            EXPECT_EQ(std::memcmp(shown, set, sizeof set) == 0, indexed);
        }
        DDUninit();
    }
}

TEST_F(DrawDeviceTest, EachDeviceShowsTheStageColoursItsOwnWay)
{
    struct Expect { eColourAnimation animation; eScreenTint tint; bool textures; } expected[] = {
        {eColourAnimation::None, eScreenTint::None, false},
        {eColourAnimation::FlashColours, eScreenTint::OverFrame, true},
        {eColourAnimation::FlashColours, eScreenTint::OverFrame, true},
        {eColourAnimation::None, eScreenTint::Unsupported, false},
        {eColourAnimation::None, eScreenTint::Unsupported, false},
        {eColourAnimation::PaletteCycle, eScreenTint::Palette, false},
    };
    static_assert(std::size(expected) == std::size(kDevices));
    for (std::size_t i = 0; i < std::size(kDevices); ++i) {
        const DEVICECASE& c = kDevices[i];
        SCOPED_TRACE(c.name);
        if (c.bInit) {
            ASSERT_TRUE(Init(c.mode));
        }
        EXPECT_EQ(DDDevice().ColourAnimation(), expected[i].animation);
        EXPECT_EQ(DDDevice().ScreenTint(), expected[i].tint);
        // A device of textures mirrors as it draws and reads no frame in place.
        DDSURFACEDATA picture{}, mirror{};
        DDDevice().LinkMirror(mirror, picture);
        EXPECT_EQ(mirror.lpMirrorSD, expected[i].textures ? &picture : nullptr);
        const std::optional<DDSURFACEDATA*> inPlace = DDDevice().FrameInPlace(&picture);
        EXPECT_EQ(inPlace.has_value(), !expected[i].textures);
        if (inPlace) {
            EXPECT_EQ(*inPlace, &picture);
        }
        DDUninit();
    }
}

TEST_F(DrawDeviceTest, EachDeviceLaysOutTheSheetsAndWorkSurfacesItDrawsScaledPicturesAndEffectsWith)
{
    // A device that scales while drawing takes the sheets as they are; one that draws from
    // copies stretches the sheets themselves in video memory when System.ini asks for it.
    struct Expect { bool videoStretch; int mark, effect, large, rotation; };
    constexpr Expect kTextures{false, 44, 68, 70, 67};
    constexpr Expect kCopies{false, 44, 68, 68, 68};
    constexpr Expect kStretched{true, 43, 67, 68, 68};
    const Expect expected[][2] = {
        {kCopies, kStretched}, {kTextures, kTextures}, {kTextures, kTextures},
        {kCopies, kStretched}, {kCopies, kStretched}, {kCopies, kStretched},
    };
    static_assert(std::size(expected) == std::size(kDevices));
    const int savedStretch = g_SystemIni.DD_VideoStretch;
    for (std::size_t i = 0; i < std::size(kDevices); ++i) {
        const DEVICECASE& c = kDevices[i];
        if (c.bInit) {
            ASSERT_TRUE(Init(c.mode));
        }
        for (int stretch : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.name << ", video stretch " << stretch);
            g_SystemIni.DD_VideoStretch = stretch;
            const PICTURELAYOUT layout = DDDevice().PictureLayout();
            const Expect& e = expected[i][stretch];
            EXPECT_EQ(layout.bVideoStretch, e.videoStretch);
            EXPECT_EQ(layout.nMarkSheet, e.mark);
            EXPECT_EQ(layout.nEffectWork, e.effect);
            EXPECT_EQ(layout.nLargeWork, e.large);
            EXPECT_EQ(layout.nRotationWork, e.rotation);
        }
        DDUninit();
    }
    g_SystemIni.DD_VideoStretch = savedStretch;
}

TEST_F(DrawDeviceTest, ShotSheetsFollowTheDisplay)
{
    std::vector<DDSURFACEDATA> surfaces(90);   // room for the copies 18 further
    DDRAWSURFACEDATA present{};
    present.lpDDS = reinterpret_cast<IDirectDrawSurface7*>(&present);   // any non-null object
    surfaces[63].lpDDraw = &present;
    surfaces[64 + 18].lpDDraw = &present;
    // The sheet a device of textures draws from, and one that draws from copies.
    struct Case { int index, facing, count, textures, copies; } cases[] = {
        {63, 0, 90, 63, 63},
        {64, 0, 90, 64, 82},   // no DirectDraw surface: its copy
        {64, 1, 90, 64, 82},   // the copy has one: the copy
        {63, 1, 90, 63, 63},
        {80, 1, 90, 80, 80},   // the copy lies past the table
        {64, 0, 71, 64, 64},   // the standard surfaces: no copy past them is drawn from
        {63, 0, 71, 63, 63},
    };
    for (const DEVICECASE& d : kDevices) {
        SCOPED_TRACE(d.name);
        if (d.bInit) {
            ASSERT_TRUE(Init(d.mode));
        }
        const bool textures = d.bInit && d.mode.bDirect3D;
        for (const Case& c : cases) {
            EXPECT_EQ(DDDevice().ShotSheet(c.index, c.facing, surfaces.data(), c.count), textures ? c.textures : c.copies)
                << c.index << " " << c.facing << " of " << c.count;
        }
        DDUninit();
    }
}

TEST_F(DrawDeviceTest, EachDeviceMakesTheLensWorkReadyItsOwnWay)
{
    // The side of the square cleared under a lens of radius 10 (0: none), and whether the lens
    // reads the frame alone, with the frame's copy covering it or not.
    struct Expect { int side, sideCovered; bool aloneCovered; } expected[] = {
        {0, 0, false}, {40, 0, true}, {40, 0, true}, {20, 20, false}, {40, 40, false}, {20, 20, false},
    };
    static_assert(std::size(expected) == std::size(kDevices));
    for (std::size_t i = 0; i < std::size(kDevices); ++i) {
        const DEVICECASE& c = kDevices[i];
        for (bool covers : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (covers ? ", copy covering the frame" : ""));
            if (!c.bInit) {
                EXPECT_FALSE(DDDevice().PrepareLensWork(nullptr, 10, covers));
                continue;
            }
            ASSERT_TRUE(Init(c.mode));
            DDSURFACEDATA work;
            ClearSurfaceData(&work);
            ASSERT_TRUE(DDCreateSurface(&work, 64, 64, TRUE, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
            qbtest::WriteImage(&work, qbtest::Pattern(64, 64, 7));
            const qbtest::cImage before = qbtest::ReadImage(&work);
            EXPECT_EQ(DDDevice().PrepareLensWork(&work, 10, covers), covers && expected[i].aloneCovered);
            const int side = covers ? expected[i].sideCovered : expected[i].side;
            const qbtest::cImage after = qbtest::ReadImage(&work);
            ASSERT_EQ(after.w, 64);
            // The square is cleared to one colour, and the rows below it are left as they were.
            // (Beside the square, a fill of a DirectDraw surface at 16 bits reaches the rows' ends.)
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    if (x < side && y < side) {
                        EXPECT_EQ(after.At(x, y), after.At(0, 0)) << x << ", " << y;
                    } else if (y >= side) {
                        EXPECT_EQ(after.At(x, y), before.At(x, y)) << x << ", " << y;
                    }
                }
            }
            if (side > 0) {
                EXPECT_NE(after.At(0, 0), before.At(0, 0));
            }
            DDReleaseSurface(&work);
            DDUninit();
        }
    }
}

TEST_F(DrawDeviceTest, TheScreenColourOverTheFrameColoursTheBackBufferAndNothingElseDrawsIt)
{
    for (const DEVICECASE& c : kDevices) {
        SCOPED_TRACE(c.name);
        if (!c.bInit) continue;
        ASSERT_TRUE(Init(c.mode));
        DDFillRect(&g_BackBuffer, 0, 0, 640, 480, 0xFFFFFFFFu);
        const std::uint32_t white = qbtest::ReadImage(&g_BackBuffer).At(320, 240);
        // Multiplied by pure red in full, white is left with its red alone.
        DDDevice().TintFrame(0, 255, 0, 0);
        const qbtest::cImage frame = qbtest::ReadImage(&g_BackBuffer);
        ASSERT_EQ(frame.w, 640);
        const std::uint32_t red = c.mode.nBpp == 16 ? 0xFC00u : 0xFF0000u;  // A1R5G5B5, X8R8G8B8 in a window
        EXPECT_EQ(frame.At(320, 240), DDDevice().ScreenTint() == eScreenTint::OverFrame ? red : white);
        DDUninit();
    }
}

}  // namespace
