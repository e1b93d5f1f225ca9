// The scene fades and the screen colour on both back ends, against references written from
// the formulas: Direct3D covers the back buffer with black of alpha 255 − trunc(sin(angle) ×
// 255); DirectDraw pulls the palette or the saved picture toward the colour by
// trunc(sin(angle) × 256) / 256.
#include "tests/graphics/graphics_fixture.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include "graphics/screen_color.h"
#include "tests/graphics/blit_reference.h"
#include "tests/support/vector_ways.h"

namespace {

using qbtest::cImage;
using ScreenColor = qbtest::cGraphicsTest;

constexpr double kRadians = 0.017453292519943295;

int D3DWeight(double angle) { return static_cast<int>(std::sin(angle * kRadians) * 255); }
int DDWeight(double angle) { return static_cast<int>(std::sin(angle * kRadians) * 256); }

// Ends whatever fade an earlier test left halfway, as the reset flag does.
void EndFades()
{
    PALETTEENTRY work[256] = {};
    DDFadeOut(work, 0, 255, 0, 0, 0, 10, g_Palette, 1);
    DDFadeIn(work, 0, 255, 0, 0, 0, 10, g_Palette, 1);
}

// Black of alpha a over an X8R8G8B8 picture.
cImage Darkened(const cImage& before, int alpha)
{
    cImage out = before;
    for (auto& p : out.px) p = qbtest::RefBlend(static_cast<std::uint32_t>(alpha) << 24, p | 0xFF000000u) & 0xFFFFFFu;
    return out;
}

cImage Rgb(cImage image)
{
    for (auto& p : image.px) p &= 0xFFFFFFu;
    return image;
}

TEST_F(ScreenColor, Direct3DFadeOutStepsItsAngleAndEndsOnTheCallThatDrawsZero)
{
    ASSERT_TRUE(Init({TRUE, 32, 1}));
    EndFades();
    const cImage before = Rgb(qbtest::Pattern(640, 480, 0x123456));
    struct Case { double step; std::vector<double> angles; } cases[] = {
        {10, {90, 80, 70, 60, 50, 40, 30, 20, 10, 0}},
        {25, {90, 65, 40, 15, 0}},
    };
    PALETTEENTRY work[256] = {};
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < c.angles.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << c.step << " call " << i + 1);
            qbtest::WriteImage(&g_BackBuffer, before);
            const BYTE ended = DDFadeOut(work, 0, 255, 255, 255, 255, c.step, g_Palette, 0);
            EXPECT_EQ(ended, i + 1 == c.angles.size() ? 1 : 0);
            EXPECT_EQ(Rgb(qbtest::ReadImage(&g_BackBuffer)), Darkened(before, 255 - D3DWeight(c.angles[i])));
        }
    }
    // The next call starts a new fade at 90: nothing visible.
    qbtest::WriteImage(&g_BackBuffer, before);
    EXPECT_EQ(DDFadeOut(work, 0, 255, 0, 0, 0, 10, g_Palette, 0), 0);
    EXPECT_EQ(Rgb(qbtest::ReadImage(&g_BackBuffer)), before);
    // The reset flag draws the end state, opaque black, and ends the fade.
    EXPECT_EQ(DDFadeOut(work, 0, 255, 255, 255, 255, 10, g_Palette, 1), 1);
    EXPECT_EQ(Rgb(qbtest::ReadImage(&g_BackBuffer)), Darkened(before, 255));
    EXPECT_EQ(qbtest::ReadImage(&g_BackBuffer).At(7, 7) & 0xFFFFFF, 0u);
}

