#include "platform/video/pixel_rows.h"

#include <cstring>
#include "platform/video/vector_way.h"
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace plat {
namespace {

#if defined(__SSE2__)
// Eight pixels a step in 16-bit lanes, each channel widened where it lies, then the blue and
// green pair and the red and alpha pair interleaved into ARGB: the compiler's own version
// widens every pixel to 32 bits first and takes about twice the instructions. Returns the
// pixels done.
template <D3DFORMAT F>
int UnpackEights(const BYTE* row, int n, std::uint32_t* out)
{
    const __m128i f8 = _mm_set1_epi16(0xF8), seven = _mm_set1_epi16(7), opaque = _mm_set1_epi16(static_cast<short>(0xFF00));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * i));
        __m128i r, g, a = opaque;
        if constexpr (F == D3DFMT_R5G6B5) {
            r = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), f8), _mm_srli_epi16(p, 13));
            g = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 3), _mm_set1_epi16(0xFC)),
                             _mm_and_si128(_mm_srli_epi16(p, 9), _mm_set1_epi16(3)));
        } else {
            r = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 7), f8), _mm_and_si128(_mm_srli_epi16(p, 12), seven));
            g = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 2), f8), _mm_and_si128(_mm_srli_epi16(p, 7), seven));
            if constexpr (F == D3DFMT_A1R5G5B5) a = _mm_and_si128(_mm_srai_epi16(p, 15), opaque);
        }
        const __m128i b = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), f8), _mm_and_si128(_mm_srli_epi16(p, 2), seven));
        const __m128i bg = _mm_or_si128(b, _mm_slli_epi16(g, 8)), ra = _mm_or_si128(r, a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi16(bg, ra));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), _mm_unpackhi_epi16(bg, ra));
    }
    return i;
}
#endif

#if defined(__x86_64__)
// Sixteen pixels of a 16-bit format, one a 16-bit lane in order, to ARGB at out: each channel
// widened where it lies, as UnpackEights does. The 16-bit interleaves work within each half, so
// the halves are put in order at the end.
template <D3DFORMAT F>
[[gnu::target("avx2"), gnu::always_inline]] inline void StoreUnpackedSixteen(__m256i p, std::uint32_t* out)
{
    const __m256i f8 = _mm256_set1_epi16(0xF8), seven = _mm256_set1_epi16(7);
    const __m256i opaque = _mm256_set1_epi16(static_cast<short>(0xFF00));
    __m256i r, g, a = opaque;
    if constexpr (F == D3DFMT_R5G6B5) {
        r = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 8), f8), _mm256_srli_epi16(p, 13));
        g = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 3), _mm256_set1_epi16(0xFC)),
                            _mm256_and_si256(_mm256_srli_epi16(p, 9), _mm256_set1_epi16(3)));
    } else {
        r = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 7), f8), _mm256_and_si256(_mm256_srli_epi16(p, 12), seven));
        g = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 2), f8), _mm256_and_si256(_mm256_srli_epi16(p, 7), seven));
        if constexpr (F == D3DFMT_A1R5G5B5) a = _mm256_and_si256(_mm256_srai_epi16(p, 15), opaque);
    }
    const __m256i b = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(p, 3), f8), _mm256_and_si256(_mm256_srli_epi16(p, 2), seven));
    const __m256i bg = _mm256_or_si256(b, _mm256_slli_epi16(g, 8)), ra = _mm256_or_si256(r, a);
    const __m256i lo = _mm256_unpacklo_epi16(bg, ra), hi = _mm256_unpackhi_epi16(bg, ra);  // 0-3 8-11, 4-7 12-15
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(lo, hi, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8), _mm256_permute2x128_si256(lo, hi, 0x31));
}

// UnpackEights sixteen pixels a step.
template <D3DFORMAT F>
[[gnu::target("avx2")]] int UnpackSixteens(const BYTE* row, int n, std::uint32_t* out)
{
    int i = 0;
    for (; i + 16 <= n; i += 16)
        StoreUnpackedSixteen<F>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 2 * i)), out + i);
    return i;
}

// The texels row[columns[i]], sixteen a step: each gathered as the four bytes from its own
// (`high` false, its texel in the low half) or from the two before it (`high` true, in the high
// half), kept to its texel, and the two vectors packed into 16-bit lanes in order. Returns the
// pixels done.
template <D3DFORMAT F, bool kHigh>
[[gnu::target("avx2")]] int GatherSixteens(const BYTE* row, const std::uint32_t* columns, int n, std::uint32_t* out)
{
    const int* base = reinterpret_cast<const int*>(kHigh ? row - 2 : row);
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i c0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i));
        const __m256i c1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i + 8));
        __m256i t0 = _mm256_i32gather_epi32(base, c0, 2), t1 = _mm256_i32gather_epi32(base, c1, 2);
        if constexpr (kHigh) {
            t0 = _mm256_srli_epi32(t0, 16);
            t1 = _mm256_srli_epi32(t1, 16);
        } else {
            t0 = _mm256_blend_epi16(t0, _mm256_setzero_si256(), 0xAA);
            t1 = _mm256_blend_epi16(t1, _mm256_setzero_si256(), 0xAA);
        }
        // The pack works within each half: 0-3 8-11 | 4-7 12-15, put in order by quarters.
        StoreUnpackedSixteen<F>(_mm256_permute4x64_epi64(_mm256_packus_epi32(t0, t1), 0xD8), out + i);
    }
    return i;
}

