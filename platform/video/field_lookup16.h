#pragma once
// Rows of 16-bit pixels whose three fields each go through a table of what becomes of every
// value of that field. A fade step or a blend with one colour changes each component by that
// component alone, the same for every pixel: its 32 or 64 results a field are worked out once
// and looked up a vector of pixels at a time.
#include <cstdint>
#include "platform/video/pixel_format.h"
#include "platform/video/vector_way.h"

namespace plat {

// A step's results for every field value, each in its place in the pixel and holding only its
// field's bits. The high field starts at bit `highShift` (11: R5G6B5's red; 10: the red of the
// 5-5-5 formats, with A1R5G5B5's alpha bit above it as a sixth bit), the middle one at bit 5,
// the low one at bit 0. A field of 5 bits has its 32 values repeated in entries 32 to 63.
struct cFieldTables16 {
    int highShift = 11;
    int highBits = 5, middleBits = 6;
    std::uint16_t high[64] = {}, middle[64] = {}, low[32] = {};

    // The tables of a step from the step's own row of pixels (`row(in, out, n)`, which must
    // change each field by that field alone), run over one pixel for each field value.
    template <class Row>
    static cFieldTables16 Of(D3DFORMAT format, Row row)
    {
        cFieldTables16 t;
        t.highShift = format == D3DFMT_R5G6B5 ? 11 : 10;
        t.highBits = format == D3DFMT_A1R5G5B5 ? 6 : 5;
        t.middleBits = format == D3DFMT_R5G6B5 ? 6 : 5;
        std::uint16_t in[64], out[64];
        const unsigned middleMax = (1u << t.middleBits) - 1;
        for (unsigned v = 0; v < 64; ++v)
            in[v] = static_cast<std::uint16_t>(v << t.highShift | (v & middleMax) << 5 | (v & 31));
        row(in, out, 64);
        const unsigned highMask = (0xFFFFu << t.highShift) & ((1u << (t.highShift + t.highBits)) - 1);
        const unsigned middleMask = middleMax << 5;
        for (unsigned v = 0; v < 64; ++v) {
            t.high[v] = static_cast<std::uint16_t>(out[v] & highMask);
            t.middle[v] = static_cast<std::uint16_t>(out[v] & middleMask);
            if (v < 32) t.low[v] = static_cast<std::uint16_t>(out[v] & 31);
        }
        return t;
    }
};

// Whether rows are looked up a vector at a time (word permutes with AVX-512BW, byte shuffles 32
// or 16 bytes at a time with AVX2 or SSSE3); where not, callers keep working out each pixel.
bool LooksUpFieldsByVector();

// The rows of one step, looked up in the vector way current when it is made. `in` and `out`
// may be the same row.
class cFieldLookUp16 {
public:
    explicit cFieldLookUp16(const cFieldTables16& tables);
    void Row(const std::uint16_t* in, std::uint16_t* out, int n) const;

    // For the byte shuffles: each field's results folded into one byte (the field's bits of
    // the pixel's low byte and of its high byte never meet), in quarters of 16 entries, each
    // quarter after the first XORed with the one before it; and the bits of each folded byte
    // that belong to the pixel's low and high bytes.
    struct cFolded {
        alignas(16) BYTE high[64], middle[64], low[32];
        BYTE highToLow, highToHigh, middleToLow, middleToHigh;
    };

private:
    const cFieldTables16& m_Tables;
    eVectorWay m_eWay;
    cFolded m_Folded;
};

}  // namespace plat
