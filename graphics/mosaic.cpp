#include "graphics/mosaic.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>
#include "graphics/device.h"
#include "graphics/effect_pixels.h"
#include "graphics/source_bounds.h"
#include "graphics/surface_lock.h"
#include "platform/video/vector_way.h"
#include "platform/video/widened_sums16.h"

namespace {

using i64 = std::int64_t;

// Each 16-bit pixel's three components widened to 0-255 (v × 255 / max) and packed 21 bits
// apart, so that the pixels of a run are summed one addition each; made again when the pixel
// format changes.
constexpr int kPackedBits = 21;
constexpr int kPackedRun = (1 << kPackedBits) / 256;  // pixels a packed sum holds without carrying
const std::uint64_t* WidenedPixels16()
{
    thread_local std::vector<std::uint64_t> table;
    thread_local int format[8] = {};
    if (!table.empty() && std::equal(format, format + 8, g_PixelFormat)) return table.data();
    std::copy(g_PixelFormat, g_PixelFormat + 8, format);
    std::uint64_t widened[3][256] = {};
    for (int k = 0; k < 3; ++k)
        for (int v = 0; v <= std::min(effect::Maximum(k), 255); ++v)
            widened[k][v] = static_cast<std::uint64_t>(v * 255 / std::max(effect::Maximum(k), 1)) << (kPackedBits * k);
    table.resize(65536);
    for (DWORD p = 0; p < 65536; ++p)
        table[p] = widened[0][effect::Component(p, 0) & 255] | widened[1][effect::Component(p, 1) & 255] |
                   widened[2][effect::Component(p, 2) & 255];
    return table.data();
}

// One cell: columns [c0, c1) and rows [r0, r1) of the rectangle, cut to the source already.
struct cCell {
    int c0, c1, r0, r1;
    int cornerColumn, cornerRow;  // the cell's own top-left corner (may lie outside the source)
};

class cMosaic {
public:
    cMosaic(cSurfaceLock& dst, cSurfaceLock& src, int x, int y, int sx, int sy, bool keyed)
        : m_Dst(dst), m_Src(src), m_nX(x), m_nY(y), m_nSX(sx), m_nSY(sy), m_bKeyed(keyed),
          m_nBpp(src.m_nBytesPerPixel), m_bFullScreenBack(lpDTCon && g_nBpp == 16 && DDIsFullScreenBackBuffer(dst.Locked()))
    {
    }

    void Draw(const cCell& cell)
    {
        DWORD pixel = 0;
        if (!Choose(cell, pixel)) return;
        const DDSURFACEDATA* d = m_Dst.Locked();
        // The whole cell as the rectangle has it, inside the destination.
        const i64 cellRight = static_cast<i64>(cell.cornerColumn) + m_nCell, cellBottom = static_cast<i64>(cell.cornerRow) + m_nCell;
        const i64 left = std::max<i64>(static_cast<i64>(m_nX) + cell.cornerColumn, 0);
        const i64 right = std::min<i64>(static_cast<i64>(m_nX) + std::min<i64>(cellRight, m_nWidth), d->nWidth);
        const i64 top = std::max<i64>(static_cast<i64>(m_nY) + cell.cornerRow, 0);
        const i64 bottom = std::min<i64>(static_cast<i64>(m_nY) + std::min<i64>(cellBottom, m_nHeight), d->nHeight);
        for (i64 Y = top; Y < bottom; ++Y) {
            StoreRun(m_Dst.PixelAddress(0, static_cast<int>(Y)), left, right, pixel);
        }
    }

    int m_nCell = 1, m_nWidth = 0, m_nHeight = 0;

private:
    DWORD At(int column, int row) const { return effect::Read(m_Src.PixelAddress(m_nSX + column, m_nSY + row), m_nBpp); }
    bool CornerInside(const cCell& cell) const
    {
        return cell.cornerColumn == cell.c0 && cell.cornerRow == cell.r0 && cell.c0 < cell.c1 && cell.r0 < cell.r1;
    }

