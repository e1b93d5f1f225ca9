// The movement commands: each step computes a velocity and hands it to the chara, which then
// moves with block collision in its own update.
#include "flow/movement_commands.h"

#include <cmath>

#include "data/move_part.h"
#include "data/role_accessors.h"
#include "flow/command_table.h"
#include "flow/flow_context.h"
#include "flow/running_flow.h"
#include "objects/block_grid.h"
#include "objects/chara.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"
#include "shell/game_requests.h"

namespace {

// Each component of a diagonal: (kQ·s, kQ·s) has length s, the same as a straight move at speed s.
constexpr double kQ = 0.7071067811865476;

// Null when the entry has no command or the command has no move record; callers treat null as
// having no move data.
const cEdMove* MoveOf(const cFlowCommandEntry& entry)
{
    return entry.Command() ? entry.Command()->m_pMove.get() : nullptr;
}

}  // namespace

int ResolveMoveDirection(const cChara& chara, int choice, const cRunningFlow* flow)
{
    // Direction 0 counts as facing left; any other value counts as right.
    const bool right = chara.Direction() != 0;
    switch (choice) {
    case DIRECTION_FORWARD: return right ? DIRECTION_RIGHT : DIRECTION_LEFT;
    case DIRECTION_BACK: return right ? DIRECTION_LEFT : DIRECTION_RIGHT;
    // The vertical relative choices follow facing too: forward is down when facing right.
    case DIRECTION_FORWARD_Y: return right ? DIRECTION_DOWN : DIRECTION_UP;
    case DIRECTION_BACK_Y: return right ? DIRECTION_UP : DIRECTION_DOWN;
    case DIRECTION_INPUT: {
        // Indexed by the recorded key: none, then left, right, up, down and the four diagonals.
        static constexpr int kKeyDirections[9] = {
            DIRECTION_FORWARD, DIRECTION_LEFT,      DIRECTION_RIGHT,    DIRECTION_UP,          DIRECTION_DOWN,
            DIRECTION_UP_LEFT, DIRECTION_DOWN_LEFT, DIRECTION_UP_RIGHT, DIRECTION_DOWN_RIGHT};
        // The key that started the flow; with no flow the key counts as 0.
        const int key = flow ? flow->m_nStartKey : 0;
        // A key outside 1 to 8 falls back to the facing; key 6, for example, gives
        // DIRECTION_DOWN_LEFT.
        int code = (key >= 1 && key <= 8) ? kKeyDirections[key] : (right ? DIRECTION_RIGHT : DIRECTION_LEFT);
        // A chara that is not flying keeps only the horizontal part of a diagonal: up-left becomes
        // left.
        if (chara.Flying() == 0) {
            if (code == DIRECTION_UP_LEFT || code == DIRECTION_DOWN_LEFT) code = DIRECTION_LEFT;
            if (code == DIRECTION_UP_RIGHT || code == DIRECTION_DOWN_RIGHT) code = DIRECTION_RIGHT;
        }
        return code;
    }
    // Absolute codes pass through unchanged.
    default: return choice;
    }
}

