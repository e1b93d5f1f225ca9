/*
 * Exercises the flow control commands on test stages. It covers the flow operation acting on other
 * flows and their animations, stage-start flows started from inside a step, the stage clear
 * command's writes to the world and save data, and the warp and set-target commands on a small
 * stage with fixed geometry. Helpers build operation and code commands and render a running flow's
 * flags and animations as a short string, so each case is checked as one row. Item actions 2, 5
 * and 6 are shown to reach the same stage clear, warp and target handlers.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "data/move_part.h"
#include "data/world_map_data.h"
#include "flow/control_commands.h"
#include "flow/item_actions.h"
#include "flow/running_flow.h"
#include "tests/flow/flow_fixture.h"
#include "tests/stage/small_stage.h"
#include "tests/support/restore.h"

namespace {

cCommandData StageVarIncrement(int variable, int parallel)
{
    cCommandData command = FlowCommand(COMMAND_CODE, parallel);
    const std::string name = "S" + std::to_string(variable);
    // For variable 1 this builds the code "S1 = S1 + 1", so S1 counts how many times the command
    // ran.
    command.m_strCode = name + " = " + name + " + 1";
    return command;
}

cCommandData FlowOperation(int operation, int target, int id)
{
    // Always parallel, so the command after it runs in the same step. The params are operation,
    // target and ID.
    cCommandData command = FlowCommand(COMMAND_FLOW_OPERATION, 1);
    command.m_Params = {operation, target, id};
    return command;
}

cFlowData FlowWithId(int id, int trigger, std::initializer_list<cCommandData> commands)
{
    cFlowData flow = FlowOf(trigger, commands);
    // Stored as a BYTE; the cases use 0 for the flow that no ID operation names.
    flow.m_nId = static_cast<BYTE>(id);
    return flow;
}

// A flow's run flags (R running, P paused, F stopped for good, D deleted, X step aborted), then
// its command animations in list order (r playing, s held).
std::string FlowState(const cChara& chara, const cRunningFlow& flow)
{
    std::string state;
    if (flow.m_bRunning) state += 'R';
    if (flow.m_bPaused) state += 'P';
    if (flow.m_bStoppedForever) state += 'F';
    if (flow.m_bDeleted) state += 'D';
    if (flow.m_bAbort) state += 'X';
    state += '/';
    // Only animations whose owner equals the flow's serial are listed, in the chara's list order.
    for (const cCharaAnimation& animation : chara.m_Animations) {
        if (animation.nOwner == flow.m_nSerial) state += animation.bStopped ? 's' : 'r';
    }
    return state;
}

}  // namespace

TEST(FlowOperation, EachOperationActsOnTheFlowsItsTargetNamesAndTheirAnimations)
{
    // Flows A (no ID), B (ID 5, the one running the operation) and C (ID 5). A and C are
    // paused; each flow has an animation still playing and one held that has played out. B's
    // entry after the operation counts in S1 whether the step went on.
    struct Case {
        // Target 0 acts on B, target 1 on every flow but B, and target 2 on each flow with the
        // given ID, B included.
        int operation, target, id;
        const char* a;
        const char* b;
        const char* c;
        int wentOn, removal;
    } cases[] = {
        {0, 0, 5, "RP/rs", "RX/", "RP/rs", 0, 0},
        {0, 1, 5, "RPX/", "R/rs", "RPX/", 1, 0},
        {0, 2, 5, "RP/rs", "RX/", "RPX/", 0, 0},
        {1, 0, 5, "RP/rs", "X/", "RP/rs", 0, 0},
        {1, 1, 5, "PX/", "R/rs", "PX/", 1, 0},
        {1, 2, 5, "RP/rs", "X/", "PX/", 0, 0},
        {2, 0, 5, "RP/rs", "RPX/s", "RP/rs", 0, 0},
        {2, 1, 5, "RPX/s", "R/rs", "RPX/s", 1, 0},
        {2, 2, 5, "RP/rs", "RPX/s", "RPX/s", 0, 0},
        {3, 0, 5, "RP/rs", "R/rr", "RP/rs", 1, 0},
        {3, 1, 5, "R/rr", "R/rs", "R/rr", 1, 0},
        {3, 2, 5, "RP/rs", "R/rr", "R/rr", 1, 0},
        {4, 0, 5, "RP/rs", "RDX/rs", "RP/rs", 0, 1},
        {4, 1, 5, "RPDX/rs", "R/rs", "RPDX/rs", 1, 1},
        {4, 2, 5, "RP/rs", "RDX/rs", "RPDX/rs", 0, 1},
        {5, 0, 5, "RP/rs", "RFX/", "RP/rs", 0, 0},
        {5, 1, 5, "RPFX/", "R/rs", "RPFX/", 1, 0},
        {5, 2, 5, "RP/rs", "RFX/", "RPFX/", 0, 0},
        // An ID no flow has, and ID 0, which names no flow; an unknown operation or target.
        {0, 2, 7, "RP/rs", "R/rs", "RP/rs", 1, 0},
        {1, 2, 0, "RP/rs", "R/rs", "RP/rs", 1, 0},
        {6, 0, 5, "RP/rs", "R/rs", "RP/rs", 1, 0},
        {1, 3, 5, "RP/rs", "R/rs", "RP/rs", 1, 0},
    };
    // From the flags: operation 0 drops both animations and sets X, and 1 also clears R. Operation
    // 2 sets P and drops only the playing animation. Operation 3 clears P and sets held animations
    // playing again. Operation 4 sets D and asks for flow removal, and 5 sets F.
    for (const Case& c : cases) {
        FlowStageFixture stage;
        stage.World().ResetStageVars();
        const cCommandData wait = FlowCommand(COMMAND_WAIT, 0, 50);
        stage.SetFlows({FlowWithId(0, TRIGGER_NONE, {wait}),
                        FlowWithId(5, TRIGGER_NONE, {FlowOperation(c.operation, c.target, c.id), StageVarIncrement(1, 0)}),
                        FlowWithId(5, TRIGGER_NONE, {wait})});
        cChara& chara = stage.Chara();
        // Each flow is started, then given one animation still playing and one stopped with nPlay
        // -7, both tied to it by its serial.
        for (cRunningFlow& flow : chara.RunningFlows()) {
            StartFlow(qbtest::SmallWorldFlows(), flow, chara);
            cCharaAnimation playing;
            playing.nOwner = flow.m_nSerial;
            playing.nPlay = 5;
            playing.nCommandFrames = 6;
            cCharaAnimation spent;
            spent.nOwner = flow.m_nSerial;
            spent.nPlay = -7;
            spent.bStopped = 1;
            chara.m_Animations.push_back(playing);
            chara.m_Animations.push_back(spent);
        }
        // A and C start paused, so operation 3 has a pause to undo and the other operations act on
        // paused flows.
        chara.RunningFlows()[0].Pause();
        chara.RunningFlows()[2].Pause();

        // Only B steps; its second entry adds 1 to S1 in this same step unless the operation
        // marked B with X.
        StepFlow(qbtest::SmallWorldFlows(), chara.RunningFlows()[1], chara);
        const auto name = ::testing::Message() << "operation " << c.operation << " target " << c.target << " id " << c.id;
        EXPECT_EQ(FlowState(chara, chara.RunningFlows()[0]), c.a) << name;
        EXPECT_EQ(FlowState(chara, chara.RunningFlows()[1]), c.b) << name;
        EXPECT_EQ(FlowState(chara, chara.RunningFlows()[2]), c.c) << name;
        EXPECT_EQ(stage.World().StageVar(1), c.wentOn) << name;
        EXPECT_EQ(chara.FlowRemovalRequested(), c.removal) << name;
    }
}

TEST(FlowOperation, AFlowStartedWhileItsStageStartRunsIsNotStartedAgain)
{
    // A stage-start flow that starts itself, and two that start each other, run once each.
    struct Case {
        const char* name;
        int otherId;   // the ID the first flow starts
    } cases[] = {{"itself", 1}, {"each other", 2}};
    // A stage-start flow runs its parallel commands inside StartFlow. Flow 1 starts itself or flow
    // 2, and flow 2 starts flow 1 back. A flow whose stage start is under way is not started
    // again, so S1 stays 1 and S2 is 1 only when flow 2 ran. S3 shows flow 1 went on past the
    // operation.
    for (const Case& c : cases) {
        FlowStageFixture stage;
        stage.World().ResetStageVars();
        stage.SetFlows({FlowWithId(1, TRIGGER_BEFORE_STAGE,
                                   {StageVarIncrement(1, 1), FlowOperation(0, 2, c.otherId), StageVarIncrement(3, 1)}),
                        FlowWithId(2, TRIGGER_BEFORE_STAGE, {StageVarIncrement(2, 1), FlowOperation(0, 2, 1)})});
        cChara& chara = stage.Chara();
        StartFlow(qbtest::SmallWorldFlows(), chara.RunningFlows()[0], chara);
        EXPECT_EQ(stage.World().StageVar(1), 1) << c.name;
        EXPECT_EQ(stage.World().StageVar(2), c.otherId == 2 ? 1 : 0) << c.name;
        EXPECT_EQ(stage.World().StageVar(3), 1) << c.name;
        EXPECT_EQ(chara.RunningFlows()[0].m_bRunning, 0) << c.name;
        EXPECT_EQ(chara.RunningFlows()[1].m_bRunning, 0) << c.name;
    }
}

TEST(FlowOperation, TheRestOfTheStepStillActsOnTheFlowThatStartedAStageStartFlow)
{
    // B starts the stage-start flow D, whose commands run at once, then pauses "this flow":
    // that is B, not D.
    FlowStageFixture stage;
    stage.World().ResetStageVars();
    // Flow 0 starts stage-start flow 9, whose increment of S2 runs at once. Then its target-0
    // pause acts on flow 0 itself.
    stage.SetFlows({FlowWithId(0, TRIGGER_NONE,
                               {FlowOperation(0, 2, 9), FlowOperation(2, 0, 0), StageVarIncrement(1, 0)}),
                    FlowWithId(9, TRIGGER_BEFORE_STAGE, {StageVarIncrement(2, 1)})});
    cChara& chara = stage.Chara();
    cRunningFlow& running = chara.RunningFlows()[0];
    StartFlow(qbtest::SmallWorldFlows(), running, chara);
    StepFlow(qbtest::SmallWorldFlows(), running, chara);
    EXPECT_EQ(stage.World().StageVar(2), 1);
    EXPECT_EQ(running.m_bPaused, 1);
    EXPECT_EQ(chara.RunningFlows()[1].m_bPaused, 0);
    // The pause aborted flow 0's step, so its increment of S1 never ran.
    EXPECT_EQ(stage.World().StageVar(1), 0);
    // After the nested start the context's current flow is flow 0 again, which is why the pause
    // found it.
    EXPECT_EQ(stage.World().FlowContext().CurFlow(), &running);
}

TEST(StageClearCommand, NamesTheNextStageAndStoresTheMapPositionAndTheNextStart)
{
    // Before: next stage 55, part 3 of its series, map (7, 8) walking state 2, a start
    // override (9, 9, 9). The world map is 20 x 10; player 1 faces `facing`.
    struct Case {
        const char* name;
        int params[9];
        int facing;
        int next, mapX, mapY, mapState, override, column, row, direction;
    } cases[] = {
        {"the next stage; no override", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 4, 7, 8, 2, 0, 9, 9, 9},
        {"a stage by number", {1, 12, 0, 0, 0, 0, 0, 0, 0}, 0, 12, 7, 8, 2, 0, 9, 9, 9},
        {"the world cleared", {2, 12, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 7, 8, 2, 0, 9, 9, 9},
        {"an unknown choice keeps it", {3, 12, 0, 0, 0, 0, 0, 0, 0}, 0, 55, 7, 8, 2, 0, 9, 9, 9},
        {"map x 99 on a map 20 wide", {0, 0, 1, 99, 3, 0, 0, 0, 0}, 0, 4, 19, 3, 0, 0, 9, 9, 9},
        {"map y at the height", {0, 0, 1, 5, 10, 0, 0, 0, 0}, 0, 4, 5, 9, 0, 0, 9, 9, 9},
        {"a negative map position as given", {0, 0, 1, -4, -1, 0, 0, 0, 0}, 0, 4, -4, -1, 0, 0, 9, 9, 9},
        {"a start facing left", {0, 0, 0, 0, 0, 1, 3, 4, 0}, 1, 4, 7, 8, 2, 1, 3, 4, 0},
        {"a start facing right", {0, 0, 0, 0, 0, 1, 3, 4, 1}, 0, 4, 7, 8, 2, 1, 3, 4, 1},
        {"player 1's facing, right", {0, 0, 0, 0, 0, 1, 3, 4, 2}, 1, 4, 7, 8, 2, 1, 3, 4, 1},
        {"player 1's facing, left", {0, 0, 0, 0, 0, 1, 3, 4, 2}, 0, 4, 7, 8, 2, 1, 3, 4, 0},
    };
    // params[0] chooses the next stage. 0 takes the series number plus one (3 gives 4), 1 takes
    // params[1], 2 gives 0, and any other value keeps 55. With params[2] = 1 the map position
    // comes from params[3] and params[4], clamped to width - 1 and height - 1 (99 to 19, 10 to 9)
    // but kept when negative, and the map state becomes 0.
    for (const Case& c : cases) {
        FlowStageFixture stage;
        qbtest::cRestore<cWorldMapData> map(g_WorldMapData);
        g_WorldMapData.m_nWidth = 20;
        g_WorldMapData.m_nHeight = 10;
        stage.AddPlayerOne().Face(c.facing);
        stage.World().m_nNextStage = 55;
        g_SaveData.m_nSeriesNumber = 3;
        g_SaveData.m_nMapX = 7;
        g_SaveData.m_nMapY = 8;
        g_SaveData.m_nMapState = 2;
        g_SaveData.m_bFollowUp = 1;
        g_SaveData.m_nFollowUpA = g_SaveData.m_nFollowUpB = g_SaveData.m_nFollowUpC = 9;
        // params[5] = 0 clears the override flag but leaves the old 9, 9, 9. With 1, params[6] and
        // params[7] are stored, and params[8] is stored as given when 0 or 1, while 2 takes player
        // one's facing.
        cCommandData command = FlowCommand(COMMAND_STAGE_CLEAR);
        command.m_Params.assign(std::begin(c.params), std::end(c.params));

        // The command returns 1 in every row.
        EXPECT_EQ(ExecCmdStageClear(stage.World().FlowContext(), stage.Chara(), command), 1) << c.name;
        EXPECT_EQ(stage.World().m_nNextStage, c.next) << c.name;
        EXPECT_EQ(g_SaveData.m_nMapX, c.mapX) << c.name;
        EXPECT_EQ(g_SaveData.m_nMapY, c.mapY) << c.name;
        EXPECT_EQ(g_SaveData.m_nMapState, c.mapState) << c.name;
        EXPECT_EQ(g_SaveData.m_bFollowUp, c.override) << c.name;
        EXPECT_EQ(g_SaveData.m_nFollowUpA, c.column) << c.name;
        EXPECT_EQ(g_SaveData.m_nFollowUpB, c.row) << c.name;
        EXPECT_EQ(g_SaveData.m_nFollowUpC, c.direction) << c.name;
    }
}

TEST(StageClearCommand, TheNextStageAfterTheLastNumberWraps)
{
    FlowStageFixture stage;
    g_SaveData.m_nSeriesNumber = INT_MAX;
    cCommandData command = FlowCommand(COMMAND_STAGE_CLEAR);
    ExecCmdStageClear(stage.World().FlowContext(), stage.Chara(), command);
    // With the series number at INT_MAX, the next stage is asserted to come out as INT_MIN.
    EXPECT_EQ(stage.World().m_nNextStage, INT_MIN);
}

namespace {

// Stage charas of 32 x 32 with no draw offsets on the 13 x 15 stage, whose inside runs from 320
// to 736 across and 320 to 800 down, seen from scroll (320, 320).
class WarpAndTarget : public qbtest::cSmallStageTest {
protected:
    // All draw offsets are 0 and all sizes 32, so after a warp the screen rectangle is the
    // position minus the scroll of 320 (x 480 gives left 160). The right and bottom edges are x +
    // 31 and y + 31.
    cStageChara& AddChara(double x, double y, int facing)
    {
        cStageChara& chara = m_Stage.AddChara(1, 1, CharaTemplate());
        chara.m_nDrawOffsetX = chara.m_nDrawOffsetY = chara.m_nBaseDrawOffsetX = chara.m_nBaseDrawOffsetY = 0;
        chara.m_nWidth = chara.m_nHeight = chara.m_nDrawWidth = chara.m_nDrawHeight = 32;
        chara.Face(facing);
        chara.SetMoveType(chara.Flying() ? 2 : 0);   // blocks stop it
        chara.m_dX = x;
        chara.m_dY = y;
        chara.OnMovedX();
        chara.OnMovedY();
        chara.UpdateScreenRect();
        return chara;
    }
};

}  // namespace

TEST_F(WarpAndTarget, AWarpMovesTheCharaAtOnceUnlessItWouldLeaveTheStageOrStandInAWall)
{
    // The diagonal row moves one half-block of 16 dots scaled by 0.7071067811865476 on each axis.
    const double q16 = 0.7071067811865476 * 16;
    struct Case {
        const char* name;
        int mode = 0, choice = 0, distance = 0, perCopy = 0, copy = 0, coordinates = 0;
        int blockX = 0, dotX = 0, blockY = 0, dotY = 0, mirrorX = 0, mirrorY = 0;
        int facing = 1, flying = 1;
        bool target = false, wall = false;
        double x = 0, y = 0, vy = 0;
        int fixed = 0, fixedX = 0, fixedY = 0;
    } cases[] = {
        {.name = "right 2 half-blocks", .choice = 3, .distance = 2, .x = 512, .y = 480, .vy = 3},
        {.name = "forward, facing left", .choice = 0, .distance = 2, .facing = 0, .x = 448, .y = 480, .vy = 3},
        {.name = "down-right diagonal", .choice = 11, .distance = 1, .x = 480 + q16, .y = 480 + q16, .vy = 3},
        {.name = "the distance per copy", .choice = 7, .distance = 1, .perCopy = 1, .copy = 2, .x = 480, .y = 528, .vy = 3},
        {.name = "a walker lands its warp standing", .choice = 3, .distance = 2, .flying = 0, .x = 512, .y = 480, .vy = 0},
        {.name = "relative, mirrored facing right", .mode = 2, .blockX = 1, .dotX = 5, .dotY = -3, .mirrorX = 1,
         .x = 443, .y = 477, .vy = 3},
        {.name = "relative, facing left", .mode = 2, .blockX = 1, .dotX = 5, .dotY = -3, .mirrorX = 1, .facing = 0,
         .x = 517, .y = 477, .vy = 3},
        {.name = "absolute: the block, then the dots unmirrored", .mode = 2, .coordinates = 1, .blockX = 3, .dotX = 5,
         .blockY = 4, .dotY = 6, .mirrorX = 1, .mirrorY = 1, .x = 421.5, .y = 454, .vy = 3},
        {.name = "a screen point", .mode = 2, .coordinates = 2, .blockX = 3, .dotX = 4, .blockY = 1, .dotY = 18,
         .facing = 0, .x = 420, .y = 370, .vy = 3, .fixed = 1, .fixedX = 100, .fixedY = 50},
        {.name = "centred on the target, forward as the target faces", .mode = 1, .choice = 0, .distance = 1,
         .target = true, .x = 600, .y = 408, .vy = 3},
        {.name = "into a wall", .choice = 3, .distance = 2, .flying = 0, .wall = true, .x = 480, .y = 480, .vy = 3},
        {.name = "out of the stage", .choice = 2, .distance = 20, .x = 480, .y = 480, .vy = 3},
        {.name = "a screen point out of the stage is still where it is drawn", .mode = 2, .coordinates = 2,
         .blockX = -13, .dotX = 16, .x = 480, .y = 480, .vy = 3, .fixed = 1, .fixedX = 160, .fixedY = 160},
        {.name = "toward a target it does not have", .mode = 1, .choice = 3, .distance = 2, .x = 480, .y = 480, .vy = 3,
         .fixed = 1, .fixedX = 7, .fixedY = 7},
    };
    // Each row starts at (480, 480) facing right with vertical speed 3. Two half-blocks of 16 dots
    // move it to 512, or to 448 when forward is left. Choice 7 with distance 1 plus 1 per copy at
    // copy 2 moves 3 half-blocks down, to 528. Relative mode adds 32 per block plus the dots, 32 +
    // 5 = 37. That goes leftwards when mirrored and facing right (443) and rightwards when facing
    // left (517).
    for (const Case& c : cases) {
        // Cleared per row, so only this row's target and chara are on the stage.
        World().Charas().clear();
        // The wall: the solid blocks from column 16 (x 512) on, as the stage answers for them.
        World().m_InSolid = [wall = c.wall](const cChara& chara) { return wall && chara.m_dX >= 16 * 32; };
        cStageChara* target = nullptr;
        if (c.target) {
            target = &AddChara(600, 400, 0);
            target->m_nDrawWidth = 64;
            target->m_nDrawHeight = 48;
        }
        cStageChara& chara = AddChara(480, 480, c.facing);
        chara.SetFlying(c.flying);
        chara.m_sCopyIndex = static_cast<std::int16_t>(c.copy);
        // The speed of 3 survives every warp but the walker's, which ends it at 0.
        chara.SetVelocityY(3);
        // Off the list of the target it was placed with, onto its new target's, so that
        // whichever goes first lets go of the other.
        chara.AimAt(target);
        // Pinned at (7, 7) by an earlier warp.
        const INTRECT shown = chara.m_ScreenRect;
        // The rectangle is moved only so the pin records (7, 7), then restored; rows where the
        // warp does not move the chara expect that (7, 7) pin to remain.
        chara.m_ScreenRect.left = chara.m_ScreenRect.top = 7;
        chara.PinToScreen();
        chara.m_ScreenRect = shown;
        cCommandData command = FlowCommand(COMMAND_WARP);
        cEdMove::Create(command.m_pMove);
        cEdMove& move = *command.m_pMove;
        move.m_nMode = static_cast<BYTE>(c.mode);
        move.m_nDirection = static_cast<BYTE>(c.choice);
        move.m_nDistance = static_cast<std::int16_t>(c.distance);
        move.m_nDistancePerFactor = static_cast<std::int16_t>(c.perCopy);
        move.m_nCoordinates = static_cast<BYTE>(c.coordinates);
        move.m_nTargetBlockX = static_cast<std::int16_t>(c.blockX);
        move.m_nTargetDotX = static_cast<std::int16_t>(c.dotX);
        move.m_nTargetBlockY = static_cast<std::int16_t>(c.blockY);
        move.m_nTargetDotY = static_cast<std::int16_t>(c.dotY);
        move.m_bMirrorTargetX = static_cast<BYTE>(c.mirrorX);
        move.m_bMirrorTargetY = static_cast<BYTE>(c.mirrorY);

        // Screen point: block 3 plus 4 dots gives 100 across and block 1 plus 18 dots gives 50
        // down, so the chara lands at (420, 370), pinned there. For the target row, the target's
        // centre is (632, 424); one half-block forward as it faces left gives x 616, and the
        // 32-dot chara centred there sits at (600, 408).
        ExecCmdWarp(qbtest::SmallWorldFlows(), chara, command);
        EXPECT_DOUBLE_EQ(chara.m_dX, c.x) << c.name;
        EXPECT_DOUBLE_EQ(chara.m_dY, c.y) << c.name;
        EXPECT_DOUBLE_EQ(chara.m_dRight, c.x + 31) << c.name;
        EXPECT_DOUBLE_EQ(chara.m_dBottom, c.y + 31) << c.name;
        EXPECT_EQ(chara.m_ScreenRect.left, static_cast<int>(c.x - 320)) << c.name;
        EXPECT_EQ(chara.m_ScreenRect.top, static_cast<int>(c.y - 320)) << c.name;
        EXPECT_EQ(chara.VY(), c.vy) << c.name;
        // A wall at x 512 or a move of 20 half-blocks off the stage leaves the chara at (480,
        // 480). An off-stage screen point still pins it at its drawn (160, 160).
        EXPECT_EQ(chara.FixedScreenX(), c.fixed) << c.name;
        EXPECT_EQ(chara.FixedScreenY(), c.fixed) << c.name;
        if (c.fixed) {
            EXPECT_EQ(chara.FixedScreenLeft(), c.fixedX) << c.name;
            EXPECT_EQ(chara.FixedScreenTop(), c.fixedY) << c.name;
        }
    }
}

TEST_F(WarpAndTarget, TheTargetSettingChoosesAmongTheLayersWithTheCommandsFilters)
{
    // The chara (centre (176, 176) on the screen) sits in layer 0; layer 1 holds a far chara
    // with ID 7 and then one 80 away, layer 2 one 60 away; layer 5 is empty.
    cStageChara& chara = AddChara(480, 480, 1);
    cStageChara& far = AddChara(700, 700, 1);
    far.m_Def.m_nCharaId = 7;
    cStageChara& near1 = AddChara(560, 480, 1);
    cStageChara& near2 = AddChara(480, 420, 1);
    World().CharaLayers().At(0).push_back(&chara);
    World().CharaLayers().At(1).push_back(&far);
    World().CharaLayers().At(1).push_back(&near1);
    World().CharaLayers().At(2).push_back(&near2);
    for (cStageChara& c : World().Charas()) c.Activate(1);
    struct Case {
        const char* name;
        int params[10];
        const cChara* target;
    } cases[] = {
        {"player 1", {0}, &m_Player},
        {"itself", {1}, &chara},
        {"the nearest in layer 1", {2, 1, 0, 1}, &near1},
        {"the nearest in layer 2", {2, 2, 0, 1}, &near2},
        {"the nearest of all layers: itself", {2, 0, 1, 1}, &chara},
        {"the nearest of all layers but itself", {2, 0, 1, 1, 1}, &near2},
        {"the nearest by ID", {2, 1, 0, 1, 0, 0, 0, 0, 1, 7}, &far},
        {"the nearest of an empty layer: none", {2, 5, 0, 1}, nullptr},
        {"the first in layer 1", {3, 1}, &far},
        {"the first of all layers", {3, 0, 1}, &chara},
        {"the first of all layers but itself", {3, 0, 1, 0, 1}, &far},
        {"the first of an empty layer: none", {3, 5}, nullptr},
    };
    // params[0] picks player 1 (0), itself (1), the nearest (2) or the first (3) in layer
    // params[1]. params[2] = 1 spans all layers, params[4] = 1 skips the chara itself, and
    // params[8] = 1 keeps only ID params[9]. With near2 60 dots away and near1 80, all layers give
    // near2 once the chara is skipped.
    for (const Case& c : cases) {
        // Each row starts with no target, so a choice that finds none shows as nullptr.
        chara.AimAt(nullptr);
        cCommandData command = FlowCommand(COMMAND_SET_TARGET);
        command.m_Params.assign(std::begin(c.params), std::end(c.params));
        ExecCmdSetTarget(chara, command);
        EXPECT_EQ(chara.Target(), c.target) << c.name;
    }
}

TEST_F(WarpAndTarget, ANewTargetTakesTheCharaFromTheOldTargetsListAndListsItOnce)
{
    cStageChara& chara = AddChara(480, 480, 1);
    chara.AimAt(&m_Player);   // joining again lists it once
    cCommandData toItself = FlowCommand(COMMAND_SET_TARGET);
    toItself.m_Params[0] = 1;
    ExecCmdSetTarget(chara, toItself);
    ExecCmdSetTarget(chara, toItself);
    // Aiming at itself took the chara off player one's list, and the second aim did not add it
    // twice.
    EXPECT_TRUE(m_Player.TargetedBy().empty());
    EXPECT_EQ(chara.TargetedBy(), (cSafeVector<cChara*>{&chara}));

    cCommandData toNobody = FlowCommand(COMMAND_SET_TARGET);
    toNobody.m_Params = {2, 5, 0, 1, 0, 0, 0, 0, 0, 0};
    // The empty layer 5 gives no target, and the chara leaves its own list.
    ExecCmdSetTarget(chara, toNobody);
    EXPECT_EQ(chara.Target(), nullptr);
    EXPECT_TRUE(chara.TargetedBy().empty());
}

TEST_F(WarpAndTarget, ItemActionsTwoFiveAndSixAreTheStageClearWarpAndTargetOnTheHero)
{
    cCommandData clear = FlowCommand(COMMAND_STAGE_CLEAR);
    clear.m_nKind = 2;
    clear.m_Params[0] = 1;
    clear.m_Params[1] = 12;
    // Kind 2 runs the stage clear for the hero and returns its 1, choosing stage 12 by number.
    EXPECT_EQ(RunItemAction(qbtest::SmallWorldFlows(), m_Player, clear), 1);
    EXPECT_EQ(World().m_nNextStage, 12);

    cCommandData warp = FlowCommand(COMMAND_WARP);
    warp.m_nKind = 5;
    cEdMove::Create(warp.m_pMove);
    warp.m_pMove->m_nMode = 2;
    warp.m_pMove->m_nCoordinates = 2;
    // Kind 5 warps the hero to a screen point, returning 0 and pinning it.
    EXPECT_EQ(RunItemAction(qbtest::SmallWorldFlows(), m_Player, warp), 0);
    EXPECT_EQ(m_Player.FixedScreenX(), 1);

    cCommandData target = FlowCommand(COMMAND_SET_TARGET);
    target.m_nKind = 6;
    target.m_Params[0] = 1;
    // Kind 6 sets the hero's target, here itself.
    EXPECT_EQ(RunItemAction(qbtest::SmallWorldFlows(), m_Player, target), 0);
    EXPECT_EQ(m_Player.Target(), &m_Player);
    m_Player.AimAt(nullptr);
}