    // The cell's colour as a pixel ready to store; false: the cell stays unwritten.
    bool Choose(const cCell& cell, DWORD& pixel) const
    {
        if (lpDTCon && g_nBpp == 16) {
            if (!CornerInside(cell)) return false;
            const DWORD p = At(cell.c0, cell.r0);
            if (m_bKeyed && !effect::Opaque16(p)) return false;
            pixel = m_bFullScreenBack ? effect::ConvertBack16(p) : p;
            return true;
        }
        if (g_nBpp == 8) {
            if (!CornerInside(cell)) return false;
            pixel = At(cell.c0, cell.r0);
            return !(m_bKeyed && pixel == g_dwColorKey);
        }
        // 32 bits go by DrawMean32.
        return g_nBpp == 16 && Mean16(cell, pixel);
    }

    // DirectDraw 16 bits: components widened to 0-255, averaged, narrowed back.
    bool Mean16(const cCell& cell, DWORD& pixel) const
    {
        const std::uint64_t* widened = WidenedPixels16();
        i64 sum[3] = {0, 0, 0}, count = 0;
        auto add = [&sum](std::uint64_t packed) {
            for (int k = 0; k < 3; ++k) sum[k] += static_cast<i64>((packed >> (kPackedBits * k)) & ((1u << kPackedBits) - 1));
        };
        for (int r = cell.r0; r < cell.r1; ++r) {
            const WORD* row = reinterpret_cast<const WORD*>(m_Src.PixelAddress(m_nSX + cell.c0, m_nSY + r));
            for (int c0 = 0; c0 < cell.c1 - cell.c0; c0 += kPackedRun) {
                const int c1 = std::min(c0 + kPackedRun, cell.c1 - cell.c0);
                std::uint64_t packed = 0;
                for (int c = c0; c < c1; ++c) {
                    if (m_bKeyed && row[c] == g_dwColorKey) continue;
                    packed += widened[row[c]];
                    ++count;
                }
                add(packed);
            }
        }
        if (count == 0) return false;
        int out[3];
        for (int k = 0; k < 3; ++k) out[k] = static_cast<int>(sum[k] / count) * effect::Maximum(k) / 255;
        pixel = effect::Pack16(out[0], out[1], out[2]);
        return !(m_bKeyed && pixel == g_dwColorKey);
    }

    // Columns [left, right) of a destination row set to the cell's pixel (8 and 16 bits; 32
    // bits go by DrawMean32).
    void StoreRun(BYTE* row, i64 left, i64 right, DWORD pixel) const
    {
        if (left >= right) return;
        if (m_nBpp == 1) std::memset(row + left, static_cast<BYTE>(pixel), static_cast<std::size_t>(right - left));
        else std::fill(reinterpret_cast<WORD*>(row) + left, reinterpret_cast<WORD*>(row) + right, static_cast<WORD>(pixel));
    }

