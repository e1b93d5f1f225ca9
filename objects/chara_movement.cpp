/*
 * Computes motion quantities from plain values: unit conversions, jump speeds and durations,
 * knock-back strength and speed, wave velocities, approach velocities and a span overlap test.
 * CurrentStageSpeed and CurrentApproachScroll copy the stage's speed settings and the auto-scroll
 * out of the stage record and the world. An approach to a point first aims straight at it.
 * Depending on the carry switch and the mover's scroll-relative flag, it then adds the scroll,
 * subtracts it, or re-solves the velocity against it.
 */
#include "objects/chara_movement.h"

#include "data/role_accessors.h"
#include "data/stage_data.h"
#include "objects/object_base.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"

namespace {

// Each axis of a diagonal flee gets speed times this, so the overall speed stays the same.
constexpr double kOneOverSqrt2 = 0.7071067811865476;

// Takes the auto-scroll out of a velocity, so that the mover keeps its aim on the screen.
void Compensate(double& vx, double& vy, const APPROACHSCROLL& scroll)
{
    vx -= scroll.dSx;
    vy -= scroll.dSy;
}

enum class Solve { kSolved, kStop, kNoRoot };

// One axis of the approach: the velocity on it, the distance to go, the scroll's speed, and
// where the mover starts and ends.
struct APPROACHAXIS {
    // A reference, so writing the leading or trailing axis writes vx or vy itself.
    double& v;
    double d;
    double s;
    double from;
    double to;
};

// The velocity of magnitude |(vx, vy)| for which (vx - Sx, vy - Sy) points along (dx, dy),
// solved on the longer axis (y on a tie) and carried to the other. Where the equation has no
// usable answer the velocity is left as it is: kStop for no extent on y or no time to meet (the
// approach ends there), kNoRoot for a scroll faster than the mover (a negative discriminant).
Solve SolveAlongScroll(double& vx, double& vy, double dx, double dy, double fromX, double fromY,
                      double toX, double toY, const APPROACHSCROLL& scroll)
{
    const double sx = scroll.dSx;
    const double sy = scroll.dSy;
    const double s2 = vx * vx + vy * vy;
    const double dx2 = dx * dx;
    const double dy2 = dy * dy;
    const double cross = sx * sx * dy2 + sy * sy * dx2 - 2 * sy * sx * dx * dy;
    APPROACHAXIS x{vx, dx, sx, fromX, toX};
    APPROACHAXIS y{vy, dy, sy, fromY, toY};
    const bool alongY = Magnitude(dx) <= Magnitude(dy);
    APPROACHAXIS& along = alongY ? y : x;
    APPROACHAXIS& across = alongY ? x : y;
    const double along2 = alongY ? dy2 : dx2;
    const double across2 = alongY ? dx2 : dy2;
    // Only y is tested for no extent: on x, |dx| > |dy| leaves dx² at 0 only by underflow,
    // which goes on into the equation.
    if (alongY && along2 == 0) return Solve::kStop;
    // The leading velocity u is the root of a u² - b u + c = 0. With sx 1, dx 0, dy 10, vx 0, vy
    // 3: a 1, b 0, c -8, u 2.828, t 3.536, giving vx 1 and vy 2.828. That is still speed 3, and
    // relative to the scroll it points straight along dy.
    const double a = across2 / along2 + 1;
    // The product keeps dx before dy whichever axis leads, so each axis rounds as it always has.
    const double b = (2 * across2 * along.s - 2 * across.s * dx * dy) / along2;
    const double c = cross / along2 - s2;
    const double discriminant = b * b - 4 * a * c;
    if (discriminant < 0) return Solve::kNoRoot;
    double newAlong = (b + GameSqrt(discriminant)) / (2 * a);
    if (along.d < 0) newAlong = -newAlong;
    const double divisor = along.s - newAlong;
    if (divisor == 0) return Solve::kStop;
    // t is the number of steps to cover the leading distance at the relative speed. The trailing
    // velocity is its scroll speed plus its distance spread over t.
    const double t = (along.from - along.to) / divisor;
    if (t == 0) return Solve::kStop;
    along.v = newAlong;
    across.v = (t * across.s + across.d) / t;
    return Solve::kSolved;
}

int DirectionOf(double vx)
{
    if (vx < 0) return 1;
    if (vx > 0) return 2;
    return 0;
}

}  // namespace

