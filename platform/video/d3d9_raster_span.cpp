// The span path for triangles, which is how turned and scaled quads arrive (the screen's
// rotation, the charas' rotations). Each row's pixels are found from the edges, stepped in
// whole numbers; along a span the texel coordinates are affine, so they are stepped in fixed
// point, and wherever a coordinate comes within a guard band of a texel edge the pixel takes
// the per-pixel path's own arithmetic instead. Outside the band both give the same texel: the
// stepped coordinate and the per-pixel one each lie within 2^-24 texel of the exact one, and
// the band is 2^-16 wide. The texels of a span then go through the row steps of the
// rectangle path, or straight into the target when shading and blending leave them as they are.
#include <cmath>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include "platform/video/d3d9_raster_rows.h"
#include "platform/video/pixel_rows.h"
#include "platform/video/vector_way.h"

namespace plat {
namespace {

using i64 = std::int64_t;

// Texel coordinates in fixed point of 40 fraction bits; within 2^22 texels they fit 64 bits.
constexpr int kFraction = 40;
constexpr i64 kFixedOne = i64{1} << kFraction;
constexpr i64 kFractionMask = kFixedOne - 1;
constexpr i64 kFixedTexelBias = kFixedOne / 4096;  // the per-pixel path's 1/4096
constexpr i64 kGuard = kFixedOne >> 16;
constexpr double kCoordinateBound = 4194304.0;  // 2^22 texels
constexpr double kStepBound = 2097152.0;        // 2^21 texels a pixel

// std::llround's value (halves away from zero) for |v| below 2^63, in registers: the library's
// is a call, and the span path rounds two coordinates a row. v − trunc(v) is exact.
inline i64 RoundHalfAway(double v)
{
    i64 t = static_cast<i64>(v);
    const double f = v - static_cast<double>(t);
    if (f >= 0.5) ++t;
    else if (f <= -0.5) --t;
    return t;
}

// Whether a biased fixed coordinate lies within the guard band of a texel edge.
inline bool NearTexelEdge(i64 g) { return ((g + kGuard) & kFractionMask) < 2 * kGuard; }

// A texel of format F at `at` as ARGB, with UnpackToArgb's arithmetic.
template <D3DFORMAT F>
inline DWORD ReadTexel(const BYTE* at)
{
    if constexpr (F == D3DFMT_A8R8G8B8 || F == D3DFMT_X8R8G8B8) {
        DWORD p;
        std::memcpy(&p, at, 4);
        return F == D3DFMT_X8R8G8B8 ? p | 0xFF000000u : p;
    } else {
        std::uint16_t p;
        std::memcpy(&p, at, 2);
        return Unpack16<F>(p);
    }
}

// An opaque ARGB pixel written into a target of format F, with PackFromArgb's arithmetic.
template <D3DFORMAT F>
inline void WriteOpaque(BYTE* at, DWORD argb)
{
    if constexpr (F == D3DFMT_A8R8G8B8 || F == D3DFMT_X8R8G8B8) {
        const DWORD p = F == D3DFMT_X8R8G8B8 ? argb & 0x00FFFFFFu : argb | 0xFF000000u;
        std::memcpy(at, &p, 4);
    } else {
        const std::uint16_t p = Pack16<F>(argb | 0xFF000000u);
        std::memcpy(at, &p, 2);
    }
}

constexpr int BytesOf(D3DFORMAT f) { return f == D3DFMT_A8R8G8B8 || f == D3DFMT_X8R8G8B8 ? 4 : 2; }

// The texel coordinates of a span: fixed, biased, stepped per pixel.
struct cSpanCoordinates {
    i64 u, v, du, dv;
    i64 U(int k) const { return u + du * k; }
    i64 V(int k) const { return v + dv * k; }
};

// Whether a coordinate of n pixels of a span may come near a texel edge: a look at the
// coordinates' fractions in 32 bits (2^-32 texel), eight or four pixels a step. The
// fractions stepped so are short of the true ones by less than k + 1 units at pixel k, so the
// band is widened by n + 2 units: a pixel may be reported that is not near, none missed.
#if defined(__x86_64__)
// Eight pixels a step on the AVX2 way; returns the pixels looked at, or -1 when one may come
// near.
[[gnu::target("avx2")]] int NearInEights(std::uint32_t u, std::uint32_t v, std::uint32_t du, std::uint32_t dv, std::int32_t limit, int n)
{
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i uStep = _mm256_set1_epi32(static_cast<int>(du)), vStep = _mm256_set1_epi32(static_cast<int>(dv));
    __m256i us = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)), _mm256_mullo_epi32(steps, uStep));
    __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)), _mm256_mullo_epi32(steps, vStep));
    const __m256i us8 = _mm256_slli_epi32(uStep, 3), vs8 = _mm256_slli_epi32(vStep, 3), limits = _mm256_set1_epi32(limit);
    __m256i found = _mm256_setzero_si256();
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        found = _mm256_or_si256(found, _mm256_or_si256(_mm256_cmpgt_epi32(limits, us), _mm256_cmpgt_epi32(limits, vs)));
        us = _mm256_add_epi32(us, us8);
        vs = _mm256_add_epi32(vs, vs8);
    }
    return _mm256_testz_si256(found, found) ? k : -1;
}
#endif

