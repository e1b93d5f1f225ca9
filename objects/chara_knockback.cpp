/*
 * Turns a strength and direction into per-axis knock-back speeds, cancels any motion opposing
 * them, feeds the vertical speed into the object's velocity, and moves speeds toward 0 by 1 / b
 * per call.
 */
#include "objects/chara_knockback.h"

#include "objects/object_base.h"
#include "shell/game_arithmetic.h"

namespace {

constexpr double kOpposedBeyond = 0.00000001;

// Whether `value` points against `push`, both clearly away from 0.
bool Opposed(double value, double push)
{
    return Magnitude(value) > kOpposedBeyond && Magnitude(push) > kOpposedBeyond && (value < 0) != (push < 0);
}

}  // namespace

void StartKnockback(cGameObject& chara, KNOCKBACK& knockback, int strength, int resistance,
                    double dx, double dy, const STAGESPEED& speed)
{
    if (strength == 0) return;
    // When resistance reduces the strength to 0, the previous speeds are kept, but opposed motion
    // is still cancelled and bKnocked is set.
    const int s = ResistKnockback(strength, resistance);
    if (s != 0) {
        // Strength 10 with dx 3, dy -1 splits into 7.5 and -2.5 before KnockbackSpeed.
        const double sum = Magnitude(dx) + Magnitude(dy);
        if (sum == 0) {
            knockback.dSpeedX = 0;
            knockback.dSpeedY = 0;
        } else {
            knockback.dSpeedX = KnockbackSpeed(s * dx / sum, speed);
            knockback.dSpeedY = KnockbackSpeed(s * dy / sum, speed);
        }
    }
    if (Opposed(chara.InertiaX(), knockback.dSpeedX)) chara.StopInertiaX();
    if (Opposed(chara.InertiaY(), knockback.dSpeedY)) chara.StopInertiaY();
    if (Opposed(chara.VY(), knockback.dSpeedY)) chara.SetVelocityY(0);
    knockback.bKnocked = 1;
}

void ApplyKnockbackY(cGameObject& chara, KNOCKBACK& knockback, bool onGround)
{
    if (knockback.dSpeedY == 0) return;
    if (chara.Flying() == 0) {
        if (knockback.dSpeedY > 0 && onGround) {
            knockback.dSpeedY = 0;
        } else {
            // For a walker, the previous knock-back part is taken out of vy before the new one is
            // added. A downward push on the ground is dropped instead.
            chara.SetVelocityY(chara.VY() - knockback.dPrevY + knockback.dSpeedY);
        }
    } else {
        chara.AddVelocity(0, knockback.dSpeedY);
    }
    knockback.dPrevY = knockback.dSpeedY;
}

void DecayKnockback(double& knockbackSpeed, const STAGESPEED& speed)
{
    StepTowardZero(knockbackSpeed, 1 / speed.dSteps);
}
