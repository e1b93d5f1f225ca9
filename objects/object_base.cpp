/*
 * Moves, clamps and tests the stage objects shared by every kind. Positions are doubles in stage
 * pixels. ClampX and ClampY pull the top-left back inside the chosen limits of the world's scroll
 * axis, then recompute the far edge, the hit boxes and the block cells, and count the move for the
 * object's kind. LimitSpeedX and LimitSpeedY add the capped velocity before clamping. The screen,
 * stage and block tests read the bounds as the last clamp or setter left them. Every method that
 * asks World() needs the object to have been placed in a stage.
 */
#include "objects/object_base.h"

#include <cstdlib>

#include "data/stage_elements.h"
#include "data/stage_geometry.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"
#include "shell/log.h"

namespace {

// One axis of ClampX / ClampY: the position, the size, the axis, and the codes of its sides.
struct ClampCodes {
    // The codes returned for lying past the stage's ends (clamped there), past the playfield
    // limits, and past the scroll limits, low side then high side.
    int stageLow, stageHigh, fieldLow, fieldHigh, scrollLow, scrollHigh;
};

// Mode 0 clamps to the scroll limits and always returns 0. Mode 1 clamps to the playfield limits
// and returns 0 when it does; otherwise it reports the scroll limits. Mode 2 clamps only to the
// stage, 0..m_nExtent, then reports the playfield and then the scroll limits. Any other mode
// changes nothing. The low side is checked first.
int ClampAxis(double& pos, int size, const cScrollAxis& axis, int mode, const ClampCodes& codes)
{
    // The last pixel covered: pos 100, size 32 gives far 131. A high clamp sets pos to limit -
    // size, so far ends at limit - 1, just inside.
    const double far = pos + size - 1;
    switch (mode) {
    case 0:
        if (pos < axis.m_nMin) {
            pos = axis.m_nMin;
        } else if (far >= axis.m_nMax) {
            // For example, m_nMax 640 and size 32 give pos 608 and far 639.
            pos = WrapSub(axis.m_nMax, size);
        }
        return 0;
    case 1:
        if (pos < axis.m_nBaseMin) {
            pos = axis.m_nBaseMin;
            return 0;
        }
        if (far >= axis.m_nBaseMax) {
            pos = WrapSub(axis.m_nBaseMax, size);
            return 0;
        }
        break;
    case 2:
        if (pos < 0) {
            pos = 0;
            return codes.stageLow;
        }
        if (far >= axis.m_nExtent) {
            pos = WrapSub(axis.m_nExtent, size);
            return codes.stageHigh;
        }
        if (pos < axis.m_nBaseMin) return codes.fieldLow;
        if (far >= axis.m_nBaseMax) return codes.fieldHigh;
        break;
    default:
        return 0;
    }
    // Reached only from modes 1 and 2 when nothing was clamped: the position stays and only the
    // side is reported.
    if (pos < axis.m_nMin) return codes.scrollLow;
    if (far >= axis.m_nMax) return codes.scrollHigh;
    return 0;
}

// Clamps a velocity to [-limit, limit] (the bounds themselves stay) and returns it.
double LimitedSpeed(double& velocity, double limit)
{
    if (velocity < -limit) velocity = -limit;
    else if (velocity > limit) velocity = limit;
    return velocity;
}

}  // namespace

int BlockCellIndex(int column, int row, int shift)
{
    // A shift the grid cannot have leaves the row out, so the index still lands somewhere the
    // checked access can judge.
    if (shift < 0 || shift > 30) return column;
    // For example, shift 8, column 3 and row 2 give 3 + 512 = 515.
    return WrapAdd(column, WrapMul(row, 1 << shift));
}

int BlockCellOf(double coordinate)
{
    // Cells are 32 pixels wide: 100 gives 3, 31.9 gives 0, and -1 gives -1 through the arithmetic
    // shift.
    return TruncToInt(coordinate) >> 5;
}

thread_local std::uint64_t t_nBoundsMoves[MOVEKINDS] = {};

void cGameObject::NoWorld()
{
    // A fault of the program, not of a game: stopped here rather than written through.
    ReportLog("an object that no stage placed asked for its stage");
    std::abort();
}