#if defined(__SSE2__)
// Four pixels a step: two comparisons, not the minimum the compiler makes of them. Returns
// the pixels looked at, or -1 when one may come near.
int NearInFours(std::uint32_t u, std::uint32_t v, std::uint32_t du, std::uint32_t dv, std::int32_t limit, int n)
{
    auto lanes = [](std::uint32_t first, std::uint32_t step) {
        return _mm_setr_epi32(static_cast<int>(first), static_cast<int>(first + step), static_cast<int>(first + 2 * step),
                              static_cast<int>(first + 3 * step));
    };
    __m128i us = lanes(u, du), vs = lanes(v, dv), found = _mm_setzero_si128();
    const __m128i us4 = _mm_set1_epi32(static_cast<int>(4 * du)), vs4 = _mm_set1_epi32(static_cast<int>(4 * dv));
    const __m128i limits = _mm_set1_epi32(limit);
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        found = _mm_or_si128(found, _mm_or_si128(_mm_cmplt_epi32(us, limits), _mm_cmplt_epi32(vs, limits)));
        us = _mm_add_epi32(us, us4);
        vs = _mm_add_epi32(vs, vs4);
    }
    return _mm_movemask_epi8(found) != 0 ? -1 : k;
}
#endif

[[gnu::noinline]] bool MayComeNearTexelEdge(const cSpanCoordinates& c, int n)
{
    const std::uint32_t band = (1u << 16) + static_cast<std::uint32_t>(n) + 2;
    // Offset by 2^31, so that the unsigned comparison with the band is a signed one.
    const std::uint32_t offset = band + 0x80000000u;
    std::uint32_t u = static_cast<std::uint32_t>(c.u >> 8) + offset, v = static_cast<std::uint32_t>(c.v >> 8) + offset;
    const std::uint32_t du = static_cast<std::uint32_t>(c.du >> 8), dv = static_cast<std::uint32_t>(c.dv >> 8);
    const std::int32_t limit = static_cast<std::int32_t>(2 * band + 0x80000000u);
    const eVectorWay way = VectorWay();
    int k = 0;
#if defined(__x86_64__)
    if (way >= eVectorWay::kAvx2) {
        k = NearInEights(u, v, du, dv, limit, n);
        if (k < 0) return true;
        u += du * static_cast<std::uint32_t>(k);
        v += dv * static_cast<std::uint32_t>(k);
    }
#endif
#if defined(__SSE2__)
    if (way >= eVectorWay::kSsse3) {
        const int done = NearInFours(u, v, du, dv, limit, n - k);
        if (done < 0) return true;
        k += done;
        u += du * static_cast<std::uint32_t>(done);
        v += dv * static_cast<std::uint32_t>(done);
    }
#endif
    std::int32_t near = 0;
    for (; k < n; ++k, u += du, v += dv)
        near |= static_cast<std::int32_t>(static_cast<std::int32_t>(u) < limit) | static_cast<std::int32_t>(static_cast<std::int32_t>(v) < limit);
    return near != 0;
}

