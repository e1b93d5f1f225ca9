// Pictures decoded from the file straight into a texture's rows, and bitmap handles that decode
// only when their pixels are asked for: the same texels and pictures as decoding the whole
// picture first, for every kind of file the reader accepts, and bad files refused alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include "platform/video/bmp_reader.h"
#include "platform/video/d3dx9.h"
#include "platform/video/gdi.h"
#include "tests/platform/raster_test_support.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_folder.h"

namespace {

const std::vector<std::uint32_t> kTexelTestPalette = {
    0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xABCDEF, 0x808080, 0xFFFFFF,
    0x010203, 0x102030, 0x7F7F00, 0x00FEFE, 0xC0C0C0, 0x400040, 0x004000, 0xFF00FF};

struct cPictureKind {
    std::string what;
    std::string file;
};

// One small picture (7 × 5: every depth has row padding) of each kind of file the reader takes.
std::vector<cPictureKind> PicturesOfEveryKind()
{
    const int w = 7, h = 5;
    struct Kind {
        const char* what;
        int bitCount, headerSize;
        bool topDown;
        std::uint32_t compression;
        std::uint32_t masks[3];
    } kinds[] = {
        {"1 bit", 1, 40, false, 0, {}},
        {"1 bit, core header", 1, 12, false, 0, {}},
        {"4 bits", 4, 40, false, 0, {}},
        {"4 bits, V4 top-down", 4, 108, true, 0, {}},
        {"8 bits", 8, 40, false, 0, {}},
        {"8 bits, V5 top-down", 8, 124, true, 0, {}},
        {"8 bits, core header", 8, 12, false, 0, {}},
        {"16 bits 5-5-5", 16, 40, false, 0, {}},
        {"16 bits, bit fields 5-6-5", 16, 40, false, 3, {0xF800, 0x07E0, 0x001F}},
        {"16 bits, V5 bit fields top-down", 16, 124, true, 3, {0x001F, 0x07E0, 0xF800}},
        {"24 bits", 24, 40, false, 0, {}},
        {"24 bits, core header", 24, 12, false, 0, {}},
        {"24 bits, V4 top-down", 24, 108, true, 0, {}},
        {"32 bits", 32, 40, false, 0, {}},
        {"32 bits, 56-byte header", 32, 56, false, 0, {}},
        {"32 bits, bit fields top-down", 32, 40, true, 3, {0x0000FF00, 0x00FF0000, 0xFF000000}},
    };
    std::vector<cPictureKind> pictures;
    for (const Kind& k : kinds) {
        qbtest::cBmpLayout layout;
        layout.width = w;
        layout.height = h;
        layout.bitCount = k.bitCount;
        layout.headerSize = k.headerSize;
        layout.topDown = k.topDown;
        layout.compression = k.compression;
        layout.fourthByte = 0xA5;
        std::copy_n(k.masks, 3, layout.masks);
        if (k.bitCount <= 8)
            layout.palette.assign(kTexelTestPalette.begin(), kTexelTestPalette.begin() + (1 << std::min(k.bitCount, 4)));
        std::vector<std::uint32_t> values;
        for (std::uint32_t i = 0; i < w * h; ++i)
            values.push_back(k.bitCount <= 8 ? (i * 7 + 3) % (1u << std::min(k.bitCount, 4)) : (i * 0x2F1D37u + 0x0A0B0C));
        pictures.push_back({k.what, qbtest::BuildBmp(layout, values)});
    }
    // Run-length files with runs, absolute runs, deltas, both end marks and pixels that no
    // code reaches (index 0), and runs that go past the row's end.
    qbtest::cBmpLayout rle;
    rle.width = w;
    rle.height = h;
    rle.bitCount = 8;
    rle.compression = 1;
    rle.palette = kTexelTestPalette;
    rle.pixelData = std::string("\x03\x01\x00\x03\x02\x03\x04\x00\x00\x00"  // run, absolute, end of line
                                "\x00\x02\x02\x00\x02\x05\x00\x00"          // delta right, run
                                "\x0A\x06\x00\x00"                          // a run past the row's end
                                "\x00\x02\x01\x01\x02\x07\x00\x01",         // delta down a row, run, end
                                30);
    pictures.push_back({"RLE8", qbtest::BuildBmp(rle, {})});
    rle.pixelData = std::string("\x07\x09\x00\x00\x02\x0B\x00\x01", 8);  // ends early: the rest is index 0
    pictures.push_back({"RLE8 ended early", qbtest::BuildBmp(rle, {})});
    rle.bitCount = 4;
    rle.compression = 2;
    rle.palette = kTexelTestPalette;
    rle.pixelData = std::string("\x05\x12\x00\x04\x34\x56\x00\x00"   // run of two nibbles, absolute
                                "\x00\x02\x01\x01\x03\x77\x00\x00"   // delta, run
                                "\x00\x09\xAB\xCD\xEF\x12\x30\x00"   // absolute past the row's end
                                "\x00\x01",
                                26);
    pictures.push_back({"RLE4", qbtest::BuildBmp(rle, {})});
    return pictures;
}

// The texels as they were made before: the whole picture decoded, then every pixel made opaque,
// keyed and packed; the rest of the texture zero.
std::vector<BYTE> CopiedTexels(const plat::cBmpImage& image, int width, int height, int pitch, D3DFORMAT format,
                               D3DCOLOR key)
{
    std::vector<BYTE> texels(static_cast<std::size_t>(pitch) * height, 0);
    const int bpp = plat::BytesPerPixel(format);
    for (int y = 0; y < std::min(image.nHeight, height); ++y)
        for (int x = 0; x < std::min(image.nWidth, width); ++x) {
            const DWORD argb = 0xFF000000u | image.Pixel(x, y);
            const DWORD pixel = key != 0 && argb == key ? 0 : plat::PackFromArgb(format, argb);
            plat::WritePixel(texels.data() + static_cast<std::size_t>(y) * pitch + x * bpp, bpp, pixel);
        }
    return texels;
}

// The texture D3DX makes of the file, as bytes row after row (empty when it failed), and the
// result code.
struct cLoaded {
    HRESULT hr = D3D_OK;
    std::vector<BYTE> texels;
    int pitch = 0;
};

cLoaded LoadTexels(IDirect3DDevice9* device, const char* file, UINT width, UINT height, D3DFORMAT format, D3DCOLOR key)
{
    IDirect3DTexture9* texture = nullptr;
    cLoaded loaded;
    loaded.hr = D3DXCreateTextureFromFileExA(device, file, width, height, 1, 0, format, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                             D3DX_DEFAULT, key, nullptr, nullptr, &texture);
    if (!texture) return loaded;
    EXPECT_FALSE(texture->m_lpLevel0->m_Store->bytes.Taken()) << "decoded only when first reached";
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
        const BYTE* bits = static_cast<const BYTE*>(locked.pBits);
        loaded.texels.assign(bits, bits + static_cast<std::size_t>(locked.Pitch) * desc.Height);
        loaded.pitch = locked.Pitch;
        texture->UnlockRect(0);
    }
    texture->Release();
    return loaded;
}

