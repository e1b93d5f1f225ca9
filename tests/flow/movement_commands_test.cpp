/*
 * Checks the movement flow commands on single charas placed in a small world: straight moves,
 * disabling movement, timing, moves to a point, circles, charges, turns, homing, and the return
 * from offscreen. Each case builds a MoveCommand. Its cEdMove holds the command's settings, and
 * its bound cFlowCommandEntry holds what a step reads. Where the case has one, an Init function
 * first derives the entry's speed, duration, radius or angles, and the FlowCmd step then writes
 * the chara's velocity. Settings must be set before the entry is bound, because the entry copies
 * them at binding. Cases that change the stage speed level restore g_StageData through cRestore.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "data/command_info.h"
#include "data/move_part.h"
#include "data/stage_data.h"
#include "flow/movement_commands.h"
#include "flow/running_flow.h"
#include "objects/chara.h"
#include "objects/chara_movement.h"
#include "tests/stage/small_stage.h"
#include "tests/support/restore.h"

namespace {

// A movement command whose entry has the speed the flow building gives it: tenths of a dot
// per frame over b sub-steps.
struct MoveCommand {
    // Binds the entry at once and gives it a speed per sub-step; for example, 20 tenths over 2
    // sub-steps gives 2.0 / 2 = 1 dot per sub-step.
    MoveCommand(int speedTenths, int steps)
    {
        command.m_pMove = std::make_shared<cEdMove>();
        // Keep-anime is on by default; only the switch test turns it off, and it binds the entry
        // again afterwards so the change takes effect.
        command.m_pMove->m_bKeepAnime = 1;
        entry.Bind(&command);
        entry.m_dSpeed = speedTenths * 0.1 / steps;
    }
    cEdMove& Move() { return *command.m_pMove; }

    cCommandData command;
    cFlowCommandEntry entry;
};

}  // namespace

TEST(MovementCommands, AStraightMoveGoesByItsDirectionAndAWalkerStaysOnTheGround)
{
    struct Case {
        const char* name;
        int choice, flying;
        double vx, vy;
    } cases[] = {
        {"forward at 20 over 2 sub-steps: 1 a step", 0, 0, 1, 0},
        {"up-left, walking: left only", 8, 0, -0.7071067811865476, 0},
        {"up-left, flying", 8, 1, -0.7071067811865476, -0.7071067811865476},
        {"up, walking: no motion", 6, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Speed 1 per sub-step, with the chara facing right (1): choice 0 goes forward at +1.
        // Choice 8 is a unit diagonal of 1/√2 on each axis, and a walker keeps only its x part,
        // without rescaling it. Choice 6, straight up, leaves a walker with no motion.
        MoveCommand move(20, 2);
        move.entry.m_nDirectionChoice = static_cast<std::uint8_t>(c.choice);
        cChara chara;
        qbtest::PlaceInSmallWorld(chara);
        chara.Face(1);
        chara.SetFlying(c.flying);
        // The velocity is zeroed before each step, so each check sees one step's output. The same
        // values over three steps show that the entry's direction holds from step to step.
        for (int step = 1; step <= 3; ++step) {
            chara.SetVelocity(0, 0);
            FlowCmdMoveStraight(qbtest::SmallWorldFlows(), chara, move.entry);
            EXPECT_DOUBLE_EQ(chara.VX(), c.vx) << c.name << " step " << step;
            EXPECT_DOUBLE_EQ(chara.VY(), c.vy) << c.name << " step " << step;
        }
    }
}

// A step reads the movement settings' switches from its entry, which copies them when a flow
// binds it: each switch set on the settings before binding must still act.
TEST(MovementCommands, EachSwitchOfTheSettingsActsOnTheStepsOfTheBoundEntry)
{
    struct Case {
        const char* name;
        int reverseOnTurn, keepFacing, inertia, keepAnime, fixedFacing;
        int facingAfter;            // after the first step, which heads left
        double vxAfterTurn;         // the second step's, the chara turned about between them
        bool inertiaGrows;
        int moved;                  // the chara's walking or flying animation started
    } cases[] = {
        {"no switch: the move turns the chara and keeps its velocity", 0, 0, 0, 0, 0, 0, -1, false, 1},
        {"kept facing: the chara still faces right", 0, 1, 0, 0, 0, 1, -1, false, 1},
        {"reversed on a turn of a fixed-facing chara", 1, 0, 0, 0, 1, 1, 1, false, 1},
        {"not reversed when the facing is free", 1, 0, 0, 0, 0, 0, -1, false, 1},
        {"inertia: the step pushes the inertia, not the velocity", 0, 0, 1, 0, 0, 0, 0, true, 1},
        {"kept animation: the chara's own goes on", 0, 0, 0, 1, 0, 0, -1, false, 0},
    };
    for (const Case& c : cases) {
        MoveCommand move(20, 2);
        move.command.m_nKind = COMMAND_STRAIGHT_MOVE;
        move.Move().m_nDirection = DIRECTION_LEFT;
        move.Move().m_bReverseOnTurn = static_cast<BYTE>(c.reverseOnTurn);
        move.Move().m_bKeepFacing = static_cast<BYTE>(c.keepFacing);
        move.Move().m_bInertia = static_cast<BYTE>(c.inertia);
        move.Move().m_bKeepAnime = static_cast<BYTE>(c.keepAnime);
        move.Move().m_nInertiaSpeed = 100;
        // The entry is bound again only after the switches are set, since it copies them at
        // binding; the direction choice and maximum inertia are set on the entry afterwards.
        move.entry.Bind(&move.command);
        move.entry.m_nDirectionChoice = DIRECTION_LEFT;
        move.entry.m_dMaxInertia = 5;
        cChara chara;
        qbtest::PlaceInSmallWorld(chara);
        chara.m_Def.m_bFixedFacing = static_cast<BYTE>(c.fixedFacing);
        chara.SetFlying(1);
        chara.Face(1);
        // The first step heads left. A free-facing chara then faces left (0). Kept facing, or a
        // fixed-facing chara, stays facing right (1).
        FlowCmdMoveStraight(qbtest::SmallWorldFlows(), chara, move.entry);
        EXPECT_EQ(chara.Direction(), c.facingAfter) << c.name;
        // The chara is turned about and its x velocity cleared. With reverse-on-turn and fixed
        // facing, the second step comes out at +1 instead of −1. With inertia, the step leaves vx
        // at 0 and pushes the inertia negative.
        chara.Face(1 - chara.Direction());
        chara.SetVelocityX(0);
        FlowCmdMoveStraight(qbtest::SmallWorldFlows(), chara, move.entry);
        EXPECT_DOUBLE_EQ(chara.VX(), c.vxAfterTurn) << c.name;
        EXPECT_EQ(chara.InertiaX() < 0, c.inertiaGrows) << c.name;
        // Keep-anime is the only case where the chara's walking or flying animation is not
        // started.
        EXPECT_EQ(chara.Moved(), c.moved) << c.name;
    }
}

TEST(MovementCommands, TimingDerivesTheSpeedOrTheDurationFromTheDistance)
{
    struct Case {
        const char* name;
        int mode, distance, unit, duration;
        double speed;
        double expectSpeed;
        int expectDuration;
    } cases[] = {
        {"4 hbl in 32 steps: 2 dots a step", 1, 4, 0, 32, 0, 2, 32},
        {"100 dots at 4 a step: 25 steps", 2, 100, 1, 0, 4, 4, 25},
        // Divisions by zero, computed in doubles.
        {"a distance in no time: unbounded", 1, 10, 1, 0, 0, INFINITY, 0},
        {"no distance in no time: standing", 1, 0, 1, 0, 0, 0, 0},
        {"a distance at speed 0: never ends", 2, 10, 1, 5, 0, 0, INT_MIN},
    };
    for (const Case& c : cases) {
        MoveCommand move(0, 1);
        move.Move().m_nTimeMode = static_cast<BYTE>(c.mode);
        move.Move().m_nDistance = static_cast<std::int16_t>(c.distance);
        move.Move().m_nDistanceUnit = static_cast<BYTE>(c.unit);
        move.entry.m_nDuration = c.duration;
        move.entry.m_dSpeed = c.speed;
        cChara chara;
        qbtest::PlaceInSmallWorld(chara);
        InitMoveTiming(move.entry, chara, 0);
        EXPECT_EQ(move.entry.m_dSpeed, c.expectSpeed) << c.name;
        EXPECT_EQ(move.entry.m_nDuration, c.expectDuration) << c.name;
    }
}

TEST(MovementCommands, DisablingMovementHoldsTheCharaInTheAir)
{
    MoveCommand move(0, 1);
    cChara chara;
    qbtest::PlaceInSmallWorld(chara);
    chara.SetVelocity(3, 3);
    // Only the x inertia is set; the y inertia is kept as it is. After the command, velocity, x
    // inertia and knockback speed are all 0, and gravity hold is on.
    chara.SetInertia(3, chara.InertiaY());
    chara.SetKnockback(KNOCKBACK{2, 0, 0, 0});
    FlowCmdDisableMove(qbtest::SmallWorldFlows(), chara, move.entry);
    EXPECT_EQ(chara.VX(), 0);
    EXPECT_EQ(chara.VY(), 0);
    EXPECT_EQ(chara.InertiaX(), 0);
    EXPECT_EQ(chara.Knockback().dSpeedX, 0);
    EXPECT_EQ(chara.GravityHold(), 1);
}

TEST(MovementCommands, AStraightMoveToAPointAimsAtItAndCountsTheStepsToArrive)
{
    qbtest::cSmallStage stage;   // charas move and run flows on a stage
    struct Case {
        const char* name;
        int coordinates, dx, dy, stopAtTarget;
        double homeX;
        double vx, vy;
        int remaining, direction;
    } cases[] = {
        {"100 dots ahead at 3 a step: 33 steps", 1, 100, 0, 0, 0, 3, 0, 33, 1},
        {"60 across and 80 down: along the line", 1, -60, 80, 0, 0, -1.8, 2.4, 33, 0},
        {"from the home point, left of the chara", 0, 10, 0, 0, -40, -3, 0, 10, 0},
        {"within a step and told to stop: standing", 1, 2, 0, 1, 0, 0, 0, 0, 0},
        {"within a step without the stop: moves on", 1, 2, 0, 0, 0, 3, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // 30 tenths in 1 sub-step is 3 dots a step.
        MoveCommand move(30, 1);
        move.Move().m_nMode = 1;
        move.Move().m_nCoordinates = static_cast<BYTE>(c.coordinates);
        move.Move().m_nTargetDotX = static_cast<std::int16_t>(c.dx);
        move.Move().m_nTargetDotY = static_cast<std::int16_t>(c.dy);
        move.Move().m_bStopAtTarget = static_cast<BYTE>(c.stopAtTarget);
        cChara chara;
        qbtest::PlaceInSmallWorld(chara);
        chara.m_Def.m_bFixedFacing = 0;
        chara.Face(0);
        chara.SetFlying(1);
        // The chara covers 0 to 32 on each axis, so it measures from (16, 16); the home point sits
        // homeX to its side.
        chara.m_ScreenRect.left = 0;
        chara.m_ScreenRect.top = 0;
        chara.m_nDrawWidth = chara.m_nDrawHeight = 32;
        chara.SetHome(16 + c.homeX, 16);
        InitMoveStraight(move.entry, chara, 0);
        FlowCmdMoveStraight(qbtest::SmallWorldFlows(), chara, move.entry);
        EXPECT_NEAR(chara.VX(), c.vx, 1e-12) << c.name;
        EXPECT_NEAR(chara.VY(), c.vy, 1e-12) << c.name;
        EXPECT_EQ(move.entry.m_nRemaining, c.remaining) << c.name;
        EXPECT_EQ(chara.Direction(), c.direction) << c.name;
    }
}

TEST(MovementCommands, AMoveToAPointThatStartsAtItsGoalEndsAtOnceWhenToldToEndOnArrival)
{
    qbtest::cSmallStage stage;   // charas move and run flows on a stage
    struct Case {
        const char* name;
        int speedTenths, endAtTarget;
        bool endsAtOnce;
    } cases[] = {
        {"told to end on arrival", 30, 1, true},
        {"told to end on arrival, with no speed to arrive by", 0, 1, true},
        {"not told: the command runs its time", 30, 0, false},
    };
    for (const Case& c : cases) {
        MoveCommand move(c.speedTenths, 1);
        move.command.m_nKind = COMMAND_STRAIGHT_MOVE;
        move.Move().m_nMode = 1;
        // Offsets of zero put the goal where the chara already stands.
        move.Move().m_nCoordinates = 1;   // offsets from where the chara stands: none
        move.Move().m_bEndAtTarget = static_cast<BYTE>(c.endAtTarget);
        move.Move().m_bStopAtTarget = 1;
        move.entry.Bind(&move.command);   // as a flow binds its finished commands
        cChara chara;
        qbtest::PlaceInSmallWorld(chara);
        chara.SetFlying(1);
        chara.m_nDrawWidth = chara.m_nDrawHeight = 32;
        move.entry.m_nDuration = 60;
        // The duration of 60 is set before InitMoveStraight. In every case the chara starts at its
        // goal with stop-at-target on, so no velocity results. With end-at-target set,
        // ExecuteEntry reports the command finished on the first call, even at speed 0.
        InitMoveStraight(move.entry, chara, 0);
        move.entry.Reset();
        EXPECT_EQ(ExecuteEntry(qbtest::SmallWorldFlows(), move.entry, chara), c.endsAtOnce) << c.name;
        EXPECT_EQ(chara.VX(), 0) << c.name;
        EXPECT_EQ(chara.VY(), 0) << c.name;
    }
}

TEST(MovementCommands, ACircleMoveFollowsTheWaveSeriesWithItsRadiusClamped)
{
    qbtest::cRestore<cStageData> stage(g_StageData);
    g_StageData.SetSpeedLevel(2);
    const STAGESPEED speed = CurrentStageSpeed(g_StageData);
    MoveCommand move(20, 2);
    // A radius of 30 hbl is held to 20 hbl, which at speed level 2 the entry stores as 20 × 16 × 2
    // = 640.
    move.Move().m_nRadius = 30;       // more than 20 hbl
    move.Move().m_nAngle = 0;
    move.Move().m_nDistance = 90;     // a quarter turn
    move.Move().m_nTimeMode = 1;      // by speed
    cChara chara;
    qbtest::PlaceInSmallWorld(chara);
    chara.SetFlying(1);
    chara.Face(0);
    InitMoveCircle(move.entry, chara, 0);
    EXPECT_EQ(move.entry.m_nRadius, 20 * 16 * 2);
    EXPECT_EQ(move.entry.m_nStartAngle, 0);
    // A distance of 90 gives an end angle of 180, and speed 1 (20 tenths over 2 sub-steps) gives
    // the duration of 90.
    EXPECT_EQ(move.entry.m_nEndAngle, 180);
    EXPECT_EQ(move.entry.m_nDuration, 90);    // 180 / 1 / 2

    const double s = move.entry.m_dSpeed;
    double phaseX = 0;
    double phaseY = 0;
    for (int step = 1; step <= 5; ++step) {
        // The expected velocities come from the same wave series, with radius 640, x on phase
        // offset 0 and y on 270. Each is negated and scaled by the entry's speed, and checked over
        // five steps.
        const double vx = -WaveVelocityCos(20 * 16 * 2, 1, phaseX, 2 * s, 0, speed) * s;
        const double vy = -WaveVelocityCos(20 * 16 * 2, 1, phaseY, 2 * s, 270, speed) * s;
        chara.SetVelocity(0, 0);
        FlowCmdMoveCircle(qbtest::SmallWorldFlows(), chara, move.entry);
        EXPECT_DOUBLE_EQ(chara.VX(), vx) << "step " << step;
        EXPECT_DOUBLE_EQ(chara.VY(), vy) << "step " << step;
    }
}

TEST(MovementCommands, ACircleMirrorsForACharaFacingRightAndDividesByZeroInDoubles)
{
    qbtest::cRestore<cStageData> stage(g_StageData);
    g_StageData.SetSpeedLevel(1);
    struct Case {
        const char* name;
        int direction, mirrorX, mirrorY, mode, duration;
        double speed;
        int sense, start;
        double expectSpeed;
        int expectDuration;
    } cases[] = {
        {"facing left: as given", 0, 1, 0, 0, 90, 1, 0, 0, 1, 90},
        {"facing right, mirrored x: other sense, far side", 1, 1, 0, 0, 90, 1, 1, 180, 1, 90},
        {"facing right, mirrored both: same sense", 1, 1, 1, 0, 90, 1, 0, 180, 1, 90},
        {"a turn in no time: unbounded", 0, 0, 0, 0, 0, 1, 0, 0, INFINITY, 0},
        {"a turn at speed 0: never ends", 0, 0, 0, 1, 5, 0, 0, 0, 0, INT_MIN},
    };
    for (const Case& c : cases) {
        MoveCommand move(0, 1);
        move.Move().m_nRadius = 2;
        move.Move().m_nDistance = 90;
        move.Move().m_bMirrorTargetX = static_cast<BYTE>(c.mirrorX);
        move.Move().m_bMirrorTargetY = static_cast<BYTE>(c.mirrorY);
        move.Move().m_nTimeMode = static_cast<BYTE>(c.mode);
        move.entry.m_nDuration = c.duration;
        move.entry.m_dSpeed = c.speed;
        cChara chara;
        qbtest::PlaceInSmallWorld(chara);
        chara.Face(c.direction);
        InitMoveCircle(move.entry, chara, 0);
        EXPECT_EQ(move.entry.m_nDirectionChoice, c.sense) << c.name;
        EXPECT_EQ(move.entry.m_nStartAngle, c.start) << c.name;
        EXPECT_EQ(move.entry.m_dSpeed, c.expectSpeed) << c.name;
        EXPECT_EQ(move.entry.m_nDuration, c.expectDuration) << c.name;
    }
}

TEST(MovementCommands, AChargeKeepsTheDirectionOfItsFirstStep)
{
    qbtest::cSmallStage stage;   // charas move and run flows on a stage
    struct Case {
        const char* name;
        int flying, angle;
        double vx, vy;
    } cases[] = {
        {"flying, straight at the target", 1, 0, 3, 0},
        {"walking, along x only", 0, 0, 3, 0},
        // atan2(vx, vy) of (3, 0) is 90; + 90 + 10 turns the charge to 190 degrees.
        {"flying, turned by its angle", 1, 10, 3 * std::cos(190 * 3.141592653589793 / 180),
         -3 * std::sin(190 * 3.141592653589793 / 180)},
    };
    for (const Case& c : cases) {
        MoveCommand move(30, 1);
        move.Move().m_nAngle = static_cast<std::int16_t>(c.angle);
        move.Move().m_bMirrorAngle = 0;
        cChara chara;
        qbtest::PlaceInSmallWorld(chara);
        cChara target;
        qbtest::PlaceInSmallWorld(target);
        chara.SetFlying(c.flying);
        chara.m_nDrawWidth = chara.m_nDrawHeight = 32;
        target.m_nDrawWidth = target.m_nDrawHeight = 32;
        // The target lies 200 dots to the right, level with the chara, so the first step heads
        // along +x at 3.
        target.m_ScreenRect.left = 200;
        target.m_ScreenRect.top = 0;
        chara.AimAt(&target);
        InitMoveCharge(move.entry, chara, 0);
        for (int step = 1; step <= 3; ++step) {
            chara.SetVelocity(0, 0);
            FlowCmdMoveCharge(qbtest::SmallWorldFlows(), chara, move.entry);
            EXPECT_NEAR(chara.VX(), c.vx, 1e-12) << c.name << " step " << step;
            EXPECT_NEAR(chara.VY(), c.vy, 1e-12) << c.name << " step " << step;
            // The target moves every step, yet each step must still give the first step's
            // velocity.
            target.m_ScreenRect.top += 100;   // the target runs away downward
            target.m_ScreenRect.left -= 400;
        }
    }
}

TEST(MovementCommands, AChargeWithoutATargetStandsStill)
{
    MoveCommand move(30, 1);
    cChara chara;
    qbtest::PlaceInSmallWorld(chara);
    // With no target aimed at, the steps leave the x velocity of 5 as it was and give the entry no
    // velocity.
    chara.SetVelocityX(5);
    FlowCmdMoveCharge(qbtest::SmallWorldFlows(), chara, move.entry);
    FlowCmdMoveCharge(qbtest::SmallWorldFlows(), chara, move.entry);
    EXPECT_EQ(chara.VX(), 5);
    EXPECT_EQ(move.entry.m_dVX, 0);
}

TEST(MovementCommands, ATurnFacesItsTargetAgainEveryTenthOfASecond)
{
    qbtest::cRestore<cStageData> stage(g_StageData);
    const int n = 2;
    g_StageData.SetSpeedLevel(n);
    // At speed level n, a tenth of a second is 6 × n steps, so the turn faces its target again at
    // step 1 and at step 6n + 1 = 13.
    MoveCommand move(0, n);
    move.command.m_Params.assign(1, 2);   // toward the target
    cChara chara;
    qbtest::PlaceInSmallWorld(chara);
    // Fixed facing is needed; the next test shows that a chara that turns by itself is left
    // untouched.
    chara.m_Def.m_bFixedFacing = 1;
    chara.m_nWidth = 32;
    chara.Face(0);
    cChara target;
    qbtest::PlaceInSmallWorld(target);
    target.m_nWidth = 32;
    chara.AimAt(&target);
    std::vector<int> turnedAt;
    for (int step = 1; step <= 12 * n; ++step) {
        // The target is always behind the chara as it stands.
        target.m_dX = (chara.Direction() != 0) ? -100 : 100;
        const int before = chara.Direction();
        FlowCmdTurn(qbtest::SmallWorldFlows(), chara, move.entry);
        if (chara.Direction() != before) turnedAt.push_back(step);
    }
    EXPECT_EQ(turnedAt, (std::vector<int>{1, 6 * n + 1}));
}

TEST(MovementCommands, ATurnFacesTheWayItsChoiceSays)
{
    struct Case {
        const char* name;
        int fixedFacing, choice, wallSide, target, direction;
    } cases[] = {
        {"left", 1, 0, -1, 0, 0},
        {"right", 1, 1, -1, 0, 1},
        {"away from a target to the right", 1, 3, -1, 1, 0},
        {"toward the wall hit on the right", 1, 4, 1, 0, 1},
        {"away from the wall hit on the right", 1, 5, 1, 0, 0},
        {"no wall hit: as it was", 1, 5, -1, 0, 1},
        {"toward a missing target: as it was", 1, 2, -1, 0, 1},
        {"a chara that turns by itself: untouched", 0, 0, -1, 0, 1},
    };
    for (const Case& c : cases) {
        MoveCommand move(0, 1);
        move.command.m_Params.assign(1, c.choice);
        cChara chara;
        qbtest::PlaceInSmallWorld(chara);
        chara.m_Def.m_bFixedFacing = static_cast<decltype(chara.m_Def.m_bFixedFacing)>(c.fixedFacing);
        chara.Face(1);
        if (c.wallSide >= 0) chara.TouchWall(c.wallSide);
        cChara target;
        qbtest::PlaceInSmallWorld(target);
        target.m_dX = 100;
        if (c.target) chara.AimAt(&target);
        FlowCmdTurn(qbtest::SmallWorldFlows(), chara, move.entry);
        EXPECT_EQ(chara.Direction(), c.direction) << c.name;
    }
}

TEST(MovementCommands, AHomingMoveAimsWhereItsTargetWasADelayEarlier)
{
    qbtest::cSmallStage stage;   // charas move and run flows on a stage
    struct Case {
        const char* name;
        int delay;
        std::vector<double> vy;   // the target is above, then below from step 2 on
    } cases[] = {
        {"no delay: re-aims every step", 0, {-3, 3, 3, 3, 3}},
        {"a delay of 2 steps: follows the old point", 2, {-3, -3, -3, -3, 3}},
    };
    for (const Case& c : cases) {
        MoveCommand move(30, 1);
        // The homing delay is read from the radius setting.
        move.Move().m_nRadius = static_cast<std::int16_t>(c.delay);
        cChara chara;
        qbtest::PlaceInSmallWorld(chara);
        chara.SetFlying(1);
        chara.m_nDrawWidth = chara.m_nDrawHeight = 32;
        chara.m_ScreenRect.top = 200;
        cChara target;
        qbtest::PlaceInSmallWorld(target);
        target.m_nDrawWidth = target.m_nDrawHeight = 32;
        target.m_ScreenRect.top = 0;
        chara.AimAt(&target);
        // The speed level is set to 1 for each case and restored when the case ends.
        qbtest::cRestore<cStageData> stage(g_StageData);
        g_StageData.SetSpeedLevel(1);
        InitMoveHoming(move.entry, chara, 0);
        for (std::size_t step = 0; step < c.vy.size(); ++step) {
            chara.SetVelocity(0, 0);
            FlowCmdMoveHoming(qbtest::SmallWorldFlows(), chara, move.entry);
            EXPECT_NEAR(chara.VY(), c.vy[step], 1e-12) << c.name << " step " << step + 1;
            // The target moves below after step 1. With no delay, step 2 already heads down. With
            // a delay of 2, the chara keeps heading up until step 5.
            target.m_ScreenRect.top = 400;
        }
    }
}

TEST(MovementCommands, AnOffscreenCharaComesBackOnTheSideItsChoiceNames)
{
    qbtest::cSmallStage stage;   // charas move and run flows on a stage
    struct Case {
        const char* name;
        int choice, left, top;
        double vx, vy;
    } cases[] = {
        {"left, past the right edge: back left", 2, 700, 100, -3, 0},
        {"left, on the screen: stays", 2, 500, 100, 0, 0},
        {"right, past the left edge: back right", 3, -100, 100, 3, 0},
        {"up-left, below and right of the screen", 8, 700, 500, -3, -3},
        {"down, above the screen", 7, 100, -100, 0, 3},
        {"the input direction is no side", 12, 700, 500, 0, 0},
    };
    for (const Case& c : cases) {
        MoveCommand move(30, 1);
        move.entry.m_nDirectionChoice = static_cast<std::uint8_t>(c.choice);
        cChara chara;
        qbtest::PlaceInSmallWorld(chara);
        chara.SetFlying(1);
        chara.m_ScreenRect.left = c.left;
        chara.m_ScreenRect.right = c.left + 31;
        chara.m_ScreenRect.top = c.top;
        chara.m_ScreenRect.bottom = c.top + 31;
        FlowCmdMoveAvoidOffscreen(qbtest::SmallWorldFlows(), chara, move.entry);
        EXPECT_DOUBLE_EQ(chara.VX(), c.vx) << c.name;
        EXPECT_DOUBLE_EQ(chara.VY(), c.vy) << c.name;
    }
}

TEST(MovementCommands, AnOffscreenCharaFollowsAScrollingScreenBackUntilTheStageEnds)
{
    struct Case {
        const char* name;
        int choice, left;
        double pos, vx;
    } cases[] = {
        {"left, past the right edge: the scroll less its speed", 2, 700, 500, 2 - 3},
        {"left, the screen at the stage's end: stays", 2, 700, 1279, 0},
        {"right, past the left edge: the scroll plus its speed", 3, -100, 500, 2 + 3},
        {"right, the screen at the stage's start: stays", 3, -100, -2, 0},
    };
    for (const Case& c : cases) {
        qbtest::cSmallViewStage view;
        cScrollAxis& axis = view.World().ScrollX();
        // The screen scrolls at 2 along an extent of 1920. A chara past the edge moves with the
        // scroll plus or minus its own 3, giving −1 or 5. With the screen at position 1279 or −2,
        // the stage's end or start, it stays.
        axis.m_dSpeed = 2;
        axis.m_bClamped = 0;
        axis.m_dPos = c.pos;
        axis.m_nExtent = 1920;
        MoveCommand move(30, 1);
        move.entry.m_nDirectionChoice = static_cast<std::uint8_t>(c.choice);
        cChara chara;
        qbtest::PlaceInSmallWorld(chara);
        chara.m_ScreenRect.left = c.left;
        chara.m_ScreenRect.right = c.left + 31;
        chara.m_ScreenRect.top = 100;
        chara.m_ScreenRect.bottom = 131;
        FlowCmdMoveAvoidOffscreen(qbtest::SmallWorldFlows(), chara, move.entry);
        EXPECT_DOUBLE_EQ(chara.VX(), c.vx) << c.name;
    }
}
