/*
 * Places and draws effect instances. Each instance copies its entry's prepared pattern from the
 * stage tables into its own animator. Each Draw then ticks that animator and blits the current
 * frame cell from the entry's picture strip, at the instance's stage position less the scroll. A
 * hit placement centres the effect on the overlap of two boxes and shifts it by two rand draws.
 */
#include "objects/effect_instance.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "data/database.h"
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "objects/object_types.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"

namespace {

// The blit flag given to both DDBlt and DDBltFast.
constexpr DWORD kEffectTransparent = 1;

}  // namespace

const cEffectData& EffectEntry(const cDatabase& database, int id)
{
    return database.m_Effects.At(id);
}

cEffectInstance::cEffectInstance(const cStageState& state, const EFFECTPLACEMENT& placement)
    : m_nId(static_cast<std::int16_t>(placement.nId)),
      m_dX(placement.dX),
      m_dY(placement.dY),
      m_nWidth(placement.nWidth),
      m_nHeight(placement.nHeight),
      m_bAnimatePaused(placement.bAnimatePaused)
{
    // Only the width decides scaling: a placement with the entry's width but another height still
    // takes the unscaled DDBltFast path.
    m_bScaled = (m_nWidth != EffectEntry(state.Database(), m_nId).m_nWidth) ? 1 : 0;
    SetupAnimation(state, m_nId);
}

void cEffectInstance::InitHit(const cStageState& state, int id, const HITBOX& a, const HITBOX& b, int scale)
{
    // Also ends any sharing, so the single pattern SetupAnimation stores is the one played.
    m_Animator.FreePatterns();
    m_bAnimatePaused = 0;
    m_nId = static_cast<std::int16_t>(id);
    const cEffectData& entry = EffectEntry(state.Database(), m_nId);
    int spread = 1;
    if (entry.m_bScaleWithChara != 0 && scale > 1) {
        m_bScaled = 1;
        m_nWidth = WrapMul(scale, entry.m_nWidth);
        m_nHeight = WrapMul(scale, entry.m_nHeight);
        spread = scale;
    } else {
        m_bScaled = 0;
        m_nWidth = entry.m_nWidth;
        m_nHeight = entry.m_nHeight;
    }

    // When the boxes miss, overlap keeps its default-constructed value.
    DBLRECT overlap;
    if (a.rect.Intersects(b.rect)) {
        overlap.left = std::max(a.rect.left, b.rect.left);
        overlap.top = std::max(a.rect.top, b.rect.top);
        overlap.right = std::min(a.rect.right, b.rect.right);
        overlap.bottom = std::min(a.rect.bottom, b.rect.bottom);
    }
    // Centre of the overlap less half the effect's size. Example: left 10, right 29 is 20 pixels
    // wide, 20 >> 1 = 10, so a width of 16 gives m_dX = 10 + 10 - 8 = 12.
    m_dX = overlap.left + (TruncToInt(overlap.right - overlap.left + 1) >> 1) - (m_nWidth >> 1);
    m_dY = overlap.top + (TruncToInt(overlap.bottom - overlap.top + 1) >> 1) - (m_nHeight >> 1);

    // Both draws are made whatever the boxes, x first, so that a replay draws the same numbers.
    const int n = WrapAdd(WrapMul(8, spread), 1);
    // Example: scale 1 gives n 9 and shift 4, so rand % 9 - 4 lies in -4..4. Scale 2 gives n 17
    // and shift 8, so the range is -8..8.
    const int shift = WrapMul(4, spread);
    const int dx = WrapSub(WrapMod(std::rand(), n), shift);
    m_dX += dx;
    const int dy = WrapSub(WrapMod(std::rand(), n), shift);
    m_dY += dy;
    SetupAnimation(state, m_nId);
}

void cEffectInstance::SetupAnimation(const cStageState& state, int id)
{
    // Exactly one pattern, copied from the effect table, played as pattern 0 with force so that a
    // lock flag cannot refuse it.
    m_Animator.m_Patterns.resize(1);
    m_Animator.m_Patterns[0] = state.Tables().effectPatterns.At(id);
    m_Animator.SetPattern(0, 1);
}

int cEffectInstance::Draw(DDSURFACEDATA* target, int paused, const cStageWorld& world)
{
    const cEffectData& entry = EffectEntry(world.Database(), m_nId);
    // An entry without frames reports its end at once, so the list removes it before anything is
    // drawn.
    if (entry.m_Frames.empty()) return 1;
    int frame = 0;
    // While paused, an effect that does not animate when paused shows its current frame without
    // ticking, so it cannot reach its end and stays in the list.
    if (!paused || m_bAnimatePaused) {
        frame = m_Animator.Tick();
        if (frame == kAnimeEnd) return 1;
    } else {
        frame = m_Animator.CurrentFrame();
    }

    const cStageWorld& scene = world;
    const double scrollX = scene.ScrollX().m_dPos;
    const double scrollY = scene.ScrollY().m_dPos;
    const int sx = TruncToInt(m_dX - scrollX);
    const int sy = TruncToInt(m_dY - scrollY);
    // Frames lie side by side in one strip: frame 3 of a 32-wide entry starts at x 96.
    const int cellX = WrapMul(frame, entry.m_nWidth);
    // Each entry owns two pictures, 2*id-2 and 2*id-1: entry 1 uses pictures 0 and 1.
    const int drawing = WrapSub(WrapMul(2, m_nId), 2);
    if (m_bScaled) {
        // A stretched draw uses the first picture when the device's layout stretches in video,
        // else the second.
        const bool stretchFromDrawing = DDDevice().PictureLayout().bVideoStretch;
        DDSURFACEDATA* source = scene.Surfaces().EffectPicture(stretchFromDrawing ? drawing : WrapAdd(drawing, 1));
        if (source)
            DDBlt(target, sx, sy, m_nWidth, m_nHeight, source, cellX, 0, entry.m_nWidth, entry.m_nHeight, kEffectTransparent);
    } else if (DDSURFACEDATA* source = scene.Surfaces().EffectPicture(drawing)) {
        // Unscaled, the instance's width equals the entry's width, so the cell offset matches the
        // scaled path's.
        DDBltFast(target, sx, sy, m_nWidth, m_nHeight, source, WrapMul(frame, m_nWidth), 0, kEffectTransparent);
    }
    return 0;
}
