// The screen effects: each frame a handler captures the finished stage picture into a work
// surface, clears the screen to palette colour 16 and draws the picture back transformed, with
// texture alpha ignored; then, unless paused, it moves the effect on and says whether it has
// finished. The handlers are chosen by the kind of the effect's database entry.
#include "play/screen_effect.h"

#include <algorithm>

#include "data/database.h"
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "graphics/effect_blit.h"
#include "graphics/fill.h"
#include "graphics/lens.h"
#include "graphics/mosaic.h"
#include "graphics/rotate.h"
#include "graphics/standard_surfaces.h"
#include "objects/chara.h"
#include "objects/chara_draw_effect_frame.h"
#include "objects/effect_kinds.h"
#include "play/play_scene.h"
#include "shell/game_arithmetic.h"
#include "shell/kind_table.h"
#include "shell/root_two.h"

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr DWORD kOpaque = 0;
constexpr DWORD kTransparent = 1;
constexpr DWORD kUncovered = 16;   // the palette colour of what the picture leaves bare
constexpr int kWavePhases = 360;
constexpr double kPerScreenWidth = 0.0015625;   // 1 / 640: the zoom's value is the width shown
constexpr int kLensKind = 12;

using SCREENEFFECTHANDLER = int (*)(cPlayScene& scene, int paused);

DDSURFACEDATA* Back() { return &g_BackBuffer; }
// The video work surface, and the one in system memory for the effects that read pixels.
DDSURFACEDATA* VideoWork(const cStageWorld& scene) { return scene.Surfaces().Standard(kWorkPicture); }
DDSURFACEDATA* SystemWork(const cStageWorld& scene) { return scene.Surfaces().Standard(kWorkPicture + 1); }

// The parameter n (1 to 5; 1 the duration in tenths of a second) of the entry the stage's screen
// effect plays.
int Param(const cPlayScene& scene, int n) { return scene.m_ScreenEffect.ScrEntry(scene.Database()).m_nParams[n - 1]; }

void Capture(DDSURFACEDATA* work) { DDBltFast(work, 0, 0, kScreenW, kScreenH, Back(), 0, 0, kOpaque); }
void ClearScreen() { DDFillRectPal(Back(), 0, 0, kScreenW, kScreenH, kUncovered); }

// The transformed picture is drawn whole: the alpha of the captured texture must not thin it.
template <class DRAW>
void Redraw(DRAW draw)
{
    DDSetAlphaOp(D3DTOP_DISABLE);
    draw();
    DDResetAlphaOp();
}

// One step of the value from p2 toward p3; 1 when the effect has finished.
int StepFromTo(cPlayScene& scene)
{
    cScreenEffect& effect = scene.m_ScreenEffect;
    return effect.StepScreenEffect(scene, Param(scene, 2), Param(scene, 3), effect.m_dStep);
}
// One step of the time from 0 toward the duration.
int StepTimed(cPlayScene& scene)
{
    cScreenEffect& effect = scene.m_ScreenEffect;
    return effect.StepScreenEffect(scene, 0, Param(scene, 1), effect.m_dStep);
}

struct SCREENPOINT {
    int x, y;
};

// Player 1's centre on the screen; the screen's centre while the stage has no player 1.
SCREENPOINT PlayerCentre(const cPlayScene& scene)
{
    const cChara* player = scene.m_lpPlayerOne;
    if (!player) return {kScreenW / 2, kScreenH / 2};
    return {WrapAdd(player->m_ScreenRect.left, player->m_nDrawWidth / 2),
            WrapAdd(player->m_ScreenRect.top, player->m_nDrawHeight / 2)};
}

// The distance from c to the far edge of an axis of the given length.
int FarSide(int c, int length) { return c >= length / 2 ? c : WrapSub(length, c); }

int ScreenEffectNone(cPlayScene&, int)
{
    DDStopVirBackBuffer();
    return 0;
}

