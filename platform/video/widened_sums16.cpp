/*
 * Adds each pixel's three widened components to per-column 16-bit sums, one array per component.
 * The public entry point takes the AVX2 loop when the way in force is AVX2 or wider, and the
 * portable loop otherwise. The AVX2 loop does full steps of sixteen pixels and passes any
 * remaining pixels to the portable loop.
 */
#include "platform/video/widened_sums16.h"

#include "platform/video/vector_way.h"
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace plat {
namespace {

void AddWidenedPortable(const std::uint16_t* row, int n, const cWidening16& w, std::uint16_t* const sums[3])
{
    for (int k = 0; k < 3; ++k) {
        std::uint16_t* sum = sums[k];
        for (int x = 0; x < n; ++x) {
            const std::uint32_t v = ((static_cast<std::uint32_t>(row[x]) >> w.shift[k]) & w.max[k]) << w.pre[k];
            // The sum wraps modulo 65536. For example, v = 248 and mul = 33000 add (248 × 33000)
            // >> 16 = 124.
            sum[x] = static_cast<std::uint16_t>(sum[x] + ((v * w.mul[k]) >> 16));
        }
    }
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] void AddWidenedAvx2(const std::uint16_t* row, int n, const cWidening16& w, std::uint16_t* const sums[3])
{
    __m128i shift[3], pre[3];
    __m256i max[3], mul[3];
    for (int k = 0; k < 3; ++k) {
        shift[k] = _mm_cvtsi32_si128(static_cast<int>(w.shift[k]));
        pre[k] = _mm_cvtsi32_si128(static_cast<int>(w.pre[k]));
        max[k] = _mm256_set1_epi16(static_cast<short>(w.max[k]));
        mul[k] = _mm256_set1_epi16(static_cast<short>(w.mul[k]));
    }
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        for (int k = 0; k < 3; ++k) {
            // mulhi_epu16 keeps the high 16 bits of each unsigned 16 × 16 product. This matches
            // the portable (v × mul) >> 16 only while v and mul fit in 16 bits.
            const __m256i v = _mm256_sll_epi16(_mm256_and_si256(_mm256_srl_epi16(p, shift[k]), max[k]), pre[k]);
            __m256i* at = reinterpret_cast<__m256i*>(sums[k] + x);
            _mm256_storeu_si256(at, _mm256_add_epi16(_mm256_loadu_si256(at), _mm256_mulhi_epu16(v, mul[k])));
        }
    }
    // Fewer than sixteen pixels remain here. The sum pointers are moved to column x, so the
    // portable loop keeps the same columns.
    if (x < n) {
        std::uint16_t* const rest[3] = {sums[0] + x, sums[1] + x, sums[2] + x};
        AddWidenedPortable(row + x, n - x, w, rest);
    }
}
#endif

}  // namespace

void AddWidenedComponents16(const std::uint16_t* row, int n, const cWidening16& widening, std::uint16_t* const sums[3])
{
#if defined(__x86_64__)
    // VectorWayHas also holds on the AVX-512 way, so that way runs the AVX2 loop as well.
    if (VectorWayHas(eVectorWay::kAvx2)) return AddWidenedAvx2(row, n, widening, sums);
#endif
    AddWidenedPortable(row, n, widening, sums);
}

}  // namespace plat
