// The frame every front-end scene runs: player 1's input filtered for menus (the direction
// repeat, then the scene's one-shot buttons), Init once on the first frame, then the handler
// of the current state.
#include "session/scene.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/input.h"

namespace {

// Notes Init and, in each state, the input words the state sees.
class cNotingScene : public cScene {
public:
    cNotingScene(cSafeVector<cInput>& inputs, WORD oneShotButtons) : cScene(inputs), m_wOneShotButtons(oneShotButtons)
    {
        m_States = {static_cast<STATEHANDLER>(&cNotingScene::StateFirst),
                    static_cast<STATEHANDLER>(&cNotingScene::StateSecond)};
    }
    void Run() override { RunFrontEndFrame(m_wOneShotButtons); }
    void Init() override { m_strNotes += "init "; }
    void StateFirst()
    {
        Note("first");
        m_nState = 1;
    }
    void StateSecond() { Note("second"); }

    std::string m_strNotes;

private:
    void Note(const char* state)
    {
        const cInput& input = PlayerOneInput();
        m_strNotes += std::string(state) + " " + std::to_string(input.m_wDirection) + "/" +
                      std::to_string(input.m_wButton) + " ";
    }
    WORD m_wOneShotButtons;
};

// Right, decide and the ranking view (button 4) held for `frames` frames in the inputs the
// scene was made with, as polling leaves them at the start of each frame.
std::string HoldFor(cNotingScene& scene, int frames, WORD direction = DIR_RIGHT)
{
    for (int frame = 0; frame < frames; ++frame) {
        cInput& input = scene.Inputs().At(0);
        input.m_wDirection = direction;
        input.m_wButton = 1 | 4;
        scene.Run();
    }
    return scene.m_strNotes;
}

// Player 1's input as the start-up leaves it.
cSafeVector<cInput> FreshInputs()
{
    cSafeVector<cInput> inputs(1);
    inputs.At(0).SetRepeat(18, 6);
    return inputs;
}

class SceneFrame : public ::testing::Test {
protected:
    cSafeVector<cInput> m_Inputs = FreshInputs();
};

TEST_F(SceneFrame, InitRunsOnceOnTheFirstFrameBeforeTheFirstState)
{
    cNotingScene scene(m_Inputs, 3);
    EXPECT_EQ(scene.m_nState, -1);
    HoldFor(scene, 3);
    EXPECT_EQ(scene.m_strNotes.find("init "), 0u);
    EXPECT_EQ(scene.m_strNotes.find("init ", 1), std::string::npos);
    EXPECT_EQ(scene.m_nState, 1);
}

TEST_F(SceneFrame, TheSceneMaskDecidesWhichHeldButtonsReportOnlyOnce)
{
    // A held direction reports on its first frame and then waits for the repeat delay; a held
    // button of the mask reports on its first frame only, one outside the mask on every frame.
    cNotingScene titleLike(m_Inputs, 3);
    EXPECT_EQ(HoldFor(titleLike, 3), "init first 2/5 second 0/4 second 0/4 ");

    m_Inputs = FreshInputs();
    cNotingScene worldMapLike(m_Inputs, 15);
    EXPECT_EQ(HoldFor(worldMapLike, 3), "init first 2/5 second 0/0 second 0/0 ");
}

TEST_F(SceneFrame, EachSceneFiltersTheInputsItWasMadeWith)
{
    // Frames of two scenes by turns, each on its own player's inputs: neither sees the other's
    // keys nor disturbs the other's repeat and one-shot buttons.
    cSafeVector<cInput> otherInputs = FreshInputs();
    cNotingScene scene(m_Inputs, 3);
    cNotingScene other(otherInputs, 3);
    for (int frame = 0; frame < 2; ++frame) {
        HoldFor(scene, 1, DIR_RIGHT);
        HoldFor(other, 1, DIR_LEFT);
    }
    EXPECT_EQ(scene.m_strNotes, "init first 2/5 second 0/4 ");
    EXPECT_EQ(other.m_strNotes, "init first 1/5 second 0/4 ");
}

}  // namespace
