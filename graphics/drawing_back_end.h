#pragma once
// The one question the layers above graphics/ ask of the drawing back end: which device draws,
// and what it can do now. The device records (lpDTCon, lpDDCon) stay graphics/'s own, so that a
// third back end changes this answer instead of every caller that tests a record.
#include "graphics/device.h"

enum class DRAWDEVICE { None, Direct3D, DirectDraw };

struct DRAWBACKEND {
    DRAWDEVICE device = DRAWDEVICE::None;
    int nBpp = 0;
    // Direct3D draws the frame into its virtual back buffer (a screen effect that reads the
    // finished frame is running).
    bool bVirBackBuffer = false;

    bool Direct3D() const { return device == DRAWDEVICE::Direct3D; }
    bool DirectDraw() const { return device == DRAWDEVICE::DirectDraw; }
    // No device at all: the tools and tests that draw nothing.
    bool None() const { return device == DRAWDEVICE::None; }
    // Colours are indices into the display palette (DirectDraw at 8 bits).
    bool PaletteIndexed() const { return DirectDraw() && nBpp == 8; }
};

// Inline: the drawing code asks it per chara and per effect.
inline DRAWBACKEND DDBackEnd()
{
    DRAWBACKEND b;
    if (lpDTCon) {
        b.device = DRAWDEVICE::Direct3D;
        b.bVirBackBuffer = lpDTCon->bVirBackBuffer != FALSE;
    } else if (lpDDCon) {
        b.device = DRAWDEVICE::DirectDraw;
    }
    b.nBpp = g_nBpp;
    return b;
}

// What the start-up tells the device it drew on: the transparent colour that image files keep
// (in 8-bit components), and the text of the box shown when a texture cannot be made. Either is
// ignored while no device draws.
void DDSetTransmitFileColour(BYTE cbRed, BYTE cbGreen, BYTE cbBlue);
void DDSetTextureErrorText(const char* text);