void cGameObject::Assign(const cGameObject& source)
{
    if (this == &source) return;
    // The object stays of the kind its indexes filed it as, and in the stage that placed it.
    const MOVEKIND kind = m_byMoveKind;
    cStageWorld* world = m_lpWorld;
    *this = source;
    m_byMoveKind = kind;
    // A target that no stage placed takes its source's stage.
    if (world) m_lpWorld = world;
    // The bounds may have changed with the copy, so it counts as a move.
    NoteMove();
}

void cGameObject::SetScale(int newScale, int oldScale)
{
    // A scale of 0 or below counts as 1, so 0 to 1 is no change and returns at once.
    newScale = EffectiveScale(newScale);
    oldScale = EffectiveScale(oldScale);
    if (newScale == oldScale) return;
    // Sizes come from the scale-1 values each time, so repeated calls never compound: base width
    // 32 at scale 3 gives 96.
    m_nWidth = WrapMul(m_nBaseWidth, newScale);
    m_nHeight = WrapMul(m_nBaseHeight, newScale);
    m_nDrawOffsetX = WrapMul(m_nBaseDrawOffsetX, newScale);
    m_nDrawOffsetY = WrapMul(m_nBaseDrawOffsetY, newScale);
    m_nDrawWidth = WrapMul(m_nBaseDrawWidth, newScale);
    m_nDrawHeight = WrapMul(m_nBaseDrawHeight, newScale);
    // This runs after the sizes change, because AdjustXForScale's clamp uses the new m_nWidth.
    AdjustForScale(newScale, oldScale);
    ScaleBoxes(newScale);
}

void cGameObject::ScaleBoxes(int) {}
void cGameObject::AdjustYForScale(int, int) {}
void cGameObject::UpdateBoxesX() {}
void cGameObject::UpdateBoxesY() {}
void cGameObject::SetCenter(int, int) {}
void cGameObject::SnapCenter(int, int, cFlowCommandEntry&) {}
void cGameObject::SetCenterX(int) {}
void cGameObject::SnapCenterX(int, cFlowCommandEntry&) {}
void cGameObject::SetCenterY(int) {}
void cGameObject::SnapCenterY(int, cFlowCommandEntry&) {}

void cGameObject::InitCommon(int serial, int kind, int classification, int passLayer, int image,
                             const int* const* patterns, int pattern, int drawOffsetX, int drawOffsetY,
                             int width, int height, int drawWidth, int drawHeight, int direction,
                             int moveType, int copyIndex)
{
    m_nSerial = serial;
    m_nKind = kind;
    m_nClass = classification;
    m_nPassLayer = passLayer;
    m_nImage = image;
    m_nDrawOffsetX = m_nBaseDrawOffsetX = drawOffsetX;
    m_nDrawOffsetY = m_nBaseDrawOffsetY = drawOffsetY;
    m_nWidth = m_nBaseWidth = width;
    m_nHeight = m_nBaseHeight = height;
    m_nDrawWidth = m_nBaseDrawWidth = drawWidth;
    m_nDrawHeight = m_nBaseDrawHeight = drawHeight;
    m_nDirection = direction;
    m_sCopyIndex = static_cast<std::int16_t>(copyIndex);
    // With this value LifeRunsOut never counts down until LimitLife sets a real count.
    m_nLife = kUnlimitedLife;
    if (patterns) {
        m_Animator.Build(patterns);
        m_Animator.SetPattern(pattern, 1);
    }
    m_dVX = m_dVY = 0;
    m_dInertiaX = m_dInertiaY = 0;
    m_bActive = 0;
    m_bOnScreen = 0;
    m_byAppeared = 0;
    // An out-of-range type leaves the flight and collision as they were before.
    SetMoveType(moveType);
}

void cGameObject::SetMoveType(int type)
{
    static constexpr struct { int flying; std::uint8_t collision; } kTypes[] = {{0, 1}, {1, 0}, {1, 1}, {1, 2}};
    if (type < 0 || type > 3) return;
    m_bFlying = kTypes[type].flying;
    m_byCollision = kTypes[type].collision;
}

