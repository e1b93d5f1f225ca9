// The palette from the palette image, the transparent colour and the palette-index map.
#include "graphics/palette.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include "graphics/device.h"
#include "graphics/surface.h"
#include "graphics/surface_lock.h"
#include "platform/os/files.h"
#include "platform/video/bmp_reader.h"
#include "platform/video/gdi.h"
#include "platform/video/pixel_format.h"
#include "shell/error_box.h"
#include "shell/log.h"

// The palette DDBuildPalIndexMap searches, lowest matching index first.
PALETTEENTRY g_Palette[256] = {};
PALETTEENTRY g_DisplayPalette[256] = {};
// 65536 bytes, the size DDLoadBlendTable reads and copies in whole.
BYTE g_BlendTable[65536] = {};

namespace {

// Channel 0, 1 or 2 of a packed pixel as stored, not widened: shifted down by that channel's
// PF_SHIFT entry and masked by its PF_MAX entry. For instance a shift of 10 and a maximum of 31
// give (p >> 10) & 31.
int Component(DWORD pixel, int channel) { return static_cast<int>((pixel >> g_PixelFormat[PF_SHIFT_R + channel]) & g_PixelFormat[PF_MAX_R + channel]); }

// A temporary record loaded from a file: not transparent, at the display depth, in system
// memory in both back ends; released with its scope.
struct cTemporarySurface {
    // Cleared before the creation call, since the destructor releases it whatever `code` reports.
    DDSURFACEDATA sd;
    // The creation result; callers test it with DDCheckSurfaceResult before using `sd`.
    int code;
    explicit cTemporarySurface(const char* szFile)
    {
        ClearSurfaceData(&sd);
        code = DDCreateSurfaceFromFile(&sd, szFile, FALSE, g_nBpp, 1, DTMEMORYTYPE_SYSTEM, nullptr, nullptr, 0, 0, FALSE);
    }
    ~cTemporarySurface() { DDReleaseSurfaceData(&sd); }
};

// Under 8-bit DirectDraw the palette is taken from its picture again at each change of blend
// table: the picture is held while that display lives, so that its file is read once.
std::shared_ptr<const plat::cBmpFile> s_EightBitPalettePicture;

}  // namespace

// Drops this file's hold on the 8-bit palette picture, which DDLoadPaletteFromFile sets again on
// its next 8-bit DirectDraw load.
void DDReleasePalettePicture()
{
    s_EightBitPalettePicture.reset();
}

// False only for a null palette or a picture that will not load; any other picture returns true,
// even one that changes no entry. Colour-table entries fill the palette only for an 8-bit picture,
// and at 16, 24 and 32 bits the picture's pixel block then overrides them.
bool DDLoadPaletteFromFile(PALETTEENTRY* lpPal, const char* szFile)
{
    if (!lpPal) return false;
    plat::cGdiObject bitmap(LoadImageA(nullptr, szFile, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!bitmap) return false;
    const plat::cBmpHeader* header = plat::BitmapHeader(bitmap.get());
    if (header->nBitCount == 8) {
        auto entry = [header](int i) {
            // Entries past the colour table's end read as 0, so they become black.
            return i < static_cast<int>(header->colorTable.size()) ? header->colorTable[i] : 0u;
        };
        if (lpDTCon) {
            for (int i = 0; i < 256; ++i) {
                const DWORD c = entry(i);
                // Each table entry is 0x00RRGGBB: c = 0x00112233 gives red 0x11, green 0x22, blue
                // 0x33.
                lpPal[i] = PALETTEENTRY{static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c), 255};
            }
        } else if (lpDDCon && g_nBpp == 8) {
            for (int i = 0; i < 256; ++i) {
                const DWORD c = entry(i);
                // Indices 0 to 9 and 246 to 255 are marked PC_EXPLICIT, the 236 between
                // PC_RESERVED: i = 9 is explicit, i = 10 reserved.
                const BYTE flags = (i < 10 || i >= 246) ? PC_EXPLICIT : PC_RESERVED;
                lpPal[i] = PALETTEENTRY{static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c), flags};
            }
        }
    }
    if (lpDDCon && g_nBpp == 8 && g_lpDDPalette) {
        g_lpDDPalette->SetEntries(0, 0, 256, lpPal);
        // Kept only while the DirectDraw palette exists; deeper displays never set it here.
        s_EightBitPalettePicture = plat::BitmapFile(bitmap.get());
    }
    if (g_nBpp == 16 || g_nBpp == 24 || g_nBpp == 32) {
        cTemporarySurface temporary(szFile);
        if (DDCheckSurfaceResult(temporary.code)) DDSetPalette_UnPal(lpPal, &temporary.sd);
    }
    return true;
}

