#pragma once
// The back ends behind DDDevice(), and what two of them share: for graphics/ alone.
#include "graphics/draw_device.h"

const cDrawDevice& Direct3DDrawDevice();
const cDrawDevice& DirectDrawDrawDevice();
// The stand-in while no device draws: it draws nothing and answers as DirectDraw does where
// the program asks without a device (the tools, the tests of the game layer).
const cDrawDevice& NoDrawDevice();

// The picture layout of a device that draws from copies made beforehand or scales and mirrors
// while drawing, with System.ini's DD_VideoStretch.
PICTURELAYOUT PictureLayoutOf(bool bFromCopies);

// The picture members of a device that draws from copies made beforehand: DirectDraw, and the
// stand-in of no device, which answers as DirectDraw does.
class cCopiesDrawDevice : public cDrawDevice {
public:
    PICTURELAYOUT PictureLayout() const override { return PictureLayoutOf(true); }
    void LinkMirror(DDSURFACEDATA&, DDSURFACEDATA&) const override {}
    int ShotSheet(int nSheet, int nFacing, const DDSURFACEDATA* lpSurfaces, int nSurfaces) const override;
    std::optional<DDSURFACEDATA*> FrameInPlace(DDSURFACEDATA* lpSheet) const override { return lpSheet; }
    bool PrepareLensWork(DDSURFACEDATA* lpLarge, int nRadius, bool bCopyCoversFrame) const override;
};

// Waits for the frame gate at the rate, sleeping until it is due rather than polling.
void WaitForFrameGate(int nFps);
// A picture command's picture goes to system memory when it is scaled without video stretching,
// or when less than a fifth of the video memory is free.
int PictureMemoryTypeWithoutTextures(int nZoom);
// The text's extent laid out on the font's pitch when it has one, else through the font's own
// device context on its work surface (empty when that has none).
SIZE TextSizeThroughTypeface(cFont& font, const char* text);
