/*
 * The Direct3D back end of the drawing device: one instance without state, reached through
 * Direct3DDrawDevice, answers each member of cDrawDevice. Pictures are scaled and mirrored as they
 * are drawn, so a mirror record links to its picture, a shot sheet is drawn as given, and a pixel
 * effect reads its frame from a work surface. The wait for the frame happens inside DDPresent, and
 * no palette is kept.
 */
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/draw_device_back_ends.h"
#include "graphics/fill.h"
#include "graphics/font.h"
#include "graphics/palette.h"
#include "graphics/present.h"
#include "graphics/screen_color.h"
#include "graphics/standard_surfaces.h"
#include "graphics/translucent.h"
#include "shell/game_arithmetic.h"
#include "shell/system_ini.h"

namespace {

// Direct3D 9 at 16 or 32 bits: textures scale, mirror and take a draw colour as they are drawn;
// the device paces the frame in its present and keeps no palette.
class cDirect3DDrawDevice final : public cDrawDevice {
public:
    bool Draws() const override { return true; }

    void PaceBeforeDrawing(int) const override {}
    // The frame rate goes to DDPresent, where the frame is paced; the above-60 flag is not used
    // here.
    bool PresentFrame(int nFps, bool) const override { return DDPresent(nFps, 0, nullptr) != 0; }
    // A lost device is reset on the window thread instead.
    bool SurfacesLost() const override { return false; }

    bool PaletteIndexed() const override { return false; }
    bool SetPaletteEntries(int, int, const PALETTEENTRY*) const override { return false; }
    void SelectPalette() const override {}

    bool RepaintsWindow() const override { return false; }
    bool KeepsWindowSize() const override { return false; }

    PICTURELAYOUT PictureLayout() const override { return PictureLayoutOf(false); }
    void LinkMirror(DDSURFACEDATA& mirror, DDSURFACEDATA& picture) const override { mirror.lpMirrorSD = &picture; }
    int ShotSheet(int nSheet, int, const DDSURFACEDATA*, int) const override { return nSheet; }
    std::optional<DDSURFACEDATA*> FrameInPlace(DDSURFACEDATA*) const override { return std::nullopt; }
    bool PrepareLensWork(DDSURFACEDATA* lpLarge, int nRadius, bool bCopyCoversFrame) const override
    {
        // The copy writes the whole frame, so the lens reads that rectangle alone and nothing is
        // cleared.
        if (bCopyCoversFrame) return true;
        // Otherwise a square four times the radius on a side is cleared to colour 0, e.g. radius
        // 10 gives 40 x 40.
        DDFillRectPal(lpLarge, 0, 0, WrapMul(4, nRadius), WrapMul(4, nRadius), 0);
        return false;
    }
    // Staging is needed for a colour change, and also whenever the frame is in the virtual back
    // buffer.
    bool EffectsThroughStaging(bool bColourChange) const override { return bColourChange || DDVirBackBufferOn(); }
    eColourAnimation ColourAnimation() const override { return eColourAnimation::FlashColours; }
    eScreenTint ScreenTint() const override { return eScreenTint::OverFrame; }

    void TintFrame(int nLevel, BYTE byRed, BYTE byGreen, BYTE byBlue) const override
    {
        if (!DDVirBackBufferOn()) {
            // With the frame in the real back buffer, the colour is applied to it directly, the
            // level cut to a byte.
            DDChangeColor(&g_BackBuffer, 0, 0, 640, 480, static_cast<BYTE>(nLevel), byRed, byGreen, byBlue);
            return;
        }
        // The frame is in the virtual back buffer: the colour is laid over it translucently.
        DDSURFACEDATA* work = &g_StdSurface[kWorkPicture];
        // Opaque alpha with the components packed as 0xAARRGGBB, e.g. red 255, green 128, blue 0
        // gives 0xFFFF8000.
        const DWORD argb = 0xFF000000u | (DWORD{byRed} << 16) | (DWORD{byGreen} << 8) | byBlue;
        DDFillRect(work, 0, 0, 640, 480, argb);
        DDBltTrans(&g_BackBuffer, 0, 0, 640, 480, work, 0, 0, 0, g_BlendTable, nLevel);
    }

    int PictureMemoryType(int) const override { return 0; }
    bool VideoMemoryLow() const override { return false; }

    SIZE MessageTextSize(cFont& font, const char* text) const override
    {
        SIZE size{};
        font.GetTextBlockSize(&size, text);
        return size;
    }
    int FontCacheSetting() const override { return g_SystemIni.D3D_FontCache; }
    bool PacesInPresent() const override { return true; }
};

}  // namespace

const cDrawDevice& Direct3DDrawDevice()
{
    // Built on the first call and shared by every caller after it.
    static const cDirect3DDrawDevice device;
    return device;
}
