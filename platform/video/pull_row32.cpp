#include "platform/video/pull_row32.h"

#include "platform/video/vector_way.h"
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace plat {
namespace {

// Red and blue share one word in 32-bit lanes, green another (no lane exceeds 255 × 256); the
// colour's shares are shareRB = (red × (256 − w)) << 16 | blue × (256 − w) and shareG = (green ×
// (256 − w)) << 8.
// kOver: the fourth byte taken from `from`, not from the target.
template <bool kOver>
[[gnu::always_inline]] inline void PullRow32Body(const std::uint32_t* __restrict from, std::uint32_t* __restrict to, int n,
                                                 std::uint32_t w, std::uint32_t shareRB, std::uint32_t shareG)
{
    for (int i = 0; i < n; ++i) {
        const std::uint32_t p = from[i];
        const std::uint32_t rb = (((p & 0x00FF00FFu) * w + shareRB) >> 8) & 0x00FF00FFu;
        const std::uint32_t g = (((p & 0x0000FF00u) * w + shareG) >> 8) & 0x0000FF00u;
        to[i] = ((kOver ? p : to[i]) & 0xFF000000u) | rb | g;
    }
}

#if defined(__x86_64__)
// The row above in vectors twice as wide.
template <bool kOver>
[[gnu::target("avx2")]] void PullRow32Avx2(const std::uint32_t* from, std::uint32_t* to, int n, std::uint32_t w,
                                           std::uint32_t shareRB, std::uint32_t shareG)
{
    PullRow32Body<kOver>(from, to, n, w, shareRB, shareG);
}

// Sixteen pixels a step, each byte in a 16-bit lane where it lies: x × w + colour × (256 − w)
// never exceeds 255 × 256, and the result is the high byte of the lane. Red and blue are the
// low bytes of the lanes, green and the fourth byte the high ones, taken down by a shift; the
// target's fourth byte is kept. The last step loads and stores only the pixels of the row.
template <bool kOver>
[[gnu::target("avx512f,avx512bw")]] void PullRow32Avx512(const std::uint32_t* from, std::uint32_t* to, int n,
                                                          std::uint32_t w, std::uint32_t shareRB, std::uint32_t shareG)
{
    const __m512i weight = _mm512_set1_epi16(static_cast<short>(w));
    const __m512i sharesRB = _mm512_set1_epi32(static_cast<int>(shareRB));
    const __m512i sharesG = _mm512_set1_epi32(static_cast<int>(shareG >> 8));
    const __m512i lowBytes = _mm512_set1_epi32(0x00FF00FF), green = _mm512_set1_epi32(0x0000FF00);
    const __m512i fourth = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    for (int i = 0; i < n; i += 16) {
        const __mmask16 mask = n - i >= 16 ? __mmask16(0xFFFF) : static_cast<__mmask16>((1u << (n - i)) - 1);
        const __m512i p = _mm512_maskz_loadu_epi32(mask, from + i);
        const __m512i rb =
            _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(p, lowBytes), weight), sharesRB), 8);
        const __m512i ga = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(p, 8), weight), sharesG);
        const __m512i colour = _mm512_ternarylogic_epi32(ga, green, rb, 0xEA);  // (ga & green) | rb
        const __m512i d = kOver ? p : _mm512_maskz_loadu_epi32(mask, to + i);
        // fourth ? d : colour
        _mm512_mask_storeu_epi32(to + i, mask, _mm512_ternarylogic_epi32(fourth, d, colour, 0xCA));
    }
}
#endif

template <bool kOver>
void PullRow(const std::uint32_t* from, std::uint32_t* to, int n, std::uint32_t weight, std::uint32_t colour)
{
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t shareRB = (((colour >> 16) & 0xFF) * keep) << 16 | (colour & 0xFF) * keep;
    const std::uint32_t shareG = (((colour >> 8) & 0xFF) * keep) << 8;
#if defined(__x86_64__)
    switch (VectorWay()) {
    case eVectorWay::kAvx512Bw: return PullRow32Avx512<kOver>(from, to, n, weight, shareRB, shareG);
    case eVectorWay::kAvx2: return PullRow32Avx2<kOver>(from, to, n, weight, shareRB, shareG);
    default: break;
    }
#endif
    PullRow32Body<kOver>(from, to, n, weight, shareRB, shareG);
}

}  // namespace

void PullRow32(const std::uint32_t* from, std::uint32_t* to, int n, std::uint32_t weight, std::uint32_t colour)
{
    PullRow<false>(from, to, n, weight, colour);
}

void PullRow32Over(const std::uint32_t* from, std::uint32_t* to, int n, std::uint32_t weight, std::uint32_t colour)
{
    PullRow<true>(from, to, n, weight, colour);
}

}  // namespace plat
