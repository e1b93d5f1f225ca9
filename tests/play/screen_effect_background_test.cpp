// The first background layer under a screen effect, drawn by the whole stage draw with the
// effect's work surfaces made as the game makes them: the layer is drawn opaque, so the
// transparent colour of its picture shows on the screen as it does without an effect, and
// nothing an earlier frame left behind shows through it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/database.h"
#include "graphics/palette.h"
#include "objects/stage_state.h"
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
    // Whether the screen stores the colour 0xRRGGBB at p (at 16 bits its top five bits a component).
    bool IsColour(std::uint32_t p, std::uint32_t rgb) const
    {
        if (GetParam().nBpp == 32) return (p & 0xFFFFFF) == rgb;
        const std::uint32_t r = rgb >> 19 & 31, g = rgb >> 11 & 31, b = rgb >> 3 & 31;
        return (p & 0x7FFF) == (r << 10 | g << 5 | b);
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
        // The lens skips the picture's transparent pixels instead (below).
        if (c.kind == 12) continue;
        SCOPED_TRACE(c.name);
        effects.SetScreen(1, c.kind, c.params);
        m_Scene->m_ScreenEffect.StartScreenEffect(g_GameStageState, 1, 0, 0);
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

// The lens reads the captured picture pixel by pixel and skips what is transparent there, on
// every back end: where the first layer's picture is transparent the screen's colour 16 shows
// through the lens, never the transparent colour, and elsewhere the picture, magnified.
TEST_P(ScreenEffectBackground, TheLensShowsColour16WhereTheFirstLayersPictureIsTransparent)
{
    // The picture's left half of each 16-pixel tile is the transparent colour.
    constexpr std::uint32_t kGreen = 0x00C000;
    const auto transparent = [](int x, int) { return x % 16 < 8; };
    LoadPicture(kBackgroundSlot, 16, 16, [&](int x, int y) { return transparent(x, y) ? qbtest::kMagenta : kGreen; });
    qbtest::cCharaEffects effects;
    effects.SetScreen(1, 12, {10, 100, 90, 0, 0});
    m_Scene->m_ScreenEffect.StartScreenEffect(g_GameStageState, 1, 0, 0);
    // Two frames of an opaque stage first: nothing of them may show either.
    Fill(true);
    for (int frame = 0; frame < 2; ++frame) m_Scene->Draw(1, 0, 0, 0);
    Fill(false);
    // No player 1: the lens sits at the screen's centre, its radius trunc(√2 × 320).
    constexpr long cx = 320, cy = 240, r = 452;
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const long d = static_cast<long>(m_Scene->m_ScreenEffect.m_dValue);
        m_Scene->Draw(1, 0, 0, 0);
        const cImage screen = Screen();
        const long R = static_cast<long>(std::sqrt(static_cast<double>(r * r + d * d)));
        int wrong = 0, green = 0, uncovered = 0;
        for (long Y = 0; Y < 480; ++Y)
            for (long X = 0; X < 640; ++X) {
                // Every pixel of the screen lies inside the disc.
                const long dx = X - cx, dy = Y - cy;
                const double Z = std::sqrt(static_cast<double>(R * R - (dx * dx + dy * dy)));
                const long sx = cx + static_cast<long>(static_cast<double>(dx * d) / Z + 0.5);
                const long sy = cy + static_cast<long>(static_cast<double>(dy * d) / Z + 0.5);
                const bool shown = sx >= 0 && sy >= 0 && sx < 640 && sy < 480 && !transparent(static_cast<int>(sx), 0);
                (shown ? green : uncovered) += 1;
                const std::uint32_t p = screen.At(static_cast<int>(X), static_cast<int>(Y));
                if (!IsColour(p, shown ? kGreen : qbtest::kColour16) && ++wrong <= 5)
                    ADD_FAILURE() << "(" << X << ", " << Y << ") shows " << std::hex << p;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(green, 10000);
        EXPECT_GT(uncovered, 10000);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenEffectBackground,
                         testing::Values(qbtest::kEffectModes[0], qbtest::kEffectModes[1], qbtest::kEffectModes[3]),
                         [](const testing::TestParamInfo<qbtest::cEffectMode>& info) {
                             return std::string(info.param.bDirect3D ? "Direct3D" : "DirectDraw") +
                                    std::to_string(info.param.nBpp);
                         });

}  // namespace
