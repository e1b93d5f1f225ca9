/*
 * Checks how cGameManager makes, switches, runs and deletes scenes, draws the frame-rate text and
 * polls input, and checks PingPongStep on its own. SetUp installs FakeFactory, so every scene the
 * manager makes is a fake that appends new, run, dir and del tokens to g_strEvents; the tests
 * compare the order of those tokens. Frame tests swap in a manual clock so timing does not follow
 * real time. TearDown deletes the scenes before removing the factory and restores the ShowFps
 * setting it saved.
 */
#include "session/game_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/keyboard.h"
#include "platform/os/message_box.h"
#include "platform/os/timer.h"
#include "play/play_scene.h"
#include "shell/input.h"
#include "shell/key_config.h"
#include "shell/system_ini.h"
#include "shell/timing.h"
#include "tests/support/restore.h"

namespace {

// Scenes that note their making, frames (with player 1's direction when one is held) and
// deletion by type; each frame takes g_nSceneWorkMs of the clock.
std::string g_strEvents;
// Each fake Run sleeps this long; zero skips the sleep.
DWORD g_nSceneWorkMs = 0;

class cFakeScene : public cScene {
public:
    cFakeScene(int type, cSafeVector<cInput>& inputs) : cScene(inputs), m_nType(type)
    {
        g_strEvents += "new" + std::to_string(type) + " ";
    }
    ~cFakeScene() override { g_strEvents += "del" + std::to_string(m_nType) + " "; }
    void Run() override
    {
        if (m_nState < 0) m_nState = 0;
        g_strEvents += "run" + std::to_string(m_nType) + " ";
        // Only a held direction is logged, so an idle frame shows just its run token.
        if (const WORD direction = PlayerOneInput().m_wDirection) g_strEvents += "dir" + std::to_string(direction) + " ";
        if (g_nSceneWorkMs) Sleep(g_nSceneWorkMs);
    }
    int m_nType;
};

// SCENE_PLAY gets a real cPlayScene subclass bound to g_GameStageState and logged as type 4; its
// Run is not overridden.
class cFakePlayScene : public cPlayScene {
public:
    explicit cFakePlayScene(cSafeVector<cInput>& inputs) : cPlayScene(inputs, g_GameStageState) { g_strEvents += "new4 "; }
    ~cFakePlayScene() override { g_strEvents += "del4 "; }
};

bool g_bFailAllocation = false;
cScene* FakeFactory(int type, cSafeVector<cInput>& inputs)
{
    // Null acts as a failed allocation; every other type, even an unknown one, gets a plain fake.
    if (g_bFailAllocation) return nullptr;
    if (type == SCENE_PLAY) return new cFakePlayScene(inputs);
    return new cFakeScene(type, inputs);
}

class GameManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_strEvents.clear();
        g_bFailAllocation = false;
        g_nSceneWorkMs = 0;
        SetSceneFactory(FakeFactory);
        plat::SetBoxesShown(false);
        ResetTiming();
        m_nSavedShowFps = g_SystemIni.ShowFps;
    }
    void TearDown() override
    {
        m_Manager.DeleteScenes();
        SetSceneFactory(nullptr);
        SetFpsTextDrawer(nullptr);
        g_SystemIni.ShowFps = m_nSavedShowFps;
        ResetTiming();
        plat::SetClock(nullptr);
    }
    // Which scene types exist, as a string of digits.
    std::string Existing() const
    {
        std::string types;
        for (int t = 0; t < kSceneTypes; ++t)
            if (m_Manager.Scene(t)) types += static_cast<char>('0' + t);
        return types;
    }
    cGameManager m_Manager;
    int m_nSavedShowFps = 0;
};

TEST_F(GameManager, ChangeSceneKeepsOnlyTheRequestedSceneUnlessScenesAreKept)
{
    struct Case {
        std::vector<int> existing;
        int requested;
        int keep;
        const char* after;      // types that exist afterwards
        const char* events;     // deletions (in the switch's order) and the making
    } cases[] = {
        {{}, SCENE_TITLE, 0, "0", "new0 "},
        {{SCENE_TITLE}, SCENE_TITLE, 0, "0", ""},
        {{SCENE_TITLE}, SCENE_PLAY, 0, "4", "del0 new4 "},
        {{SCENE_PLAY}, SCENE_TITLE, 0, "0", "del4 new0 "},
        {{0, 1, 2, 3, 4, 5}, SCENE_OPTION, 0, "5", "del0 del2 del1 del3 del4 "},
        {{0, 1, 2, 3, 4, 5}, 6, 0, "", "del0 del2 del1 del3 del4 del5 "},
        {{0, 1, 2, 3, 4, 5}, -1, 0, "", "del0 del2 del1 del3 del4 del5 "},
        {{SCENE_TITLE, SCENE_WORLDMAP}, SCENE_STAGESELECT, 1, "013", "new3 "},
        {{SCENE_TITLE}, 6, 1, "0", ""},
        {{SCENE_WORLDMAP}, SCENE_WORLDMAP, 1, "1", ""},
    };
    // Each case first builds its scenes with keeping on, so they coexist, then clears the log so
    // only the requested switch's deletions and making are compared.
    for (const auto& c : cases) {
        m_Manager.m_bKeepScenes = 1;
        for (int type : c.existing) m_Manager.ChangeScene(type);
        g_strEvents.clear();
        m_Manager.m_bKeepScenes = c.keep;
        // Without keeping, every other scene is deleted in the order 0, 2, 1, 3, 4, 5 and the
        // requested scene is made if missing; a type outside the scenes, such as 6 or −1, leaves
        // none. With keeping, only a missing requested scene is made.
        m_Manager.ChangeScene(c.requested);
        const std::string where = "requested " + std::to_string(c.requested) + " keep " + std::to_string(c.keep);
        EXPECT_EQ(Existing(), c.after) << where;
        EXPECT_EQ(g_strEvents, c.events) << where;
        m_Manager.m_bKeepScenes = 0;
        m_Manager.DeleteScenes();
    }
}

