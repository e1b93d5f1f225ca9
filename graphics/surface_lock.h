#pragma once
// The scope object through which every per-pixel operation reads and writes a surface. It
// locks by the pixel-access protocol of the live back end and unlocks when it goes out of
// scope (a render target's system copy is uploaded again on unlock).
#include <algorithm>
#include <cstdint>
#include "graphics/surface_data.h"

class cSurfaceLock {
public:
    cSurfaceLock() = default;
    cSurfaceLock(const cSurfaceLock&) = delete;
    cSurfaceLock& operator=(const cSurfaceLock&) = delete;
    ~cSurfaceLock() { Unlock(); }

    // Under Direct3D the record first goes through DDResolveMirror and DDRedirectBackBuffer.
    // False when nothing could be locked (m_lpBits stays null).
    BOOL Lock(DDSURFACEDATA* lpSD);
    // The same for a surface that is only read: what the device knows of its pixels (the
    // alpha of its rows) stays known, and a render target's copy is not uploaded again.
    BOOL LockToRead(DDSURFACEDATA* lpSD);
    void Unlock();

    // Row pitch in pixels, and the address of pixel (x, y).
    int PitchPixels() const { return m_nBytesPerPixel ? m_nPitch / m_nBytesPerPixel : 0; }
    int Pitch() const { return m_nPitch; }
    BYTE* PixelAddress(int x, int y) const { return m_lpBits + static_cast<std::ptrdiff_t>(y) * m_nPitch + x * m_nBytesPerPixel; }
    // The record actually locked (after mirror resolution and redirection).
    DDSURFACEDATA* Locked() const { return m_lpSD; }

    DDSURFACEDATA* m_lpSD = nullptr;
    BYTE* m_lpBits = nullptr;
    int m_nBpp = 32;
    int m_nBytesPerPixel = 4;

private:
    BOOL LockWith(DDSURFACEDATA* lpSD, bool readOnly);

    int m_nPitch = 0;
    bool m_bReadOnly = false;
};

// Visits each pixel (j, i) of the rectangle whose destination and source both lie inside
// their records: visit(destination address, source address).
template <class Visit>
void ForEachPixel(cSurfaceLock& dst, cSurfaceLock& src, int x, int y, int w, int h, int sx, int sy, Visit visit)
{
    using i64 = std::int64_t;
    const DDSURFACEDATA* d = dst.Locked();
    const DDSURFACEDATA* s = src.Locked();
    const i64 j0 = std::max<i64>({0, -static_cast<i64>(x), -static_cast<i64>(sx)});
    const i64 j1 = std::min<i64>({w, static_cast<i64>(d->nWidth) - x, static_cast<i64>(s->nWidth) - sx});
    const i64 i0 = std::max<i64>({0, -static_cast<i64>(y), -static_cast<i64>(sy)});
    const i64 i1 = std::min<i64>({h, static_cast<i64>(d->nHeight) - y, static_cast<i64>(s->nHeight) - sy});
    const int bpp = dst.m_nBytesPerPixel;
    for (i64 i = i0; i < i1; ++i) {
        BYTE* out = dst.PixelAddress(static_cast<int>(x + j0), static_cast<int>(y + i));
        const BYTE* in = src.PixelAddress(static_cast<int>(sx + j0), static_cast<int>(sy + i));
        for (i64 j = j0; j < j1; ++j, out += bpp, in += bpp) visit(out, in);
    }
}

// TRUE when the record is g_BackBuffer itself and the display is full screen.
BOOL DDIsFullScreenBackBuffer(const DDSURFACEDATA* lpSD);
