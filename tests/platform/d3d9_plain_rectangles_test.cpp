// Rectangles of a texture drawn unscaled by the device in one call (the bands of a screen
// effect) must leave the pixels that a quad of each at its own size leaves, in every texture
// and target format and draw state that the call takes; where it does not take them, it draws
// nothing and says so, for the caller to draw the quads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>
#include "platform/video/d3d9.h"
#include "platform/video/d3d9_raster.h"
#include "raster_test_support.h"

namespace {

using plat::cD3DVertex;
using plat::cPixelStore;
using plat::cPlainRectangle;

void FillRandom(cPixelStore& store, std::uint32_t& seed, std::uint32_t keep)
{
    const int bpp = plat::BytesPerPixel(store.format);
    for (int y = 0; y < store.nHeight; ++y)
        for (int x = 0; x < store.nWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Alphas of 0, 255 and between, whole rows of each too.
            std::uint32_t v = seed & keep;
            if (y % 4 == 1) v |= 0xFF008000u;
            if (y % 4 == 2) v &= 0x00FFFFFFu;
            std::memcpy(store.Row(y) + x * bpp, &v, static_cast<std::size_t>(bpp));
        }
}

std::vector<BYTE> Bytes(const cPixelStore& s) { return {s.bytes.begin(), s.bytes.end()}; }

struct cStage {
    const char* name;
    DWORD colorOp, alphaOp, diffuse;
};
// The graphics layer's blit states: the texture modulated by the draw colour, its alpha taken
// or disabled (a captured screen drawn back).
constexpr cStage kCopyingStages[] = {
    {"as it is", D3DTOP_MODULATE, D3DTOP_SELECTARG1, 0xFFFFFFFFu},
    {"made opaque", D3DTOP_MODULATE, D3DTOP_DISABLE, 0xFFFFFFFFu},
    {"selected, made opaque", D3DTOP_SELECTARG1, D3DTOP_DISABLE, 0xFFFFFFFFu},
};
// States whose quads change texels: tinted, made translucent.
constexpr cStage kOtherStages[] = {
    {"tinted", D3DTOP_MODULATE, D3DTOP_SELECTARG1, 0xFF80C0FFu},
    {"translucent", D3DTOP_MODULATE, D3DTOP_MODULATE, 0x80FFFFFFu},
    {"vertex alpha", D3DTOP_MODULATE, D3DTOP_DISABLE, 0x80FFFFFFu},
};

plat::cRasterState State(const cStage& stage, cPixelStore& texture, cPixelStore& target)
{
    plat::cRasterState s;
    s.texture = &texture;
    s.target = &target;
    s.colorOp = stage.colorOp;
    s.colorArg1 = D3DTA_TEXTURE;
    s.colorArg2 = D3DTA_DIFFUSE;
    s.alphaOp = stage.alphaOp;
    s.alphaArg1 = D3DTA_TEXTURE;
    s.alphaArg2 = D3DTA_DIFFUSE;
    s.srcBlend = D3DBLEND_SRCALPHA;
    s.destBlend = D3DBLEND_INVSRCALPHA;
    return s;
}

// Overlapping bands, one at each edge of the target and of the texture, one a pixel wide.
const std::vector<cPlainRectangle> kBands = {
    {0, 0, 48, 2, 0, 0},   {3, 2, 40, 3, 5, 1}, {0, 4, 37, 5, 11, 7}, {45, 9, 3, 7, 45, 9},
    {10, 15, 1, 1, 47, 15}, {1, 10, 30, 4, 0, 12}, {2, 3, 20, 6, 20, 2},
};

}  // namespace

