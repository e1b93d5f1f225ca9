/*
 * Checks a bitmap's bytes and decodes its pixels, either into 0x00RRGGBB pixels (with palette
 * indices kept) or straight into texture rows of a given format. CheckBmp must run first. It
 * checks every offset, the size and the colour table, and walks run-length codes with a sink that
 * writes nothing. It fills a cBmpHeader that the decoders then trust without bounds checks.
 * DecodeBmpTexels goes through DecodeAs, which sends paletted pictures to DecodeIndexed and
 * direct-colour ones to DecodeDirect; DecodeBmp calls those two itself. Rows always come out
 * top-down, whatever the file's order.
 */
#include "platform/video/bmp_reader.h"

#include <algorithm>
#include <bit>

namespace plat {
namespace {

constexpr DWORD BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;

// A bounded view of the file's bytes, read little-endian. Has never forms offset + count, so a
// huge count cannot wrap round; U16 and U32 check nothing and rely on a Has before them.
struct cReader {
    const BYTE* data;
    std::size_t size;
    bool Has(std::size_t offset, std::size_t count) const { return offset <= size && count <= size - offset; }
    std::uint32_t U16(std::size_t o) const { return data[o] | data[o + 1] << 8; }
    std::uint32_t U32(std::size_t o) const
    {
        // The top byte is widened before its shift so that a set high bit does not land in a
        // signed int's sign.
        return data[o] | data[o + 1] << 8 | data[o + 2] << 16 | static_cast<std::uint32_t>(data[o + 3]) << 24;
    }
};

bool Fail(std::string* error, const char* reason)
{
    if (error) *error = reason;
    return false;
}

// One channel of a bit-field pixel, widened to 8 bits by repeating its high bits.
struct cChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // shift is where the mask's lowest bit sits and bits is how many bits it has; a zero mask
    // leaves both zero, so Read gives 0 for that channel.
    explicit cChannel(std::uint32_t m = 0) : mask(m)
    {
        if (m) {
            shift = std::countr_zero(m);
            bits = std::popcount(m);
        }
    }
    std::uint32_t Read(std::uint32_t pixel) const
    {
        if (bits == 0) return 0;
        std::uint32_t c = (pixel & mask) >> shift;
        // Wider channels keep their top eight bits: a 10-bit 1023 gives 255.
        if (bits >= 8) return c >> (bits - 8);
        std::uint32_t out = 0;
        // Narrower ones repeat the value down the byte. For 5 bits, 0b10101 (21) first puts
        // 10101000, then its top three bits 101, giving 10101101 (173); full scale gives 255.
        for (int filled = 0; filled < 8; filled += bits) {
            int room = 8 - filled;
            out |= room >= bits ? c << (room - bits) : c >> (bits - room);
        }
        return out & 0xFF;
    }
};

bool MasksValid(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    // A mask is one run of set bits when, shifted down to its lowest bit, adding one gives a power
    // of two: 0x7C00 gives 0x1F + 1 = 0x20, but 0x0500 gives 5 + 1 = 6. A zero mask passes, but
    // not all three zero.
    auto contiguous = [](std::uint32_t m) { return m == 0 || std::has_single_bit((m >> std::countr_zero(m)) + 1); };
    return contiguous(r) && contiguous(g) && contiguous(b) && (r | g | b) != 0;
}

// Takes what run-length codes write and writes nothing: the codes are only checked.
struct cNoPixels {
    void Fill(int, int, int, BYTE) {}
    void Put(int, int, BYTE) {}
};

// Writes pixels as texels looked up in a 256-entry table into top-down rows, clipped to them.
// Rows come in the file's order (bottom-up).
template <class Texel>
struct cTableSink {
    const cTexelRows& rows;
    int pictureHeight;
    const Texel* table;
    // File rows count from the bottom, so file row 0 is the picture's last line. Lines at or past
    // the target's height get null and are dropped, which clips a shorter target.
    Texel* Row(int fileRow) const
    {
        const int y = pictureHeight - 1 - fileRow;
        return y < rows.height ? reinterpret_cast<Texel*>(rows.bits + y * rows.pitch) : nullptr;
    }
    void Fill(int fileRow, int x0, int x1, BYTE index)
    {
        Texel* row = Row(fileRow);
        // Spans past the target's width are cut here, and single pixels in Put.
        x1 = std::min(x1, rows.width);
        if (row && x0 < x1) std::fill(row + x0, row + x1, table[index]);
    }
    void Put(int fileRow, int x, BYTE index)
    {
        if (x >= rows.width) return;
        if (Texel* row = Row(fileRow)) row[x] = table[index];
    }
};

// RLE8 and RLE4: runs of one index, absolute runs and the escapes end-of-line, end-of-bitmap
// and delta. Rows are bottom-up. Pixels that a run puts past the row are dropped; pixels that
// no code reaches have index 0. The sink is handed every pixel of the picture once, in file
// order: Fill(row, x0, x1, index) for a span of one index, Put(row, x, index) for one pixel.
template <class Sink>
bool WalkRle(const cReader& in, std::size_t offset, int bits, int w, int h, Sink& sink, std::string* error)
{
    // Every pixel before (doneRow, doneX) in file order has been handed to the sink.
    int doneRow = 0, doneX = 0;
    // Gives index 0 to every pixel from the done mark up to (row, x): the rest of each skipped
    // row, then the start of the target row. Since the mark only moves forward, no pixel is handed
    // twice.
    auto reach = [&](int row, int x) {
        for (; doneRow < row && doneRow < h; ++doneRow, doneX = 0)
            if (doneX < w) sink.Fill(doneRow, doneX, w, 0);
        if (doneRow == row && doneRow < h && doneX < x) {
            sink.Fill(doneRow, doneX, x, 0);
            doneX = x;
        }
    };
    // x never passes w: nothing past the row is written, and a long file cannot overflow it.
    int x = 0, row = 0;
    std::size_t p = offset;
    while (row < h) {
        // Each code is two bytes; running out before end-of-bitmap or the last row is the walk's
        // only failure.
        if (!in.Has(p, 2)) return Fail(error, "compressed pixels end early");
        const BYTE count = in.data[p], value = in.data[p + 1];
        p += 2;
        if (count > 0) {
            // A run is cut at the row's end: 10 pixels at x = 76 of an 80-wide row write 4, and x
            // stays at 80, so later runs on that row write nothing.
            const int n = std::min<int>(count, w - x);
            if (n > 0) {
                reach(row, x);
                if (bits == 8) {
                    sink.Fill(row, x, x + n, value);
                } else {
                    // In RLE4 the value byte holds two indices used in turn, high nibble first: a
                    // run of 3 with 0x12 gives 1, 2, 1.
                    for (int i = 0; i < n; ++i) sink.Put(row, x + i, i & 1 ? value & 0x0F : value >> 4);
                }
                doneX = x + n;
            }
            x += n;
            continue;
        }
        // Escapes: 0 ends the line, 1 ends the bitmap, 2 is a delta of two more bytes (right, then
        // rows up); any other value is an absolute run of that many pixels.
        if (value == 0) { x = 0; ++row; continue; }
        if (value == 1) break;
        if (value == 2) {
            if (!in.Has(p, 2)) return Fail(error, "compressed pixels end early");
            // The move right is clamped to the row end; the move up may carry row past h, which
            // ends the loop.
            x = std::min(x + in.data[p], w);
            row += in.data[p + 1];
            p += 2;
            continue;
        }
        // An absolute run's bytes are padded to an even count. RLE4 with 5 pixels takes 3 bytes,
        // read as 4; RLE8 with 3 pixels takes 4. The whole padded run must be present even when
        // the row cuts it short.
        const std::size_t bytes = bits == 8 ? value : (value + 1u) / 2;
        const std::size_t padded = (bytes + 1) & ~std::size_t{1};
        if (!in.Has(p, padded)) return Fail(error, "compressed pixels end early");
        const int n = std::min<int>(value, w - x);
        if (n > 0) {
            reach(row, x);
            for (int i = 0; i < n; ++i) {
                const BYTE b = bits == 8 ? in.data[p + i] : in.data[p + i / 2];
                sink.Put(row, x + i, bits == 8 ? b : (i & 1 ? b & 0x0F : b >> 4));
            }
            doneX = x + n;
        }
        x += n;
        p += padded;
    }
    // Everything still unreached, after the last code or an early end-of-bitmap, gets index 0.
    reach(h, 0);
    return true;
}

// The file's row that is the picture's row y (top-down).
const BYTE* FileRow(const cBmpHeader& header, const BYTE* data, int y)
{
    // Bottom-up files store the top line last. The stride from CheckBmp includes each row's
    // padding to four bytes.
    const int fileRow = header.bTopDown ? y : header.nHeight - 1 - y;
    return data + header.pixelOffset + header.stride * static_cast<std::size_t>(fileRow);
}

template <class Texel>
Texel* TexelRow(const cTexelRows& rows, int y)
{
    return reinterpret_cast<Texel*>(rows.bits + y * rows.pitch);
}

// A palette bitmap's pixels through a table of 256 texels (indices past the file's table
// were given black by whoever made it).
template <class Texel>
void DecodeIndexed(const cBmpHeader& header, const BYTE* data, const cTexelRows& rows, const Texel* table)
{
    if (header.dwCompression == BI_RLE8 || header.dwCompression == BI_RLE4) {
        cTableSink<Texel> sink{rows, header.nHeight, table};
        // CheckBmp already walked these codes against the real size, so this reader has no limit
        // and no error is kept.
        const cReader in{data, ~std::size_t{0}};  // checked already
        WalkRle(in, header.pixelOffset, header.nBitCount, header.nWidth, header.nHeight, sink, nullptr);
        return;
    }
    for (int y = 0; y < rows.height; ++y) {
        const BYTE* in = FileRow(header, data, y);
        Texel* out = TexelRow<Texel>(rows, y);
        switch (header.nBitCount) {
        case 1:
            // One-bit rows pack eight pixels a byte, leftmost in the high bit; four-bit rows put
            // the left pixel in the high nibble.
            for (int x = 0; x < rows.width; ++x) out[x] = table[(in[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = 0; x < rows.width; ++x) out[x] = table[(in[x >> 1] >> (x & 1 ? 0 : 4)) & 0x0F];
            break;
        default:
            for (int x = 0; x < rows.width; ++x) out[x] = table[in[x]];
            break;
        }
    }
}

// A direct-colour bitmap's pixels, each 0x00RRGGBB turned into a texel by `texel`.
template <class Texel, class ToTexel>
void DecodeDirect(const cBmpHeader& header, const BYTE* data, const cTexelRows& rows, ToTexel texel)
{
    // Without header masks, 32-bit pixels are 8-8-8 in the low three bytes, and 16-bit ones are
    // 5-5-5 with the top bit unused.
    const bool masked = header.masks[0] | header.masks[1] | header.masks[2];
    const bool wide = header.nBitCount == 32;
    const cChannel red(masked ? header.masks[0] : wide ? 0xFF0000 : 0x7C00);
    const cChannel green(masked ? header.masks[1] : wide ? 0x00FF00 : 0x03E0);
    const cChannel blue(masked ? header.masks[2] : wide ? 0x0000FF : 0x001F);
    for (int y = 0; y < rows.height; ++y) {
        const BYTE* in = FileRow(header, data, y);
        Texel* out = TexelRow<Texel>(rows, y);
        switch (header.nBitCount) {
        case 16:
            for (int x = 0; x < rows.width; ++x) {
                const std::uint32_t p = in[2 * x] | in[2 * x + 1] << 8;
                out[x] = static_cast<Texel>(texel(red.Read(p) << 16 | green.Read(p) << 8 | blue.Read(p)));
            }
            break;
        case 24:
            // 24-bit pixels are stored blue, green, red, so byte 2 becomes the red byte.
            for (int x = 0; x < rows.width; ++x)
                out[x] = static_cast<Texel>(
                    texel(static_cast<std::uint32_t>(in[3 * x + 2]) << 16 | in[3 * x + 1] << 8 | in[3 * x]));
            break;
        default:
            for (int x = 0; x < rows.width; ++x) {
                const BYTE* q = in + 4 * x;
                const std::uint32_t p = q[0] | q[1] << 8 | q[2] << 16 | static_cast<std::uint32_t>(q[3]) << 24;
                out[x] = static_cast<Texel>(texel(red.Read(p) << 16 | green.Read(p) << 8 | blue.Read(p)));
            }
            break;
        }
    }
}

template <class Texel, class ToTexel>
void DecodeAs(const cBmpHeader& header, const BYTE* data, const cTexelRows& rows, ToTexel texel)
{
    if (!header.IsPaletted()) return DecodeDirect<Texel>(header, data, rows, texel);
    // With 256 entries, any index a pixel holds is in range. Entries past the file's table go
    // through the conversion as black.
    Texel table[256];
    for (std::size_t i = 0; i < 256; ++i)
        table[i] = static_cast<Texel>(texel(i < header.colorTable.size() ? header.colorTable[i] : 0));
    DecodeIndexed(header, data, rows, table);
}

}  // namespace

bool CheckBmp(const BYTE* data, std::size_t size, cBmpHeader& header, std::string* error)
{
    cReader in{data, size};
    // Eighteen bytes cover the 14-byte file header and the info header's size field.
    if (!in.Has(0, 18) || data[0] != 'B' || data[1] != 'M') return Fail(error, "not a bitmap file");
    const std::uint32_t pixelOffset = in.U32(10);
    const std::uint32_t headerSize = in.U32(14);
    // Only these six sizes are taken; each decides where the fields below sit.
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        return Fail(error, "unknown bitmap header");
    if (!in.Has(14, headerSize)) return Fail(error, "bitmap header cut short");

    std::int64_t width, height;
    int bitCount;
    DWORD compression = BI_RGB;
    std::uint32_t colorsUsed = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    bool hasMasks = false;
    std::size_t tableOffset = 14 + headerSize;
    int entryBytes = 4;
    // The 12-byte core header has 16-bit unsigned sides, no compression field and 3-byte colour
    // entries.
    if (headerSize == 12) {
        width = in.U16(18);
        height = in.U16(20);
        if (in.U16(22) != 1) return Fail(error, "bitmap planes not 1");
        bitCount = static_cast<int>(in.U16(24));
        entryBytes = 3;
    } else {
        // Later headers have signed 32-bit sides; a negative height marks rows stored top-down.
        width = static_cast<std::int32_t>(in.U32(18));
        height = static_cast<std::int32_t>(in.U32(22));
        if (in.U16(26) != 1) return Fail(error, "bitmap planes not 1");
        bitCount = static_cast<int>(in.U16(28));
        compression = in.U32(30);
        colorsUsed = in.U32(46);
        if (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) {
            int maskCount = compression == BI_ALPHABITFIELDS ? 4 : 3;
            std::size_t maskOffset = 54;
            // With a 40-byte header the masks follow it at offset 54, so the colour table moves
            // past them. Larger headers hold the masks themselves and must be at least 52 bytes
            // long for three masks, 56 for four.
            if (headerSize == 40) {
                tableOffset += 4 * maskCount;
            } else if (headerSize < 52 + 4u * (maskCount == 4)) {
                return Fail(error, "bitmap header cut short");
            }
            if (!in.Has(maskOffset, 4 * maskCount)) return Fail(error, "bit fields cut short");
            for (int i = 0; i < maskCount; ++i) masks[i] = in.U32(maskOffset + 4 * i);
            hasMasks = true;
        }
    }
    const bool topDown = height < 0;
    // Negated in 64 bits, so even the most negative 32-bit height becomes positive.
    if (topDown) height = -height;
    // The product is reached only once each side is within kBmpMaxSide, and is formed in 64 bits.
    if (width <= 0 || height <= 0 || width > kBmpMaxSide || height > kBmpMaxSide || width * height > kBmpMaxPixels)
        return Fail(error, "bitmap size out of range");

    switch (bitCount) {
    case 1: case 4: case 8: case 24:
        // 1-, 4-, 8- and 24-bit pictures must be uncompressed, except 8-bit RLE8 and 4-bit RLE4.
        // 16- and 32-bit ones need no compression or bit fields, and never a core header.
        if (compression != BI_RGB && !(compression == BI_RLE8 && bitCount == 8) &&
            !(compression == BI_RLE4 && bitCount == 4))
            return Fail(error, "unsupported bitmap compression");
        break;
    case 16: case 32:
        if (headerSize == 12 || (compression != BI_RGB && !hasMasks)) return Fail(error, "unsupported bitmap compression");
        break;
    default:
        return Fail(error, "unsupported bits per pixel");
    }
    const bool runLength = compression == BI_RLE8 || compression == BI_RLE4;
    if (runLength && topDown) return Fail(error, "compressed bitmaps cannot be top-down");

    cBmpHeader out;
    out.nWidth = static_cast<int>(width);
    out.nHeight = static_cast<int>(height);
    out.nBitCount = bitCount;
    out.bTopDown = topDown;
    out.dwCompression = compression;
    out.pixelOffset = pixelOffset;
    if (bitCount <= 8) {
        std::uint32_t maxColors = 1u << bitCount;
        // A zero or oversized count means the full 2^bits table. An 8-bit picture with a 40-byte
        // header has its table at 54: with pixels at 1078 all 256 entries fit; with pixels at 118
        // only (118 - 54) / 4 = 16 are read.
        std::uint32_t count = (colorsUsed == 0 || colorsUsed > maxColors) ? maxColors : colorsUsed;
        // Some writers omit part of the table; take the entries that fit before the pixels.
        if (pixelOffset > tableOffset)
            count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>((pixelOffset - tableOffset) / entryBytes));
        if (!in.Has(tableOffset, std::size_t{count} * entryBytes)) return Fail(error, "colour table cut short");
        out.colorTable.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const BYTE* e = data + tableOffset + i * entryBytes;
            // Entries are stored blue, green, red and are kept as 0x00RRGGBB.
            out.colorTable[i] = static_cast<std::uint32_t>(e[2]) << 16 | e[1] << 8 | e[0];
        }
    }
    if (pixelOffset >= size) return Fail(error, "pixel data missing");

