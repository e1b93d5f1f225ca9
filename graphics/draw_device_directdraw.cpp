#include <cstdint>

#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/draw_device_back_ends.h"
#include "graphics/font.h"
#include "shell/shared_flags.h"
#include "shell/system_ini.h"

namespace {

IDirectDrawSurface7* DirectDrawSurfaceOf(const DDSURFACEDATA& sd) { return sd.lpDDraw ? sd.lpDDraw->lpDDS : nullptr; }

// DirectDraw 7 at 8, 16 or 32 bits: scaled and mirrored pictures come from copies made
// beforehand, nothing takes a draw colour, the frame is paced before it is drawn, and at 8 bits
// colours are indices into the display palette.
class cDirectDrawDrawDevice final : public cCopiesDrawDevice {
public:
    bool Draws() const override { return true; }

    void PaceBeforeDrawing(int nFps) const override { WaitForFrameGate(nFps); }

    // Above 60 frames a second the present neither waits for the vertical blank nor flips. A
    // failed copy or flip is left alone: a lost surface is restored at the next frame's start.
    bool PresentFrame(int, bool bAbove60) const override
    {
        IDirectDrawSurface7* primary = DirectDrawSurfaceOf(g_Primary);
        IDirectDrawSurface7* back = DirectDrawSurfaceOf(g_BackBuffer);
        if (!primary || !back) return true;
        if (g_nWindowMode == 1) {
            if (!bAbove60 && g_lpDD) g_lpDD->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
            RECT client = g_rcClient.Load();
            primary->Blt(&client, back, nullptr, DDBLT_WAIT, nullptr);
            return true;
        }
        if (!g_bPresentByBlt.load() && !bAbove60) primary->Flip(nullptr, DDFLIP_WAIT);
        else DDBltFast(&g_Primary, 0, 0, 640, 480, &g_BackBuffer, 0, 0, 0);
        return true;
    }

    // The primary is lost whenever anything is.
    bool SurfacesLost() const override
    {
        IDirectDrawSurface7* primary = DirectDrawSurfaceOf(g_Primary);
        return primary && primary->IsLost() == DDERR_SURFACELOST;
    }

    bool PaletteIndexed() const override { return g_nBpp == 8; }

    bool SetPaletteEntries(int nFirst, int nCount, const PALETTEENTRY* lpEntries) const override
    {
        // Deeper displays keep a palette too, but show no colour through it.
        if (!PaletteIndexed() || !g_lpDDPalette) return false;
        g_lpDDPalette->SetEntries(0, static_cast<DWORD>(nFirst), static_cast<DWORD>(nCount), lpEntries);
        return true;
    }

    void SelectPalette() const override
    {
        IDirectDrawSurface7* primary = DirectDrawSurfaceOf(g_Primary);
        if (primary && g_lpDDPalette) primary->SetPalette(g_lpDDPalette);
    }

    bool RepaintsWindow() const override { return true; }
    bool KeepsWindowSize() const override { return true; }

    bool EffectsThroughStaging(bool) const override { return false; }
    eColourAnimation ColourAnimation() const override
    {
        return g_nBpp == 8 ? eColourAnimation::PaletteCycle : eColourAnimation::None;
    }
    eScreenTint ScreenTint() const override { return g_nBpp == 8 ? eScreenTint::Palette : eScreenTint::Unsupported; }
    void TintFrame(int, BYTE, BYTE, BYTE) const override {}

    int PictureMemoryType(int nZoom) const override { return PictureMemoryTypeWithoutTextures(nZoom); }

    bool VideoMemoryLow() const override
    {
        if (!g_lpDD) return false;
        DDSCAPS2 caps{};
        caps.dwCaps = DDSCAPS_VIDEOMEMORY;
        DWORD total = 0, free = 0;
        return SUCCEEDED(g_lpDD->GetAvailableVidMem(&caps, &total, &free)) && total != 0 &&
               static_cast<std::uint64_t>(free) * 100 / total < 20;
    }

    SIZE MessageTextSize(cFont& font, const char* text) const override { return TextSizeThroughTypeface(font, text); }
    int FontCacheSetting() const override { return g_SystemIni.DD_FontCache; }
    bool PacesInPresent() const override { return false; }
};

}  // namespace

const cDrawDevice& DirectDrawDrawDevice()
{
    static const cDirectDrawDrawDevice device;
    return device;
}
