#pragma once
// The bytes of a surface's pixels, taken from the system only when first reached. Until then
// the surface is known to hold one pixel value everywhere (zero when made, or what a fill of
// the whole surface wrote), so that a surface made and never drawn costs neither memory nor
// time, and one drawn later gets its pages zeroed by the kernel instead of written twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include "platform/os/windows_types.h"

namespace plat {

class cPixelBytes {
public:
    cPixelBytes() = default;
    // Rows of `pitch` bytes, each holding `rowBytes` bytes of pixels of `pixelBytes` bytes;
    // every byte zero.
    cPixelBytes(int pitch, int rows, int rowBytes, int pixelBytes);
    cPixelBytes(const cPixelBytes& other);
    cPixelBytes& operator=(const cPixelBytes& other);
    cPixelBytes(cPixelBytes&& other) noexcept = default;
    cPixelBytes& operator=(cPixelBytes&& other) noexcept = default;
    ~cPixelBytes() = default;

    std::size_t size() const { return m_nSize; }
    // The bytes, taken and written with the surface's one value on the first call.
    BYTE* data() { return m_lpBytes ? m_lpBytes.get() : Take(); }
    const BYTE* data() const { return m_lpBytes ? m_lpBytes.get() : Take(); }
    BYTE* begin() { return data(); }
    BYTE* end() { return data() + m_nSize; }
    const BYTE* begin() const { return data(); }
    const BYTE* end() const { return data() + m_nSize; }

    // Sets every pixel to `pixel` (the row padding stays zero); bytes not taken yet stay so.
    void FillAll(std::uint32_t pixel);
    // Pixels known but not written yet: `fill` writes them over the bytes (rows of the pitch)
    // when they are first taken, unless a whole fill comes first.
    using cFill = std::function<void(BYTE* bytes, int pitch)>;
    void FillWhenTaken(cFill fill);
    // Lets the bytes go back to the system: every pixel is 0 again, as when made, and takes no
    // memory until reached again. Bytes given back once are taken and given back again as a
    // rule (a picture saved while an effect runs): a large block then comes in large pages.
    void Release();
    // Whether the bytes have been taken from the system yet.
    bool Taken() const { return m_lpBytes != nullptr; }

    friend bool operator==(const cPixelBytes& a, const cPixelBytes& b);

private:
    // Frees a block of the allocator, or gives back one of large pages (of that many bytes).
    struct cFree {
        cFree() : nLargePageBytes(0) {}
        explicit cFree(std::size_t largePageBytes) : nLargePageBytes(largePageBytes) {}
        void operator()(BYTE* bytes) const;
        std::size_t nLargePageBytes;
    };
    BYTE* Take() const;
    void Hold(BYTE* bytes, std::size_t largePageBytes) const;
    void WriteRows(BYTE* bytes, std::uint32_t pixel) const;

    // Allocated on first use, by a const reader too: the pixels it then holds are the same.
    mutable std::unique_ptr<BYTE[], cFree> m_lpBytes;
    std::size_t m_nSize = 0;
    int m_nPitch = 0;
    int m_nRows = 0;
    int m_nRowBytes = 0;
    int m_nPixelBytes = 0;
    // The value of every pixel while the bytes are not taken.
    std::uint32_t m_nPixel = 0;
    // What is written over that value when they are.
    mutable cFill m_Fill;
    // Whether the bytes have been given back before.
    bool m_bGivenBack = false;
};

}  // namespace plat
