#include <gtest/gtest.h>

#include "data/command_data.h"
#include "flow/command_table.h"
#include "flow/flow_context.h"
#include "flow/running_flow.h"
#include "graphics/standard_surfaces.h"
#include "objects/effect_playback.h"
#include "objects/stage_control.h"
#include "objects/stage_screen.h"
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

// A stage screen that records which of its operations the commands ask for.
class cRecordingScreen final : public cStageScreen {
public:
    void ClearPictures() override { m_Asked.push_back("clear pictures"); }
    int FindPicture(int) const override { return -1; }
    void RemovePicture(int) override { m_Asked.push_back("remove picture"); }
    DDSURFACEDATA* LoadPictureSurface(int, const char*, int) override { return nullptr; }
    int InsertPicture(int, cPicture) override { return 0; }
    void RemovePictureBySerial(int) override {}
    void BuildSightMask() override { m_Asked.push_back("sight mask"); }
    cEffectPlayback& ScreenEffect() override
    {
        m_Asked.push_back("screen effect");
        return m_Effect;
    }
    void SetScreenColor(int red, int, int, int, int, int, int, int) override
    {
        m_Asked.push_back("screen colour " + std::to_string(red));
    }

    std::vector<std::string> m_Asked;
    cEffectPlayback m_Effect;
};

}  // namespace

// A command asks the control of the context it is run with, never the stage its chara stands
// in: run with a control of their own, the stage's result, next stage and wait stay as they were.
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
        qbtest::cSmallWorld& scene = stage.World();
        scene.m_Wait = WAITSTATE{};
        cRecordingControl control;
        control.m_nQuitRequest.store(c.quit);
        cFlowContext context(control, scene);
        cCommandData command = FlowCommand(c.kind);
        for (std::size_t i = 0; i < c.params.size() && i < command.m_Params.size(); ++i)
            command.m_Params.At(static_cast<int>(i)) = c.params[i];
        cFlowCommandEntry entry;
        entry.Bind(&command);

        DispatchFlowCommand(context, stage.Chara(), entry);

        EXPECT_EQ(control.m_nResult, c.result) << c.what;
        EXPECT_EQ(control.m_NextStages, c.next) << c.what;
        EXPECT_EQ(control.m_nWaits, c.waits) << c.what;
        EXPECT_EQ(control.m_LastWait.nFrames, c.waitFrames) << c.what;
        EXPECT_EQ(scene.m_nResult, 0) << c.what;
        EXPECT_EQ(scene.m_nNextStage, 0) << c.what;
        EXPECT_EQ(scene.m_Wait.nFrames, 0) << c.what;
    }
}

// The screen commands, and a code or status command that changes player 1's sight, ask the
// screen of the context they are run with: the stage's own pictures, effect, colour and sight
// mask are left as they were.
TEST(FlowContext, ScreenCommandsAskTheScreenTheyAreRunWith)
{
    struct Case {
        const char* what;
        int kind;
        std::vector<int> params;
        const char* code;
        std::vector<std::string> asked;
    } cases[] = {
        {"screen colour", COMMAND_SCREEN_COLOR, {200, 0, 0, 50, 0, 10, 0, 1}, "", {"screen colour 200"}},
        {"screen effect", COMMAND_SCREEN_EFFECT, {0, 0, 0}, "", {"screen effect"}},
        {"every picture removed", COMMAND_PICTURE, {0}, "", {"clear pictures"}},
        {"player 1's sight by code", COMMAND_CODE, {}, "my.sight = 3", {"sight mask"}},
        {"another value by code", COMMAND_CODE, {}, "my.v1 = 3", {}},
        // Status 8 is the sight; set (operator 0) to the constant 2.
        {"player 1's sight by the status command", COMMAND_STATUS, {0, 0, 0, 0, 8, 0, 0, 2}, "", {"sight mask"}},
    };
    for (const Case& c : cases) {
        FlowStageFixture stage;
        qbtest::cSmallWorld& scene = stage.World();
        scene.m_lpPlayerOne = &stage.Chara();
        stage.Chara().m_Def.m_nSightShape = 1;
        qbtest::cNoStageControl control;
        cRecordingScreen screen;
        cFlowContext context(control, screen);
        cCommandData command = FlowCommand(c.kind);
        for (std::size_t i = 0; i < c.params.size() && i < command.m_Params.size(); ++i)
            command.m_Params.At(static_cast<int>(i)) = c.params[i];
        command.m_strCode = c.code;
        cFlowCommandEntry entry;
        entry.Bind(&command);
        const int sceneEffect = scene.ScreenEffect().m_nId;
        const int maskWidth = g_StdSurface[kSightMask].nWidth;

        DispatchFlowCommand(context, stage.Chara(), entry);

        EXPECT_EQ(screen.m_Asked, c.asked) << c.what;
        EXPECT_EQ(scene.ScreenEffect().m_nId, sceneEffect) << c.what;
        EXPECT_EQ(g_StdSurface[kSightMask].nWidth, maskWidth) << c.what;
    }
}