void cGameObject::AdjustForScale(int newScale, int oldScale)
{
    if (newScale == oldScale) return;
    AdjustXForScale(newScale, oldScale);
    AdjustYForScale(newScale, oldScale);
}

void cGameObject::AdjustXForScale(int newScale, int oldScale)
{
    if (newScale == oldScale) return;
    // Grows around the centre. Base width 32 going from scale 1 to 3 moves x left by 2 * 16 = 32.
    // The centre stays at x + 16, since x - 32 + 96 / 2 = x + 16.
    m_dX -= WrapMul(WrapSub(newScale, oldScale), m_nBaseWidth / 2);
    // Mode 2 keeps the grown object inside the stage.
    ClampX(2);
}

int cGameObject::ClampX(int mode)
{
    // Both sides share a code on X. ClampY's table keeps top and bottom apart.
    static constexpr ClampCodes kCodes = {3, 3, 2, 2, 1, 1};
    const int code = ClampAxis(m_dX, m_nWidth, World().ScrollX(), mode, kCodes);
    NoteMove();
    m_dRight = m_dX + m_nWidth - 1;
    UpdateBoxesX();
    m_BlockSpan.left = BlockCellOf(m_dX);
    m_BlockSpan.right = BlockCellOf(m_dRight);
    return code;
}

int cGameObject::ClampY(int mode)
{
    static constexpr ClampCodes kCodes = {3, 6, 2, 5, 1, 4};
    const int code = ClampAxis(m_dY, m_nHeight, World().ScrollY(), mode, kCodes);
    NoteMove();
    m_dBottom = m_dY + m_nHeight - 1;
    UpdateBoxesY();
    m_BlockSpan.top = BlockCellOf(m_dY);
    m_BlockSpan.bottom = BlockCellOf(m_dBottom);
    return code;
}

void cGameObject::UpdateScreenRect()
{
    // Takes the stage position less the drawing offset less the truncated scroll. For example, x
    // 300.7, offset 4 and scroll 256.9 give 300.7 - 4 - 256 = 40.7, which truncates to 40. The
    // right edge is then 40 + drawWidth - 1.
    m_ScreenRect.left = TruncToInt(m_dX - m_nDrawOffsetX - TruncToInt(World().ScrollX().m_dPos));
    m_ScreenRect.right = WrapSub(WrapAdd(m_ScreenRect.left, m_nDrawWidth), 1);
    m_ScreenRect.top = TruncToInt(m_dY - m_nDrawOffsetY - TruncToInt(World().ScrollY().m_dPos));
    m_ScreenRect.bottom = WrapSub(WrapAdd(m_ScreenRect.top, m_nDrawHeight), 1);
}

int cGameObject::IsOnScreen() const
{
    return IsOnScreenAt(World().ScrollX().m_dPos, World().ScrollY().m_dPos);
}

int cGameObject::IsInView(int ignoreX, int ignoreY) const
{
    const double sx = World().ScrollX().m_dPos;
    const double sy = World().ScrollY().m_dPos;
    // The object is visible when it overlaps [sx, sx + kScreenWidth). A nonzero ignore flag skips
    // that axis.
    if (!ignoreX && !(m_dRight >= sx && m_dX < sx + kScreenWidth)) return 0;
    if (!ignoreY && !(m_dBottom >= sy && m_dY < sy + kScreenHeight)) return 0;
    return 1;
}

int cGameObject::IsInsideStage(int mode) const
{
    const cScrollAxis& ax = World().ScrollX();
    const cScrollAxis& ay = World().ScrollY();
    // A nonzero mode tests the whole stage; mode 0 tests the playfield limits.
    if (mode != 0) return m_dX >= 0 && m_dRight < ax.m_nExtent && m_dY >= 0 && m_dBottom < ay.m_nExtent;
    return ax.m_nBaseMin <= m_dX && m_dRight < ax.m_nBaseMax && ay.m_nBaseMin <= m_dY && m_dBottom < ay.m_nBaseMax;
}

