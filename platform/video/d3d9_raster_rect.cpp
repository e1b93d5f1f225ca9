// The integer path for axis-aligned rectangles, which is how every blit and fill arrives. It
// works row by row: the texels of a row are gathered (or read in place), shaded through
// per-channel tables of the constant vertex colour (skipped when shading changes nothing),
// then blended into the target in chunks that take short cuts for alpha 255, alpha 0 and
// keyed (0 or 255) pixels. The arithmetic is that of the triangle path, so both agree.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "platform/video/d3d9_raster_rows.h"
#include "platform/video/pixel_rows.h"
#include "platform/video/vector_way.h"

namespace plat {
namespace {

// A value within tolerance of a whole number, and that number (rounded in registers: the
// library's rounding functions are calls without SSE4.1).
bool Whole(double v, double tolerance, std::int64_t& whole)
{
    if (!(std::fabs(v) < 4.0e15)) return false;
    whole = static_cast<std::int64_t>(v < 0 ? v - 0.5 : v + 0.5);
    return std::fabs(v - static_cast<double>(whole)) < tolerance;
}

// Each texel written twice, as one 64-bit pair; with phase 1 the row starts on a texel's
// second copy.
template <bool kX8>
[[gnu::noinline]] void CopyRowDoubled(const DWORD* __restrict src, DWORD* __restrict dst, int n, int phase)
{
    constexpr DWORD keep = kX8 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    int i = 0;
    if (phase) {
        dst[0] = *src++ & keep;
        i = 1;
    }
    for (; i + 2 <= n; i += 2) {
        const std::uint64_t texel = *src++ & keep;
        const std::uint64_t pair = texel | texel << 32;
        std::memcpy(dst + i, &pair, 8);
    }
    if (i < n) dst[i] = *src & keep;
}

// The texel indices of successive pixels of a span (SpanTexel of k, k + 1, ...), stepped
// without a division per pixel.
class cSpanStepper {
public:
    cSpanStepper(std::int64_t start, std::int64_t extent, std::int64_t size, std::int64_t first)
        : m_nDivisor(4096 * 2 * size)
    {
        if (extent == size || extent == -size) {
            // One texel per pixel, forwards from start or backwards from start − 1.
            m_nQuotient = extent > 0 ? start + first : start - 1 - first;
            m_nRemainder = 0;
            m_nStepQuotient = extent > 0 ? 1 : -1;
            m_nStepRemainder = 0;
            return;
        }
        const std::int64_t numerator = 4096 * (2 * start * size + (2 * first + 1) * extent) + 2 * size;
        m_nQuotient = FloorDiv(numerator, m_nDivisor);
        m_nRemainder = numerator - m_nQuotient * m_nDivisor;
        const std::int64_t step = 4096 * 2 * extent;
        m_nStepQuotient = FloorDiv(step, m_nDivisor);
        m_nStepRemainder = step - m_nStepQuotient * m_nDivisor;
    }
    std::int64_t Next()
    {
        const std::int64_t texel = m_nQuotient;
        m_nQuotient += m_nStepQuotient;
        m_nRemainder += m_nStepRemainder;
        if (m_nRemainder >= m_nDivisor) {
            m_nRemainder -= m_nDivisor;
            ++m_nQuotient;
        }
        return texel;
    }

private:
    std::int64_t m_nDivisor, m_nQuotient, m_nRemainder, m_nStepQuotient, m_nStepRemainder;
};

int Wrapped(std::int64_t t, int size) { return t >= 0 && t < size ? static_cast<int>(t) : WrapCoordinate(t, size); }

// The bits every pixel of a 32-bit row has, those some pixel has, and those in which some
// pixel differs from its own top bit: its alpha is 0 or 255 exactly when its top byte does not.
struct cAlphaBits {
    std::uint32_t every = 0xFFFFFFFFu, some = 0, mixed = 0;
};
inline cAlphaBits AlphaBits(const std::uint32_t* pixels, std::int64_t n)
{
    cAlphaBits bits;
    for (std::int64_t x = 0; x < n; ++x) {
        const std::uint32_t pixel = pixels[x];
        bits.every &= pixel;
        bits.some |= pixel;
        bits.mixed |= pixel ^ static_cast<std::uint32_t>(static_cast<std::int32_t>(pixel) >> 31);
    }
    return bits;
}
// The same loops a 32-byte vector a step, on the AVX2 way.
[[gnu::target("avx2")]] cAlphaBits AlphaBitsAvx2(const std::uint32_t* pixels, std::int64_t n) { return AlphaBits(pixels, n); }

// Whether every pixel of a 32-bit row has alpha 255, by one AND a pixel: a captured screen's rows
// mostly are, and are then known without the three notes of AlphaBits.
inline bool EveryAlphaFull(const std::uint32_t* pixels, std::int64_t n)
{
    std::uint32_t every = 0xFFFFFFFFu;
    for (std::int64_t x = 0; x < n; ++x) every &= pixels[x];
    return (every >> 24) == 255;
}
[[gnu::target("avx2")]] bool EveryAlphaFullAvx2(const std::uint32_t* pixels, std::int64_t n) { return EveryAlphaFull(pixels, n); }

// The bits every pixel of a 16-bit row has, and those some pixel has.
struct cAlphaBits16 {
    std::uint16_t every = 0xFFFF, some = 0;
};
inline cAlphaBits16 AlphaBits16(const std::uint16_t* pixels, std::int64_t n)
{
    cAlphaBits16 bits;
    for (std::int64_t x = 0; x < n; ++x) {
        bits.every = static_cast<std::uint16_t>(bits.every & pixels[x]);
        bits.some = static_cast<std::uint16_t>(bits.some | pixels[x]);
    }
    return bits;
}
[[gnu::target("avx2")]] cAlphaBits16 AlphaBits16Avx2(const std::uint16_t* pixels, std::int64_t n) { return AlphaBits16(pixels, n); }

}  // namespace

BYTE AlphaKindOfRow(D3DFORMAT format, const BYTE* row, std::int64_t n)
{
    const int bpp = BytesPerPixel(format);
    DWORD all = 255, any = 0, partial = 0;
    if (format == D3DFMT_A8R8G8B8) {
        // The alpha byte read where it lies, in one loop that the compiler vectorises: a
        // captured screen or a chara sheet is looked at whole.
        const std::uint32_t* pixels = reinterpret_cast<const std::uint32_t*>(row);
        const bool avx2 = VectorWayHas(eVectorWay::kAvx2);
        // Every alpha 255: opaque, and none between 0 and 255.
        if (n > 0 && (avx2 ? EveryAlphaFullAvx2(pixels, n) : EveryAlphaFull(pixels, n))) return kRowOpaque | kRowKeyed;
        const cAlphaBits bits = avx2 ? AlphaBitsAvx2(pixels, n) : AlphaBits(pixels, n);
        return static_cast<BYTE>(((bits.every >> 24) == 255 ? kRowOpaque : 0) | ((bits.some >> 24) == 0 ? kRowClear : 0) |
                                 ((bits.mixed >> 24) != 0 ? 0 : kRowKeyed));
    }
    if (format == D3DFMT_A1R5G5B5) {
        // One alpha bit: every row is keyed, opaque or clear.
        const std::uint16_t* pixels = reinterpret_cast<const std::uint16_t*>(row);
        const cAlphaBits16 bits = VectorWayHas(eVectorWay::kAvx2) ? AlphaBits16Avx2(pixels, n) : AlphaBits16(pixels, n);
        return static_cast<BYTE>(((bits.every & 0x8000) ? kRowOpaque : 0) | ((bits.some & 0x8000) ? 0 : kRowClear) | kRowKeyed);
    }
    if (format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_P8) {
        // No alpha in the pixels: every one is opaque.
        return static_cast<BYTE>(n > 0 ? kRowOpaque | kRowKeyed : kRowOpaque | kRowClear | kRowKeyed);
    }
    for (std::int64_t x = 0; x < n; ++x) {
        const DWORD a = UnpackToArgb(format, ReadPixel(row + x * bpp, bpp)) >> 24;
        all &= a;
        any |= a;
        partial |= (a - 1) < 254 ? 1u : 0u;
    }
    return static_cast<BYTE>((all == 255 ? kRowOpaque : 0) | (any == 0 ? kRowClear : 0) | (partial ? 0 : kRowKeyed));
}

namespace {

// The alpha kind of one row's pixels from column first, n of them.
BYTE AlphaKindOf(const cPixelStore& texture, int y, std::int64_t first, std::int64_t n)
{
    return AlphaKindOfRow(texture.format, texture.Row(y) + first * BytesPerPixel(texture.format), n);
}

const BYTE* RowAlphaKinds(const cPixelStore& texture)
{
    if (texture.rowAlphaGeneration == texture.nGeneration) return texture.rowAlpha.data();
    texture.rowAlpha.assign(static_cast<std::size_t>(texture.nHeight), 0);
    for (int y = 0; y < texture.nHeight; ++y) texture.rowAlpha[static_cast<std::size_t>(y)] = AlphaKindOf(texture, y, 0, texture.nWidth);
    texture.rowAlphaGeneration = texture.nGeneration;
    return texture.rowAlpha.data();
}

// The alpha kinds of the rows of a rectangle of the texture from row firstRow: the whole
// texture's note when it is current, or worth taking again; otherwise null, and the
// rectangle's own rows are looked at as they are drawn (each while it is in the cache), so
// that a small part of a large texture that keeps changing (a work surface of the effects)
// does not cost a look at every pixel of it each time.
const BYTE* RectangleAlphaKinds(const cPixelStore& texture, std::int64_t n, std::int64_t firstRow, int rows)
{
    if (texture.rowAlphaGeneration != texture.nGeneration) {
        if (texture.spanAlphaGeneration != texture.nGeneration) {
            texture.spanAlphaGeneration = texture.nGeneration;
            texture.spanAlphaPixels = 0;
        }
        texture.spanAlphaPixels += static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(rows);
        const std::uint64_t area = static_cast<std::uint64_t>(texture.nWidth) * static_cast<std::uint64_t>(texture.nHeight);
        if (texture.spanAlphaPixels <= area) return nullptr;
    }
    return RowAlphaKinds(texture) + firstRow;
}

// The kind of the row drawn k-th: from the note, the same for every row, or looked at now.
BYTE KindOfRow(const cPixelStore& texture, std::int64_t firstColumn, std::int64_t n, std::int64_t ty, int k,
               const BYTE* kinds, BYTE everyRow)
{
    if (kinds) return kinds[k];
    return everyRow ? everyRow : AlphaKindOf(texture, static_cast<int>(ty), firstColumn, n);
}

// Rows whose texels the stage makes opaque, their colour kept: a captured screen drawn back
// with the texture's alpha disabled.
constexpr BYTE kRowMadeOpaque = 8;

// A target row of the texture's own format that holds the texels drawn over it already is left
// as it is whatever their alphas (each pixel takes its texel or keeps itself, and a pixel
// blended over itself is itself): it is neither looked at nor written. A picture captured again
// unchanged (a screen effect over a still scene) then costs a read, as a DirectDraw copy does.
inline bool SameRow(const void* dst, const void* src, std::size_t bytes) { return std::memcmp(dst, src, bytes) == 0; }

// dst[i] = src[n − 1 − i] over a row, a 32-byte vector a step on the AVX2 way.
inline void Reverse(const DWORD* __restrict src, DWORD* __restrict dst, int n)
{
    for (int i = 0; i < n; ++i) dst[i] = src[n - 1 - i];
}
[[gnu::target("avx2")]] void ReverseAvx2(const DWORD* __restrict src, DWORD* __restrict dst, int n) { Reverse(src, dst, n); }
void ReverseRow(const DWORD* __restrict src, DWORD* __restrict dst, int n)
{
    if (VectorWayHas(eVectorWay::kAvx2)) ReverseAvx2(src, dst, n);
    else Reverse(src, dst, n);
}

// dst = (src | set) & keep over a row, a 32-byte vector a step on the AVX2 way.
inline void SetAndKeep(const DWORD* __restrict src, DWORD* __restrict dst, int n, DWORD set, DWORD keep)
{
    for (int i = 0; i < n; ++i) dst[i] = (src[i] | set) & keep;
}
[[gnu::target("avx2")]] void SetAndKeepAvx2(const DWORD* __restrict src, DWORD* __restrict dst, int n, DWORD set, DWORD keep)
{
    SetAndKeep(src, dst, n, set, keep);
}
}  // namespace

void SetAndKeepRow(const DWORD* __restrict src, DWORD* __restrict dst, int n, DWORD set, DWORD keep)
{
    if (VectorWayHas(eVectorWay::kAvx2)) SetAndKeepAvx2(src, dst, n, set, keep);
    else SetAndKeep(src, dst, n, set, keep);
}

namespace {

// An unscaled copy of texture rows whose alphas are known (kinds[k] of the row drawn k-th),
// straight into a 32-bit target: the common blit of a picture, kept to one tight loop of rows.
template <bool kX8>
[[gnu::noinline]] void DrawKnownRows(const cPixelStore& texture, std::int64_t firstColumn, std::int64_t firstRow,
                                     cPixelStore& target, int left, int top, int bottom, int n, const BYTE* kinds,
                                     BYTE everyRow)
{
    constexpr DWORD keep = kX8 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    BYTE* targetRow = target.Row(top);
    for (int y = top; y < bottom; ++y, targetRow += target.nPitch) {
        const std::int64_t ty = firstRow + (y - top);
        const DWORD* __restrict src = reinterpret_cast<const DWORD*>(texture.Row(static_cast<int>(ty))) + firstColumn;
        DWORD* __restrict dst = reinterpret_cast<DWORD*>(targetRow) + left;
        if (!kX8 && !everyRow && SameRow(dst, src, static_cast<std::size_t>(n) * 4)) continue;
        const BYTE kind = KindOfRow(texture, firstColumn, n, ty, y - top, kinds, everyRow);
        if (kind & kRowMadeOpaque) {
            SetAndKeepRow(src, dst, n, 0xFF000000u, keep);
        } else if (kind & kRowOpaque) {
            if constexpr (kX8) SetAndKeepRow(src, dst, n, 0, keep);
            else std::memcpy(dst, src, static_cast<std::size_t>(n) * 4);
        } else if (kind & kRowClear) {
            if constexpr (kX8)
                for (int i = 0; i < n; ++i) dst[i] &= keep;
        } else if (kind & kRowKeyed) {
            for (int i = 0; i < n; ++i) {
                const DWORD mask = static_cast<DWORD>(static_cast<std::int32_t>(src[i]) >> 31);
                dst[i] = ((src[i] & mask) | (dst[i] & ~mask)) & keep;
            }
        } else {
            BlendRow32<kX8>(src, dst, n, 0);
        }
    }
}

// A1R5G5B5 texels made opaque into a 16-bit target row, a 32-byte vector a step on the AVX2
// way.
template <D3DFORMAT F>
inline void MadeOpaque16(const std::uint16_t* __restrict src, std::uint16_t* __restrict dst, int n)
{
    for (int i = 0; i < n; ++i) {
        const std::uint16_t t = src[i];
        if constexpr (F == D3DFMT_A1R5G5B5) dst[i] = static_cast<std::uint16_t>(t | 0x8000);
        else if constexpr (F == D3DFMT_X1R5G5B5) dst[i] = static_cast<std::uint16_t>(t & 0x7FFF);
        // Green's five bits widened to eight and narrowed to six are the five and their top bit.
        else dst[i] = static_cast<std::uint16_t>(((t & 0x7FE0) << 1) | ((t >> 4) & 0x20) | (t & 0x1F));
    }
}
template <D3DFORMAT F>
[[gnu::target("avx2")]] void MadeOpaque16Avx2(const std::uint16_t* __restrict src, std::uint16_t* __restrict dst, int n)
{
    MadeOpaque16<F>(src, dst, n);
}
template <D3DFORMAT F>
void MadeOpaqueRow16(const std::uint16_t* __restrict src, std::uint16_t* __restrict dst, int n)
{
    if (VectorWayHas(eVectorWay::kAvx2)) MadeOpaque16Avx2<F>(src, dst, n);
    else MadeOpaque16<F>(src, dst, n);
}

}  // namespace

void CopyMadeOpaque16(D3DFORMAT target, const std::uint16_t* __restrict src, std::uint16_t* __restrict dst, int n)
{
    switch (target) {
    case D3DFMT_R5G6B5: MadeOpaqueRow16<D3DFMT_R5G6B5>(src, dst, n); break;
    case D3DFMT_X1R5G5B5: MadeOpaqueRow16<D3DFMT_X1R5G5B5>(src, dst, n); break;
    case D3DFMT_A1R5G5B5: MadeOpaqueRow16<D3DFMT_A1R5G5B5>(src, dst, n); break;
    default: break;
    }
}

namespace {

// The same for A1R5G5B5 texels into a 16-bit target: a texel with its alpha bit replaces the
// target pixel (converted: 5 bits widened and narrowed again are the same 5 bits), one without
// it leaves the pixel as it was (the unused bit of X1R5G5B5 cleared, as every write does).
template <D3DFORMAT F>
[[gnu::noinline]] void DrawKnownRows16(const cPixelStore& texture, std::int64_t firstColumn, std::int64_t firstRow,
                                       cPixelStore& target, int left, int top, int bottom, int n, const BYTE* kinds,
                                       BYTE everyRow)
{
    constexpr std::uint16_t keep = F == D3DFMT_X1R5G5B5 ? 0x7FFF : 0xFFFF;
    auto convert = [](std::uint16_t t) -> std::uint16_t {
        if constexpr (F == D3DFMT_A1R5G5B5) return t;
        else if constexpr (F == D3DFMT_X1R5G5B5) return t & 0x7FFF;
        // Green's five bits widened to eight and narrowed to six are the five and their top bit.
        else return static_cast<std::uint16_t>(((t & 0x7FE0) << 1) | ((t >> 4) & 0x20) | (t & 0x1F));
    };
    BYTE* targetRow = target.Row(top);
    for (int y = top; y < bottom; ++y, targetRow += target.nPitch) {
        const std::int64_t ty = firstRow + (y - top);
        const std::uint16_t* __restrict src = reinterpret_cast<const std::uint16_t*>(texture.Row(static_cast<int>(ty))) + firstColumn;
        std::uint16_t* __restrict dst = reinterpret_cast<std::uint16_t*>(targetRow) + left;
        if (F == D3DFMT_A1R5G5B5 && !everyRow && SameRow(dst, src, static_cast<std::size_t>(n) * 2)) continue;
        const BYTE kind = KindOfRow(texture, firstColumn, n, ty, y - top, kinds, everyRow);
        if (kind & kRowMadeOpaque) {
            MadeOpaqueRow16<F>(src, dst, n);
        } else if (kind & kRowOpaque) {
            if constexpr (F == D3DFMT_A1R5G5B5) std::memcpy(dst, src, static_cast<std::size_t>(n) * 2);
            else
                for (int i = 0; i < n; ++i) dst[i] = convert(src[i]);
        } else if (kind & kRowClear) {
            if constexpr (F == D3DFMT_X1R5G5B5)
                for (int i = 0; i < n; ++i) dst[i] &= keep;
        } else {
            for (int i = 0; i < n; ++i) {
                const std::uint16_t mask = static_cast<std::uint16_t>(0u - (src[i] >> 15));
                dst[i] = static_cast<std::uint16_t>((convert(src[i]) & mask) | (dst[i] & keep & ~mask));
            }
        }
    }
}

// How the state draws unscaled rows copied straight from the texture, at the target's depth, by
// what their alphas are: a picture drawn as it is (blended by the texels' own alphas), or one
// whose texels the stage makes opaque with their colour kept (the screen effects draw their
// captured picture with the texture's alpha disabled), which needs no look at the alphas at all.
enum class ePlainRows { kNone, kAsItIs, kMadeOpaque };
ePlainRows PlainRows(const cRasterState& s, const cShadeTables& shade)
{
    if (!s.texture) return ePlainRows::kNone;
    const bool fastBlend = !s.blend || (s.srcBlend == kBlendSrcAlpha && s.destBlend == kBlendInvSrcAlpha);
    const D3DFORMAT format = s.target->format, texFormat = s.texture->format;
    const bool rows32 = texFormat == D3DFMT_A8R8G8B8 && (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8);
    const bool rows16 = texFormat == D3DFMT_A1R5G5B5 && IsFormat16(format);
    if (!fastBlend || (!rows32 && !rows16)) return ePlainRows::kNone;
    if ((shade.bAlphaIdentity || shade.dwAlphaFactor) && shade.bIdentity && s.blend) return ePlainRows::kAsItIs;
    if (shade.bColorIdentity && shade.bAlphaConstant && shade.byConstantAlpha == 255) return ePlainRows::kMadeOpaque;
    return ePlainRows::kNone;
}

// Rows top to bottom − 1 of n pixels from `left`, from the texels at (firstColumn, firstRow) on,
// all inside the texture, the way PlainRows gave.
void DrawPlainRows(const cRasterState& s, ePlainRows plain, std::int64_t firstColumn, std::int64_t firstRow, int left,
                   int top, int bottom, int n)
{
    const bool asItIs = plain == ePlainRows::kAsItIs;
    const BYTE* kinds = asItIs ? RectangleAlphaKinds(*s.texture, n, firstRow, bottom - top) : nullptr;
    const BYTE everyRow = asItIs ? 0 : kRowMadeOpaque;
    const cPixelStore& t = *s.texture;
    cPixelStore& d = *s.target;
    switch (d.format) {
    case D3DFMT_X8R8G8B8: DrawKnownRows<true>(t, firstColumn, firstRow, d, left, top, bottom, n, kinds, everyRow); break;
    case D3DFMT_A8R8G8B8: DrawKnownRows<false>(t, firstColumn, firstRow, d, left, top, bottom, n, kinds, everyRow); break;
    case D3DFMT_R5G6B5:
        DrawKnownRows16<D3DFMT_R5G6B5>(t, firstColumn, firstRow, d, left, top, bottom, n, kinds, everyRow);
        break;
    case D3DFMT_X1R5G5B5:
        DrawKnownRows16<D3DFMT_X1R5G5B5>(t, firstColumn, firstRow, d, left, top, bottom, n, kinds, everyRow);
        break;
    default: DrawKnownRows16<D3DFMT_A1R5G5B5>(t, firstColumn, firstRow, d, left, top, bottom, n, kinds, everyRow);
    }
}

}  // namespace

bool DrawPlainRectangles(const cRasterState& s, DWORD diffuse, const cPlainRectangle* rects, std::size_t n)
{
    if (!s.target || !s.texture || s.texture == s.target) return false;
    const cPixelStore& t = *s.texture;
    const cPixelStore& d = *s.target;
    for (std::size_t i = 0; i < n; ++i) {
        const cPlainRectangle& r = rects[i];
        if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.sx < 0 || r.sy < 0 || r.w > d.nWidth - r.x ||
            r.h > d.nHeight - r.y || r.w > t.nWidth - r.sx || r.h > t.nHeight - r.sy)
            return false;
    }
    cShadeTables shade;
    shade.Build(s, diffuse);
    const ePlainRows plain = PlainRows(s, shade);
    if (plain == ePlainRows::kNone) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const cPlainRectangle& r = rects[i];
        DrawPlainRows(s, plain, r.sx, r.sy, r.x, r.y, r.y + r.h, r.w);
    }
    return true;
}

