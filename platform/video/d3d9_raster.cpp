#include "platform/video/d3d9_raster.h"

#include "platform/video/d3d9_raster_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace plat {
namespace {

// Texel coordinates are taken as floor(t + 1/4096) of the exact coordinate t, so that the
// floating-point path and the integer path agree on values that fall exactly on a texel edge.
constexpr double kTexelBias = 1.0 / 4096.0;

DWORD Channel(DWORD c, int shift) { return (c >> shift) & 0xFF; }

DWORD Operate(DWORD op, DWORD a, DWORD b)
{
    int r;
    switch (op) {
    case kTopSelect1: return a;
    case kTopSelect2: return b;
    case kTopModulate: return Modulate(a, b);
    case kTopModulate2x: return std::min<DWORD>(255, 2 * Modulate(a, b));
    case kTopModulate4x: return std::min<DWORD>(255, 4 * Modulate(a, b));
    case kTopAdd: return std::min<DWORD>(255, a + b);
    case kTopAddSigned: r = static_cast<int>(a + b) - 128; return static_cast<DWORD>(std::clamp(r, 0, 255));
    case kTopAddSigned2x: r = 2 * (static_cast<int>(a + b) - 128); return static_cast<DWORD>(std::clamp(r, 0, 255));
    case kTopSubtract: return a > b ? a - b : 0;
    default: return a;
    }
}

// One channel of an operation; the factor blend weighs its arguments by the texture
// factor's alpha: (a × f + b × (255 − f) + 127) / 255.
DWORD OperateChannel(const cRasterState& s, DWORD op, DWORD a, DWORD b)
{
    if (op == kTopBlendFactorAlpha) {
        const DWORD f = s.textureFactor >> 24;
        return (a * f + b * (255 - f) + 127) / 255;
    }
    return Operate(op, a, b);
}

DWORD Argument(DWORD selector, DWORD texel, DWORD diffuse, DWORD factor)
{
    switch (selector & 0xF) {
    case kTaTexture: return texel;
    case kTaTFactor: return factor;
    default: return diffuse;  // diffuse, and the current colour of stage 0
    }
}

// Texture stage 0: the colour and alpha operations on their arguments.
DWORD ShadeImpl(const cRasterState& s, DWORD texel, DWORD diffuse)
{
    DWORD out = 0;
    if (s.colorOp == kTopDisable) {
        out = diffuse & 0xFFFFFF;
    } else {
        DWORD a = Argument(s.colorArg1, texel, diffuse, s.textureFactor);
        DWORD b = Argument(s.colorArg2, texel, diffuse, s.textureFactor);
        for (int shift = 0; shift < 24; shift += 8) out |= OperateChannel(s, s.colorOp, Channel(a, shift), Channel(b, shift)) << shift;
    }
    if (s.alphaOp == kTopDisable) {
        out |= diffuse & 0xFF000000u;
    } else {
        DWORD a = Argument(s.alphaArg1, texel, diffuse, s.textureFactor);
        DWORD b = Argument(s.alphaArg2, texel, diffuse, s.textureFactor);
        out |= OperateChannel(s, s.alphaOp, Channel(a, 24), Channel(b, 24)) << 24;
    }
    return out;
}

// An operation reads its first argument unless it selects the second, its second unless it
// selects the first; a disabled one reads neither.
bool OperationReadsTexture(DWORD op, DWORD arg1, DWORD arg2)
{
    if (op == kTopDisable) return false;
    return (op != kTopSelect2 && (arg1 & 0xF) == kTaTexture) || (op != kTopSelect1 && (arg2 & 0xF) == kTaTexture);
}

DWORD Factor(DWORD blend, DWORD srcChannel, DWORD srcAlpha)
{
    switch (blend) {
    case kBlendZero: return 0;
    case kBlendOne: return 255;
    case kBlendSrcColor: return srcChannel;
    case kBlendInvSrcColor: return 255 - srcChannel;
    case kBlendSrcAlpha: return srcAlpha;
    case kBlendInvSrcAlpha: return 255 - srcAlpha;
    default: return 255;
    }
}

DWORD BlendImpl(const cRasterState& s, DWORD src, DWORD dst)
{
    if (!s.blend) return src;
    const DWORD a = src >> 24;
    if (s.srcBlend == kBlendSrcAlpha && s.destBlend == kBlendInvSrcAlpha) {
        DWORD out = 0;
        for (int shift = 0; shift < 32; shift += 8) out |= BlendChannel(Channel(src, shift), Channel(dst, shift), a) << shift;
        return out;
    }
    DWORD out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        DWORD sc = Channel(src, shift), dc = Channel(dst, shift);
        DWORD v = (sc * Factor(s.srcBlend, sc, a) + dc * Factor(s.destBlend, sc, a) + 127) / 255;
        out |= std::min<DWORD>(v, 255) << shift;
    }
    return out;
}

