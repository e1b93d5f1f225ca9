/*
 * Runs the draw effect that plays on a chara and counts its death display. Run reads the playing
 * entry's kind from the stage's database and calls that kind's handler from CharaDrawEffectTable.
 * The handler draws the frame and steps the playback, and Run clears the entry once the handler
 * reports 1. CHARAEFFECTFRAME gathers the chara's screen rectangle, scale and source cell for the
 * handlers. The other helpers here pick work surfaces, wrap the colour change, flip the interval
 * toggle and end a handler with its step.
 */
#include "objects/chara_draw_effect.h"

#include "data/database.h"
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "graphics/standard_surfaces.h"
#include "objects/chara.h"
#include "objects/chara_draw_effect_frame.h"
#include "objects/image_source.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"
#include "shell/kind_table.h"

namespace {

constexpr int kStagingSurface = 69;

}  // namespace

// One row per kind, numbered by its kind: a kind without its row does not compile.
const std::array<CHARADRAWEFFECT, kCharaDrawEffects> CharaDrawEffectTable =
    KindTable<CHARADRAWEFFECT, kCharaDrawEffects>({
    {0, DrawEffectNone},
    {1, DrawEffectBurst},
    {2, DrawEffectSplitH},
    {3, DrawEffectSplitV},
    {4, DrawEffectWaveH},
    {5, DrawEffectWaveV},
    {6, DrawEffectBlink},
    {7, DrawEffectRotateA},
    {8, DrawEffectRotateB},
    {9, DrawEffectTurn},
    {10, DrawEffectCircle},
    {11, DrawEffectZoom},
    {12, DrawEffectLens},
    {13, DrawEffectTint},
    {14, DrawEffectTranslucent},
    {15, DrawEffectMosaic},
    {16, DrawEffectBlur},
});

int cCharaDrawEffect::Kind(const cDatabase& database) const
{
    const int kind = database.m_CharaEffects.At(m_EffectPlayback.m_nId).m_nKind;
    // A kind no editor makes (a damaged or newer database) draws the chara plainly instead of
    // calling outside the table.
    return (kind >= 0 && kind < kCharaDrawEffects) ? kind : 0;
}

int cCharaDrawEffect::Run(cChara& chara, DDSURFACEDATA* target, const cImageSource* source, int paused, int draw)
{
    // Kind falls back to 0 for any kind outside the table, so this index stays in range.
    const int finished = CharaDrawEffectTable[Kind(chara.World().Database())](chara, target, source, paused, draw);
    // Clearing the id makes IsPlaying false once the effect ends.
    if (finished == 1) m_EffectPlayback.m_nId = 0;
    return finished;
}

int cCharaDrawEffect::AdvanceDeathDisplay(int frames)
{
    m_nDefeatCount = WrapAdd(m_nDefeatCount, 1);
    // With frames 30, calls 1 to 30 give 0 and the 31st gives 1.
    return m_nDefeatCount > frames ? 1 : 0;
}

CHARAEFFECTFRAME::CHARAEFFECTFRAME(cChara& owner, DDSURFACEDATA* drawTarget, const cImageSource& frameSource)
    : chara(owner),
      surfaces(owner.World().Surfaces()),
      target(drawTarget),
      source(frameSource),
      x(owner.m_ScreenRect.left),
      y(owner.m_ScreenRect.top),
      w(owner.m_nDrawWidth),
      h(owner.m_nDrawHeight),
      s(owner.Scale()),
      sx(frameSource.m_nSrcX),
      sy(frameSource.m_nSrcY),
      scaled(owner.NeedsScaling(frameSource))
{
    // The source's own scale multiplies the base draw size into the cell's size in the scaling
    // surfaces. For example, own scale 2 and base width 32 give sw 64. Without an own scale the
    // factor is 1, so sw equals the base width.
    const int own = frameSource.m_bOwnScale ? frameSource.m_nOwnScale : 1;
    sw = WrapMul(own, owner.m_nBaseDrawWidth);
    sh = WrapMul(own, owner.m_nBaseDrawHeight);
}

DDSURFACEDATA* CHARAEFFECTFRAME::Surface() const { return ImageSurface(surfaces, source.m_Surface); }
DDSURFACEDATA* CHARAEFFECTFRAME::EffectSurface() const { return ImageSurface(surfaces, source.m_EffectSurface); }
DDSURFACEDATA* CHARAEFFECTFRAME::ScaleSurface() const { return ImageSurface(surfaces, source.m_ScaleSurface); }
DDSURFACEDATA* CHARAEFFECTFRAME::ScaleBackSurface() const { return ImageSurface(surfaces, source.m_ScaleBackSurface); }

