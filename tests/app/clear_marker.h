#pragma once
// The clear's result window in a dumped frame: it stands at (336, 240), one row of 16 pixels a
// result kind, and each row that ranks starts with the marker of the icon sheet (the cell at
// (16, 48) of "bmp\Accessory.bmp", beside the life icon).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/video/bmp_reader.h"

namespace qbtest {

inline constexpr int kClearPanelX = 336, kClearPanelY = 240, kClearPanelRow = 16;

// How many of the marker's opaque pixels stand in the frame (640 wide) at (x, y); `opaque` gets
// their count.
inline int ClearMarkerPixelsAt(const std::vector<std::uint32_t>& frame, const plat::cBmpImage& icons, int x, int y,
                               int& opaque)
{
    int matched = 0;
    opaque = 0;
    for (int dy = 0; dy < kClearPanelRow; ++dy)
        for (int dx = 0; dx < kClearPanelRow; ++dx) {
            const int sx = 16 + dx, sy = 48 + dy;
            if (icons.indices[static_cast<std::size_t>(sy * icons.nWidth + sx)] == 0) continue;
            ++opaque;
            const std::uint32_t shown = frame[static_cast<std::size_t>(y + dy) * 640 + x + dx] & 0xFFFFFFu;
            matched += shown == (icons.Pixel(sx, sy) & 0xFFFFFFu) ? 1 : 0;
        }
    return matched;
}

}  // namespace qbtest
