/*
 * Converts pixels between the D3D formats and 32-bit ARGB: byte sizes, one pixel at a time each
 * way, raw reads and writes of 1 to 4 byte pixels, and whole rows for the screen. The row
 * converter takes a fast path for the 32-bit formats, hands 16-bit ones to UnpackRow16, looks P8
 * up in the palette, and otherwise goes pixel by pixel through ReadPixel and UnpackToArgb. Formats
 * with no case give 0 bytes, 0 pixels and opaque black rows.
 */
#include "platform/video/pixel_format.h"

#include <algorithm>
#include <cstring>
#include "platform/video/pixel_rows.h"

namespace plat {

int BytesPerPixel(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: return 2;
    case D3DFMT_P8: return 1;
    default: return 0;
    }
}

std::uint32_t UnpackToArgb(D3DFORMAT format, std::uint32_t p, const std::uint32_t* palette)
{
    switch (format) {
    case D3DFMT_A8R8G8B8: return p;
    case D3DFMT_X8R8G8B8: return 0xFF000000u | (p & 0xFFFFFFu);
    case D3DFMT_R5G6B5:
        return 0xFF000000u | Widen5((p >> 11) & 31) << 16 | Widen6((p >> 5) & 63) << 8 | Widen5(p & 31);
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
        // X1R5G5B5 is always opaque; A1R5G5B5 is opaque only when its top bit is set, and fully
        // transparent otherwise.
        std::uint32_t alpha = (format == D3DFMT_X1R5G5B5 || (p & 0x8000)) ? 0xFF000000u : 0;
        return alpha | Widen5((p >> 10) & 31) << 16 | Widen5((p >> 5) & 31) << 8 | Widen5(p & 31);
    }
    // Only the low 24 bits of a palette entry are kept; a null palette gives opaque black.
    case D3DFMT_P8: return 0xFF000000u | (palette ? (palette[p & 0xFF] & 0xFFFFFFu) : 0);
    default: return 0;
    }
}

std::uint32_t PackFromArgb(D3DFORMAT format, std::uint32_t argb)
{
    std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    switch (format) {
    case D3DFMT_A8R8G8B8: return argb;
    case D3DFMT_X8R8G8B8: return argb & 0xFFFFFFu;
    // Low bits are dropped: 0xFF8010 packs to 31 << 11 | 32 << 5 | 2 = 0xFC02.
    case D3DFMT_R5G6B5: return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    case D3DFMT_X1R5G5B5: return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    // Alpha 128 or more sets the alpha bit.
    case D3DFMT_A1R5G5B5: return (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    // P8 and unknown formats pack to 0, since no palette is searched.
    default: return 0;
    }
}

std::uint32_t ReadPixel(const BYTE* address, int bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1: return *address;
    case 2: { std::uint16_t v; std::memcpy(&v, address, 2); return v; }
    // Three bytes are read little-endian, as WritePixel writes them.
    case 3: return address[0] | address[1] << 8 | address[2] << 16;
    case 4: { std::uint32_t v; std::memcpy(&v, address, 4); return v; }
    default: return 0;
    }
}

void WritePixel(BYTE* address, int bytesPerPixel, std::uint32_t pixel)
{
    switch (bytesPerPixel) {
    case 1: *address = static_cast<BYTE>(pixel); break;
    case 2: { auto v = static_cast<std::uint16_t>(pixel); std::memcpy(address, &v, 2); break; }
    case 3:
        address[0] = pixel & 0xFF;
        address[1] = (pixel >> 8) & 0xFF;
        address[2] = (pixel >> 16) & 0xFF;
        break;
    case 4: std::memcpy(address, &pixel, 4); break;
    default: break;
    }
}

void ConvertRowToScreenArgb(D3DFORMAT format, const BYTE* source, int width, std::uint32_t* out,
                            const std::uint32_t* palette)
{
    if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) {
        // Every frame of the 32-bit modes comes through here: a loop the compiler vectorises.
        for (int x = 0; x < width; ++x) {
            std::uint32_t p;
            std::memcpy(&p, source + 4 * x, 4);
            // The top byte is forced to 0xFF, so A8R8G8B8 shows opaque too.
            out[x] = 0xFF000000u | p;
        }
        return;
    }
    if (IsFormat16(format)) {
        // The screen shows no alpha: a 1-bit alpha reads as the unused bit of X1R5G5B5.
        UnpackRow16(format == D3DFMT_A1R5G5B5 ? D3DFMT_X1R5G5B5 : format, source, width, out);
        return;
    }
    if (format == D3DFMT_P8) {
        if (!palette) {
            std::fill_n(out, width, 0xFF000000u);
            return;
        }
        // The index is a byte, so the palette needs all 256 entries.
        for (int x = 0; x < width; ++x) out[x] = 0xFF000000u | (palette[source[x]] & 0xFFFFFFu);
        return;
    }
    // With an unknown format bpp is 0: ReadPixel then reads nothing and each pixel comes out
    // opaque black.
    int bpp = BytesPerPixel(format);
    for (int x = 0; x < width; ++x)
        out[x] = 0xFF000000u | UnpackToArgb(format, ReadPixel(source + x * bpp, bpp), palette);
}

}  // namespace plat