namespace {

bool HeadsLeft(int code)
{
    return code == DIRECTION_LEFT || code == DIRECTION_UP_LEFT || code == DIRECTION_DOWN_LEFT;
}

bool HeadsRight(int code)
{
    return code == DIRECTION_RIGHT || code == DIRECTION_UP_RIGHT || code == DIRECTION_DOWN_RIGHT;
}

int FacingRequestOf(const cChara& chara, int code)
{
    // 1 asks to face left, 2 to face right and 0 leaves facing; a fixed-facing chara never asks.
    if (CharaFixedFacing(chara.m_Def) != 0) return 0;
    if (HeadsLeft(code)) return 1;
    if (HeadsRight(code)) return 2;
    return 0;
}

void VelocityByDirection(const cChara& chara, cFlowCommandEntry& entry, int code)
{
    const double s = entry.m_dSpeed;
    double vx = 0;
    double vy = 0;
    switch (code) {
    case DIRECTION_LEFT: vx = -s; break;
    case DIRECTION_RIGHT: vx = s; break;
    case DIRECTION_UP: vy = -s; break;
    case DIRECTION_DOWN: vy = s; break;
    case DIRECTION_UP_LEFT: vx = -kQ * s; vy = -kQ * s; break;
    case DIRECTION_DOWN_LEFT: vx = -kQ * s; vy = kQ * s; break;
    case DIRECTION_UP_RIGHT: vx = kQ * s; vy = -kQ * s; break;
    case DIRECTION_DOWN_RIGHT: vx = kQ * s; vy = kQ * s; break;
    default: break;
    }
    entry.m_dVX = vx;
    // Vertical motion only for flyers; a walker given a diagonal keeps only vx, kQ·s.
    entry.m_dVY = (chara.Flying() != 0) ? vy : 0;
    entry.m_nFacingRequest = FacingRequestOf(chara, code);
}

void VelocityByDirectionAngle(const cChara& chara, cFlowCommandEntry& entry, int code)
{
    // The base angle of each code in degrees: 0 points left, 90 up.
    static constexpr int kBase[DIRECTION_INPUT] = {0, 0, 0, 180, 0, 0, 90, 270, 45, 315, 135, 225};
    // Codes outside the table, DIRECTION_INPUT included, use base 0.
    const int base = (code >= 0 && code < DIRECTION_INPUT) ? kBase[code] : 0;
    const double a = DegToRad(entry.m_nAngle + base);
    // Both terms are negated, so angle 0 points left and 90 points up, with y growing downward.
    // Example: angle 30 on base 0 gives vx ≈ -0.87s and vy = -0.5s.
    entry.m_dVX = -GameCos(a) * entry.m_dSpeed;
    entry.m_dVY = (chara.Flying() != 0) ? -GameSin(a) * entry.m_dSpeed : 0;
    entry.m_nFacingRequest = FacingRequestOf(chara, code);
}

// The stage scroll and its left margin.
void StageScroll(const cChara& chara, double& x, double& y, int& margin)
{
    const cStageWorld& scene = chara.World();
    x = scene.ScrollX().m_dPos;
    y = scene.ScrollY().m_dPos;
    margin = scene.ScrollX().m_nMargin;
}

// Velocity toward the target offsets, read by the coordinate mode from the home point, the
// chara's centre, the stage or the screen. With the arrive flag the entry ends on arrival.
void VelocityToPoint(const cChara& chara, cFlowCommandEntry& entry, const cEdMove& move)
{
    double scrollX = 0;
    double scrollY = 0;
    int margin = 0;
    StageScroll(chara, scrollX, scrollY, margin);
    // The chara's centre in stage coordinates: its screen rect plus the scroll.
    const double cx = chara.m_ScreenRect.left + chara.m_nDrawWidth / 2 + scrollX;
    const double cy = chara.m_ScreenRect.top + chara.m_nDrawHeight / 2 + scrollY;
    const double X = entry.m_nTargetX;
    const double Y = entry.m_nTargetY;
    // Mode 1, and any mode not listed, measures from that centre.
    double gx = cx + X;
    double gy = cy + Y;
    switch (move.m_nCoordinates) {
    case 0: gx = chara.HomeX() + X; gy = chara.HomeY() + Y; break;
    // Mode 2 counts from the scroll margin in 32-dot blocks plus 16 dots: margin 3 and X 0 give
    // 112.
    case 2: gx = margin * 32 + X + 16; gy = margin * 32 + Y + 16; break;
    // Mode 3 is relative to the screen's top-left, shifted by the scroll.
    case 3: gx = X + scrollX + 16; gy = Y + scrollY + 16; break;
    default: break;
    }
    // An axis without its move flag adds no distance, so the full speed goes to the other axis.
    const double dx = move.m_bMoveX ? gx - cx : 0;
    const double dy = move.m_bMoveY ? gy - cy : 0;
    const double s = entry.m_dSpeed;
    const double dist = std::sqrt(dx * dx + dy * dy);
    entry.m_dVX = entry.m_dVY = 0;
    entry.m_nFacingRequest = 0;
    if (dist == 0) {
        // Already there: a move that ends on arrival has arrived, whatever its speed.
        if (move.m_bEndAtTarget) entry.m_nRemaining = 0;
        return;
    }
    // The unit vector times the speed: dx 30, dy 40 and s 5 give (3, 4).
    if (!MoveNoX(move)) entry.m_dVX = dx / dist * s;
    if (!MoveNoY(move)) entry.m_dVY = dy / dist * s;
    if (CharaFixedFacing(chara.m_Def) == 0) {
        // A small dead zone keeps a near-vertical move from turning the chara.
        if (entry.m_dVX < -1e-8) entry.m_nFacingRequest = 1;
        else if (entry.m_dVX > 1e-8) entry.m_nFacingRequest = 2;
    }
    if (move.m_bEndAtTarget && s != 0) {
        // The steps left are the distance over the speed, truncated: 50 at speed 4 gives 12.
        entry.m_nRemaining = TruncToInt(std::fabs(dist) / std::fabs(s));
        // Less than one step away with stop-at-target: the moving axes are zeroed for this step.
        if (move.m_bStopAtTarget && entry.m_nRemaining <= 0) {
            if (!MoveNoX(move)) entry.m_dVX = 0;
            if (!MoveNoY(move)) entry.m_dVY = 0;
            entry.m_nFacingRequest = 0;
        }
    }
}

// Aims the chara at (x, y) on the axes the command moves along.
void ApproachByAxes(cChara& chara, cFlowCommandEntry& entry, const cChara* target, double x, double y, int noX,
                    int noY, int arrival)
{
    const int relative = chara.ScrollRelative();
    if (noX == 0 && noY == 0) chara.MoveToward(entry, target, x, y, relative, arrival);
    else if (noX == 0) chara.MoveTowardX(entry, target, x, relative, arrival);
    else if (noY == 0) chara.MoveTowardY(entry, target, y, relative, arrival);
    else {
        entry.m_dVX = entry.m_dVY = 0;
        entry.m_nFacingRequest = 0;
    }
}

// One axis of the way back onto the screen: toward the far side (`back`) when the chara is
// beyond the near edge, or the near side (`forward`). A scrolling axis is followed, and only
// while it can still move that way.
double OffscreenAxisVelocity(const cScrollAxis& axis, int screen, bool back, bool forward, int low, int high,
                             double s)
{
    // A still or clamped scroll keeps the edges fixed 32 dots in. On the 640-wide screen, heading
    // back when left is beyond 608 gives -s.
    if (axis.m_dSpeed == 0 || axis.m_bClamped != 0) {
        if (back && low > screen - 32) return -s;
        if (forward && high < 32) return s;
        return 0;
    }
    const double a = axis.m_dSpeed;
    const double p = axis.m_dPos;
    const double span = axis.m_nExtent - screen;
    const double lead = std::fabs(a + 1);
    // A moving scroll widens the band by |speed + 1| and adds the scroll speed to the chara's own.
    // Back needs a position above 0 that the next step keeps within extent minus screen; forward
    // needs a next position above 0 and a current one below that span.
    if (back && low > screen - 32 - lead && p > 0 && a + p <= span) return a - s;
    if (forward && high < lead + 32 && a + p > 0 && p < span) return a + s;
    return 0;
}

void OffscreenReturnVelocity(const cChara& chara, cFlowCommandEntry& entry)
{
    const int choice = entry.m_nDirectionChoice;
    // DIRECTION_INPUT is kept as it is, so none of the four flags is set and both velocities come
    // out 0.
    const int code = (choice == DIRECTION_INPUT) ? DIRECTION_INPUT : ResolveMoveDirection(chara, choice, nullptr);
    const bool left = HeadsLeft(code);
    const bool right = HeadsRight(code);
    const bool up = code == DIRECTION_UP || code == DIRECTION_UP_LEFT || code == DIRECTION_UP_RIGHT;
    const bool down = code == DIRECTION_DOWN || code == DIRECTION_DOWN_LEFT || code == DIRECTION_DOWN_RIGHT;
    const cStageWorld& scene = chara.World();
    const INTRECT& r = chara.m_ScreenRect;
    entry.m_nFacingRequest = 0;
    // The screen is taken as 640 by 480 here.
    entry.m_dVX = OffscreenAxisVelocity(scene.ScrollX(), 640, left, right, r.left, r.right,
                                        entry.m_dSpeed);
    entry.m_dVY = OffscreenAxisVelocity(scene.ScrollY(), 480, up, down, r.top, r.bottom,
                                        entry.m_dSpeed);
}

// Turns the chara and adds the step's motion to its velocity (or, with inertia, to its inertia).
void ApplyMovementStep(cChara& chara, cFlowCommandEntry& entry, int force)
{
    // Force 1 turns even a fixed-facing chara; in this file only the ground-turn walker passes it.
    if (!entry.KeepsFacing() && (CharaFixedFacing(chara.m_Def) == 0 || force == 1)) {
        if (entry.m_nFacingRequest == 1) chara.Face(0);
        else if (entry.m_nFacingRequest == 2) chara.Face(1);
    }
    // With inertia and a move record, the dots-per-second velocity is converted to per-step
    // amounts at the stage's current speed, then pushed with the move's turn factor and the
    // entry's cap. Otherwise it is added directly.
    if (const cEdMove* move = entry.HasInertia() ? MoveOf(entry) : nullptr) {
        const STAGESPEED speed = CurrentStageSpeed(chara.World().StageData());
        chara.PushInertia(DotsPerSecondToStep(entry.m_dVX, speed), DotsPerSecondToStep(entry.m_dVY, speed),
                          move->m_dTurnFactor, entry.m_dMaxInertia);
    } else {
        chara.AddVelocity(entry.m_dVX, entry.m_dVY);
    }
    if (!entry.KeepsAnime()) {
        chara.NoteMoved();
        chara.m_Animator.ChangePattern(chara.Flying() ? 3 : 1, 1);
    }
}

// Timing modes 1 and 2 derive the speed or the duration from the distance. The divisions are
// done in doubles: a duration of 0 gives an unbounded speed (0 for no distance) that the
// chara's speed limits bound, and a speed of 0 a step count of INT_MIN that never ends.
void ResolveMoveTiming(cFlowCommandEntry& entry, int copy)
{
    const cEdMove* move = MoveOf(entry);
    if (!move || move->m_nTimeMode == 0) return;
    // Distance is the per-factor times the copy index, plus the base. Unit 1 keeps dots, and any
    // other unit multiplies by 16: per-factor 2, copy 3, base 4 and unit 0 give 160.
    int d = WrapAdd(WrapMul(move->m_nDistancePerFactor, copy), move->m_nDistance);
    if (move->m_nDistanceUnit != 1) d = WrapMul(d, 16);
    // Mode 1 keeps the duration and derives the speed: 160 over 40 steps gives 4. NaN comes only
    // from 0/0.
    if (move->m_nTimeMode == 1) {
        const double speed = d / static_cast<double>(entry.m_nDuration);
        entry.m_dSpeed = std::isnan(speed) ? 0 : speed;
    } else if (move->m_nTimeMode == 2) {
        // Mode 2 keeps the speed and derives the duration: 160 at speed 3 gives 53.
        entry.m_nDuration = TruncToInt(d / entry.m_dSpeed);
    }
}

}  // namespace

