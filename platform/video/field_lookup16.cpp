#include "platform/video/field_lookup16.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace plat {
namespace {

void LookUpFieldsEach(const cFieldTables16& t, const std::uint16_t* in, std::uint16_t* out, int n)
{
    for (int i = 0; i < n; ++i) {
        const unsigned p = in[i];
        out[i] = static_cast<std::uint16_t>(t.high[(p >> t.highShift) & 63] | t.middle[(p >> 5) & 63] | t.low[p & 31]);
    }
}

#if defined(__x86_64__)
// 32 pixels a step: a field's index picks one of 64 words of two vectors (a field of 5 bits has
// its values twice over, so the sixth bit of its index does not matter). The last step loads
// and stores only the pixels of the row.
[[gnu::target("avx512f,avx512bw")]] void LookUpFieldsPermuting(const cFieldTables16& t, const std::uint16_t* in,
                                                                std::uint16_t* out, int n)
{
    const __m512i high0 = _mm512_loadu_si512(t.high), high1 = _mm512_loadu_si512(t.high + 32);
    const __m512i middle0 = _mm512_loadu_si512(t.middle), middle1 = _mm512_loadu_si512(t.middle + 32);
    const __m512i lows = _mm512_loadu_si512(t.low);
    const __m128i highShift = _mm_cvtsi32_si128(t.highShift);
    for (int i = 0; i < n; i += 32) {
        const __mmask32 mask = n - i >= 32 ? ~__mmask32{0} : (__mmask32{1} << (n - i)) - 1;
        const __m512i p = _mm512_maskz_loadu_epi16(mask, in + i);
        const __m512i h = _mm512_permutex2var_epi16(high0, _mm512_srl_epi16(p, highShift), high1);
        const __m512i m = _mm512_permutex2var_epi16(middle0, _mm512_srli_epi16(p, 5), middle1);
        const __m512i l = _mm512_permutexvar_epi16(p, lows);  // the low five bits of the index alone
        _mm512_mask_storeu_epi16(out + i, mask, _mm512_ternarylogic_epi32(h, m, l, 0xFE));
    }
}

// The byte shuffles look up 16 entries by the low four bits of each index byte, and give 0
// where the index byte's top bit is set. A table of 32 or 64 entries is looked up quarter by
// quarter with the index less 16, 32, 48: a quarter the index has passed gives its entry too,
// so each quarter is kept XORed with the one before, and the XOR of all that answer leaves the
// entry of the last.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Quarter256(const BYTE* table, int q)
{
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table + 16 * q)));
}

template <bool k64>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i LookUp256(const __m256i* q, __m256i index)
{
    const __m256i sixteen = _mm256_set1_epi8(16);
    const __m256i less16 = _mm256_sub_epi8(index, sixteen);
    __m256i r = _mm256_xor_si256(_mm256_shuffle_epi8(q[0], index), _mm256_shuffle_epi8(q[1], less16));
    if constexpr (k64) {
        const __m256i less32 = _mm256_sub_epi8(less16, sixteen), less48 = _mm256_sub_epi8(less32, sixteen);
        r = _mm256_xor_si256(r, _mm256_xor_si256(_mm256_shuffle_epi8(q[2], less32), _mm256_shuffle_epi8(q[3], less48)));
    }
    return r;
}

