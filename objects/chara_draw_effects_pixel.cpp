// The draw effects computed pixel by pixel: the rotations, the lens, the tint, the
// translucency, the mosaic and the blur. Each reads the cheapest source its back end allows:
// under DirectDraw the effect copy of the sheet (system memory), under Direct3D a work surface
// that the effect is rendered from into the staging surface when the device cannot draw it
// straight onto the back buffer.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "data/database.h"
#include "graphics/blit.h"
#include "graphics/blur.h"
#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "graphics/fill.h"
#include "graphics/lens.h"
#include "graphics/mosaic.h"
#include "graphics/palette.h"
#include "graphics/rotate.h"
#include "graphics/translucent.h"
#include "objects/chara.h"
#include "objects/chara_draw_effect.h"
#include "objects/chara_draw_effect_frame.h"
#include "objects/image_source.h"
#include "shell/game_arithmetic.h"

namespace {

constexpr int kBlurTintColour = 31;

double Root2() { return GameSqrt(2.0); }

// Whether the frame's copy into the corner of a work surface writes its whole rectangle: its
// cell lies inside the sheet it is copied from.
bool CopyCoversFrame(const CHARAEFFECTFRAME& f)
{
    const DDSURFACEDATA* sheet = f.scaled ? f.ScaleSurface() : f.Surface();
    const int cellW = f.scaled ? f.sw : f.w, cellH = f.scaled ? f.sh : f.h;
    return sheet && f.sx >= 0 && f.sy >= 0 && cellW >= 0 && cellH >= 0 && std::int64_t{f.sx} + cellW <= sheet->nWidth &&
           std::int64_t{f.sy} + cellH <= sheet->nHeight;
}

void DrawRotateB(const CHARAEFFECTFRAME& f)
{
    const int cx = WrapAdd(f.x, f.w / 2);
    const int cy = WrapAdd(f.y, f.h / 2);
    if (f.scaled) {
        DDSURFACEDATA* work = RotationWork(f.surfaces);
        f.chara.DrawEffectSurface(work, f.source);
        DDBltRotate(f.target, cx, cy, f.w, f.h, f.w / 2, f.h / 2, f.IntValue(), work, 0, 0, kEffectKeyed);
        return;
    }
    const cColourState colour(f.source);
    DDBltRotate(f.target, cx, cy, f.w, f.h, f.w / 2, f.h / 2, f.IntValue(), f.EffectSurface(), f.sx, f.sy, kEffectKeyed);
}

// A giant chara whose frame the device reads in place is turned at its picture's size and the
// result scaled; the rest is turned as the other kind turns it.
void DrawRotateA(const CHARAEFFECTFRAME& f)
{
    const std::optional<DDSURFACEDATA*> inPlace = f.scaled ? DDDevice().FrameInPlace(f.EffectSurface()) : std::nullopt;
    if (!inPlace) {
        DrawRotateB(f);
        return;
    }
    DDSURFACEDATA* work = CharaEffectWork(f.surfaces);
    const int side = TruncToInt(f.sw * Root2());
    DDFillRectPal(work, 0, 0, side, side, 0);
    DDBltRotate(work, side / 2, side / 2, f.sw, f.sh, f.sw / 2, f.sh / 2, f.IntValue(), *inPlace, f.sx, f.sy, kEffectOpaque);
    const int d = TruncToInt(f.w * Root2());
    DDBlt(f.target, WrapSub(WrapAdd(f.x, f.w / 2), d / 2), WrapSub(WrapAdd(f.y, f.h / 2), d / 2), d, d, work, 0, 0, side, side,
          kEffectKeyed);
}

void DrawLens(const CHARAEFFECTFRAME& f)
{
    const int dx = WrapMul(f.Param(4), f.s);
    const int dy = WrapMul(f.Param(5), f.s);
    const int m = std::max(WrapAbs(dx), WrapAbs(dy));
    const int r = TruncToInt((f.w / 2 + m) * Root2());
    int depth = f.IntValue();
    DDSURFACEDATA* large = LargeWork(f.surfaces);
    // The device clears the square the lens reads, or has it read the frame's rectangle alone.
    const bool frameAlone = DDDevice().PrepareLensWork(large, r, CopyCoversFrame(f));
    if (f.scaled) {
        f.chara.DrawEffectSurface(large, f.source);
        depth = WrapMul(depth, f.s);
    } else {
        const cColourState colour(f.source);
        DDBltFast(large, 0, 0, f.w, f.h, f.Surface(), f.sx, f.sy, kEffectOpaque);
    }
    const int scx = WrapAdd(f.w / 2, dx);
    const int scy = WrapAdd(f.h / 2, dy);
    const RECT frame{0, 0, std::max(f.w, 0), std::max(f.h, 0)};
    auto lens = [&](DDSURFACEDATA* dst, int cx, int cy, BOOL clear) {
        if (frameAlone) return DDBltLensWithin(dst, cx, cy, r, depth, large, frame, scx, scy, kEffectKeyed, clear);
        return DDBltLens(dst, cx, cy, r, depth, large, scx, scy, kEffectKeyed, clear);
    };
    if (DDDevice().EffectsThroughStaging(f.source.m_bColorChange != 0)) {
        DDSURFACEDATA* staging = StagingSurface(f.surfaces);
        const BOOL clear = f.source.m_bColorChange || (g_nWindowMode == 1 && g_nBpp == 32);
        // The copy below reads the 2r x 2r square at the corner, which a clearing lens (at 32
        // bits) writes whole.
        if (!clear || g_nBpp != 32) DDFillRectPal(staging, 0, 0, WrapMul(2, r), WrapMul(2, r), 0);
        // A lens that draws nothing leaves nothing to copy.
        if (!lens(staging, r, r, clear)) return;
        DDBltFastEx(f.target, WrapSub(WrapAdd(f.x, scx), r), WrapSub(WrapAdd(f.y, scy), r), WrapMul(2, r), WrapMul(2, r), staging,
                    0, 0, kEffectKeyed, ColourStateOf(f.source));
        return;
    }
    lens(f.target, WrapAdd(f.x, scx), WrapAdd(f.y, scy), FALSE);
}

void DrawTint(const CHARAEFFECTFRAME& f)
{
    DDSURFACEDATA* work = TintWork(f.surfaces);
    if (f.scaled) {
        f.chara.DrawEffectSurface(work, f.source);
    } else if (f.source.m_bColorChange) {
        f.chara.DrawEffectSurfaceRaw(work, f.source);
    } else {
        DDBltTint(f.target, f.x, f.y, f.w, f.h, f.EffectSurface(), f.sx, f.sy, kEffectKeyed, g_DisplayPalette, g_BlendTable,
                  f.Param(4), f.IntValue());
        return;
    }
    DDBltTint(f.target, f.x, f.y, f.w, f.h, work, 0, 0, kEffectKeyed, g_DisplayPalette, g_BlendTable, f.Param(4), f.IntValue());
}

void DrawHalf(const CHARAEFFECTFRAME& f)
{
    DDSURFACEDATA* work = TintWork(f.surfaces);
    if (f.scaled) {
        f.chara.DrawEffectSurface(work, f.source);
    } else if (f.source.m_bColorChange) {
        f.chara.DrawEffectSurfaceRaw(work, f.source);
    } else {
        DDBltHalf(f.target, f.x, f.y, f.w, f.h, f.EffectSurface(), f.sx, f.sy, kEffectKeyed, g_BlendTable);
        return;
    }
    DDBltHalf(f.target, f.x, f.y, f.w, f.h, work, 0, 0, kEffectKeyed, g_BlendTable);
}

// The mosaic's or the blur's filter of a w x h rectangle from (sx, sy) of src to (x, y) of dst,
// reading src only inside `within` when one is given.
using FRAMEFILTER = void (*)(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, const RECT* within, int sx,
                             int sy, int value);

void MosaicFilter(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, const RECT* within, int sx, int sy,
                  int value)
{
    if (within) DDBltMosaicWithin(dst, x, y, w, h, value, src, *within, sx, sy, kEffectKeyed);
    else DDBltMosaic(dst, x, y, w, h, value, src, sx, sy, kEffectKeyed);
}

void BlurFilter(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, const RECT* within, int sx, int sy,
                int value)
{
    if (within) DDBltBlurWithin(dst, x, y, w, h, value, value, src, *within, sx, sy, kEffectKeyed);
    else DDBltBlur(dst, x, y, w, h, value, value, src, sx, sy, kEffectKeyed);
}

// Where the frame's copy from its sheet into the corner of a work surface lands: the cell's
// part inside the sheet, which is all of it unless the cell runs past the sheet's edge. The
// rest of the rectangle there holds what earlier draws left, which the frame has no pixel of.
RECT CopiedPart(const CHARAEFFECTFRAME& f)
{
    const DDSURFACEDATA* sheet = f.Surface();
    const std::int64_t w = std::max(f.w, 0), h = std::max(f.h, 0);
    const std::int64_t c0 = std::clamp<std::int64_t>(-std::int64_t{f.sx}, 0, w);
    const std::int64_t r0 = std::clamp<std::int64_t>(-std::int64_t{f.sy}, 0, h);
    const std::int64_t c1 = sheet ? std::clamp<std::int64_t>(std::int64_t{sheet->nWidth} - f.sx, c0, w) : c0;
    const std::int64_t r1 = sheet ? std::clamp<std::int64_t>(std::int64_t{sheet->nHeight} - f.sy, r0, h) : r0;
    return RECT{static_cast<LONG>(c0), static_cast<LONG>(r0), static_cast<LONG>(c1), static_cast<LONG>(r1)};
}

// The filtered frame through the staging surface, copied to the target with the colour change.
void FilterThroughStaging(const CHARAEFFECTFRAME& f, FRAMEFILTER filter, DDSURFACEDATA* from, const RECT* within)
{
    DDSURFACEDATA* staging = StagingSurface(f.surfaces);
    // The copy below reads the frame's rectangle at the corner alone.
    DDFillRectPal(staging, 0, 0, f.w, f.h, 0);
    filter(staging, 0, 0, f.w, f.h, from, within, 0, 0, f.IntValue());
    DDBltFastEx(f.target, f.x, f.y, f.w, f.h, staging, 0, 0, kEffectKeyed, ColourStateOf(f.source));
}

void DrawFiltered(const CHARAEFFECTFRAME& f, FRAMEFILTER filter)
{
    DDSURFACEDATA* large = LargeWork(f.surfaces);
    if (f.scaled) {
        f.chara.DrawEffectSurface(large, f.source);
        if (DDDevice().EffectsThroughStaging(f.source.m_bColorChange != 0)) FilterThroughStaging(f, filter, large, nullptr);
        else filter(f.target, f.x, f.y, f.w, f.h, large, nullptr, 0, 0, f.IntValue());
        return;
    }
    if (const std::optional<DDSURFACEDATA*> inPlace = DDDevice().FrameInPlace(f.EffectSurface())) {
        filter(f.target, f.x, f.y, f.w, f.h, *inPlace, nullptr, f.sx, f.sy, f.IntValue());
        return;
    }
    // At 32 bits the filter's pixels are what the staging surface's keyed copy would draw (opaque,
    // unchanged, nothing where it writes none): without a colour change to apply, they go
    // straight onto the target, as a scaled frame's do. The frame's copy into the large work
    // surface is then its sheet's own pixels, which the filter reads in place where the sheet
    // holds the whole cell and is no mirror record (whose cell lies elsewhere). Read from the
    // large work surface, the filter takes the part the copy wrote alone, as it takes the part of
    // the cell inside the sheet where it reads the sheet.
    const RECT copied = CopiedPart(f);
    if (g_nBpp == 32 && !DDDevice().EffectsThroughStaging(f.source.m_bColorChange != 0)) {
        DDSURFACEDATA* sheet = f.Surface();
        if (CopyCoversFrame(f) && !sheet->lpMirrorSD) {
            filter(f.target, f.x, f.y, f.w, f.h, sheet, nullptr, f.sx, f.sy, f.IntValue());
            return;
        }
        f.chara.DrawEffectSurfaceRaw(large, f.source);
        filter(f.target, f.x, f.y, f.w, f.h, large, &copied, 0, 0, f.IntValue());
        return;
    }
    f.chara.DrawEffectSurfaceRaw(large, f.source);
    FilterThroughStaging(f, filter, large, &copied);
}

void DrawBlur(const CHARAEFFECTFRAME& f)
{
    if (g_nBpp != 8) {
        DrawFiltered(f, BlurFilter);
        return;
    }
    // No blur at 8 bits: the frame is tinted toward colour 31 instead. A scaled frame is put
    // into the large work surface before it is read, not after.
    DDSURFACEDATA* from = f.EffectSurface();
    int sx = f.sx;
    int sy = f.sy;
    if (f.scaled) {
        from = LargeWork(f.surfaces);
        f.chara.DrawEffectSurface(from, f.source);
        sx = sy = 0;
    }
    DDBltTint(f.target, f.x, f.y, f.w, f.h, from, sx, sy, kEffectKeyed, g_DisplayPalette, g_BlendTable, kBlurTintColour,
              f.IntValue());
}

}  // namespace