namespace {

void SetMoveAngle(cFlowCommandEntry& entry, const cChara& chara, const cEdMove& move)
{
    int angle = WrapAdd(WrapMul(move.m_nAnglePerFactor, chara.m_sCopyIndex), move.m_nAngle);
    // Mirrored for a right-facing chara: 30 becomes 330. The loop below only reduces from above,
    // so a negative angle stays negative.
    if (move.m_bMirrorAngle && chara.Direction() != 0) angle = WrapSub(360, angle);
    while (angle >= 360) angle -= 360;
    entry.m_nAngle = angle;
}

void SetTargetOffsets(cFlowCommandEntry& entry, const cChara& chara, const cEdMove& move)
{
    // Each block is 32 dots: block 2 and dot 5 give 69.
    int x = WrapAdd(WrapMul(move.m_nTargetBlockX, 32), move.m_nTargetDotX);
    int y = WrapAdd(WrapMul(move.m_nTargetBlockY, 32), move.m_nTargetDotY);
    // Mirroring happens only when facing right, each axis by its own flag.
    if (chara.Direction() != 0) {
        if (move.m_bMirrorTargetX) x = WrapSub(0, x);
        if (move.m_bMirrorTargetY) y = WrapSub(0, y);
    }
    entry.m_nTargetX = x;
    entry.m_nTargetY = y;
}

}  // namespace

