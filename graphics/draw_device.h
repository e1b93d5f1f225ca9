#pragma once
// The drawing device that DDInit set up, as one interface: every way in which the program draws
// differently per back end is answered or done here, so that no layer above graphics/ asks which
// back end draws or touches a device object. Each back end answers every member (all of them are
// pure), so a new back end is one more class whose every difference the compiler asks for.
// A member is called per frame, per chara or per effect, never per pixel.
#include <optional>

#include "graphics/surface_data.h"

class cFont;

// How the stage's colour animation is shown.
enum class eColourAnimation {
    None,          // not at all
    FlashColours,  // charas of a colour-change row are drawn with the pulsing flash colours
    PaletteCycle,  // the animated entries of the display palette turn
};

// Where a stage's scaled and mirrored pictures and its chara effects are drawn from on a device,
// in standard surface numbers (graphics/standard_surfaces.h). A device draws either from copies
// made beforehand (scaled and mirrored pictures from the mirror sheets, an unscaled frame read by
// an effect from its sheet's effect copy) or scales and mirrors a picture as it draws it; the
// device's picture members below do what differs between the two.
struct PICTURELAYOUT {
    // Scaled pictures come from the sheets themselves, laid out for stretching in video memory
    // (DD_VideoStretch, on a device that draws from copies).
    bool bVideoStretch = false;
    int nMarkSheet = 0;      // a giant's mark, scaled
    int nEffectWork = 0;     // the chara effects' work surface
    int nLargeWork = 0;      // their large work surface
    int nRotationWork = 0;   // where a scaled frame is drawn to be turned
};

// How a screen colour (the stage's tint over the whole screen) is shown.
enum class eScreenTint {
    None,         // no device: nothing is drawn and the colour is left as it is
    OverFrame,    // laid over each finished frame, while paused too
    Palette,      // the display palette is pulled toward the colour, not while paused
    Unsupported,  // the colour ends at once
};

class cDrawDevice {
public:
    virtual ~cDrawDevice() = default;

    // False for the stand-in of no device (the tools and tests that draw nothing).
    virtual bool Draws() const = 0;

    // The frame. The wait before drawing where the present does not pace the frame itself.
    virtual void PaceBeforeDrawing(int nFps) const = 0;
    // Shows the finished back buffer; false when the device is lost (the window thread resets it).
    // bAbove60: the running stage runs above 60 frames a second.
    virtual bool PresentFrame(int nFps, bool bAbove60) const = 0;
    // True when the device has lost its surfaces, which then must be restored before drawing.
    virtual bool SurfacesLost() const = 0;

    // The display palette. Colours are indices into it (8 bits per pixel on a palette device).
    virtual bool PaletteIndexed() const = 0;
    // Shows entries first to first + count - 1 of the display; false when the device shows no
    // palette (and nothing was set).
    virtual bool SetPaletteEntries(int nFirst, int nCount, const PALETTEENTRY* lpEntries) const = 0;
    // On the window thread: the display takes its palette back (focus, another window's palette).
    virtual void SelectPalette() const = 0;

    // The main window (on the window thread). Its paint shows the last frame again, since the
    // device copies its frames into the window.
    virtual bool RepaintsWindow() const = 0;
    // The window keeps the frame's size, since the device does not scale the frame to it.
    virtual bool KeepsWindowSize() const = 0;

