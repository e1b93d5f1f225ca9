#include "platform/video/png_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include "platform/os/files.h"

namespace plat {
namespace {

// Eight tables, so that the CRC takes eight bytes a step (the "slicing" method); table 0 is
// the classic byte-at-a-time one.
using cCrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
const cCrcTables& CrcTables()
{
    static const cCrcTables tables = [] {
        cCrcTables t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (std::uint32_t n = 0; n < 256; ++n)
            for (std::size_t k = 1; k < t.size(); ++k) t[k][n] = t[0][t[k - 1][n] & 0xFF] ^ (t[k - 1][n] >> 8);
        return t;
    }();
    return tables;
}

void PutU32(std::uint8_t* out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// A chunk of `length` body bytes already in place at `at` + 8: its length, type and CRC.
// Returns where the next chunk begins.
std::size_t SealChunk(std::uint8_t* out, std::size_t at, const char* type, std::size_t length)
{
    PutU32(out + at, static_cast<std::uint32_t>(length));
    std::copy(type, type + 4, out + at + 4);
    PutU32(out + at + 8 + length, Crc32(out + at + 4, 4 + length));
    return at + 12 + length;
}

constexpr std::size_t kStoredBlock = 65535;

std::size_t ScanLineBytes(int width) { return 1 + 3 * static_cast<std::size_t>(std::max(width, 0)); }
std::size_t RawBytes(int width, int height) { return static_cast<std::size_t>(std::max(height, 0)) * ScanLineBytes(width); }
// The zlib stream: header, stored blocks of at most 65535 bytes (at least one), Adler-32.
std::size_t ZlibBytes(int width, int height)
{
    const std::size_t raw = RawBytes(width, height);
    return 2 + 5 * std::max<std::size_t>(1, (raw + kStoredBlock - 1) / kStoredBlock) + raw + 4;
}
std::size_t PngBytes(int width, int height) { return 8 + (12 + 13) + (12 + ZlibBytes(width, height)) + 12; }

// Writes the file into `out` (PngBytes long). Scan lines (filter byte 0, then R, G, B) are
// made one at a time and laid straight into the stored blocks.
void EncodePngInto(std::uint8_t* out, int width, int height, const std::uint32_t* argb)
{
    constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::copy(std::begin(kSignature), std::end(kSignature), out);
    std::size_t at = 8;
    std::uint8_t* ihdr = out + at + 8;
    PutU32(ihdr, static_cast<std::uint32_t>(width));
    PutU32(ihdr + 4, static_cast<std::uint32_t>(height));
    const std::uint8_t rest[5] = {8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, no filter method, no interlace
    std::copy(std::begin(rest), std::end(rest), ihdr + 8);
    at = SealChunk(out, at, "IHDR", 13);

    std::uint8_t* z = out + at + 8;
    *z++ = 0x78;
    *z++ = 0x01;
    std::size_t rawLeft = RawBytes(width, height), blockLeft = 0;
    auto openBlock = [&] {
        const std::size_t n = std::min(kStoredBlock, rawLeft);
        *z++ = n == rawLeft ? 1 : 0;
        *z++ = static_cast<std::uint8_t>(n);
        *z++ = static_cast<std::uint8_t>(n >> 8);
        *z++ = static_cast<std::uint8_t>(~n);
        *z++ = static_cast<std::uint8_t>(~n >> 8);
        blockLeft = n;
    };
    if (rawLeft == 0) openBlock();
    std::vector<std::uint8_t> scan(ScanLineBytes(width));
    std::uint32_t adler = 1;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = argb + static_cast<std::size_t>(y) * width;
        std::uint8_t* p = scan.data();
        *p++ = 0;
        for (int x = 0; x < width; ++x, p += 3) {
            p[0] = static_cast<std::uint8_t>(row[x] >> 16);
            p[1] = static_cast<std::uint8_t>(row[x] >> 8);
            p[2] = static_cast<std::uint8_t>(row[x]);
        }
        adler = Adler32(scan.data(), scan.size(), adler);
        for (std::size_t done = 0; done < scan.size();) {
            if (blockLeft == 0) openBlock();
            const std::size_t n = std::min(blockLeft, scan.size() - done);
            std::copy_n(scan.data() + done, n, z);
            z += n;
            done += n;
            blockLeft -= n;
            rawLeft -= n;
        }
    }
    PutU32(z, adler);
    at = SealChunk(out, at, "IDAT", ZlibBytes(width, height));
    SealChunk(out, at, "IEND", 0);
}

}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc)
{
    const cCrcTables& t = CrcTables();
    crc = ~crc;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const std::uint32_t lo = crc ^ (data[i] | data[i + 1] << 8 | data[i + 2] << 16 | static_cast<std::uint32_t>(data[i + 3]) << 24);
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][data[i + 4]] ^
              t[2][data[i + 5]] ^ t[1][data[i + 6]] ^ t[0][data[i + 7]];
    }
    for (; i < size; ++i) crc = t[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler)
{
    // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
    constexpr std::size_t kRun = 5552;
    std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
    while (size > 0) {
        const std::size_t n = std::min(size, kRun);
        for (std::size_t i = 0; i < n; ++i) {
            a += data[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
        data += n;
        size -= n;
    }
    return b << 16 | a;
}

std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint32_t* argb)
{
    std::vector<std::uint8_t> out(PngBytes(width, height));
    EncodePngInto(out.data(), width, height, argb);
    return out;
}

bool WritePngFile(const char* path, int width, int height, const std::uint32_t* argb)
{
    // Made whole before the file is opened, in memory that is not zeroed first.
    const std::size_t size = PngBytes(width, height);
    const auto png = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    EncodePngInto(png.get(), width, height, argb);
    std::unique_ptr<FILE, int (*)(FILE*)> file(OpenFile(path, "wb"), &std::fclose);
    if (!file) return false;
    if (std::fwrite(png.get(), 1, size, file.get()) != size) return false;
    return std::fflush(file.get()) == 0;
}

}  // namespace plat