void InitMoveStraight(cFlowCommandEntry& entry, cChara& chara, int /*direction*/)
{
    const cEdMove* move = MoveOf(entry);
    if (!move) return;
    SetMoveAngle(entry, chara, *move);
    // Target offsets only for mode 1, the move to a point.
    if (move->m_nMode == 1) SetTargetOffsets(entry, chara, *move);
    ResolveMoveTiming(entry, chara.m_sCopyIndex);
}

void InitMoveTiming(cFlowCommandEntry& entry, cChara& chara, int /*direction*/)
{
    // Only the timing is resolved; angle and target are left as they are.
    ResolveMoveTiming(entry, chara.m_sCopyIndex);
}
// The circle's angles and radius are kept in sub-steps (× n); c starts a mirrored circle on the
// far side. Its timing divisions are done in doubles like the straight move's.
void InitMoveCircle(cFlowCommandEntry& entry, cChara& chara, int /*direction*/)
{
    const cEdMove* move = MoveOf(entry);
    if (!move) return;
    const int k = chara.m_sCopyIndex;
    const int n = CurrentStageSpeed(chara.World().StageData()).nSteps;
    int c = 0;
    if (chara.Direction() != 0) {
        // Toggles between choices 0 and 1 and leaves higher choices alone, so mirroring on both
        // axes flips twice and restores the choice.
        auto flip = [&] {
            if (entry.m_nDirectionChoice <= 1) entry.m_nDirectionChoice ^= 1;
        };
        if (move->m_bMirrorTargetX) {
            flip();
            // Mirroring on X also shifts both the start and the end angle by 180.
            c = 180;
        }
        if (move->m_bMirrorTargetY) flip();
    }
    int r = WrapAdd(WrapMul(move->m_nRadiusPerFactor, k), move->m_nRadius);
    // Clamped to 0 to 20, then times 16 dots and n sub-steps: radius 3 at n 2 gives 96.
    r = r < 0 ? 0 : (r > 20 ? 20 : r);
    entry.m_nRadius = r * 16 * n;
    entry.m_nStartAngle = WrapMul(WrapAdd(WrapAdd(c, WrapMul(move->m_nAnglePerFactor, k)), move->m_nAngle), n);
    entry.m_nEndAngle = WrapMul(WrapAdd(WrapAdd(c, WrapMul(move->m_nDistancePerFactor, k)), move->m_nDistance), n);
    // Example with no copy factors, angle 0, distance 90 and n 2: start 0, end 180, span 180.
    const int span = (move->m_nDistance > move->m_nAngle) ? WrapSub(entry.m_nEndAngle, entry.m_nStartAngle)
                                                           : WrapSub(entry.m_nStartAngle, entry.m_nEndAngle);
    if (move->m_nTimeMode == 0) {
        // Here time mode 0 keeps the duration: span 180 over 30 steps at n 2 gives speed 3. Mode 1
        // below derives the duration, made non-negative.
        const double speed = span / static_cast<double>(entry.m_nDuration) / n;
        entry.m_dSpeed = std::isnan(speed) ? 0 : speed;
    } else if (move->m_nTimeMode == 1) {
        entry.m_nDuration = WrapAbs(TruncToInt(span / entry.m_dSpeed / n));
    }
}
void InitMoveCharge(cFlowCommandEntry& entry, cChara& chara, int /*direction*/)
{
    const cEdMove* move = MoveOf(entry);
    if (!move) return;
    SetMoveAngle(entry, chara, *move);
    // Both the angle and the target offsets are set, whatever the mode.
    SetTargetOffsets(entry, chara, *move);
    ResolveMoveTiming(entry, chara.m_sCopyIndex);
}
void InitMoveHoming(cFlowCommandEntry& entry, cChara& chara, int /*direction*/)
{
    const cEdMove* move = MoveOf(entry);
    if (!move) return;
    SetTargetOffsets(entry, chara, *move);
    // The radius field holds the homing delay, in sub-steps: a delay of 5 at n 2 gives 10.
    const int delay = WrapAdd(WrapMul(move->m_nRadiusPerFactor, chara.m_sCopyIndex), move->m_nRadius);
    entry.m_nRadius = WrapMul(delay, CurrentStageSpeed(chara.World().StageData()).nSteps);
    ResolveMoveTiming(entry, chara.m_sCopyIndex);
}
void InitJump(cFlowCommandEntry& entry, cChara& chara, int /*direction*/)
{
    // The height is parameter 2 read as a signed byte; with no command it is 0.
    const std::int8_t height = static_cast<std::int8_t>(entry.Command() ? entry.Command()->m_Params.At(2) : 0);
    const STAGESPEED speed = CurrentStageSpeed(chara.World().StageData());
    entry.m_dSpeed = JumpSpeedForHeightHbl(height, chara.m_nKind, speed);
    // The jump lasts until the apex.
    entry.m_nDuration = WrapMul(WrapMul(JumpDurationForHeight(height, chara.m_nKind, speed), speed.nSteps), 6);
}