TEST(D3DPlainRectangles, EachRectangleLeavesWhatItsQuadLeaves)
{
    const D3DFORMAT textures[] = {D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5};
    const D3DFORMAT targets[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5};
    int drawn = 0;
    for (const D3DFORMAT textureFormat : textures)
        for (const D3DFORMAT targetFormat : targets)
            for (const cStage& stage : kCopyingStages) {
                std::uint32_t seed = 777;
                cPixelStore texture(48, 16, textureFormat), target(48, 16, targetFormat);
                FillRandom(texture, seed, 0xFFFFFFFFu);
                FillRandom(target, seed, targetFormat == D3DFMT_X8R8G8B8 ? 0x00FFFFFFu : 0xFFFFFFFFu);
                cPixelStore byQuads = target;
                plat::cRasterState s = State(stage, texture, byQuads);
                for (const cPlainRectangle& r : kBands) {
                    cD3DVertex v[4];
                    qbtest::Quad(v, static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                                 static_cast<float>(r.h), r.sx / 48.0f, r.sy / 16.0f, (r.sx + r.w) / 48.0f,
                                 (r.sy + r.h) / 16.0f, stage.diffuse);
                    plat::DrawTriangleStrip(s, v, 4);
                }
                s.target = &target;
                const bool plain = plat::DrawPlainRectangles(s, stage.diffuse, kBands.data(), kBands.size());
                // A 32-bit texture onto a 16-bit target is converted texel by texel, and the
                // reverse widened: both take the quads.
                const bool taken = (textureFormat == D3DFMT_A8R8G8B8) == (plat::BytesPerPixel(targetFormat) == 4);
                EXPECT_EQ(plain, taken) << "texture " << textureFormat << " target " << targetFormat << ", " << stage.name;
                if (!plain) continue;
                ++drawn;
                EXPECT_EQ(Bytes(target), Bytes(byQuads))
                    << "texture " << textureFormat << " target " << targetFormat << ", " << stage.name;
            }
    EXPECT_EQ(drawn, 3 * 2 + 3 * 3);  // two 32-bit and three 16-bit targets, each in three states
}

TEST(D3DPlainRectangles, WhatTheQuadsWouldDrawOtherwiseIsLeftToThemUntouched)
{
    cPixelStore texture(48, 16, D3DFMT_A8R8G8B8), target(48, 16, D3DFMT_X8R8G8B8);
    std::uint32_t seed = 99;
    FillRandom(texture, seed, 0xFFFFFFFFu);
    FillRandom(target, seed, 0x00FFFFFFu);
    const std::vector<BYTE> before = Bytes(target);
    for (const cStage& stage : kOtherStages) {
        plat::cRasterState s = State(stage, texture, target);
        EXPECT_FALSE(plat::DrawPlainRectangles(s, stage.diffuse, kBands.data(), kBands.size())) << stage.name;
    }
    struct cCase {
        const char* name;
        cPlainRectangle r;
    } outside[] = {
        {"left of the target", {-1, 0, 4, 4, 0, 0}},   {"below the target", {0, 13, 4, 4, 0, 0}},
        {"right of the texture", {0, 0, 4, 4, 45, 0}}, {"above the texture", {0, 0, 4, 4, 0, -1}},
        {"empty", {0, 0, 0, 4, 0, 0}},
    };
    plat::cRasterState s = State(kCopyingStages[0], texture, target);
    for (const cCase& c : outside) {
        // The rectangles before it are not drawn either.
        const cPlainRectangle rects[] = {kBands[1], c.r};
        EXPECT_FALSE(plat::DrawPlainRectangles(s, 0xFFFFFFFFu, rects, 2)) << c.name;
    }
    // A target drawn with its own texels: the quads sample the picture as it was.
    cPixelStore own(48, 16, D3DFMT_A8R8G8B8);
    FillRandom(own, seed, 0xFFFFFFFFu);
    const std::vector<BYTE> ownBefore = Bytes(own);
    plat::cRasterState self = State(kCopyingStages[1], own, own);
    EXPECT_FALSE(plat::DrawPlainRectangles(self, 0xFFFFFFFFu, kBands.data(), kBands.size()));
    EXPECT_EQ(Bytes(own), ownBefore);
    EXPECT_EQ(Bytes(target), before);
}
