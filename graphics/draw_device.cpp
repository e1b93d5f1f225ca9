#include "graphics/draw_device.h"

#include <algorithm>

#include "graphics/device.h"
#include "graphics/draw_device_back_ends.h"
#include "graphics/fill.h"
#include "graphics/font.h"
#include "graphics/standard_surfaces.h"
#include "platform/os/timer.h"
#include "shell/game_arithmetic.h"
#include "shell/system_report.h"
#include "shell/system_ini.h"
#include "shell/timing.h"

const cDrawDevice& DDDevice()
{
    // The device records are made and released by DDInit and DDUninit alone.
    if (lpDTCon) return Direct3DDrawDevice();
    if (lpDDCon) return DirectDrawDrawDevice();
    return NoDrawDevice();
}

bool DDPacesInPresent() { return DDDevice().PacesInPresent(); }

void DDSetTransmitFileColour(BYTE cbRed, BYTE cbGreen, BYTE cbBlue)
{
    const RGBTRIPLE colour{cbBlue, cbGreen, cbRed};
    if (lpDTCon) lpDTCon->rgbTransmitFile = colour;
    else if (lpDDCon) lpDDCon->rgbTransmitFile = colour;
}

void DDSetTextureErrorText(const char* text)
{
    if (lpDTCon) lpDTCon->strTextureError = text;
}

void DDStopVirBackBuffer()
{
    if (DDVirBackBufferOn()) DDSetVirBackBuffer(FALSE);
}

bool DDVirBackBufferOn() { return lpDTCon && lpDTCon->bVirBackBuffer; }

PICTURELAYOUT PictureLayoutOf(bool bFromCopies)
{
    PICTURELAYOUT layout;
    layout.bVideoStretch = bFromCopies && g_SystemIni.DD_VideoStretch;
    // Stretching in video memory scales the mark sheet itself, not its mirror; the work
    // surfaces 67 and 68 are 640 x 480, 70 the large one.
    layout.nMarkSheet = layout.bVideoStretch ? kMarkSheet : kMarkSheet + 1;
    layout.nEffectWork = layout.bVideoStretch ? kWorkPicture : kWorkPicture + 1;
    layout.nLargeWork = bFromCopies ? kWorkPicture + 1 : 70;
    layout.nRotationWork = bFromCopies ? kWorkPicture + 1 : kWorkPicture;
    return layout;
}

int cCopiesDrawDevice::ShotSheet(int nSheet, int nFacing, const DDSURFACEDATA* lpSurfaces, int nSurfaces) const
{
    auto inTable = [lpSurfaces, nSurfaces](int i) { return lpSurfaces && i >= 0 && i < nSurfaces; };
    auto hasSurface = [&](int i) { return inTable(i) && DDHasPlainSurface(lpSurfaces[i]); };
    const int copy = WrapAdd(nSheet, kEffectCopyOffset);
    if (!inTable(copy)) return nSheet;
    if (nFacing == 0 && !hasSurface(nSheet)) return copy;
    if (nFacing == 1 && hasSurface(copy)) return copy;
    return nSheet;
}

bool cCopiesDrawDevice::PrepareLensWork(DDSURFACEDATA* lpLarge, int nRadius, bool) const
{
    const int side = g_nBpp != 16 ? WrapMul(2, nRadius) : WrapMul(4, nRadius);
    DDFillRectPal(lpLarge, 0, 0, side, side, 0);
    return false;
}

void WaitForFrameGate(int nFps)
{
    const unsigned rate = static_cast<unsigned>(nFps > 0 ? nFps : 0);
    while (!FrameRateGate(rate)) Sleep(std::max<DWORD>(1, FrameRateGateDueIn(rate)));
}

int PictureMemoryTypeWithoutTextures(int nZoom)
{
    if (nZoom != 100 && !g_SystemIni.DD_VideoStretch) return 1;
    DWORD total = 0;
    DWORD free = 0;
    GetVideoMemoryMB(&total, &free);
    return (total > 0 && free * 100 / total < 20) ? 1 : 0;
}

SIZE TextSizeThroughTypeface(cFont& font, const char* text)
{
    SIZE size{};
    // A font with a pitch lays its text out on the pitch, and so is measured on it: the
    // typeface's own extent of such a text is narrower than the text drawn.
    if (font.m_nPitchX > 0 && font.m_nPitchY > 0) {
        font.GetTextBlockSize(&size, text);
        return size;
    }
    // The widest line that has text, and a line height for every line.
    IDirectDrawSurface7* work = font.m_WorkSD.lpDDraw ? font.m_WorkSD.lpDDraw->lpDDS : nullptr;
    HDC hdc = nullptr;
    if (!work || !font.m_hFont || FAILED(work->GetDC(&hdc))) return size;
    SelectObject(hdc, font.m_hFont);
    for (const char* line = text ? text : "";; ++line) {
        const int length = LineLength(line);
        SIZE extent{};
        if (GetTextExtentPoint32A(hdc, line, length, &extent)) {
            if (length > 0 && extent.cx > size.cx) size.cx = extent.cx;
            size.cy += extent.cy;
        }
        line += length;
        if (*line != '\n') break;
    }
    work->ReleaseDC(hdc);
    return size;
}