// Gathers the texels of n pixels of a span (the coordinates wrapped where they leave the
// texture). The coordinates are affine along the span: when its ends are inside the texture,
// so is every pixel between, and none is looked at for wrapping.
template <D3DFORMAT F>
[[gnu::noinline]] void GatherSpan(const cPixelStore& texture, cSpanCoordinates c, int n, DWORD* __restrict out)
{
    const BYTE* bits = texture.bytes.data();
    const std::size_t pitch = static_cast<std::size_t>(texture.nPitch);
    const unsigned w = static_cast<unsigned>(texture.nWidth), h = static_cast<unsigned>(texture.nHeight);
    if (n > 0 && static_cast<std::uint64_t>(c.u >> kFraction) < w && static_cast<std::uint64_t>(c.U(n - 1) >> kFraction) < w &&
        static_cast<std::uint64_t>(c.v >> kFraction) < h && static_cast<std::uint64_t>(c.V(n - 1) >> kFraction) < h) {
        for (int k = 0; k < n; ++k, c.u += c.du, c.v += c.dv)
            out[k] = ReadTexel<F>(bits + static_cast<std::size_t>(c.v >> kFraction) * pitch +
                                  static_cast<std::size_t>(c.u >> kFraction) * BytesOf(F));
        return;
    }
    for (int k = 0; k < n; ++k, c.u += c.du, c.v += c.dv) {
        i64 tx = c.u >> kFraction, ty = c.v >> kFraction;
        if (static_cast<std::uint64_t>(tx) >= w) tx = WrapCoordinate(tx, texture.nWidth);
        if (static_cast<std::uint64_t>(ty) >= h) ty = WrapCoordinate(ty, texture.nHeight);
        out[k] = ReadTexel<F>(bits + static_cast<std::size_t>(ty) * pitch + static_cast<std::size_t>(tx) * BytesOf(F));
    }
}

// A texel of format F written opaque into a target of format T.
template <D3DFORMAT T, D3DFORMAT F>
inline void CopyTexel(BYTE* to, const BYTE* from)
{
    if constexpr (BytesOf(T) == 2 && BytesOf(F) == 2) {
        // Between 16-bit formats in whole bits: what widening and narrowing again give.
        std::uint16_t p;
        std::memcpy(&p, from, 2);
        if constexpr (F == T && F == D3DFMT_R5G6B5) {
        } else if constexpr (F != D3DFMT_R5G6B5 && T == D3DFMT_A1R5G5B5) {
            p |= 0x8000;
        } else if constexpr (F != D3DFMT_R5G6B5 && T == D3DFMT_X1R5G5B5) {
            p &= 0x7FFF;
        } else {
            p = Pack16<T>(Unpack16<F>(p) | 0xFF000000u);
        }
        std::memcpy(to, &p, 2);
    } else {
        WriteOpaque<T>(to, ReadTexel<F>(from));
    }
}

// Writes the texels of n pixels of a span straight into the target, opaque, every texel inside
// the texture.
template <D3DFORMAT T, D3DFORMAT F>
[[gnu::noinline]] void CopySpan(const cPixelStore& texture, cSpanCoordinates c, int n, BYTE* __restrict out)
{
    const BYTE* bits = texture.bytes.data();
    const std::size_t pitch = static_cast<std::size_t>(texture.nPitch);
    for (int k = 0; k < n; ++k, c.u += c.du, c.v += c.dv) {
        const std::size_t at = static_cast<std::size_t>(c.v >> kFraction) * pitch + static_cast<std::size_t>(c.u >> kFraction) * BytesOf(F);
        CopyTexel<T, F>(out + k * BytesOf(T), bits + at);
    }
}

using GATHER = void (*)(const cPixelStore&, cSpanCoordinates, int, DWORD*);
using COPY = void (*)(const cPixelStore&, cSpanCoordinates, int, BYTE*);

