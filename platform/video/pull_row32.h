#pragma once
// A row of 32-bit pixels pulled toward one colour by a weight of 256ths (the DirectDraw fade's
// step): each colour byte becomes (x × w + colour × (256 − w)) >> 8, and the fourth byte of the
// target is kept. The widest vector way of this processor is taken, with the same results.
#include <cstdint>

namespace plat {

// n pixels of `from` pulled toward `colour` (0x00RRGGBB) by `weight` (0 to 256) into `to`.
void PullRow32(const std::uint32_t* from, std::uint32_t* to, int n, std::uint32_t weight, std::uint32_t colour);
// The same with the fourth byte of `from`, where the caller knows the target's to be the same:
// the target is only written, never read.
void PullRow32Over(const std::uint32_t* from, std::uint32_t* to, int n, std::uint32_t weight, std::uint32_t colour);

}  // namespace plat