APPROACHSCROLL CurrentApproachScroll(const cStageWorld& scene)
{
    APPROACHSCROLL scroll;
    scroll.dSx = scene.ScrollX().CarrySpeed();
    scroll.dSy = scene.ScrollY().CarrySpeed();
    scroll.bCarry = ScrollCarrySwitch(scene.SystemData());
    return scroll;
}

STAGESPEED CurrentStageSpeed(const cStageData& stage)
{
    STAGESPEED speed;
    speed.nSteps = stage.m_nSubSteps;
    speed.dSteps = stage.m_dSubSteps;
    speed.dSteps2 = stage.m_dSubStepsSquared;
    speed.dBaseGravity = stage.m_dGravity;
    speed.dGravity = stage.m_dGravityPerStep;
    speed.dSpeedLimit = stage.m_dSpeedLimitPerStep;
    speed.nFallLimit = stage.m_nSubSteps8;
    return speed;
}

int HblToDot(std::int8_t halfBlocks)
{
    return halfBlocks * 16;
}

// Divides by b²: 50 hundredths with b 2 gives 0.125.
double HundredthsToStepSpeed(std::int16_t hundredths, const STAGESPEED& speed)
{
    return hundredths * 0.01 / speed.dSteps2;
}

double DotsPerSecondToStep(double dotsPerSecond, const STAGESPEED& speed)
{
    return dotsPerSecond / speed.dSteps * kOneSixtieth;
}

// v is the negative root of v² + g v - 2 g h = 0. With g 0.4 and h 48, v is -6.4. Kind 0 scales
// this by 0.98 at base gravity 0.4, giving -6.272.
double JumpSpeedForHeight(double height, int kind, const STAGESPEED& speed)
{
    const double g = speed.dGravity;
    double v = (-g - GameSqrt((8 * height + g) * g)) * 0.5;
    if (kind == 0) v *= (0.99 - speed.dBaseGravity * 0.025);
    return v;
}

double JumpSpeedForHeightHbl(std::int8_t halfBlocks, int kind, const STAGESPEED& speed)
{
    return JumpSpeedForHeight(halfBlocks * 16, kind, speed);
}

// With b 1, v -6.4 and g 0.4, this gives 1 + 16 = 17.
int StepsToApex(double startSpeed, const STAGESPEED& speed)
{
    return TruncToInt(speed.dSteps - startSpeed / speed.dGravity);
}

int JumpDurationForHeight(std::int8_t halfBlocks, int kind, const STAGESPEED& speed)
{
    // A step count below 1 is treated as 1. Apex 17 with b 1 gives 17 / 6 + 1 = 3.
    const int steps = (speed.nSteps < 1) ? 1 : speed.nSteps;
    const int apex = StepsToApex(JumpSpeedForHeightHbl(halfBlocks, kind, speed), speed);
    return WrapAdd(WrapDiv(WrapDiv(apex, steps), 6), 1);
}

int ResistKnockback(int strength, int resistance)
{
    // Both signs move toward 0 and stop there: -15 with resistance 3 gives -12, 25 with 2 gives
    // 20, and 5 with 8 gives 0.
    if (strength < 0) {
        strength = WrapAdd(strength, resistance);
        if (strength < -20) strength = -20;
        if (strength > 0) strength = 0;
    } else if (strength > 0) {
        strength = WrapSub(strength, resistance);
        if (strength < 0) strength = 0;
        if (strength > 20) strength = 20;
    }
    return strength;
}

double KnockbackSpeed(double d, const STAGESPEED& speed)
{
    const double b = speed.dSteps;
    // Solves b v² + v = 32 d. With b 1 and d 1.75, the root is 15, giving v 7. Negative d mirrors
    // the result.
    if (d > 0) return (GameSqrt(1 + 128 * b * d) - 1) / (2 * b);
    if (d < 0) return -(GameSqrt(1 - 128 * b * d) - 1) / (2 * b);
    return 0;
}

double WaveVelocityCos(int amplitude, int angleSpeed, double& phase, double step, double start,
                       const STAGESPEED& speed)
{
    const double b = speed.dSteps;
    const double angle = DegToRad((phase / b + start) * angleSpeed);
    const double omega = DegToRad(angleSpeed);
    const double value = static_cast<double>(amplitude) * omega * GameCos(angle) / b;
    phase += step;
    if (phase >= 360 * b) phase -= 360 * b;
    return value;
}

