// The frame-rate text in the screen's bottom right corner stays whole on the screen, its
// window's frame with it, with fonts of 16-pixel cells: nine cells fill the window's corner
// exactly, and a frame rate of three digits makes the text a cell wider.
#include "tests/graphics/font_test_support.h"

#include <string>

#include "graphics/fill.h"
#include "graphics/font.h"
#include "session/game_manager.h"
#include "shell/system_ini.h"

namespace {

using qbtest::cImage;

constexpr int kFrameColour = 240;

class FrameRateText : public qbtest::cFontWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qbtest::cFontWindowTest::SetUp());
        DDFillSurfacePal(&m_Window, kBackground);
        for (int f = 0; f < 2; ++f)
            ASSERT_TRUE(g_Font[f].Create("ＭＳ ゴシック", 0, 16, 16, 16, kInk, &m_Window, 1, kFrameColour, nullptr, FALSE));
        m_nShowFps = g_SystemIni.ShowFps;
    }
    void TearDown() override
    {
        g_SystemIni.ShowFps = m_nShowFps;
        for (int f = 0; f < 2; ++f) g_Font[f].Release();
        qbtest::cFontWindowTest::TearDown();
    }
    // The codes of the glyphs drawn in the rows [y0, 480), left to right (below the window's
    // top frame).
    static std::string TextIn(const cImage& screen, int y0, std::uint32_t background)
    {
        std::string text;
        for (int x = 320; x < 640; ++x)
            for (int y = y0; y < 478; ++y)
                if (const auto code = qbtest::CodeAt(screen, x, y, background)) {
                    text += static_cast<char>(*code);
                    break;
                }
        return text;
    }
    int m_nShowFps = 0;
};

TEST_F(FrameRateText, StaysWholeOnTheScreenWithItsWindowsFrameHoweverWide)
{
    struct CASE {
        int showFps;
        int fps;
        const char* shown;  // the glyphs drawn: a space draws none
    } const cases[] = {
        {1, 60, "FPS60(0)"},
        {1, 120, "FPS120(0)"},
        {2, 60, "FPS60(0)"},
        {2, 120, "FPS120(0)"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.shown + std::string(c.showFps == 1 ? " in a window" : " as plain text"));
        DDFillSurfacePal(&g_BackBuffer, 77);
        g_SystemIni.ShowFps = c.showFps;
        const std::string text = "FPS" + std::to_string(c.fps) + "( 0)";
        DrawFrameRateTextWithFonts(c.showFps, text.c_str());
        cImage screen = qbtest::ReadImage(&g_BackBuffer);
        for (auto& p : screen.px) p &= 0xFFFFFFu;
        const std::uint32_t behind = screen.At(0, 0);
        const std::uint32_t face = c.showFps == 1 ? screen.At(600, 470) : behind;
        EXPECT_EQ(TextIn(screen, 463, face), c.shown);
        if (c.showFps != 1) continue;
        // The window's right frame stands in the screen's last column, beside the face.
        const std::uint32_t frame = screen.At(639, 470);
        EXPECT_NE(frame, behind);
        EXPECT_NE(frame, face);
        EXPECT_EQ(screen.At(638, 470), face);
    }
}

}  // namespace
