// A sword's swing beside its owner, and the drawing of shots and swords.
#include "data/database.h"
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "graphics/standard_surfaces.h"
#include "objects/chara.h"
#include "objects/chara_lookup.h"
#include "objects/chara_movement.h"
#include "objects/image_source.h"
#include "objects/shot.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"

namespace {

// Shot pictures are 16-dot square cells; both source coordinates are multiples of this.
constexpr int kShotCellDots = 16;
constexpr int kShotCellsLeft = 20;    // the 16-dot shot cells facing left, 21 facing right
// Pictures run down columns of 30: m_nImage / 30 picks a pair of columns and m_nImage % 30 picks
// the row.
constexpr int kPicturesPerColumn = 30;
// Each sword type owns four surfaces: one per facing (m_nDirection 0 or 1), and a second pair
// kSwordStretchCopy further on.
constexpr int kSwordSurfacesPerType = 4;
constexpr int kSwordStretchCopy = 2;

enum SWORDANCHOR { ANCHOR_FRONT = 0, ANCHOR_BEHIND = 1, ANCHOR_ABOVE = 2, ANCHOR_BELOW = 3 };

}  // namespace

// Returns 1 when the owner can no longer be found or the last frame has run out, else 0.
int cShot::FollowOwner()
{
    cChara* owner = FindCharaBySerial(World(), m_nOwnerSerial);
    if (!owner) return 1;
    // The owner's screen rectangle is refreshed first, because the placement below reads it.
    owner->UpdateScreenRect();
    m_nDirection = owner->Direction();
    const cSwordTypeData& type = World().Database().m_SwordTypes.At(m_Def.m_nTrajectory);
    const cSwordFrameData& frame = type.m_Frames.At(m_nSwordFrame);
    const int scale = Scale();
    // Sizes are set only on the first step of each frame, since m_nSteps returns to 0 when the
    // frame advances. A 24x8 frame at scale 2 draws 48x16, while the base sizes stay 24x8.
    if (m_nSteps == 0) {
        m_nBaseDrawWidth = m_nBaseWidth = m_nBaseHitWidth = frame.m_nWidth;
        m_nBaseDrawHeight = m_nBaseHeight = m_nBaseHitHeight = frame.m_nHeight;
        m_nDrawWidth = m_nWidth = m_nHitWidth = WrapMul(frame.m_nWidth, scale);
        m_nDrawHeight = m_nHeight = m_nHitHeight = WrapMul(frame.m_nHeight, scale);
    }

    const double sx = World().ScrollX().m_dPos;
    const double sy = World().ScrollY().m_dPos;
    const INTRECT& r = owner->m_ScreenRect;
    // The rectangle is inclusive: left 100 and right 131 give a width of 32.
    const int ownerW = WrapAdd(WrapSub(r.right, r.left), 1);
    const int ownerH = WrapAdd(WrapSub(r.bottom, r.top), 1);
    const int w = m_nWidth;
    const int h = m_nHeight;
    const bool right = owner->Direction() == 1;
    // Centres the sword on the owner's middle row; the integer halves round down.
    const double besideY = sy + r.top + ownerH / 2 - h / 2;
    const double acrossX = sx + r.left + ownerW / 2 - w / 2;
    switch (frame.m_nPlacement) {
    case ANCHOR_FRONT:
        // Facing right, the sword starts just past the owner's right edge. Facing left, its right
        // edge touches the owner's left edge.
        m_dX = right ? sx + r.right + 1 : sx + r.left - w;
        m_dY = besideY;
        break;
    case ANCHOR_BEHIND:
        // Behind the owner, the sword faces the opposite way.
        m_nDirection = right ? 0 : 1;
        m_dX = right ? sx + r.left - w : sx + r.right + 1;
        m_dY = besideY;
        break;
    case ANCHOR_ABOVE:
        m_dX = acrossX;
        m_dY = sy + r.top - h;
        break;
    case ANCHOR_BELOW:
        m_dX = acrossX;
        m_dY = sy + r.bottom + 1;
        break;
    default:
        break;
    }
    const int offsetX = WrapMul(frame.m_nOffsetX, scale);
    const int offsetY = WrapMul(frame.m_nOffsetY, scale);
    // When facing right, a flipped axis mirrors the scaled offset: offset 4 at scale 2 moves the
    // sword 8 dots back instead of forward.
    m_dX += (right && frame.m_bFlipX) ? -offsetX : offsetX;
    m_dY += (right && frame.m_bFlipY) ? -offsetY : offsetY;
    ClampX();
    ClampY(2);

    m_nSteps = WrapAdd(m_nSteps, 1);
    // A frame stays until the step count exceeds the duration, so it runs duration + 1 calls.
    // nDuration 2 at stage speed nSteps 1 gives 12, so the frame lasts 13 calls.
    const int duration = WrapMul(WrapMul(frame.m_nDuration, CurrentStageSpeed(World().StageData()).nSteps), 6);
    if (m_nSteps > duration) {
        m_nSteps = 0;
        m_nSwordFrame = WrapAdd(m_nSwordFrame, 1);
        if (m_nSwordFrame >= static_cast<int>(type.m_Frames.size())) return 1;
    }
    return 0;
}

