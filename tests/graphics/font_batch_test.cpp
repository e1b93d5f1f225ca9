// The glyph cache under Direct3D copies a text's cached cells straight from its sheets: the
// pixels must be those of the device's keyed blits of the same cells, whatever the target
// and wherever the text is cut by the target's edges.
#include <string>
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/fill.h"
#include "graphics/font.h"
#include "tests/graphics/font_test_support.h"

namespace {

using qbtest::cImage;

constexpr int kPitch = 16;
const char kText[] = "ＨＰ 120/250\nLv12 勇者\nやくそう ×3 ATK+5";

class FontBatch : public qbtest::cFontTest {
protected:
    void SetUp() override
    {
        cFontTest::SetUp();
        plat::SetGlyphRasteriser(nullptr);  // the real face, glyphs of every shape
        g_dwColorKey = 0;
        ASSERT_TRUE(Init({TRUE, 32, 1}));
        DDSetTransmit(255, 0, 255);
        ASSERT_TRUE(DDCreateSurface(&m_Picture, 320, 100, FALSE, 0, 0, nullptr, FALSE));
        ASSERT_TRUE(m_Font.Create("ＭＳ ゴシック", 0, 16, kPitch, kPitch, kInk, nullptr, 0, 0, nullptr, TRUE));
        ASSERT_NE(m_Font.m_lpFastFont_FullAdd, nullptr);
    }
    void TearDown() override
    {
        m_Font.Release();
        DDReleaseSurface(&m_Picture);
        cFontTest::TearDown();
    }

    // The text's cells blitted one by one from the sheets, as the device draws them.
    void BlitCells(DDSURFACEDATA* lpDst, int x, int y)
    {
        cFastFont& half = *m_Font.m_lpFastFont_Half;
        cFastFont& full = *m_Font.m_lpFastFont_FullAdd;
        int ox = 0, oy = 0;
        for (const char* p = kText; *p;) {
            if (*p == '\n') {
                ox = 0;
                oy += kPitch;
                ++p;
                continue;
            }
            if (IsDbcsPair(p)) {
                ASSERT_NE(full.Find(p), nullptr);
                const FASTFONTCHAR& cell = *full.Find(p);
                DDBltFast(lpDst, x + ox, y + oy, kPitch, kPitch, &full.m_SD, cell.x, cell.y, 1);
                p += 2;
            } else {
                if (*p != ' ') DDBltFast(lpDst, x + ox, y + oy, kPitch, kPitch, &half.m_SD, half.HalfCellX(*p), half.HalfCellY(*p), 1);
                ++p;
            }
            ox += kPitch;
        }
    }

    DDSURFACEDATA m_Picture{};
    cFont m_Font;
};

TEST_F(FontBatch, CopiedCellsGiveThePixelsOfTheDevicesBlits)
{
    struct Case {
        const char* name;
        bool backBuffer;
        int x, y;
    } cases[] = {
        {"back buffer, whole", true, 40, 30},          {"back buffer, cut left and top", true, -37, -9},
        {"back buffer, cut right and bottom", true, 640 - 150, 480 - 20}, {"picture, whole", false, 8, 8},
        {"picture, cut left and top", false, -21, -5}, {"picture, cut right and bottom", false, 320 - 90, 100 - 37},
    };
    m_Font.DrawText(&g_BackBuffer, 0, 0, kText, FALSE);  // every full-width character gets its cell
    for (const Case& c : cases) {
        DDSURFACEDATA* dst = c.backBuffer ? &g_BackBuffer : &m_Picture;
        DDFillSurfacePal(dst, kBackground);
        const cImage empty = qbtest::ReadImage(dst);
        m_Font.DrawText(dst, c.x, c.y, kText, FALSE);
        const cImage copied = qbtest::ReadImage(dst);
        DDFillSurfacePal(dst, kBackground);
        BlitCells(dst, c.x, c.y);
        const cImage blitted = qbtest::ReadImage(dst);
        EXPECT_EQ(copied, blitted) << c.name;
        int ink = 0;
        for (std::size_t i = 0; i < copied.px.size(); ++i) ink += copied.px[i] != empty.px[i];
        EXPECT_GT(ink, 100) << c.name;
    }
}

TEST_F(FontBatch, ADrawColourOfItsOwnStillTintsTheCachedText)
{
    // Not a plain copy: the cells go to the device, which modulates them.
    DDSetDrawColor(0xFF808080);
    DDFillSurfacePal(&m_Picture, kBackground);
    m_Font.DrawText(&m_Picture, 8, 8, kText, FALSE);
    const cImage tinted = qbtest::ReadImage(&m_Picture);
    DDFillSurfacePal(&m_Picture, kBackground);
    BlitCells(&m_Picture, 8, 8);
    DDResetDrawColor();
    EXPECT_EQ(tinted, qbtest::ReadImage(&m_Picture));
    DDFillSurfacePal(&m_Picture, kBackground);
    m_Font.DrawText(&m_Picture, 8, 8, kText, FALSE);
    EXPECT_NE(tinted, qbtest::ReadImage(&m_Picture));
}

}  // namespace
