// The screen-effect command: it replaces the stage's screen effect with the entry it names,
// and entry 0 stops the effect at once.
#include <gtest/gtest.h>

#include "flow/media_commands.h"
#include "flow/running_flow.h"
#include "graphics/device.h"
#include "tests/flow/flow_fixture.h"
#include "tests/graphics/graphics_fixture.h"
#include "tests/stage/chara_effects.h"

namespace {

// Builds a screen-effect command whose three parameters are, in order, the entry number, the mode
// and the loop flag.
cCommandData ScreenEffectCommand(int number, int mode, int loop)
{
    cCommandData command = FlowCommand(COMMAND_SCREEN_EFFECT);
    command.m_Params.assign({number, mode, loop});
    return command;
}

TEST(ScreenEffectCommand, StartsTheNamedEntryInItsModeReplacingTheRunningEffect)
{
    FlowStageFixture stage;
    qbtest::cCharaEffects effects;
    effects.SetScreen(1, 9, {10, 0, 90});
    effects.SetScreen(2, 13, {10, 1, 60});
    // A reference to the stage's single playback, so each check below reads the state left by the
    // latest command rather than a copy.
    const cEffectPlayback& playing = stage.World().ScreenEffect();

    // Through a flow, as a game runs it.
    stage.SetFlows({FlowOf(TRIGGER_NONE, {ScreenEffectCommand(1, 1, 1)})});
    cRunningFlow& running = stage.Chara().RunningFlows()[0];
    StartFlow(qbtest::SmallWorldFlows(), running, stage.Chara());
    StepFlow(qbtest::SmallWorldFlows(), running, stage.Chara());
    EXPECT_EQ(playing.m_nId, 1);
    EXPECT_EQ(playing.m_nMode, 1);
    EXPECT_EQ(playing.m_bLoop, 1);
    // Entry 1 was set up with 90 as its last setting, and the flow asked for mode 1.
    EXPECT_EQ(playing.m_dValue, 90) << "played in reverse, from its end";

    struct CASE {
        int number;
        int id;
        double value;
    } cases[] = {
        {2, 2, 1},
        {65536 + 1, 1, 0},   // only the number's low 16 bits count
        {0, 0, 0},
    };
    // Each case calls the handler directly, without a flow. In mode 0 a replacing effect starts at
    // its own start value, so 65536 + 1 masks to entry 1 and restarts it at 0. Number 0 clears the
    // id.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.number);
        cCommandData command = ScreenEffectCommand(c.number, 0, 0);
        ExecCmdRunScreenEffect(stage.World().FlowContext(), stage.Chara(), command);
        EXPECT_EQ(playing.m_nId, c.id);
        EXPECT_EQ(playing.m_nMode, 0);
        EXPECT_EQ(playing.m_bLoop, 0);
        EXPECT_EQ(playing.m_dValue, c.value);
    }
}

using ScreenEffectCommandOnDirect3D = qbtest::cGraphicsTest;

TEST_F(ScreenEffectCommandOnDirect3D, NumberZeroReturnsDrawingToTheRealBackBufferAtOnce)
{
    ASSERT_TRUE(Init({TRUE, 32, 1}));
    {
        FlowStageFixture stage;
        qbtest::cCharaEffects effects;
        effects.SetScreen(1, 9, {10, 0, 90});
        // Forces drawing off screen before any effect starts, so the checks can see which command
        // changes the flag.
        DDSetVirBackBuffer(TRUE);
        cCommandData start = ScreenEffectCommand(1, 0, 0);
        ExecCmdRunScreenEffect(stage.World().FlowContext(), stage.Chara(), start);
        EXPECT_TRUE(lpDTCon->bVirBackBuffer) << "a new effect keeps drawing off screen";
        cCommandData stop = ScreenEffectCommand(0, 0, 0);
        ExecCmdRunScreenEffect(stage.World().FlowContext(), stage.Chara(), stop);
        EXPECT_FALSE(lpDTCon->bVirBackBuffer);
    }
}

}  // namespace