void cShot::Draw(DDSURFACEDATA* target, int paused)
{
    if (m_Def.m_bInvisible) return;
    const cDrawDevice& device = DDDevice();
    const cStageSurfaces& surfaces = World().Surfaces();
    const IMAGESHEETS sheets = StageImageSheets(surfaces);
    const int left = m_ScreenRect.left;
    const int top = m_ScreenRect.top;
    const bool stretch = Scale() > 1;
    if (IsShot()) {
        // While paused, the current frame is drawn without advancing the animator.
        const int frame = paused ? m_Animator.CurrentFrame() : m_Animator.Tick();
        const int sheet = (m_nDirection == 0) ? kShotCellsLeft : kShotCellsLeft + 1;
        // Worked example: m_nImage 47 in animation frame 1 gives srcX (1 + 2) × 16 = 48 and srcY
        // 17 × 16 = 272.
        const int srcX = WrapMul(WrapAdd(frame, WrapMul(2, m_nImage / kPicturesPerColumn)), kShotCellDots);
        const int srcY = WrapMul(m_nImage % kPicturesPerColumn, kShotCellDots);
        // At scale 1 the cell is copied at its own size; when scaled, the 16x16 cell is stretched
        // to the draw size.
        if (!stretch) {
            DDSURFACEDATA* source = surfaces.Standard(device.ShotSheet(sheet, 0, sheets.lpSurfaces, sheets.nSurfaces));
            DDBltFast(target, left, top, m_nDrawWidth, m_nDrawHeight, source, srcX, srcY, DDBLTFAST_SRCCOLORKEY);
        } else {
            const int facing = sheets.bVideoStretch ? 0 : 1;
            DDSURFACEDATA* source = surfaces.Standard(device.ShotSheet(sheet, facing, sheets.lpSurfaces, sheets.nSurfaces));
            DDBlt(target, left, top, m_nDrawWidth, m_nDrawHeight, source, srcX, srcY, kShotCellDots, kShotCellDots,
                  DDBLTFAST_SRCCOLORKEY);
        }
        return;
    }
    // A sword draws from its type's pictures; a type whose pictures are missing draws nothing.
    const cSwordTypeData& type = World().Database().m_SwordTypes.At(m_Def.m_nTrajectory);
    const cSwordFrameData& frame = type.m_Frames.At(m_nSwordFrame);
    // Trajectory 3 facing 1 gives surface 13; when stretched and sheets.bVideoStretch is off, it
    // becomes 15.
    int index = WrapAdd(WrapMul(m_Def.m_nTrajectory, kSwordSurfacesPerType), m_nDirection);
    if (stretch && !sheets.bVideoStretch) index = WrapAdd(index, kSwordStretchCopy);
    DDSURFACEDATA* source = surfaces.SwordPicture(index);
    if (!source) return;
    if (!stretch) {
        DDBltFast(target, left, top, m_nDrawWidth, m_nDrawHeight, source, frame.m_nSrcX, frame.m_nSrcY,
                  DDBLTFAST_SRCCOLORKEY);
    } else {
        // A scaled sword stretches the frame's unscaled source rectangle to its draw size.
        DDBlt(target, left, top, m_nDrawWidth, m_nDrawHeight, source, frame.m_nSrcX, frame.m_nSrcY, frame.m_nWidth,
              frame.m_nHeight, DDBLTFAST_SRCCOLORKEY);
    }
}