int DrawEffectRotateA(cChara& chara, DDSURFACEDATA* target, const cImageSource* source, int paused, int draw)
{
    return DrawThenStep(chara, target, source, paused, draw, DrawRotateA);
}

int DrawEffectRotateB(cChara& chara, DDSURFACEDATA* target, const cImageSource* source, int paused, int draw)
{
    return DrawThenStep(chara, target, source, paused, draw, DrawRotateB);
}

int DrawEffectLens(cChara& chara, DDSURFACEDATA* target, const cImageSource* source, int paused, int draw)
{
    return DrawThenStep(chara, target, source, paused, draw, DrawLens);
}

int DrawEffectTint(cChara& chara, DDSURFACEDATA* target, const cImageSource* source, int paused, int draw)
{
    return DrawThenStep(chara, target, source, paused, draw, DrawTint);
}

int DrawEffectTranslucent(cChara& chara, DDSURFACEDATA* target, const cImageSource* source, int paused, int draw)
{
    // The toggle hides the chara here, where the blink's shows it.
    cEffectPlayback& playback = PlaybackOf(chara);
    if (draw == 1 && target && source && !playback.m_nToggle) DrawHalf(CHARAEFFECTFRAME(chara, target, *source));
    FlipOnInterval(chara, paused);
    return StepUnlessPaused(chara, paused);
}

int DrawEffectMosaic(cChara& chara, DDSURFACEDATA* target, const cImageSource* source, int paused, int draw)
{
    return DrawThenStep(chara, target, source, paused, draw,
                        [](const CHARAEFFECTFRAME& f) { DrawFiltered(f, MosaicFilter); });
}

int DrawEffectBlur(cChara& chara, DDSURFACEDATA* target, const cImageSource* source, int paused, int draw)
{
    return DrawThenStep(chara, target, source, paused, draw, DrawBlur);
}