TEST_F(ScreenColor, Direct3DFadeInGoesFromBlackToThePicture)
{
    for (int windowMode : {1, 0}) {
        for (int depth : {32, 16}) {
            SCOPED_TRACE(testing::Message() << depth << " bits, window mode " << windowMode);
            ASSERT_TRUE(Init({TRUE, depth, windowMode}));
            EndFades();
            PALETTEENTRY work[256] = {};
            const std::uint32_t white = depth == 32 ? 0xFFFFFFu : (windowMode ? 0xFFFFu : 0xFFFFu);
            const cImage whiteImage{640, 480, std::vector<std::uint32_t>(640 * 480, white)};
            for (double angle : {0.0, 30.0, 60.0, 90.0}) {
                qbtest::WriteImage(&g_BackBuffer, whiteImage);
                const BYTE ended = DDFadeIn(work, 0, 255, 0, 0, 0, 30, g_Palette, 0);
                EXPECT_EQ(ended, angle == 90.0 ? 1 : 0);
                // White under black of alpha a: 255 − a × 255 / 255 rounded, narrowed to the format.
                const std::uint32_t level = (255 * static_cast<std::uint32_t>(D3DWeight(angle)) + 127) / 255;
                std::uint32_t expected = level << 16 | level << 8 | level;
                if (depth == 16)
                    expected = windowMode ? 0x8000u | (level >> 3) << 10 | (level >> 3) << 5 | (level >> 3)
                                          : (level >> 3) << 11 | (level >> 2) << 5 | (level >> 3);
                const std::uint32_t got = qbtest::ReadImage(&g_BackBuffer).At(320, 240);
                EXPECT_EQ(depth == 32 ? got & 0xFFFFFF : got, expected) << "angle " << angle;
            }
            DDUninit();
        }
    }
}

TEST_F(ScreenColor, DirectDrawFadeMixesTheSavedPictureWithTheColour)
{
    for (int depth : {32, 16}) {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        ASSERT_TRUE(Init({FALSE, depth, 0}));
        EndFades();
        const cImage before = depth == 32 ? Rgb(qbtest::Pattern(640, 480, 0x0F0E0D))
                                          : cImage{640, 480, std::vector<std::uint32_t>(640 * 480, 0)};
        cImage picture = before;
        if (depth == 16)
            for (std::size_t i = 0; i < picture.px.size(); ++i) picture.px[i] = static_cast<std::uint32_t>(i * 2654435761u) >> 16;
        PALETTEENTRY work[256] = {};
        const BYTE r = 40, g = 200, b = 90;
        for (double angle : {90.0, 45.0, 0.0}) {
            // The picture drawn this frame; the fade shows the one saved by its first call.
            qbtest::WriteImage(&g_BackBuffer, angle == 90.0 ? picture : before);
            const BYTE ended = DDFadeOut(work, 0, 255, r, g, b, 45, g_Palette, 0);
            EXPECT_EQ(ended, angle == 0.0 ? 1 : 0);
            const int w = DDWeight(angle);
            const cImage after = qbtest::ReadImage(&g_BackBuffer);
            for (int i = 0; i < 640 * 480; i += 997) {
                const std::uint32_t p = picture.px[static_cast<std::size_t>(i)];
                std::uint32_t expected = 0;
                if (depth == 32) {
                    const int colour[3] = {b, g, r};
                    for (int c = 0; c < 3; ++c)
                        expected |= static_cast<std::uint32_t>((colour[c] * (256 - w) + w * static_cast<int>((p >> (8 * c)) & 0xFF)) >> 8) << (8 * c);
                    EXPECT_EQ(after.px[static_cast<std::size_t>(i)] & 0xFFFFFF, expected) << i;
                } else {
                    const int shift[3] = {11, 5, 0}, max[3] = {31, 63, 31}, colour[3] = {r, g, b};
                    for (int c = 0; c < 3; ++c) {
                        const int c8 = static_cast<int>((p >> shift[c]) & static_cast<std::uint32_t>(max[c])) * 255 / max[c];
                        const int out8 = (colour[c] * (256 - w) + w * c8) >> 8;
                        expected |= static_cast<std::uint32_t>(out8 * max[c] / 255) << shift[c];
                    }
                    EXPECT_EQ(after.px[static_cast<std::size_t>(i)], expected) << i;
                }
            }
        }
        DDUninit();
    }
}

