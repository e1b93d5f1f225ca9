#include "platform/video/d3d9_raster_rows.h"

#include <algorithm>
#include <cstring>
#include "platform/video/field_lookup16.h"
#include "platform/video/pixel_rows.h"
#include "platform/video/vector_way.h"
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace plat {
namespace {

// The value an argument selector gives for the constant inputs (the texel aside).
DWORD ConstantArgument(DWORD selector, DWORD diffuse, DWORD factor)
{
    return (selector & 0xF) == kTaTFactor ? factor : diffuse;
}

// True when an operation passes the texel's channels under `mask` through unchanged.
bool PassesTexel(DWORD op, DWORD arg1, DWORD arg2, DWORD diffuse, DWORD factor, DWORD mask)
{
    const bool first = (arg1 & 0xF) == kTaTexture, second = (arg2 & 0xF) == kTaTexture;
    if (op == kTopSelect1) return first;
    if (op == kTopSelect2) return second;
    if (op != kTopModulate || first == second) return false;
    // Modulating by 255 gives the other operand back: (t × 255 + 127) / 255 = t.
    const DWORD other = ConstantArgument(first ? arg2 : arg1, diffuse, factor);
    return (other & mask) == mask;
}

// Alpha = (texel alpha × factor + 127) / 255, colour unchanged (translucent blits), in a loop
// the compiler vectorises; x / 255 = (x + 1 + (x >> 8)) >> 8 for every x up to 255 × 255 + 127.
[[gnu::noinline]] void ModulateAlphaRow(const DWORD* __restrict in, DWORD* __restrict out, int n, DWORD factor)
{
    for (int i = 0; i < n; ++i) {
        const DWORD x = (in[i] >> 24) * factor + 127;
        out[i] = (in[i] & 0x00FFFFFFu) | ((x + 1 + (x >> 8)) >> 8) << 24;
    }
}

// (s × a + d × (255 − a) + 127) / 255 on every channel, two channels per 32-bit lane pair;
// x / 255 = (x + 1 + (x >> 8)) >> 8 holds for every x up to 255 × 255 + 127.
inline DWORD BlendArgb(DWORD s, DWORD d)
{
    const DWORD a = s >> 24, na = 255 - a;
    DWORD rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * na + 0x007F007Fu;
    DWORD ag = ((s >> 8) & 0x00FF00FFu) * a + ((d >> 8) & 0x00FF00FFu) * na + 0x007F007Fu;
    rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = ((ag + 0x00010001u + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    return rb | ag << 8;
}

}  // namespace

void cShadeTables::Build(const cRasterState& s, DWORD diffuse)
{
    bColorIdentity = s.texture && s.colorOp != 1 &&
                     PassesTexel(s.colorOp, s.colorArg1, s.colorArg2, diffuse, s.textureFactor, 0x00FFFFFFu);
    bAlphaIdentity = s.texture && s.alphaOp != 1 &&
                     PassesTexel(s.alphaOp, s.alphaArg1, s.alphaArg2, diffuse, s.textureFactor, 0xFF000000u);
    bIdentity = bColorIdentity && bAlphaIdentity;
    bAlphaConstant = false;
    if (bIdentity) return;
    dwAlphaFactor = 0;
    const bool first = (s.alphaArg1 & 0xF) == kTaTexture, second = (s.alphaArg2 & 0xF) == kTaTexture;
    if (bColorIdentity && s.alphaOp == kTopModulate && first != second)
        dwAlphaFactor = ConstantArgument(first ? s.alphaArg2 : s.alphaArg1, diffuse, s.textureFactor) >> 24;
    if (dwAlphaFactor != 0) return;
    // The tables of the last few states drawn with are kept: a drawing thread repeats its
    // states, and the charas tinted at a few levels each frame take them in turns.
    struct cKey {
        DWORD values[9];
        bool operator==(const cKey&) const = default;
    };
    struct cEntry {
        cKey key{};
        bool filled = false;
        BYTE table[4][256];
        bool alphaConstant = false;
        BYTE constantAlpha = 0;
    };
    constexpr int kEntries = 8;
    const cKey key{{s.colorOp, s.colorArg1, s.colorArg2, s.alphaOp, s.alphaArg1, s.alphaArg2, s.textureFactor,
                    diffuse, s.texture ? 1u : 0u}};
    thread_local cEntry entries[kEntries];
    thread_local int last = 0, next = 0;
    cEntry* entry = nullptr;
    for (int k = 0; k < kEntries && !entry; ++k) {
        cEntry& e = entries[(last + k) % kEntries];
        if (e.filled && e.key == key) entry = &e;
    }
    if (!entry) {
        entry = &entries[next];
        next = (next + 1) % kEntries;
        for (DWORD t = 0; t < 256; ++t) {
            const DWORD texel = s.texture ? t * 0x01010101u : 0xFF000000u;
            const DWORD out = ShadeTexel(s, texel, diffuse);
            for (int c = 0; c < 4; ++c) entry->table[c][t] = static_cast<BYTE>(out >> (8 * c));
        }
        const BYTE first = entry->table[3][0];
        entry->alphaConstant = std::all_of(entry->table[3], entry->table[3] + 256, [first](BYTE a) { return a == first; });
        entry->constantAlpha = first;
        entry->key = key;
        entry->filled = true;
    }
    last = static_cast<int>(entry - entries);
    abTable = entry->table;
    bAlphaConstant = entry->alphaConstant;
    byConstantAlpha = entry->constantAlpha;
}


void cShadeTables::Apply(const DWORD* in, DWORD* out, int n) const
{
    if (dwAlphaFactor != 0) {
        ModulateAlphaRow(in, out, n, dwAlphaFactor);
        return;
    }
    if (bColorIdentity && bAlphaConstant) {
        // Alpha disabled or taken from the vertex colour (a picture drawn whole): one loop the
        // compiler vectorises.
        const DWORD alpha = static_cast<DWORD>(abTable[3][0]) << 24;
        for (int i = 0; i < n; ++i) out[i] = (in[i] & 0x00FFFFFFu) | alpha;
        return;
    }
    if (bColorIdentity) {
        for (int i = 0; i < n; ++i) out[i] = (in[i] & 0x00FFFFFFu) | static_cast<DWORD>(abTable[3][in[i] >> 24]) << 24;
        return;
    }
    for (int i = 0; i < n; ++i) {
        const DWORD p = in[i];
        out[i] = static_cast<DWORD>(abTable[0][p & 0xFF]) | static_cast<DWORD>(abTable[1][(p >> 8) & 0xFF]) << 8 |
                 static_cast<DWORD>(abTable[2][(p >> 16) & 0xFF]) << 16 | static_cast<DWORD>(abTable[3][p >> 24]) << 24;
    }
}

// A row written whole (X8R8G8B8 without its alpha byte).
template <bool kX8>
[[gnu::noinline]] void CopyRow32(const DWORD* __restrict src, DWORD* __restrict dst, int n)
{
    if constexpr (kX8) {
        for (int i = 0; i < n; ++i) dst[i] = src[i] & 0x00FFFFFFu;
    } else {
        std::memcpy(dst, src, static_cast<std::size_t>(n) * 4);
    }
}

// Kept out of line: the vectoriser handles the row on its own, not inside the loop of rows.
// Every pixel of the row with one alpha between 0 and 255 (translucent pictures and fills):
// each byte on its own, (s × a + d × (255 − a) + 127) / 255, in 16-bit lanes the compiler
// vectorises. The alpha byte of an X8R8G8B8 target is then cleared.
template <bool kX8>
[[gnu::always_inline]] inline void BlendRowConstantBody(const DWORD* __restrict src, DWORD* __restrict dst, int n, DWORD alpha)
{
    const BYTE* __restrict s = reinterpret_cast<const BYTE*>(src);
    BYTE* __restrict d = reinterpret_cast<BYTE*>(dst);
    const std::uint16_t a = static_cast<std::uint16_t>(alpha), na = static_cast<std::uint16_t>(255 - alpha);
    for (int i = 0; i < 4 * n; ++i) {
        const std::uint16_t x = static_cast<std::uint16_t>(s[i] * a + d[i] * na + 127);
        d[i] = static_cast<BYTE>((x + 1 + (x >> 8)) >> 8);
    }
    if constexpr (kX8)
        for (int i = 0; i < n; ++i) dst[i] &= 0x00FFFFFFu;
}

// The rows of one alpha in vectors twice as wide on the AVX2 way, with the same results: a
// screen faded or tinted is such rows from end to end.
#if defined(__x86_64__)
template <bool kX8>
[[gnu::target("avx2")]] void BlendRowConstantAvx2(const DWORD* src, DWORD* dst, int n, DWORD alpha)
{
    BlendRowConstantBody<kX8>(src, dst, n, alpha);
}
#endif

template <bool kX8>
[[gnu::noinline]] void BlendRowConstant(const DWORD* __restrict src, DWORD* __restrict dst, int n, DWORD alpha)
{
#if defined(__x86_64__)
    if (VectorWayHas(eVectorWay::kAvx2)) return BlendRowConstantAvx2<kX8>(src, dst, n, alpha);
#endif
    BlendRowConstantBody<kX8>(src, dst, n, alpha);
}

namespace {

// The alphas of a row of ARGB pixels: `all` ANDed, `any` ORed, and whether one lies between
// 0 and 255. kinds: what is known of them already (0: nothing).
struct cRowAlphas {
    DWORD all = 255, any = 0, partial = 0;
    cRowAlphas(const DWORD* __restrict src, int n, BYTE kinds)
    {
        if (kinds & (kRowOpaque | kRowClear | kRowKeyed)) {
            all = (kinds & kRowOpaque) ? 255 : 0;
            any = (kinds & kRowClear) ? 0 : 255;
            return;
        }
        for (int i = 0; i < n; ++i) {
            const DWORD a = src[i] >> 24;
            all &= a;
            any |= a;
            partial |= (a - 1) < 254 ? 1u : 0u;  // 1 to 254
        }
    }
};

}  // namespace

// One row of shaded ARGB pixels into a 32-bit target row (X8R8G8B8: a pixel read lacks its
// alpha, which reads as 255, and is written without it). The row's alphas are looked
// at first, so that each case runs as one loop the compiler vectorises. Returns true when
// every pixel was written whole (alpha 255), so that the row does not depend on the target.
template <bool kX8>
[[gnu::noinline]] bool BlendRow32(const DWORD* __restrict src, DWORD* __restrict dst, int n, BYTE kinds)
{
    constexpr DWORD fill = kX8 ? 0xFF000000u : 0, keep = kX8 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    const cRowAlphas alphas(src, n, kinds);
    const DWORD all = alphas.all, any = alphas.any, partial = alphas.partial;
    if (all == 255) {
        CopyRow32<kX8>(src, dst, n);
        return true;
    }
    if (any == 0) {
        // Untouched, but a pixel read from X8R8G8B8 is written back without its alpha byte.
        if constexpr (kX8)
            for (int i = 0; i < n; ++i) dst[i] &= keep;
        return false;
    }
    if (all == any) {
        BlendRowConstant<kX8>(src, dst, n, all);
        return false;
    }
    if (!partial) {
        // Keyed pixels: alpha 0 keeps the target, alpha 255 replaces it.
        for (int i = 0; i < n; ++i) {
            const DWORD mask = static_cast<DWORD>(static_cast<std::int32_t>(src[i]) >> 31);
            dst[i] = ((src[i] & mask) | (dst[i] & ~mask)) & keep;
        }
        return false;
    }
    for (int i = 0; i < n; ++i) dst[i] = BlendArgb(src[i], dst[i] | fill) & keep;
    return false;
}

// Any other target format, or blend factors other than source alpha over its inverse.
bool BlendRowGeneral(const cRasterState& s, const DWORD* src, BYTE* dst, int n)
{
    const D3DFORMAT format = s.target->format;
    const int bpp = BytesPerPixel(format);
    for (int i = 0; i < n; ++i) {
        BYTE* at = dst + i * bpp;
        const DWORD under = s.blend ? UnpackToArgb(format, ReadPixel(at, bpp)) : 0;
        WritePixel(at, bpp, PackFromArgb(format, BlendPixel(s, src[i], under)));
    }
    return !s.blend;
}

namespace {

// Keyed pixels into a 16-bit row: a texel of alpha 255 replaces its pixel with itself packed
// (at `packed`), one of alpha 0 leaves the pixel, which unpacked and packed again would be
// itself, but for the unused bit of X1R5G5B5 (cleared by `keep`), which every write clears.
[[gnu::always_inline]] inline void SelectKeyedRow16Body(const DWORD* __restrict src, const std::uint16_t* __restrict packed,
                                                        BYTE* __restrict dst, int n, std::uint16_t keep)
{
    for (int i = 0; i < n; ++i) {
        std::uint16_t p;
        std::memcpy(&p, dst + 2 * i, 2);
        const std::uint16_t mask = static_cast<std::uint16_t>(0u - (src[i] >> 31));
        p = static_cast<std::uint16_t>((packed[i] & mask) | (p & keep & ~mask));
        std::memcpy(dst + 2 * i, &p, 2);
    }
}
#if defined(__x86_64__)
[[gnu::target("avx2")]] void SelectKeyedRow16Avx2(const DWORD* __restrict src, const std::uint16_t* __restrict packed,
                                                   BYTE* __restrict dst, int n, std::uint16_t keep)
{
    SelectKeyedRow16Body(src, packed, dst, n, keep);
}
#endif
[[gnu::noinline]] void SelectKeyedRow16(const DWORD* __restrict src, const std::uint16_t* __restrict packed, BYTE* __restrict dst,
                                        int n, std::uint16_t keep)
{
#if defined(__x86_64__)
    if (VectorWayHas(eVectorWay::kAvx2)) return SelectKeyedRow16Avx2(src, packed, dst, n, keep);
#endif
    SelectKeyedRow16Body(src, packed, dst, n, keep);
}

}  // namespace

// One row of shaded ARGB pixels into a 16-bit target row, source alpha over its inverse or
// no blend: what BlendRowGeneral writes, with the target row unpacked into `under`, blended
// as a 32-bit row and packed again, each step one loop over the row. A pixel of alpha 0
// leaves its target as it was but for the unused bit of X1R5G5B5, which every write clears.
bool BlendRow16(D3DFORMAT format, bool blend, const DWORD* src, BYTE* dst, int n, BYTE kinds, DWORD* under)
{
    if (!blend) {
        PackRow16(format, src, n, dst);
        return true;
    }
    const cRowAlphas alphas(src, n, kinds);
    if (alphas.all == 255) {
        PackRow16(format, src, n, dst);
        return true;
    }
    if (alphas.any == 0) {
        if (format == D3DFMT_X1R5G5B5) {
            for (int i = 0; i < n; ++i) {
                std::uint16_t p;
                std::memcpy(&p, dst + 2 * i, 2);
                p &= 0x7FFF;
                std::memcpy(dst + 2 * i, &p, 2);
            }
        }
        return false;
    }
    if (!alphas.partial) {
        // Keyed: the texels packed, and each pixel takes its texel or stays, with no look at the
        // target's channels.
        std::uint16_t* packed = reinterpret_cast<std::uint16_t*>(under);
        PackRow16(format, src, n, reinterpret_cast<BYTE*>(packed));
        SelectKeyedRow16(src, packed, dst, n, format == D3DFMT_X1R5G5B5 ? 0x7FFF : 0xFFFF);
        return false;
    }
    UnpackRow16(format, dst, n, under);
    BlendRow32<false>(src, under, n, kinds);
    PackRow16(format, under, n, dst);
    return false;
}

namespace {

// (s × a + 127 + d × (255 − a)) / 255 with s × a + 127 given: every value fits 16 bits, so
// that a row of them runs in 16-bit lanes.
inline std::uint16_t BlendOnto(std::uint16_t shadedTimesAlpha, std::uint16_t d, std::uint16_t inverse)
{
    const std::uint16_t x = static_cast<std::uint16_t>(shadedTimesAlpha + static_cast<std::uint16_t>(d * inverse));
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(x + 1 + (x >> 8)) >> 8);
}

// One colour of alpha 1 to 254 over a 16-bit row: each channel widened as UnpackToArgb widens
// it, blended, and narrowed by truncation as PackFromArgb narrows it. Alpha counts in
// A1R5G5B5 alone.
template <D3DFORMAT F>
[[gnu::always_inline]] inline void BlendColourRow16Body(std::uint16_t* __restrict row, int n, DWORD src, DWORD alpha)
{
    using u16 = std::uint16_t;
    const u16 inverse = static_cast<u16>(255 - alpha);
    auto times = [alpha](DWORD c) { return static_cast<u16>(c * alpha + 127); };
    const u16 r = times((src >> 16) & 0xFF), g = times((src >> 8) & 0xFF), b = times(src & 0xFF), a = times(src >> 24);
    for (int i = 0; i < n; ++i) {
        const u16 p = row[i];
        if constexpr (F == D3DFMT_R5G6B5) {
            const u16 pr = static_cast<u16>(p >> 11), pg = static_cast<u16>((p >> 5) & 63), pb = static_cast<u16>(p & 31);
            const u16 R = BlendOnto(r, static_cast<u16>((pr << 3) | (pr >> 2)), inverse);
            const u16 G = BlendOnto(g, static_cast<u16>((pg << 2) | (pg >> 4)), inverse);
            const u16 B = BlendOnto(b, static_cast<u16>((pb << 3) | (pb >> 2)), inverse);
            row[i] = static_cast<u16>((R >> 3) << 11 | (G >> 2) << 5 | (B >> 3));
        } else {
            const u16 pr = static_cast<u16>((p >> 10) & 31), pg = static_cast<u16>((p >> 5) & 31), pb = static_cast<u16>(p & 31);
            const u16 R = BlendOnto(r, static_cast<u16>((pr << 3) | (pr >> 2)), inverse);
            const u16 G = BlendOnto(g, static_cast<u16>((pg << 3) | (pg >> 2)), inverse);
            const u16 B = BlendOnto(b, static_cast<u16>((pb << 3) | (pb >> 2)), inverse);
            u16 out = static_cast<u16>((R >> 3) << 10 | (G >> 3) << 5 | (B >> 3));
            if constexpr (F == D3DFMT_A1R5G5B5)
                out = static_cast<u16>(out | (BlendOnto(a, static_cast<u16>((p >> 15) * 255), inverse) >> 7) << 15);
            row[i] = out;
        }
    }
}

#if defined(__x86_64__)
template <D3DFORMAT F>
[[gnu::target("avx2")]] void BlendColourRow16Avx2(std::uint16_t* row, int n, DWORD src, DWORD alpha)
{
    BlendColourRow16Body<F>(row, n, src, alpha);
}
#endif

template <D3DFORMAT F>
[[gnu::noinline]] void BlendColourRow16(std::uint16_t* row, int n, DWORD src, DWORD alpha)
{
#if defined(__x86_64__)
    if (VectorWayHas(eVectorWay::kAvx2)) return BlendColourRow16Avx2<F>(row, n, src, alpha);
#endif
    BlendColourRow16Body<F>(row, n, src, alpha);
}

// One colour of alpha 1 to 254 over a 32-bit row: each byte (colour × a + 127 + d × (255 − a))
// / 255 with the colour's share worked out once, and X8R8G8B8's alpha byte written 0 in the
// same pass, so that a faded screen is read and written once. Two channels a 32-bit lane pair,
// x / 255 = (x + 1 + (x >> 8)) >> 8 as in BlendArgb.
template <bool kX8>
[[gnu::always_inline]] inline void BlendColourRow32Body(DWORD* __restrict row, int n, DWORD src, DWORD alpha)
{
    const DWORD inverse = 255 - alpha;
    auto share = [src, alpha](int c) { return ((src >> (8 * c)) & 0xFF) * alpha + 127; };
    const DWORD shareRB = share(2) << 16 | share(0), shareAG = share(3) << 16 | share(1);
    constexpr DWORD keepAG = kX8 ? 0x000000FFu : 0x00FF00FFu;
    for (int i = 0; i < n; ++i) {
        const DWORD p = row[i];
        DWORD rb = (p & 0x00FF00FFu) * inverse + shareRB;
        DWORD ag = ((p >> 8) & 0x00FF00FFu) * inverse + shareAG;
        rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        ag = ((ag + 0x00010001u + ((ag >> 8) & 0x00FF00FFu)) >> 8) & keepAG;
        row[i] = rb | ag << 8;
    }
}

#if defined(__x86_64__)
// Eight pixels a step: bytes widened to 16-bit lanes, x / 255 as the high half of x × 0x8081
// shifted by 7 (exact for every x below 65,536), packed again and masked.
template <bool kX8>
[[gnu::target("avx2")]] void BlendColourRow32Avx2(DWORD* row, int n, DWORD src, DWORD alpha)
{
    auto share = [src, alpha](int c) { return static_cast<short>(((src >> (8 * c)) & 0xFF) * alpha + 127); };
    const short b = share(0), g = share(1), r = share(2), a = share(3);
    const __m256i shares = _mm256_setr_epi16(b, g, r, a, b, g, r, a, b, g, r, a, b, g, r, a);
    const __m256i inverse = _mm256_set1_epi16(static_cast<short>(255 - alpha));
    const __m256i magic = _mm256_set1_epi16(static_cast<short>(0x8081));
    const __m256i keep = _mm256_set1_epi32(kX8 ? 0x00FFFFFF : -1);
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(row + i);
        const __m256i p = _mm256_loadu_si256(at);
        __m256i low = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), inverse), shares);
        __m256i high = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), inverse), shares);
        low = _mm256_srli_epi16(_mm256_mulhi_epu16(low, magic), 7);
        high = _mm256_srli_epi16(_mm256_mulhi_epu16(high, magic), 7);
        _mm256_storeu_si256(at, _mm256_and_si256(_mm256_packus_epi16(low, high), keep));
    }
    BlendColourRow32Body<kX8>(row + i, n - i, src, alpha);
}
#endif

