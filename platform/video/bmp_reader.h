#pragma once
// Our reader of Windows bitmap files: the 12-byte, 40-byte, V4 and V5 headers; 1, 4, 8, 16,
// 24 and 32 bits; RLE4, RLE8 and bit fields; bottom-up and top-down rows. Every offset and
// count is checked against the file, so a bad or truncated file fails with a reason. The checks
// come first and decoding after, so that a file can be checked when it is opened and decoded
// only when its pixels are wanted, straight into the surface that shows them.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
#include "platform/os/windows_types.h"
#include "platform/video/pixel_format.h"

namespace plat {

// An allocator whose vectors leave new elements unwritten: for buffers that are written whole
// right after they are sized, so that their memory is not zeroed first.
template <class T>
struct cUnzeroedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = cUnzeroedAllocator<U>;
    };
    cUnzeroedAllocator() = default;
    template <class U>
    cUnzeroedAllocator(const cUnzeroedAllocator<U>&) noexcept
    {
    }
    template <class U, class... Args>
    void construct(U* place, Args&&... args)
    {
        if constexpr (sizeof...(Args) == 0) ::new (static_cast<void*>(place)) U;
        else ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

struct cBmpImage {
    int nWidth = 0;
    int nHeight = 0;     // always positive; rows below are top-down
    int nBitCount = 0;   // bits per pixel of the file
    // Colour table of a palette bitmap (1, 4 or 8 bits), 0x00RRGGBB per entry, as many as
    // the file holds.
    std::vector<std::uint32_t> colorTable;
    // Palette bitmaps: one index per pixel, top-down. Empty for direct-colour bitmaps.
    std::vector<BYTE> indices;
    // Every bitmap: 0x00RRGGBB per pixel, top-down (palette indices looked up; an index past
    // the table is black).
    std::vector<std::uint32_t, cUnzeroedAllocator<std::uint32_t>> pixels;

    bool IsPaletted() const { return nBitCount <= 8; }
    std::uint32_t Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * nWidth + x]; }
};

// What a bitmap file's headers say once every check on the file has passed: enough to decode
// its pixels from the file's bytes without checking anything again.
struct cBmpHeader {
    int nWidth = 0;
    int nHeight = 0;  // always positive
    int nBitCount = 0;
    bool bTopDown = false;
    DWORD dwCompression = 0;
    std::size_t pixelOffset = 0;
    std::size_t stride = 0;            // bytes a row of an uncompressed bitmap
    std::uint32_t masks[3] = {0, 0, 0};  // red, green and blue of 16- and 32-bit pixels
    // Palette bitmaps: 0x00RRGGBB per entry, as many as the file holds.
    std::vector<std::uint32_t> colorTable;

    bool IsPaletted() const { return nBitCount <= 8; }
};

// Rows of texels to decode a picture into: its top-left `width` × `height` pixels (at most
// the picture's), `pitch` bytes apart.
struct cTexelRows {
    BYTE* bits = nullptr;
    std::ptrdiff_t pitch = 0;
    int width = 0;
    int height = 0;
};

// Limits on what we accept, so that a damaged header cannot ask for gigabytes.
constexpr int kBmpMaxSide = 32768;
constexpr std::int64_t kBmpMaxPixels = std::int64_t{1} << 26;

// Every check ReadBmp makes, run-length codes walked, no pixel written.
bool CheckBmp(const BYTE* data, std::size_t size, cBmpHeader& header, std::string* error = nullptr);
// Decodes a checked file's pixels into an image; cannot fail.
void DecodeBmp(const cBmpHeader& header, const BYTE* data, cBmpImage& image);
// Decodes a checked file's pixels straight into texels of a format: each pixel opaque, one
// whose opaque ARGB equals colorKey (when it is not 0) transparent black, packed in the format.
void DecodeBmpTexels(const cBmpHeader& header, const BYTE* data, const cTexelRows& rows, D3DFORMAT format,
                     std::uint32_t colorKey);

bool ReadBmp(const BYTE* data, std::size_t size, cBmpImage& image, std::string* error = nullptr);

using cFileBytes = std::vector<BYTE, cUnzeroedAllocator<BYTE>>;

// A bitmap file read and checked, its bytes kept so that its pixels are decoded only when
// they are first wanted.
class cBmpFile {
public:
    cBmpFile(cFileBytes bytes, cBmpHeader header) : m_Bytes(std::move(bytes)), m_Header(std::move(header)) {}
    const cBmpHeader& Header() const { return m_Header; }
    const cFileBytes& Bytes() const { return m_Bytes; }
    // The decoded picture, decoded on the first call (from any thread).
    const cBmpImage& Image() const;
    void DecodeTexels(const cTexelRows& rows, D3DFORMAT format, std::uint32_t colorKey) const
    {
        DecodeBmpTexels(m_Header, m_Bytes.data(), rows, format, colorKey);
    }

private:
    cFileBytes m_Bytes;
    cBmpHeader m_Header;
    mutable std::once_flag m_Decoded;
    mutable cBmpImage m_Image;
};

// Reads and checks a bitmap by program path (through OpenRegularFile), decoding nothing. A
// file opened twice in a row with the same bytes gives the same object the second time, so
// that a picture opened for its size and again for its pixels is decoded once.
std::shared_ptr<const cBmpFile> OpenBmpFile(const char* path, std::string* error = nullptr);
// Reads a bitmap by program path and makes every check of OpenBmpFile (header, sizes, the
// length of its pixel data), keeping nothing: for the start-up's check of the pictures a game
// will load later. What a refused file holds is noted for LastFileProblemForBox.
bool CheckBmpFile(const char* path, std::string* error = nullptr);
// A picture whose size was read ahead of its load (a stage's backgrounds are measured before
// its pictures load, a mirror record before the picture it shows): held until it is opened
// again, so that its file is not read twice. At most 16 are held; the oldest goes first.
void KeepBmpFileForLoad(std::shared_ptr<const cBmpFile> file);
// How many times a bitmap file was read into a new picture (not found again as it was), for
// the tests that check that a file is read once.
std::uint64_t BmpFilesRead();
// Reads a bitmap by program path.
bool ReadBmpFile(const char* path, cBmpImage& image, std::string* error = nullptr);
// The same, shared; a file read twice in a row with the same bytes is decoded once.
std::shared_ptr<const cBmpImage> ReadBmpFileShared(const char* path, std::string* error = nullptr);

}  // namespace plat