// A DirectDraw fade in ends on its full-weight step: the picture its first call saved, whatever
// the frames drawn meanwhile left in the back buffer.
TEST_F(ScreenColor, ADirectDrawFadeInEndsOnThePictureItSaved)
{
    for (int depth : {32, 16}) {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        ASSERT_TRUE(Init({FALSE, depth, 0}));
        EndFades();
        // At 16 bits full weight gives back the components that survive a round trip through 8
        // bits: white does.
        const cImage saved = depth == 32 ? Rgb(qbtest::Pattern(640, 480, 0x0F0E0D))
                                         : cImage{640, 480, std::vector<std::uint32_t>(640 * 480, 0xFFFFu)};
        const cImage drawn = Rgb(qbtest::Pattern(640, 480, 0x30201));
        PALETTEENTRY work[256] = {};
        for (double angle : {0.0, 45.0, 90.0}) {
            qbtest::WriteImage(&g_BackBuffer, angle == 0.0 ? saved : drawn);
            EXPECT_EQ(DDFadeIn(work, 0, 255, 0, 0, 0, 45, g_Palette, 0), angle == 90.0 ? 1 : 0) << "angle " << angle;
        }
        const cImage shown = qbtest::ReadImage(&g_BackBuffer);
        EXPECT_TRUE(depth == 32 ? Rgb(shown) == saved : shown == saved) << "the saved picture at full weight";
        DDUninit();
    }
}

// The picture a DirectDraw fade saved is read by its calls alone: once no fade is under way its
// memory goes back, and the next fade saves and shows its own picture.
TEST_F(ScreenColor, AnEndedDirectDrawFadeHoldsNoSavedPicture)
{
    for (int depth : {32, 16}) {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        ASSERT_TRUE(Init({FALSE, depth, 0}));
        EndFades();
        auto saved = [] { return g_DDWork.lpDDraw->lpDDS->m_Store->bytes.Taken(); };
        // At 16 bits full weight gives back the components that survive a round trip through 8
        // bits: white does.
        const cImage first = qbtest::Pattern(640, 480, 0x0F0E0D);
        const cImage second = depth == 32 ? qbtest::Pattern(640, 480, 0x30201)
                                          : cImage{640, 480, std::vector<std::uint32_t>(640 * 480, 0xFFFFu)};
        PALETTEENTRY work[256] = {};
        qbtest::WriteImage(&g_BackBuffer, first);
        EXPECT_EQ(DDFadeOut(work, 0, 255, 0, 0, 0, 45, g_Palette, 0), 0);
        // A fade in run to its end while the fade out is under way leaves the picture saved.
        for (int call = 0; call < 3; ++call) DDFadeIn(work, 0, 255, 0, 0, 0, 45, g_Palette, 0);
        EXPECT_TRUE(saved());
        EXPECT_EQ(DDFadeOut(work, 0, 255, 0, 0, 0, 45, g_Palette, 0), 0);
        EXPECT_EQ(DDFadeOut(work, 0, 255, 0, 0, 0, 45, g_Palette, 0), 1);
        EXPECT_FALSE(saved());
        // The next fade at its full weight shows the picture it saved itself.
        qbtest::WriteImage(&g_BackBuffer, second);
        const cImage shown = Rgb(qbtest::ReadImage(&g_BackBuffer));
        EXPECT_EQ(DDFadeOut(work, 0, 255, 0, 0, 0, 45, g_Palette, 0), 0);
        EXPECT_EQ(Rgb(qbtest::ReadImage(&g_BackBuffer)), shown);
        EXPECT_TRUE(saved());
        EndFades();
        DDUninit();
    }
}

