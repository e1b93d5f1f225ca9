#include "graphics/blur.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include "graphics/device.h"
#include "graphics/effect_pixels.h"
#include "graphics/source_bounds.h"
#include "graphics/surface_lock.h"
#include "shell/log.h"

namespace {

using i64 = std::int64_t;

// The three colour components of a pixel in the format's own range: 16-bit components by
// g_PixelFormat, 32-bit pixels as their red, green and blue bytes.
struct cComponents {
    int bpp;
    int shift[3], max[3];
    explicit cComponents(int bytesPerPixel) : bpp(bytesPerPixel)
    {
        for (int c = 0; c < 3; ++c) {
            shift[c] = bpp == 2 ? g_PixelFormat[PF_SHIFT_R + c] : 16 - 8 * c;
            max[c] = bpp == 2 ? g_PixelFormat[PF_MAX_R + c] : 255;
        }
    }
    int Get(DWORD p, int c) const { return static_cast<int>((p >> shift[c]) & static_cast<DWORD>(max[c])); }
};

// Summed areas of the components and of the count of samples taken, one cell per pixel of
// the region of samples plus a zero row and column. The sums wrap in T, and a difference of
// four of them is exact as long as one box's true sum fits: T is 64 bits for boxes that
// could overflow 32.
template <class T>
class cSummedAreas {
public:
    // The cells are the drawing thread's, kept between calls (a fresh allocation of a screen's
    // worth each call costs more than the blur); row 0 and column 0 are the zero edge.
    cSummedAreas(int width, int height) : m_nStride(static_cast<std::size_t>(width) + 1)
    {
        static thread_local std::vector<T> cells;
        const std::size_t size = m_nStride * (static_cast<std::size_t>(height) + 1) * 4;
        if (cells.size() < size) cells.resize(size);
        // A chara's blur asks for a cell four times a pixel: the thread's vector is looked up once.
        m_Cells = cells.data();
        std::fill(m_Cells, m_Cells + m_nStride * 4, T{0});
        for (int row = 1; row <= height; ++row) std::fill(Cell(0, row), Cell(0, row) + 4, T{0});
    }

    // Row r of samples (values[k] per column, valid[k] whether it counts) added below row r − 1.
    template <class Sample>
    void AddRow(int r, int width, Sample sample)
    {
        T running[4] = {0, 0, 0, 0};
        const T* __restrict above = Cell(1, r);
        T* __restrict out = Cell(1, r + 1);
        for (int k = 0; k < width; ++k) {
            int v[3];
            if (sample(k, v)) {
                running[0] += static_cast<T>(v[0]);
                running[1] += static_cast<T>(v[1]);
                running[2] += static_cast<T>(v[2]);
                running[3] += 1;
            }
            for (int i = 0; i < 4; ++i) out[4 * k + i] = above[4 * k + i] + running[i];
        }
    }
    // Sums over columns [c0, c1) and rows [r0, r1).
    void Box(int c0, int c1, int r0, int r1, T* sums) const
    {
        const T* a = Cell(c0, r0);
        const T* b = Cell(c1, r0);
        const T* c = Cell(c0, r1);
        const T* d = Cell(c1, r1);
        for (int i = 0; i < 4; ++i) sums[i] = d[i] - b[i] - c[i] + a[i];
    }

private:
    T* Cell(int column, int row) { return m_Cells + (static_cast<std::size_t>(row) * m_nStride + column) * 4; }
    const T* Cell(int column, int row) const { return m_Cells + (static_cast<std::size_t>(row) * m_nStride + column) * 4; }
    std::size_t m_nStride;
    T* m_Cells;
};

// The sums of the components and of the count of samples taken over a band of rows of the
// region, column by column, and their running totals across the columns: a box's sums are the
// difference of two running totals. The sums wrap in T, and that difference is exact as long as
// one box's true sum fits: T is 64 bits for boxes that could overflow 32. The band slides down
// the region as the rows of the output do, so only a row's worth of cells is kept, and a first
// blur takes no more memory than a later one.
template <class T>
class cBandSums {
public:
    // The cells are the drawing thread's, kept between calls.
    explicit cBandSums(int width) : m_nWidth(width)
    {
        const std::size_t size = static_cast<std::size_t>(width) * 4;
        if (Columns().size() < size) Columns().resize(size);
        if (Totals().size() < size + 4) Totals().resize(size + 4);
        std::fill(Columns().begin(), Columns().begin() + static_cast<std::ptrdiff_t>(size), T{0});
        std::fill(Totals().begin(), Totals().begin() + 4, T{0});
    }

