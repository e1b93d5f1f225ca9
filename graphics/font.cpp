/*
 * Creates, releases and restores fonts on whichever back end is live. Create stores the
 * parameters, makes the device font (a D3DX font and sprite, or a GDI font) and a work surface of
 * the back buffer's size, takes a serial from the live context's counter, joins g_FontList once,
 * and builds the glyph sheets last. Under DirectDraw a new work surface first tries to share a
 * matching one already held by a listed font. Release frees the device objects but leaves the font
 * listed; only the destructor removes it. After a loss, LoseFontDevices and RestoreFontSheets walk
 * the list to notify and then redraw each font.
 */
#include "graphics/font.h"

#include <algorithm>
#include <cstring>
#include "graphics/device.h"
#include "graphics/palette.h"
#include "graphics/standard_surfaces.h"
#include "graphics/surface.h"
#include "platform/video/font_face.h"

namespace {

// The text colour of a palette colour number: Direct3D ARGB; DirectDraw a COLORREF, at 16
// bits from the palette's 5- and 6-bit components scaled up.
DWORD TextColorOf(int nColorNum)
{
    // Numbers outside 0..255 are clamped, so any value indexes the palette safely.
    const PALETTEENTRY& e = g_Palette[std::clamp(nColorNum, 0, 255)];
    // Direct3D text is always opaque ARGB built from the palette entry.
    if (lpDTCon) return 0xFF000000u | static_cast<DWORD>(e.peRed) << 16 | e.peGreen << 8 | e.peBlue;
    if (g_nBpp == 16) {
        // Example for a 5-bit channel (max 31): 31 widens to 255, and 16 widens to 16*255/31 =
        // 131. A max of 0 gives 0 instead of dividing.
        auto widen = [](int c, int max) { return static_cast<BYTE>(max > 0 ? (c & max) * 255 / max : 0); };
        return RGB(widen(e.peRed, g_PixelFormat[PF_MAX_R]), widen(e.peGreen, g_PixelFormat[PF_MAX_G]),
                   widen(e.peBlue, g_PixelFormat[PF_MAX_B]));
    }
    // At other depths the palette's 8-bit components are used as they are.
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

// Under DirectDraw a font draws a text into its work surface and copies it out at once, having
// cleared the block it uses: the fonts share one surface of the back buffer's size (1.2 MB at
// 32 bits) instead of holding one each. One made with another colour key is not taken.
bool ShareWorkSurface(DDSURFACEDATA* lpSD)
{
    if (!lpDDCon) return false;
    for (const cFont* font : g_FontList) {
        const DDSURFACEDATA& work = font->m_WorkSD;
        IDirectDrawSurface7* surface = work.lpDDraw ? work.lpDDraw->lpDDS : nullptr;
        // Skips the record itself, a font without a surface, a lost surface, one whose size
        // differs from the back buffer, and one unkeyed or keyed with a colour other than
        // g_dwColorKey.
        if (&work == lpSD || !surface || surface->m_bLost || work.nWidth != g_BackBuffer.nWidth ||
            work.nHeight != g_BackBuffer.nHeight || !surface->m_bKeyed || surface->m_dwColorKey != g_dwColorKey)
            continue;
        lpSD->AllocDevicePart();
        // The record's own surface is released and the shared one AddRef'd. Each record then holds
        // its own reference and releases it independently.
        plat::SafeRelease(lpSD->lpDDraw->lpDDS);
        surface->AddRef();
        lpSD->lpDDraw->lpDDS = surface;
        // The record takes the shared surface's sizes, so later clears and blits stay within it.
        lpSD->nWidth = lpSD->nTexWidth = work.nWidth;
        lpSD->nHeight = lpSD->nTexHeight = work.nHeight;
        lpSD->nMemType = work.nMemType;
        return true;
    }
    return false;
}

bool CreateWorkSurface(DDSURFACEDATA* lpSD)
{
    // A record that already has a surface, or that got a shared one, needs nothing new. Otherwise
    // a transparent surface of the back buffer's size is made.
    if (HasDeviceSurface(lpSD) || ShareWorkSurface(lpSD)) return true;
    if (DDCreateSurface(lpSD, g_BackBuffer.nWidth, g_BackBuffer.nHeight, TRUE, 0, 0, nullptr, FALSE)) return true;
    EcLog("DDCreateSurface Font::Work");
    return false;
}

// Restores a lost DirectDraw surface; false when it stays lost.
bool RestoreDirectDrawSurface(DDSURFACEDATA& sd)
{
    IDirectDrawSurface7* surface = sd.lpDDraw ? sd.lpDDraw->lpDDS : nullptr;
    if (!surface) return false;
    // True both when the surface was never lost and when Restore succeeds.
    return surface->IsLost() != DDERR_SURFACELOST || SUCCEEDED(surface->Restore());
}

// An index outside the standard surfaces gives null, which leaves the font with no window or
// letter picture.
DDSURFACEDATA* StandardSurface(int index) { return index >= 0 && index < kStdSurfaceCount ? &g_StdSurface[index] : nullptr; }

}  // namespace

cFont::~cFont()
{
    // Only a font that Create put on the list is removed, so one never created leaves the list
    // untouched.
    if (m_bListed) g_FontList.remove(this);
}

bool cFont::Create(const char* szFace, int nWidth, int nHeight, int nPitchX, int nPitchY, int nColorNum,
                   DDSURFACEDATA* lpWindowSD, int nFrameWidth, int nFrameColor, DDSURFACEDATA* lpLetterSD, BOOL bFastFont)
{
    // A null face becomes the empty string.
    m_szFaceName = szFace ? szFace : "";
    m_bProportional = plat::IsProportionalFace(m_szFaceName);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nPitchX = nPitchX;
    m_nPitchY = nPitchY;
    m_nColorNum = nColorNum;
    m_dwColor = TextColorOf(nColorNum);
    m_lpWindowSD = lpWindowSD;
    m_nFrameWidth = nFrameWidth;
    m_nFrameColor = nFrameColor;
    m_lpLetterSD = lpLetterSD;
    // Letter images are on exactly when a letter sheet was passed.
    m_bLetterImages = lpLetterSD != nullptr;

    if (lpDTCon) {
        // Objects from an earlier Create are released first, so a font can be created again.
        plat::SafeRelease(m_lpD3DXFont);
        plat::SafeRelease(m_lpSprite);
        D3DXFONT_DESCA desc{};
        desc.Height = m_nHeight;
        desc.Weight = FW_NORMAL;
        desc.CharSet = static_cast<BYTE>(SHIFTJIS_CHARSET);
        // At most sizeof FaceName bytes are copied. Because desc was zero-initialised, a shorter
        // name stays terminated.
        std::memcpy(desc.FaceName, m_szFaceName, strnlen(m_szFaceName, sizeof desc.FaceName));  // the first 32 bytes
        if (FAILED(D3DXCreateFontIndirectA(g_lpDevice, &desc, &m_lpD3DXFont)) ||
            FAILED(D3DXCreateSprite(g_lpDevice, &m_lpSprite))) {
            EcLogF("D3DXCreateFont Err %s", m_szFaceName);
            return false;
        }
        if (!CreateWorkSurface(&m_WorkSD)) return false;
        // Each creation takes the context's next serial and advances its counter.
        m_nSerial = lpDTCon->nNextFont++;
    } else if (lpDDCon) {
        // A GDI font from an earlier Create is deleted before the new one replaces it.
        if (m_hFont) DeleteObject(m_hFont);
        m_hFont = CreateFontA(m_nHeight, m_nWidth, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, m_szFaceName);
        if (!m_hFont) {
            EcLogF("CreateFont Err %s", m_szFaceName);
            return false;
        }
        if (!CreateWorkSurface(&m_WorkSD)) return false;
        m_nSerial = lpDDCon->nNextFont++;
    } else {
        return false;
    }
    // The flag keeps a re-created font from being listed twice.
    if (!m_bListed) {
        g_FontList.push_back(this);
        m_bListed = true;
    }
    m_bFastFont = bFastFont;
    return CreateSheets(bFastFont);
}

bool cFont::CreateSheets(BOOL bFastFont)
{
    // Both sheets are dropped first, so a font with the cache off, or one whose sheets failed, has
    // none and CacheOn() is false.
    m_lpFastFont_Half.reset();
    m_lpFastFont_FullAdd.reset();
    if (!bFastFont) return true;
    // With no pitch the font still works glyph by glyph, so this counts as success.
    if (m_nPitchX <= 0 || m_nPitchY <= 0) {
        EcLog("※フォントクラスで文字間が未設定！");
        return true;
    }
    // The single-byte sheet is a 16 × 16 grid, one cell for each of the 256 byte codes.
    m_lpFastFont_Half = std::make_unique<cFastFont>(0, m_nPitchX, m_nPitchY, 16, 16);
    if (!m_lpFastFont_Half->HasSurface()) {
        EcLog("m_lpFastFont_Half Err");
        m_lpFastFont_Half.reset();
        return false;
    }
    int columns, rows;
    // The full-width sheet is sized to fit 1024 texels under Direct3D and the back buffer under
    // DirectDraw. Example: pitch 24 gives min(1024/24, 32) = 32 columns; under DirectDraw on a 640
    // × 480 back buffer it gives 26 columns and 20 rows.
    if (lpDTCon) {
        columns = std::min(1024 / m_nPitchX, 32);
        rows = std::min(1024 / m_nPitchY, 32);
    } else {
        columns = std::min(g_BackBuffer.nWidth / m_nPitchX, 32);
        rows = std::min(g_BackBuffer.nHeight / m_nPitchY, 30);
    }
    if (columns > 0 && rows > 0) m_lpFastFont_FullAdd = std::make_unique<cFastFont>(1, m_nPitchX, m_nPitchY, columns, rows);
    if (!m_lpFastFont_FullAdd || !m_lpFastFont_FullAdd->HasSurface()) {
        EcLog("m_lpFastFont_FullAdd Err");
        // Either sheet failing drops both, so the cache is on only as a pair.
        m_lpFastFont_Half.reset();
        m_lpFastFont_FullAdd.reset();
        return false;
    }
    BuildHalfGlyphs();
    BuildFullGlyphs(FALSE);
    // The work surface drew the glyphs into the sheets, so its pixels can be released until the
    // next text.
    ReleaseWorkPixels();
    return true;
}

void cFont::ReleaseWorkPixels()
{
    if (m_WorkSD.lpDDraw) plat::ReleaseDDrawSurfacePixels(m_WorkSD.lpDDraw->lpDDS);
}

void cFont::Release()
{
    plat::SafeRelease(m_lpReserved1);
    plat::SafeRelease(m_lpReserved2);
    plat::SafeRelease(m_lpD3DXFont);
    plat::SafeRelease(m_lpSprite);
    if (m_hFont) DeleteObject(m_hFont);
    // Nulled so that a later Release or Create does not delete it again.
    m_hFont = nullptr;
    m_lpFastFont_Half.reset();
    m_lpFastFont_FullAdd.reset();
    DDReleaseSurface(&m_WorkSD);
    // The window and letter pictures are the caller's: a released font keeps no hold on them,
    // so that drawing with it after they are gone draws no window instead of reading freed pixels.
    m_lpWindowSD = nullptr;
    m_lpLetterSD = nullptr;
}

void cFont::Restore()
{
    if (lpDTCon) {
        // Under Direct3D only a sheet flagged as lost is redrawn, and the flag is cleared
        // afterwards.
        if (m_lpFastFont_Half && m_lpFastFont_Half->m_SD.bLost) {
            BuildHalfGlyphs();
            m_lpFastFont_Half->m_SD.bLost = FALSE;
        }
        if (m_lpFastFont_FullAdd && m_lpFastFont_FullAdd->m_SD.bLost) {
            BuildFullGlyphs(TRUE);
            m_lpFastFont_FullAdd->m_SD.bLost = FALSE;
        }
        return;
    }
    if (!lpDDCon) return;
    // The work surface is restored before the sheets, because drawing the sheets' glyphs uses it.
    if (m_WorkSD.lpDDraw) RestoreDirectDrawSurface(m_WorkSD);
    // RestoreDirectDrawSurface is also true for a sheet that was never lost, so every sheet with a
    // surface is redrawn here.
    if (m_lpFastFont_Half && m_lpFastFont_Half->HasSurface() && RestoreDirectDrawSurface(m_lpFastFont_Half->m_SD))
        BuildHalfGlyphs();
    if (m_lpFastFont_FullAdd && m_lpFastFont_FullAdd->HasSurface() && RestoreDirectDrawSurface(m_lpFastFont_FullAdd->m_SD))
        BuildFullGlyphs(TRUE);
}

bool CreateFonts(cFont* lpFonts, const FONTINFO* lpInfo, int nCount)
{
    if (!lpFonts || !lpInfo) return false;
    // Stops at the first failure; fonts made before it stay created. A count of 0 or less returns
    // true.
    for (int i = 0; i < nCount; ++i) {
        const FONTINFO& info = lpInfo[i];
        DDSURFACEDATA* window = StandardSurface(info.nWindowSD);
        DDSURFACEDATA* letters = StandardSurface(info.nLetterSD);
        if (!lpFonts[i].Create(info.szFaceName, info.nWidth, info.nHeight, info.nPitchX, info.nPitchY, info.nColor, window,
                               info.nFrameWidth, info.nFrameColor, letters, info.nFastFont))
            return false;
    }
    return true;
}

void LoseFontDevices()
{
    int i = 0;
    for (cFont* font : g_FontList) {
        EcLogF("Font i = %d", i++);
        // A font without a D3DX font or sprite counts as D3D_OK for that object, so DirectDraw
        // fonts log nothing.
        HRESULT hr = font->m_lpD3DXFont ? font->m_lpD3DXFont->OnLostDevice() : D3D_OK;
        if (hr != D3D_OK) EcLogF("lpFont->OnLostDevice hr = %d", static_cast<int>(hr));
        hr = font->m_lpSprite ? font->m_lpSprite->OnLostDevice() : D3D_OK;
        if (hr != D3D_OK) EcLogF("lpFont->OnLostDevice hr = %d", static_cast<int>(hr));
    }
}

void RestoreFontSheets()
{
    for (cFont* font : g_FontList) font->Restore();
}
