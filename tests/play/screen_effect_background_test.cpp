// The first background layer under a screen effect, drawn by the whole stage draw with the
// effect's work surfaces made as the game makes them: the layer is drawn opaque, so the
// transparent colour of its picture shows on the screen as it does without an effect, and
// nothing an earlier frame left behind shows through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/palette.h"
#include "tests/play/chara_draw_fixture.h"
#include "tests/support/bmp_builder.h"

namespace {

using qbtest::cImage;

class ScreenEffectBackground : public qbtest::cCharaDrawTest, public testing::WithParamInterface<qbtest::cEffectMode> {
protected:
    void SetUp() override
    {
        SetUpMode(GetParam());
        // At 16 bits the game takes the transparent colour from its palette picture, which
        // also keys the pictures it loads: magenta.
        if (GetParam().nBpp == 16) {
            Write("Palette.bmp", qbtest::BuildBmp8(1, 1, {0xFF00FFu}, {0}));
            ASSERT_EQ(DDSetTransmitFromFile("Palette.bmp"), 1);
        }
        if (GetParam().bDirect3D) {
            // As the game makes them: the video work surface a keyed render target, and the
            // system one showing it.
            for (int i : {kWorkPicture, kWorkPicture + 1}) {
                DDReleaseSurface(&g_StdSurface[i]);
                ClearSurfaceData(&g_StdSurface[i]);
            }
            ASSERT_TRUE(DDCreateSurface(&g_StdSurface[kWorkPicture], 640, 480, TRUE, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
            g_StdSurface[kWorkPicture + 1].lpMirrorSD = &g_StdSurface[kWorkPicture];
            ASSERT_TRUE(DDCreateSurface(&g_StdSurface[kWorkPicture + 1], 640, 480, TRUE, 1, DTMEMORYTYPE_VIDEO_RT,
                                        &g_StdSurface[kWorkPicture], FALSE));
        }
        LoadPicture(kBackgroundSlot, 16, 16, [](int, int) { return qbtest::kMagenta; });
        cBackgroundData layer;
        layer.m_bShow = 1;
        layer.m_dFactorX = layer.m_dFactorY = 0;
        layer.m_nFillColor = 40;
        g_Palette[40] = PALETTEENTRY{0, 0, 0xC0, 0};
        g_StageData.m_Backgrounds.assign({layer});
    }
    // The first layer a fill of palette colour 40, or its picture, every pixel of it the
    // transparent colour.
    void Fill(bool fill) { g_StageData.m_Backgrounds[0].m_bFillOnly = fill ? 1 : 0; }
    // The magenta transparent colour as the screen stores it.
    bool IsTransparentColour(std::uint32_t p) const
    {
        if (GetParam().nBpp == 32) return (p & 0xFFFFFF) == qbtest::kMagenta;
        return (p & 0x7FFF) == 0x7C1F;
    }
    // The pixels of the middle of the screen, which no effect below uncovers in its first
    // frames, that do not show the transparent colour.
    int OtherPixels(const cImage& screen) const
    {
        int other = 0;
        for (int y = 200; y < 280; ++y)
            for (int x = 280; x < 360; ++x) other += !IsTransparentColour(screen.At(x, y));
        return other;
    }
};

TEST_P(ScreenEffectBackground, TheFirstLayersTransparentColourShowsUnderEveryEffectAndNothingOlder)
{
    struct Case {
        const char* name;
        int kind;
        std::vector<int> params;
    } cases[] = {
        {"move", 1, {10, 0, 0, 640, 0}},        {"shake across", 2, {10, 4, 4}},
        {"shake up and down", 3, {10, 4, 4}},   {"split in rows", 4, {10, 0, 640, 15}},
        {"split in columns", 5, {10, 0, 480, 20}}, {"wave in rows", 6, {10, 0, 640, 4, 8}},
        {"wave in columns", 7, {10, 0, 480, 4, 10}}, {"blink", 8, {10, 10}},
        {"rotation", 9, {10, 0, 1440}},         {"circle", 10, {10, 640, 0, 8}},
        {"lens", 12, {10, 100, 90, 0, 0}},      {"mosaic", 13, {10, 1, 60}},
    };
    qbtest::cCharaEffects effects;
    for (const Case& c : cases) {
        // DirectDraw's lens reads the picture keyed: there its transparent colour leaves the
        // screen's colour 16, as that back end draws the lens.
        if (!GetParam().bDirect3D && c.kind == 12) continue;
        SCOPED_TRACE(c.name);
        effects.SetScreen(1, c.kind, c.params);
        m_Scene->m_ScreenEffect.StartScreenEffect(1, 0, 0);
        // Two frames of an opaque stage leave its colour in every surface the effect uses.
        Fill(true);
        for (int frame = 0; frame < 2; ++frame) m_Scene->Draw(1, 0, 0, 0);
        Fill(false);
        for (int frame = 0; frame < 2; ++frame) {
            m_Scene->Draw(1, 0, 0, 0);
            EXPECT_EQ(OtherPixels(Screen()), 0) << "frame " << frame;
        }
        ASSERT_NE(m_Scene->m_ScreenEffect.m_nId, 0) << "the effect still runs";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenEffectBackground,
                         testing::Values(qbtest::kEffectModes[0], qbtest::kEffectModes[1], qbtest::kEffectModes[3]),
                         [](const testing::TestParamInfo<qbtest::cEffectMode>& info) {
                             return std::string(info.param.bDirect3D ? "Direct3D" : "DirectDraw") +
                                    std::to_string(info.param.nBpp);
                         });

}  // namespace