// Entry 16 × row + column comes from pixel (column, 8 + row) of a 16 × 16 block. Entry 37, for
// example, is row 2, column 5, so pixel (5, 10). It returns 1 even when the lock fails, and at 24
// bits it changes no entry.
int DDSetPalette_UnPal(PALETTEENTRY* lpPal, DDSURFACEDATA* lpSD)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpSD)) {
        EcLog("DDSetPalette_UnPal Lock Err");
        return 1;
    }
    const DDSURFACEDATA* locked = lock.Locked();
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            const int x = column, y = 8 + row;
            // A palette image too small for the block leaves the missing entries as they are.
            if (x >= locked->nWidth || y >= locked->nHeight) continue;
            PALETTEENTRY& e = lpPal[16 * row + column];
            const BYTE* at = lock.PixelAddress(x, y);
            if (g_nBpp == 16) {
                const DWORD p = plat::ReadPixel(at, 2);
                if (lpDTCon) {
                    // A Direct3D 16-bit pixel with bit 0x8000 clear leaves its entry unchanged.
                    if (!(p & 0x8000)) continue;
                    // Direct3D widens each component to 0-255: 31 of a maximum of 31 gives 255.
                    e.peRed = static_cast<BYTE>(Component(p, 0) * 255 / g_PixelFormat[PF_MAX_R]);
                    e.peGreen = static_cast<BYTE>(Component(p, 1) * 255 / g_PixelFormat[PF_MAX_G]);
                    e.peBlue = static_cast<BYTE>(Component(p, 2) * 255 / g_PixelFormat[PF_MAX_B]);
                } else {
                    // DirectDraw stores the raw component, not widened.
                    e.peRed = static_cast<BYTE>(Component(p, 0));
                    e.peGreen = static_cast<BYTE>(Component(p, 1));
                    e.peBlue = static_cast<BYTE>(Component(p, 2));
                }
            } else if (g_nBpp == 32) {
                if (lpDTCon && at[3] == 0) continue;
                // The bytes are read blue, green, red, fourth, and the fourth byte becomes
                // peFlags.
                e = PALETTEENTRY{at[2], at[1], at[0], at[3]};
            }
        }
    }
    return 1;
}

// Under Direct3D the key itself goes to dwTransmitBack as opaque 0xFFRRGGBB, so red 255, green 0,
// blue 255 give 0xFFFF00FF. At 16 bits g_dwColorKey is left as it was.
void DDSetTransmit(BYTE cbRed, BYTE cbGreen, BYTE cbBlue)
{
    const int* f = g_PixelFormat;
    if (lpDTCon) {
        lpDTCon->rgbTransmit = RGBTRIPLE{cbBlue, cbGreen, cbRed};
        EcLogF("SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = %d,lpDTCon->rgbTransmit.rgbtBlue = %d",
               cbRed, cbGreen, cbBlue);
        if (g_nBpp != 16 && g_nBpp != 32) return;
        lpDTCon->dwTransmit = 0;
        lpDTCon->dwTransmitBack = 0xFF000000u | static_cast<DWORD>(cbRed) << 16 | cbGreen << 8 | cbBlue;
        lpDTCon->wTransmit_16 = 0;
        if (g_nBpp == 32) {
            lpDTCon->wTransmitBack_16 = 0;
            g_dwColorKey = 0;
        } else {
            // Each byte is masked by the channel maximum, not scaled. With a maximum of 31, 40
            // becomes 8. The top bit is set when PF_MAX_A is odd.
            lpDTCon->wTransmitBack_16 =
                static_cast<WORD>((cbBlue & f[PF_MAX_B]) << f[PF_SHIFT_B] | (cbGreen & f[PF_MAX_G]) << f[PF_SHIFT_G] |
                                  (cbRed & f[PF_MAX_R]) << f[PF_SHIFT_R] | (f[PF_MAX_A] & 1) << f[PF_SHIFT_A]);
        }
        return;
    }
    if (!lpDDCon) return;
    if (g_nBpp == 16) {
        // DirectDraw scales each component instead: 128 × 31 / 255 = 15. No alpha bit is packed.
        const DWORD r = cbRed * f[PF_MAX_R] / 255, g = cbGreen * f[PF_MAX_G] / 255, b = cbBlue * f[PF_MAX_B] / 255;
        g_dwColorKey = r << f[PF_SHIFT_R] | g << f[PF_SHIFT_G] | b << f[PF_SHIFT_B];
        EcLog("※16bit色で　DDSetTransmit(BYTE cbRed,BYTE cbGreen,BYTE cbBlue)　は未対応！");
        DebugErrorBoxF("Tr %d RGB32(%d,%d,%d) -> RGB16(%d,%d,%d)", static_cast<int>(g_dwColorKey), cbRed, cbGreen, cbBlue,
                       static_cast<int>(r * 255 / f[PF_MAX_R]), static_cast<int>(g * 255 / f[PF_MAX_G]),
                       static_cast<int>(b * 255 / f[PF_MAX_B]));
    } else if (g_nBpp == 32) {
        g_dwColorKey = static_cast<DWORD>(cbRed) << f[PF_SHIFT_R] | static_cast<DWORD>(cbGreen) << f[PF_SHIFT_G] |
                       static_cast<DWORD>(cbBlue) << f[PF_SHIFT_B];
        lpDDCon->rgbTransmit = RGBTRIPLE{cbBlue, cbGreen, cbRed};
    }
}

