/*
 * Runs the bitmap reader on fuzzer input. A refusal without a reason, or a read image whose sides,
 * pixel count or index count break the limits, aborts. Every pixel is OR-ed so that each one is
 * read, and none may pass 24 bits. The top-left corner, up to 16 x 16, is then decoded straight
 * into A8R8G8B8 texels; it must equal the opaque pixels, and texels beyond it must stay zero.
 */
#include "tools/lib/bmp_fuzz.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/video/bmp_reader.h"

int FuzzBmp(const std::uint8_t* data, std::size_t size)
{
    plat::cBmpImage image;
    std::string error;
    if (!plat::ReadBmp(data, size, image, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    // The sides are multiplied as size_t, so the product cannot overflow int before it is compared
    // with kBmpMaxPixels.
    const std::size_t places = static_cast<std::size_t>(image.nWidth) * static_cast<std::size_t>(image.nHeight);
    if (image.nWidth <= 0 || image.nHeight <= 0 || image.nWidth > plat::kBmpMaxSide || image.nHeight > plat::kBmpMaxSide ||
        static_cast<std::int64_t>(places) > plat::kBmpMaxPixels || image.pixels.size() != places ||
        (image.IsPaletted() ? image.indices.size() != places : !image.indices.empty()))
        std::abort();
    std::uint32_t all = 0;
    for (std::uint32_t p : image.pixels) all |= p;
    if (all > 0xFFFFFF) std::abort();
    // The same file decoded straight into texels, cut to a corner, gives the same pixels.
    plat::cBmpHeader header;
    if (!plat::CheckBmp(data, size, header)) std::abort();
    constexpr int kSide = 16;
    std::uint32_t texels[kSide * kSide] = {};
    const int w = std::min(kSide, image.nWidth), h = std::min(kSide, image.nHeight);
    // Each row of the 16 x 16 buffer is 64 bytes wide, and w and h bound the writes: a 5 x 3 image
    // fills only a 5 x 3 corner.
    plat::DecodeBmpTexels(header, data, plat::cTexelRows{reinterpret_cast<std::uint8_t*>(texels), 4 * kSide, w, h},
                          D3DFMT_A8R8G8B8, 0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (texels[y * kSide + x] != (x < w && y < h ? 0xFF000000u | image.Pixel(x, y) : 0u)) std::abort();
    return 0;
}
