// The span path of our Direct3D device's triangles, through which turned and scaled quads are
// drawn, draws exactly the pixels of the per-pixel path: over angles, scales, positions,
// texture and target formats, stage operations, vertex colours and blend states, and where the
// texel coordinates fall on or next to texel edges.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>
#include "platform/video/d3d9.h"
#include "platform/video/d3d9_raster.h"

namespace {

using plat::cD3DVertex;
using plat::cPixelStore;

// Random pixels; opaque: every alpha 255.
void Scatter(cPixelStore& store, std::mt19937& random, bool opaque)
{
    const int bpp = plat::BytesPerPixel(store.format);
    for (int y = 0; y < store.nHeight; ++y)
        for (int x = 0; x < store.nWidth; ++x) {
            std::uint32_t argb = random();
            if (opaque) argb |= 0xFF000000u;
            else if (random() % 3 == 0) argb &= 0x00FFFFFFu;  // keyed pixels among translucent ones
            plat::WritePixel(store.Row(y) + x * bpp, bpp, bpp == 4 ? argb : plat::PackFromArgb(store.format, argb));
        }
}

// A picture of sw × sh texels from (su, sv) drawn w × h, turned by `degrees` about its centre
// put on (cx, cy), as the effects turn pictures (the strip TL, BL, TR, BR).
struct QUAD {
    double cx, cy, w, h, degrees;
    double su, sv, sw, sh;
};
void Turned(cD3DVertex* v, const QUAD& q, const cPixelStore& texture, const DWORD colors[4])
{
    const double t = q.degrees * 3.14159265358979323846 / 180.0, s = std::sin(t), c = std::cos(t);
    const double corners[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        const double dx = (corners[i][0] - 0.5) * q.w, dy = (corners[i][1] - 0.5) * q.h;
        v[i] = {static_cast<float>(q.cx - 0.5 + dx * c - dy * s), static_cast<float>(q.cy - 0.5 + dx * s + dy * c), 0, 1,
                colors[i], static_cast<float>((q.su + corners[i][0] * q.sw) / texture.nWidth),
                static_cast<float>((q.sv + corners[i][1] * q.sh) / texture.nHeight)};
    }
}

struct DRAWN {
    std::vector<BYTE> spans, perPixel;
};
DRAWN DrawBothWays(plat::cRasterState s, const cPixelStore& before, const cD3DVertex* v)
{
    cPixelStore a = before, b = before;
    s.target = &a;
    plat::DrawTriangle(s, v[0], v[1], v[2]);
    plat::DrawTriangle(s, v[1], v[2], v[3]);
    s.target = &b;
    plat::DrawTrianglePerPixel(s, v[0], v[1], v[2]);
    plat::DrawTrianglePerPixel(s, v[1], v[2], v[3]);
    return {std::vector<BYTE>(a.bytes.data(), a.bytes.data() + a.nPitch * a.nHeight),
            std::vector<BYTE>(b.bytes.data(), b.bytes.data() + b.nPitch * b.nHeight)};
}

TEST(D3DRasterSpans, TurnedAndScaledQuadsDrawWhatThePerPixelPathDraws)
{
    std::mt19937 random(20261213);
    const D3DFORMAT targets[] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5};
    const D3DFORMAT textures[] = {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};
    const DWORD ops[] = {D3DTOP_DISABLE, D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE, D3DTOP_ADD, D3DTOP_SUBTRACT};
    const DWORD args[] = {D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTA_TFACTOR};
    const DWORD colors[] = {0xFFFFFFFF, 0x80FFFFFF, 0x00FFFFFF, 0xFF204080, 0x7F10E0C0};
    const double angles[] = {0, 90, 180, 270, 45, -45, 30, 1, -0.25, 133.7};
    std::size_t bytesChanged = 0;
    for (int round = 0; round < 3000; ++round) {
        cPixelStore texture(8 + static_cast<int>(random() % 40), 8 + static_cast<int>(random() % 24), textures[random() % 4]);
        Scatter(texture, random, round % 3 == 0);
        cPixelStore target(48 + static_cast<int>(random() % 20), 36 + static_cast<int>(random() % 12), targets[random() % 5]);
        Scatter(target, random, false);
        plat::cRasterState s;
        s.texture = round % 19 == 0 ? nullptr : &texture;
        if (round % 2 == 0) {
            // As the effects draw: texture colour by the vertex colour, alpha by one of both.
            s.colorOp = D3DTOP_MODULATE, s.colorArg1 = D3DTA_TEXTURE, s.colorArg2 = D3DTA_DIFFUSE;
            s.alphaOp = round % 4 == 0 ? D3DTOP_DISABLE : D3DTOP_MODULATE, s.alphaArg1 = D3DTA_TEXTURE, s.alphaArg2 = D3DTA_DIFFUSE;
        } else {
            s.colorOp = ops[random() % 6], s.alphaOp = ops[random() % 6];
            s.colorArg1 = args[random() % 3], s.colorArg2 = args[random() % 3];
            s.alphaArg1 = args[random() % 3], s.alphaArg2 = args[random() % 3];
        }
        s.textureFactor = colors[random() % 5];
        s.blend = round % 7 != 0;
        if (round % 11 == 0) s.srcBlend = D3DBLEND_ONE, s.destBlend = D3DBLEND_INVSRCALPHA;
        DWORD quadColors[4];
        quadColors[0] = round % 2 == 0 && round % 8 < 4 ? 0xFFFFFFFF : colors[random() % 5];
        for (int i = 1; i < 4; ++i) quadColors[i] = round % 5 == 4 ? colors[random() % 5] : quadColors[0];
        // Angles of every kind, whole and half texel scales and any other; positions on, across
        // and off the target's edges; source rectangles inside the texture and beyond it (wrapped).
        const double angle = round % 3 == 0 ? angles[random() % 10] : static_cast<double>(random() % 72000) / 100.0 - 360.0;
        const double scales[] = {1, 2, 0.5, 3, 1.0 / 3, 0.37 + static_cast<double>(random() % 300) / 100.0};
        const double scale = scales[random() % 6];
        QUAD q;
        q.degrees = angle;
        q.w = 2 + static_cast<double>(random() % 60), q.h = 2 + static_cast<double>(random() % 50);
        q.cx = static_cast<double>(random() % 80) - 16 + (round % 4 == 0 ? 0.5 : 0), q.cy = static_cast<double>(random() % 60) - 12;
        q.sw = q.w / scale * (random() % 5 == 0 ? -1 : 1), q.sh = q.h / scale * (random() % 6 == 0 ? -1 : 1);
        q.su = static_cast<double>(random() % 40) - (round % 5 == 0 ? 20 : 0);
        q.sv = static_cast<double>(random() % 30) - (round % 5 == 0 ? 15 : 0);
        if (round % 9 == 0) q.su += 4096.0 * texture.nWidth, q.sv -= 4096.0 * texture.nHeight;  // far away, wrapped
        cD3DVertex v[4];
        Turned(v, q, texture, quadColors);
        const DRAWN drawn = DrawBothWays(s, target, v);
        for (std::size_t i = 0; i < drawn.spans.size(); ++i) bytesChanged += drawn.spans[i] != target.bytes.data()[i];
        ASSERT_EQ(drawn.spans, drawn.perPixel) << "round " << round << " target " << target.format << " texture "
                                               << texture.format << " angle " << angle << " scale " << scale << " ops "
                                               << s.colorOp << "/" << s.alphaOp;
    }
    EXPECT_GT(bytesChanged, 1000000u) << "the quads reach the targets";
}

