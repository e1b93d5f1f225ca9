/*
 * Makes each font's digit surface: ten pitch cells wide and one line high, holding "0123456789".
 * CreateNumberSurfaces draws the digits at once, while CreateFontDigitSurfaces only marks them
 * pending, and FontDigitSurface draws them on the first request. After each drawing the font's
 * work-surface pixels are released.
 */
#include "graphics/font_digit_surfaces.h"

#include "graphics/fill.h"
#include "graphics/font.h"
#include "graphics/surface.h"
#include "shell/log.h"

namespace {

// Digit surfaces made by CreateFontDigitSurfaces whose digits are not drawn yet.
bool s_bDigitsPending[kFontDigitSurfaceCount] = {};

bool CreateDigitSurface(DDSURFACEDATA& sd, const SURFACEINFO& info, const FONTINFO& fontInfo, int index)
{
    // Size example: pitch 16 × 20 gives a 160 × 20 surface, one digit per cell.
    if (DDCreateSurface(&sd, fontInfo.nPitchX * 10, fontInfo.nPitchY, info.bTransmit, info.nMemType, info.nDTMemType,
                        nullptr, FALSE))
        return true;
    EcLogF("CreateNumberSurfaces %d Err", index);
    return false;
}

}  // namespace

bool CreateNumberSurfaces(DDSURFACEDATA* lpSurfaces, const SURFACEINFO* lpSurfaceInfo, int nCount, cFont* lpFonts,
                          const FONTINFO* lpInfo)
{
    if (!lpSurfaces || !lpSurfaceInfo || !lpFonts || !lpInfo) return false;
    for (int i = 0; i < nCount; ++i) {
        if (!CreateDigitSurface(lpSurfaces[i], lpSurfaceInfo[i], lpInfo[i], i)) return false;
        DrawDigitsToSurface(&lpSurfaces[i], &lpFonts[i]);
        lpFonts[i].ReleaseWorkPixels();
    }
    return true;
}

bool CreateFontDigitSurfaces()
{
    for (int i = 0; i < kFontDigitSurfaceCount; ++i) {
        // Cleared before creation, so a surface that failed is never drawn.
        s_bDigitsPending[i] = false;
        if (!CreateDigitSurface(g_FontDigitSurface[i], g_FontDigitSurfaceInfo[i], g_FontInfo[i], i)) return false;
        s_bDigitsPending[i] = true;
    }
    return true;
}

DDSURFACEDATA* FontDigitSurface(int font)
{
    if (font < 0 || font >= kFontDigitSurfaceCount) return nullptr;
    DDSURFACEDATA* sd = &g_FontDigitSurface[font];
    if (s_bDigitsPending[font]) {
        // The flag is cleared before drawing, so the digits are drawn only once, even if drawing
        // fails.
        s_bDigitsPending[font] = false;
        DrawDigitsToSurface(sd, &g_Font[font]);
        g_Font[font].ReleaseWorkPixels();
    }
    return sd;
}

void DrawDigitsToSurface(DDSURFACEDATA* lpSD, cFont* lpFont)
{
    if (!lpSD || !lpFont) return;
    // The surface is cleared to palette colour 0 (the transparent colour under Direct3D) before
    // the digits go in.
    DDFillSurfacePal(lpSD, 0);
    lpFont->DrawText(lpSD, 0, 0, "0123456789", FALSE);
}
