/*
 * Draws the menu cursors as fixed-size cells from the top row of the accessory picture onto the
 * back buffer. It moves and draws the two-text yes/no questions through the shared menu cursor,
 * and counts decimal digits.
 */
#include "scenes/menu_drawing.h"

#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/standard_surfaces.h"
#include "shell/game_requests.h"
#include "sound/direct_sound.h"

namespace {

// The source row is always 0, and sx picks the cell: 0 for the large cursor, 64 for the small one,
// 80 for the parent one.
void DrawAccessory(const CURSORPOS& c, int size, int sx)
{
    DDBltFast(&g_BackBuffer, c.nX, c.nY, size, size, &g_StdSurface[kAccessoryPicture], sx, 0, DDBLTFAST_SRCCOLORKEY);
}

}  // namespace

void DrawLargeCursor(const CURSORPOS& c) { DrawAccessory(c, 32, 0); }

void DrawSmallCursor(const CURSORPOS& c) { DrawAccessory(c, 16, 64); }

void DrawParentCursor(const CURSORPOS& c) { DrawAccessory(c, 16, 80); }

int MoveQuestion(int direction, int cx, int y, int first)
{
    const int x = GetTextListX(cx, first, 2, 1);
    // One column of two rows 16 pixels apart, so row 0 is the first text and row 1 the second.
    g_MenuCursor.MoveGrid(direction, x, y, 0, 16, 1, 2);
    DS_PlayOnDirectionKey(direction, 2, kSoundCursor);
    return x;
}

void DrawQuestion(int x, int y, int first)
{
    DrawTextList(&g_BackBuffer, x, y, first, 2, 1);
    DrawSmallCursor(*g_MenuCursor.m_pCurrent);
}

int DecimalDigits(int value)
{
    int digits = 1;
    // The magnitude is taken in long long so that INT_MIN fits: -2147483648 gives 10 digits.
    for (long long v = value < 0 ? -static_cast<long long>(value) : value; v >= 10; v /= 10) ++digits;
    return digits;
}
