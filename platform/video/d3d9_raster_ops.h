#pragma once
// Inside the pixel pipeline of our Direct3D device: the per-pixel steps that the triangle path
// and the rectangle path share, so that both give the same pixels.
#include <algorithm>
#include <cstdint>
#include "platform/video/d3d9_raster.h"

namespace plat {

// The values of the texture-stage operations, arguments and blend factors the device handles.
constexpr DWORD kTopDisable = 1, kTopSelect1 = 2, kTopSelect2 = 3, kTopModulate = 4, kTopModulate2x = 5,
                kTopModulate4x = 6, kTopAdd = 7, kTopAddSigned = 8, kTopAddSigned2x = 9, kTopSubtract = 10,
                kTopBlendFactorAlpha = 14;
constexpr DWORD kTaTexture = 2, kTaTFactor = 3;
constexpr DWORD kBlendZero = 1, kBlendOne = 2, kBlendSrcColor = 3, kBlendInvSrcColor = 4, kBlendSrcAlpha = 5,
                kBlendInvSrcAlpha = 6;

// Texture stage 0: the colour and alpha operations on their arguments.
DWORD ShadeTexel(const cRasterState& s, DWORD texel, DWORD diffuse);
// The blend of a shaded pixel into a target pixel (both ARGB).
DWORD BlendPixel(const cRasterState& s, DWORD src, DWORD dst);
// The ARGB texel at (tx, ty) with wrap addressing; opaque black without a texture.
DWORD TexelAt(const cPixelStore* texture, std::int64_t tx, std::int64_t ty);
int WrapCoordinate(std::int64_t t, int size);

// Inline: the span path takes three a row of every triangle.
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
// Texel index of pixel k of a span of `size` pixels drawn from texels [start, start + extent):
// floor(start + (k + 1/2) × extent / size + bias), in integers.
std::int64_t SpanTexel(std::int64_t start, std::int64_t extent, std::int64_t size, std::int64_t k);

// Positions in 1/256 pixel; pixel centres at whole coordinates.
struct cFixedPoint {
    std::int64_t x, y;
};

// A triangle set up for rasterising with edge functions in Int: its corners turned
// counter-clockwise, which of its edges keep the pixel centres on them (the top-left rule), and
// the pixel centres of its bounding box on the target. Edge i runs between the corners other
// than i, and its value at a pixel centre is twice the area of the triangle it makes there
// with the edge: every value is positive inside, and they sum to `area`.
template <class Int>
struct cTriangleSetup {
    struct P {
        Int x, y;
    };
    const cD3DVertex* vert[3];
    P p[3];
    Int area = 0;  // 0: nothing to draw
    bool incl[3] = {false, false, false};
    int minX = 0, maxX = -1, minY = 0, maxY = -1;
    bool oneColor = true;

    static Int Edge(const P& a, const P& b, Int px, Int py) { return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x); }
    Int EdgeAt(int i, Int px, Int py) const { return Edge(p[(i + 1) % 3], p[(i + 2) % 3], px, py); }
    // What edge i's value changes by from a pixel centre to the next on the right.
    Int EdgeStepX(int i) const { return -(p[(i + 2) % 3].y - p[(i + 1) % 3].y) * 256; }
    // Whether a value of edge i puts the pixel centre inside.
    bool Inside(int i, Int w) const { return w > 0 || (w == 0 && incl[i]); }

    cTriangleSetup(const cD3DVertex* const corners[3], const cFixedPoint q[3], int targetWidth, int targetHeight)
        : vert{corners[0], corners[1], corners[2]},
          p{{q[0].x, q[0].y}, {q[1].x, q[1].y}, {q[2].x, q[2].y}}
    {
        area = Edge(p[0], p[1], p[2].x, p[2].y);
        if (area == 0) return;
        if (area < 0) {
            std::swap(p[1], p[2]);
            std::swap(vert[1], vert[2]);
            area = -area;
        }
        auto topLeft = [](const P& a, const P& b) {
            const Int dy = b.y - a.y, dx = b.x - a.x;
            return dy < 0 || (dy == 0 && dx > 0);
        };
        incl[0] = topLeft(p[1], p[2]);
        incl[1] = topLeft(p[2], p[0]);
        incl[2] = topLeft(p[0], p[1]);
        auto ceilDiv256 = [](std::int64_t v) { return FloorDiv(v + 255, 256); };
        minX = static_cast<int>(std::max<std::int64_t>(0, ceilDiv256(std::min({q[0].x, q[1].x, q[2].x}))));
        maxX = static_cast<int>(std::min<std::int64_t>(targetWidth - 1, FloorDiv(std::max({q[0].x, q[1].x, q[2].x}), 256)));
        minY = static_cast<int>(std::max<std::int64_t>(0, ceilDiv256(std::min({q[0].y, q[1].y, q[2].y}))));
        maxY = static_cast<int>(std::min<std::int64_t>(targetHeight - 1, FloorDiv(std::max({q[0].y, q[1].y, q[2].y}), 256)));
        oneColor = vert[0]->color == vert[1]->color && vert[0]->color == vert[2]->color;
    }
};

// What the pixel whose edge values are w (converted to double) takes: its texel, before
// wrapping, and its colour. The one arithmetic of every triangle pixel, by whichever path.
struct cTriangleSample {
    std::int64_t tx, ty;
    DWORD color;
};
cTriangleSample SampleTriangle(const cD3DVertex* const vert[3], const double w[3], double area, double tw, double th,
                               bool oneColor);

// The pixels of a triangle within 64-bit edge values, drawn by spans: the same pixels as the
// per-pixel path.
void FillTriangleSpans(const cRasterState& s, const cTriangleSetup<std::int64_t>& t);

// The strip TL, BL, TR, BR of an axis-aligned rectangle of one colour on whole pixels and
// whole texels, drawn row by row; false when the strip is not such a rectangle.
bool DrawWholeRectangle(const cRasterState& s, const cD3DVertex* v);

// The rectangle path's rows, each on the vector way in force.
// What a row of n pixels of a texture format holds: kRowOpaque, kRowClear and kRowKeyed of
// d3d9_raster_rows.h.
BYTE AlphaKindOfRow(D3DFORMAT format, const BYTE* row, std::int64_t n);
// dst = (src | set) & keep over n pixels.
void SetAndKeepRow(const DWORD* __restrict src, DWORD* __restrict dst, int n, DWORD set, DWORD keep);
// n A1R5G5B5 texels made opaque into a row of a 16-bit target format.
void CopyMadeOpaque16(D3DFORMAT target, const std::uint16_t* __restrict src, std::uint16_t* __restrict dst, int n);
// The span path's look for a coordinate of n pixels near a texel edge, on fixed coordinates
// of 40 fraction bits already biased: true when one may come near (never false when one does).
bool SpanMayComeNearTexelEdge(std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, int n);

}  // namespace plat