double WaveVelocitySin(int amplitude, int angleSpeed, double& phase, double step, double start,
                       const STAGESPEED& speed)
{
    const double b = speed.dSteps;
    const double angle = DegToRad((phase / b + start) * angleSpeed);
    const double omega = DegToRad(angleSpeed);
    const double value = -static_cast<double>(amplitude) * omega * omega * GameSin(angle) / (b * b);
    phase += step;
    if (phase >= 360 * b) phase -= 360 * b;
    return value;
}

int SolveApproachVelocity(double& vx, double& vy, int& direction, const cGameObject* mover,
                          double fromX, double fromY, double toX, double toY, double speed,
                          int relative, int mode, int arrival, const APPROACHSCROLL& scroll)
{
    const double dx = toX - fromX;
    const double dy = toY - fromY;
    vx = 0;
    vy = 0;
    const bool scrollRelative = mover && mover->ScrollRelative() != 0;
    // A flee ignores the angle to the target: each axis moves away by comparing coordinates, and
    // an equal coordinate counts as away on x but not on y.
    if (mode == 0 && speed < 0) {
        const double v = -speed * kOneOverSqrt2;
        vx = (fromX >= toX) ? v : -v;
        vy = (fromY < toY) ? -v : v;
        if (scroll.bCarry) {
            vx += scroll.dSx;
            vy += scroll.dSy;
        } else if (mover && (relative == 0) == scrollRelative) {
            Compensate(vx, vy, scroll);
        }
        direction = DirectionOf(vx);
        return 0;
    }
    double dist = GameSqrt(dx * dx + dy * dy);
    // Coincident points give a zero velocity instead of a division by zero.
    if (dist == 0) dist = 1;
    vx = dx / dist * speed;
    vy = dy / dist * speed;
    if (scroll.bCarry) {
        vx += scroll.dSx;
        vy += scroll.dSy;
    } else if (mover) {
        if (relative == 0 && scrollRelative) {
            // A scroll faster than the mover keeps the direct aim.
            if ((scroll.dSx != 0 || scroll.dSy != 0)
                && SolveAlongScroll(vx, vy, dx, dy, fromX, fromY, toX, toY, scroll) == Solve::kStop)
                return 0;
        } else if (!scrollRelative) {
            Compensate(vx, vy, scroll);
        }
    }
    direction = DirectionOf(vx);
    // With speed 3, dx 2 and dy -1 both lie within one step, so arrival reports 1.
    return (arrival && Magnitude(dx) < Magnitude(speed) && Magnitude(dy) < Magnitude(speed)) ? 1 : 0;
}

int ApproachX(double& vx, double& vy, int& direction, const cGameObject* mover, double from,
              double to, double speed, int relative, int arrival, const APPROACHSCROLL& scroll)
{
    // An equal position counts as moving left.
    if (to <= from) {
        vx = -speed;
        direction = 1;
    } else {
        vx = speed;
        direction = 2;
    }
    vy = 0;
    if (relative == 0 && mover && mover->ScrollRelative() != 0 && scroll.bCarry) vx += scroll.dSx;
    return (arrival && Magnitude(from - to) < Magnitude(speed)) ? 1 : 0;
}

int ApproachY(double& vx, double& vy, int& direction, const cGameObject* mover, double from,
              double to, double speed, int relative, int arrival, const APPROACHSCROLL& scroll)
{
    vy = (to <= from) ? -speed : speed;
    vx = 0;
    // Direction 0, since a vertical approach moves neither left nor right.
    direction = 0;
    if (relative == 0 && mover && mover->ScrollRelative() != 0 && scroll.bCarry) vy += scroll.dSy;
    return (arrival && Magnitude(from - to) < Magnitude(speed)) ? 1 : 0;
}

int SpanOverlapsRange(int p, int size, int lo, int hi, int margin, int back, int front, int both)
{
    const int half = size / 2;
    const int centre = WrapAdd(p, half);
    int start;
    int end;
    // Each side reaches the centre plus half the size only when that side's extension is positive,
    // then adds the extension. Position 100, size 32, back 8 gives the span 92 to 116, which meets
    // the range 0 to 95 with margin 2.
    if (both && back == 0 && front == 0) {
        start = WrapSub(centre, half);
        end = WrapAdd(centre, half);
    } else {
        start = WrapSub(WrapSub(centre, back > 0 ? half : 0), back);
        end = WrapAdd(WrapAdd(centre, front > 0 ? half : 0), front);
    }
    return (start <= WrapSub(hi, margin) && WrapAdd(lo, margin) <= end) ? 1 : 0;
}