    cSurfaceLock& m_Dst;
    cSurfaceLock& m_Src;
    int m_nX, m_nY, m_nSX, m_nSY;
    bool m_bKeyed;
    int m_nBpp;
    bool m_bFullScreenBack;
};

// The multiplier of a 16-bit pixel's component of maximum `max` shifted up by `pre`, whose
// product's high 16 bits widen it to 0-255: ceil(255 × 2^(16 − pre) / max). The least shift
// whose multiplier fits 16 bits keeps the most of the quotient's precision.
constexpr std::uint32_t Multiplier16(int max, int pre)
{
    return max > 0 ? ((255u << (16 - pre)) + static_cast<std::uint32_t>(max) - 1) / static_cast<std::uint32_t>(max) : 0;
}
constexpr int Pre16(int max)
{
    int pre = 0;
    while (pre < 16 && Multiplier16(max, pre) > 0xFFFFu) ++pre;
    return pre;
}

// DirectDraw 16 without a key, the cells of a band of rows at once: each column's widened
// components summed down the band (a vectorised pass a row), then each cell's columns. The
// widening v × 255 / max is (v × 255 × m) >> 20 with m = ceil(2^20 / max), the same quotient for
// every v up to max (checked when the format is first seen; a format where it is not keeps the
// cell by cell path). Where a band's sums fit 16-bit lanes, twice as many go a step: the
// component shifted up by Pre16, times Multiplier16, keeping the high 16 bits, where that gives
// the same quotient for every v up to max.
class cMosaicBands16 {
public:
    // Whether the current pixel format widens by multiplication.
    bool Ready()
    {
        if (std::equal(m_Format, m_Format + 8, g_PixelFormat)) return m_bReady;
        std::copy(g_PixelFormat, g_PixelFormat + 8, m_Format);
        m_bReady = true;
        for (int k = 0; k < 3; ++k) {
            const int max = effect::Maximum(k);
            m_nShift[k] = static_cast<std::uint32_t>(g_PixelFormat[PF_SHIFT_R + k]);
            m_nMax[k] = static_cast<std::uint32_t>(max);
            m_nMul[k] = max > 0 ? 255u * (((1u << 20) + static_cast<std::uint32_t>(max) - 1) / static_cast<std::uint32_t>(max)) : 0;
            if (max < 0 || max > 255 || m_nShift[k] > 15) m_bReady = false;
            for (int v = 0; m_bReady && v <= max; ++v)
                m_bReady = (static_cast<std::uint32_t>(v) * m_nMul[k]) >> 20 == static_cast<std::uint32_t>(v * 255 / max);
        }
        m_bReady16 = m_bReady;
        for (int k = 0; k < 3 && m_bReady16; ++k) {
            const std::uint32_t max = m_nMax[k], pre = static_cast<std::uint32_t>(Pre16(static_cast<int>(max)));
            const std::uint32_t mul = Multiplier16(static_cast<int>(max), static_cast<int>(pre));
            m_Widening16.shift[k] = m_nShift[k];
            m_Widening16.max[k] = max;
            m_Widening16.pre[k] = pre;
            m_Widening16.mul[k] = mul;
            m_bReady16 = max > 0 && mul <= 0xFFFFu && (max << pre) <= 0xFFFFu;
            for (std::uint32_t v = 0; m_bReady16 && v <= max; ++v) m_bReady16 = ((v << pre) * mul) >> 16 == v * 255 / max;
        }
        return m_bReady;
    }

    // Whether a band of `rows` rows sums in 16-bit lanes: 255 × rows fits them.
    bool Sums16(i64 rows) const { return m_bReady16 && rows <= 0xFFFF / 255; }

    // Adds the widened components of `n` pixels to the column sums, on the AVX2 way or not
    // (the way in force, read once for all the rows).
    void AddRow(const WORD* row, int n, bool avx2)
    {
#if defined(__x86_64__)
        if (avx2) return AddRowAvx2(row, n);
#endif
        AddRowBody(row, n);
    }
    // The same sums in 16-bit lanes (Sums16), into m_Sums16.
    void AddRow16(const WORD* row, int n)
    {
        std::uint16_t* const sums[3] = {m_Sums16[0].data(), m_Sums16[1].data(), m_Sums16[2].data()};
        plat::AddWidenedComponents16(row, n, m_Widening16, sums);
    }

    std::vector<std::uint32_t> m_Sums[3];
    std::vector<std::uint16_t> m_Sums16[3];
    std::vector<WORD> m_Line;

private:
    // The three components in one pass, so that each pixel is loaded and widened to 32 bits once.
    [[gnu::always_inline]] inline void AddRowBody(const WORD* __restrict row, int n)
    {
        std::uint32_t* __restrict sum0 = m_Sums[0].data();
        std::uint32_t* __restrict sum1 = m_Sums[1].data();
        std::uint32_t* __restrict sum2 = m_Sums[2].data();
        const std::uint32_t shift0 = m_nShift[0], max0 = m_nMax[0], mul0 = m_nMul[0];
        const std::uint32_t shift1 = m_nShift[1], max1 = m_nMax[1], mul1 = m_nMul[1];
        const std::uint32_t shift2 = m_nShift[2], max2 = m_nMax[2], mul2 = m_nMul[2];
        for (int x = 0; x < n; ++x) {
            const std::uint32_t p = row[x];
            sum0[x] += (((p >> shift0) & max0) * mul0) >> 20;
            sum1[x] += (((p >> shift1) & max1) * mul1) >> 20;
            sum2[x] += (((p >> shift2) & max2) * mul2) >> 20;
        }
    }
#if defined(__x86_64__)
    [[gnu::target("avx2")]] void AddRowAvx2(const WORD* row, int n) { AddRowBody(row, n); }
#endif