// Fresh pages cost a fault each, far dearer than the copy: a fade that starts after another has
// given its picture back saves its own into large pages, a few faults where the screen's 4 KB
// pages would take one each.
TEST_F(ScreenColor, ANewDirectDrawFadeSavesItsPictureWithoutAFaultAPage)
{
#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer faults in its own shadow of each page touched: the count says
    // nothing of ours there. The other builds count.
    GTEST_SKIP() << "page faults are the thread sanitizer's own here";
#endif
    auto threadFaults = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    };
    for (int depth : {32, 16}) {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        ASSERT_TRUE(Init({FALSE, depth, 0}));
        EndFades();
        PALETTEENTRY work[256] = {};
        qbtest::WriteImage(&g_BackBuffer, qbtest::Pattern(640, 480, 0x0F0E0D));
        for (int fade = 0; fade < 2; ++fade) {
            EXPECT_EQ(DDFadeOut(work, 0, 255, 0, 0, 0, 45, g_Palette, 0), 0);
            EXPECT_EQ(DDFadeOut(work, 0, 255, 0, 0, 0, 45, g_Palette, 0), 0);
            EXPECT_EQ(DDFadeOut(work, 0, 255, 0, 0, 0, 45, g_Palette, 0), 1);
        }
        const long pages = 640 * 480 * depth / 8 / 4096;
        const long before = threadFaults();
        EXPECT_EQ(DDFadeOut(work, 0, 255, 0, 0, 0, 45, g_Palette, 0), 0);
        EXPECT_LT(threadFaults() - before, pages / 8) << "of " << pages << " pages";
        EndFades();
        DDUninit();
    }
}

TEST_F(ScreenColor, SixteenBitFadePixelsByHand)
{
    ASSERT_TRUE(Init({FALSE, 16, 0}));
    DDSURFACEDATA surface, work;
    ClearSurfaceData(&surface);
    ClearSurfaceData(&work);
    ASSERT_TRUE(DDCreateSurface(&surface, 3, 2, FALSE, 1, 0, nullptr, FALSE));
    ASSERT_TRUE(DDCreateSurface(&work, 2, 1, FALSE, 1, 0, nullptr, FALSE));
    qbtest::WriteImage(&surface, cImage{3, 2, {1, 2, 3, 4, 5, 6}});
    // R5G6B5 white and (1, 1, 1), weight 128 toward blue: white's 255s become
    // (0 + 128 × 255) >> 8 = 127, then × 31 / 255 = 15 or × 63 / 255 = 31; blue's
    // (255 × 128 + 128 × 255) >> 8 = 255 stays 31. (1, 1, 1): 8, 4, 8 become 4, 2, 131 and then
    // 0, 0, 15.
    qbtest::WriteImage(&work, cImage{2, 1, {0xFFFF, 1u << 11 | 1u << 5 | 1u}});
    EXPECT_EQ(DDFade_UnPal(&surface, 128, 0, 0, 255, &work), 1);
    EXPECT_EQ(qbtest::ReadImage(&surface).px,
              (std::vector<std::uint32_t>{15u << 11 | 31u << 5 | 31u, 15u, 3, 4, 5, 6}))
        << "only the pixels both records have";
    DDReleaseSurface(&surface);
    DDReleaseSurface(&work);
    DDUninit();
    ASSERT_TRUE(Init({TRUE, 32, 1}));
    EXPECT_EQ(DDFade_UnPal(&g_BackBuffer, 128, 0, 0, 0, &g_BackBuffer), 1);
    EXPECT_NE(EcLogText().find("D3DではDDFade_UnPalは未対応"), std::string::npos);
}

