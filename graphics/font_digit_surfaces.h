#pragma once
// The digit surfaces of the three fonts: "0123456789" drawn once per font, so that numbers
// are blitted digit by digit instead of drawn as text.
#include "graphics/surface_data.h"

constexpr int kFontDigitSurfaceCount = 3;

extern DDSURFACEDATA g_FontDigitSurface[kFontDigitSurfaceCount];
// Their descriptions: no file, transparent, every other field 0.
extern SURFACEINFO g_FontDigitSurfaceInfo[kFontDigitSurfaceCount];

// The program's digit surfaces (of g_Font), made without their digits: drawing them rasterises
// thirty glyphs, a third of the fonts' start-up, for surfaces a game may never show. False at
// the first that cannot be made.
bool CreateFontDigitSurfaces();
// Digit surface `font`, its digits drawn when it is first asked for since it was made; null
// for a font that has none.
DDSURFACEDATA* FontDigitSurface(int font);
