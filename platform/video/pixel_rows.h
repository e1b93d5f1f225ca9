#pragma once
// Whole rows of 16-bit and 8-bit pixels to and from ARGB, with the arithmetic of UnpackToArgb
// and PackFromArgb: each row is one loop the compiler vectorises, instead of a call a pixel.
#include <cstdint>
#include "platform/video/pixel_format.h"

namespace plat {

// Whether a format is one of the 16-bit ones (R5G6B5, X1R5G5B5, A1R5G5B5).
constexpr bool IsFormat16(D3DFORMAT format)
{
    return format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
}

template <D3DFORMAT F>
inline std::uint32_t Unpack16(std::uint32_t p)
{
    if constexpr (F == D3DFMT_R5G6B5) {
        const std::uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
        return 0xFF000000u | ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
    } else {
        const std::uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        const std::uint32_t alpha = F == D3DFMT_X1R5G5B5 ? 0xFF000000u : (0u - ((p >> 15) & 1)) << 24;
        return alpha | ((r << 3) | (r >> 2)) << 16 | ((g << 3) | (g >> 2)) << 8 | ((b << 3) | (b >> 2));
    }
}

template <D3DFORMAT F>
inline std::uint16_t Pack16(std::uint32_t argb)
{
    const std::uint32_t r = (argb >> 19) & 31, b = (argb >> 3) & 31;
    if constexpr (F == D3DFMT_R5G6B5) return static_cast<std::uint16_t>(r << 11 | ((argb >> 10) & 63) << 5 | b);
    const std::uint32_t top = F == D3DFMT_A1R5G5B5 ? (argb >> 31) << 15 : 0;
    return static_cast<std::uint16_t>(top | r << 10 | ((argb >> 11) & 31) << 5 | b);
}

// n pixels of a 16-bit format from `row` (any alignment) to ARGB.
void UnpackRow16(D3DFORMAT format, const BYTE* row, int n, std::uint32_t* out);
// The texels row[columns[i]] of a 16-bit format to ARGB. The vector ways read each texel with
// its neighbour: readBefore and readAfter say whether the two bytes before the row's first texel
// and after its last may be read (another row of the picture, or the row's padding).
void GatherRow16(D3DFORMAT format, const BYTE* row, const std::uint32_t* columns, int n, std::uint32_t* out,
                 bool readBefore, bool readAfter);
// Rows of 8-bit pixels (`pitch` bytes apart) to the 32-bit values table[index], into rows of
// `width` values one after the other; and the indices copied into rows of `width` bytes one
// after the other at `copy`.
void ConvertRowsThroughTable(const BYTE* indices, int pitch, int width, int rows, const std::uint32_t* table,
                             std::uint32_t* out, BYTE* copy);
// n ARGB pixels packed into a 16-bit format at `row`.
void PackRow16(D3DFORMAT format, const std::uint32_t* argb, int n, BYTE* row);

}  // namespace plat