    if (runLength) {
        cNoPixels none;
        if (!WalkRle(in, pixelOffset, bitCount, out.nWidth, out.nHeight, none, error)) return false;
    } else {
        // Rows are padded to four bytes: 10 pixels at 24 bits are 240 bits, and (240 + 31) / 32 *
        // 4 = 32 bytes.
        out.stride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
        if (!in.Has(pixelOffset, out.stride * static_cast<std::size_t>(height))) return Fail(error, "pixel data cut short");
        if (hasMasks && !MasksValid(masks[0], masks[1], masks[2])) return Fail(error, "bad bit fields");
        // Masks are kept only above 8 bits. All-zero masks tell DecodeDirect to use its defaults.
        if (hasMasks && bitCount > 8) std::copy_n(masks, 3, out.masks);
    }
    // The caller's header is written only after every check passes; a refusal leaves it untouched.
    header = std::move(out);
    return true;
}

void DecodeBmp(const cBmpHeader& header, const BYTE* data, cBmpImage& image)
{
    cBmpImage out;
    out.nWidth = header.nWidth;
    out.nHeight = header.nHeight;
    out.nBitCount = header.nBitCount;
    out.colorTable = header.colorTable;
    const std::size_t pixelCount = static_cast<std::size_t>(header.nWidth) * header.nHeight;
    out.pixels.resize(pixelCount);
    // Paletted pictures keep their indices: these are decoded as one-byte texels, one picture
    // width per row, then looked up in a 256-colour copy of the table.
    if (header.IsPaletted()) {
        // The indices are the texels of a table that maps every index to itself.
        out.indices.resize(pixelCount);
        BYTE identity[256];
        for (int i = 0; i < 256; ++i) identity[i] = static_cast<BYTE>(i);
        DecodeIndexed(header, data, cTexelRows{out.indices.data(), header.nWidth, header.nWidth, header.nHeight},
                      identity);
        // Every index has an entry: those past the file's table are black.
        std::uint32_t colours[256] = {};
        std::copy_n(out.colorTable.begin(), std::min<std::size_t>(out.colorTable.size(), 256), colours);
        const BYTE* indices = out.indices.data();
        std::uint32_t* pixels = out.pixels.data();
        for (std::size_t i = 0; i < pixelCount; ++i) pixels[i] = colours[indices[i]];
    } else {
        const cTexelRows rows{reinterpret_cast<BYTE*>(out.pixels.data()), std::ptrdiff_t{4} * header.nWidth,
                              header.nWidth, header.nHeight};
        // Direct-colour pixels are stored as read, four bytes a pixel.
        DecodeDirect<std::uint32_t>(header, data, rows, [](std::uint32_t rgb) { return rgb; });
    }
    image = std::move(out);
}