GATHER GatherFor(D3DFORMAT texture)
{
    switch (texture) {
    case D3DFMT_A8R8G8B8: return GatherSpan<D3DFMT_A8R8G8B8>;
    case D3DFMT_X8R8G8B8: return GatherSpan<D3DFMT_X8R8G8B8>;
    case D3DFMT_R5G6B5: return GatherSpan<D3DFMT_R5G6B5>;
    case D3DFMT_X1R5G5B5: return GatherSpan<D3DFMT_X1R5G5B5>;
    case D3DFMT_A1R5G5B5: return GatherSpan<D3DFMT_A1R5G5B5>;
    default: return nullptr;
    }
}

template <D3DFORMAT F>
COPY CopyInto(D3DFORMAT target)
{
    switch (target) {
    case D3DFMT_A8R8G8B8: return CopySpan<D3DFMT_A8R8G8B8, F>;
    case D3DFMT_X8R8G8B8: return CopySpan<D3DFMT_X8R8G8B8, F>;
    case D3DFMT_R5G6B5: return CopySpan<D3DFMT_R5G6B5, F>;
    case D3DFMT_X1R5G5B5: return CopySpan<D3DFMT_X1R5G5B5, F>;
    case D3DFMT_A1R5G5B5: return CopySpan<D3DFMT_A1R5G5B5, F>;
    default: return nullptr;
    }
}

// The textures of our device's surfaces, A8R8G8B8 and A1R5G5B5, into any target.
COPY CopyFor(D3DFORMAT texture, D3DFORMAT target)
{
    if (texture == D3DFMT_A8R8G8B8) return CopyInto<D3DFMT_A8R8G8B8>(target);
    if (texture == D3DFMT_A1R5G5B5) return CopyInto<D3DFMT_A1R5G5B5>(target);
    return nullptr;
}

// Whether stage 0 with these tables and blending leave every texel's colour as it is and make
// it opaque, so that the target takes the texel as it is.
bool WritesTexelsWhole(const cRasterState& s, const cShadeTables& shade)
{
    if (!shade.bColorIdentity) return false;
    const bool fastBlend = !s.blend || (s.srcBlend == kBlendSrcAlpha && s.destBlend == kBlendInvSrcAlpha);
    if (!fastBlend) return false;
    if (shade.bAlphaIdentity) {
        const D3DFORMAT f = s.texture->format;
        return f == D3DFMT_X8R8G8B8 || f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5;
    }
    if (shade.dwAlphaFactor != 0) return false;
    for (int a = 0; a < 256; ++a)
        if (shade.abTable[3][a] != 255) return false;
    return true;
}

// One triangle's spans.
class cSpanFiller {
public:
    cSpanFiller(const cRasterState& s, const cTriangleSetup<i64>& t) : m_s(s), m_t(t)
    {
        for (int i = 0; i < 3; ++i) m_nStep[i] = t.EdgeStepX(i);
        m_dArea = static_cast<double>(t.area);
        m_dTexWidth = s.texture ? s.texture->nWidth : 1;
        m_dTexHeight = s.texture ? s.texture->nHeight : 1;
        if (t.oneColor) m_Shade.Build(s, t.vert[0]->color);
        const D3DFORMAT format = s.target->format;
        m_bFastBlend = !s.blend || (s.srcBlend == kBlendSrcAlpha && s.destBlend == kBlendInvSrcAlpha);
        m_bFast32 = (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) && m_bFastBlend;
        m_bFast16 = IsFormat16(format) && m_bFastBlend;
        m_nTargetBpp = BytesPerPixel(format);
        if (!s.texture) return;
        // The texel coordinates are affine in the edge values: U = sum of w_i × U_i / area.
        bool bounded = true;
        for (int i = 0; i < 3; ++i) {
            m_dU[i] = static_cast<double>(t.vert[i]->u) * m_dTexWidth;
            m_dV[i] = static_cast<double>(t.vert[i]->v) * m_dTexHeight;
            bounded = bounded && std::fabs(m_dU[i]) <= kCoordinateBound && std::fabs(m_dV[i]) <= kCoordinateBound;
        }
        const double du = Affine(m_dU, m_nStep), dv = Affine(m_dV, m_nStep);
        m_bStepped = bounded && std::fabs(du) <= kStepBound && std::fabs(dv) <= kStepBound;
        if (!m_bStepped) return;
        m_nStepU = RoundHalfAway(du * static_cast<double>(kFixedOne));
        m_nStepV = RoundHalfAway(dv * static_cast<double>(kFixedOne));
        m_Gather = GatherFor(s.texture->format);
        m_bStepped = m_Gather != nullptr;
        if (t.oneColor && WritesTexelsWhole(s, m_Shade)) m_Copy = CopyFor(s.texture->format, format);
    }