// The picture drawn at the position worked out in the frame before; the next position comes
// from the value before this frame's step. The divisions are real ones: a duration of 0 gives
// a position that is no number rather than a trap.
int ScreenEffectMove(cPlayScene& scene, int paused)
{
    cScreenEffect& effect = scene.m_ScreenEffect;
    Capture(VideoWork(scene));
    ClearScreen();
    Redraw([&] { DDBltFast(Back(), effect.m_nCounter, effect.m_nCounter2, kScreenW, kScreenH, VideoWork(scene), 0, 0, kOpaque); });
    if (paused) return 0;
    const double duration = Param(scene, 1);
    const int x0 = Param(scene, 2), y0 = Param(scene, 3);
    const double value = effect.m_dValue;
    effect.m_nCounter = TruncToInt(static_cast<double>(WrapSub(Param(scene, 4), x0)) / duration * value + x0);
    effect.m_nCounter2 = TruncToInt(value * (static_cast<double>(WrapSub(Param(scene, 5), y0)) / duration) + y0);
    return StepTimed(scene);
}

// The shake's offset (the second value) runs between -p2 and p2 at p3 × p2 × 4 / (p1 × 6)
// pixels a frame, real division; the counter is the direction, 0 moving +, 1 moving -.
void Shake(cPlayScene& scene)
{
    cScreenEffect& effect = scene.m_ScreenEffect;
    const int amplitude = Param(scene, 2);
    const double speed = static_cast<double>(WrapMul(WrapMul(Param(scene, 3), amplitude), 4)) /
                         static_cast<double>(WrapMul(Param(scene, 1), 6));
    double& offset = effect.m_dValue2;
    if (effect.m_nCounter == 0) {
        offset += speed;
        if (offset >= amplitude) {
            offset = amplitude;
            effect.m_nCounter = 1;
        }
    } else {
        offset -= speed;
        if (!(offset > -amplitude)) {
            offset = -amplitude;
            effect.m_nCounter = 0;
        }
    }
}

// Only the strip the moved picture leaves bare is cleared.
int ScreenEffectShakeH(cPlayScene& scene, int paused)
{
    cScreenEffect& effect = scene.m_ScreenEffect;
    const double offset = effect.m_dValue2;
    Capture(VideoWork(scene));
    if (offset > 0) DDFillRectPal(Back(), 0, 0, TruncToInt(offset + 1), kScreenH, kUncovered);
    else if (offset < 0) DDFillRectPal(Back(), TruncToInt(offset + kScreenW), 0, TruncToInt(1 - offset), kScreenH, kUncovered);
    Redraw([&] { DDBltFast(Back(), TruncToInt(offset), 0, kScreenW, kScreenH, VideoWork(scene), 0, 0, kOpaque); });
    if (paused) return 0;
    Shake(scene);
    return StepTimed(scene);
}

int ScreenEffectShakeV(cPlayScene& scene, int paused)
{
    cScreenEffect& effect = scene.m_ScreenEffect;
    Capture(VideoWork(scene));
    ClearScreen();
    Redraw([&] { DDBltFast(Back(), 0, TruncToInt(effect.m_dValue2), kScreenW, kScreenH, VideoWork(scene), 0, 0, kOpaque); });
    if (paused) return 0;
    Shake(scene);
    return StepTimed(scene);
}

// Bands of ceil(extent / p4) rows or columns shifted alternately by the value.
int Split(cPlayScene& scene, int paused, BOOL vertical)
{
    cScreenEffect& effect = scene.m_ScreenEffect;
    const int band = BandLength(vertical ? kScreenW : kScreenH, Param(scene, 4));
    Capture(VideoWork(scene));
    ClearScreen();
    Redraw([&] {
        DDBltStripeShift(Back(), 0, 0, kScreenW, kScreenH, band, TruncToInt(effect.m_dValue), VideoWork(scene), 0, 0, kOpaque,
                         vertical);
    });
    return paused ? 0 : StepFromTo(scene);
}
int ScreenEffectSplitH(cPlayScene& scene, int paused) { return Split(scene, paused, FALSE); }
int ScreenEffectSplitV(cPlayScene& scene, int paused) { return Split(scene, paused, TRUE); }