// Every R5G6B5 value pulled toward several colours at several weights: each component widened
// to 0..255, pulled, and narrowed back. Rows of 250 pixels end partway through a vector step.
// Every way of looking up the rows that the processor has gives the same pixels.
TEST_F(ScreenColor, SixteenBitFadeOfEveryPixelValue)
{
    ASSERT_TRUE(Init({FALSE, 16, 0}));
    for (const int width : {256, 250}) {
        SCOPED_TRACE(width);
        const int height = (65536 + width - 1) / width;
        DDSURFACEDATA surface, work;
        ClearSurfaceData(&surface);
        ClearSurfaceData(&work);
        ASSERT_TRUE(DDCreateSurface(&surface, width, height, FALSE, 1, 0, nullptr, FALSE));
        ASSERT_TRUE(DDCreateSurface(&work, width, height, FALSE, 1, 0, nullptr, FALSE));
        cImage every{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
        for (std::size_t i = 0; i < every.px.size(); ++i) every.px[i] = static_cast<std::uint32_t>(i & 0xFFFF);
        qbtest::WriteImage(&work, every);
        struct Case { int weight; int red, green, blue; } cases[] = {
            {0, 255, 255, 255}, {1, 0, 0, 0}, {77, 40, 200, 90}, {128, 255, 0, 17}, {255, 3, 128, 254}, {256, 255, 255, 255},
            {400, 9, 9, 9},  // taken as 256
        };
        // In each way the processor has of looking up a row, over a surface written with another
        // value first, so that a way that left it alone would not pass on the way before's pixels.
        const cImage stale{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0xBEEF)};
        qbtest::ForEachVectorWay([&] {
            for (const auto& c : cases) {
                SCOPED_TRACE(c.weight);
                qbtest::WriteImage(&surface, stale);
                EXPECT_EQ(DDFade_UnPal(&surface, c.weight, static_cast<BYTE>(c.red), static_cast<BYTE>(c.green),
                                       static_cast<BYTE>(c.blue), &work), 1);
                const int w = std::min(c.weight, 256);
                auto pull = [w](std::uint32_t v, int max, int colour) {
                    const int wide = static_cast<int>(v) * 255 / max;
                    return static_cast<std::uint32_t>(((colour * (256 - w) + w * wide) >> 8) * max / 255);
                };
                const cImage out = qbtest::ReadImage(&surface);
                int wrong = 0;
                for (std::size_t i = 0; i < out.px.size() && wrong < 5; ++i) {
                    const std::uint32_t p = every.px[i];
                    const std::uint32_t expected =
                        pull(p >> 11, 31, c.red) << 11 | pull((p >> 5) & 63, 63, c.green) << 5 | pull(p & 31, 31, c.blue);
                    if (out.px[i] == expected) continue;
                    ++wrong;
                    ADD_FAILURE() << std::hex << p << " became " << out.px[i] << " instead of " << expected;
                }
            }
        });
        DDReleaseSurface(&surface);
        DDReleaseSurface(&work);
    }
    DDUninit();
}

// Every byte value of every colour channel pulled toward several colours at several weights,
// in each vector way the processor has, with the target's fourth byte kept as it was. Rows of
// 250 pixels end partway through a vector step.
TEST_F(ScreenColor, ThirtyTwoBitFadeOfEveryByteValueKeepsTheTargetsFourthByte)
{
    ASSERT_TRUE(Init({FALSE, 32, 0}));
    constexpr int kWidth = 250, kHeight = 4;
    DDSURFACEDATA surface, work;
    ClearSurfaceData(&surface);
    ClearSurfaceData(&work);
    ASSERT_TRUE(DDCreateSurface(&surface, kWidth, kHeight, FALSE, 1, 0, nullptr, FALSE));
    ASSERT_TRUE(DDCreateSurface(&work, kWidth, kHeight, FALSE, 1, 0, nullptr, FALSE));
    // Pixel i holds i in red, 255 − i in green and 3 × i in blue (bytes), so that each channel
    // takes every byte value; the saved picture's fourth byte differs from the target's.
    cImage picture{kWidth, kHeight, std::vector<std::uint32_t>(static_cast<std::size_t>(kWidth * kHeight))};
    cImage target = picture;
    for (std::size_t i = 0; i < picture.px.size(); ++i) {
        const std::uint32_t v = static_cast<std::uint32_t>(i & 0xFF);
        picture.px[i] = 0x5A000000u | v << 16 | (255 - v) << 8 | ((3 * v) & 0xFF);
        target.px[i] = static_cast<std::uint32_t>(i * 2654435761u);
    }
    qbtest::WriteImage(&work, picture);
    struct Case { int weight; int red, green, blue; } cases[] = {
        {0, 255, 255, 255}, {1, 0, 0, 0}, {77, 40, 200, 90}, {128, 255, 0, 17}, {255, 3, 128, 254}, {256, 9, 9, 9}};
    qbtest::ForEachVectorWay([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.weight);
            qbtest::WriteImage(&surface, target);
            EXPECT_EQ(DDFade_UnPal(&surface, c.weight, static_cast<BYTE>(c.red), static_cast<BYTE>(c.green),
                                   static_cast<BYTE>(c.blue), &work), 1);
            const cImage out = qbtest::ReadImage(&surface);
            const int colour[3] = {c.blue, c.green, c.red};
            int wrong = 0;
            for (std::size_t i = 0; i < out.px.size() && wrong < 5; ++i) {
                std::uint32_t expected = target.px[i] & 0xFF000000u;
                for (int k = 0; k < 3; ++k) {
                    const int v = static_cast<int>((picture.px[i] >> (8 * k)) & 0xFF);
                    expected |= static_cast<std::uint32_t>((colour[k] * (256 - c.weight) + c.weight * v) >> 8) << (8 * k);
                }
                if (out.px[i] == expected) continue;
                ++wrong;
                ADD_FAILURE() << std::hex << picture.px[i] << " over " << target.px[i] << " became " << out.px[i]
                              << " instead of " << expected;
            }
        }
    });
    DDReleaseSurface(&surface);
    DDReleaseSurface(&work);
    DDUninit();
}