    void Fill()
    {
        const cTriangleSetup<i64>& t = m_t;
        for (int y = t.minY; y <= t.maxY; ++y) {
            // The pixels of the row inside every edge: w + step × (x − minX) passes edge i's test.
            i64 w[3];
            i64 left = t.minX, right = t.maxX;
            for (int i = 0; i < 3; ++i) {
                w[i] = t.EdgeAt(i, i64{t.minX} * 256, i64{y} * 256);
                const i64 least = t.incl[i] ? 0 : 1, step = m_nStep[i];
                if (step == 0) {
                    if (w[i] < least) left = right + 1;
                } else if (step < 0) {
                    right = std::min(right, t.minX + FloorDiv(w[i] - least, -step));
                } else {
                    left = std::max(left, t.minX - FloorDiv(w[i] - least, step));
                }
            }
            if (left > right) continue;
            for (int i = 0; i < 3; ++i) w[i] += m_nStep[i] * (left - t.minX);
            DrawSpan(y, static_cast<int>(left), static_cast<int>(right - left + 1), w);
        }
    }

private:
    double Affine(const double c[3], const i64 w[3]) const
    {
        return (static_cast<double>(w[0]) * c[0] + static_cast<double>(w[1]) * c[1] + static_cast<double>(w[2]) * c[2]) / m_dArea;
    }

    // The per-pixel path's sample of pixel k of a span whose edge values start at w.
    cTriangleSample Sample(const i64 w[3], int k) const
    {
        const double wd[3] = {static_cast<double>(w[0] + m_nStep[0] * k), static_cast<double>(w[1] + m_nStep[1] * k),
                              static_cast<double>(w[2] + m_nStep[2] * k)};
        return SampleTriangle(m_t.vert, wd, m_dArea, m_dTexWidth, m_dTexHeight, m_t.oneColor);
    }

    cSpanCoordinates Coordinates(const i64 w[3]) const
    {
        const double one = static_cast<double>(kFixedOne);
        return {RoundHalfAway(Affine(m_dU, w) * one) + kFixedTexelBias, RoundHalfAway(Affine(m_dV, w) * one) + kFixedTexelBias,
                m_nStepU, m_nStepV};
    }

    bool InsideTexture(const cSpanCoordinates& c, int n) const
    {
        const i64 u0 = c.u >> kFraction, u1 = c.U(n - 1) >> kFraction, v0 = c.v >> kFraction, v1 = c.V(n - 1) >> kFraction;
        return std::min(u0, u1) >= 0 && std::max(u0, u1) < m_s.texture->nWidth && std::min(v0, v1) >= 0 &&
               std::max(v0, v1) < m_s.texture->nHeight;
    }

