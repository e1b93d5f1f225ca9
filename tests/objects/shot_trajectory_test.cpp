/*
 * Checks how shots follow each trajectory kind. Fire builds a shot from a template whose speed is
 * in tenths of a dot. Fly then steps it one sub-step: Update first, then gravity, then MoveY, then
 * MoveX, the order the stage uses. Tests read back velocities, positions and the done, start and
 * step counters. Fire needs an owner, so it adds a chara on layer 7 when the stage has none, and
 * InitFromTemplate takes the stage's first chara. Tests that loop over cases clear the charas and
 * every layer between cases, so each case's owner and targets are its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "objects/chara_movement.h"
#include "objects/shot.h"
#include "objects/spawn_param.h"
#include "objects/trajectory.h"
#include "shell/game_arithmetic.h"
#include "tests/stage/small_stage.h"

namespace {

// Compares the bytes of the two doubles, so the wave test demands the shot's arithmetic matches
// the reference exactly, with no tolerance; 0.0 and -0.0 count as different.
bool BitsAlike(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Shots on a trajectory, fired rightward at 4 dots a frame from stage (400, 400); the camera
// shows the stage from (320, 320), so the shot's screen centre starts at (88, 88).
class ShotTrajectory : public qbtest::cSmallStageTest {
protected:
    // Speed level 1 is the default for every test; tests that vary it call SetSpeedLevel again,
    // and the per-sub-step speed is divided by it.
    ShotTrajectory() { g_StageData.SetSpeedLevel(1); }

    // The chara is owned by m_Stage. Parking before activation gives it a screen rectangle at
    // once, and pushing it onto a layer makes it visible to the aiming and homing searches.
    cStageChara& AddChara(int layer, int screenX, int screenY)
    {
        cStageChara& chara = m_Stage.AddChara(1, 1, CharaTemplate());
        Park(chara, screenX, screenY);
        chara.Activate(1);
        World().CharaLayers().At(layer).push_back(&chara);
        return chara;
    }
    // A chara's screen rectangle 32 x 32 at (x, y), as the stage draw leaves it.
    static void Park(cChara& chara, int x, int y)
    {
        // The rectangle is inclusive: x to x + 31 covers 32 dots.
        chara.m_nDrawWidth = chara.m_nDrawHeight = 32;
        chara.m_ScreenRect = INTRECT{x, y, x + 31, y + 31};
    }

    // `acceleration`: tenths of a dot a sub-step, none when 0.
    cShot Fire(int trajectory, int p1, int p2, int p3, double speed = 4, int acceleration = 0)
    {
        // The owner must exist before InitFromTemplate reads World().Charas().front().
        if (World().Charas().empty()) AddChara(7, 0, 0);
        cEdShot def;
        def.m_nTrajectory = static_cast<BYTE>(trajectory);
        def.m_nTrajectoryParams[0] = static_cast<std::int16_t>(p1);
        def.m_nTrajectoryParams[1] = static_cast<std::int16_t>(p2);
        def.m_nTrajectoryParams[2] = static_cast<std::int16_t>(p3);
        // Tenths of a dot: a speed of 4 is stored as 40.
        def.m_nSpeed = static_cast<std::int16_t>(speed * 10);
        def.m_bAccelerate = acceleration != 0;
        def.m_nAcceleration = static_cast<std::int16_t>(acceleration);
        SPAWNPARAM spawn;
        spawn.speed = speed;
        // All horizontal velocity: the shot starts flying right, level, at the given speed.
        spawn.vx = speed;
        spawn.x = spawn.y = 400;
        cShot shot;
        shot.InitFromTemplate(1, World().Charas().front(), kShotObjectShot, def, spawn);
        return shot;
    }

    // One sub-step of flight, the update and the moves.
    static void Fly(cShot& shot)
    {
        // An ASSERT in this helper returns from Fly only; the calling test records the failure and
        // keeps looping.
        ASSERT_EQ(shot.Update(), 0);
        shot.ApplyGravity(g_StageData.m_dGravityPerStep);
        shot.MoveY();
        shot.MoveX();
    }
};

TEST_F(ShotTrajectory, AimingOnceTurnsAfterItsDistanceInTheRightUpdate)
{
    // The first parameter counts 16-dot units: 2 × 16 = 32 dots at 4 a sub-step is 8 sub-steps,
    // and 3 × 16 = 48 is 12. The loop checks VY before each Fly, so the turn must land in the Fly
    // of update `turn` and not earlier.
    struct Case { int kind; int hbl; double speed; int turn; } cases[] = {
        {kTrajectoryAimHero, 2, 4, 8},   // 32 dots at 4 dots a sub-step
        {kTrajectoryAimHero, 0, 4, 0},   // at once
        {kTrajectoryAimHero, 2, 0, 0},   // no speed: at once, never a division by it
        {kTrajectoryAimNearest, 3, 4, 12},
    };
    for (const auto& c : cases) {
        // The player's screen x of 88 matches the shot's starting centre, so a correct aim has a
        // negative VY and no sideways change.
        Park(m_Player, 88, 0);   // straight above the shot's start
        // A chara at the same spot gives the nearest-chara kind a target straight above as well.
        AddChara(2, 88, 0);
        cShot shot = Fire(c.kind, c.hbl, 2, 0, c.speed);
        for (int update = 0; update <= c.turn; ++update) {
            EXPECT_EQ(shot.OwnVY(), 0) << "kind " << c.kind << " update " << update;
            Fly(shot);
        }
        EXPECT_TRUE(shot.TrajectoryDone());
        // With speed 0 the aim cannot gain a vertical component, so only VY ≤ 0 is required.
        EXPECT_LE(shot.OwnVY(), 0) << "kind " << c.kind;
        if (c.speed > 0) {
            EXPECT_LT(shot.OwnVY(), 0) << "kind " << c.kind;
        }
        World().Charas().clear();
        for (auto& layer : World().CharaLayers()) layer.clear();
    }
}

TEST_F(ShotTrajectory, AimingAtATargetThatIsGoneOrDeadFliesStraight)
{
    // false leaves the shot aimed at nothing; true aims it at a chara that is then marked dead.
    // Both must finish the trajectory and keep the plain rightward 4 dots a sub-step.
    for (bool dead : {false, true}) {
        cStageChara& target = AddChara(1, 88, 0);
        cShot shot = Fire(kTrajectoryAimTarget, 0, 0, 0);
        shot.AimAt(dead ? &target : nullptr);
        target.SetDead(dead ? 1 : 0);
        for (int update = 0; update < 5; ++update) Fly(shot);
        EXPECT_TRUE(shot.TrajectoryDone());
        EXPECT_EQ(shot.OwnVX(), 4);
        EXPECT_EQ(shot.OwnVY(), 0);
    }
}

TEST_F(ShotTrajectory, HomingRunsFromItsStartToTheUpdateBeforeItsEnd)
{
    for (int k : {1, 3}) {
        g_StageData.SetSpeedLevel(k);
        cShot shot = Fire(kTrajectoryHomeHero, 2, 10, 0);
        // Dots a sub-step: 40 tenths divided by the speed level. For k = 1, v = 4, so homing
        // starts at 32 / 4 = 8 and ends at 160 / 4 = 40. For k = 3, v is about 1.33, so the end
        // falls at about 120.
        const double v = 40 * 0.1 / k;
        const int start = TruncToInt(32 / v);
        const int end = TruncToInt(160 / v);
        EXPECT_EQ(shot.TrajectoryStart(), 0);
        int firstHoming = -1;
        int done = -1;
        for (int update = 0; update < end + 5; ++update) {
            // The hero keeps moving, so that every homing update changes the velocity.
            Park(m_Player, 88 + update * 7, 300);
            const double before = shot.OwnVY();
            Fly(shot);
            if (firstHoming < 0 && shot.OwnVY() != before) firstHoming = update;
            if (done < 0 && shot.TrajectoryDone()) done = update;
        }
        EXPECT_EQ(firstHoming, start) << "k " << k;
        EXPECT_EQ(done, end) << "k " << k;
    }
}

TEST_F(ShotTrajectory, HomingWithAnEndOfZeroNeverHomes)
{
    // An end distance of 0 marks the trajectory done on the first update, before any velocity
    // change.
    cShot shot = Fire(kTrajectoryHomeHero, 0, 0, 0);
    Park(m_Player, 88, 300);
    Fly(shot);
    EXPECT_TRUE(shot.TrajectoryDone());
    EXPECT_EQ(shot.OwnVY(), 0);
}

TEST_F(ShotTrajectory, HomingOnTheNearestSwitchesAsSoonAsAnotherIsNearer)
{
    for (int kind : {kTrajectoryHomeNearest, kTrajectoryHomeNearestSwitching}) {
        // Screen y -200 is 288 dots above the shot's 88, and 500 is 412 below, so the first Fly
        // must home upward.
        cStageChara& above = AddChara(3, 88, -200);
        cStageChara& below = AddChara(3, 88, 500);
        cShot shot = Fire(kind, 0, 50, 3);
        Fly(shot);
        EXPECT_LT(shot.OwnVY(), 0) << kind;
        // Moved 32 dots below the shot, the lower chara is now nearer and VY must turn positive.
        // Then the upper one at 28 dots above wins again. Both nearest kinds must switch at once.
        Park(below, 100, 120);
        Fly(shot);
        EXPECT_GT(shot.OwnVY(), 0) << kind;
        Park(above, 100, 60);
        Fly(shot);
        EXPECT_LT(shot.OwnVY(), 0) << kind;
        World().Charas().clear();
        for (auto& layer : World().CharaLayers()) layer.clear();
    }
}

TEST_F(ShotTrajectory, AnAcceleratingHomingShotTakesTheAimOnceButReAimsItsAcceleration)
{
    // Acceleration 60 means 6 dots a sub-step, in tenths.
    cShot shot = Fire(kTrajectoryHomeHero, 0, 50, 0, 4, 60);
    Park(m_Player, 88, 300);
    Fly(shot);
    const double aimedVY = shot.OwnVY();
    EXPECT_GT(shot.InertiaY(), 0);
    Park(m_Player, 88, -300);
    Fly(shot);
    // The velocity only gathers the acceleration; the acceleration points at the hero again.
    EXPECT_LT(shot.InertiaY(), 0);
    // VY may fall by at most two of the new, negative accelerations, so a full re-aim of the
    // velocity toward the hero fails the check.
    EXPECT_GT(shot.OwnVY(), aimedVY + 2 * shot.InertiaY() - 1e-12);
}

TEST_F(ShotTrajectory, TheWaveFollowsItsDerivativeFormFromItsStartAngleBothWays)
{
    struct Case { int k; int start; int facing; } cases[] = {
        {1, 0, 1}, {1, 90, 1}, {1, 0, 0}, {1, 90, 0}, {3, 0, 1}, {3, 90, 0},
    };
    for (const auto& c : cases) {
        g_StageData.SetSpeedLevel(c.k);
        const STAGESPEED speed = CurrentStageSpeed(g_StageData);
        const double dir = c.facing ? 4.0 : -4.0;
        cEdShot def;
        def.m_nTrajectory = kTrajectoryWave;
        def.m_nTrajectoryParams[0] = 4;
        def.m_nTrajectoryParams[1] = 6;
        def.m_nTrajectoryParams[2] = static_cast<std::int16_t>(c.start);
        SPAWNPARAM spawn;
        spawn.vx = dir;
        spawn.speed = 4;
        spawn.x = spawn.y = 400;
        if (World().Charas().empty()) AddChara(7, 0, 0);
        cShot shot;
        shot.InitFromTemplate(1, World().Charas().front(), kShotObjectShot, def, spawn);

        // The reference, as the trajectory is written.
        double vx = dir / c.k;
        double vy = 0;
        // Facing left adds 180 degrees to the start angle.
        const double theta0 = c.facing ? c.start : c.start + 180.0;
        // The phase scales with the speed level, just as the velocity is divided by it.
        double phase = theta0 / 6 * c.k;
        // The first update applies the cosine form; later ones apply the sine form.
        double g = WaveVelocityCos(64, 6, phase, 1.0, 0.0, speed);
        double heading = std::atan2(vy, vx);
        if (heading < 0) heading += 2 * kGamePi;
        // The offset is a quarter turn from the heading at launch. cs and sn are computed once, so
        // the reference keeps that across direction for all 40 updates.
        const double across = DegToRad(heading * 57.29577951308232 - 90);
        const double cs = std::cos(across);
        const double sn = std::sin(across);
        vx += g * cs;
        vy += g * sn;
        for (int update = 0; update < 40; ++update) {
            if (update > 0) {
                g = WaveVelocitySin(64, 6, phase, 1.0, 0.0, speed);
                const double nx = vx + g * cs;
                const double ny = vy + g * sn;
                // A component whose new value would cross zero is clamped to 0, not flipped.
                vx = ((vx < 0 && nx > 0) || (vx > 0 && nx < 0)) ? 0.0 : nx;
                vy = ((vy < 0 && ny > 0) || (vy > 0 && ny < 0)) ? 0.0 : ny;
            }
            Fly(shot);
            ASSERT_TRUE(BitsAlike(shot.OwnVX(), vx)) << "k " << c.k << " start " << c.start << " update " << update;
            ASSERT_TRUE(BitsAlike(shot.OwnVY(), vy)) << "k " << c.k << " start " << c.start << " update " << update;
        }
        // After init the first parameter reads 64, that is 4 × 16, and the wave counts as one
        // step.
        EXPECT_EQ(shot.Steps(), 1);
        EXPECT_EQ(shot.Settings().m_nTrajectoryParams[0], 64);
    }
}

TEST_F(ShotTrajectory, AWaveOfSpeedZeroFliesStraight)
{
    // A second parameter of 0 gives no wave: 10 sub-steps at 4 dots move x from 400 to 440.
    cShot shot = Fire(kTrajectoryWave, 4, 0, 45);
    for (int update = 0; update < 10; ++update) Fly(shot);
    EXPECT_EQ(shot.OwnVX(), 4);
    EXPECT_EQ(shot.OwnVY(), 0);
    EXPECT_DOUBLE_EQ(shot.m_dX, 440);
}

TEST_F(ShotTrajectory, TheFallBeginsAfterItsDistanceAndKeepsTheHorizontalSpeed)
{
    // One 16-dot unit at 4 dots a sub-step: the shot still flies after 4 updates and stops flying
    // on the 5th.
    cShot shot = Fire(kTrajectoryFall, 1, 0, 0);
    for (int update = 0; update < 4; ++update) Fly(shot);
    EXPECT_EQ(shot.Flying(), 1);
    Fly(shot);
    EXPECT_EQ(shot.Flying(), 0);
    const double y = shot.m_dY;
    for (int update = 0; update < 10; ++update) Fly(shot);
    // Once falling, gravity carries it down while the horizontal speed stays 4.
    EXPECT_GT(shot.m_dY, y);
    EXPECT_EQ(shot.OwnVX(), 4);
}

TEST_F(ShotTrajectory, AKindOutsideTheTableFliesStraight)
{
    // These kinds have no trajectory entry: 5 sub-steps at 4 dots give x 420, and no step is
    // counted.
    for (int kind : {10, 127, 200, 255}) {
        cShot shot = Fire(kind, 1, 1, 1);
        for (int update = 0; update < 5; ++update) Fly(shot);
        EXPECT_DOUBLE_EQ(shot.m_dX, 420) << kind;
        EXPECT_EQ(shot.Steps(), 0) << kind;
    }
}

}  // namespace
