// A message in its window, in every drawing mode, with a window picture loaded as the game
// loads it: the picture's transparent colour is see-through while the window grows in and once
// it is shown, as is the part of a wide window that the picture does not cover; a box wider
// than the screen starts on the screen. Glyphs show their own code (see
// font_test_support.h), on a pitch of 16, three rows at the top of their line.
#include "tests/graphics/font_test_support.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/fill.h"
#include "graphics/font.h"
#include "graphics/stage_picture_surfaces.h"
#include "objects/message.h"
#include "play/play_scene.h"
#include "tests/graphics/effect_modes.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/bmp_builder.h"

namespace {

using qbtest::cImage;

constexpr int kPictureW = 128;
constexpr int kPictureH = 24;
constexpr int kFrameColour = 200;
// The window picture: transparent (magenta) on rows 8 to 15, the colour of palette entry 100
// elsewhere, so that it is exact at every depth.
bool PictureIsTransparent(int, int y) { return y >= 8 && y < 16; }
std::uint32_t PictureRgb(int x, int y) { return PictureIsTransparent(x, y) ? 0xFF00FFu : 0x649B28u; }

class MessageWindow : public qbtest::cFontTest, public testing::WithParamInterface<qbtest::cEffectMode> {
protected:
    void SetUp() override
    {
        qbtest::cFontTest::SetUp();
        const qbtest::cEffectMode& mode = GetParam();
        ASSERT_TRUE(Init({mode.bDirect3D, mode.nBpp, mode.nWindowMode}));
        // The transparent colour from the palette picture, as the game sets it: magenta, its
        // palette index 0.
        Write("Palette.bmp", qbtest::BuildBmp8(1, 1, {0xFF00FFu}, {0}));
        ASSERT_EQ(DDSetTransmitFromFile("Palette.bmp"), 1);
        std::vector<std::uint32_t> rgb;
        for (int y = 0; y < kPictureH; ++y)
            for (int x = 0; x < kPictureW; ++x) rgb.push_back(PictureRgb(x, y));
        Write("Window.bmp", qbtest::BuildBmp24(kPictureW, kPictureH, rgb));
        // Loaded as the game loads bmp\Window.bmp: not as a keyed picture.
        ASSERT_EQ(DDCreateSurfaceFromFile(&m_Window, "Window.bmp", FALSE, g_nBpp, 0, 0, nullptr, nullptr, 0, 0, FALSE), 0);
        ASSERT_TRUE(g_Font[1].Create("ＭＳ ゴシック", 0, 16, 16, 16, kInk, &m_Window, 1, kFrameColour, nullptr,
                                     mode.bDirect3D));
        m_Stage.emplace(40, 20);
        m_Stage->SetUpCamera();
        Scene().ScrollX().m_dPos = 320;
        Scene().ScrollY().m_dPos = 320;
    }
    void TearDown() override
    {
        if (m_Stage) {
            Scene().Messages().Clear();
            Scene().Messages().ClearMessageSurfaces(Scene().Surfaces());
        }
        m_Stage.reset();
        g_Font[1].Release();
        DDReleaseSurface(&m_Window);
        qbtest::cFontTest::TearDown();
    }
    cPlayScene& Scene() { return m_Stage->Scene(); }
    cMessage& Place(MESSAGESETUP setup)
    {
        setup.lpWorld = &Scene();
        return Scene().Messages().m_Messages.emplace_back(setup);
    }
    // One frame of the messages over a screen of palette colour kBackground.
    cImage Frame()
    {
        DDFillSurfacePal(&g_BackBuffer, kBackground);
        Scene().Messages().Draw(&g_BackBuffer, 0);
        return qbtest::ReadImage(&g_BackBuffer);
    }
    // The pixels of the window's face, w x h at (x, y), that are not what the picture puts
    // there: the screen behind where the picture is transparent or ends, the picture's colour
    // elsewhere. Rows from `fromRow` on, below the text.
    static int WrongFacePixels(const cImage& screen, int x, int y, int w, int h, int fromRow)
    {
        const std::uint32_t behind = screen.At(639, 479);
        int wrong = 0;
        for (int j = fromRow; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                if (x + i < 0 || x + i >= 640 || y + j < 0 || y + j >= 480) continue;
                const bool seeThrough = i >= kPictureW || j >= kPictureH || PictureIsTransparent(i, j);
                wrong += (screen.At(x + i, y + j) == behind) != seeThrough;
            }
        return wrong;
    }

