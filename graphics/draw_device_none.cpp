/*
 * A back end that draws nothing: cNoDrawDevice answers each capability query with false, none or a
 * texture-free default, and ignores palette and tint calls. It paces the loop only in
 * PresentFrame, through the frame gate. NoDrawDevice hands every caller the same instance.
 */
#include "graphics/device.h"
#include "graphics/draw_device_back_ends.h"
#include "graphics/font.h"
#include "shell/system_ini.h"

namespace {

class cNoDrawDevice final : public cCopiesDrawDevice {
public:
    bool Draws() const override { return false; }

    // Nothing waits before drawing: the frame gate in PresentFrame is the only pacing.
    void PaceBeforeDrawing(int) const override {}
    // Nothing to show: the frame gate keeps the loop at the frame rate instead of spinning.
    bool PresentFrame(int nFps, bool) const override
    {
        WaitForFrameGate(nFps);
        return true;
    }
    bool SurfacesLost() const override { return false; }

    bool PaletteIndexed() const override { return false; }
    bool SetPaletteEntries(int, int, const PALETTEENTRY*) const override { return false; }
    void SelectPalette() const override {}

    bool RepaintsWindow() const override { return false; }
    bool KeepsWindowSize() const override { return false; }

    bool EffectsThroughStaging(bool) const override { return false; }
    eColourAnimation ColourAnimation() const override { return eColourAnimation::None; }
    eScreenTint ScreenTint() const override { return eScreenTint::None; }
    void TintFrame(int, BYTE, BYTE, BYTE) const override {}

    // No textures exist here, so the memory type follows the zoom through the texture-free rule
    // alone.
    int PictureMemoryType(int nZoom) const override { return PictureMemoryTypeWithoutTextures(nZoom); }
    bool VideoMemoryLow() const override { return false; }
    SIZE MessageTextSize(cFont& font, const char* text) const override { return TextSizeThroughTypeface(font, text); }
    int FontCacheSetting() const override { return g_SystemIni.DD_FontCache; }
    bool PacesInPresent() const override { return false; }
};

}  // namespace

const cDrawDevice& NoDrawDevice()
{
    // A function-local static, built on the first call; each later call returns the same object.
    static const cNoDrawDevice device;
    return device;
}
