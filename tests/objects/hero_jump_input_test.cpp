// The hero's jump holds by the key in the players' inputs its world's flows are run with: the
// stage hands the inputs down with the flows, and nothing below it asks the keyboard.
#include <gtest/gtest.h>

#include "data/condition_data.h"
#include "data/stage_data.h"
#include "flow/flow_context.h"
#include "flow/movement_commands.h"
#include "flow/running_flow.h"
#include "objects/hero.h"
#include "platform/input/keyboard.h"
#include "shell/input.h"
#include "tests/stage/small_world.h"

namespace {

constexpr double kJumpSpeed = -5;

// A hero of a small world with a stage record of its own, and a jump of the key-held kind whose
// flow holds while button 1 is.
class HeroJumpInput : public ::testing::Test {
protected:
    HeroJumpInput()
    {
        m_Stage.SetSpeedLevel(1);
        m_Placement.Reset();
        m_Placement.m_nOperator = 0;
        m_Command.m_Params.assign(5, 0);
        m_Command.m_Params[0] = 1;
        m_Entry.Bind(&m_Command);
        m_Entry.m_nDuration = 8;
        m_Entry.m_dSpeed = kJumpSpeed;
        m_Condition.Init();
        m_Condition.m_Keys[11] = 1;   // button 1 held
        m_Flow.m_KeyConditions.push_back(&m_Condition);
    }
    ~HeroJumpInput() override { plat::SetKeyState('Z', false); }

    // One jump command of the flow, run as the world's interpreter runs it, for a hero just
    // spawned and standing.
    void Jump(cFlowContext& context)
    {
        m_Hero.Spawn(m_World, 1, m_Placement, 0, 0);
        m_Hero.Land(false);
        m_Entry.m_bStarted = 0;
        context.RunFlow(&m_Flow);
        FlowCmdJump(context, m_Hero, m_Entry);
        context.EndRun();
    }

    cStageData m_Stage;
    cSafeVector<cHero> m_Heroes;
    const cStageState& m_Game = g_GameStageState;
    cStageState m_State{m_Game.Database(), m_Game.SystemData(), m_Game.CommonPalette(), m_Game.WorldMap(),
                        m_Game.SaveData(), m_Stage, m_Heroes, m_Game.BlockGrid(), m_Game.Tables()};
    qbtest::cSmallWorld m_World{m_State};
    cCharaData m_Placement;
    cHero m_Hero;
    cCommandData m_Command;
    cFlowCommandEntry m_Entry;
    cKeyConditionData m_Condition;
    cRunningFlow m_Flow;
};

}  // namespace

TEST_F(HeroJumpInput, RisesOnlyWhileTheInputsItsFlowsAreRunWithHoldTheKey)
{
    struct Case {
        const char* name;
        WORD buttons;        // player 1's buttons in the world's inputs this frame
        bool keyboardDown;   // button 1's key down on the keyboard
        bool rises;
    } cases[] = {
        {"button 1 in the inputs, the keyboard idle", BUTTON_DECIDE, false, true},
        {"button 1 only on the keyboard", 0, true, false},
        {"another button in the inputs", BUTTON_CANCEL, true, false},
    };
    for (const Case& c : cases) {
        cInput& input = m_World.Inputs().At(0);
        input.m_wButton = c.buttons;
        input.RecordKeyHistories();
        plat::SetKeyState('Z', c.keyboardDown);
        Jump(m_World.FlowContext());
        EXPECT_EQ(m_Hero.VY(), c.rises ? kJumpSpeed : 0) << c.name;
        EXPECT_EQ(m_Entry.m_bStarted, c.rises ? 1 : 0) << c.name;
    }
}

TEST_F(HeroJumpInput, AContextWithoutInputsHoldsNoKey)
{
    qbtest::cNoStageControl control;
    qbtest::cNoStageScreen screen;
    cFlowContext context(control, screen);
    plat::SetKeyState('Z', true);
    Jump(context);
    EXPECT_EQ(m_Hero.VY(), 0);
    EXPECT_EQ(m_Entry.m_bStarted, 0);
}