    int m_Format[8] = {};
    bool m_bReady = false, m_bReady16 = false;
    std::uint32_t m_nShift[3] = {}, m_nMax[3] = {}, m_nMul[3] = {};
    plat::cWidening16 m_Widening16{};
};

cMosaicBands16& Bands16()
{
    thread_local cMosaicBands16 bands;
    return bands;
}

// The rectangle (x, y, w, h) drawn from the source at (sx, sy) in cells of nCell, of which the
// columns [c0, c1) and rows [r0, r1) lie in the source (one of each at least). As cell by
// cell, each cell fills all of itself that lies in the rectangle and the destination: a band's
// row of cell colours is made once and copied to each row of the band.
void DrawMeanBands16(cMosaicBands16& bands, cSurfaceLock& dst, cSurfaceLock& src, int x, int y, int w, int h, i64 nCell,
                     int sx, int sy, i64 c0, i64 c1, i64 r0, i64 r1)
{
    const int width = static_cast<int>(c1 - c0);
    // The columns of the rectangle that the band's row covers, inside the destination.
    const i64 firstColumn = c0 / nCell * nCell;
    const i64 lastColumn = (c1 - 1) / nCell * nCell;
    const i64 lineLeft = std::max<i64>(firstColumn, -static_cast<i64>(x));
    const i64 lineRight = std::min<i64>(std::min<i64>(lastColumn + nCell, w), static_cast<i64>(dst.Locked()->nWidth) - x);
    std::vector<WORD>& line = bands.m_Line;
    line.assign(static_cast<std::size_t>(std::max<i64>(lineRight - lineLeft, 0)), 0);
    const bool sums16 = bands.Sums16(std::min<i64>(nCell, r1 - r0));
    for (auto& sums : bands.m_Sums) sums.resize(sums16 ? 0 : static_cast<std::size_t>(width));
    for (auto& sums : bands.m_Sums16) sums.resize(sums16 ? static_cast<std::size_t>(width) : 0);
    const bool avx2 = plat::VectorWayHas(plat::eVectorWay::kAvx2);
    // Each component's mean (0-255) narrowed back to the format and packed in its place, looked
    // up for each cell: one table for the whole rectangle.
    WORD narrowed[3][256];
    for (int k = 0; k < 3; ++k)
        for (int mean = 0; mean < 256; ++mean) {
            int out[3] = {0, 0, 0};
            out[k] = mean * effect::Maximum(k) / 255;
            narrowed[k][mean] = static_cast<WORD>(effect::Pack16(out[0], out[1], out[2]) & ~effect::AlphaBit16());
        }
    const WORD alphaBit = static_cast<WORD>(effect::AlphaBit16());
    for (i64 row = r0 / nCell * nCell; row < r1; row += nCell) {
        const i64 top = std::clamp<i64>(row, r0, r1), bottom = std::clamp<i64>(row + nCell, r0, r1);
        for (auto& sums : bands.m_Sums) std::fill(sums.begin(), sums.end(), 0u);
        for (auto& sums : bands.m_Sums16) std::fill(sums.begin(), sums.end(), std::uint16_t{0});
        for (i64 r = top; r < bottom; ++r) {
            const WORD* pixels = reinterpret_cast<const WORD*>(src.PixelAddress(sx + static_cast<int>(c0), sy + static_cast<int>(r)));
            if (sums16) bands.AddRow16(pixels, width);
            else bands.AddRow(pixels, width, avx2);
        }
        for (i64 column = firstColumn; column < c1; column += nCell) {
            const i64 left = std::max(column, c0), right = std::min(column + nCell, c1);
            // At most 2^24 pixels of 255 a cell: the sums fit 32 bits.
            const std::uint32_t count = static_cast<std::uint32_t>((right - left) * (bottom - top));
            // A whole cell of a power-of-two size (8 × 8) divides by a shift, not a division
            // instruction for each component of each cell.
            const int shift = (count & (count - 1)) == 0 ? std::countr_zero(count) : -1;
            WORD pixel = alphaBit;
            for (int k = 0; k < 3; ++k) {
                std::uint32_t sum = 0;
                if (sums16) {
                    const std::uint16_t* sums = bands.m_Sums16[k].data() + (left - c0);
                    for (i64 c = 0; c < right - left; ++c) sum += sums[c];
                } else {
                    const std::uint32_t* sums = bands.m_Sums[k].data() + (left - c0);
                    for (i64 c = 0; c < right - left; ++c) sum += sums[c];
                }
                const std::uint32_t mean = shift >= 0 ? sum >> shift : sum / count;
                pixel = static_cast<WORD>(pixel | narrowed[k][mean]);
            }
            const i64 from = std::max(column, lineLeft), to = std::min(std::min<i64>(column + nCell, w), lineRight);
            if (from < to) std::fill(line.begin() + (from - lineLeft), line.begin() + (to - lineLeft), pixel);
        }
        if (line.empty()) continue;
        const i64 rowTop = std::max<i64>(static_cast<i64>(y) + row, 0);
        const i64 rowBottom = std::min<i64>(static_cast<i64>(y) + std::min<i64>(row + nCell, h), dst.Locked()->nHeight);
        for (i64 Y = rowTop; Y < rowBottom; ++Y)
            std::memcpy(dst.PixelAddress(static_cast<int>(x + lineLeft), static_cast<int>(Y)), line.data(), line.size() * sizeof(WORD));
    }
}

// 32 bits, cell by cell in the same order as any other depth: a cell takes the mean of the
// blue, green and red bytes of its samples that count, and is filled before the next is read.
// The device's tests are read once for the rectangle, and the rows are walked by pointer, since a
// chara's mosaic of small cells is mostly this walk.
void DrawMean32(cSurfaceLock& dst, cSurfaceLock& src, int x, int y, int w, int h, i64 nCell, int sx, int sy, i64 c0, i64 c1,
                i64 r0, i64 r1, bool keyed)
{
    const bool direct3D = lpDTCon != nullptr;
    const DWORD key = g_dwColorKey;
    const DDSURFACEDATA* d = dst.Locked();
    for (i64 row = r0 / nCell * nCell; row < r1; row += nCell) {
        const i64 top = std::clamp<i64>(row, r0, r1), bottom = std::clamp<i64>(row + nCell, r0, r1);
        // The whole cell as the rectangle has it, inside the destination.
        const i64 outTop = std::max<i64>(y + row, 0), outBottom = std::min<i64>(y + std::min<i64>(row + nCell, h), d->nHeight);
        for (i64 column = c0 / nCell * nCell; column < c1; column += nCell) {
            const i64 left = std::clamp<i64>(column, c0, c1), right = std::clamp<i64>(column + nCell, c0, c1);
            i64 sum[3] = {0, 0, 0}, count = 0;
            for (i64 r = top; r < bottom; ++r) {
                const DWORD* in = reinterpret_cast<const DWORD*>(src.PixelAddress(sx + static_cast<int>(left), sy + static_cast<int>(r)));
                for (i64 c = 0; c < right - left; ++c) {
                    const DWORD p = in[c];
                    if (keyed && (direct3D ? (p >> 24) == 0 : p == key)) continue;
                    sum[0] += p & 0xFF, sum[1] += (p >> 8) & 0xFF, sum[2] += (p >> 16) & 0xFF;
                    ++count;
                }
            }
            if (count == 0) continue;
            DWORD pixel = static_cast<DWORD>(sum[2] / count) << 16 | static_cast<DWORD>(sum[1] / count) << 8 |
                          static_cast<DWORD>(sum[0] / count);
            if (direct3D) pixel |= 0xFF000000u;
            else if (keyed && pixel == key) continue;
            const i64 outLeft = std::max<i64>(x + column, 0), outRight = std::min<i64>(x + std::min<i64>(column + nCell, w), d->nWidth);
            for (i64 Y = outTop; Y < outBottom && outLeft < outRight; ++Y) {
                BYTE* out = dst.PixelAddress(0, static_cast<int>(Y));
                if (direct3D) {
                    std::fill(reinterpret_cast<DWORD*>(out) + outLeft, reinterpret_cast<DWORD*>(out) + outRight, pixel);
                    continue;
                }
                // The fourth byte of a DirectDraw pixel is not written: kept, a whole pixel at a
                // time, so that the row goes a vector at a time rather than a byte.
                DWORD* pixels = reinterpret_cast<DWORD*>(out);
                for (i64 X = outLeft; X < outRight; ++X) pixels[X] = (pixels[X] & 0xFF000000u) | (pixel & 0x00FFFFFFu);
            }
        }
    }
}

}  // namespace