TEST_F(GameManager, ThePlaySceneGlobalLivesAsLongAsTheScene)
{
    m_Manager.ChangeScene(SCENE_PLAY);
    // g_lpPlayScene points at the play scene only while it exists; changing away or calling
    // DeleteScenes sets it back to null.
    ASSERT_NE(g_lpPlayScene.load(), nullptr);
    EXPECT_EQ(g_lpPlayScene.load(), m_Manager.Scene(SCENE_PLAY));
    m_Manager.ChangeScene(SCENE_TITLE);
    EXPECT_EQ(g_lpPlayScene.load(), nullptr);

    m_Manager.ChangeScene(SCENE_PLAY);
    ASSERT_NE(g_lpPlayScene.load(), nullptr);
    m_Manager.DeleteScenes();
    EXPECT_EQ(g_lpPlayScene.load(), nullptr);
}

TEST_F(GameManager, DeleteScenesGoesInFieldOrder)
{
    m_Manager.m_bKeepScenes = 1;
    for (int type = 0; type < kSceneTypes; ++type) m_Manager.ChangeScene(type);
    g_strEvents.clear();
    m_Manager.DeleteScenes();
    // DeleteScenes goes 0, 1, 2, 3, 5, 4, unlike ChangeScene's order of 0, 2, 1, 3, 4, 5.
    EXPECT_EQ(g_strEvents, "del0 del1 del2 del3 del5 del4 ");
    EXPECT_EQ(Existing(), "");
}

TEST_F(GameManager, ASceneThatCannotBeAllocatedRunsNoFrame)
{
    g_bFailAllocation = true;
    m_Manager.ChangeScene(SCENE_TITLE);
    EXPECT_EQ(Existing(), "");
    m_Manager.ChangeScene(SCENE_PLAY);
    // A failed allocation leaves no scene and no play-scene pointer.
    EXPECT_EQ(g_lpPlayScene.load(), nullptr);
}

TEST_F(GameManager, AFrameSwitchesToTheCurrentSceneAndRunsIt)
{
    plat::cManualClock clock;
    plat::SetClock(&clock);
    m_Manager.m_nFps = 60;
    // It is static so the capture-less hook lambdas can reach it.
    static std::string hooks;
    hooks.clear();
    SetFrameHooks([] { hooks += "start "; }, [] { hooks += "end "; });

    // RunFrame switches to m_nScene before running it, so a new title scene is made and run in the
    // same frame.
    m_Manager.m_nScene = SCENE_TITLE;
    EXPECT_TRUE(m_Manager.RunFrame());
    EXPECT_EQ(g_strEvents, "new0 run0 ");
    m_Manager.m_nScene = SCENE_PLAY;
    g_strEvents.clear();
    EXPECT_TRUE(m_Manager.RunFrame());
    EXPECT_EQ(g_strEvents, "del0 new4 ");   // the stage-play frame itself is not built
    m_Manager.m_nScene = 9;
    g_strEvents.clear();
    EXPECT_TRUE(m_Manager.RunFrame());
    // An unknown scene number deletes the play scene and runs nothing, but the hooks still wrap
    // the frame.
    EXPECT_EQ(g_strEvents, "del4 ");
    // Three frames, each bracketed by one start call and one end call.
    EXPECT_EQ(hooks, "start end start end start end ");

    SetFrameHooks(nullptr, nullptr);
    plat::SetClock(nullptr);
}