// Sixty-four 8-bit pixels a step through a table of 256 values held as four planes of bytes
// in registers: each byte of the values looked up by two byte permutes of 128 entries, chosen
// by the index's top bit, and the four bytes of each value interleaved again.
class cTablePlanes {
public:
    [[gnu::target("avx512f,avx512bw,avx512vbmi")]] explicit cTablePlanes(const std::uint32_t* table)
    {
        alignas(64) BYTE planes[4][256];
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 4; ++c) planes[c][i] = static_cast<BYTE>(table[i] >> (8 * c));
        for (int c = 0; c < 4; ++c)
            for (int q = 0; q < 4; ++q) m_Planes[c][q] = _mm512_load_si512(planes[c] + 64 * q);
    }

    [[gnu::target("avx512f,avx512bw,avx512vbmi")]] int Convert(const BYTE* indices, int n, std::uint32_t* out, BYTE* copy) const
    {
        int i = 0;
        for (; i + 64 <= n; i += 64) {
            const __m512i index = _mm512_loadu_si512(indices + i);
            _mm512_storeu_si512(copy + i, index);
            const __mmask64 high = _mm512_movepi8_mask(index);
            __m512i bytes[4];
            for (int c = 0; c < 4; ++c)
                bytes[c] = _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(m_Planes[c][0], index, m_Planes[c][1]),
                                                  _mm512_permutex2var_epi8(m_Planes[c][2], index, m_Planes[c][3]));
            const __m512i bgLo = _mm512_unpacklo_epi8(bytes[0], bytes[1]), bgHi = _mm512_unpackhi_epi8(bytes[0], bytes[1]);
            const __m512i raLo = _mm512_unpacklo_epi8(bytes[2], bytes[3]), raHi = _mm512_unpackhi_epi8(bytes[2], bytes[3]);
            // Quarter j holds, in its lane L, the values of pixels 16 L + 4 j to 16 L + 4 j + 3.
            const __m512i q0 = _mm512_unpacklo_epi16(bgLo, raLo), q1 = _mm512_unpackhi_epi16(bgLo, raLo);
            const __m512i q2 = _mm512_unpacklo_epi16(bgHi, raHi), q3 = _mm512_unpackhi_epi16(bgHi, raHi);
            // (The lane shuffles take a full mask: GCC 12's header warns of the unmasked form.)
            const __mmask16 all = 0xFFFF;
            const __m512i a = _mm512_maskz_shuffle_i32x4(all, q0, q1, 0x44), b = _mm512_maskz_shuffle_i32x4(all, q0, q1, 0xEE);
            const __m512i c = _mm512_maskz_shuffle_i32x4(all, q2, q3, 0x44), d = _mm512_maskz_shuffle_i32x4(all, q2, q3, 0xEE);
            _mm512_storeu_si512(out + i, _mm512_maskz_shuffle_i32x4(all, a, c, 0x88));
            _mm512_storeu_si512(out + i + 16, _mm512_maskz_shuffle_i32x4(all, a, c, 0xDD));
            _mm512_storeu_si512(out + i + 32, _mm512_maskz_shuffle_i32x4(all, b, d, 0x88));
            _mm512_storeu_si512(out + i + 48, _mm512_maskz_shuffle_i32x4(all, b, d, 0xDD));
        }
        return i;
    }

private:
    __m512i m_Planes[4][4];
};
#endif

template <D3DFORMAT F>
[[gnu::noinline]] void UnpackRow(const BYTE* __restrict row, int n, std::uint32_t* __restrict out)
{
    const eVectorWay way = VectorWay();
    int first = 0;
#if defined(__x86_64__)
    if (way >= eVectorWay::kAvx2) first = UnpackSixteens<F>(row, n, out);
#endif
#if defined(__SSE2__)
    if (way >= eVectorWay::kSsse3) first += UnpackEights<F>(row + 2 * first, n - first, out + first);
#endif
    for (int i = first; i < n; ++i) {
        std::uint16_t p;
        std::memcpy(&p, row + 2 * i, 2);
        out[i] = Unpack16<F>(p);
    }
}

template <D3DFORMAT F>
[[gnu::noinline]] void GatherRow(const BYTE* __restrict row, const std::uint32_t* __restrict columns, int n,
                                 std::uint32_t* __restrict out, bool readBefore, bool readAfter)
{
    int first = 0;
#if defined(__x86_64__)
    if (VectorWayHas(eVectorWay::kAvx2)) {
        if (readAfter) first = GatherSixteens<F, false>(row, columns, n, out);
        else if (readBefore) first = GatherSixteens<F, true>(row, columns, n, out);
    }
#endif
    for (int i = first; i < n; ++i) {
        std::uint16_t p;
        std::memcpy(&p, row + 2 * columns[i], 2);
        out[i] = Unpack16<F>(p);
    }
}