    void DrawSpan(int y, int left, int n, const i64 w[3])
    {
        BYTE* out = m_s.target->Row(y) + static_cast<std::ptrdiff_t>(left) * m_nTargetBpp;
        if (m_bStepped) {
            const cSpanCoordinates c = Coordinates(w);
            if (m_Copy && InsideTexture(c, n)) {
                m_Copy(*m_s.texture, c, n, out);
                if (!MayComeNearTexelEdge(c, n)) return;
                // Near a texel edge the per-pixel arithmetic decides: the texel written again.
                DWORD* one = Scratch(0, 1).data();
                for (int k = 0; k < n; ++k) {
                    if (!NearTexelEdge(c.U(k)) && !NearTexelEdge(c.V(k))) continue;
                    const cTriangleSample p = Sample(w, k);
                    *one = ShadedTexel(TexelAt(m_s.texture, p.tx, p.ty), p.color);
                    BlendInto(one, out + static_cast<std::ptrdiff_t>(k) * m_nTargetBpp, 1);
                }
                return;
            }
        }
        DWORD* texels = Scratch(1, n).data();
        DWORD* colors = m_t.oneColor ? nullptr : Scratch(0, n).data();
        if (m_bStepped) {
            const cSpanCoordinates c = Coordinates(w);
            m_Gather(*m_s.texture, c, n, texels);
            if (MayComeNearTexelEdge(c, n)) {
                for (int k = 0; k < n; ++k) {
                    if (!NearTexelEdge(c.U(k)) && !NearTexelEdge(c.V(k))) continue;
                    const cTriangleSample p = Sample(w, k);
                    texels[k] = TexelAt(m_s.texture, p.tx, p.ty);
                }
            }
            if (colors)
                for (int k = 0; k < n; ++k) colors[k] = Sample(w, k).color;
        } else {
            for (int k = 0; k < n; ++k) {
                const cTriangleSample p = Sample(w, k);
                texels[k] = m_s.texture ? TexelAt(m_s.texture, p.tx, p.ty) : 0xFF000000u;
                if (colors) colors[k] = p.color;
            }
        }
        DWORD* shaded = texels;
        if (colors) {
            shaded = Scratch(2, n).data();
            for (int k = 0; k < n; ++k) shaded[k] = ShadeTexel(m_s, texels[k], colors[k]);
        } else if (!m_Shade.bIdentity) {
            shaded = Scratch(2, n).data();
            m_Shade.Apply(texels, shaded, n);
        }
        BlendInto(shaded, out, n);
    }

    DWORD ShadedTexel(DWORD texel, DWORD color) const
    {
        if (!m_t.oneColor) return ShadeTexel(m_s, texel, color);
        DWORD out = texel;
        if (!m_Shade.bIdentity) m_Shade.Apply(&texel, &out, 1);
        return out;
    }

    void BlendInto(const DWORD* shaded, BYTE* out, int n)
    {
        if (m_bFast32 && !m_s.blend) {
            DWORD* d = reinterpret_cast<DWORD*>(out);
            if (m_s.target->format == D3DFMT_X8R8G8B8) CopyRow32<true>(shaded, d, n);
            else CopyRow32<false>(shaded, d, n);
        } else if (m_bFast32) {
            DWORD* d = reinterpret_cast<DWORD*>(out);
            if (m_s.target->format == D3DFMT_X8R8G8B8) BlendRow32<true>(shaded, d, n, 0);
            else BlendRow32<false>(shaded, d, n, 0);
        } else if (m_bFast16) {
            BlendRow16(m_s.target->format, m_s.blend, shaded, out, n, 0, Scratch(3, n).data());
        } else {
            BlendRowGeneral(m_s, shaded, out, n);
        }
    }

    const cRasterState& m_s;
    const cTriangleSetup<i64>& m_t;
    i64 m_nStep[3];
    double m_dArea, m_dTexWidth, m_dTexHeight;
    double m_dU[3] = {}, m_dV[3] = {};
    bool m_bStepped = false;
    i64 m_nStepU = 0, m_nStepV = 0;
    GATHER m_Gather = nullptr;
    COPY m_Copy = nullptr;
    cShadeTables m_Shade;
    bool m_bFastBlend = false, m_bFast32 = false, m_bFast16 = false;
    int m_nTargetBpp = 4;
};

}  // namespace

bool SpanMayComeNearTexelEdge(i64 u, i64 v, i64 du, i64 dv, int n) { return MayComeNearTexelEdge({u, v, du, dv}, n); }

void FillTriangleSpans(const cRasterState& s, const cTriangleSetup<i64>& t)
{
    if (t.area == 0 || t.minX > t.maxX || t.minY > t.maxY) return;
    cSpanFiller(s, t).Fill();
}

}  // namespace plat
