#include <gtest/gtest.h>

#include "data/command_data.h"
#include "flow/command_table.h"
#include "flow/flow_context.h"
#include "flow/running_flow.h"
#include "objects/stage_control.h"
#include "tests/flow/flow_fixture.h"

namespace {

// A stage control that records what the commands ask of it.
class cRecordingControl final : public cStageControl {
public:
    void RequestNextStage(int stage) override { m_NextStages.push_back(stage); }
    void WaitInModalLoop() override
    {
        ++m_nWaits;
        m_LastWait = m_Wait;
    }

    std::vector<int> m_NextStages;
    int m_nWaits = 0;
    WAITSTATE m_LastWait;
};

}  // namespace

// A command asks the control of the context it is run with, never the stage its chara stands
// in: run with a control of their own, the scene's result, next stage and wait stay as they were.
TEST(FlowContext, CommandsAskTheControlTheyAreRunWithNotTheirCharasStage)
{
    struct Case {
        const char* what;
        int kind;
        std::vector<int> params;
        int quit;             // the control's quit request
        int result;           // the control's result afterwards
        std::vector<int> next;
        int waits;
        int waitFrames;       // of the wait the loop ran by
    } cases[] = {
        {"stage clear to stage 7", COMMAND_STAGE_CLEAR, {1, 7, 0, 0, 0, 0}, 0, 1, {7}, 0, 0},
        {"stage clear without a next stage", COMMAND_STAGE_CLEAR, {2, 0, 0, 0, 0, 0}, 0, 1, {0}, 0, 0},
        {"game wait of 2 tenths", COMMAND_GAME_WAIT, {2}, 0, 0, {}, 1, 12},
        {"game wait while closing", COMMAND_GAME_WAIT, {2}, 1, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        FlowStageFixture stage;
        cPlayScene& scene = stage.Scene();
        scene.m_Wait = WAITSTATE{};
        cRecordingControl control;
        control.m_nQuitRequest.store(c.quit);
        cFlowContext context(control);
        cCommandData command = FlowCommand(c.kind);
        for (std::size_t i = 0; i < c.params.size() && i < command.m_Params.size(); ++i)
            command.m_Params.At(static_cast<int>(i)) = c.params[i];
        cFlowCommandEntry entry;
        entry.m_lpCommand = &command;

        DispatchFlowCommand(context, stage.Chara(), entry);

        EXPECT_EQ(control.m_nResult, c.result) << c.what;
        EXPECT_EQ(control.m_NextStages, c.next) << c.what;
        EXPECT_EQ(control.m_nWaits, c.waits) << c.what;
        EXPECT_EQ(control.m_LastWait.nFrames, c.waitFrames) << c.what;
        EXPECT_EQ(scene.m_nResult, 0) << c.what;
        EXPECT_EQ(scene.m_StageClear.m_nNextStage, 0) << c.what;
        EXPECT_EQ(scene.m_Wait.nFrames, 0) << c.what;
    }
}