TEST(BmpTexels, EveryKindOfPictureGivesTheTexelsOfTheWholePictureCopied)
{
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    qbtest::cDevice d;
    ASSERT_NE(d.device, nullptr);
    const D3DFORMAT formats[] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5};
    // The picture's own size, a larger texture (the rest stays transparent black) and a smaller
    // one (the picture cut).
    const struct { UINT width, height; } sizes[] = {{D3DX_DEFAULT, D3DX_DEFAULT}, {8, 8}, {4, 2}};
    for (const cPictureKind& picture : PicturesOfEveryKind()) {
        SCOPED_TRACE(picture.what);
        plat::cBmpImage image;
        std::string error;
        ASSERT_TRUE(plat::ReadBmp(reinterpret_cast<const BYTE*>(picture.file.data()), picture.file.size(), image, &error))
            << error;
        folder.WriteFile("picture.bmp", picture.file);
        // No key, the colour of the first pixel and of the last.
        const D3DCOLOR keys[] = {0, 0xFF000000u | image.Pixel(0, 0), 0xFF000000u | image.Pixel(image.nWidth - 1, image.nHeight - 1)};
        for (D3DFORMAT format : formats)
            for (D3DCOLOR key : keys)
                for (const auto& size : sizes) {
                    SCOPED_TRACE(testing::Message() << "format " << format << ", key " << std::hex << key << std::dec
                                                    << ", texture " << static_cast<int>(size.width) << "x"
                                                    << static_cast<int>(size.height));
                    const cLoaded loaded = LoadTexels(d.device, "picture.bmp", size.width, size.height, format, key);
                    ASSERT_EQ(loaded.hr, D3D_OK);
                    const int width = size.width == D3DX_DEFAULT ? image.nWidth : static_cast<int>(size.width);
                    const int height = size.height == D3DX_DEFAULT ? image.nHeight : static_cast<int>(size.height);
                    EXPECT_EQ(loaded.texels, CopiedTexels(image, width, height, loaded.pitch, format, key));
                }
    }
}