template <bool kX8>
[[gnu::noinline]] void BlendColourRow32(DWORD* row, int n, DWORD src, DWORD alpha)
{
#if defined(__x86_64__)
    if (VectorWayHas(eVectorWay::kAvx2)) return BlendColourRow32Avx2<kX8>(row, n, src, alpha);
#endif
    BlendColourRow32Body<kX8>(row, n, src, alpha);
}

}  // namespace

void BlendColourRow(D3DFORMAT format, BYTE* row, int n, DWORD src, DWORD alpha)
{
    std::uint16_t* row16 = reinterpret_cast<std::uint16_t*>(row);
    DWORD* row32 = reinterpret_cast<DWORD*>(row);
    switch (format) {
    case D3DFMT_R5G6B5: BlendColourRow16<D3DFMT_R5G6B5>(row16, n, src, alpha); break;
    case D3DFMT_X1R5G5B5: BlendColourRow16<D3DFMT_X1R5G5B5>(row16, n, src, alpha); break;
    case D3DFMT_A1R5G5B5: BlendColourRow16<D3DFMT_A1R5G5B5>(row16, n, src, alpha); break;
    case D3DFMT_X8R8G8B8: BlendColourRow32<true>(row32, n, src, alpha); break;
    case D3DFMT_A8R8G8B8: BlendColourRow32<false>(row32, n, src, alpha); break;
    default: break;
    }
}