    // Pictures: where a stage draws its scaled and mirrored pictures and its chara effects from.
    // The draw colour and colour operation (colour changes, flash colours) apply only on a
    // device that shows flash colours (ColourAnimation), and are left aside elsewhere.
    virtual PICTURELAYOUT PictureLayout() const = 0;
    // A mirror record of a picture set, made after the picture it mirrors: a device that mirrors
    // as it draws draws it from that picture (the record is linked to it); elsewhere the record
    // holds its own mirrored copy and is left as it is.
    virtual void LinkMirror(DDSURFACEDATA& mirror, DDSURFACEDATA& picture) const = 0;
    // The standard surface a shot sheet (or its mirror) is drawn from, out of the nSurfaces of
    // lpSurfaces: a device that draws from copies draws from the sheet's copy kEffectCopyOffset
    // further a sheet without a surface of its own (facing 0), or one whose copy has one (facing
    // 1); a copy outside the table is never drawn from.
    virtual int ShotSheet(int nSheet, int nFacing, const DDSURFACEDATA* lpSurfaces, int nSurfaces) const = 0;
    // Where a pixel effect reads an unscaled frame of lpSheet (the sheet or its effect copy, as
    // the effect takes it) in place: lpSheet itself on a device that draws from copies; none on
    // one that scales and mirrors as it draws, where the effect draws the frame into a work
    // surface and reads it there.
    virtual std::optional<DDSURFACEDATA*> FrameInPlace(DDSURFACEDATA* lpSheet) const = 0;
    // Makes the large work surface ready for a lens that reads a frame copied into its corner,
    // the lens nRadius across at most: true when the lens is to read the frame's rectangle alone
    // (bCopyCoversFrame: the copy writes all of it). A device that draws from copies clears the
    // square the lens reads (twice the radius on a side, four times at 16 bits) to colour 0,
    // which it draws; the other reads the frame alone where the copy covers it, and elsewhere
    // clears four times the radius to the transparent colour, which the lens takes as no pixel.
    virtual bool PrepareLensWork(DDSURFACEDATA* lpLarge, int nRadius, bool bCopyCoversFrame) const = 0;
    // A pixel effect of a chara (a lens, a mosaic, a blur) is drawn into a staging surface and
    // copied onto the target with the frame's colour change, since the device applies the change
    // only as it copies and cannot read back a virtual back buffer it draws.
    virtual bool EffectsThroughStaging(bool bColourChange) const = 0;
    // The stage's colour animation.
    virtual eColourAnimation ColourAnimation() const = 0;
    // The screen colour.
    virtual eScreenTint ScreenTint() const = 0;
    // Lays the colour over the whole back buffer (OverFrame only): the frame is multiplied by it,
    // level 0 in full, 255 not at all.
    virtual void TintFrame(int nLevel, BYTE byRed, BYTE byGreen, BYTE byBlue) const = 0;

    // Memory. 1 (system memory) for a picture command's picture at zoom percent when the device
    // keeps it out of video memory, else 0.
    virtual int PictureMemoryType(int nZoom) const = 0;
    // Less than a fifth of the video memory is free: a message's text goes to system memory.
    virtual bool VideoMemoryLow() const = 0;

    // Text. The extent of a message's text in the font (the widest line and the lines' heights).
    virtual SIZE MessageTextSize(cFont& font, const char* text) const = 0;
    // The font-cache setting of System.ini that applies to this device.
    virtual int FontCacheSetting() const = 0;
    // The shell's frame pacing waits inside the present (and draws its figures there).
    virtual bool PacesInPresent() const = 0;
};

// The device that draws now (the stand-in of no device before DDInit and after DDUninit).
const cDrawDevice& DDDevice();

// DDDevice().PacesInPresent(), as a function the shell can be handed at start-up.
bool DDPacesInPresent();

// What the start-up tells the device it drew on: the transparent colour that image files keep
// (in 8-bit components), and the text of the box shown when a texture cannot be made. Either is
// ignored while no device draws.
void DDSetTransmitFileColour(BYTE cbRed, BYTE cbGreen, BYTE cbBlue);
void DDSetTextureErrorText(const char* text);

// Draws into the virtual back buffer no more (the frame goes back to the real back buffer at
// once); nothing when it does not.
void DDStopVirBackBuffer();
// The frame is being drawn into the virtual back buffer (a screen effect reads it back).
bool DDVirBackBufferOn();

// The record holds a device part (made and not released), whatever its pixels.
inline bool DDHasDevicePart(const DDSURFACEDATA& sd) { return sd.lpDT || sd.lpDDraw; }
// The record holds a surface of a device that keeps its pictures as plain surfaces (not as
// textures): one that neither scales nor mirrors while drawing.
inline bool DDHasPlainSurface(const DDSURFACEDATA& sd) { return sd.lpDDraw && sd.lpDDraw->lpDDS; }
