/*
 * These tests check when a chara's flows start on a trigger. They cover the once-a-frame test and
 * the retest switch g_SystemData.m_bRunMarkedTriggers, one running flow per group, flows that are
 * running, paused or stopped forever, key gates with and without repeat, and whose inputs the
 * flows read. The helpers build flows with a single condition or key condition. PlayFrames copies
 * the play loop: it resets the frame flags once a frame, then in each sub-step raises
 * TRIGGER_ALWAYS and runs UpdateCommon. Starts are read by comparing each flow's m_bRunning before
 * and after the raise, so each test sets the global switch before it plays.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "flow/flow_interpreter.h"
#include "flow/running_flow.h"
#include "tests/flow/flow_fixture.h"

namespace {

// Holds when chara variable `index` equals `value`.
cConditionData CharaVariableIs(int index, int value)
{
    cConditionData condition;
    condition.m_nKind = 3;
    // The index is narrowed to 16 bits, which is how the condition stores it.
    condition.m_nVariable = static_cast<std::int16_t>(index);
    condition.m_nOperand = value;
    condition.m_nOperator = 0;
    return condition;
}

cFlowData AlwaysFlow(int group, std::initializer_list<cCommandData> commands, cConditionData condition)
{
    // The condition is added after FlowOf builds the flow, so the flow starts only in sub-steps
    // where the variable holds the value.
    cFlowData flow = FlowOf(TRIGGER_ALWAYS, commands, group);
    flow.m_Conditions.push_back(condition);
    return flow;
}

// A key condition: right held, however long.
cKeyConditionData RightHeld()
{
    cKeyConditionData key;
    // Init runs before the fields are set, so only the right key and the any-duration flag differ
    // from the defaults.
    key.Init();
    key.m_Keys[2] = 1;
    key.m_bAnyDuration = 1;
    return key;
}

// A flow start as PlayFrames sees it: the 1-based frame and sub-step, and the flow's index in
// RunningFlows. The defaulted == and the printer below let EXPECT_EQ compare and show whole
// vectors of starts.
struct STARTED {
    int frame;
    int subStep;
    int flow;

    bool operator==(const STARTED&) const = default;
};

std::ostream& operator<<(std::ostream& out, const STARTED& s)
{
    return out << "(" << s.frame << "," << s.subStep << ": " << s.flow << ")";
}

// Frames of `subSteps` sub-steps as the play frame runs them: the frame flags cleared once, then
// in each sub-step trigger 0 and the chara's update. `before` runs first in each sub-step.
std::vector<STARTED> PlayFrames(FlowStageFixture& stage, int frames, int subSteps,
                                const std::function<void(int, int)>& before)
{
    cChara& chara = stage.Chara();
    std::vector<STARTED> started;
    for (int frame = 1; frame <= frames; ++frame) {
        chara.ResetFlowFrameFlags();
        for (int subStep = 1; subStep <= subSteps; ++subStep) {
            before(frame, subStep);
            // The running flags are taken before the raise, so a flow that was already running is
            // not counted as a new start.
            std::vector<int> running;
            for (const cRunningFlow& flow : chara.RunningFlows()) running.push_back(flow.m_bRunning);
            chara.RaiseTrigger(TRIGGER_ALWAYS);
            for (std::size_t i = 0; i < running.size(); ++i) {
                // A flow counts as started only if the raise in this sub-step took it from not
                // running to running.
                if (!running[i] && chara.RunningFlows()[i].m_bRunning)
                    started.push_back({frame, subStep, static_cast<int>(i)});
            }
            // The update runs each running flow one step after the raise, so a flow whose last
            // step runs here is free to start again in a later raise.
            chara.UpdateCommon(0, false, APPROACHSCROLL{});
        }
    }
    return started;
}

}  // namespace

TEST(FlowTriggers, AFlowIsTestedOnceAFrameUnlessTheRetestSwitchIsOn)
{
    for (int retest : {0, 1}) {
        FlowStageFixture stage(4);
        // The switch is global, so each pass sets it before it builds the flows.
        g_SystemData.m_bRunMarkedTriggers = retest;
        stage.Chara().SetHp(1);
        stage.SetFlows({AlwaysFlow(0, {FlowCommand(COMMAND_WAIT, 0, 10)}, CharaVariableIs(0, 1))});
        // The condition becomes true in the second sub-step of the first frame.
        const auto started = PlayFrames(stage, 2, 4, [&](int frame, int subStep) {
            if (frame == 1 && subStep == 2) stage.Chara().SetVariable(0, 1);
        });
        // In sub-step 1 the condition fails, which marks the flow as tested. With retest off it
        // waits for the next frame's reset and starts at (2,1). With retest on it is tested again
        // at (1,2) and starts there.
        const STARTED expected = retest ? STARTED{1, 2, 0} : STARTED{2, 1, 0};
        EXPECT_EQ(started, (std::vector<STARTED>{expected})) << "retest " << retest;
    }
}

TEST(FlowTriggers, OneFlowOfAGroupRunsAtATimeAndNoneAgainInTheFrameOneStarted)
{
    struct Case {
        const char* what;
        int retest;
        int firstTenths;
        std::vector<STARTED> started;
    } cases[] = {
        // The first flow runs 4 x 6 steps and one more: it stops in frame 7, sub-step 1.
        {"retest off: the next frame", 0, 1, {{1, 1, 0}, {8, 1, 1}}},
        {"retest on: the next sub-step", 1, 1, {{1, 1, 0}, {7, 2, 1}}},
        // One step: it stops in the sub-step it started, but its group stays taken that frame.
        {"retest on, stopped in its first frame", 1, 0, {{1, 1, 0}, {2, 1, 1}}},
    };
    for (const Case& c : cases) {
        FlowStageFixture stage(4);
        g_SystemData.m_bRunMarkedTriggers = c.retest;
        stage.Chara().SetHp(1);
        // Flow 0 can start only while variable 0 is 0, so only at (1,1). Flow 1 shares group 1 and
        // waits for the group to free. Flow 2 needs variable 1 to be 1, which never happens, so no
        // case expects it.
        stage.SetFlows({AlwaysFlow(1, {FlowCommand(COMMAND_WAIT, 0, c.firstTenths), FlowCommand(COMMAND_WAIT)},
                                   CharaVariableIs(0, 0)),
                        AlwaysFlow(1, {FlowCommand(COMMAND_WAIT, 0, 10)}, CharaVariableIs(1, 0)),
                        AlwaysFlow(2, {FlowCommand(COMMAND_WAIT, 0, 100)}, CharaVariableIs(1, 1))});
        // The first flow may start only once.
        const auto started = PlayFrames(stage, 9, 4, [&](int frame, int subStep) {
            if (frame == 1 && subStep == 2) stage.Chara().SetVariable(0, 1);
        });
        // Flow 1's start follows flow 0's stop. Without retest it waits for the next frame. With
        // retest it starts in the next sub-step, unless flow 0 stopped in the frame it started,
        // which keeps the group taken until the next frame.
        EXPECT_EQ(started, c.started) << c.what;
    }
}

TEST(FlowTriggers, ARunningPausedOrStoppedForeverFlowIsNotStarted)
{
    FlowStageFixture stage;
    // Three flows answer TRIGGER_HIT_BLOCK and the fourth answers another trigger, so one raise
    // must start exactly the first three.
    stage.SetFlows({FlowOf(TRIGGER_HIT_BLOCK, {FlowCommand(COMMAND_WAIT, 0, 10)}),
                    FlowOf(TRIGGER_HIT_BLOCK, {FlowCommand(COMMAND_WAIT, 0, 10)}),
                    FlowOf(TRIGGER_HIT_BLOCK, {FlowCommand(COMMAND_WAIT, 0, 10)}),
                    FlowOf(TRIGGER_DAMAGED, {FlowCommand(COMMAND_WAIT, 0, 10)})});
    cChara& chara = stage.Chara();
    g_SystemData.m_bRunMarkedTriggers = 1;
    chara.RaiseTrigger(TRIGGER_HIT_BLOCK);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(chara.RunningFlows()[static_cast<std::size_t>(i)].m_bRunning, 1);
    EXPECT_EQ(chara.RunningFlows()[3].m_bRunning, 0);

    // The frame flags are reset and flow 0 is stepped once, so that its step count would show a
    // restart.
    chara.ResetFlowFrameFlags();
    cRunningFlow& running = chara.RunningFlows()[0];
    StepFlow(qbtest::SmallWorldFlows(), running, chara);
    chara.RunningFlows()[1].Pause();
    chara.RunningFlows()[1].Stop(chara);   // stopping a paused flow leaves it paused
    chara.RunningFlows()[2].StopForever(chara);
    // At this raise, flow 0 is running, flow 1 is paused and stopped, and flow 2 is stopped
    // forever. None of them may be started.
    chara.RaiseTrigger(TRIGGER_HIT_BLOCK);
    EXPECT_EQ(running.m_nSteps, 1);   // not restarted
    EXPECT_EQ(chara.RunningFlows()[1].m_bRunning, 0);
    // A flow stopped forever keeps its running flag but is not restarted.
    EXPECT_EQ(chara.RunningFlows()[2].m_bRunning, 1);
    EXPECT_EQ(chara.RunningFlows()[2].m_bStoppedForever, 1);
    // Once resumed, the stopped flow 1 is startable again and the next raise starts it.
    chara.RunningFlows()[1].Resume();
    chara.RaiseTrigger(TRIGGER_HIT_BLOCK);
    EXPECT_EQ(chara.RunningFlows()[1].m_bRunning, 1);
}

TEST(FlowTriggers, TheKeyGateOpensWhenTheKeysStartToMatchUnlessTheyMayRepeat)
{
    for (int repeat : {0, 1}) {
        FlowStageFixture stage;
        g_SystemData.m_bRunMarkedTriggers = 1;
        cFlowData flow = FlowOf(TRIGGER_HIT_BLOCK, {FlowCommand(COMMAND_WAIT)}, 3);
        flow.m_KeyConditions.push_back(RightHeld());
        flow.m_bKeyRepeat = static_cast<BYTE>(repeat);
        stage.SetFlows({flow});
        cChara& chara = stage.Chara();
        cInput& input = stage.Inputs()[0];
        input.ResetKeyHistories();
        std::vector<int> starts;
        // Each pass is one frame: the direction is recorded in the key history, and the frame
        // flags are reset before the raise.
        for (int direction : {0, 2, 2, 2, 0, 2}) {
            input.m_wDirection = static_cast<WORD>(direction);
            input.RecordKeyHistories();
            // The running flag is cleared by hand each frame, so whether the flow starts depends
            // only on the key gate, not on the flow still running.
            chara.RunningFlows()[0].m_bRunning = 0;
            chara.ResetFlowFrameFlags();
            chara.RaiseTrigger(TRIGGER_HIT_BLOCK);
            starts.push_back(chara.RunningFlows()[0].m_bRunning);
        }
        // Without repeat, the gate opens only on frames where the held key begins to match: the
        // second frame, and the last frame after the release. With repeat, it opens on every frame
        // the key is held.
        const std::vector<int> expected = repeat ? std::vector<int>{0, 1, 1, 1, 0, 1} : std::vector<int>{0, 1, 0, 0, 0, 1};
        EXPECT_EQ(starts, expected) << "repeat " << repeat;
        // The start key is the one recorded at the last start, the right key.
        EXPECT_EQ(chara.RunningFlows()[0].m_nStartKey, 2);
    }
}

TEST(FlowTriggers, KeysStillHeldKeepAnAlwaysFlowsGroupBusyForTheUpdate)
{
    FlowStageFixture stage;
    cFlowData flow = FlowOf(TRIGGER_ALWAYS, {FlowCommand(COMMAND_WAIT)}, 4);
    flow.m_KeyConditions.push_back(RightHeld());
    stage.SetFlows({flow});
    cChara& chara = stage.Chara();
    chara.SetHp(1);
    cInput& input = stage.Inputs()[0];
    input.ResetKeyHistories();
    input.m_wDirection = DIR_RIGHT;
    input.RecordKeyHistories();
    chara.RaiseTrigger(TRIGGER_ALWAYS);
    EXPECT_EQ(chara.RunningFlows()[0].m_bRunning, 1);
    // The flow's single WAIT step ends it in this update, which frees group 4.
    chara.UpdateCommon(0, false, APPROACHSCROLL{});   // one step: the flow ends, its group frees
    EXPECT_EQ(chara.GroupStarted(4), 0);

    chara.ResetFlowFrameFlags();
    input.RecordKeyHistories();
    chara.RaiseTrigger(TRIGGER_ALWAYS);
    // Right is still held, so without repeat the gate stays shut and the flow does not start. Its
    // group is still marked started and ended for this update.
    EXPECT_EQ(chara.RunningFlows()[0].m_bRunning, 0);
    EXPECT_EQ(chara.GroupStarted(4), 1);
    EXPECT_EQ(chara.GroupEnded(4), 1);
    EXPECT_EQ(chara.AnyGroupEnded(), 1);
    chara.UpdateCommon(0, false, APPROACHSCROLL{});
    // The update clears the group's started mark again.
    EXPECT_EQ(chara.GroupStarted(4), 0);
}

TEST(FlowTriggers, FlowsReadTheInputsTheyAreHandedPlayerOnesKeysAndTheirHerosStartKey)
{
    // Player 1 holds right, player 2 left; the flows are handed these, not the program's.
    cSafeVector<cInput> inputs(2);
    for (int player : {0, 1}) {
        cInput& input = inputs[static_cast<std::size_t>(player)];
        input.ResetKeyHistories();
        input.m_wDirection = player == 0 ? DIR_RIGHT : DIR_LEFT;
        input.RecordKeyHistories();
    }
    qbtest::cNoStageControl control;
    qbtest::cNoStageScreen screen;
    // The interpreter is built over these two inputs and stub control and screen. Each case raises
    // the trigger through it rather than through the chara, so these inputs are the ones read.
    cFlowInterpreter flows(inputs, control, screen);
    struct Case {
        const char* what;
        int kind;        // 0 a hero
        int player;      // the hero's player slot
        bool keyed;      // the flow waits for right held
        int startKey;    // 1 left, 2 right
    } cases[] = {
        {"a stage chara: player 1's keys", 1, 1, false, 2},
        {"a stage chara's key condition: player 1's", 1, 0, true, 2},
        {"player 2's hero starts with its own key", 0, 1, false, 1},
        {"its key conditions still read player 1's", 0, 1, true, 1},
        {"player 1's hero", 0, 0, true, 2},
    };
    for (const Case& c : cases) {
        FlowStageFixture stage;
        cFlowData flow = FlowOf(TRIGGER_HIT_BLOCK, {FlowCommand(COMMAND_WAIT)});
        if (c.keyed) flow.m_KeyConditions.push_back(RightHeld());
        cChara& chara = stage.Chara();
        chara.m_nKind = c.kind;
        // The cast follows the field's own type, whatever its width.
        chara.m_Def.m_nPlayerNumber = static_cast<decltype(chara.m_Def.m_nPlayerNumber)>(c.player);
        stage.SetFlows({flow});
        flows.RaiseTrigger(chara, TRIGGER_HIT_BLOCK);
        EXPECT_EQ(chara.RunningFlows()[0].m_bRunning, 1) << c.what;
        // In every case the flow starts, because player 1 holds right. The start key comes from
        // the hero's own player slot for a hero (kind 0), and from player 1 for any other chara.
        EXPECT_EQ(chara.RunningFlows()[0].m_nStartKey, c.startKey) << c.what;
    }
}
