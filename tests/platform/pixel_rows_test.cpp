// The row paths of 16-bit and 8-bit pixels (blits into 16-bit targets, texels gathered from
// 16-bit textures, the screen conversion, DirectDraw's keyed copies and fills) against loops
// written here from the pixel arithmetic: 5-bit channels widen as (c << 3) | (c >> 2), 6-bit
// ones as (c << 2) | (c >> 4), both narrow by truncation; modulate is (a × b + 127) / 255 and
// the blend (s × a + d × (255 − a) + 127) / 255 on every channel, alpha included.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>
#include "platform/video/d3d9.h"
#include "platform/video/d3d9_raster.h"
#include "platform/video/ddraw.h"
#include "platform/video/pixel_format.h"
#include "platform/video/pixel_rows.h"
#include "tests/platform/raster_test_support.h"
#include "tests/support/vector_ways.h"

namespace {

using plat::cPixelStore;

std::uint32_t W5(std::uint32_t c) { return (c << 3) | (c >> 2); }
std::uint32_t W6(std::uint32_t c) { return (c << 2) | (c >> 4); }

// A pixel of the format as ARGB, from the channel layout of each format.
std::uint32_t RefUnpack(D3DFORMAT f, std::uint32_t p)
{
    switch (f) {
    case D3DFMT_R5G6B5: return 0xFF000000u | W5(p >> 11 & 31) << 16 | W6(p >> 5 & 63) << 8 | W5(p & 31);
    case D3DFMT_X1R5G5B5: return 0xFF000000u | W5(p >> 10 & 31) << 16 | W5(p >> 5 & 31) << 8 | W5(p & 31);
    case D3DFMT_A1R5G5B5: return (p & 0x8000 ? 0xFF000000u : 0) | W5(p >> 10 & 31) << 16 | W5(p >> 5 & 31) << 8 | W5(p & 31);
    case D3DFMT_X8R8G8B8: return 0xFF000000u | (p & 0xFFFFFF);
    default: return p;
    }
}

std::uint32_t RefPack(D3DFORMAT f, std::uint32_t argb)
{
    const std::uint32_t a = argb >> 24, r = argb >> 16 & 255, g = argb >> 8 & 255, b = argb & 255;
    switch (f) {
    case D3DFMT_R5G6B5: return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case D3DFMT_X1R5G5B5: return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case D3DFMT_A1R5G5B5: return (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    default: return argb;
    }
}

std::uint32_t PerChannel(std::uint32_t x, std::uint32_t y, std::uint32_t (*f)(std::uint32_t, std::uint32_t, std::uint32_t),
                         std::uint32_t extra)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= f(x >> shift & 255, y >> shift & 255, extra) << shift;
    return out;
}
std::uint32_t Mod(std::uint32_t a, std::uint32_t b, std::uint32_t) { return (a * b + 127) / 255; }
std::uint32_t Mix(std::uint32_t s, std::uint32_t d, std::uint32_t a) { return (s * a + d * (255 - a) + 127) / 255; }

int Bpp(D3DFORMAT f) { return plat::BytesPerPixel(f); }
std::uint32_t Read(const cPixelStore& s, int x, int y)
{
    std::uint32_t v = 0;
    std::memcpy(&v, s.Row(y) + x * Bpp(s.format), static_cast<std::size_t>(Bpp(s.format)));
    return v;
}
void Write(cPixelStore& s, int x, int y, std::uint32_t v) { std::memcpy(s.Row(y) + x * Bpp(s.format), &v, static_cast<std::size_t>(Bpp(s.format))); }

// alpha 0: opaque texels, 1: keyed (0 or 255), 2: any alpha the format holds.
void FillTexture(cPixelStore& texture, std::mt19937& random, int alpha)
{
    for (int y = 0; y < texture.nHeight; ++y)
        for (int x = 0; x < texture.nWidth; ++x) {
            std::uint32_t argb = random();
            const std::uint32_t a = alpha == 0 ? 255 : alpha == 1 ? (random() % 2 ? 255 : 0) : argb >> 24;
            Write(texture, x, y, RefPack(texture.format, (argb & 0xFFFFFF) | a << 24));
        }
}

// Blits of a texture into a 16-bit target through the rectangle path: each pixel against the
// sample, the modulation by the vertex colour and the blend computed here.
TEST(PixelRows, BlitsIntoSixteenBitTargetsMatchTheArithmetic)
{
    struct CASE {
        D3DFORMAT target, texture;
        int alpha;        // of the texels, as FillTexture takes it
        DWORD diffuse;    // the vertex colour the texels are modulated by
        bool blend;
        int scale;        // the picture drawn 1, 2 or 3 times its size
        int x, y;         // where it is drawn (partly off the target)
    } cases[] = {
        // Keyed pictures at their own size (the tiles, charas and backgrounds).
        {D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, 1, 0xFFFFFFFF, true, 1, 3, 2},
        {D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, 1, 0xFFFFFFFF, true, 1, -4, 1},
        {D3DFMT_A1R5G5B5, D3DFMT_A1R5G5B5, 1, 0xFFFFFFFF, true, 1, 20, -3},
        {D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, 0, 0xFFFFFFFF, true, 1, 0, 0},
        {D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, 0, 0xFFFFFFFF, false, 1, 5, 5},
        // Translucent, tinted and scaled.
        {D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, 1, 0x80FFFFFF, true, 1, 2, 1},
        {D3DFMT_A1R5G5B5, D3DFMT_A1R5G5B5, 1, 0x7F10E0C0, true, 1, -2, 3},
        {D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, 1, 0xFF808040, true, 2, 1, -1},
        {D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, 1, 0xFFFFFFFF, true, 3, -5, 0},
        {D3DFMT_A1R5G5B5, D3DFMT_A1R5G5B5, 0, 0x40FFFFFF, true, 2, 0, 2},
        // Textures of the other formats, and alphas between 0 and 255.
        {D3DFMT_R5G6B5, D3DFMT_R5G6B5, 0, 0xFFFFFFFF, true, 1, 1, 1},
        {D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5, 0, 0xC0FFFFFF, true, 2, 0, 0},
        {D3DFMT_R5G6B5, D3DFMT_A8R8G8B8, 2, 0xFFFFFFFF, true, 1, 4, 0},
        {D3DFMT_X1R5G5B5, D3DFMT_A8R8G8B8, 2, 0xFF20C0FF, true, 1, -1, -1},
        {D3DFMT_A1R5G5B5, D3DFMT_A8R8G8B8, 2, 0x80FFFFFF, true, 3, 3, 3},
        {D3DFMT_R5G6B5, D3DFMT_A8R8G8B8, 2, 0xFFFFFFFF, false, 2, 0, 1},
    };
    // In every vector way: the keyed rows into a 16-bit target and the texels gathered for a
    // scaled picture take vector paths of their own.
    const auto ways = qbtest::ForEachVectorWay([&] {
        std::mt19937 random(1212);
        for (const CASE& c : cases) {
            cPixelStore texture(13, 7, c.texture);
            FillTexture(texture, random, c.alpha);
            cPixelStore target(40, 24, c.target);
            for (int y = 0; y < target.nHeight; ++y)
                for (int x = 0; x < target.nWidth; ++x) Write(target, x, y, random() & 0xFFFF);  // the unused bit too
            const cPixelStore before = target;
            plat::cRasterState s;
            s.target = &target;
            s.texture = &texture;
            s.colorOp = D3DTOP_MODULATE, s.colorArg1 = D3DTA_TEXTURE, s.colorArg2 = D3DTA_DIFFUSE;
            s.alphaOp = D3DTOP_MODULATE, s.alphaArg1 = D3DTA_TEXTURE, s.alphaArg2 = D3DTA_DIFFUSE;
            s.blend = c.blend, s.srcBlend = D3DBLEND_SRCALPHA, s.destBlend = D3DBLEND_INVSRCALPHA;
            const int w = texture.nWidth * c.scale, h = texture.nHeight * c.scale;
            plat::cD3DVertex v[4];
            qbtest::Quad(v, static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(w), static_cast<float>(h), 0, 0, 1, 1,
                         c.diffuse);
            plat::DrawTriangleStrip(s, v, 4);
            int wrong = 0;
            for (int y = 0; y < target.nHeight; ++y)
                for (int x = 0; x < target.nWidth; ++x) {
                    std::uint32_t expected = Read(before, x, y);
                    if (x >= c.x && x < c.x + w && y >= c.y && y < c.y + h) {
                        const std::uint32_t texel = RefUnpack(c.texture, Read(texture, (x - c.x) / c.scale, (y - c.y) / c.scale));
                        const std::uint32_t shaded = PerChannel(texel, c.diffuse, Mod, 0);
                        const std::uint32_t under = RefUnpack(c.target, expected);
                        expected = RefPack(c.target, c.blend ? PerChannel(shaded, under, Mix, shaded >> 24) : shaded);
                    }
                    if (Read(target, x, y) != expected && ++wrong <= 3)
                        ADD_FAILURE() << "target " << c.target << " texture " << c.texture << " diffuse " << std::hex << c.diffuse
                                      << " scale " << c.scale << " at " << std::dec << x << "," << y << ": " << std::hex
                                      << Read(target, x, y) << " instead of " << expected;
                }
        }
    });
    EXPECT_FALSE(ways.empty());
}

// Texels of each 16-bit format gathered by any columns (scaled, mirrored, wrapped), at widths
// around the sixteen pixels a step that the vector ways take, in every way, from a picture
// holding every 16-bit value: a vector way reads each texel with its neighbour, so the rows at
// both ends of the picture are gathered with nothing readable before or after them.
TEST(PixelRows, SixteenBitTexelsGatheredByAnyColumnsMatchTheArithmeticInEveryWay)
{
    constexpr int kWidth = 256, kRows = 256;
    std::vector<std::uint16_t> picture(kWidth * kRows);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint16_t>(i * 40503u);
    std::mt19937 random(4242);
    const auto ways = qbtest::ForEachVectorWay([&] {
        for (D3DFORMAT f : {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5})
            for (int n : {1, 15, 16, 17, 31, 33, 64, 200, 640})
                for (int y : {0, 100, kRows - 1}) {
                    std::vector<std::uint32_t> columns(static_cast<std::size_t>(n));
                    for (int i = 0; i < n; ++i)
                        columns[static_cast<std::size_t>(i)] = i % 3 == 0 ? kWidth - 1 - static_cast<std::uint32_t>(i) % kWidth
                                                                          : static_cast<std::uint32_t>(random() % kWidth);
                    columns[0] = 0;
                    columns.back() = kWidth - 1;  // the first and last texels of the row
                    std::vector<std::uint32_t> out(static_cast<std::size_t>(n) + 1, 0xDEADBEEFu);
                    const std::uint16_t* row = picture.data() + static_cast<std::size_t>(y) * kWidth;
                    plat::GatherRow16(f, reinterpret_cast<const BYTE*>(row), columns.data(), n, out.data(), y > 0, y < kRows - 1);
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ(out[static_cast<std::size_t>(i)], RefUnpack(f, row[columns[static_cast<std::size_t>(i)]]))
                            << "format " << f << ", " << n << " texels of row " << y << ", pixel " << i;
                    EXPECT_EQ(out.back(), 0xDEADBEEFu) << "nothing written past the row";
                }
    });
    EXPECT_FALSE(ways.empty());
}

// Every 16-bit pixel and every palette index as the screen shows it.
TEST(PixelRows, TheScreenConversionMatchesTheArithmeticAtSixteenAndEightBits)
{
    std::vector<std::uint16_t> every(65536);
    for (std::uint32_t p = 0; p < 65536; ++p) every[p] = static_cast<std::uint16_t>(p);
    std::vector<std::uint32_t> out(65536);
    for (D3DFORMAT f : {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5}) {
        plat::ConvertRowToScreenArgb(f, reinterpret_cast<const BYTE*>(every.data()) + 2, 65535, out.data());
        for (std::uint32_t p = 1; p < 65536; ++p)
            ASSERT_EQ(out[p - 1], 0xFF000000u | RefUnpack(f, p)) << "format " << f << " pixel " << std::hex << p;
    }
    std::uint32_t palette[256];
    std::vector<BYTE> indices(700);
    for (int i = 0; i < 256; ++i) palette[i] = 0xAB000000u | static_cast<std::uint32_t>(i) * 0x010203u;  // the top byte is not shown
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<BYTE>(i * 7);
    plat::ConvertRowToScreenArgb(D3DFMT_P8, indices.data(), 700, out.data(), palette);
    for (std::size_t i = 0; i < indices.size(); ++i)
        ASSERT_EQ(out[i], 0xFF000000u | (palette[indices[i]] & 0xFFFFFF)) << i;
    plat::ConvertRowToScreenArgb(D3DFMT_P8, indices.data(), 700, out.data(), nullptr);
    for (std::size_t i = 0; i < indices.size(); ++i) ASSERT_EQ(out[i], 0xFF000000u) << "no palette: black";
}

// Rows of 8-bit pixels through a table of any 32-bit values, at widths around the 64 pixels a
// step that the processor may take, with a pitch wider than the row: each row's values, and
// its indices copied, land one row after the other.
TEST(PixelRows, IndicesTakeTheirValuesFromTheTableAtEveryWidth)
{
    std::mt19937 random(65);
    std::uint32_t table[256];
    for (std::uint32_t& value : table) value = random();
    for (int width : {1, 3, 63, 64, 65, 127, 128, 200, 700}) {
        const int pitch = width + 5, rows = 3;
        std::vector<BYTE> indices(static_cast<std::size_t>(pitch) * rows);
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<BYTE>(i * 7 + i / 256);
        std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * rows + 1, 0xDEADBEEFu);
        std::vector<BYTE> copy(static_cast<std::size_t>(width) * rows + 1, 0xA5);
        plat::ConvertRowsThroughTable(indices.data(), pitch, width, rows, table, out.data(), copy.data());
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x) {
                const BYTE index = indices[static_cast<std::size_t>(y) * pitch + x];
                ASSERT_EQ(out[static_cast<std::size_t>(y) * width + x], table[index]) << "width " << width << " at " << x << "," << y;
                ASSERT_EQ(copy[static_cast<std::size_t>(y) * width + x], index) << "width " << width << " at " << x << "," << y;
            }
        EXPECT_EQ(out.back(), 0xDEADBEEFu) << "nothing written past the rows, width " << width;
        EXPECT_EQ(copy.back(), 0xA5) << "nothing copied past the rows, width " << width;
    }
}

