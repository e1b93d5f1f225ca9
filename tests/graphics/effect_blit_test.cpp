// The effect blits against reference loops of plain pixel copies written from their rules,
// on small surfaces under Direct3D and DirectDraw, and extreme sizes that must draw nothing
// wrong (run under the sanitizer build).
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include "graphics/effect_blit.h"
#include "graphics/fill.h"
#include "graphics/sprite_batch.h"
#include "platform/video/d3d9_faults.h"
#include "tests/graphics/blit_reference.h"
#include "tests/graphics/graphics_fixture.h"

namespace {

using qbtest::cDisplayMode;
using qbtest::cImage;

// Under Direct3D a cleared target reads back as opaque black. Background() gives 0 in its place
// when lpDTCon is null, so every expectation goes through Background() instead of using this
// constant directly.
constexpr std::uint32_t kBackground = 0xFF000000u;
// Both entries draw at 32 bits. The first runs under Direct3D and the second under DirectDraw, so
// the tests that loop over kBackEnds check each effect on both.
constexpr cDisplayMode kBackEnds[] = {{TRUE, 32, 1}, {FALSE, 32, 1}};

// A plain copy of w × h from (sx, sy) to (dx, dy), cut to both images.
void RefBlt(cImage& dst, const cImage& src, long long dx, long long dy, long long w, long long h, long long sx, long long sy)
{
    // The loop runs over the requested size in long long, so dx + i and sx + i cannot overflow
    // even when the arguments come from int extremes such as INT_MAX.
    for (long long j = 0; j < h; ++j)
        for (long long i = 0; i < w; ++i) {
            const long long X = dx + i, Y = dy + j, SX = sx + i, SY = sy + j;
            // Clipping is done one pixel at a time against both images, so a copy that runs partly
            // off either edge still writes its in-range pixels. A copy lying wholly outside writes
            // nothing.
            if (X < 0 || Y < 0 || X >= dst.w || Y >= dst.h || SX < 0 || SY < 0 || SX >= src.w || SY >= src.h) continue;
            dst.Set(static_cast<int>(X), static_cast<int>(Y), src.At(static_cast<int>(SX), static_cast<int>(SY)));
        }
}

// Each case calls Start, draws into m_Dst, builds m_Expected with RefBlt and then calls Finish.
// Finish must come before the next Start, because Start calls Init again and recreates both
// surfaces.
class EffectBlit : public qbtest::cGraphicsTest {
protected:
    void Start(const cDisplayMode& mode, int dstW = 32, int dstH = 32, int srcW = 16, int srcH = 16)
    {
        // Palette entries 1 to 255 get distinct colours before Init, so that palette fills used
        // later (colours 1, 3, 4, 9 and 20 to 29) store colours that can be told apart. Entry 0 is
        // left as it is.
        for (int i = 1; i < 256; ++i) g_Palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
        ASSERT_TRUE(Init(mode));
        ClearSurfaceData(&m_Dst);
        ClearSurfaceData(&m_Src);
        ASSERT_TRUE(DDCreateSurface(&m_Dst, dstW, dstH, FALSE, 0, 0, nullptr, FALSE));
        ASSERT_TRUE(DDCreateSurface(&m_Src, srcW, srcH, FALSE, 0, 0, nullptr, FALSE));
        m_Source = qbtest::Pattern(srcW, srcH, 7);
        // Without a Direct3D context the top byte is masked off the pattern, so the pixels read
        // back compare equal to m_Source.
        if (!lpDTCon)
            for (auto& p : m_Source.px) p &= 0xFFFFFF;  // X8R8G8B8 pixels read back without alpha
        qbtest::WriteImage(&m_Src, m_Source);
        Clear();
    }
    // The target and m_Expected are both set to the background, so a test starts from equal images
    // and only the effect's pixels can differ.
    void Clear()
    {
        m_Expected = {m_Dst.nWidth, m_Dst.nHeight, std::vector<std::uint32_t>(static_cast<std::size_t>(m_Dst.nWidth) * m_Dst.nHeight, Background())};
        qbtest::WriteImage(&m_Dst, m_Expected);
    }
    std::uint32_t Background() const { return lpDTCon ? kBackground : 0; }
    // Releases both surfaces before DDUninit, in that order.
    void Finish()
    {
        DDReleaseSurface(&m_Dst);
        DDReleaseSurface(&m_Src);
        DDUninit();
    }
    cImage Actual() { return qbtest::ReadImage(&m_Dst); }