int cGameObject::OverlapsRect(double left, double top, double right, double bottom) const
{
    // Both ends are inclusive, so rectangles that share only an edge pixel count as overlapping.
    return m_dX <= right && left <= m_dRight && m_dY <= bottom && top <= m_dBottom;
}

int cGameObject::IsInsideBlock(const cBlockHitSource& grid) const
{
    const int shift = grid.RowShift();
    const int cells[4][2] = {{m_BlockSpan.left, m_BlockSpan.top}, {m_BlockSpan.left, m_BlockSpan.bottom},
                             {m_BlockSpan.right, m_BlockSpan.top}, {m_BlockSpan.right, m_BlockSpan.bottom}};
    for (const auto& cell : cells) {
        // Any nonzero hit mode counts, solid or deadly. Only the four corner cells of the span are
        // asked.
        if (grid.HitModeAt(BlockCellIndex(cell[0], cell[1], shift), m_nPassLayer) != 0) return 1;
    }
    return 0;
}

int cGameObject::IsOutOfArea(const cOutOfRangeData& rule) const
{
    // An object flagged on the screen is never out.
    if (m_bOnScreen) return 0;
    const cScrollAxis& ax = World().ScrollX();
    const cScrollAxis& ay = World().ScrollY();
    // The margins count in kCell units beyond the camera's sides. Each side is checked only when
    // the rule enables it.
    if (rule.m_bLeft && TruncToInt(ax.m_dPos - WrapMul(rule.m_nLeftMargin, kCell)) >= m_dRight) return 1;
    if (rule.m_bRight && TruncToInt(ax.m_dPos + WrapMul(rule.m_nRightMargin, kCell) + kScreenWidth) <= m_dX) return 1;
    if (rule.m_bBottom && TruncToInt(ay.m_dPos + WrapMul(rule.m_nBottomMargin, kCell) + kScreenHeight) <= m_dY) return 1;
    if (rule.m_bTop && TruncToInt(ay.m_dPos - WrapMul(rule.m_nTopMargin, kCell)) >= m_dBottom) return 1;
    // Touching the stage's outer edge counts as out, so an object at x 0 is out.
    if (m_dX <= 0 || WrapSub(ax.m_nExtent, 1) <= m_dRight) return 1;
    if (m_dY <= 0 || WrapSub(ay.m_nExtent, 1) <= m_dBottom) return 1;
    return 0;
}

void cGameObject::ApplyGravity(double gravity)
{
    // Flyers ignore gravity.
    if (m_bFlying == 0) m_dVY += gravity;
}

int cGameObject::LimitSpeedX(int mode, double limit)
{
    // The cap is written back into the velocity, so it stays capped after the move.
    m_dX += LimitedSpeed(m_dVX, limit);
    return ClampX(mode);
}

int cGameObject::LimitSpeedY(int mode, double limit)
{
    m_dY += LimitedSpeed(m_dVY, limit);
    return ClampY(mode);
}

void cGameObject::Decelerate(double& speed, int enabled) const
{
    // The caller passes in what to slow down, such as an inertia axis.
    if (enabled != 0) StepTowardZero(speed, m_dDecel);
}

void cGameObject::PushInertia(double dx, double dy, double turnFactor, double limit)
{
    auto push = [turnFactor, limit](double& inertia, double v, int& decel) {
        // Against the drift, the push counts turnFactor times: inertia -2, push 1 and factor 0.5
        // give -1.5. Along the drift, or from zero, the push counts in full and stops that axis's
        // deceleration.
        if ((inertia < 0 && 0 < v) || (v < 0 && 0 < inertia)) {
            inertia += v * turnFactor;
        } else {
            decel = 0;
            inertia += v;
        }
        if (inertia > limit) inertia = limit;
        else if (inertia < -limit) inertia = -limit;
    };
    push(m_dInertiaX, dx, m_bDecelX);
    push(m_dInertiaY, dy, m_bDecelY);
}

void StepTowardZero(double& value, double step)
{
    // The value stops at 0 rather than crossing: 0.3 with step 0.5 gives 0, not -0.2.
    if (value > 0) {
        value -= step;
        if (value < 0) value = 0;
    } else if (value < 0) {
        value += step;
        if (value > 0) value = 0;
    }
}