// 32 pixels a step: the three indices of two vectors of pixels packed into bytes, looked up,
// the folded results split into the pixels' low and high bytes and interleaved back (the packs
// and the interleaves both work within each 128-bit half, so the order comes back as it was).
// Returns the pixels done.
template <bool kHigh64, bool kMiddle64>
[[gnu::target("avx2")]] int LookUpFieldsShuffling256(const cFieldTables16& t, const cFieldLookUp16::cFolded& f,
                                                      const std::uint16_t* in, std::uint16_t* out, int n)
{
    const __m256i highs[4] = {Quarter256(f.high, 0), Quarter256(f.high, 1), Quarter256(f.high, 2), Quarter256(f.high, 3)};
    const __m256i middles[4] = {Quarter256(f.middle, 0), Quarter256(f.middle, 1), Quarter256(f.middle, 2),
                                Quarter256(f.middle, 3)};
    const __m256i lows[2] = {Quarter256(f.low, 0), Quarter256(f.low, 1)};
    const __m128i highShift = _mm_cvtsi32_si128(t.highShift);
    const __m256i highMax = _mm256_set1_epi16(kHigh64 ? 63 : 31), middleMax = _mm256_set1_epi16(kMiddle64 ? 63 : 31);
    const __m256i lowMax = _mm256_set1_epi16(31);
    const __m256i highToLow = _mm256_set1_epi8(static_cast<char>(f.highToLow));
    const __m256i highToHigh = _mm256_set1_epi8(static_cast<char>(f.highToHigh));
    const __m256i middleToLow = _mm256_set1_epi8(static_cast<char>(f.middleToLow));
    const __m256i middleToHigh = _mm256_set1_epi8(static_cast<char>(f.middleToHigh));
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i p0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i p1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 16));
        const __m256i highIndex = _mm256_packus_epi16(_mm256_and_si256(_mm256_srl_epi16(p0, highShift), highMax),
                                                      _mm256_and_si256(_mm256_srl_epi16(p1, highShift), highMax));
        const __m256i middleIndex = _mm256_packus_epi16(_mm256_and_si256(_mm256_srli_epi16(p0, 5), middleMax),
                                                        _mm256_and_si256(_mm256_srli_epi16(p1, 5), middleMax));
        const __m256i lowIndex = _mm256_packus_epi16(_mm256_and_si256(p0, lowMax), _mm256_and_si256(p1, lowMax));
        const __m256i h = LookUp256<kHigh64>(highs, highIndex), m = LookUp256<kMiddle64>(middles, middleIndex);
        const __m256i l = LookUp256<false>(lows, lowIndex);
        const __m256i lowBytes =
            _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(h, highToLow), _mm256_and_si256(m, middleToLow)), l);
        const __m256i highBytes = _mm256_or_si256(_mm256_and_si256(h, highToHigh), _mm256_and_si256(m, middleToHigh));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_unpacklo_epi8(lowBytes, highBytes));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16), _mm256_unpackhi_epi8(lowBytes, highBytes));
    }
    return i;
}

// The same, 16 pixels a step in 128-bit vectors. (Written out again: GCC cannot inline the
// intrinsics of a target into a template shared by both, which has no target of its own.)
template <bool k64>
[[gnu::target("ssse3"), gnu::always_inline]] inline __m128i LookUp128(const __m128i* q, __m128i index)
{
    const __m128i sixteen = _mm_set1_epi8(16);
    const __m128i less16 = _mm_sub_epi8(index, sixteen);
    __m128i r = _mm_xor_si128(_mm_shuffle_epi8(q[0], index), _mm_shuffle_epi8(q[1], less16));
    if constexpr (k64) {
        const __m128i less32 = _mm_sub_epi8(less16, sixteen), less48 = _mm_sub_epi8(less32, sixteen);
        r = _mm_xor_si128(r, _mm_xor_si128(_mm_shuffle_epi8(q[2], less32), _mm_shuffle_epi8(q[3], less48)));
    }
    return r;
}

template <bool kHigh64, bool kMiddle64>
[[gnu::target("ssse3")]] int LookUpFieldsShuffling128(const cFieldTables16& t, const cFieldLookUp16::cFolded& f,
                                                       const std::uint16_t* in, std::uint16_t* out, int n)
{
    auto quarter = [](const BYTE* table, int q) { return _mm_load_si128(reinterpret_cast<const __m128i*>(table + 16 * q)); };
    const __m128i highs[4] = {quarter(f.high, 0), quarter(f.high, 1), quarter(f.high, 2), quarter(f.high, 3)};
    const __m128i middles[4] = {quarter(f.middle, 0), quarter(f.middle, 1), quarter(f.middle, 2), quarter(f.middle, 3)};
    const __m128i lows[2] = {quarter(f.low, 0), quarter(f.low, 1)};
    const __m128i highShift = _mm_cvtsi32_si128(t.highShift);
    const __m128i highMax = _mm_set1_epi16(kHigh64 ? 63 : 31), middleMax = _mm_set1_epi16(kMiddle64 ? 63 : 31);
    const __m128i lowMax = _mm_set1_epi16(31);
    const __m128i highToLow = _mm_set1_epi8(static_cast<char>(f.highToLow));
    const __m128i highToHigh = _mm_set1_epi8(static_cast<char>(f.highToHigh));
    const __m128i middleToLow = _mm_set1_epi8(static_cast<char>(f.middleToLow));
    const __m128i middleToHigh = _mm_set1_epi8(static_cast<char>(f.middleToHigh));
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
        const __m128i highIndex = _mm_packus_epi16(_mm_and_si128(_mm_srl_epi16(p0, highShift), highMax),
                                                   _mm_and_si128(_mm_srl_epi16(p1, highShift), highMax));
        const __m128i middleIndex = _mm_packus_epi16(_mm_and_si128(_mm_srli_epi16(p0, 5), middleMax),
                                                     _mm_and_si128(_mm_srli_epi16(p1, 5), middleMax));
        const __m128i lowIndex = _mm_packus_epi16(_mm_and_si128(p0, lowMax), _mm_and_si128(p1, lowMax));
        const __m128i h = LookUp128<kHigh64>(highs, highIndex), m = LookUp128<kMiddle64>(middles, middleIndex);
        const __m128i l = LookUp128<false>(lows, lowIndex);
        const __m128i lowBytes = _mm_or_si128(_mm_or_si128(_mm_and_si128(h, highToLow), _mm_and_si128(m, middleToLow)), l);
        const __m128i highBytes = _mm_or_si128(_mm_and_si128(h, highToHigh), _mm_and_si128(m, middleToHigh));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(lowBytes, highBytes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(lowBytes, highBytes));
    }
    return i;
}

