#pragma once
// The stage's measures: a stage is a grid of square blocks, surrounded on every side by a
// margin of blocks where objects may stand out of view. Every picture cell is one block.
#include <cstdint>

constexpr int kCell = 32;                              // a block's side, and a picture cell's, in pixels
constexpr int kMarginBlocks = 10;                      // one side's margin
constexpr int kBothMarginBlocks = 2 * kMarginBlocks;   // the margins of both sides of an axis together
constexpr int kScreenWidth = 640;                      // the part of the stage on show, in pixels
constexpr int kScreenHeight = 480;

// The block grid of a stage width x height blocks: (height + both margins) rows of 2^shift
// cells, shift the bit length of width + both margins - 1, so that a block's cell is
// column + (row << shift), margins included.
constexpr int BlockGridShift(std::int64_t width)
{
    int shift = 0;
    for (std::int64_t v = width + kBothMarginBlocks - 1; v > 0; v >>= 1) ++shift;
    return shift;
}
