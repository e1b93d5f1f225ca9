// A quad that takes no texel (a fade's black quad, a fill) shades every pixel alike: what it
// leaves in each target format must be what the device's arithmetic gives pixel by pixel,
// written here from that arithmetic (channels widened, blended by source alpha, narrowed by
// truncation) over every 16-bit value and a spread of 32-bit ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>
#include "platform/video/d3d9.h"
#include "platform/video/d3d9_raster.h"
#include "raster_test_support.h"
#include "tests/support/vector_ways.h"

namespace {

using plat::cD3DVertex;
using plat::cPixelStore;

constexpr int kSide = 256;  // 65,536 pixels: every 16-bit value once

std::uint32_t Widen(std::uint32_t c, int bits) { return bits == 5 ? (c << 3) | (c >> 2) : bits == 6 ? (c << 2) | (c >> 4) : c; }

// The ARGB a target pixel reads as, and the pixel an ARGB value is written as.
std::uint32_t Unpack(D3DFORMAT f, std::uint32_t p)
{
    switch (f) {
    case D3DFMT_A8R8G8B8: return p;
    case D3DFMT_X8R8G8B8: return 0xFF000000u | p;
    case D3DFMT_R5G6B5: return 0xFF000000u | Widen(p >> 11, 5) << 16 | Widen((p >> 5) & 63, 6) << 8 | Widen(p & 31, 5);
    default: {
        const std::uint32_t a = f == D3DFMT_X1R5G5B5 || (p & 0x8000) ? 255 : 0;
        return a << 24 | Widen((p >> 10) & 31, 5) << 16 | Widen((p >> 5) & 31, 5) << 8 | Widen(p & 31, 5);
    }
    }
}
std::uint32_t Pack(D3DFORMAT f, std::uint32_t c)
{
    const std::uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    switch (f) {
    case D3DFMT_A8R8G8B8: return c;
    case D3DFMT_X8R8G8B8: return c & 0xFFFFFFu;
    case D3DFMT_R5G6B5: return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case D3DFMT_X1R5G5B5: return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    default: return (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    }
}
std::uint32_t Blend(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t a = s >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((((s >> shift) & 255) * a + ((d >> shift) & 255) * (255 - a) + 127) / 255) << shift;
    return out;
}

std::uint32_t Read(const cPixelStore& s, int x, int y, int bpp)
{
    std::uint32_t v = 0;
    std::memcpy(&v, s.Row(y) + x * bpp, static_cast<std::size_t>(bpp));
    return v;
}

// Stage 0 taking colour and alpha from the vertex colour alone, as the fade's quad draws.
plat::cRasterState DiffuseState(cPixelStore& target, bool blend)
{
    plat::cRasterState s;
    s.target = &target;
    s.colorOp = D3DTOP_SELECTARG2;
    s.colorArg2 = D3DTA_DIFFUSE;
    s.alphaOp = D3DTOP_SELECTARG2;
    s.alphaArg2 = D3DTA_DIFFUSE;
    s.blend = blend;
    return s;
}

// The texture of s drawn whole, at its own size, at (3, 2) onto target, as the per-pixel path
// draws it onto a copy of the target before.
void ExpectThePerPixelPathsPixels(plat::cRasterState s, cPixelStore& target, DWORD diffuse)
{
    cPixelStore perPixel = target;
    cD3DVertex v[4];
    qbtest::Quad(v, 3, 2, static_cast<float>(s.texture->nWidth), static_cast<float>(s.texture->nHeight), 0, 0, 1, 1, diffuse);
    s.target = &target;
    plat::DrawTriangleStrip(s, v, 4);
    s.target = &perPixel;
    plat::DrawTrianglePerPixel(s, v[0], v[1], v[2]);
    plat::DrawTrianglePerPixel(s, v[1], v[2], v[3]);
    const std::vector<BYTE> got(target.bytes.begin(), target.bytes.end()), expected(perPixel.bytes.begin(), perPixel.bytes.end());
    EXPECT_EQ(got, expected);
}

TEST(D3DRasterOneColour, AQuadWithoutTexelsWritesWhatEachPixelsArithmeticGives)
{
    const D3DFORMAT formats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5};
    // The fade's black at several strengths and a fill's colours: opaque, clear, nearly either.
    const DWORD colours[] = {0x80000000u, 0xFF000000u, 0x00000000u, 0x01FFFFFFu, 0xFE102030u, 0x7FC08040u, 0xB3FFFFFFu};
    for (const D3DFORMAT format : formats)
        for (const DWORD colour : colours)
            for (const bool blend : {true, false}) {
                const int bpp = plat::BytesPerPixel(format);
                cPixelStore target(kSide, kSide, format);
                for (int y = 0; y < kSide; ++y)
                    for (int x = 0; x < kSide; ++x) {
                        const std::uint32_t i = static_cast<std::uint32_t>(y * kSide + x);
                        // Every 16-bit value; at 32 bits every byte value in every channel.
                        const std::uint32_t p = bpp == 2 ? i : (i * 0x9E3779B1u) ^ (i << 24) ^ i;
                        const std::uint32_t stored = format == D3DFMT_X8R8G8B8 ? p & 0xFFFFFFu : p;
                        std::memcpy(target.Row(y) + x * bpp, &stored, static_cast<std::size_t>(bpp));
                    }
                const cPixelStore before = target;
                const plat::cRasterState s = DiffuseState(target, blend);
                cD3DVertex v[4];
                // All but a border of one pixel, which must stay as it was.
                qbtest::Quad(v, 1, 1, kSide - 2, kSide - 2, 0, 0, 0, 0, colour);
                plat::DrawTriangleStrip(s, v, 4);
                int wrong = 0;
                for (int y = 0; y < kSide && wrong < 5; ++y)
                    for (int x = 0; x < kSide && wrong < 5; ++x) {
                        const std::uint32_t old = Read(before, x, y, bpp);
                        const bool inside = x >= 1 && y >= 1 && x < kSide - 1 && y < kSide - 1;
                        const std::uint32_t expected =
                            !inside ? old : Pack(format, blend ? Blend(colour, Unpack(format, old)) : colour);
                        const std::uint32_t got = Read(target, x, y, bpp);
                        if (got == expected) continue;
                        ++wrong;
                        ADD_FAILURE() << "format " << format << " colour " << std::hex << colour << " blend " << blend
                                      << " at " << std::dec << x << "," << y << ": " << std::hex << got << " instead of "
                                      << expected << " over " << old;
                    }
            }
}

// The fade's black quad and other colours of alpha 1 to 254 over every 16-bit value, in each
// 16-bit format and each way the processor has of looking up a row: the pixels must be those of
// the per-pixel path, which shades and blends each pixel on its own.
TEST(D3DRasterOneColour, AOneColourQuadOverEverySixteenBitValueDrawsWhatThePerPixelPathDraws)
{
    const DWORD colours[] = {0x01000000u, 0x02FFFFFFu, 0x40102030u, 0x7F000000u, 0x80000000u, 0xB3C08040u, 0xFEFFFFFFu};
    qbtest::ForEachVectorWay([&] {
        for (const D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5})
            for (const DWORD colour : colours) {
                cPixelStore target(kSide, kSide, format);
                for (int y = 0; y < kSide; ++y)
                    for (int x = 0; x < kSide; ++x) {
                        const std::uint16_t p = static_cast<std::uint16_t>(y * kSide + x);
                        std::memcpy(target.Row(y) + 2 * x, &p, 2);
                    }
                cPixelStore perPixel = target;
                cD3DVertex v[4];
                // All but a border of one pixel, so that the rows end at an odd place.
                qbtest::Quad(v, 1, 1, kSide - 2, kSide - 2, 0, 0, 0, 0, colour);
                plat::DrawTriangleStrip(DiffuseState(target, true), v, 4);
                plat::DrawTrianglePerPixel(DiffuseState(perPixel, true), v[0], v[1], v[2]);
                plat::DrawTrianglePerPixel(DiffuseState(perPixel, true), v[1], v[2], v[3]);
                int wrong = 0;
                for (int y = 0; y < kSide && wrong < 5; ++y)
                    for (int x = 0; x < kSide && wrong < 5; ++x) {
                        const std::uint32_t got = Read(target, x, y, 2), expected = Read(perPixel, x, y, 2);
                        if (got == expected) continue;
                        ++wrong;
                        ADD_FAILURE() << "format " << format << " colour " << std::hex << colour << " over "
                                      << (y * kSide + x) << ": " << got << " instead of " << expected;
                    }
            }
    });
}

