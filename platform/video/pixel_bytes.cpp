#include "platform/video/pixel_bytes.h"

#include <algorithm>
#include <cstring>
#include <new>
#include "platform/os/page_prefault.h"
#include "platform/video/pixel_format.h"

namespace plat {

namespace {

std::uint32_t PixelMask(int pixelBytes) { return pixelBytes >= 4 ? ~std::uint32_t{0} : (std::uint32_t{1} << (8 * pixelBytes)) - 1; }

// Zeroed bytes straight from the allocator: a large block comes as fresh pages that the
// kernel zeroes when they are first touched, so nothing writes them here.
BYTE* TakeZeroed(std::size_t size)
{
    void* bytes = std::calloc(std::max<std::size_t>(size, 1), 1);
    if (!bytes) throw std::bad_alloc();
    return static_cast<BYTE*>(bytes);
}

}  // namespace

void cPixelBytes::cFree::operator()(BYTE* bytes) const
{
    if (nLargePageBytes) GiveBackLargePageBlock(bytes, nLargePageBytes);
    else std::free(bytes);
}

// The deleter goes with the block, so the old block goes first.
void cPixelBytes::Hold(BYTE* bytes, std::size_t largePageBytes) const
{
    m_lpBytes.reset();
    m_lpBytes.get_deleter() = cFree(largePageBytes);
    m_lpBytes.reset(bytes);
}

cPixelBytes::cPixelBytes(int pitch, int rows, int rowBytes, int pixelBytes)
    : m_nSize(static_cast<std::size_t>(std::max(pitch, 0)) * static_cast<std::size_t>(std::max(rows, 0))), m_nPitch(pitch),
      m_nRows(rows), m_nRowBytes(rowBytes), m_nPixelBytes(pixelBytes)
{
}

cPixelBytes::cPixelBytes(const cPixelBytes& other)
    : m_nSize(other.m_nSize), m_nPitch(other.m_nPitch), m_nRows(other.m_nRows), m_nRowBytes(other.m_nRowBytes),
      m_nPixelBytes(other.m_nPixelBytes), m_nPixel(other.m_nPixel), m_Fill(other.m_Fill)
{
    if (other.m_lpBytes) {
        Hold(static_cast<BYTE*>(std::malloc(std::max<std::size_t>(m_nSize, 1))), 0);
        if (!m_lpBytes) throw std::bad_alloc();
        std::memcpy(m_lpBytes.get(), other.m_lpBytes.get(), m_nSize);
    }
}

cPixelBytes& cPixelBytes::operator=(const cPixelBytes& other)
{
    if (this == &other) return *this;
    if (!other.m_lpBytes) {
        m_lpBytes.reset();
    } else {
        // The block already held is written over when it has the size.
        if (!m_lpBytes || m_nSize != other.m_nSize) {
            Hold(static_cast<BYTE*>(std::malloc(std::max<std::size_t>(other.m_nSize, 1))), 0);
            if (!m_lpBytes) throw std::bad_alloc();
        }
        std::memcpy(m_lpBytes.get(), other.m_lpBytes.get(), other.m_nSize);
    }
    m_nSize = other.m_nSize;
    m_nPitch = other.m_nPitch;
    m_nRows = other.m_nRows;
    m_nRowBytes = other.m_nRowBytes;
    m_nPixelBytes = other.m_nPixelBytes;
    m_nPixel = other.m_nPixel;
    m_Fill = other.m_Fill;
    return *this;
}

BYTE* cPixelBytes::Take() const
{
    // Fresh ordinary pages cost a fault each, dearer than writing them: a block taken again and
    // again comes in a few large pages instead, one fault each.
    BYTE* bytes = nullptr;
    if (m_bGivenBack && m_nSize >= kLargePageBlockMinimumBytes) {
        bytes = static_cast<BYTE*>(TakeLargePageBlock(m_nSize));
        if (bytes) Hold(bytes, m_nSize);
    }
    if (!bytes) {
        bytes = TakeZeroed(m_nSize);
        Hold(bytes, 0);
    }
    // A surface reached is drawn all over, as a rule: its pages come in at once.
    PrefaultForWriting(bytes, m_nSize);
    if (m_nPixel != 0) WriteRows(bytes, m_nPixel);
    if (m_Fill) {
        const cFill fill = std::move(m_Fill);
        m_Fill = nullptr;
        fill(bytes, m_nPitch);
    }
    return bytes;
}

void cPixelBytes::WriteRows(BYTE* bytes, std::uint32_t pixel) const
{
    const int width = m_nPixelBytes > 0 ? m_nRowBytes / m_nPixelBytes : 0;
    for (int y = 0; y < m_nRows; ++y) {
        BYTE* row = bytes + static_cast<std::size_t>(y) * m_nPitch;
        // Rows are 4-byte aligned, so that each width fills as one run the library or the
        // compiler writes a vector at a time.
        if (m_nPixelBytes == 4) {
            std::fill_n(reinterpret_cast<std::uint32_t*>(row), width, pixel);
        } else if (m_nPixelBytes == 2) {
            std::fill_n(reinterpret_cast<std::uint16_t*>(row), width, static_cast<std::uint16_t>(pixel));
        } else if (m_nPixelBytes == 1) {
            std::memset(row, static_cast<int>(pixel), static_cast<std::size_t>(width));
        } else {
            for (int x = 0; x < width; ++x) WritePixel(row + x * m_nPixelBytes, m_nPixelBytes, pixel);
        }
    }
}

void cPixelBytes::FillAll(std::uint32_t pixel)
{
    pixel &= PixelMask(m_nPixelBytes);
    if (!m_lpBytes) {
        m_nPixel = pixel;
        m_Fill = nullptr;
        return;
    }
    if (pixel == 0) std::memset(m_lpBytes.get(), 0, m_nSize);
    else WriteRows(m_lpBytes.get(), pixel);
}

void cPixelBytes::Release()
{
    // The allocator may keep a block of its own for later, but not its pages.
    if (m_lpBytes && !m_lpBytes.get_deleter().nLargePageBytes) ReleasePages(m_lpBytes.get(), m_nSize);
    m_lpBytes.reset();
    m_bGivenBack = true;
    m_nPixel = 0;
    m_Fill = nullptr;
}

void cPixelBytes::FillWhenTaken(cFill fill)
{
    if (m_lpBytes) {
        fill(m_lpBytes.get(), m_nPitch);
    } else if (m_Fill) {
        m_Fill = [first = std::move(m_Fill), then = std::move(fill)](BYTE* bytes, int pitch) {
            first(bytes, pitch);
            then(bytes, pitch);
        };
    } else {
        m_Fill = std::move(fill);
    }
}

bool operator==(const cPixelBytes& a, const cPixelBytes& b)
{
    if (a.m_nSize != b.m_nSize) return false;
    if (!a.m_lpBytes && !b.m_lpBytes && !a.m_Fill && !b.m_Fill && a.m_nPitch == b.m_nPitch &&
        a.m_nRowBytes == b.m_nRowBytes)
        return a.m_nPixel == b.m_nPixel;
    return a.m_nSize == 0 || std::memcmp(a.data(), b.data(), a.m_nSize) == 0;
}

}  // namespace plat