// p4 waves of amplitude value in bands of p5; the phase (the counter) turns a degree a frame.
int Wave(cPlayScene& scene, int paused, BOOL vertical)
{
    cScreenEffect& effect = scene.m_ScreenEffect;
    Capture(VideoWork(scene));
    ClearScreen();
    Redraw([&] {
        DDBltWave(Back(), 0, 0, kScreenW, kScreenH, Param(scene, 4), effect.m_dValue, effect.m_nCounter, Param(scene, 5),
                  VideoWork(scene), 0, 0, kOpaque, vertical);
    });
    if (paused) return 0;
    effect.m_nCounter = WrapAdd(effect.m_nCounter, 1);
    if (effect.m_nCounter == kWavePhases) effect.m_nCounter = 0;
    return StepFromTo(scene);
}
int ScreenEffectWaveH(cPlayScene& scene, int paused) { return Wave(scene, paused, FALSE); }
int ScreenEffectWaveV(cPlayScene& scene, int paused) { return Wave(scene, paused, TRUE); }

// While the toggle (the second counter) is 0 the backgrounds hide the stage; every p2 frames
// (of the loaded entry, whichever way the effect plays) the toggle flips. The backgrounds are
// drawn as the stage draws them, so a front layer's transparent parts stay transparent.
int ScreenEffectBlink(cPlayScene& scene, int paused)
{
    cScreenEffect& effect = scene.m_ScreenEffect;
    if (effect.m_nCounter2 == 0) {
        scene.DrawBackgrounds(Back(), 0);
        scene.DrawBackgrounds(Back(), 1);
    }
    if (effect.m_nCounter >= scene.Database().m_ScrEffects.At(effect.m_nId).m_nParams[1]) {
        effect.m_nCounter = 0;
        effect.m_nCounter2 = effect.m_nCounter2 ? 0 : 1;
    }
    if (paused) return 0;
    effect.m_nCounter = WrapAdd(effect.m_nCounter, 1);
    return StepTimed(scene);
}

int ScreenEffectRotate(cPlayScene& scene, int paused)
{
    cScreenEffect& effect = scene.m_ScreenEffect;
    Capture(SystemWork(scene));
    ClearScreen();
    Redraw([&] {
        DDBltRotate(Back(), kScreenW / 2, kScreenH / 2, kScreenW, kScreenH, kScreenW / 2, kScreenH / 2,
                    TruncToInt(effect.m_dValue), SystemWork(scene), 0, 0, kOpaque);
    });
    return paused ? 0 : StepFromTo(scene);
}

// The part of the picture within the value's radius of player 1, reaching the far edges.
int ScreenEffectCircle(cPlayScene& scene, int paused)
{
    cScreenEffect& effect = scene.m_ScreenEffect;
    const SCREENPOINT c = PlayerCentre(scene);
    Capture(VideoWork(scene));
    ClearScreen();
    Redraw([&] {
        DDBltCircle(Back(), c.x, c.y, FarSide(c.x, kScreenW), FarSide(c.y, kScreenH), TruncToInt(effect.m_dValue),
                    Param(scene, 4), VideoWork(scene), c.x, c.y, kOpaque);
    });
    return paused ? 0 : StepFromTo(scene);
}

// The value is the width in dots the screen shows: above 640 the view closes in on player 1
// and stays inside the picture; below it the picture shrinks toward the screen's centre.
int ScreenEffectZoom(cPlayScene& scene, int paused)
{
    cScreenEffect& effect = scene.m_ScreenEffect;
    DDSURFACEDATA* work = CharaEffectWork(scene.Surfaces());
    const double s = effect.m_dValue * kPerScreenWidth;
    Capture(work);
    if (s >= 1) {
        const SCREENPOINT c = PlayerCentre(scene);
        const double a = kScreenW / s, b = kScreenH / s;
        int x0 = TruncToInt(c.x - a * 0.5);
        if (WrapAdd(x0, TruncToInt(a)) >= kScreenW) x0 = TruncToInt(kScreenW - a);
        else if (x0 < 0) x0 = 0;
        int y0 = TruncToInt(c.y - b * 0.5);
        if (WrapAdd(y0, TruncToInt(b)) >= kScreenH) y0 = TruncToInt(kScreenH - b);
        else if (y0 < 0) y0 = 0;
        Redraw([&] { DDBlt(Back(), 0, 0, kScreenW, kScreenH, work, x0, y0, TruncToInt(a), TruncToInt(b), kTransparent); });
    } else {
        ClearScreen();
        const double w = s * kScreenW, h = s * kScreenH;
        Redraw([&] {
            DDBlt(Back(), TruncToInt((kScreenW - w) * 0.5), TruncToInt((kScreenH - h) * 0.5), TruncToInt(w), TruncToInt(h),
                  work, 0, 0, kScreenW, kScreenH, kTransparent);
        });
    }
    return paused ? 0 : StepFromTo(scene);
}