namespace {

// Below this many pixels, working out a table of every channel value costs more than it saves.
constexpr int kOneColourLookUpPixels = 1024;

template <D3DFORMAT F>
void DrawOneColourRows16(cPixelStore& target, DWORD src, bool blend, int left, int top, int bottom, int n)
{
    const DWORD alpha = blend ? src >> 24 : 255;
    if (alpha == 0) {
        // Untouched, but for the unused bit of X1R5G5B5, which every write clears.
        if constexpr (F == D3DFMT_X1R5G5B5)
            for (int y = top; y < bottom; ++y) {
                std::uint16_t* row = reinterpret_cast<std::uint16_t*>(target.Row(y)) + left;
                for (int i = 0; i < n; ++i) row[i] &= 0x7FFF;
            }
        return;
    }
    if (alpha != 255 && (bottom - top) * n >= kOneColourLookUpPixels && LooksUpFieldsByVector()) {
        // Each channel's result depends on that channel alone: the rows look up what the row
        // below gives for each value.
        const auto tables = cFieldTables16::Of(F, [src, alpha](const std::uint16_t* in, std::uint16_t* out, int k) {
            std::copy_n(in, k, out);
            BlendColourRow16Body<F>(out, k, src, alpha);
        });
        const cFieldLookUp16 rows(tables);
        for (int y = top; y < bottom; ++y) {
            std::uint16_t* row = reinterpret_cast<std::uint16_t*>(target.Row(y)) + left;
            rows.Row(row, row, n);
        }
        return;
    }
    for (int y = top; y < bottom; ++y) {
        std::uint16_t* row = reinterpret_cast<std::uint16_t*>(target.Row(y)) + left;
        if (alpha == 255) std::fill_n(row, n, Pack16<F>(src));
        else BlendColourRow16<F>(row, n, src, alpha);
    }
}

}  // namespace