// The top-left pixel of the picture names the transparent colour. The function returns 0 when the
// surface, the lock or the second read of the file fails, and 1 otherwise.
int DDSetTransmitFromFile(const char* szFile)
{
    cTemporarySurface temporary(szFile);
    if (!DDCheckSurfaceResult(temporary.code)) {
        EcLogF("%s 作成失敗！", szFile);
        return 0;
    }
    cSurfaceLock lock;
    if (!lock.Lock(&temporary.sd)) {
        EcLog("Lock 失敗！");
        return 0;
    }
    const BYTE* at = lock.PixelAddress(0, 0);
    if (lpDTCon) {
        if (g_nBpp == 16) {
            const DWORD p = plat::ReadPixel(at, 2);
            // DDSetTransmit below leaves g_dwColorKey alone at 16 bits, so this raw pixel stays
            // the key.
            g_dwColorKey = p;
            plat::cGdiObject bitmap(LoadImageA(nullptr, szFile, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
            if (!bitmap) return 0;
            const plat::cBmpHeader* header = plat::BitmapHeader(bitmap.get());
            if (header->nBitCount == 8) {
                const DWORD c = header->colorTable.empty() ? 0 : header->colorTable[0];
                // An RGBTRIPLE is blue, green, red, so the low byte of 0x00RRGGBB goes first.
                lpDTCon->rgbTransmitFile = RGBTRIPLE{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16)};
            }
            // These are raw components, which DDSetTransmit then masks, not widened values.
            DDSetTransmit(static_cast<BYTE>(Component(p, 0)), static_cast<BYTE>(Component(p, 1)),
                          static_cast<BYTE>(Component(p, 2)));
            EcLogF("SetTrans(filename) lpDTCon->wTransmit_16 = (%x)", lpDTCon->wTransmit_16);
        } else if (g_nBpp == 32) {
            // Bytes 2, 1 and 0 are red, green and blue. DDSetTransmit then sets the key to 0 at 32
            // bits.
            DDSetTransmit(at[2], at[1], at[0]);
        }
    } else {
        if (g_nBpp == 8) {
            // At 8 bits the key is the palette index byte.
            g_dwColorKey = at[0];
        } else if (g_nBpp == 16) {
            g_dwColorKey = plat::ReadPixel(at, 2);
            // 24- and 32-bit pictures name the transparent colour in 8-bit components: the
            // palette picture's own, or black would become transparent in them and the real
            // transparent colour opaque. A full-colour game puts its settings' colour here after.
            std::shared_ptr<const plat::cBmpFile> file = plat::OpenBmpFile(szFile);
            if (!file) return 0;
            const std::uint32_t c = file->Image().Pixel(0, 0);
            lpDDCon->rgbTransmitFile = RGBTRIPLE{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16)};
        } else if (g_nBpp == 32) {
            g_dwColorKey = plat::ReadPixel(at, 4);
            // The first byte is stored as blue.
            lpDDCon->rgbTransmit = RGBTRIPLE{at[0], at[1], at[2]};
        }
    }
    return 1;
}