TEST(BmpTexels, ABitmapHandleShowsItsSizeAndGivesTheWholePictureDecodedOnce)
{
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    for (const cPictureKind& picture : PicturesOfEveryKind()) {
        SCOPED_TRACE(picture.what);
        plat::cBmpImage image;
        ASSERT_TRUE(plat::ReadBmp(reinterpret_cast<const BYTE*>(picture.file.data()), picture.file.size(), image));
        folder.WriteFile("picture.bmp", picture.file);
        plat::cGdiObject bitmap(LoadImageA(nullptr, "picture.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        ASSERT_TRUE(bitmap);
        BITMAP bm{};
        ASSERT_EQ(GetObjectA(bitmap.get(), sizeof bm, &bm), static_cast<int>(sizeof bm));
        EXPECT_EQ(bm.bmWidth, image.nWidth);
        EXPECT_EQ(bm.bmHeight, image.nHeight);
        EXPECT_EQ(bm.bmBitsPixel, image.nBitCount);
        EXPECT_EQ(plat::BitmapHeader(bitmap.get())->colorTable, image.colorTable);
        // Opened again at once, as a picture is for its size and then its pixels: one picture.
        plat::cGdiObject again(LoadImageA(nullptr, "picture.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        ASSERT_TRUE(again);
        const plat::cBmpImage* decoded = plat::BitmapImage(again.get());
        EXPECT_EQ(plat::BitmapImage(bitmap.get()), decoded) << "decoded once";
        EXPECT_EQ(decoded->colorTable, image.colorTable);
        EXPECT_EQ(decoded->indices, image.indices);
        EXPECT_TRUE(std::equal(decoded->pixels.begin(), decoded->pixels.end(), image.pixels.begin(), image.pixels.end()));
    }
}

// A file the reader refuses makes both the bitmap handle and the texture fail at once, with
// nothing made; one it accepts despite damage gives the same texels as its whole picture copied.
TEST(BmpTexels, DamagedFilesFailTheTextureAndTheBitmapAsTheReaderDoes)
{
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    qbtest::cDevice d;
    ASSERT_NE(d.device, nullptr);
    std::mt19937 random(4949);
    for (const cPictureKind& picture : PicturesOfEveryKind()) {
        SCOPED_TRACE(picture.what);
        std::vector<std::string> damaged;
        for (std::size_t n = 0; n < picture.file.size(); ++n) damaged.push_back(picture.file.substr(0, n));
        for (int round = 0; round < 60; ++round) {
            std::string bad = picture.file;
            for (int flips = 0; flips < 2; ++flips) bad[random() % bad.size()] = static_cast<char>(random());
            damaged.push_back(bad);
        }
        for (std::size_t i = 0; i < damaged.size(); ++i) {
            const std::string& bad = damaged[i];
            plat::cBmpImage image;
            const bool readable = plat::ReadBmp(reinterpret_cast<const BYTE*>(bad.data()), bad.size(), image);
            folder.WriteFile("damaged.bmp", bad);
            plat::cGdiObject bitmap(LoadImageA(nullptr, "damaged.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
            EXPECT_EQ(bitmap != nullptr, readable) << "file " << i;
            const cLoaded loaded = LoadTexels(d.device, "damaged.bmp", 8, 8, D3DFMT_A8R8G8B8, 0xFF000000u);
            if (!readable) {
                EXPECT_EQ(loaded.hr, D3DXERR_INVALIDDATA) << "file " << i;
                EXPECT_TRUE(loaded.texels.empty()) << "file " << i;
            } else {
                ASSERT_EQ(loaded.hr, D3D_OK) << "file " << i;
                EXPECT_EQ(loaded.texels, CopiedTexels(image, 8, 8, loaded.pitch, D3DFMT_A8R8G8B8, 0xFF000000u)) << "file " << i;
            }
        }
    }
}

}  // namespace