void FlowCmdMoveStraight(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry)
{
    chara.ReleaseScreenPin();
    // The velocity is worked out once, on the first step, and kept in the entry for later steps.
    if (entry.m_bStarted == 0) {
        const cEdMove* move = MoveOf(entry);
        entry.m_bStarted = 1;
        entry.m_dVX = entry.m_dVY = 0;
        entry.m_nFacingRequest = 0;
        if (move && move->m_nMode == 0) {
            const int code = ResolveMoveDirection(chara, entry.m_nDirectionChoice, context.CurFlow());
            // Angle 0 uses the plain direction form; any other angle uses the angled form.
            if (entry.m_nAngle == 0) VelocityByDirection(chara, entry, code);
            else VelocityByDirectionAngle(chara, entry, code);
        } else if (move && move->m_nMode == 1) {
            VelocityToPoint(chara, entry, *move);
        }
        if (chara.Flying() == 0) entry.m_dVY = 0;
    } else {
        if (chara.Flying() == 0) entry.m_dVY = 0;
        // A fixed-facing chara whose facing now differs from the last step's reverses its
        // velocity.
        if (entry.ReversesOnTurn() && CharaFixedFacing(chara.m_Def) == 1 &&
            chara.Direction() != entry.m_nLastFacing) {
            entry.m_dVX = -entry.m_dVX;
            entry.m_dVY = -entry.m_dVY;
        }
    }
    ApplyMovementStep(chara, entry, 0);
    // Recorded after the step for the next step's turn check.
    entry.m_nLastFacing = chara.Direction();
}

