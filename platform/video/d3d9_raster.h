#pragma once
// The pixel pipeline of our Direct3D device: triangles of pre-transformed vertices with one
// colour and one texture coordinate pair, sampled at integer pixel centres with point
// sampling and wrap addressing, combined by texture stage 0 and blended into the target.
#include <cstddef>
#include "platform/video/d3d9_base.h"

namespace plat {

// Vertex of FVF XYZRHW | DIFFUSE | TEX1 (28 bytes).
struct cD3DVertex {
    float x, y, z, rhw;
    DWORD color;
    float u, v;
};
static_assert(sizeof(cD3DVertex) == 28);

struct cRasterState {
    cPixelStore* target = nullptr;
    const cPixelStore* texture = nullptr;  // null: texture reads give opaque black
    DWORD colorOp = 4, colorArg1 = 2, colorArg2 = 0;
    DWORD alphaOp = 2, alphaArg1 = 2, alphaArg2 = 0;
    DWORD textureFactor = 0xFFFFFFFF;
    bool blend = true;
    DWORD srcBlend = 5, destBlend = 6;
};

// Draws a triangle strip of count vertices (count - 2 triangles). A strip of four vertices
// forming an axis-aligned rectangle on whole pixels and whole texels takes an integer path
// with the same results as the general one.
void DrawTriangleStrip(const cRasterState& state, const cD3DVertex* vertices, int count);
// A triangle within reach of 64-bit edge values (every one on or near the target) is drawn by
// spans, each row's pixels found from its edges, its texels stepped along the row and checked
// against the per-pixel arithmetic wherever they come near a texel edge.
void DrawTriangle(const cRasterState& state, const cD3DVertex& a, const cD3DVertex& b, const cD3DVertex& c);
// The same pixels found and sampled one by one over the bounding box: the general path that the
// span path must match.
void DrawTrianglePerPixel(const cRasterState& state, const cD3DVertex& a, const cD3DVertex& b, const cD3DVertex& c);

// A rectangle of the texture drawn unscaled: w × h texels from (sx, sy) to (x, y).
struct cPlainRectangle {
    int x, y, w, h, sx, sy;
};
// Draws each rectangle as the quad of it at its own size would (DrawTriangleStrip), without a
// quad's set-up for each, where the state copies texels as they are or made opaque. False,
// having drawn nothing, where it does not, or where a rectangle leaves the texture or the target.
bool DrawPlainRectangles(const cRasterState& state, DWORD diffuse, const cPlainRectangle* rects, std::size_t n);

// Whether texture stage 0 takes the texture as an argument of an operation it performs: when
// it does not, the pixels do not depend on the texture, which then need not be read at all.
bool StageReadsTexture(const cRasterState& s);

// Whether every texel of the texture has alpha 255 (from the note of its rows' alpha, taken
// again only when its pixels changed); false for an empty texture.
bool TextureIsOpaque(const cPixelStore& texture);

// The arithmetic shared by both paths, exposed for tests.
inline DWORD Modulate(DWORD a, DWORD b) { return (a * b + 127) / 255; }
inline DWORD BlendChannel(DWORD s, DWORD d, DWORD a) { return (s * a + d * (255 - a) + 127) / 255; }

}  // namespace plat
