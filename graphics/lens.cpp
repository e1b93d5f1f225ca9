#include "graphics/lens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#include "graphics/device.h"
#include "graphics/effect_pixels.h"
#include "graphics/surface_lock.h"

namespace {

using i64 = std::int64_t;

// The source offset along the axis of a, the other axis's offset being b, inside the disc:
// trunc(a × d / Z + 0.5), or a where Z is 0.
int DirectOffset(i64 a, i64 b, i64 d, i64 R)
{
    const double Z = std::sqrt(static_cast<double>(R * R - (a * a + b * b)));
    if (Z == 0) return static_cast<int>(a);
    return static_cast<int>(static_cast<double>(a * d) / Z + 0.5);
}

// DirectOffset where Z is not 0, as a 64-bit value: the same where the offset fits an int, and
// far outside any surface where it does not (no source pixel either way). It moves one way only
// as a grows, b and the sign of a staying.
i64 OrderedOffset(i64 a, i64 b, i64 d, i64 R)
{
    constexpr i64 kFar = i64{1} << 40;
    const double Z = std::sqrt(static_cast<double>(R * R - (a * a + b * b)));
    const double v = static_cast<double>(a * d) / Z + 0.5;
    if (v >= 2147483648.0) return kFar;
    if (v <= -2147483649.0) return -kFar;
    return static_cast<i64>(v);
}

// The magnitudes from lo to hi whose value(magnitude) lies in [0, limit), for a value that moves
// one way only as the magnitude grows: first to last, none when first > last. The two ends
// tell when all or none are inside; otherwise two searches.
template <class Value>
void MagnitudesInside(i64 lo, i64 hi, i64 limit, Value value, i64& first, i64& last)
{
    const i64 atLo = value(lo), atHi = value(hi);
    const bool rising = atLo <= atHi;
    const i64 least = rising ? atLo : atHi, most = rising ? atHi : atLo;
    if (most < 0 || least >= limit) {
        first = lo, last = lo - 1;
        return;
    }
    if (least >= 0 && most < limit) {
        first = lo, last = hi;
        return;
    }
    // Before the range on the side the magnitudes start from, after it on the other.
    auto before = [&](i64 a) {
        const i64 v = value(a);
        return rising ? v < 0 : v >= limit;
    };
    auto after = [&](i64 a) {
        const i64 v = value(a);
        return rising ? v >= limit : v < 0;
    };
    i64 low = lo, high = hi + 1;
    while (low < high) {
        const i64 middle = low + (high - low) / 2;
        if (before(middle)) low = middle + 1;
        else high = middle;
    }
    first = low;
    high = hi + 1;
    while (low < high) {
        const i64 middle = low + (high - low) / 2;
        if (after(middle)) high = middle;
        else low = middle + 1;
    }
    last = low - 1;
}

// The offsets of the disc by row: for row dy, the offsets along x of +|dx| and −|dx| and the
// offsets along y, each indexed by |dx|. Taken from tables built once per call, one root per
// magnitude pair (the quotient q of +a gives trunc(q + 0.5); that of −a is −q exactly, giving
// trunc(−q + 0.5), so each offset is the one its own formula gives); lenses too large for the
// tables compute each pixel whose source pixel can lie inside the source directly.
class cLensOffsets {
public:
    cLensOffsets(i64 reach, i64 r, i64 d, i64 R) : m_nR(r), m_nD(d), m_nBigR(R), m_nSize(reach + 1)
    {
        if (m_nSize * m_nSize > (i64{1} << 20)) {
            m_nSize = 0;
            return;
        }
        // Entries outside the disc are never read, so the tables of an earlier call are reused
        // as they are: a fresh allocation each call would cost more than the lens itself.
        for (auto& table : m_Tables)
            if (table.size() < static_cast<std::size_t>(m_nSize * m_nSize)) table.resize(static_cast<std::size_t>(m_nSize * m_nSize));
        // (a, b) and (b, a) share their Z.
        for (i64 b = 0; b < m_nSize; ++b)
            for (i64 a = b; a < m_nSize; ++a) {
                const i64 rho2 = a * a + b * b;
                if (rho2 > r * r) break;
                const double Z = std::sqrt(static_cast<double>(R * R - rho2));
                Set(a, b, Z);
                Set(b, a, Z);
            }
    }
    bool HasTables() const { return m_nSize > 0; }
    // With tables: pointers for row dy, indexed by |dx| from 0 to the row's span.
    void Row(i64 dy, const int*& xPlus, const int*& xMinus, const int*& y) const
    {
        const std::size_t row = static_cast<std::size_t>((dy < 0 ? -dy : dy) * m_nSize);
        xPlus = m_Tables[kXPlus].data() + row;
        xMinus = m_Tables[kXMinus].data() + row;
        y = m_Tables[dy < 0 ? kYMinus : kYPlus].data() + row;
    }
    // Without tables: the offsets of the pixel dx of row dy.
    int X(i64 dx, i64 dy) const { return DirectOffset(dx, dy, m_nD, m_nBigR); }
    int Y(i64 dx, i64 dy) const { return DirectOffset(dy, dx < 0 ? -dx : dx, m_nD, m_nBigR); }
    // Without tables: of the magnitudes lo to hi of |dx| on the side `sign` of row dy (all
    // inside the disc), first to last are those whose source pixel may lie inside the source
    // (scx, scy, srcW x srcH); the others have none. Each source coordinate moves one way only
    // as the magnitude grows (Z shrinks), so searches find them without a root per pixel, and a
    // lens whose disc covers the destination from far away costs no more than one on it. The
    // rim pixel whose Z is 0 (offset the pixel's own) is left to the caller in rim.
    void SourceColumns(int sign, i64 dy, i64 lo, i64 hi, i64 scx, i64 scy, i64 srcW, i64 srcH, i64& first, i64& last,
                       i64& rim) const
    {
        const i64 b = dy < 0 ? -dy : dy;
        rim = -1;
        if (lo <= hi && hi * hi + b * b == m_nBigR * m_nBigR) rim = hi--;
        first = lo, last = hi;
        if (lo > hi) return;
        MagnitudesInside(lo, hi, srcW, [&](i64 a) { return scx + OrderedOffset(sign * a, b, m_nD, m_nBigR); }, first, last);
        if (first > last) return;
        i64 yFirst = 0, yLast = -1;
        MagnitudesInside(first, last, srcH, [&](i64 a) { return scy + OrderedOffset(dy, a, m_nD, m_nBigR); }, yFirst, yLast);
        first = yFirst, last = yLast;
    }

private:
    enum { kXPlus, kXMinus, kYPlus, kYMinus };
    // Offset along a with the other offset b: x tables hold it at [b][a], y tables at [a][b].
    void Set(i64 a, i64 b, double Z)
    {
        int plus = static_cast<int>(a), minus = static_cast<int>(-a);
        if (Z != 0) {
            const double q = static_cast<double>(a * m_nD) / Z;
            plus = static_cast<int>(q + 0.5);
            minus = static_cast<int>(-q + 0.5);
        }
        const std::size_t x = static_cast<std::size_t>(b * m_nSize + a), y = static_cast<std::size_t>(a * m_nSize + b);
        m_Tables[kXPlus][x] = plus;
        m_Tables[kXMinus][x] = minus;
        m_Tables[kYPlus][y] = plus;
        m_Tables[kYMinus][y] = minus;
    }
    i64 m_nR, m_nD, m_nBigR, m_nSize;
    // The drawing thread's tables, kept between calls.
    static thread_local std::vector<int> m_Tables[4];
};

thread_local std::vector<int> cLensOffsets::m_Tables[4];

// The lens at one pixel type: put(out, source pixel) writes or skips a source pixel; miss(out)
// handles a destination pixel with no source pixel (outside the disc or the source).
// The source pixels the lens may take: a rectangle of the locked source, whose pixels outside
// it count as none.
struct LENSWINDOW {
    i64 x, y, w, h;
};

template <class T, class Put, class Miss>
void DrawLens(cSurfaceLock& dst, cSurfaceLock& src, const LENSWINDOW& window, i64 cx, i64 cy, i64 r, i64 d, i64 R, i64 scx,
              i64 scy, Put put, Miss miss)
{
    const DDSURFACEDATA* dd = dst.Locked();
    // The window is the source from here on: its corner the origin.
    scx -= window.x;
    scy -= window.y;
    // The square cut to the destination first.
    const i64 top = std::max(-r, -cy), bottom = std::min(r, static_cast<i64>(dd->nHeight) - 1 - cy);
    const i64 left = std::max(-r, -cx), right = std::min(r, static_cast<i64>(dd->nWidth) - 1 - cx);
    if (top > bottom || left > right) return;
    cLensOffsets offsets(std::max({-top, bottom, -left, right}), r, d, R);
    const std::uint64_t srcW = static_cast<std::uint64_t>(window.w), srcH = static_cast<std::uint64_t>(window.h);
    const i64 pitch = src.Pitch();
    const BYTE* bits = src.m_lpBits + window.y * pitch + window.x * static_cast<i64>(sizeof(T));
    for (i64 dy = top; dy <= bottom; ++dy) {
        T* row = reinterpret_cast<T*>(dst.PixelAddress(0, static_cast<int>(cy + dy))) + cx;
        // The disc's span on this row.
        i64 span = static_cast<i64>(std::sqrt(static_cast<double>(r * r - dy * dy)));
        while (span * span + dy * dy > r * r) --span;
        while ((span + 1) * (span + 1) + dy * dy <= r * r) ++span;
        for (i64 dx = left; dx < std::min(-span, right + 1); ++dx) miss(row + dx);
        for (i64 dx = std::max(span + 1, left); dx <= right; ++dx) miss(row + dx);
        // None of the destination's columns nearest the centre lies inside the disc: nothing more.
        const i64 nearest = (left > 0) ? left : (right < 0) ? -right : 0;
        if (nearest > std::min(span, std::max(-left, right))) continue;
        const i64 Y0 = scy;
        auto pixel = [&](i64 dx, i64 ox, i64 oy) {
            const i64 X = scx + ox, Y = Y0 + oy;
            if (static_cast<std::uint64_t>(X) >= srcW || static_cast<std::uint64_t>(Y) >= srcH) {
                miss(row + dx);
                return;
            }
            put(row + dx, *reinterpret_cast<const T*>(bits + Y * pitch + X * static_cast<i64>(sizeof(T))));
        };
        if (offsets.HasTables()) {
            const int *xPlus = nullptr, *xMinus = nullptr, *yOffset = nullptr;
            offsets.Row(dy, xPlus, xMinus, yOffset);
            for (i64 dx = std::max(-span, left); dx <= std::min<i64>(-1, right); ++dx) pixel(dx, xMinus[-dx], yOffset[-dx]);
            for (i64 dx = std::max<i64>(0, left); dx <= std::min(span, right); ++dx) pixel(dx, xPlus[dx], yOffset[dx]);
            continue;
        }
        // The magnitudes of each side of the centre that the destination holds inside the disc.
        const i64 sides[2][3] = {{-1, std::max<i64>(1, -right), std::min(span, -left)},
                                 {1, std::max<i64>(0, left), std::min(span, right)}};
        for (const auto& side : sides) {
            const int sign = static_cast<int>(side[0]);
            if (side[1] > side[2]) continue;
            i64 first = 0, last = -1, rim = -1;
            offsets.SourceColumns(sign, dy, side[1], side[2], scx, scy, static_cast<i64>(srcW), static_cast<i64>(srcH), first,
                                  last, rim);
            const i64 lo = side[1], hi = rim >= 0 ? rim - 1 : side[2];
            if (first > last) first = hi + 1, last = hi;
            for (i64 a = lo; a < first; ++a) miss(row + sign * a);
            for (i64 a = first; a <= last; ++a) pixel(sign * a, offsets.X(sign * a, dy), offsets.Y(sign * a, dy));
            for (i64 a = last + 1; a <= hi; ++a) miss(row + sign * a);
            if (rim >= 0) pixel(sign * rim, offsets.X(sign * rim, dy), offsets.Y(sign * rim, dy));
        }
    }
}

}  // namespace