bool DrawOneColourRows(const cRasterState& s, DWORD src, int left, int top, int bottom, int n)
{
    if (s.blend && !(s.srcBlend == kBlendSrcAlpha && s.destBlend == kBlendInvSrcAlpha)) return false;
    cPixelStore& target = *s.target;
    switch (target.format) {
    case D3DFMT_R5G6B5: DrawOneColourRows16<D3DFMT_R5G6B5>(target, src, s.blend, left, top, bottom, n); return true;
    case D3DFMT_X1R5G5B5: DrawOneColourRows16<D3DFMT_X1R5G5B5>(target, src, s.blend, left, top, bottom, n); return true;
    case D3DFMT_A1R5G5B5: DrawOneColourRows16<D3DFMT_A1R5G5B5>(target, src, s.blend, left, top, bottom, n); return true;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: break;
    default: return false;
    }
    const bool x8 = target.format == D3DFMT_X8R8G8B8;
    const DWORD keep = x8 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    const DWORD alpha = s.blend ? src >> 24 : 255;
    for (int y = top; y < bottom; ++y) {
        DWORD* row = reinterpret_cast<DWORD*>(target.Row(y)) + left;
        if (alpha == 255) std::fill_n(row, n, src & keep);
        else if (alpha == 0 && x8) for (int i = 0; i < n; ++i) row[i] &= keep;
        else if (alpha != 0 && x8) BlendColourRow32<true>(row, n, src, alpha);
        else if (alpha != 0) BlendColourRow32<false>(row, n, src, alpha);
    }
    return true;
}

// Scratch rows of the drawing thread.
std::vector<DWORD>& Scratch(int which, int n)
{
    thread_local std::vector<DWORD> rows[4];
    if (rows[which].size() < static_cast<std::size_t>(n)) rows[which].resize(static_cast<std::size_t>(n));
    return rows[which];
}


template void CopyRow32<true>(const DWORD* __restrict, DWORD* __restrict, int);
template void CopyRow32<false>(const DWORD* __restrict, DWORD* __restrict, int);
template void BlendRowConstant<true>(const DWORD* __restrict, DWORD* __restrict, int, DWORD);
template void BlendRowConstant<false>(const DWORD* __restrict, DWORD* __restrict, int, DWORD);
template bool BlendRow32<true>(const DWORD* __restrict, DWORD* __restrict, int, BYTE);
template bool BlendRow32<false>(const DWORD* __restrict, DWORD* __restrict, int, BYTE);

}  // namespace plat