namespace {

// A walker that has just left a ride turns back, carried by how far the chara it rode has
// moved since the ride last saw it (twice as far when that was against its old facing).
void TurnBackOffTheRide(cChara& chara, cFlowCommandEntry& entry)
{
    const bool facingRight = chara.Direction() != 0;
    // Asks for the facing opposite the current one.
    entry.m_nFacingRequest = facingRight ? 1 : 2;
    entry.m_dVX = -entry.m_dVX;
    const cStageChara* ridden = nullptr;
    // Searched by ride serial; when none is found, only the flipped speed remains.
    for (const cStageChara& x : chara.World().Charas())
        if (x.m_nSerial == chara.RideSerial()) {
            ridden = &x;
            break;
        }
    if (ridden) {
        // Example: facing right, vx -2 after the flip and moved -3, which is against the old
        // facing, so vx becomes 2·(-3) + (-2) = -8.
        const double moved = ridden->m_dX - chara.RideRect().left;
        if ((facingRight && moved < 0) || (!facingRight && moved > 0)) entry.m_dVX = 2 * moved + entry.m_dVX;
        else entry.m_dVX = entry.m_dVX + moved;
    }
    chara.ClearLeftRide();
}

// Turns the walker back from the edge of the ground under its feet.
void TurnBackAtTheLedge(const cChara& chara, cFlowCommandEntry& entry)
{
    const cBlockGrid& blocks = chara.World().BlockGrid();
    // The row one dot below the feet, in 32-dot rows, clamped to the last row.
    int row = TruncToInt(chara.m_dBottom + 1.1) >> 5;
    if (row > blocks.m_nRows - 1) row = blocks.m_nRows - 1;
    auto solid = [&](double edge) {
        const int cell = BlockCellIndex(TruncToInt(edge) >> 5, row, blocks.m_nShift);
        return blocks.HitModeAt(cell, chara.m_nPassLayer) != 0;
    };
    const bool left = solid(chara.m_dX);
    const bool right = solid(chara.m_dRight);
    // Ground under the left edge only asks to face left; ground under the right only asks to face
    // right. Both or neither leave the facing as it is.
    if (left && !right) entry.m_nFacingRequest = 1;
    else if (!left && right) entry.m_nFacingRequest = 2;
}

}  // namespace