    DDSURFACEDATA m_Dst{}, m_Src{};
    cImage m_Source, m_Expected;
};

TEST_F(EffectBlit, WaveShiftsEachBandByTheTruncatedSineOfItsRunningAngle)
{
    struct Case { int band; BOOL vertical; int waves; double amplitude; int phase; } cases[] = {
        {1, FALSE, 2, 3.7, 30}, {3, FALSE, 1, 5.0, 0}, {5, FALSE, 3, -4.2, 100},  // 16 = 3 × 5 + a band of 1
        {1, TRUE, 2, 3.7, 30},  {6, TRUE, 1, 6.0, 45}, {4, FALSE, 1, 0.0, 0},      // amplitude 0: unshifted
    };
    for (const cDisplayMode& mode : kBackEnds)
        for (const auto& c : cases) {
            Start(mode);
            DDBltWave(&m_Dst, 8, 8, 16, 16, c.waves, c.amplitude, c.phase, c.band, &m_Src, 0, 0, 0, c.vertical);
            // k is waves times π/180, so the running angle in degrees becomes radians scaled by
            // the wave count.
            const double k = c.waves * 0.017453292519943295;
            // One band advances the angle by 360/16 degrees per pixel of band width. For band 3
            // that is 67.5 degrees.
            const double step = 360.0 / 16 * c.band;
            // sum grows before it is used, so the first band already sits at one step rather than
            // at 0. For band 3, amplitude 5, phase 0 and one wave, the first offset is
            // 5·sin(67.5°) ≈ 4.62, which truncates to 4.
            double sum = 0;
            for (int at = 0; at < 16; at += c.band) {
                sum += step;
                // The last band is cut to what remains. With band 5 the bands start at 0, 5, 10
                // and 15, and the last one is 1 pixel.
                const int size = std::min(c.band, 16 - at);
                // The cast truncates toward zero, so −2.9 becomes −2 and not −3. A negative
                // amplitude mirrors the shift.
                const int offset = static_cast<int>(c.amplitude * std::sin(k * (c.phase + sum)));
                // Vertical bands are columns moved down by the offset. Horizontal bands are rows
                // moved right.
                if (c.vertical) RefBlt(m_Expected, m_Source, 8 + at, 8 + offset, size, 16, at, 0);
                else RefBlt(m_Expected, m_Source, 8 + offset, 8 + at, 16, size, 0, at);
            }
            EXPECT_EQ(Actual(), m_Expected) << "band " << c.band << " vertical " << c.vertical;
            Finish();
        }
}

TEST_F(EffectBlit, StripesDrawOddBandsBackEvenBandsForwardAndLeaveThePartialBand)
{
    struct Case { int band; int shift; BOOL vertical; } cases[] = {{5, 2, FALSE}, {4, -3, FALSE}, {5, 2, TRUE}, {3, 1, TRUE}};
    for (const cDisplayMode& mode : kBackEnds)
        for (const auto& c : cases) {
            Start(mode);
            DDBltStripeShift(&m_Dst, 8, 8, 16, 16, c.band, c.shift, &m_Src, 0, 0, 0, c.vertical);
            // Integer division leaves out the partial band. With band 5 only rows 0 to 14 are
            // drawn, and row 15 keeps the background.
            const int bands = 16 / c.band;
            for (int b = 0; b < bands; ++b) {
                // Band 0 (even) moves by +shift and band 1 (odd) by −shift, alternating from
                // there. A negative shift swaps the directions.
                const int shift = b % 2 ? -c.shift : c.shift;
                if (c.vertical) RefBlt(m_Expected, m_Source, 8 + b * c.band, 8 + shift, c.band, 16, b * c.band, 0);
                else RefBlt(m_Expected, m_Source, 8 + shift, 8 + b * c.band, 16, c.band, 0, b * c.band);
            }
            EXPECT_EQ(Actual(), m_Expected) << "band " << c.band << " vertical " << c.vertical;
            Finish();
        }
    // Band 0 is checked on the first back end only. Here the whole picture is drawn once,
    // unshifted.
    Start(kBackEnds[0]);
    DDBltStripeShift(&m_Dst, 8, 8, 16, 16, 0, 5, &m_Src, 0, 0, 0, FALSE);  // band 0: one plain blit
    RefBlt(m_Expected, m_Source, 8, 8, 16, 16, 0, 0);
    EXPECT_EQ(Actual(), m_Expected);
    Finish();
}

TEST_F(EffectBlit, SplitQuartersPushEachQuarterOutwardByTheGap)
{
    struct Case { int w, h, gap; } cases[] = {{16, 16, 0}, {15, 13, 0}, {16, 16, 3}, {16, 10, -2}};
    for (const cDisplayMode& mode : kBackEnds)
        for (const auto& c : cases) {
            Start(mode);
            DDBltSplitQuarters(&m_Dst, 8, 8, c.w, c.h, &m_Src, 0, 0, c.gap, 0);
            // Halving by shift drops the last column and row of an odd size. For 15×13, hw is 7
            // and hh is 6, so source column 14 and row 12 are never drawn.
            const int hw = c.w >> 1, hh = c.h >> 1;
            // A positive gap moves each quarter away from the centre. A negative gap pulls the
            // quarters inward, so they overlap, and the later copies overwrite the earlier ones.
            RefBlt(m_Expected, m_Source, 8 - c.gap, 8 - c.gap, hw, hh, 0, 0);
            RefBlt(m_Expected, m_Source, 8 + hw + c.gap, 8 - c.gap, hw, hh, hw, 0);
            RefBlt(m_Expected, m_Source, 8 - c.gap, 8 + hh + c.gap, hw, hh, 0, hh);
            RefBlt(m_Expected, m_Source, 8 + hw + c.gap, 8 + hh + c.gap, hw, hh, hw, hh);
            EXPECT_EQ(Actual(), m_Expected) << c.w << "x" << c.h << " gap " << c.gap;
            Finish();
        }
}

TEST_F(EffectBlit, CircleDrawsSpansOfTheSourceInsideTheRadius)
{
    struct Case { int r, band, hw, hh; } cases[] = {{10, 1, 10, 10}, {10, 1, 6, 7}, {9, 3, 12, 12}, {9, 4, 20, 6}, {5, 2, 16, 16}};
    for (const cDisplayMode& mode : kBackEnds)
        for (const auto& c : cases) {
            // Source and target are both 32×32 and the circle is centred at (16, 16) in each. The
            // source therefore lines up pixel for pixel with the target (sx equals dx).
            Start(mode, 32, 32, 32, 32);
            DDBltCircle(&m_Dst, 16, 16, c.hw, c.hh, c.r, c.band, &m_Src, 16, 16, 0);
            // These are the horizontal clip limits: the half width around column 16, held inside
            // the 32-pixel target.
            const long long left = std::max(0, 16 - c.hw), right = std::min(16 + c.hw, 32);
            auto span = [&](int d, int rows, int m) {
                // A row at or beyond the radius has no span.
                if (m * m >= c.r * c.r) return;
                // The half-chord is the floor of sqrt(r² − m²), capped at r − 1. For r = 10 and m
                // = 0 that gives s = 9, a span of 18 pixels starting at column 7.
                int s = static_cast<int>(std::sqrt(static_cast<double>(c.r * c.r - m * m)));
                if (s >= c.r) s = c.r - 1;
                long long from = 16 - s, width = 2 * s;
                if (from < left) {
                    width -= left - from;
                    from = left;
                }
                // A span reaching the right limit is trimmed to end there. The test uses ">=", so
                // a span ending exactly at the limit is also set to right − from, which leaves its
                // width unchanged.
                if (from + width >= right) width = right - from;
                RefBlt(m_Expected, m_Source, from, 16 + d, width, rows, from, 16 + d);
            };
            if (c.band == 1) {
                // One-pixel rows go from offset r − 1 down to −r, which is 20 rows for r = 10.
                // Rows at hh and above are skipped, and the walk stops below −hh. With hh = 7 that
                // leaves offsets 6 to −7.
                for (int d = c.r - 1; d >= -c.r; --d) {
                    if (d >= c.hh) continue;
                    if (d < -c.hh) break;
                    span(d, 1, d);
                }
            } else {
                // Bands start at r − band and step down while any part of the band is above −hh.
                // Each band is clamped to lie within ±hh, and its width comes from its middle row,
                // d + band/2.
                for (int d = c.r - c.band; d + c.band > -c.hh; d -= c.band) {
                    if (d >= c.hh) continue;
                    // A band sticking out past hh is pulled down to end there. One sticking out
                    // below −hh is pushed up to start at −hh.
                    if (d + c.band > c.hh) d = c.hh - c.band;
                    if (d < -c.hh) d = -c.hh;
                    span(d, c.band, d + (c.band >> 1));
                }
            }
            EXPECT_EQ(Actual(), m_Expected) << "r " << c.r << " band " << c.band;
            Finish();
        }
}

// Under Direct3D the pieces of an effect copied from a picture at its own size (a screen
// effect's bands from its captured picture, with the texture's alpha or without) are drawn by
// the device as plain rectangles, without a quad each: they draw with no vertex buffer to be
// had, and leave what their quads leave (drawn here inside an open batch, which keeps them quads).
TEST_F(EffectBlit, PiecesUnderDirect3DAreDrawnWithoutAQuadEachAsTheirQuadsDraw)
{
    struct cEffect {
        const char* name;
        std::function<void(DDSURFACEDATA*, DDSURFACEDATA*)> draw;
    } effects[] = {
        {"wave", [](DDSURFACEDATA* d, DDSURFACEDATA* s) { DDBltWave(d, 2, 3, 30, 28, 2, 5.5, 20, 2, s, 1, 2, 0, FALSE); }},
        {"vertical wave", [](DDSURFACEDATA* d, DDSURFACEDATA* s) { DDBltWave(d, -3, 0, 32, 32, 1, 4.0, 0, 3, s, 0, 0, 0, TRUE); }},
        {"stripes", [](DDSURFACEDATA* d, DDSURFACEDATA* s) { DDBltStripeShift(d, 0, 0, 32, 32, 4, 3, s, 0, 0, 0, FALSE); }},
        {"quarters", [](DDSURFACEDATA* d, DDSURFACEDATA* s) { DDBltSplitQuarters(d, 4, 4, 24, 24, s, 0, 0, 2, 0); }},
        {"circle", [](DDSURFACEDATA* d, DDSURFACEDATA* s) { DDBltCircle(d, 16, 15, 16, 12, 13, 2, s, 16, 16, 0); }},
        {"keyed circle", [](DDSURFACEDATA* d, DDSURFACEDATA* s) { DDBltCircle(d, 14, 16, 16, 16, 11, 1, s, 16, 16, 1); }},
    };
    // Only Direct3D modes are run here, at 32 and 16 bits, since the rectangle path applies to the
    // device.
    const cDisplayMode modes[] = {{TRUE, 32, 1}, {TRUE, 16, 1}};
    for (const cDisplayMode& mode : modes)
        for (const int alphaOp : {0, static_cast<int>(D3DTOP_DISABLE)})
            for (const cEffect& effect : effects) {
                const std::string what = std::string(effect.name) + " at " + std::to_string(mode.nBpp) + " bits" +
                                         (alphaOp ? ", alpha disabled" : "");
                Start(mode, 32, 32, 32, 32);
                // This is the cleared target. It is used both to check that the batched draw
                // changed something and to restore the target before the second draw.
                const cImage background = Actual();
                if (alphaOp) DDSetAlphaOp(alphaOp);
                // The open sprite batch keeps the pieces as quads, so byQuads is the reference the
                // rectangle path must match.
                DDBeginSpriteBatch(FALSE);
                effect.draw(&m_Dst, &m_Src);
                DDEndSpriteBatch();
                const cImage byQuads = Actual();
                EXPECT_NE(byQuads, background) << what;
                qbtest::WriteImage(&m_Dst, background);
                // Vertex buffer creation is made to fail, so the second draw can only succeed
                // through the rectangle path.
                plat::FailDeviceCall("IDirect3DDevice9::CreateVertexBuffer", 1000);
                effect.draw(&m_Dst, &m_Src);
                // Faults are cleared before Actual and Finish, so only the effect's draw runs
                // under the failing call.
                plat::ClearDeviceFaults();
                EXPECT_EQ(Actual(), byQuads) << what;
                // The alpha op is reset before Finish, so the next case starts from the default
                // state.
                DDResetAlphaOp();
                Finish();
            }
}

// Twenty rows are walked (offsets 9 down to -10); the last lies on the circle and is 0 wide.
TEST_F(EffectBlit, CircleOfRadiusTenWalksTwentyRowsWithAnEighteenPixelCentreRow)
{
    Start(kBackEnds[0], 32, 32, 32, 32);
    DDBltCircle(&m_Dst, 16, 16, 12, 12, 10, 1, &m_Src, 16, 16, 0);
    const cImage image = Actual();
    int rows = 0, top = -1;
    for (int y = 0; y < 32; ++y) {
        int inked = 0;
        // The count goes against kBackground directly, which is valid because this test runs under
        // Direct3D (kBackEnds[0]).
        for (int x = 0; x < 32; ++x) inked += image.At(x, y) != kBackground;
        if (inked && top < 0) top = y;
        rows += inked > 0;
        if (y == 16) {
            EXPECT_EQ(inked, 18);
        }
    }
    // The rows at offsets 9 down to −9 hold ink; offset −10 is on the circle and 0 wide. That
    // gives 19 inked rows, with the first at 16 − 9.
    EXPECT_EQ(rows, 19);
    EXPECT_EQ(top, 16 - 9);
    Finish();
}

TEST_F(EffectBlit, TurnOverNarrowsAndWidensAlternatingFrontAndBack)
{
    // The size narrows from 64 to 2 over phases 0 to 31, then the back widens again from 32 to 63
    // and narrows to 95. The front returns at 96.
    struct Case { int phase, axis; bool back; int size; } cases[] = {
        {0, 0, false, 64}, {31, 0, false, 2}, {32, 0, true, 2}, {63, 0, true, 64}, {95, 0, true, 2}, {96, 0, false, 2},
        {-5, 0, false, 64},  // not turning yet: the front at full size
        {32, 1, true, 2}, {2, 2, false, 0},  // axis 2 draws nothing
    };
    for (const cDisplayMode& mode : kBackEnds)
        for (const auto& c : cases) {
            Start(mode, 64, 64, 8, 8);
            DDSURFACEDATA back;
            ClearSurfaceData(&back);
            ASSERT_TRUE(DDCreateSurface(&back, 8, 8, FALSE, 0, 0, nullptr, FALSE));
            // The front and back are filled with palette colours 3 and 4, so each sampled pixel
            // shows which face was drawn.
            DDFillRectPal(&m_Src, 0, 0, 8, 8, 3);
            DDFillRectPal(&back, 0, 0, 8, 8, 4);
            // The colours are read back from the surfaces, so the comparison uses each mode's
            // stored form of the palette entry.
            const std::uint32_t front = qbtest::ReadImage(&m_Src).At(0, 0), backColour = qbtest::ReadImage(&back).At(0, 0);
            DDBltTurnOver(&m_Dst, 0, 0, 64, 64, &m_Src, 0, 0, &back, 0, 0, 8, 8, 0, c.phase, c.axis);
            const cImage image = Actual();
            int count = 0, first = -1;
            for (int i = 0; i < 64; ++i) {
                // Axis 1 squeezes vertically, so a column is sampled. Otherwise a row is sampled.
                const std::uint32_t p = c.axis == 1 ? image.At(10, i) : image.At(i, 10);
                if (p == Background()) continue;
                EXPECT_EQ(p, c.back ? backColour : front) << "phase " << c.phase;
                if (first < 0) first = i;
                ++count;
            }
            EXPECT_EQ(count, c.size) << "phase " << c.phase << " axis " << c.axis;
            if (c.size) {
                // The drawn face is centred, so with size 2 the first pixel is at (64 − 2)/2 = 31.
                EXPECT_EQ(first, (64 - c.size) / 2) << "phase " << c.phase;
            }
            DDReleaseSurface(&back);
            Finish();
        }
}

TEST_F(EffectBlit, NumbersAreDrawnFromTheDigitSheetRightAlignedOrCentred)
{
    struct Case { int value, cells; BOOL centre; const char* digits; int offset; } cases[] = {
        {0, 1, FALSE, "0", 0},   {345, 6, FALSE, "345", 9}, {345, 6, TRUE, "345", 4},  // 4.5 toward zero
        {1234567, 3, FALSE, "1234567", 0},  // longer than the field: in full from x
        {-25, 3, FALSE, "0", 6},            // a negative value is drawn as 0
        {INT_MAX, 0, FALSE, "2147483647", 0},
    };
    for (const cDisplayMode& mode : kBackEnds)
        for (const auto& c : cases) {
            Start(mode, 40, 8, 30, 4);
            // This builds a digit sheet of ten 3×4 cells, with digit d filled with palette colour
            // 20 + d.
            for (int d = 0; d < 10; ++d) DDFillRectPal(&m_Src, d * 3, 0, 3, 4, 20 + d);
            // The sheet is read back, so RefBlt copies the digits as stored.
            m_Source = qbtest::ReadImage(&m_Src);
            DDDrawNumber(&m_Dst, 1, 2, 3, 4, &m_Src, 0, 0, 0, c.value, c.cells, c.centre, 0);
            // Offsets are in pixels, with 3 per cell. "345" right-aligned in 6 cells starts 3
            // cells in (9 pixels). Centred it starts 1.5 cells in, 4.5 pixels, truncated to 4.
            int x = 1 + c.offset;
            // Each expected digit is copied from its cell at column (digit × 3).
            for (const char* p = c.digits; *p; ++p, x += 3) RefBlt(m_Expected, m_Source, x, 2, 3, 4, (*p - '0') * 3, 0);
            EXPECT_EQ(Actual(), m_Expected) << c.value;
            Finish();
        }
}

TEST_F(EffectBlit, FramesLieInsideTheRectangleAndAroundTheFramedPicture)
{
    for (const cDisplayMode& mode : kBackEnds) {
        Start(mode);
        // This learns how palette colour 9 is stored in this mode, then clears again.
        DDFillRectPal(&m_Dst, 0, 0, 32, 32, 9);
        const std::uint32_t nine = Actual().At(0, 0);
        Clear();
        // The frame of thickness 2 lies inside the 10×8 rectangle at (2, 3). Only the ring of
        // columns 2–3 and 10–11 and rows 3–4 and 9–10 is coloured.
        DDDrawFrame(&m_Dst, 2, 3, 10, 8, 2, 9);
        for (int y = 3; y < 11; ++y)
            for (int x = 2; x < 12; ++x)
                if (x < 4 || x >= 10 || y < 5 || y >= 9) m_Expected.Set(x, y, nine);
        EXPECT_EQ(Actual(), m_Expected);

        Clear();
        // Thickness 3 puts the frame outside the picture: the 10×12 picture at (6, 6) sits inside
        // a filled 16×18 block from (3, 3).
        DDBltWithFrame(&m_Dst, 6, 6, 10, 12, &m_Src, 3, 9);
        for (int y = 3; y < 21; ++y)
            for (int x = 3; x < 19; ++x) m_Expected.Set(x, y, nine);
        RefBlt(m_Expected, m_Source, 6, 6, 10, 12, 0, 0);
        EXPECT_EQ(Actual(), m_Expected);

        // A window wider than its 16-pixel face that starts left of and above the target: the
        // face starts where the window comes into view, from the picture's corner, and the
        // window's far end beyond the picture stays bare inside its frame.
        Clear();
        DDBltWithFrame(&m_Dst, -5, -3, 24, 10, &m_Src, 1, 9);
        RefBlt(m_Expected, m_Source, 0, 0, 16, 7, 0, 0);
        // The window's right edge is −5 + 24 = 19 and its bottom edge −3 + 10 = 7, so the
        // one-pixel frame is column 19 and row 7 within the target.
        for (int y = 0; y <= 7; ++y) m_Expected.Set(19, y, nine);
        for (int x = 0; x <= 19; ++x) m_Expected.Set(x, 7, nine);
        EXPECT_EQ(Actual(), m_Expected) << "a window from the target's left";
        Finish();
    }
}

// Each draw with extreme sizes, places, bands and amplitudes: every pixel it leaves is the
// target's own or one its pictures hold (the source's, a frame's colour), and a draw whose size
// is zero or below leaves the target as it was. (The sanitizer build catches a read or write
// outside the surfaces, a division by zero and an out-of-range conversion.)
TEST_F(EffectBlit, DegenerateSizesDrawNothingWrongAndNeverDivideByZero)
{
    // The values include 0 and negatives, which must draw nothing when they are sizes. The rest
    // are the int limits and half limits, which push every size, offset and product to overflow.
    const int extremes[] = {0, -1, 1, INT_MAX, INT_MIN, INT_MAX / 2, -INT_MAX};
    struct Case {
        const char* name;
        bool sizedByValue;   // its drawn width and height are the value: nothing drawn at 0 or below
        std::function<void(DDSURFACEDATA* dst, DDSURFACEDATA* src, int v)> draw;
    };
    const Case cases[] = {
        {"wave of the value's size", true,
         [](DDSURFACEDATA* dst, DDSURFACEDATA* src, int v) { DDBltWave(dst, 0, 0, v, v, v, 1e300, v, v, src, 0, 0, 0, FALSE); }},
        {"wave at the value, amplitude NaN", false,
         [](DDSURFACEDATA* dst, DDSURFACEDATA* src, int v) { DDBltWave(dst, v, v, 16, 16, 3, NAN, v, 1, src, v, v, 0, TRUE); }},
        {"wave of a huge amplitude", false,
         [](DDSURFACEDATA* dst, DDSURFACEDATA* src, int) { DDBltWave(dst, 0, 0, 16, 16, 3, -1e300, 0, 2, src, 0, 0, 0, FALSE); }},
        {"stripes of the value's size", true,
         [](DDSURFACEDATA* dst, DDSURFACEDATA* src, int v) { DDBltStripeShift(dst, 0, 0, v, v, v, v, src, v, v, 0, FALSE); }},
        {"stripes at the value", false,
         [](DDSURFACEDATA* dst, DDSURFACEDATA* src, int v) { DDBltStripeShift(dst, v, v, 16, 16, 2, v, src, 0, 0, 0, TRUE); }},
        {"turn-over of the value's size", true,
         [](DDSURFACEDATA* dst, DDSURFACEDATA* src, int v) { DDBltTurnOver(dst, v, v, v, v, src, 0, 0, src, 0, 0, 16, 16, 0, v, 0); }},
        {"turn-over of one pixel at the value's phase", false,
         [](DDSURFACEDATA* dst, DDSURFACEDATA* src, int v) { DDBltTurnOver(dst, 0, 0, 1, 1, src, 0, 0, src, 0, 0, 16, 16, 0, v, 1); }},
        {"quarters of the value's size", true,
         [](DDSURFACEDATA* dst, DDSURFACEDATA* src, int v) { DDBltSplitQuarters(dst, v, v, v, v, src, v, v, v, 0); }},
        {"circle of the value's size and radius", true,
         [](DDSURFACEDATA* dst, DDSURFACEDATA* src, int v) { DDBltCircle(dst, 16, 16, v, v, v, 1, src, 8, 8, 0); }},
        {"circle at the value in bands of it", false,
         [](DDSURFACEDATA* dst, DDSURFACEDATA* src, int v) { DDBltCircle(dst, v, v, 16, 16, 12, v, src, v, v, 0); }},
        {"circle of the value's width and radius", true,
         [](DDSURFACEDATA* dst, DDSURFACEDATA* src, int v) { DDBltCircle(dst, 16, 16, v, 8, v, 3, src, 8, 8, 0); }},
        {"number in cells of the value's size", true,
         [](DDSURFACEDATA* dst, DDSURFACEDATA* src, int v) { DDDrawNumber(dst, v, v, v, v, src, v, v, 0, v, v, TRUE, 0); }},
        {"frame of the value's size and thickness", true,
         [](DDSURFACEDATA* dst, DDSURFACEDATA*, int v) { DDDrawFrame(dst, v, v, v, v, v, 1); }},
        {"framed picture of the value's size and thickness", true,
         [](DDSURFACEDATA* dst, DDSURFACEDATA* src, int v) { DDBltWithFrame(dst, v, v, v, v, src, v, 1); }},
    };
    for (const cDisplayMode& mode : kBackEnds) {
        SCOPED_TRACE(mode.bDirect3D ? "Direct3D" : "DirectDraw");
        Start(mode);
        // The colours a draw may leave: the target's, the source's and a frame's of colour 1.
        std::set<std::uint32_t> allowed(m_Source.px.begin(), m_Source.px.end());
        allowed.insert(Background());
        // A frame of colour 1 is drawn once to learn the stored form of that colour, since the
        // frame cases draw with it.
        DDDrawFrame(&m_Dst, 4, 4, 8, 8, 2, 1);
        const cImage framed = Actual();
        allowed.insert(framed.px.begin(), framed.px.end());
        ASSERT_GT(allowed.size(), m_Source.px.size() + 1) << "the frame drew nothing to learn its colour from";
        for (const Case& c : cases)
            for (int v : extremes) {
                SCOPED_TRACE(std::string(c.name) + ", value " + std::to_string(v));
                // Each case starts from a cleared target, so any change comes from that one draw.
                Clear();
                c.draw(&m_Dst, &m_Src, v);
                const cImage drawn = Actual();
                // Only the first pixel with a colour no picture holds is reported, to keep one
                // case to one failure.
                const auto wrong = std::find_if(drawn.px.begin(), drawn.px.end(),
                                                [&](std::uint32_t pixel) { return !allowed.count(pixel); });
                if (wrong != drawn.px.end()) {
                    // The flat index becomes x and y through the image width.
                    const auto at = static_cast<int>(wrong - drawn.px.begin());
                    ADD_FAILURE() << "pixel " << at % drawn.w << "," << at / drawn.w << " is " << std::hex << *wrong
                                  << ", a colour no picture holds";
                }
                // A draw sized by a value of 0 or below must leave the target equal to the cleared
                // expectation, not just free of foreign colours.
                if (c.sizedByValue && v <= 0) {
                    EXPECT_EQ(drawn, m_Expected) << "a draw of no size drew";
                }
            }
        Finish();
    }
}

}  // namespace