// Writes one shaded pixel into the target through its format.
class cPixelWriter {
public:
    explicit cPixelWriter(const cRasterState& s) : m_s(s), m_nBpp(BytesPerPixel(s.target->format)) {}
    void Put(int x, int y, DWORD texel, DWORD diffuse)
    {
        BYTE* at = m_s.target->Row(y) + x * m_nBpp;
        const D3DFORMAT format = m_s.target->format;
        DWORD src = ShadeImpl(m_s, texel, diffuse);
        DWORD dst = m_s.blend ? UnpackToArgb(format, ReadPixel(at, m_nBpp)) : 0;
        WritePixel(at, m_nBpp, PackFromArgb(format, BlendImpl(m_s, src, dst)));
    }

private:
    const cRasterState& m_s;
    int m_nBpp;
};

int Wrap(std::int64_t t, int size) { return static_cast<int>(((t % size) + size) % size); }

DWORD Texel(const cPixelStore* texture, std::int64_t tx, std::int64_t ty)
{
    if (!texture) return 0xFF000000u;
    const int bpp = BytesPerPixel(texture->format);
    const BYTE* at = texture->Row(Wrap(ty, texture->nHeight)) + Wrap(tx, texture->nWidth) * bpp;
    return UnpackToArgb(texture->format, ReadPixel(at, bpp));
}

}  // namespace

DWORD ShadeTexel(const cRasterState& s, DWORD texel, DWORD diffuse) { return ShadeImpl(s, texel, diffuse); }
bool StageReadsTexture(const cRasterState& s)
{
    return OperationReadsTexture(s.colorOp, s.colorArg1, s.colorArg2) ||
           OperationReadsTexture(s.alphaOp, s.alphaArg1, s.alphaArg2);
}
DWORD BlendPixel(const cRasterState& s, DWORD src, DWORD dst) { return BlendImpl(s, src, dst); }
DWORD TexelAt(const cPixelStore* texture, std::int64_t tx, std::int64_t ty) { return Texel(texture, tx, ty); }
int WrapCoordinate(std::int64_t t, int size) { return Wrap(t, size); }

std::int64_t SpanTexel(std::int64_t start, std::int64_t extent, std::int64_t size, std::int64_t k)
{
    return FloorDiv(4096 * (2 * start * size + (2 * k + 1) * extent) + 2 * size, 4096 * 2 * size);
}

cTriangleSample SampleTriangle(const cD3DVertex* const vert[3], const double w[3], double area, double tw, double th,
                               bool oneColor)
{
    const double l0 = w[0] / area, l1 = w[1] / area, l2 = w[2] / area;
    const double u = (l0 * vert[0]->u + l1 * vert[1]->u + l2 * vert[2]->u) * tw;
    const double t = (l0 * vert[0]->v + l1 * vert[1]->v + l2 * vert[2]->v) * th;
    DWORD color = vert[0]->color;
    if (!oneColor) {
        color = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            double c = l0 * Channel(vert[0]->color, shift) + l1 * Channel(vert[1]->color, shift) + l2 * Channel(vert[2]->color, shift);
            color |= static_cast<DWORD>(std::clamp(std::lround(c), 0L, 255L)) << shift;
        }
    }
    return {static_cast<std::int64_t>(std::floor(u + kTexelBias)), static_cast<std::int64_t>(std::floor(t + kTexelBias)), color};
}