// A lens at player 1's centre moved by (p4, p5), wide enough to reach every corner, of depth
// the value. The transparent pixels of the captured picture (the first layer's, left
// transparent for it by BeforeDraw) are skipped at either Direct3D depth, as DirectDraw skips
// its colour key, so that the cleared screen shows there.
int ScreenEffectLens(cPlayScene& scene, int paused)
{
    cScreenEffect& effect = scene.m_ScreenEffect;
    const SCREENPOINT c = PlayerCentre(scene);
    const int ex = WrapAdd(c.x, Param(scene, 4));
    const int ey = WrapAdd(c.y, Param(scene, 5));
    const double r = g_dSqrt2 * std::max(FarSide(ex, kScreenW), FarSide(ey, kScreenH));
    const int side = WrapMul(TruncToInt(r), g_nBpp == 16 ? 4 : 2);
    DDFillRectPal(SystemWork(scene), 0, 0, side, side, 0);
    Capture(SystemWork(scene));
    ClearScreen();
    Redraw([&] {
        DDBltLens(Back(), ex, ey, TruncToInt(r), TruncToInt(effect.m_dValue), SystemWork(scene), ex, ey, kTransparent, FALSE);
    });
    return paused ? 0 : StepFromTo(scene);
}

int ScreenEffectMosaic(cPlayScene& scene, int paused)
{
    cScreenEffect& effect = scene.m_ScreenEffect;
    Capture(SystemWork(scene));
    ClearScreen();
    Redraw([&] {
        DDBltMosaic(Back(), 0, 0, kScreenW, kScreenH, TruncToInt(effect.m_dValue), SystemWork(scene), 0, 0, kOpaque);
    });
    return paused ? 0 : StepFromTo(scene);
}

// One row per kind, numbered by its kind: a kind without its row does not compile.
constexpr std::array<SCREENEFFECTHANDLER, kScrEffectKinds> ScreenEffectTable =
    KindTable<SCREENEFFECTHANDLER, kScrEffectKinds>({
    {0, ScreenEffectNone},
    {1, ScreenEffectMove},
    {2, ScreenEffectShakeH},
    {3, ScreenEffectShakeV},
    {4, ScreenEffectSplitH},
    {5, ScreenEffectSplitV},
    {6, ScreenEffectWaveH},
    {7, ScreenEffectWaveV},
    {8, ScreenEffectBlink},
    {9, ScreenEffectRotate},
    {10, ScreenEffectCircle},
    {11, ScreenEffectZoom},
    {kLensKind, ScreenEffectLens},
    {13, ScreenEffectMosaic},
});

// The kind the effect plays: no effect plays as kind 0 without looking an entry up, and an
// entry of a kind this program does not know plays as kind 0 too, rather than running off the
// table.
int PlayedKind(const cScreenEffect& effect, cDatabase& database)
{
    const int kind = effect.m_nId == 0 ? 0 : effect.ScrEntry(database).m_nKind;
    return kind < 0 || kind >= kScrEffectKinds ? 0 : kind;
}

}  // namespace

void cScreenEffect::BeforeDraw(cDatabase& database) const
{
    if (m_nId == 0) return;
    DDSetVirBackBuffer(TRUE);
    DDKeepVirBackBufferTransparent(PlayedKind(*this, database) == kLensKind ? TRUE : FALSE);
}

void cStageDraw::DrawScreenEffect(int paused)
{
    cPlayScene& scene = m_Scene;
    cScreenEffect& effect = scene.m_ScreenEffect;
    if (ScreenEffectTable[PlayedKind(effect, scene.Database())](scene, paused)) {
        effect.m_nId = 0;
        DDSetVirBackBuffer(FALSE);
    }
}
