// The drawing device: what each back end does where the program draws differently per back end.
#include "tests/graphics/graphics_fixture.h"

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
        EXPECT_EQ(DDDevice().PictureLayout().bFromCopies, !expected[i].textures);
        DDUninit();
    }
}

TEST_F(DrawDeviceTest, EachDeviceLaysOutTheSheetsAndWorkSurfacesItDrawsScaledPicturesAndEffectsWith)
{
    // A device that scales while drawing takes the sheets as they are; one that draws from
    // copies stretches the sheets themselves in video memory when System.ini asks for it.
    struct Expect { bool fromCopies, videoStretch; int mark, effect, large, rotation; };
    constexpr Expect kTextures{false, false, 44, 68, 70, 67};
    constexpr Expect kCopies{true, false, 44, 68, 68, 68};
    constexpr Expect kStretched{true, true, 43, 67, 68, 68};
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
            EXPECT_EQ(layout.bFromCopies, e.fromCopies);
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