namespace {

// Edge products of positions within this bound fit in 64 bits: a difference stays under 2^31,
// a product under 2^62 and the difference of two products under 2^63.
constexpr std::int64_t kNarrowBound = std::int64_t{1} << 30;
// Farther positions are held at this bound (2^52 pixels, where a float no longer has whole
// pixels), so that the 128-bit products stay far from overflowing too.
constexpr double kWideBound = 4503599627370496.0 * 256.0;

// Rasterises pixel by pixel over the bounding box, with edge functions in Int: 64 bits for
// every triangle on or near the target, 128 bits when a vertex lies far off it. Flattened so
// that the texel fetch and the pixel writer stay inlined.
template <class Int>
[[gnu::flatten]] void FillTrianglePerPixel(const cRasterState& s, const cTriangleSetup<Int>& t)
{
    if (t.area == 0) return;
    const double tw = s.texture ? s.texture->nWidth : 1, th = s.texture ? s.texture->nHeight : 1;
    const double area = static_cast<double>(t.area);
    cPixelWriter writer(s);
    for (int y = t.minY; y <= t.maxY; ++y) {
        for (int x = t.minX; x <= t.maxX; ++x) {
            const Int px = Int{x} * 256, py = Int{y} * 256;
            const Int w[3] = {t.EdgeAt(0, px, py), t.EdgeAt(1, px, py), t.EdgeAt(2, px, py)};
            if (!t.Inside(0, w[0]) || !t.Inside(1, w[1]) || !t.Inside(2, w[2])) continue;
            const double wd[3] = {static_cast<double>(w[0]), static_cast<double>(w[1]), static_cast<double>(w[2])};
            const cTriangleSample sample = SampleTriangle(t.vert, wd, area, tw, th, t.oneColor);
            writer.Put(x, y, Texel(s.texture, sample.tx, sample.ty), sample.color);
        }
    }
}

// Draws a triangle by spans or pixel by pixel; a triangle with a corner beyond 64-bit edge
// values always pixel by pixel.
void DrawTriangleWith(const cRasterState& s, const cD3DVertex& va, const cD3DVertex& vb, const cD3DVertex& vc, bool spans)
{
    const cD3DVertex* vert[3] = {&va, &vb, &vc};
    cFixedPoint p[3];
    bool narrow = true;
    for (int i = 0; i < 3; ++i) {
        const double x = vert[i]->x * 256.0, y = vert[i]->y * 256.0;
        if (!std::isfinite(x) || !std::isfinite(y)) return;  // no position, nothing to draw
        p[i] = {std::llround(std::clamp(x, -kWideBound, kWideBound)), std::llround(std::clamp(y, -kWideBound, kWideBound))};
        narrow = narrow && std::max(std::abs(p[i].x), std::abs(p[i].y)) < kNarrowBound;
    }
    const int w = s.target->nWidth, h = s.target->nHeight;
    if (!narrow) FillTrianglePerPixel(s, cTriangleSetup<__int128>(vert, p, w, h));
    else if (spans) FillTriangleSpans(s, cTriangleSetup<std::int64_t>(vert, p, w, h));
    else FillTrianglePerPixel(s, cTriangleSetup<std::int64_t>(vert, p, w, h));
}

}  // namespace

void DrawTriangle(const cRasterState& s, const cD3DVertex& a, const cD3DVertex& b, const cD3DVertex& c)
{
    DrawTriangleWith(s, a, b, c, true);
}

void DrawTrianglePerPixel(const cRasterState& s, const cD3DVertex& a, const cD3DVertex& b, const cD3DVertex& c)
{
    DrawTriangleWith(s, a, b, c, false);
}

void DrawTriangleStrip(const cRasterState& s, const cD3DVertex* vertices, int count)
{
    if (!s.target || count < 3) return;
    if (count == 4 && DrawWholeRectangle(s, vertices)) return;
    for (int i = 0; i + 2 < count; ++i) DrawTriangle(s, vertices[i], vertices[i + 1], vertices[i + 2]);
}

}  // namespace plat