bool DrawWholeRectangle(const cRasterState& s, const cD3DVertex* v)
{
    if (v[0].x != v[1].x || v[2].x != v[3].x || v[0].y != v[2].y || v[1].y != v[3].y) return false;
    if (v[0].u != v[1].u || v[2].u != v[3].u || v[0].v != v[2].v || v[1].v != v[3].v) return false;
    if (v[0].color != v[1].color || v[0].color != v[2].color || v[0].color != v[3].color) return false;
    std::int64_t X0, X1, Y0, Y1;
    if (!Whole(v[0].x + 0.5, 1e-6, X0) || !Whole(v[2].x + 0.5, 1e-6, X1) || !Whole(v[0].y + 0.5, 1e-6, Y0) ||
        !Whole(v[1].y + 0.5, 1e-6, Y1))
        return false;
    if (X1 <= X0 || Y1 <= Y0) return false;
    std::int64_t su0 = 0, su1 = 0, sv0 = 0, sv1 = 0;
    if (s.texture) {
        const double tw = s.texture->nWidth, th = s.texture->nHeight;
        if (!Whole(v[0].u * tw, 1e-3, su0) || !Whole(v[2].u * tw, 1e-3, su1) || !Whole(v[0].v * th, 1e-3, sv0) ||
            !Whole(v[1].v * th, 1e-3, sv1))
            return false;
    }
    const int left = static_cast<int>(std::max<std::int64_t>(X0, 0));
    const int right = static_cast<int>(std::min<std::int64_t>(X1, s.target->nWidth));
    const int top = static_cast<int>(std::max<std::int64_t>(Y0, 0));
    const int bottom = static_cast<int>(std::min<std::int64_t>(Y1, s.target->nHeight));
    if (left >= right || top >= bottom) return true;
    const int n = right - left;
    const DWORD diffuse = v[0].color;
    // Without a texture every pixel is shaded alike: shaded once, as a texel of opaque black.
    if (!s.texture && DrawOneColourRows(s, ShadeTexel(s, 0xFF000000u, diffuse), left, top, bottom, n)) return true;

    cShadeTables shade;
    shade.Build(s, diffuse);

    // Columns: a run of texels read in place when the span is unscaled, inside the texture and
    // of a format that is ARGB already; otherwise a map of texel columns.
    const D3DFORMAT texFormat = s.texture ? s.texture->format : D3DFMT_UNKNOWN;
    const int texBpp = s.texture ? BytesPerPixel(texFormat) : 0;
    const std::int64_t firstColumn = s.texture ? cSpanStepper(su0, su1 - su0, X1 - X0, left - X0).Next() : 0;
    const bool inPlace = s.texture && texFormat == D3DFMT_A8R8G8B8 && su1 - su0 == X1 - X0 && firstColumn >= 0 &&
                         firstColumn + n <= s.texture->nWidth;
    // 16-bit texels of an unscaled span inside the texture are unpacked as a run.
    const bool run16 = s.texture && IsFormat16(texFormat) && su1 - su0 == X1 - X0 && firstColumn >= 0 &&
                       firstColumn + n <= s.texture->nWidth;
    // A mirrored span, one texel a pixel backwards from firstColumn, inside the texture: a chara
    // or shot facing the other way. Its texels are read as a run reversed.
    const bool reversed = s.texture && texFormat == D3DFMT_A8R8G8B8 && su1 - su0 == X0 - X1 && firstColumn < s.texture->nWidth &&
                          firstColumn - (n - 1) >= 0;

    const D3DFORMAT format = s.target->format;
    const bool fastBlend = !s.blend || (s.srcBlend == kBlendSrcAlpha && s.destBlend == kBlendInvSrcAlpha);
    const bool fast32 = (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) && fastBlend;
    const bool fast16 = IsFormat16(format) && fastBlend;
    const bool x8 = format == D3DFMT_X8R8G8B8;
    const int targetBpp = BytesPerPixel(format);

    const bool alphaKnown = s.texture && (shade.bAlphaIdentity || shade.dwAlphaFactor);
    const ePlainRows plain = PlainRows(s, shade);
    const std::int64_t firstRow = sv0 + (top - Y0);
    if (plain != ePlainRows::kNone && (inPlace || run16) && sv1 - sv0 == Y1 - Y0 && firstRow >= 0 &&
        firstRow + (bottom - top) <= s.texture->nHeight) {
        DrawPlainRows(s, plain, firstColumn, firstRow, left, top, bottom, n);
        return true;
    }

    // A run read in place or unpacked whole needs no map.
    const bool mapped = s.texture && !inPlace && !run16 && !reversed;
    std::vector<DWORD>& columns = Scratch(0, n);
    if (mapped) {
        cSpanStepper column(su0, su1 - su0, X1 - X0, left - X0);
        for (int i = 0; i < n; ++i) columns[i] = static_cast<DWORD>(Wrapped(column.Next(), s.texture->nWidth));
    }
    // Columns that take each texel twice in a row (a picture scaled 2 times): such a row is
    // written from the texels in pairs, without gathering it first.
    bool doubled = mapped && texFormat == D3DFMT_A8R8G8B8 && n >= 2;
    const int doubledPhase = doubled && columns[1] != columns[0] ? 1 : 0;
    for (int i = 0; doubled && i < n; ++i) doubled = columns[i] == columns[0] + static_cast<DWORD>((i + doubledPhase) / 2);
    cSpanStepper rows(sv0, sv1 - sv0, Y1 - Y0, top - Y0);
    std::vector<DWORD>& gathered = Scratch(1, n);
    std::vector<DWORD>& shaded = Scratch(2, n);
    if (!s.texture) std::fill(gathered.begin(), gathered.begin() + n, 0xFF000000u);

    // An opaque row made translucent by the vertex alpha blends with one alpha throughout.
    const DWORD translucentAlpha = Modulate(255, shade.dwAlphaFactor);
    const BYTE* kinds = alphaKnown ? RowAlphaKinds(*s.texture) : nullptr;
    std::int64_t previousRow = -1;
    bool previousOpaque = false;
    for (int y = top; y < bottom; ++y) {
        BYTE* out = s.target->Row(y) + left * targetBpp;
        const std::int64_t ty = s.texture ? Wrapped(rows.Next(), s.texture->nHeight) : 0;
        // A row drawn whole from the same texels as the row above comes out the same.
        if (y > top && previousOpaque && ty == previousRow) {
            std::memcpy(out, out - s.target->nPitch, static_cast<std::size_t>(n) * targetBpp);
            continue;
        }
        if (doubled && shade.bIdentity && fast32 && (!s.blend || (kinds && (kinds[ty] & kRowOpaque)))) {
            const DWORD* texels = reinterpret_cast<const DWORD*>(s.texture->Row(static_cast<int>(ty))) + columns[0];
            if (x8) CopyRowDoubled<true>(texels, reinterpret_cast<DWORD*>(out), n, doubledPhase);
            else CopyRowDoubled<false>(texels, reinterpret_cast<DWORD*>(out), n, doubledPhase);
            previousOpaque = true;
            previousRow = ty;
            continue;
        }
        const DWORD* row = gathered.data();
        if (s.texture) {
            const BYTE* texRow = s.texture->Row(static_cast<int>(ty));
            if (inPlace) {
                row = reinterpret_cast<const DWORD*>(texRow) + firstColumn;
            } else if (reversed) {
                ReverseRow(reinterpret_cast<const DWORD*>(texRow) + (firstColumn - (n - 1)), gathered.data(), n);
            } else if (texFormat == D3DFMT_A8R8G8B8) {
                const DWORD* texels = reinterpret_cast<const DWORD*>(texRow);
                for (int i = 0; i < n; ++i) gathered[i] = texels[columns[i]];
            } else if (run16) {
                UnpackRow16(texFormat, texRow + firstColumn * 2, n, gathered.data());
            } else if (IsFormat16(texFormat)) {
                const cPixelStore& t = *s.texture;
                GatherRow16(texFormat, texRow, columns.data(), n, gathered.data(), ty > 0,
                            ty + 1 < t.nHeight || t.nPitch >= 2 * t.nWidth + 2);
            } else {
                for (int i = 0; i < n; ++i) gathered[i] = UnpackToArgb(texFormat, ReadPixel(texRow + columns[i] * texBpp, texBpp));
            }
        }
        if (fast32 && x8 && s.blend && shade.dwAlphaFactor && kinds && (kinds[ty] & kRowOpaque)) {
            BlendRowConstant<true>(row, reinterpret_cast<DWORD*>(out), n, translucentAlpha);
            previousOpaque = false;
            previousRow = ty;
            continue;
        }
        if (!shade.bIdentity) {
            shade.Apply(row, shaded.data(), n);
            row = shaded.data();
        }
        if (fast32 && !s.blend) {
            DWORD* d = reinterpret_cast<DWORD*>(out);
            if (x8) CopyRow32<true>(row, d, n);
            else CopyRow32<false>(row, d, n);
            previousOpaque = true;
        } else if (fast32) {
            DWORD* d = reinterpret_cast<DWORD*>(out);
            const BYTE known = kinds && shade.bAlphaIdentity ? kinds[ty] : 0;
            previousOpaque = x8 ? BlendRow32<true>(row, d, n, known) : BlendRow32<false>(row, d, n, known);
        } else if (fast16) {
            const BYTE known = kinds && shade.bAlphaIdentity ? kinds[ty] : 0;
            previousOpaque = BlendRow16(format, s.blend, row, out, n, known, Scratch(3, n).data());
        } else {
            previousOpaque = BlendRowGeneral(s, row, out, n);
        }
        previousRow = ty;
    }
    return true;
}

bool TextureIsOpaque(const cPixelStore& texture)
{
    if (texture.nWidth <= 0 || texture.nHeight <= 0) return false;
    const BYTE* kinds = RowAlphaKinds(texture);
    for (int y = 0; y < texture.nHeight; ++y)
        if ((kinds[y] & kRowOpaque) == 0) return false;
    return true;
}

}  // namespace plat