template <D3DFORMAT F>
[[gnu::always_inline]] inline void PackRowBody(const std::uint32_t* __restrict argb, int n, BYTE* __restrict row)
{
    for (int i = 0; i < n; ++i) {
        const std::uint16_t p = Pack16<F>(argb[i]);
        std::memcpy(row + 2 * i, &p, 2);
    }
}
#if defined(__x86_64__)
template <D3DFORMAT F>
[[gnu::target("avx2")]] void PackRowAvx2(const std::uint32_t* __restrict argb, int n, BYTE* __restrict row)
{
    PackRowBody<F>(argb, n, row);
}
#endif
template <D3DFORMAT F>
[[gnu::noinline]] void PackRow(const std::uint32_t* __restrict argb, int n, BYTE* __restrict row)
{
#if defined(__x86_64__)
    if (VectorWayHas(eVectorWay::kAvx2)) return PackRowAvx2<F>(argb, n, row);
#endif
    PackRowBody<F>(argb, n, row);
}

}  // namespace

void UnpackRow16(D3DFORMAT format, const BYTE* row, int n, std::uint32_t* out)
{
    switch (format) {
    case D3DFMT_R5G6B5: UnpackRow<D3DFMT_R5G6B5>(row, n, out); break;
    case D3DFMT_X1R5G5B5: UnpackRow<D3DFMT_X1R5G5B5>(row, n, out); break;
    case D3DFMT_A1R5G5B5: UnpackRow<D3DFMT_A1R5G5B5>(row, n, out); break;
    default: break;
    }
}

void GatherRow16(D3DFORMAT format, const BYTE* row, const std::uint32_t* columns, int n, std::uint32_t* out,
                 bool readBefore, bool readAfter)
{
    switch (format) {
    case D3DFMT_R5G6B5: GatherRow<D3DFMT_R5G6B5>(row, columns, n, out, readBefore, readAfter); break;
    case D3DFMT_X1R5G5B5: GatherRow<D3DFMT_X1R5G5B5>(row, columns, n, out, readBefore, readAfter); break;
    case D3DFMT_A1R5G5B5: GatherRow<D3DFMT_A1R5G5B5>(row, columns, n, out, readBefore, readAfter); break;
    default: break;
    }
}

namespace {

// One load of the table and one store a pixel, four pixels a step: the compiler's vector
// version of this loop takes several times the instructions.
[[gnu::optimize("no-tree-loop-vectorize", "no-tree-slp-vectorize")]] void ConvertThroughTable(
    const BYTE* __restrict indices, int n, const std::uint32_t* __restrict table, std::uint32_t* __restrict out)
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint32_t four;
        std::memcpy(&four, indices + i, 4);
        const std::uint32_t a = table[four & 0xFF], b = table[(four >> 8) & 0xFF], c = table[(four >> 16) & 0xFF],
                            d = table[four >> 24];
        out[i] = a;
        out[i + 1] = b;
        out[i + 2] = c;
        out[i + 3] = d;
    }
    for (; i < n; ++i) out[i] = table[indices[i]];
}

}  // namespace

namespace {

// The rows, each with the indices copied while they are at hand.
#if defined(__x86_64__)
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void ConvertRowsThroughPlanes(const BYTE* indices, int pitch, int width, int rows,
                                                                            const std::uint32_t* table, std::uint32_t* out,
                                                                            BYTE* copy)
{
    const cTablePlanes planes(table);
    for (int y = 0; y < rows; ++y, indices += pitch, out += width, copy += width) {
        const int done = planes.Convert(indices, width, out, copy);
        ConvertThroughTable(indices + done, width - done, table, out + done);
        std::memcpy(copy + done, indices + done, static_cast<std::size_t>(width - done));
    }
}
#endif

}  // namespace

void ConvertRowsThroughTable(const BYTE* indices, int pitch, int width, int rows, const std::uint32_t* table,
                             std::uint32_t* out, BYTE* copy)
{
#if defined(__x86_64__)
    if (VectorWayHasVbmi()) {
        ConvertRowsThroughPlanes(indices, pitch, width, rows, table, out, copy);
        return;
    }
#endif
    for (int y = 0; y < rows; ++y, indices += pitch, out += width, copy += width) {
        ConvertThroughTable(indices, width, table, out);
        std::memcpy(copy, indices, static_cast<std::size_t>(width));
    }
}

void PackRow16(D3DFORMAT format, const std::uint32_t* argb, int n, BYTE* row)
{
    switch (format) {
    case D3DFMT_R5G6B5: PackRow<D3DFMT_R5G6B5>(argb, n, row); break;
    case D3DFMT_X1R5G5B5: PackRow<D3DFMT_X1R5G5B5>(argb, n, row); break;
    case D3DFMT_A1R5G5B5: PackRow<D3DFMT_A1R5G5B5>(argb, n, row); break;
    default: break;
    }
}

}  // namespace plat