// DirectDraw's keyed blits at their own size and its fills of part of a surface, at 8, 16 and
// 32 bits: a source pixel equal to the key leaves the target pixel, any other replaces it.
TEST(PixelRows, DirectDrawKeyedBlitsAndFillsMatchAPixelLoop)
{
    struct CASE {
        int bpp;
        DWORD key;
        DWORD fill;
    } cases[] = {{8, 0, 0x33}, {8, 0xFE, 0x01}, {16, 0xF81F, 0x1234}, {16, 0, 0xFFFF}, {32, 0x00FF00FF, 0x00123456},
                 {8, 0x1FE, 0x80}};  // a key wider than the pixels matches none
    std::mt19937 random(77);
    for (const CASE& c : cases) {
        IDirectDraw7* dd = nullptr;
        DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr);
        dd->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
        dd->SetDisplayMode(8, 4, c.bpp, 0, 0);
        auto make = [&](int w, int h) {
            DDSURFACEDESC2 desc{};
            desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
            desc.dwWidth = w, desc.dwHeight = h;
            desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
            IDirectDrawSurface7* s = nullptr;
            dd->CreateSurface(&desc, &s, nullptr);
            return s;
        };
        IDirectDrawSurface7* src = make(37, 9);
        IDirectDrawSurface7* dst = make(53, 12);
        const std::uint32_t mask = c.bpp == 32 ? 0xFFFFFFFFu : (1u << c.bpp) - 1;
        for (IDirectDrawSurface7* s : {src, dst})
            for (int y = 0; y < s->m_Store->nHeight; ++y)
                for (int x = 0; x < s->m_Store->nWidth; ++x) Write(*s->m_Store, x, y, random() % 3 == 0 ? c.key & mask : random() & mask);
        const cPixelStore before = *dst->m_Store;
        DDCOLORKEY key{c.key, c.key};
        src->SetColorKey(DDCKEY_SRCBLT, &key);
        RECT part{2, 1, 35, 9};
        ASSERT_EQ(dst->BltFast(11, 3, src, &part, DDBLTFAST_SRCCOLORKEY), DD_OK);
        DDBLTFX fx{};
        fx.dwFillColor = c.fill;
        RECT filled{1, 0, 9, 12};
        ASSERT_EQ(dst->Blt(&filled, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 53; ++x) {
                std::uint32_t expected = Read(before, x, y);
                if (x >= 11 && x < 44 && y >= 3 && y < 11) {
                    const std::uint32_t p = Read(*src->m_Store, x - 11 + 2, y - 3 + 1);
                    if (p != c.key) expected = p;
                }
                if (x >= 1 && x < 9) expected = c.fill & mask;
                ASSERT_EQ(Read(*dst->m_Store, x, y), expected) << c.bpp << " bits, key " << std::hex << c.key << " at " << std::dec << x << "," << y;
            }
        src->Release();
        dst->Release();
        dd->Release();
    }
}

}  // namespace