void FlowCmdMoveGroundTurn(cFlowContext& /*context*/, cChara& chara, cFlowCommandEntry& entry)
{
    chara.ReleaseScreenPin();
    // A flyer is not moved by this command.
    if (chara.Flying() != 0) return;
    const double s = entry.m_dSpeed;
    entry.m_dVX = (chara.Direction() != 0) ? s : -s;
    entry.m_dVY = 0;
    entry.m_nFacingRequest = 0;
    // No turn is decided during knockback.
    if (chara.Knockback().dSpeedX == 0 && chara.Knockback().dSpeedY == 0) {
        if (chara.LeftRide()) TurnBackOffTheRide(chara, entry);
        else TurnBackAtTheLedge(chara, entry);
    }
    // Force 1, so a fixed-facing walker turns too.
    ApplyMovementStep(chara, entry, 1);
}

void FlowCmdMoveCircle(cFlowContext& /*context*/, cChara& chara, cFlowCommandEntry& entry)
{
    const cEdMove* move = MoveOf(entry);
    chara.ReleaseScreenPin();
    // A zero radius makes the command do nothing.
    if (entry.m_nRadius == 0) return;
    if (entry.m_bStarted == 0) {
        entry.m_bStarted = 1;
        // Both phase accumulators start at the start angle.
        entry.m_dAccumulator1 = entry.m_dAccumulator2 = entry.m_nStartAngle;
    }
    int sense = entry.m_nDirectionChoice;
    // Choice 2 gives sense 1 when facing right, and choice 3 gives sense 1 when facing left.
    if (sense == 2) sense = (chara.Direction() != 0) ? 1 : 0;
    else if (sense == 3) sense = (chara.Direction() == 0) ? 1 : 0;
    const STAGESPEED speed = CurrentStageSpeed(chara.World().StageData());
    const double s = entry.m_dSpeed;
    const double w = speed.nSteps * s;
    entry.m_dVX = entry.m_dVY = 0;
    entry.m_nFacingRequest = 0;
    if (!(move && MoveNoX(*move)))
        entry.m_dVX = -WaveVelocityCos(entry.m_nRadius, 1, entry.m_dAccumulator1, w, 0, speed) * s;
    if (chara.Flying() != 0 && !(move && MoveNoY(*move))) {
        // The vertical phase starts at 270 or 90, depending on the sense.
        const double start = (sense == 0) ? 270 : 90;
        entry.m_dVY = -WaveVelocityCos(entry.m_nRadius, 1, entry.m_dAccumulator2, w, start, speed) * s;
    }
    ApplyMovementStep(chara, entry, 0);
}

// The direction is taken once, at the first step: the chara keeps it however the target moves.
void FlowCmdMoveCharge(cFlowContext& /*context*/, cChara& chara, cFlowCommandEntry& entry)
{
    const cEdMove* move = MoveOf(entry);
    chara.ReleaseScreenPin();
    if (entry.m_bStarted == 0) {
        entry.m_bStarted = 1;
        const cChara* target = chara.Target();
        // No target: the velocity is zeroed, and since the direction is never retaken, later steps
        // stay still.
        if (!target) {
            entry.m_dVX = entry.m_dVY = 0;
            return;
        }
        // A dead target leaves the entry's velocity untouched.
        if (target->Dead() != 0) return;
        const int noX = move ? MoveNoX(*move) : 0;
        const int noY = move ? MoveNoY(*move) : 0;
        double x = 0;
        double y = 0;
        target->MoveTargetPoint(x, y, entry);
        if (chara.Flying() != 0) {
            ApproachByAxes(chara, entry, target, x, y, noX, noY, move ? move->m_bStopAtTarget : 0);
        } else if (noX != 0) {
            entry.m_dVX = 0;
        } else {
            // A walker aims only horizontally and never uses stop-at-target.
            chara.MoveTowardX(entry, target, x, chara.ScrollRelative(), 0);
        }
        if (entry.m_nAngle != 0) {
            const double s = entry.m_dSpeed;
            // The aimed velocity is turned into a heading in degrees, the entry's angle is added
            // as a 16-bit value, and the result becomes a velocity of speed s again.
            const int heading = TruncToInt(GameAtan2(entry.m_dVX, entry.m_dVY) * 180.0 / kGamePi + 90);
            const double a = DegToRad(static_cast<std::int16_t>(WrapAdd(heading, entry.m_nAngle)));
            entry.m_dVX = GameCos(a) * s;
            if (chara.Flying() != 0) entry.m_dVY = -GameSin(a) * s;
        }
    }
    if (chara.Flying() == 0) entry.m_dVY = 0;
    ApplyMovementStep(chara, entry, 0);
}