double CHARAEFFECTFRAME::Value() const { return chara.m_DrawEffect.m_EffectPlayback.m_dValue; }

int CHARAEFFECTFRAME::Param(int n) const
{
    // n must be 1..5, because it indexes the parameters from 0. Param(4) reads m_nParams[3].
    return chara.World().Database().m_CharaEffects.At(chara.m_DrawEffect.m_EffectPlayback.m_nId).m_nParams[n - 1];
}

int CHARAEFFECTFRAME::IntValue() const { return TruncToInt(Value()); }
// The scale multiplies before truncation. With s 2 and value 3.7 this gives 7, where 2 *
// IntValue() would give 6.
int CHARAEFFECTFRAME::ScaledValue() const { return TruncToInt(s * Value()); }

// The constructor sets the draw colour and op only when the source asks, and the destructor undoes
// them only then, so each change is reset exactly once.
cColourState::cColourState(const cImageSource& source) : m_bSet(source.m_bColorChange != 0)
{
    if (!m_bSet) return;
    DDSetDrawColor(static_cast<DWORD>(source.m_ColorState[0]));
    DDSetColorOp(source.m_ColorState[1]);
}

cColourState::~cColourState()
{
    if (!m_bSet) return;
    DDResetDrawColor();
    DDResetColorOp();
}

const int* ColourStateOf(const cImageSource& source) { return source.m_bColorChange ? source.m_ColorState : nullptr; }

DDSURFACEDATA* CharaEffectWork(const cStageSurfaces& surfaces)
{
    return surfaces.Standard(DDDevice().PictureLayout().nEffectWork);
}
DDSURFACEDATA* RotationWork(const cStageSurfaces& surfaces)
{
    return surfaces.Standard(DDDevice().PictureLayout().nRotationWork);
}
DDSURFACEDATA* TintWork(const cStageSurfaces& surfaces) { return surfaces.Standard(kWorkPicture + 1); }
DDSURFACEDATA* LargeWork(const cStageSurfaces& surfaces) { return surfaces.Standard(DDDevice().PictureLayout().nLargeWork); }
DDSURFACEDATA* StagingSurface(const cStageSurfaces& surfaces) { return surfaces.Standard(kStagingSurface); }

cEffectPlayback& PlaybackOf(cChara& chara) { return chara.m_DrawEffect.m_EffectPlayback; }

void DrawPlainFrame(const CHARAEFFECTFRAME& f)
{
    // The Ex forms take a null state as none.
    const int* state = ColourStateOf(f.source);
    // A scaled frame stretches its sw x sh cell from the scaling surface to w x h. An unscaled
    // frame copies w x h straight from its sheet.
    if (f.scaled) DDBltEx(f.target, f.x, f.y, f.w, f.h, f.ScaleSurface(), f.sx, f.sy, f.sw, f.sh, DDBLTFAST_SRCCOLORKEY, state);
    else DDBltFastEx(f.target, f.x, f.y, f.w, f.h, f.Surface(), f.sx, f.sy, DDBLTFAST_SRCCOLORKEY, state);
}

void FlipOnInterval(cChara& chara, int paused)
{
    cEffectPlayback& playback = PlaybackOf(chara);
    // p2 of the entry (m_nParams[1]).
    const int interval = chara.World().Database().m_CharaEffects.At(playback.m_nId).m_nParams[1];
    // With interval 3 and the counter starting at 0, the toggle flips on the 4th, 7th and 10th
    // unpaused calls, once every 3 frames. An interval of 0 or less flips it on every call.
    if (playback.m_nCounter >= interval) {
        playback.m_nCounter = 0;
        playback.m_nToggle = playback.m_nToggle ? 0 : 1;
    }
    if (!paused) playback.m_nCounter = WrapAdd(playback.m_nCounter, 1);
}

int StepUnlessPaused(cChara& chara, int paused)
{
    // A paused effect never reports that it has finished.
    if (paused) return 0;
    return PlaybackOf(chara).StepCharaEffect(chara.World());
}

int DrawEffectNone(cChara& chara, DDSURFACEDATA* target, const cImageSource* source, int, int draw)
{
    // No effect: drawn plainly, never stepped and never ended.
    if (draw == 1 && target && source) DrawPlainFrame(CHARAEFFECTFRAME(chara, target, *source));
    return 0;
}
