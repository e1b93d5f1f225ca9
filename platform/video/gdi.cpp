/*
 * Bitmap handles are heap cBitmapObject pointers handed out by LoadImageA, and every other call
 * finds them through AsBitmap's tag check. DeleteObject clears the tag before freeing, and passes
 * any handle without the tag to the font layer. The display's device context is just the address
 * of the shared depth value, and GetDeviceCaps answers only BITSPIXEL from it.
 */
#include "platform/video/gdi.h"

#include "platform/video/gdi_font.h"

#include <atomic>

namespace {

// A bitmap handle points at one of these; the tag tells it from other handles.
struct cBitmapObject {
    static constexpr std::uint32_t kTag = 0x42544D50;  // "BTMP"
    std::uint32_t tag = kTag;
    // Checked when loaded, decoded when its pixels are first asked for.
    std::shared_ptr<const plat::cBmpFile> file;
};

// Stays 32 until SetDesktopBitsPerPixel stores the display's reported depth.
std::atomic<int> s_nDesktopBitsPerPixel{32};

cBitmapObject* AsBitmap(HGDIOBJ object)
{
    auto* bitmap = static_cast<cBitmapObject*>(object);
    // Any handle whose first word is not the tag counts as no bitmap, so font handles fall through
    // to the font layer.
    return bitmap && bitmap->tag == cBitmapObject::kTag ? bitmap : nullptr;
}

}  // namespace

HANDLE LoadImageA(HINSTANCE, const char* name, UINT type, int, int, UINT flags)
{
    if (type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE)) return nullptr;
    auto bitmap = std::make_unique<cBitmapObject>();
    bitmap->file = plat::OpenBmpFile(name);
    // The unique_ptr frees the object on this early return; only a file that opened is released to
    // the caller.
    if (!bitmap->file) return nullptr;
    return bitmap.release();
}

int GetObjectA(HGDIOBJ object, int size, void* out)
{
    const cBitmapObject* bitmap = AsBitmap(object);
    if (!bitmap || !out || size < static_cast<int>(sizeof(BITMAP))) return 0;
    const plat::cBmpHeader& header = bitmap->file->Header();
    auto* bm = static_cast<BITMAP*>(out);
    bm->bmType = 0;
    bm->bmWidth = header.nWidth;
    bm->bmHeight = header.nHeight;
    // Rows of a bitmap file are padded to four bytes: width 10 at 24 bits gives (240 + 31) / 32 *
    // 4 = 32 bytes.
    bm->bmWidthBytes = (header.nWidth * header.nBitCount + 31) / 32 * 4;
    bm->bmPlanes = 1;
    bm->bmBitsPixel = static_cast<WORD>(header.nBitCount);
    bm->bmBits = nullptr;  // pixels are read through plat::BitmapImage
    return sizeof(BITMAP);
}

BOOL DeleteObject(HGDIOBJ object)
{
    cBitmapObject* bitmap = AsBitmap(object);
    if (!bitmap) return plat::DeleteFontObject(object) ? TRUE : FALSE;
    bitmap->tag = 0;
    delete bitmap;
    return TRUE;
}

HDC GetDC(HWND)
{
    // GetDeviceCaps ignores the context it is given, so any non-null value would do here.
    return &s_nDesktopBitsPerPixel;
}

int ReleaseDC(HWND, HDC) { return 1; }

int GetDeviceCaps(HDC, int index) { return index == BITSPIXEL ? s_nDesktopBitsPerPixel.load() : 0; }

namespace plat {

const cBmpImage* BitmapImage(HGDIOBJ bitmap)
{
    const cBitmapObject* object = AsBitmap(bitmap);
    return object ? &object->file->Image() : nullptr;
}

const cBmpHeader* BitmapHeader(HGDIOBJ bitmap)
{
    const cBitmapObject* object = AsBitmap(bitmap);
    return object ? &object->file->Header() : nullptr;
}

std::shared_ptr<const cBmpFile> BitmapFile(HGDIOBJ bitmap)
{
    const cBitmapObject* object = AsBitmap(bitmap);
    return object ? object->file : nullptr;
}

int DesktopBitsPerPixel() { return s_nDesktopBitsPerPixel.load(); }
void SetDesktopBitsPerPixel(int bpp) { s_nDesktopBitsPerPixel = bpp; }
// For example, 15 or 16 gives 16, while 24, 32 or 0 gives 32.
int ReportedDesktopDepth(int displayBits) { return displayBits == 15 || displayBits == 16 ? 16 : 32; }

}  // namespace plat
