#pragma once
// Finding a cell of one of the game's palette pictures in a dumped frame of 640 x 480: the
// cell shows where every one of its opaque pixels (index 0 is transparent) has its colour.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/video/bmp_reader.h"

namespace qbtest {

struct PICTURECELL {
    int x, y, w, h;   // the cell in the picture
    bool mirrored;    // drawn left-right mirrored, as a chara or a sword facing right
};

// The picture of the game folder `game` at program path `path` (empty when it cannot be read).
inline plat::cBmpImage GamePicture(const std::filesystem::path& game, const char* path)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(game);
    plat::cBmpImage image;
    if (!plat::ReadBmpFile(path, image)) image = plat::cBmpImage();
    std::filesystem::current_path(before);
    return image;
}

inline bool CellShownAt(const std::vector<std::uint32_t>& frame, const plat::cBmpImage& image, const PICTURECELL& cell,
                        int x, int y)
{
    if (frame.size() != 640u * 480u || image.indices.empty() || x < 0 || y < 0 || x + cell.w > 640 || y + cell.h > 480)
        return false;
    int opaque = 0;
    for (int cy = 0; cy < cell.h; ++cy)
        for (int cx = 0; cx < cell.w; ++cx) {
            const int sx = cell.x + (cell.mirrored ? cell.w - 1 - cx : cx), sy = cell.y + cy;
            if (image.indices[static_cast<std::size_t>(sy * image.nWidth + sx)] == 0) continue;
            ++opaque;
            if ((frame[static_cast<std::size_t>((y + cy) * 640 + x + cx)] & 0xFFFFFFu) != image.Pixel(sx, sy)) return false;
        }
    return opaque > 0;
}

// Whether the cell shows with its top-left corner anywhere in [x0, x1) x [y0, y1).
inline bool CellShownWithin(const std::vector<std::uint32_t>& frame, const plat::cBmpImage& image,
                            const PICTURECELL& cell, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (CellShownAt(frame, image, cell, x, y)) return true;
    return false;
}

}  // namespace qbtest
