#pragma once
// What our software Direct3D and DirectDraw objects share: reference counting in the shape of
// IUnknown, the common result codes, and the block of pixels a surface holds.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>
#include "platform/video/pixel_bytes.h"
#include "platform/video/pixel_format.h"
#include "platform/os/windows_types.h"

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

// Objects are made by their factories and deleted by the last Release.
class IUnknown {
public:
    IUnknown() = default;
    IUnknown(const IUnknown&) = delete;
    IUnknown& operator=(const IUnknown&) = delete;
    ULONG AddRef() { return ++m_nRefs; }
    ULONG Release()
    {
        ULONG left = --m_nRefs;
        if (left == 0) delete this;
        return left;
    }

protected:
    virtual ~IUnknown() = default;

private:
    std::atomic<ULONG> m_nRefs{1};
};

namespace plat {

// Pixels of one surface: rows of pitch bytes, top-down. Shared between a render target and
// its system-memory copy, which then never need copying.
struct cPixelStore {
    int nWidth = 0;
    int nHeight = 0;
    int nPitch = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    cPixelBytes bytes;
    // Bumped by every access that may change the pixels (a writable row, a lock, a copy), so
    // that what is known of the pixels can be kept until they change.
    std::uint64_t nGeneration = 0;
    // The pixel pipeline's note of each row's alpha, taken at generation rowAlphaGeneration;
    // and the pixels whose alpha draws have looked at since the pixels last changed, before
    // the note was taken again.
    mutable std::vector<BYTE> rowAlpha;
    mutable std::uint64_t rowAlphaGeneration = ~std::uint64_t{0};
    mutable std::uint64_t spanAlphaGeneration = ~std::uint64_t{0};
    mutable std::uint64_t spanAlphaPixels = 0;
    // DirectDraw's note of each row against a source colour key: the key's pixels before
    // nFirst and from nLast on, and whether any lies between (nFirst −1: not noted yet). Taken
    // at generation keyRowsGeneration for the key keyRowsKey.
    struct cKeyRow {
        int nFirst = -1, nLast = 0;
        bool bKeyInside = false;
    };
    mutable std::vector<cKeyRow> keyRows;
    mutable std::uint64_t keyRowsGeneration = ~std::uint64_t{0};
    mutable std::uint32_t keyRowsKey = 0;

    cPixelStore(int width, int height, D3DFORMAT fmt)
        : nWidth(width), nHeight(height), nPitch(((width * BytesPerPixel(fmt)) + 3) & ~3), format(fmt),
          bytes(nPitch, height, width * BytesPerPixel(fmt), BytesPerPixel(fmt))
    {
    }
    BYTE* Row(int y)
    {
        ++nGeneration;
        return bytes.data() + static_cast<std::size_t>(y) * nPitch;
    }
    const BYTE* Row(int y) const { return bytes.data() + static_cast<std::size_t>(y) * nPitch; }
    // Fills a rectangle (already inside the store) with one pixel value.
    void Fill(int x0, int y0, int x1, int y1, std::uint32_t pixel)
    {
        if (x0 == 0 && y0 == 0 && x1 == nWidth && y1 == nHeight) {
            // A surface not drawn yet keeps the one value until it is.
            ++nGeneration;
            bytes.FillAll(pixel);
            return;
        }
        const int bpp = BytesPerPixel(format);
        for (int y = y0; y < y1; ++y) {
            BYTE* row = Row(y);
            if (bpp == 4) std::fill(reinterpret_cast<std::uint32_t*>(row) + x0, reinterpret_cast<std::uint32_t*>(row) + x1, pixel);
            else if (bpp == 2)
                std::fill(reinterpret_cast<std::uint16_t*>(row) + x0, reinterpret_cast<std::uint16_t*>(row) + x1,
                          static_cast<std::uint16_t>(pixel));
            else if (bpp == 1) std::memset(row + x0, static_cast<BYTE>(pixel), static_cast<std::size_t>(x1 - x0));
            else
                for (int x = x0; x < x1; ++x) WritePixel(row + x * bpp, bpp, pixel);
        }
    }
};

// Releases an object held by a plain pointer and clears the pointer.
template <class T>
void SafeRelease(T*& object)
{
    if (object) object->Release();
    object = nullptr;
}

// Releases a COM-style object when the scope ends.
template <class T>
struct cReleaser {
    void operator()(T* object) const
    {
        if (object) object->Release();
    }
};
template <class T>
using cComPtr = std::unique_ptr<T, cReleaser<T>>;

}  // namespace plat