// A picture drawn with its alpha disabled or taken from the vertex colour: every texel takes
// one alpha, so the rows are shaded in one loop; the pixels must be the per-pixel path's.
TEST(D3DRasterOneColour, APictureWithOneAlphaDrawsWhatThePerPixelPathDraws)
{
    const D3DFORMAT textures[] = {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5};
    const D3DFORMAT targets[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5};
    struct STAGE {
        DWORD alphaOp, diffuse;
    } stages[] = {{D3DTOP_DISABLE, 0xFFFFFFFFu}, {D3DTOP_DISABLE, 0x80FFFFFFu}, {D3DTOP_SELECTARG2, 0x40FFFFFFu},
                  {D3DTOP_SELECTARG2, 0x00FFFFFFu}};
    for (const D3DFORMAT textureFormat : textures)
        for (const D3DFORMAT targetFormat : targets)
            for (const STAGE& stage : stages) {
                const int tb = plat::BytesPerPixel(textureFormat), gb = plat::BytesPerPixel(targetFormat);
                cPixelStore texture(40, 12, textureFormat), target(48, 16, targetFormat);
                std::uint32_t seed = 12345;
                auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
                for (int y = 0; y < texture.nHeight; ++y)
                    for (int x = 0; x < texture.nWidth; ++x) {
                        const std::uint32_t v = next();
                        std::memcpy(texture.Row(y) + x * tb, &v, static_cast<std::size_t>(tb));
                    }
                for (int y = 0; y < target.nHeight; ++y)
                    for (int x = 0; x < target.nWidth; ++x) {
                        const std::uint32_t v = next() & (targetFormat == D3DFMT_X8R8G8B8 ? 0xFFFFFFu : 0xFFFFFFFFu);
                        std::memcpy(target.Row(y) + x * gb, &v, static_cast<std::size_t>(gb));
                    }
                plat::cRasterState s;
                s.texture = &texture;
                s.colorOp = D3DTOP_SELECTARG1;
                s.colorArg1 = D3DTA_TEXTURE;
                s.alphaOp = stage.alphaOp;
                s.alphaArg2 = D3DTA_DIFFUSE;
                ExpectThePerPixelPathsPixels(s, target, stage.diffuse);
                if (HasFailure())
                    FAIL() << "texture " << textureFormat << " target " << targetFormat << " alpha op " << stage.alphaOp
                           << " diffuse " << std::hex << stage.diffuse;
            }
}