    // Adds (sign 1) or takes away (sign −1) a row of samples: sample(k, v) gives column k's
    // three values and whether it counts.
    template <class Sample>
    void AddRow(int sign, Sample sample)
    {
        T* columns = Columns().data();
        for (int k = 0; k < m_nWidth; ++k) {
            int v[3];
            if (!sample(k, v)) continue;
            T* cell = columns + 4 * k;
            if (sign > 0) {
                cell[0] += static_cast<T>(v[0]);
                cell[1] += static_cast<T>(v[1]);
                cell[2] += static_cast<T>(v[2]);
                cell[3] += 1;
            } else {
                cell[0] -= static_cast<T>(v[0]);
                cell[1] -= static_cast<T>(v[1]);
                cell[2] -= static_cast<T>(v[2]);
                cell[3] -= 1;
            }
        }
    }
    // The running totals across the columns of the band as it stands.
    void Total()
    {
        const T* columns = Columns().data();
        T* totals = Totals().data();
        for (int k = 0; k < m_nWidth; ++k)
            for (int i = 0; i < 4; ++i) totals[4 * (k + 1) + i] = totals[4 * k + i] + columns[4 * k + i];
    }
    // Sums over columns [c0, c1) of the band.
    void Box(int c0, int c1, T* sums) const
    {
        const T* a = Totals().data() + 4 * static_cast<std::size_t>(c0);
        const T* b = Totals().data() + 4 * static_cast<std::size_t>(c1);
        for (int i = 0; i < 4; ++i) sums[i] = b[i] - a[i];
    }

private:
    static std::vector<T>& Columns()
    {
        static thread_local std::vector<T> columns;
        return columns;
    }
    static std::vector<T>& Totals()
    {
        static thread_local std::vector<T> totals;
        return totals;
    }
    int m_nWidth;
};

// How a mean is stored into the destination.
struct cBlurWriter {
    int bpp;
    bool direct3D;
    bool fullScreenBack;
    void Put(BYTE* at, const int* mean) const
    {
        if (bpp == 2) {
            const WORD p = fullScreenBack ? effect::PackBack16(mean[0], mean[1], mean[2]) : effect::Pack16(mean[0], mean[1], mean[2]);
            *reinterpret_cast<WORD*>(at) = p;
            return;
        }
        if (direct3D) {
            const DWORD p = 0xFF000000u | static_cast<DWORD>(mean[0] & 0xFF) << 16 | static_cast<DWORD>(mean[1] & 0xFF) << 8 |
                            static_cast<DWORD>(mean[2] & 0xFF);
            std::memcpy(at, &p, sizeof p);
            return;
        }
        at[0] = static_cast<BYTE>(mean[2]);
        at[1] = static_cast<BYTE>(mean[1]);
        at[2] = static_cast<BYTE>(mean[0]);
    }
};

// The writer for the destination, and the region's rows and columns that land inside it.
struct cBlurTarget {
    cBlurTarget(cSurfaceLock& dst, int bpp, int x, int y, int c0, int c1, int r0, int r1)
    {
        const DDSURFACEDATA* d = dst.Locked();
        writer = {bpp, lpDTCon != nullptr, bpp == 2 && lpDTCon && DDIsFullScreenBackBuffer(d)};
        firstRow = static_cast<int>(std::max<i64>(r0, -static_cast<i64>(y)));
        lastRow = static_cast<int>(std::min<i64>(r1, static_cast<i64>(d->nHeight) - y));
        firstColumn = static_cast<int>(std::max<i64>(c0, -static_cast<i64>(x)));
        lastColumn = static_cast<int>(std::min<i64>(c1, static_cast<i64>(d->nWidth) - x));
    }
    cBlurWriter writer{};
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
};

template <class T>
void BlurByBands(cSurfaceLock& dst, cSurfaceLock& src, int x, int y, int rx, int ry, int sx, int sy, int c0, int c1, int r0, int r1,
          bool keyed)
{
    const int bpp = src.m_nBytesPerPixel;
    const cComponents components(bpp);
    const int width = c1 - c0;
    // Whether the source pixel counts: a transparent one neither counts nor is drawn.
    auto counts = [&](const BYTE* at, DWORD& p) {
        p = effect::Read(at, bpp);
        return !(keyed && effect::Transparent(p));
    };
    auto row = [&](int r) { return src.PixelAddress(sx + c0, sy + r0 + r); };
    cBandSums<T> band(width);
    auto addRow = [&](int sign, int r) {
        const BYTE* samples = row(r);
        band.AddRow(sign, [&](int k, int* v) {
            DWORD p;
            if (!counts(samples + static_cast<std::ptrdiff_t>(k) * bpp, p)) return false;
            for (int c = 0; c < 3; ++c) v[c] = components.Get(p, c);
            return true;
        });
    };
    const cBlurTarget target(dst, bpp, x, y, c0, c1, r0, r1);
    const cBlurWriter& writer = target.writer;
    const int firstRow = target.firstRow, lastRow = target.lastRow;
    const int firstColumn = target.firstColumn, lastColumn = target.lastColumn;
    if (firstColumn >= lastColumn) return;
    // The band holds the region's rows [bandTop, bandBottom); both edges only move down.
    int bandTop = 0, bandBottom = 0;
    for (int r = firstRow; r < lastRow; ++r) {
        const int top = std::max(r - ry, r0) - r0, bottom = std::min(r + ry, r1) - r0;
        if (top >= bandBottom) {
            for (int k = bandTop; k < bandBottom; ++k) addRow(-1, k);
            bandTop = bandBottom = top;
        }
        for (; bandTop < top; ++bandTop) addRow(-1, bandTop);
        for (; bandBottom < bottom; ++bandBottom) addRow(1, bandBottom);
        band.Total();
        const BYTE* own = row(r - r0);
        BYTE* out = dst.PixelAddress(0, y + r);
        for (int c = firstColumn; c < lastColumn; ++c) {
            DWORD p;
            if (!counts(own + static_cast<std::ptrdiff_t>(c - c0) * bpp, p)) continue;
            const int left = std::max(c - rx, c0) - c0, right = std::min(c + rx, c1) - c0;
            T sums[4];
            band.Box(left, right, sums);
            if (sums[3] == 0) continue;
            const int mean[3] = {static_cast<int>(sums[0] / sums[3]), static_cast<int>(sums[1] / sums[3]),
                                 static_cast<int>(sums[2] / sums[3])};
            writer.Put(out + static_cast<std::ptrdiff_t>(x + c) * bpp, mean);
        }
    }
}

// The source pixels of one call at kBytes a pixel: whether each counts and its components,
// with the format's layout and the device's transparency test read once.
template <int kBytes>
struct cSamples {
    cSamples(bool keyedSamples)
        : components(kBytes), keyed(keyedSamples), direct3D(lpDTCon != nullptr), sixteen(g_nBpp == 16), key(g_dwColorKey)
    {
    }
    bool Take(const BYTE* at, int* v) const
    {
        const DWORD p = kBytes == 2 ? DWORD{*reinterpret_cast<const WORD*>(at)} : *reinterpret_cast<const DWORD*>(at);
        if (keyed && Transparent(p)) return false;
        if constexpr (kBytes == 4) {
            v[0] = static_cast<int>((p >> 16) & 0xFF), v[1] = static_cast<int>((p >> 8) & 0xFF), v[2] = static_cast<int>(p & 0xFF);
        } else {
            for (int c = 0; c < 3; ++c) v[c] = components.Get(p, c);
        }
        return true;
    }
    // As effect::Transparent.
    bool Transparent(DWORD p) const
    {
        if (direct3D) return sixteen ? (p & 0xA000) == 0 : (p >> 24) == 0;
        return p == key;
    }
    cComponents components;
    bool keyed, direct3D, sixteen;
    DWORD key;
};

template <class T, int kBytes>
void BlurBySummedAreas(cSurfaceLock& dst, cSurfaceLock& src, int x, int y, int rx, int ry, int sx, int sy, int c0, int c1, int r0, int r1,
          bool keyed)
{
    const cSamples<kBytes> samples(keyed);
    const int width = c1 - c0, height = r1 - r0;
    cSummedAreas<T> areas(width, height);
    // Whether each sample of the region counts, kept for the pixels' own transparency test.
    static thread_local std::vector<BYTE> countedCells;
    if (countedCells.size() < static_cast<std::size_t>(width) * height) countedCells.resize(static_cast<std::size_t>(width) * height);
    BYTE* counted = countedCells.data();
    for (int r = 0; r < height; ++r) {
        const BYTE* row = src.PixelAddress(sx + c0, sy + r0 + r);
        BYTE* flags = counted + static_cast<std::size_t>(r) * width;
        areas.AddRow(r, width, [&](int k, int* v) {
            const bool taken = samples.Take(row + static_cast<std::ptrdiff_t>(k) * kBytes, v);
            flags[k] = taken;
            return taken;
        });
    }
    const cBlurTarget target(dst, kBytes, x, y, c0, c1, r0, r1);
    const cBlurWriter writer = target.writer;
    const int firstRow = target.firstRow, lastRow = target.lastRow;
    const int firstColumn = target.firstColumn, lastColumn = target.lastColumn;
    for (int r = firstRow; r < lastRow; ++r) {
        const int top = std::max(r - ry, r0) - r0, bottom = std::min(r + ry, r1) - r0;
        const BYTE* flags = counted + static_cast<std::size_t>(r - r0) * width;
        BYTE* out = dst.PixelAddress(0, y + r);
        for (int c = firstColumn; c < lastColumn; ++c) {
            if (keyed && !flags[c - c0]) continue;
            const int left = std::max(c - rx, c0) - c0, right = std::min(c + rx, c1) - c0;
            T sums[4];
            areas.Box(left, right, top, bottom, sums);
            if (sums[3] == 0) continue;
            const int mean[3] = {static_cast<int>(sums[0] / sums[3]), static_cast<int>(sums[1] / sums[3]),
                                 static_cast<int>(sums[2] / sums[3])};
            writer.Put(out + static_cast<std::ptrdiff_t>(x + c) * kBytes, mean);
        }
    }
}

// Summed areas of a small region cost the least; a large one's would take a screen's worth of
// memory, which a first blur would pay for in the middle of play: it goes by bands.
constexpr std::size_t kSummedAreaBytes = std::size_t{64} << 10;

template <class T>
void Blur(cSurfaceLock& dst, cSurfaceLock& src, int x, int y, int rx, int ry, int sx, int sy, int c0, int c1, int r0, int r1,
          bool keyed)
{
    const std::size_t cells = static_cast<std::size_t>(c1 - c0 + 1) * static_cast<std::size_t>(r1 - r0 + 1);
    const bool small = cells * (4 * sizeof(T) + 1) <= kSummedAreaBytes;
    if (small && src.m_nBytesPerPixel == 4) BlurBySummedAreas<T, 4>(dst, src, x, y, rx, ry, sx, sy, c0, c1, r0, r1, keyed);
    else if (small && src.m_nBytesPerPixel == 2) BlurBySummedAreas<T, 2>(dst, src, x, y, rx, ry, sx, sy, c0, c1, r0, r1, keyed);
    else BlurByBands<T>(dst, src, x, y, rx, ry, sx, sy, c0, c1, r0, r1, keyed);
}

}  // namespace