namespace {

BOOL BltLens(DDSURFACEDATA* lpDst, int cx, int cy, int r, int d, DDSURFACEDATA* lpSrc, int scx, int scy, DWORD dwFlags,
             BOOL bClear, const RECT* lpWindow)
{
    if (r < 0 || d < 0) return FALSE;
    const i64 r64 = r, d64 = d;
    const i64 R = static_cast<i64>(std::sqrt(static_cast<double>(r64 * r64 + d64 * d64)));
    if (R <= d64) return FALSE;
    cSurfaceLock dst, src;
    if (!dst.Lock(lpDst) || !src.LockToRead(lpSrc)) return FALSE;
    const DDSURFACEDATA* ss = src.Locked();
    LENSWINDOW window{0, 0, ss->nWidth, ss->nHeight};
    if (lpWindow) {
        const i64 left = std::clamp<i64>(lpWindow->left, 0, ss->nWidth), top = std::clamp<i64>(lpWindow->top, 0, ss->nHeight);
        const i64 right = std::clamp<i64>(lpWindow->right, left, ss->nWidth);
        const i64 bottom = std::clamp<i64>(lpWindow->bottom, top, ss->nHeight);
        window = {left, top, right - left, bottom - top};
    }
    auto none = [](auto*) {};
    if (lpDTCon && g_nBpp == 32) {
        // Alpha 0 is never drawn; with the clear flag it clears, as does every pixel of the
        // square without a source pixel.
        const bool clear = bClear != FALSE;
        auto put = [clear](DWORD* out, DWORD p) {
            if ((p >> 24) != 0) *out = p;
            else if (clear) *out = 0;
        };
        if (clear) DrawLens<DWORD>(dst, src, window, cx, cy, r64, d64, R, scx, scy, put, [](DWORD* out) { *out = 0; });
        else DrawLens<DWORD>(dst, src, window, cx, cy, r64, d64, R, scx, scy, put, none);
    } else if (lpDTCon && g_nBpp == 16) {
        const bool keyed = dwFlags == 1, convert = DDIsFullScreenBackBuffer(dst.Locked()) != FALSE;
        DrawLens<WORD>(dst, src, window, cx, cy, r64, d64, R, scx, scy, [keyed, convert](WORD* out, WORD p) {
            if (keyed && !effect::Opaque16(p)) return;
            *out = convert ? effect::ConvertBack16(p) : p;
        }, none);
    } else if (!lpDTCon) {
        // DirectDraw skips the colour key whatever the flags.
        const DWORD key = g_dwColorKey;
        auto keyed = [key](auto* out, auto p) {
            if (p != key) *out = p;
        };
        switch (g_nBpp) {
        case 8: DrawLens<BYTE>(dst, src, window, cx, cy, r64, d64, R, scx, scy, keyed, none); break;
        case 16: DrawLens<WORD>(dst, src, window, cx, cy, r64, d64, R, scx, scy, keyed, none); break;
        case 32: DrawLens<DWORD>(dst, src, window, cx, cy, r64, d64, R, scx, scy, keyed, none); break;
        default: break;
        }
    }
    return TRUE;
}

}  // namespace

BOOL DDBltLens(DDSURFACEDATA* lpDst, int cx, int cy, int r, int d, DDSURFACEDATA* lpSrc, int scx, int scy, DWORD dwFlags,
               BOOL bClear)
{
    return BltLens(lpDst, cx, cy, r, d, lpSrc, scx, scy, dwFlags, bClear, nullptr);
}

BOOL DDBltLensWithin(DDSURFACEDATA* lpDst, int cx, int cy, int r, int d, DDSURFACEDATA* lpSrc, const RECT& window, int scx,
                     int scy, DWORD dwFlags, BOOL bClear)
{
    return BltLens(lpDst, cx, cy, r, d, lpSrc, scx, scy, dwFlags, bClear, &window);
}
