/*
 * Builds the game's fonts at start-up, after the System data is loaded. Every font record takes
 * the face named by the System data's font index, and a fast-font setting of 2 is replaced by the
 * drawing device's font cache setting; then the fonts and the digit surfaces are created.
 * ReportFontCaches logs the sheet counts, and ReleaseFonts frees both sets.
 */
#include "app/start_up_fonts.h"

#include <cstdio>
#include "data/system_data.h"
#include "data/system_labels.h"
#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "graphics/font.h"
#include "graphics/font_digit_surfaces.h"
#include "graphics/surface.h"
#include "shell/log.h"
#include "shell/system_ini.h"

bool InitFonts()
{
    for (FONTINFO& info : g_FontInfo) {
        std::snprintf(info.szFaceName, sizeof info.szFaceName, "%s", GetFontFaceName(g_SystemData.m_nFontIndex));
        if (info.nFastFont == 2) info.nFastFont = DDDevice().FontCacheSetting();
    }
    if (!CreateFonts(g_Font, g_FontInfo, kFontCount)) return false;
    // Only font 1 takes the System data's centring and letter-image switches.
    g_Font[1].m_bCenterChar = g_SystemData.m_bCenterChars;
    g_Font[1].m_bLetterImages = g_SystemData.m_bUseLetterImages;
    if (!CreateFontDigitSurfaces()) return false;
    EcLog("3");
    return true;
}

void ReportFontCaches()
{
    if (!DDDevice().Draws()) return;
    // A font without a full sheet writes no line.
    if (const cFastFont* sheet = g_Font[0].m_lpFastFont_FullAdd.get()) ReportLog("Font10 : %d", sheet->m_nCount);
    if (const cFastFont* sheet = g_Font[1].m_lpFastFont_FullAdd.get()) ReportLog("Font16 : %d", sheet->m_nCount);
}

void ReleaseFonts()
{
    for (cFont& font : g_Font) font.Release();
    for (DDSURFACEDATA& sd : g_FontDigitSurface) DDReleaseSurface(&sd);
}