// The steps of a DirectDraw fade at 32 bits keep the back buffer's fourth bytes, the saved
// picture's while nothing else writes either (the steps then take them from the picture), and
// whatever a write between two steps left in the back buffer, or the picture, otherwise.
TEST_F(ScreenColor, DirectDrawFadeStepsKeepTheBackBuffersFourthBytesWhateverWritesBetweenThem)
{
    ASSERT_TRUE(Init({FALSE, 32, 0}));
    EndFades();
    const BYTE r = 40, g = 200, b = 90;
    auto image = [](std::uint32_t seed) {
        cImage out{640, 480, std::vector<std::uint32_t>(640 * 480)};
        for (std::size_t i = 0; i < out.px.size(); ++i) out.px[i] = static_cast<std::uint32_t>((i + seed) * 2654435761u);
        return out;
    };
    enum eWrite { kNothing, kBackBuffer, kSavedPicture };
    // Each fade saves a fresh picture at its first step; what is written before each later one.
    struct cFade {
        const char* what;
        eWrite before[4];
    } fades[] = {
        {"nothing written", {kNothing, kNothing, kNothing, kNothing}},
        {"the back buffer drawn between steps", {kNothing, kBackBuffer, kNothing, kNothing}},
        {"the saved picture written between steps", {kNothing, kSavedPicture, kNothing, kNothing}},
    };
    PALETTEENTRY work[256] = {};
    std::uint32_t seed = 1;
    for (const cFade& fade : fades) {
        SCOPED_TRACE(fade.what);
        EndFades();
        // Nothing is read until the fade's last step: a read locks the surface as a write would.
        cImage back = image(seed++), saved = back;
        qbtest::WriteImage(&g_BackBuffer, back);
        DDFadeOut(work, 0, 255, r, g, b, 10, g_Palette, 0);
        double angle = 90.0;
        for (const eWrite before : fade.before) {
            if (before == kBackBuffer) {
                back = image(seed++);
                qbtest::WriteImage(&g_BackBuffer, back);
            }
            if (before == kSavedPicture) {
                saved = image(seed++);
                qbtest::WriteImage(&g_DDWork, saved);
            }
            angle -= 10.0;
            DDFadeOut(work, 0, 255, r, g, b, 10, g_Palette, 0);
        }
        const int w = DDWeight(angle);
        const cImage after = qbtest::ReadImage(&g_BackBuffer);
        int wrong = 0;
        for (std::size_t i = 0; i < after.px.size() && wrong < 5; i += 97) {
            std::uint32_t expected = back.px[i] & 0xFF000000u;
            const int colour[3] = {b, g, r};
            for (int c = 0; c < 3; ++c)
                expected |= static_cast<std::uint32_t>((colour[c] * (256 - w) + w * static_cast<int>((saved.px[i] >> (8 * c)) & 0xFF)) >> 8)
                            << (8 * c);
            if (after.px[i] == expected) continue;
            ++wrong;
            ADD_FAILURE() << "pixel " << i << ": " << std::hex << after.px[i] << " instead of " << expected;
        }
    }
    EndFades();
    DDUninit();
}