namespace {

BOOL BltBlur(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* lpSrc, const RECT* within, int sx,
             int sy, DWORD dwFlags)
{
    // Radii below 1 have no box to take.
    if (rx <= 0 || ry <= 0) return TRUE;
    cSurfaceLock dst, src;
    if (!dst.Lock(lpDst) || !src.LockToRead(lpSrc)) return FALSE;
    if (g_nBpp == 8) {
        EcLogF("%s", "8ビットぼかしは不可能！");
        return TRUE;
    }
    if (g_nBpp != 16 && g_nBpp != 32) return TRUE;
    // The samples: the rectangle's pixels that lie inside the source (and the part asked for).
    const SOURCEBOUNDS b = SourceBounds(src.Locked(), within);
    const int c0 = static_cast<int>(std::clamp<i64>(b.left - sx, 0, std::max(w, 0)));
    const int c1 = static_cast<int>(std::clamp<i64>(b.right - sx, c0, std::max(w, 0)));
    const int r0 = static_cast<int>(std::clamp<i64>(b.top - sy, 0, std::max(h, 0)));
    const int r1 = static_cast<int>(std::clamp<i64>(b.bottom - sy, r0, std::max(h, 0)));
    if (c0 >= c1 || r0 >= r1) return TRUE;
    const bool keyed = dwFlags == 1;
    // Boxes no larger than the region: the largest sum is 255 × its area.
    const i64 boxArea = std::min<i64>(2 * static_cast<i64>(rx), c1 - c0) * std::min<i64>(2 * static_cast<i64>(ry), r1 - r0);
    if (boxArea * 255 < (i64{1} << 32)) Blur<std::uint32_t>(dst, src, x, y, rx, ry, sx, sy, c0, c1, r0, r1, keyed);
    else Blur<std::uint64_t>(dst, src, x, y, rx, ry, sx, sy, c0, c1, r0, r1, keyed);
    return TRUE;
}

}  // namespace

BOOL DDBltBlur(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* lpSrc, int sx, int sy,
               DWORD dwFlags)
{
    return BltBlur(lpDst, x, y, w, h, rx, ry, lpSrc, nullptr, sx, sy, dwFlags);
}

BOOL DDBltBlurWithin(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* lpSrc, const RECT& within,
                     int sx, int sy, DWORD dwFlags)
{
    return BltBlur(lpDst, x, y, w, h, rx, ry, lpSrc, &within, sx, sy, dwFlags);
}
