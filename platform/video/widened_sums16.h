#pragma once
// Column sums of a 16-bit picture's components widened to 0-255, for the DirectDraw 16 mosaic.
#include <cstdint>

namespace plat {

// How each of the three components is taken from a pixel and widened: (p >> shift) & max,
// shifted up by pre, times mul, the high 16 bits of the product.
struct cWidening16 {
    std::uint32_t shift[3], max[3], pre[3], mul[3];
};

// Adds the widened components of n pixels to sums[k][x], in 16-bit lanes (the caller keeps the
// sums within them); on the AVX2 way sixteen pixels a step.
void AddWidenedComponents16(const std::uint16_t* row, int n, const cWidening16& widening, std::uint16_t* const sums[3]);

}  // namespace plat
