/*
 * Loads the options' window colour and runs the once-per-frame colour animation, with all
 * animation state in this file's statics. LoadHbtPalette reads the colour's blend table, reloads
 * the palette from the picture file of standard surface 0, reworks entries 16 to 207 by the colour
 * number, then copies the result to the display palette and sends it to the device.
 * AnimatePaletteColors follows the device's animation kind: flash colours step nine levels back
 * and forth between 0 and 255 and rebuild g_FlashColors from them, while palette cycling turns
 * entries 208 to 239 on every sixth call. ResetPaletteAnimation zeroes all of this state.
 */
#include "session/palette_colors.h"

#include <algorithm>
#include <string>
#include "data/system_data.h"
#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "graphics/palette.h"
#include "graphics/standard_surfaces.h"
#include "platform/os/file_errors.h"
#include "session/game_manager.h"
#include "shell/format.h"
#include "shell/log.h"

FLASHCOLOR g_FlashColors[10] = {};

namespace {

// Colour-animation state: levels and their directions (index 1 to 9), the hue phase of
// level 9 and the call counter of the DirectDraw palette animation.
int s_anLevel[10] = {};
int s_anFalling[10] = {};
int s_nHuePhase = 0;
BYTE s_bAnimCounter = 0;

constexpr int kAddOp = 7, kSubtractOp = 10;

DWORD Argb(int r, int g, int b)
{
    // Alpha is always 0xFF; each channel is expected to be 0 to 255, since a larger value would
    // spill into the next channel's bits.
    return 0xFF000000u | static_cast<DWORD>(r) << 16 | static_cast<DWORD>(g) << 8 | static_cast<DWORD>(b);
}

FLASHCOLOR FlashColor(int k, int c)
{
    switch (k) {
    case 1: return {Argb(c, c, c), kAddOp};
    case 2: return {Argb(c, c, c), kSubtractOp};
    case 3: return {Argb(c, 0, 0), kAddOp};
    case 4: return {Argb(0, c, 0), kAddOp};
    case 5: return {Argb(0, 0, c), kAddOp};
    case 6: return {Argb(c, c, 0), kAddOp};
    // Red with a quarter as much blue: for c = 200 this gives Argb(200, 0, 50).
    case 7: return {Argb(c, 0, c >> 2), kAddOp};
    case 8: return {Argb(c >> 2, 0, c), kAddOp};
    default: {
        // Level 9's colour takes one of these four channel masks in turn, changing at the end of
        // each of its cycles.
        static const int hues[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
        const int* h = hues[s_nHuePhase & 3];
        return {Argb(c * h[0], c * h[1], c * h[2]), kAddOp};
    }
    }
}

}  // namespace

bool LoadHbtPalette(int nNumber)
{
    // Outside indexed-palette devices there is no blend table or palette to load, so this counts
    // as success.
    if (!DDDevice().PaletteIndexed()) return true;
    // The options record holds 0 to 23; others would read past the palette's rows.
    const int n = std::clamp(nNumber, 0, 23);
    std::string name;
    FormatNumber(name, n, 2, true, false);
    const std::string path = "bmp\\hbt\\hbt" + name + ".dat";
    if (!DDLoadBlendTable(g_BlendTable, path.c_str())) {
        // A table that opened is one shorter than the 65,536 bytes of a blend table.
        const std::string why = plat::LastFileError() != 0 ? plat::LastFileProblemForBox()
                                                            : "65536 バイトに足りません (shorter than 65,536 bytes)";
        ReportLogBox("%s の読み込みに失敗！\n%s", path.c_str(), why.c_str());
        return false;
    }
    if (!DDLoadPaletteFromFile(g_Palette, g_SurfaceInfo[0].szFileName)) {
        EcLog("DDLoadPaletteFromFile失敗");
        return false;
    }
    if (n < 12) {
        // Colours 0 to 11 pass an offset of n * 16 for entries 16 to 207: 48 for colour 3, and 0
        // for colour 0.
        DDRotatePalette(g_Palette, 16, 207, n * 16, 1, g_Palette);
    } else {
        // Colours 12 to 23 pick one row of 16 (12 gives entries 16 to 31, 23 gives 192 to 207) and
        // write it into all twelve rows 1 to 12. It goes through a copy because the source row is
        // itself one of the rows being overwritten.
        const PALETTEENTRY* row = g_Palette + 16 * (n - 11);
        PALETTEENTRY copy[16];
        std::copy(row, row + 16, copy);
        for (int r = 1; r <= 12; ++r) std::copy(copy, copy + 16, g_Palette + 16 * r);
    }
    std::copy(g_Palette, g_Palette + 256, g_DisplayPalette);
    DDDevice().SetPaletteEntries(0, 255, g_DisplayPalette);
    return true;
}

void AnimatePaletteColors()
{
    const eColourAnimation animation = DDDevice().ColourAnimation();
    if (animation == eColourAnimation::FlashColours) {
        const int step = g_SystemData.m_nColorAnimStep;
        for (int k = 1; k <= 9; ++k) {
            // The colour is built from the level as it was before this step.
            const int c = s_anLevel[k];
            const bool cycle = PingPongStep(s_anLevel[k], s_anFalling[k], step, 0, 255);
            // Only level 9 changes the hue, once per full cycle, going round the four phases.
            if (k == 9 && cycle) s_nHuePhase = (s_nHuePhase + 1) % 4;
            g_FlashColors[k] = FlashColor(k, c);
        }
        return;
    }
    if (animation != eColourAnimation::PaletteCycle || !g_SystemData.m_bColorAnim) return;
    // The counter goes up on each call and fires on the sixth, then starts again from 0.
    if (++s_bAnimCounter != 6) return;
    s_bAnimCounter = 0;
    // Eight groups of four entries, each turned by one: entries 208 to 211 first, 236 to 239 last.
    for (int i = 0; i < 8; ++i) DDRotatePalette(g_DisplayPalette, 208 + 4 * i, 211 + 4 * i, 1, 1, g_DisplayPalette);
    // Only the 32 animated entries are sent, so the rest of the palette is left as the device has
    // it.
    DDDevice().SetPaletteEntries(208, 32, g_DisplayPalette + 208);
}

void ResetPaletteAnimation()
{
    std::fill(std::begin(s_anLevel), std::end(s_anLevel), 0);
    std::fill(std::begin(s_anFalling), std::end(s_anFalling), 0);
    s_nHuePhase = 0;
    s_bAnimCounter = 0;
    std::fill(std::begin(g_FlashColors), std::end(g_FlashColors), FLASHCOLOR{});
}
