// A surface's pixel bytes are taken only when first reached: until then a fill of the whole
// surface is remembered, and what is read afterwards must be what writing it pixel by pixel
// would have left, row padding included.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>
#include "platform/video/d3d9_base.h"

namespace {

using plat::cPixelStore;

// The bytes of a store of the shape given, filled pixel by pixel the long way.
std::vector<BYTE> Reference(int width, int height, D3DFORMAT format, std::uint32_t pixel)
{
    const int bpp = plat::BytesPerPixel(format);
    const int pitch = (width * bpp + 3) & ~3;
    std::vector<BYTE> bytes(static_cast<std::size_t>(pitch) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int i = 0; i < bpp; ++i) bytes[static_cast<std::size_t>(y) * pitch + x * bpp + i] = static_cast<BYTE>(pixel >> (8 * i));
    return bytes;
}

std::vector<BYTE> Bytes(const cPixelStore& store) { return {store.bytes.begin(), store.bytes.end()}; }

TEST(PixelBytes, WholeFillBeforeFirstUseReadsAsWrittenPixelByPixel)
{
    struct CASE {
        int width, height;
        D3DFORMAT format;
        std::uint32_t pixel;
    };
    const CASE cases[] = {
        {5, 3, D3DFMT_A8R8G8B8, 0xFFFF00FFu}, {7, 4, D3DFMT_R5G6B5, 0xF81Fu}, {3, 2, D3DFMT_X1R5G5B5, 0x12345u},
        {6, 5, D3DFMT_P8, 0x1FFu},            {4, 4, D3DFMT_A8R8G8B8, 0u},
        // Large enough for their pages to be faulted in at once when taken.
        {640, 480, D3DFMT_A8R8G8B8, 0xFF204060u}, {333, 257, D3DFMT_R5G6B5, 0x07E0u}, {640, 480, D3DFMT_X8R8G8B8, 0u},
    };
    for (const CASE& c : cases) {
        cPixelStore store(c.width, c.height, c.format);
        const std::uint64_t generation = store.nGeneration;
        store.Fill(0, 0, c.width, c.height, c.pixel);
        EXPECT_FALSE(store.bytes.Taken()) << c.format << ": nothing is taken before the first read";
        EXPECT_GT(store.nGeneration, generation) << c.format << ": the pixels changed";
        const cPixelStore copy = store;
        EXPECT_EQ(Bytes(store), Reference(c.width, c.height, c.format, c.pixel)) << c.format;
        EXPECT_EQ(Bytes(copy), Reference(c.width, c.height, c.format, c.pixel)) << c.format << ": a copy made before";
        // Filled again once taken, the bytes are written in place, with another value and with 0.
        const std::uint32_t other = c.pixel ^ 0x5A5A5A5Au;
        store.Fill(0, 0, c.width, c.height, other);
        EXPECT_EQ(Bytes(store), Reference(c.width, c.height, c.format, other)) << c.format << ": filled again";
        store.Fill(0, 0, c.width, c.height, 0);
        EXPECT_EQ(Bytes(store), Reference(c.width, c.height, c.format, 0)) << c.format;
    }
}

TEST(PixelBytes, CopiesAndComparesTakenAndUntakenStoresAlike)
{
    cPixelStore a(9, 3, D3DFMT_R5G6B5), b(9, 3, D3DFMT_R5G6B5);
    EXPECT_EQ(a.bytes, b.bytes) << "two fresh stores";
    b.Row(1)[4] = 7;
    EXPECT_NE(a.bytes, b.bytes);
    a.bytes = b.bytes;
    EXPECT_EQ(a.bytes, b.bytes) << "a taken store copied";
    b.Fill(0, 0, 9, 3, 0x1234u);
    cPixelStore fresh(9, 3, D3DFMT_R5G6B5);
    fresh.Fill(0, 0, 9, 3, 0x1234u);
    a.bytes = fresh.bytes;
    EXPECT_FALSE(a.bytes.Taken()) << "copying an untaken store takes nothing";
    EXPECT_EQ(fresh.bytes, b.bytes) << "a remembered fill against a written one";
    EXPECT_EQ(Bytes(a), Reference(9, 3, D3DFMT_R5G6B5, 0x1234u));
    fresh.Fill(0, 0, 8, 3, 0u);
    EXPECT_EQ(Bytes(fresh)[0], 0u) << "a partial fill writes the pixels";
    EXPECT_EQ(Bytes(fresh)[16], 0x34u) << "and only those";
}

// Pixels known but not written yet (a picture loaded and not drawn): written when first
// reached, over the store's one value; forgotten by a whole fill that comes first; carried by a
// copy made before.
TEST(PixelBytes, AFillLeftForLaterIsWrittenWhenFirstReachedAndForgottenByAWholeFill)
{
    // Writes 1, 2, 3, ... over the first byte of every row, after what is there.
    auto numberRows = [](int height) {
        return [height](BYTE* bytes, int pitch) {
            for (int y = 0; y < height; ++y) bytes[static_cast<std::size_t>(y) * pitch] += static_cast<BYTE>(y + 1);
        };
    };
    auto numbered = [](std::vector<BYTE> bytes, int pitch, int height, int times) {
        for (int y = 0; y < height; ++y) bytes[static_cast<std::size_t>(y) * pitch] += static_cast<BYTE>(times * (y + 1));
        return bytes;
    };
    const int w = 3, h = 4, pitch = 12;
    {
        cPixelStore store(w, h, D3DFMT_A8R8G8B8);
        store.Fill(0, 0, w, h, 0x40404040u);
        store.bytes.FillWhenTaken(numberRows(h));
        EXPECT_FALSE(store.bytes.Taken()) << "nothing is taken before the first read";
        const cPixelStore copy = store;
        cPixelStore other(w, h, D3DFMT_A8R8G8B8);
        other.Fill(0, 0, w, h, 0x40404040u);
        EXPECT_NE(store.bytes, other.bytes) << "the fill left for later counts when comparing";
        const std::vector<BYTE> expected = numbered(Reference(w, h, D3DFMT_A8R8G8B8, 0x40404040u), pitch, h, 1);
        EXPECT_EQ(Bytes(store), expected);
        EXPECT_EQ(Bytes(store), expected) << "written once";
        EXPECT_EQ(Bytes(copy), expected) << "a copy made before";
        store.bytes.FillWhenTaken(numberRows(h));
        EXPECT_EQ(Bytes(store), numbered(expected, pitch, h, 1)) << "taken already: written at once";
    }
    {
        cPixelStore store(w, h, D3DFMT_A8R8G8B8);
        store.bytes.FillWhenTaken(numberRows(h));
        store.bytes.FillWhenTaken(numberRows(h));
        EXPECT_EQ(Bytes(store), numbered(Reference(w, h, D3DFMT_A8R8G8B8, 0), pitch, h, 2)) << "two, in order";
    }
    {
        cPixelStore store(w, h, D3DFMT_A8R8G8B8);
        store.bytes.FillWhenTaken(numberRows(h));
        store.Fill(0, 0, w, h, 0x11223344u);
        EXPECT_FALSE(store.bytes.Taken());
        EXPECT_EQ(Bytes(store), Reference(w, h, D3DFMT_A8R8G8B8, 0x11223344u)) << "a whole fill after it";
    }
}

}  // namespace