// With a delay the chara heads for where its target was that many steps before: the point seen
// at each multiple of the delay is aimed at one delay later. Other steps keep the velocity.
void FlowCmdMoveHoming(cFlowContext& /*context*/, cChara& chara, cFlowCommandEntry& entry)
{
    const cEdMove* move = MoveOf(entry);
    chara.ReleaseScreenPin();
    const cChara* target = chara.Target();
    if (!target || target->Dead() != 0) return;
    const int noX = move ? MoveNoX(*move) : 0;
    const int noY = move ? MoveNoY(*move) : 0;
    const int flying = chara.Flying() != 0;
    // A walker barred from X has nothing to do.
    if (!flying && noX != 0) return;
    const int arrival = move ? move->m_bStopAtTarget : 0;
    MOVEPOINT now;
    target->MoveTargetPoint(now.dX, now.dY, entry);
    auto approach = [&](const MOVEPOINT& p) {
        if (flying) ApproachByAxes(chara, entry, target, p.dX, p.dY, noX, noY, arrival);
        else chara.MoveTowardX(entry, target, p.dX, chara.ScrollRelative(), arrival);
    };
    const int d = entry.m_nRadius;
    const int c = entry.m_nStepCounter;
    if (d <= 0) {
        approach(now);
    } else if (c == 0) {
        // First step: the queue restarts with the current point, which is aimed at directly.
        entry.m_Points.clear();
        entry.m_Points.push_back(now);
        approach(now);
    } else if (c % d == 0) {
        // An emptied queue is refilled with the current point.
        if (entry.m_Points.empty()) entry.m_Points.push_back(now);
        approach(entry.m_Points.front());
        entry.m_Points.push_back(now);
        entry.m_Points.pop_front();
    }
    if (!flying) entry.m_dVY = 0;
    ApplyMovementStep(chara, entry, 0);
    entry.m_nStepCounter = WrapAdd(entry.m_nStepCounter, 1);
}

void FlowCmdMoveAvoidOffscreen(cFlowContext& /*context*/, cChara& chara, cFlowCommandEntry& entry)
{
    chara.ReleaseScreenPin();
    OffscreenReturnVelocity(chara, entry);
    if (chara.Flying() == 0) entry.m_dVY = 0;
    ApplyMovementStep(chara, entry, 0);
    entry.m_nStepCounter = WrapAdd(entry.m_nStepCounter, 1);
}

void FlowCmdDisableMove(cFlowContext& /*context*/, cChara& chara, cFlowCommandEntry& /*entry*/)
{
    chara.HoldStill();
}

// Re-faces the chara every tenth of a second, so a target that passes it is followed.
void FlowCmdTurn(cFlowContext& /*context*/, cChara& chara, cFlowCommandEntry& entry)
{
    // Only fixed-facing charas are turned; others return before the tenth-second count.
    if (CharaFixedFacing(chara.m_Def) == 0) return;
    if (TenthSecondDue(entry)) {
        const cCommandData* command = entry.Command();
        // The command's sound plays at each re-facing.
        PlayDbSe(static_cast<WORD>(command ? command->m_nSound : 0));
        const int mode = command ? command->m_Params.At(0) : 0;
        const cChara* target = chara.Target();
        auto centreX = [](const cChara& c) { return c.m_dX + c.m_nWidth / 2; };
        switch (mode) {
        case 0: chara.Face(0); break;
        case 1: chara.Face(1); break;
        case 2:
        case 3:
            // Modes 2 and 3 need a target; without one, this step's count is skipped too.
            if (!target) return;
            // Mode 2 faces the target by centre x, facing right when the target is further right;
            // mode 3 faces away.
            chara.Face(((centreX(*target) > centreX(chara)) == (mode == 2)) ? 1 : 0);
            break;
        case 4:
        case 5:
            // Used only when the wall side is 0 or 1: mode 4 faces that value and mode 5 its
            // opposite.
            if (chara.WallSide() == 0 || chara.WallSide() == 1)
                chara.Face((mode == 4) ? chara.WallSide() : 1 - chara.WallSide());
            break;
        default: break;
        }
    }
    CountTenthSecondStep(chara, entry);
}

void FlowCmdJump(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry)
{
    chara.ReleaseScreenPin();
    chara.StartJump(entry, context.CurFlow(), context.Inputs());
    entry.m_nStepCounter = WrapAdd(entry.m_nStepCounter, 1);
}
