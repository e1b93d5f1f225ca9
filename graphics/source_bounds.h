#pragma once
// The part of a source surface a filter may read: the whole surface, or where a caller has put
// a picture that fills only part of the rectangle it asks for, the part it wrote.
#include <algorithm>
#include <cstdint>

#include "graphics/surface_data.h"

struct SOURCEBOUNDS {
    std::int64_t left, top, right, bottom;
};

// The surface's rectangle, cut to `within` when one is given.
inline SOURCEBOUNDS SourceBounds(const DDSURFACEDATA* surface, const RECT* within)
{
    SOURCEBOUNDS b{0, 0, surface->nWidth, surface->nHeight};
    if (!within) return b;
    b.left = std::max<std::int64_t>(b.left, within->left);
    b.top = std::max<std::int64_t>(b.top, within->top);
    b.right = std::min<std::int64_t>(b.right, within->right);
    b.bottom = std::min<std::int64_t>(b.bottom, within->bottom);
    return b;
}