// A picture drawn as it is over rows that hold its texels already (a screen captured again
// unchanged): those rows are left alone, and a row that differs in its last pixel alone is still
// drawn; every pixel must be the per-pixel path's, keyed, clear and translucent texels alike.
TEST(D3DRasterOneColour, APictureDrawnOverItsOwnTexelsDrawsWhatThePerPixelPathDraws)
{
    for (const D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5}) {
        const int bpp = plat::BytesPerPixel(format);
        cPixelStore texture(40, 12, format), target(48, 16, format);
        std::uint32_t seed = 777;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (int y = 0; y < texture.nHeight; ++y)
            for (int x = 0; x < texture.nWidth; ++x) {
                // Alphas 0, 255 and between, row by row.
                const std::uint32_t alpha[] = {0u, 0xFF000000u, next() & 0xFF000000u};
                const std::uint32_t v = (next() & 0xFFFFFFu) | alpha[(x + y) % 3];
                std::memcpy(texture.Row(y) + x * bpp, &v, static_cast<std::size_t>(bpp));
            }
        for (int y = 0; y < target.nHeight; ++y)
            for (int x = 0; x < target.nWidth; ++x) {
                const std::uint32_t v = next();
                std::memcpy(target.Row(y) + x * bpp, &v, static_cast<std::size_t>(bpp));
            }
        // The quad's rows hold the texels, but for one row whose last pixel differs.
        for (int y = 0; y < texture.nHeight; ++y)
            std::memcpy(target.Row(y + 2) + 3 * bpp, texture.Row(y), static_cast<std::size_t>(texture.nWidth * bpp));
        target.Row(7)[(3 + texture.nWidth - 1) * bpp] ^= 0x5A;
        plat::cRasterState s;
        s.texture = &texture;
        s.colorOp = D3DTOP_SELECTARG1;
        s.colorArg1 = D3DTA_TEXTURE;
        s.alphaOp = D3DTOP_SELECTARG1;
        s.alphaArg1 = D3DTA_TEXTURE;
        ExpectThePerPixelPathsPixels(s, target, 0xFFFFFFFFu);
        if (HasFailure()) FAIL() << "format " << format;
    }
}

}  // namespace