template <bool kHigh64, bool kMiddle64>
int LookUpFieldsShuffling(eVectorWay way, const cFieldTables16& t, const cFieldLookUp16::cFolded& f,
                          const std::uint16_t* in, std::uint16_t* out, int n)
{
    if (way == eVectorWay::kAvx2) return LookUpFieldsShuffling256<kHigh64, kMiddle64>(t, f, in, out, n);
    return LookUpFieldsShuffling128<kHigh64, kMiddle64>(t, f, in, out, n);
}
#endif

// One table folded into bytes and kept in XORed quarters (cFieldLookUp16::cFolded).
void FoldFieldTable(const std::uint16_t* table, int entries, BYTE* folded)
{
    for (int v = 0; v < entries; ++v) folded[v] = static_cast<BYTE>(table[v] | table[v] >> 8);
    for (int v = entries - 1; v >= 16; --v) folded[v] ^= folded[v - 16];
}

}  // namespace

bool LooksUpFieldsByVector() { return VectorWay() != eVectorWay::kPortable; }

cFieldLookUp16::cFieldLookUp16(const cFieldTables16& tables) : m_Tables(tables), m_eWay(VectorWay()), m_Folded{}
{
    if (m_eWay != eVectorWay::kSsse3 && m_eWay != eVectorWay::kAvx2) return;
    FoldFieldTable(tables.high, 64, m_Folded.high);
    FoldFieldTable(tables.middle, 64, m_Folded.middle);
    FoldFieldTable(tables.low, 32, m_Folded.low);
    const unsigned highMask = (0xFFFFu << tables.highShift) & ((1u << (tables.highShift + tables.highBits)) - 1);
    const unsigned middleMask = ((1u << tables.middleBits) - 1) << 5;
    m_Folded.highToLow = static_cast<BYTE>(highMask);
    m_Folded.highToHigh = static_cast<BYTE>(highMask >> 8);
    m_Folded.middleToLow = static_cast<BYTE>(middleMask);
    m_Folded.middleToHigh = static_cast<BYTE>(middleMask >> 8);
}

void cFieldLookUp16::Row(const std::uint16_t* in, std::uint16_t* out, int n) const
{
    int done = 0;
#if defined(__x86_64__)
    switch (m_eWay) {
    case eVectorWay::kAvx512Bw: LookUpFieldsPermuting(m_Tables, in, out, n); return;
    case eVectorWay::kAvx2:
    case eVectorWay::kSsse3: {
        const bool high64 = m_Tables.highBits == 6, middle64 = m_Tables.middleBits == 6;
        if (high64) done = LookUpFieldsShuffling<true, false>(m_eWay, m_Tables, m_Folded, in, out, n);
        else if (middle64) done = LookUpFieldsShuffling<false, true>(m_eWay, m_Tables, m_Folded, in, out, n);
        else done = LookUpFieldsShuffling<false, false>(m_eWay, m_Tables, m_Folded, in, out, n);
        break;
    }
    case eVectorWay::kPortable: break;
    }
#endif
    LookUpFieldsEach(m_Tables, in + done, out + done, n - done);
}

}  // namespace plat