namespace {

BOOL BltMosaic(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nCell, DDSURFACEDATA* lpSrc, const RECT* within, int sx,
               int sy, DWORD dwFlags)
{
    // A cell size below 1 has no cells (a negative one would never step forward).
    if (nCell <= 0) return TRUE;
    cSurfaceLock dst, src;
    if (!dst.Lock(lpDst) || !src.LockToRead(lpSrc)) return FALSE;
    if (w <= 0 || h <= 0) return TRUE;
    // The rectangle's pixels that lie inside the source (and the part of it asked for).
    const DDSURFACEDATA* s = src.Locked();
    const SOURCEBOUNDS b = SourceBounds(s, within);
    const i64 c0 = std::clamp<i64>(b.left - sx, 0, w), c1 = std::clamp<i64>(b.right - sx, c0, w);
    const i64 r0 = std::clamp<i64>(b.top - sy, 0, h), r1 = std::clamp<i64>(b.bottom - sy, r0, h);
    // No source pixel in the rectangle: no cell is drawn (the bands need one column at least).
    if (c0 >= c1 || r0 >= r1) return TRUE;
    if (g_nBpp == 32 && src.m_nBytesPerPixel == 4 && dst.m_nBytesPerPixel == 4) {
        DrawMean32(dst, src, x, y, w, h, nCell, sx, sy, c0, c1, r0, r1, dwFlags == 1);
        return TRUE;
    }
    cMosaic mosaic(dst, src, x, y, sx, sy, dwFlags == 1);
    mosaic.m_nCell = nCell;
    mosaic.m_nWidth = w;
    mosaic.m_nHeight = h;
    // A cell's sums hold up to 2^24 pixels of 255 without carrying. A picture drawn over itself
    // keeps the cell by cell order, which reads each cell before it is written.
    if (!lpDTCon && g_nBpp == 16 && dwFlags != 1 && src.m_nBytesPerPixel == 2 && dst.m_nBytesPerPixel == 2 &&
        dst.m_lpBits != src.m_lpBits && std::min<i64>(nCell, c1 - c0) * std::min<i64>(nCell, r1 - r0) <= (i64{1} << 24) &&
        Bands16().Ready()) {
        DrawMeanBands16(Bands16(), dst, src, x, y, w, h, nCell, sx, sy, c0, c1, r0, r1);
        return TRUE;
    }
    // Only cells that hold source pixels can be drawn.
    for (i64 row = r0 / nCell * nCell; row < r1; row += nCell) {
        for (i64 column = c0 / nCell * nCell; column < c1; column += nCell) {
            const cCell cell{static_cast<int>(std::clamp<i64>(column, c0, c1)), static_cast<int>(std::clamp<i64>(column + nCell, c0, c1)),
                             static_cast<int>(std::clamp<i64>(row, r0, r1)), static_cast<int>(std::clamp<i64>(row + nCell, r0, r1)),
                             static_cast<int>(column), static_cast<int>(row)};
            mosaic.Draw(cell);
        }
    }
    return TRUE;
}

}  // namespace

BOOL DDBltMosaic(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nCell, DDSURFACEDATA* lpSrc, int sx, int sy,
                 DWORD dwFlags)
{
    return BltMosaic(lpDst, x, y, w, h, nCell, lpSrc, nullptr, sx, sy, dwFlags);
}

BOOL DDBltMosaicWithin(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nCell, DDSURFACEDATA* lpSrc, const RECT& within,
                       int sx, int sy, DWORD dwFlags)
{
    return BltMosaic(lpDst, x, y, w, h, nCell, lpSrc, &within, sx, sy, dwFlags);
}
