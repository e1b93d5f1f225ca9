/*
 * Passes start-up settings to the Direct3D record, or failing that to the DirectDraw record.
 */
#include "graphics/drawing_back_end.h"

void DDSetTransmitFileColour(BYTE cbRed, BYTE cbGreen, BYTE cbBlue)
{
    // RGBTRIPLE stores blue, green, red in that order.
    const RGBTRIPLE colour{cbBlue, cbGreen, cbRed};
    if (lpDTCon) lpDTCon->rgbTransmitFile = colour;
    else if (lpDDCon) lpDDCon->rgbTransmitFile = colour;
}

void DDSetTextureErrorText(const char* text)
{
    if (lpDTCon) lpDTCon->strTextureError = text;
}
