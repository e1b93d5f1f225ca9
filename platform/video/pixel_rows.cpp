#include "platform/video/pixel_rows.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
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

template <D3DFORMAT F>
[[gnu::noinline]] void UnpackRow(const BYTE* __restrict row, int n, std::uint32_t* __restrict out)
{
    int first = 0;
#if defined(__SSE2__)
    first = UnpackEights<F>(row, n, out);
#endif
    for (int i = first; i < n; ++i) {
        std::uint16_t p;
        std::memcpy(&p, row + 2 * i, 2);
        out[i] = Unpack16<F>(p);
    }
}

template <D3DFORMAT F>
[[gnu::noinline]] void GatherRow(const BYTE* __restrict row, const std::uint32_t* __restrict columns, int n,
                                 std::uint32_t* __restrict out)
{
    for (int i = 0; i < n; ++i) {
        std::uint16_t p;
        std::memcpy(&p, row + 2 * columns[i], 2);
        out[i] = Unpack16<F>(p);
    }
}

template <D3DFORMAT F>
[[gnu::noinline]] void PackRow(const std::uint32_t* __restrict argb, int n, BYTE* __restrict row)
{
    for (int i = 0; i < n; ++i) {
        const std::uint16_t p = Pack16<F>(argb[i]);
        std::memcpy(row + 2 * i, &p, 2);
    }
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

void GatherRow16(D3DFORMAT format, const BYTE* row, const std::uint32_t* columns, int n, std::uint32_t* out)
{
    switch (format) {
    case D3DFMT_R5G6B5: GatherRow<D3DFMT_R5G6B5>(row, columns, n, out); break;
    case D3DFMT_X1R5G5B5: GatherRow<D3DFMT_X1R5G5B5>(row, columns, n, out); break;
    case D3DFMT_A1R5G5B5: GatherRow<D3DFMT_A1R5G5B5>(row, columns, n, out); break;
    default: break;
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