// Where a pixel centre's texel coordinate lies on a texel edge less the 1/4096 of the texel
// rule, the per-pixel path's rounding decides the texel, and the span path must defer to it:
// quads whose corners lie on whole pixels and whose texel coordinates start 1/4096 (or a few
// hundred-millionths) short of a texel edge, unturned, turned by quarter and eighth turns and
// by a third of a right angle, at scales that put pixel centres on such edges.
TEST(D3DRasterSpans, CoordinatesOnATexelEdgeTakeThePerPixelRounding)
{
    std::mt19937 random(7);
    cPixelStore texture(64, 32, D3DFMT_A8R8G8B8);
    Scatter(texture, random, true);
    const double shorts[] = {1.0 / 4096, 1.0 / 4096 + 1e-7, 1.0 / 4096 - 1e-7, 1e-9, 0};
    const double scales[] = {1, 2, 0.5, 3, 1.0 / 3};
    int cases = 0;
    for (const D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
        for (double angle : {0.0, 90.0, 180.0, 270.0, 45.0, -45.0, 135.0, 30.0})
            for (double shortBy : shorts)
                for (double scale : scales) {
                    cPixelStore target(40, 40, format);
                    Scatter(target, random, true);
                    plat::cRasterState s;
                    s.texture = &texture;
                    s.colorOp = D3DTOP_MODULATE, s.colorArg1 = D3DTA_TEXTURE, s.colorArg2 = D3DTA_DIFFUSE;
                    s.alphaOp = D3DTOP_DISABLE;
                    // Corners on pixel centres (no half-pixel offset): the centres' coordinates
                    // are whole multiples of 1 / scale texels from the start.
                    QUAD q{20.5, 20.5, 32, 32, angle, 3 - shortBy, 5 - shortBy, 32 / scale, 32 / scale};
                    const DWORD white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
                    cD3DVertex v[4];
                    Turned(v, q, texture, white);
                    const DRAWN drawn = DrawBothWays(s, target, v);
                    ASSERT_EQ(drawn.spans, drawn.perPixel) << "format " << format << " angle " << angle << " short by "
                                                           << shortBy << " scale " << scale;
                    ++cases;
                }
    EXPECT_EQ(cases, 2 * 8 * 5 * 5);
}

}  // namespace