    DDSURFACEDATA m_Window{};
    std::optional<qbtest::cStageFixture> m_Stage;
};

TEST_P(MessageWindow, ThePicturesTransparentColourIsSeeThroughWhileTheWindowGrowsAndOnceItIsShown)
{
    // 9 and 12 characters: a window narrower and one wider than the picture.
    for (const char* text : {"ABCDEFGHI", "ABCDEFGHIJKL"}) {
        SCOPED_TRACE(text);
        const cMessage& message = Place({.nKind = kMessageText, .lpText = text, .nDisplayMode = 0, .bWindow = 1});
        const int w = message.m_nWidth, h = message.m_nHeight;
        const int x = 320 - w / 2, y = 240 - h / 2;
        for (int frame = 1; frame <= 9; ++frame) {
            const cImage screen = Frame();
            // The window opens from the centre: s = frame / 10 of the box.
            const double s = frame * 0.1;
            const int gx = static_cast<int>((x + w / 2) - s * (w / 2)), gy = static_cast<int>((y + h / 2) - s * (h / 2));
            EXPECT_EQ(WrongFacePixels(screen, gx, gy, static_cast<int>(s * w), static_cast<int>(s * h), 0), 0)
                << "growing, frame " << frame;
        }
        // Shown: the window lies one pixel inside the box, the text on its first three rows.
        const cImage screen = Frame();
        EXPECT_EQ(WrongFacePixels(screen, x + 1, y + 1, w - 2, h - 2, 3), 0) << "shown";
        // The glyphs' bars, eight pixels a character, on the window's first row.
        const std::uint32_t face = screen.At(x + 1, y + 5);
        int ink = 0;
        for (int i = 1; i < w - 1; ++i) ink += screen.At(x + i, y + 1) != face && screen.At(x + i, y + 1) != screen.At(639, 479);
        EXPECT_GE(ink, 8 * 9) << "the text is shown";
        Scene().Messages().Clear();
        Scene().Messages().ClearMessageSurfaces(Scene().Surfaces());
    }
}

// The text comes back once, on the frame the window is whole, and then stays: the grow-in is
// over for good, so nothing draws the text again (a pixel changed in the message's surface
// since shows).
TEST_P(MessageWindow, TheTextComesBackOnceOnTheTenthFrameAndTheGrowInEndsThere)
{
    cMessage& message = Place({.nKind = kMessageText, .lpText = "ABCDEFGHI", .nDisplayMode = 0, .bWindow = 1});
    const int w = message.m_nWidth, h = message.m_nHeight;
    const int x = 320 - w / 2, y = 240 - h / 2;
    // The glyphs' bars on the box's second row, which only the text puts there.
    const auto ink = [&](const cImage& screen) {
        const std::uint32_t face = screen.At(x + 1, y + 5), behind = screen.At(639, 479);
        int n = 0;
        for (int i = 1; i < w - 1; ++i) n += screen.At(x + i, y + 1) != face && screen.At(x + i, y + 1) != behind;
        return n;
    };
    for (int frame = 1; frame <= 9; ++frame) Frame();
    EXPECT_GE(ink(Frame()), 8 * 9) << "whole on the tenth frame, with its text";
    EXPECT_EQ(message.m_nGrow, 10);
    // A face pixel made transparent in the message's surface, below the text: from now on it
    // shows what lies behind, as long as the message lasts.
    cImage surface = qbtest::ReadImage(message.m_lpSurface);
    surface.Set(5, 6, surface.At(1 + 0, 1 + 10));   // picture row 10 is transparent
    qbtest::WriteImage(message.m_lpSurface, surface);
    for (int frame = 11; frame <= 40; ++frame) {
        const cImage screen = Frame();
        EXPECT_GE(ink(screen), 8 * 9) << "frame " << frame;
        EXPECT_EQ(screen.At(x + 5, y + 6), screen.At(639, 479)) << "frame " << frame << ": the text was drawn again";
    }
    EXPECT_EQ(message.m_nGrow, 10) << "the grow-in count stops at its end";
}

TEST_P(MessageWindow, AMessageWiderThanTheScreenStartsOnIt)
{
    // 45 characters: 722 pixels, which centred would start at -41.
    const std::string text = "A" + std::string(44, 'B');
    cMessage& message = Place({.nKind = kMessageText, .lpText = text.c_str(), .nDisplayMode = 1});
    ASSERT_EQ(message.m_nWidth, 722);
    int x = 0, y = 0;
    ASSERT_TRUE(message.Locate(x, y));
    EXPECT_EQ(x, 0);
    // Its first character can be read, in the screen's first cell.
    const cImage screen = Frame();
    std::optional<int> first;
    for (int cx = 0; cx < 16 && !first; ++cx)
        for (int cy = 0; cy < 480 && !first; ++cy)
            if (qbtest::CodeAt(screen, cx, cy, screen.At(639, 479)) == std::optional<unsigned>('A')) first = cx;
    EXPECT_TRUE(first.has_value());
}

INSTANTIATE_TEST_SUITE_P(Modes, MessageWindow,
                         testing::Values(qbtest::kEffectModes[0], qbtest::kEffectModes[1], qbtest::kEffectModes[3],
                                         qbtest::kEffectModes[4], qbtest::kEffectModes[5]),
                         [](const testing::TestParamInfo<qbtest::cEffectMode>& info) {
                             return std::string(info.param.bDirect3D ? "Direct3D" : "DirectDraw") +
                                    std::to_string(info.param.nBpp);
                         });

}  // namespace