TEST_F(ScreenColor, EightBitFadeBlendsThePaletteAndShowsIt)
{
    ASSERT_TRUE(Init({FALSE, 8, 0}));
    EndFades();
    PALETTEENTRY source[256], work[256] = {};
    for (int i = 0; i < 256; ++i) source[i] = PALETTEENTRY{static_cast<BYTE>(i), 100, 200, 0};
    const cImage before{640, 480, std::vector<std::uint32_t>(640 * 480, 7)};
    qbtest::WriteImage(&g_BackBuffer, before);
    for (double angle : {90.0, 30.0, 0.0}) {
        SCOPED_TRACE(angle);
        const PALETTEENTRY shownBefore = g_lpDDPalette->m_Entries[5];
        DDFadeOut(work, 10, 20, 255, 0, 0, 60, source, 0);
        const int w = DDWeight(angle);
        for (int i : {10, 15, 20}) {
            EXPECT_EQ(work[i].peRed, (i * w + 255 * (256 - w)) >> 8);
            EXPECT_EQ(work[i].peGreen, (100 * w) >> 8);
            EXPECT_EQ(g_lpDDPalette->m_Entries[i].peRed, work[i].peRed) << "shown";
        }
        EXPECT_EQ(g_lpDDPalette->m_Entries[5].peRed, shownBefore.peRed) << "outside the range";
    }
    EXPECT_EQ(qbtest::ReadImage(&g_BackBuffer), before) << "the pixels keep their indices";
}

TEST_F(ScreenColor, ChangeColorRedrawsTheWholeScreenMultipliedByTheColourTextureOrNot)
{
    ASSERT_TRUE(Init({TRUE, 32, 1}));
    // The stage draws into the virtual back buffer, a render-target texture that the screen
    // colour samples in place.
    DDSetVirBackBuffer(TRUE);
    const cImage opaque = qbtest::Pattern(640, 480, 0x445566);
    const cImage before = Rgb(opaque);
    struct Case { BYTE alpha, r, g, b; } cases[] = {{0, 255, 255, 255}, {0, 255, 128, 0}, {100, 30, 60, 90}, {255, 0, 0, 0}};
    auto checkCases = [&](const char* path) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << path << " " << int(c.alpha) << " " << int(c.r) << "," << int(c.g) << ","
                                            << int(c.b));
            qbtest::WriteImage(&g_BackBuffer, opaque);
            // The rectangle is not used: the whole destination is redrawn.
            EXPECT_EQ(DDChangeColor(&g_BackBuffer, 10, 10, 5, 5, c.alpha, c.r, c.g, c.b), 1);
            const std::uint32_t diffuse = static_cast<std::uint32_t>(255 - c.alpha) << 24 | c.r << 16 | c.g << 8 | c.b;
            cImage expected = before;
            for (auto& p : expected.px)
                p = qbtest::RefBlend(qbtest::RefShade(p | 0xFF000000u, diffuse, D3DTOP_MODULATE, D3DTOP_MODULATE),
                                     p | 0xFF000000u) &
                    0xFFFFFFu;
            EXPECT_EQ(Rgb(qbtest::ReadImage(&g_BackBuffer)), expected);
        }
    };
    checkCases("virtual back buffer");
    DDSetVirBackBuffer(FALSE);
    // The back buffer itself is no texture: its pixels are multiplied in place, to the same values.
    checkCases("in place");
    DDUninit();
    // The full-screen 16-bit back buffer (R5G6B5): white times (255, 128, 0) is 31, 32, 0.
    ASSERT_TRUE(Init({TRUE, 16, 0}));
    qbtest::WriteImage(&g_BackBuffer, cImage{640, 480, std::vector<std::uint32_t>(640 * 480, 0xFFFFu)});
    EXPECT_EQ(DDChangeColor(&g_BackBuffer, 0, 0, 640, 480, 0, 255, 128, 0), 1);
    EXPECT_EQ(qbtest::ReadImage(&g_BackBuffer).At(320, 240), 31u << 11 | 32u << 5);
    DDUninit();
    ASSERT_TRUE(Init({FALSE, 32, 0}));
    EXPECT_EQ(DDChangeColor(&g_BackBuffer, 0, 0, 640, 480, 0, 1, 2, 3), 1);
    EXPECT_NE(EcLogText().find("DDrawでは DDChangeColor("), std::string::npos);
}

}  // namespace