// Replaces *lplpMap with a zeroed map of height × pitch-in-pixels bytes, holding pixel (x, y)'s
// index at y × pitch + x. The old map is freed with delete[], but only after the lock succeeds, so
// null arguments or a failed lock return 0 and keep it. Pixels matching no entry, and every pixel
// at 8 bits, stay 0.
int DDBuildPalIndexMap(BYTE** lplpMap, DDSURFACEDATA* lpSD)
{
    if (!lplpMap || !lpSD) return 0;
    cSurfaceLock lock;
    if (!lock.Lock(lpSD)) {
        OutOfMemoryBox();
        return 0;
    }
    delete[] *lplpMap;
    const int pitch = lock.PitchPixels();
    const std::size_t size = static_cast<std::size_t>(lpSD->nHeight) * pitch;
    // Pixels of no palette colour map to 0, so that the map is defined everywhere.
    BYTE* map = new BYTE[size]();
    *lplpMap = map;
    const bool transparentTexture = lpSD->lpDT && lpSD->lpDT->bTransmit;
    const int* f = g_PixelFormat;
    auto find = [](int r, int g, int b) -> int {
        for (int i = 0; i < 256; ++i)
            if (g_Palette[i].peRed == r && g_Palette[i].peGreen == g && g_Palette[i].peBlue == b) return i;
        return -1;
    };
    for (int y = 0; y < lpSD->nHeight; ++y) {
        for (int x = 0; x < lpSD->nWidth; ++x) {
            const BYTE* at = lock.PixelAddress(x, y);
            int index = -1;
            if (g_nBpp == 16) {
                const DWORD p = plat::ReadPixel(at, 2);
                if (lpDTCon) {
                    // A zero pixel on a transparent texture maps straight to index 0.
                    if (p == 0 && transparentTexture) index = 0;
                    else index = find(Component(p, 0) * 255 / f[PF_MAX_R], Component(p, 1) * 255 / f[PF_MAX_G],
                                      Component(p, 2) * 255 / f[PF_MAX_B]);
                } else {
                    // DirectDraw compares each entry converted by DDPalToRGB16 and stops at the
                    // first match.
                    for (int i = 0; i < 256 && index < 0; ++i)
                        if (DDPalToRGB16(&g_Palette[i].peRed) == p) index = i;
                }
            } else if (g_nBpp == 24 || g_nBpp == 32) {
                index = find(at[2], at[1], at[0]);
            }
            if (index >= 0) map[static_cast<std::size_t>(y) * pitch + x] = static_cast<BYTE>(index);
        }
    }
    return 1;
}

// The range is clamped to 0-255, so nFirst > nLast changes nothing. Weight 256 keeps the source
// and 0 gives the colour: source 200 against 0 at weight 128 gives (25600) >> 8 = 100. Every
// written entry gets flags 1.
void DDBlendPalette(PALETTEENTRY* lpDst, int nFirst, int nLast, int nWeight, BYTE bRed, BYTE bGreen, BYTE bBlue,
                    const PALETTEENTRY* lpSrc)
{
    if (!lpDst || !lpSrc) return;
    nFirst = std::max(nFirst, 0);
    nLast = std::min(nLast, 255);
    const int w = std::clamp(nWeight, 0, 256);
    auto mix = [w](int source, int colour) { return static_cast<BYTE>((source * w + colour * (256 - w)) >> 8); };
    for (int i = nFirst; i <= nLast; ++i) {
        const PALETTEENTRY s = lpSrc[i];
        lpDst[i] = PALETTEENTRY{mix(s.peRed, bRed), mix(s.peGreen, bGreen), mix(s.peBlue, bBlue), 1};
    }
}

void DDRotatePalette(PALETTEENTRY* lpDst, int nFirst, int nLast, int nCount, int nDirection, const PALETTEENTRY* lpSrc)
{
    if (!lpDst || !lpSrc || (g_nBpp != 8 && g_nBpp != 16 && g_nBpp != 32)) return;
    // All 256 entries are copied first, so lpDst may equal lpSrc. At other depths, or with a bad
    // direction or range, the copy alone is the result.
    std::memmove(lpDst, lpSrc, 256 * sizeof(PALETTEENTRY));
    nFirst = std::max(nFirst, 0);
    nLast = std::min(nLast, 255);
    const int size = nLast - nFirst + 1;
    if (size <= 0 || (nDirection != 0 && nDirection != 1)) return;
    const int count = std::clamp(nCount, 0, size);
    // Direction 0 moves every entry up: a turn of the range to the right.
    PALETTEENTRY* first = lpDst + nFirst;
    // With size 5 and count 2, direction 0 turns [a b c d e] into [d e a b c] and direction 1 into
    // [c d e a b]. A count equal to the size leaves the range unchanged.
    if (nDirection == 0) std::rotate(first, first + (size - count) % size, first + size);
    else std::rotate(first, first + count % size, first + size);
}

BOOL DDLoadBlendTable(BYTE* lpTable, const char* szFile)
{
    // Under Direct3D it returns TRUE without opening the file.
    if (lpDTCon) return TRUE;
    if (!lpTable || !szFile) return FALSE;
    std::unique_ptr<FILE, int (*)(FILE*)> file(plat::OpenRegularFile(szFile), std::fclose);
    if (!file) return FALSE;
    // A short table would leave the rest of the old one behind it: read it aside first.
    std::vector<BYTE> table(65536);
    // Bytes past 65536 are ignored.
    if (std::fread(table.data(), 1, table.size(), file.get()) != table.size()) {
        EcLogF("%s: a blend table must hold 65536 bytes", szFile);
        return FALSE;
    }
    std::memcpy(lpTable, table.data(), table.size());
    return TRUE;
}