TEST_F(GameManager, TheFrameRateTextFollowsShowFpsAndItsAverageComesEvery16Frames)
{
    plat::cManualClock clock;
    plat::SetClock(&clock);
    static std::vector<std::string> s_Drawn;
    s_Drawn.clear();
    // Each drawn text is recorded together with the ShowFps value passed to the drawer.
    SetFpsTextDrawer([](int showFps, const char* text) { s_Drawn.push_back(std::to_string(showFps) + " " + text); });
    m_Manager.m_nFps = 60;
    m_Manager.m_nScene = SCENE_TITLE;
    g_nSceneWorkMs = 5;

    // Frames of a second not yet full count 0; the work time is 5 ms a frame, and its average
    // is published once 16 frames with the text switched on have filled the ring.
    struct Step { int showFps; int frames; const char* text; } steps[] = {
        {0, 8, nullptr},                // nothing drawn, the ring untouched
        {2, 15, "2 FPS 0( 0)"},
        {1, 1, "1 FPS 0( 5)"},
        {1, 3, "1 FPS 0( 5)"},
    };
    // The 15 frames at ShowFps 2 leave the ring one short, so the 16th frame, drawn at ShowFps 1,
    // is the first to show 5; the 8 frames at ShowFps 0 never entered the ring.
    for (const auto& step : steps) {
        g_SystemIni.ShowFps = step.showFps;
        s_Drawn.clear();
        for (int i = 0; i < step.frames; ++i) ASSERT_TRUE(m_Manager.RunFrame());
        // A step with text expects one identical entry per frame; ShowFps 0 expects none.
        const std::vector<std::string> expected(step.text ? step.frames : 0, step.text ? step.text : "");
        EXPECT_EQ(s_Drawn, expected) << "ShowFps " << step.showFps;
    }
}

TEST_F(GameManager, AFramePollsThePlayersInputsItOwnsAndHandsThemToItsScenes)
{
    plat::cManualClock clock;
    plat::SetClock(&clock);
    m_Manager.m_nFps = 60;
    qbtest::cRestore<KEYCONFIG> keyConfig{g_KeyConfig};
    g_KeyConfig.bUse = 0;   // the fixed keys

    m_Manager.m_nScene = SCENE_TITLE;
    // Right is held for the first frame only, giving dir2 there and no direction on the second
    // frame.
    plat::SetKeyState(VK_RIGHT, true);
    EXPECT_TRUE(m_Manager.RunFrame());
    plat::SetKeyState(VK_RIGHT, false);
    EXPECT_TRUE(m_Manager.RunFrame());
    EXPECT_EQ(g_strEvents, "new0 run0 dir2 run0 ");
    ASSERT_EQ(m_Manager.Inputs().size(), 1u);   // player 1, the only one polled
    ASSERT_NE(m_Manager.Scene(SCENE_TITLE), nullptr);
    // The scene holds the manager's own input list, not a copy.
    EXPECT_EQ(&m_Manager.Scene(SCENE_TITLE)->Inputs(), &m_Manager.Inputs());

    plat::SetClock(nullptr);
}

TEST_F(GameManager, ThePollReadsTheSystemKeysIntoPlayerOnesInputWhicheverKeysGiveTheWords)
{
    struct Case { std::vector<int> keys; WORD systemKeys; } cases[] = {
        {{}, 0},
        {{VK_SPACE}, SYSKEY_PAUSE},
        {{VK_F1}, SYSKEY_SAVE_REPLAY},
        {{VK_F2, 'Z'}, SYSKEY_SAVE_PREVIOUS_REPLAY},
        {{VK_F3, VK_SPACE}, SYSKEY_RANKING_NAME | SYSKEY_PAUSE},
        {{VK_F1 + 3, VK_RETURN}, 0},   // F4 and Return are none of them
    };
    qbtest::cRestore<KEYCONFIG> keyConfig{g_KeyConfig};
    for (int configured : {0, 1}) {
        // Both key setups start from the defaults, so the expected words must hold whether bUse
        // picks the configured keys or the fixed ones.
        DefaultKeyConfig(g_KeyConfig);
        g_KeyConfig.bUse = configured;
        for (const Case& c : cases) {
            plat::ClearKeyStates();
            for (int key : c.keys) plat::SetKeyState(key, true);
            // PollInput is called directly, outside any frame, and writes into player one's entry.
            m_Manager.PollInput(m_Manager.Inputs());
            EXPECT_EQ(m_Manager.Inputs().At(0).m_wSystemKeys, c.systemKeys) << configured << " " << c.keys.size();
        }
    }
    // Keys are released so no later test sees them held.
    plat::ClearKeyStates();
}

TEST(PingPongStep, BouncesBetweenItsLimits)
{
    // With limits 0 and 255, rising from 245 by 10 reaches 255 and turns without moving, just as
    // 250 does; falling from 10 by 10 reaches 0, turns and reports a cycle; a step of 0 neither
    // moves nor turns.
    struct Case { int value, falling, step; int newValue, newFalling; bool cycle; } cases[] = {
        {0, 0, 10, 10, 0, false},      // rising
        {250, 0, 10, 250, 1, false},   // would reach the top: turns, value kept
        {245, 0, 10, 245, 1, false},
        {100, 1, 10, 90, 1, false},    // falling
        {10, 1, 10, 10, 0, true},      // would reach the bottom: a full cycle
        {5, 1, 10, 5, 0, true},
        {100, 0, 0, 100, 0, false},    // step 0 stays put
        {100, 1, 0, 100, 1, false},
    };
    for (const auto& c : cases) {
        int value = c.value, falling = c.falling;
        EXPECT_EQ(PingPongStep(value, falling, c.step, 0, 255), c.cycle) << c.value << "/" << c.falling;
        EXPECT_EQ(value, c.newValue) << c.value << "/" << c.falling;
        EXPECT_EQ(falling, c.newFalling) << c.value << "/" << c.falling;
    }
}

}  // namespace