void DecodeBmpTexels(const cBmpHeader& header, const BYTE* data, const cTexelRows& rows, D3DFORMAT format,
                     std::uint32_t colorKey)
{
    // The target is cut to the picture's size, and a negative side becomes zero, so nothing is
    // written outside either one.
    const cTexelRows clipped{rows.bits, rows.pitch, std::clamp(rows.width, 0, header.nWidth),
                             std::clamp(rows.height, 0, header.nHeight)};
    if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) {
        // Packing is a mask: kept inline for direct-colour pictures.
        const std::uint32_t keep = format == D3DFMT_X8R8G8B8 ? 0x00FFFFFFu : 0xFFFFFFFFu;
        DecodeAs<std::uint32_t>(header, data, clipped, [colorKey, keep](std::uint32_t rgb) {
            // Each texel starts opaque. A non-zero colour key equal to that colour gives 0, fully
            // transparent; for X8R8G8B8 the alpha byte is then dropped.
            const std::uint32_t argb = 0xFF000000u | rgb;
            return colorKey != 0 && argb == colorKey ? 0 : argb & keep;
        });
        return;
    }
    auto texel = [format, colorKey](std::uint32_t rgb) {
        const std::uint32_t argb = 0xFF000000u | rgb;
        return colorKey != 0 && argb == colorKey ? 0 : PackFromArgb(format, argb);
    };
    // Other formats are packed by PackFromArgb into a texel of their byte size; any size but 1, 2
    // or 4 writes nothing.
    switch (BytesPerPixel(format)) {
    case 4: DecodeAs<std::uint32_t>(header, data, clipped, texel); break;
    case 2: DecodeAs<std::uint16_t>(header, data, clipped, texel); break;
    case 1: DecodeAs<BYTE>(header, data, clipped, texel); break;
    default: break;
    }
}

bool ReadBmp(const BYTE* data, std::size_t size, cBmpImage& image, std::string* error)
{
    cBmpHeader header;
    // On a refusal the image is left as it was; DecodeBmp runs only on checked bytes.
    if (!CheckBmp(data, size, header, error)) return false;
    DecodeBmp(header, data, image);
    return true;
}

}  // namespace plat
