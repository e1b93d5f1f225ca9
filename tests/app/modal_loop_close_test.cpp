// The stage's modal loops under the harness, on real threads: the game thread runs a stage
// whose play frame starts a loop, this thread is the window thread, and the script closes the
// program. The close must end the loop, the game thread and the window's message loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_loop.h"
#include "app/harness.h"
#include "app/main_window.h"
#include "app/scene_factory.h"
#include "app/window_requests.h"
#include "data/save_data.h"
#include "data/system_data.h"
#include "platform/os/message_box.h"
#include "platform/os/messages.h"
#include "platform/os/timer.h"
#include "platform/ui/window.h"
#include "play/modal_loop.h"
#include "play/play_scene.h"
#include "play/stage_clear.h"
#include "session/game_manager.h"
#include "shell/log.h"
#include "shell/shared_flags.h"
#include "shell/thread.h"
#include "sound/direct_sound.h"
#include "tests/app/trace_lines.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/restore.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

namespace modal_loop_close_test {

// Each value picks what cLoopingStage::Run does on play frame kLoopFrame: a key wait (the chained
// one passes 1 as the fourth argument), a wait of s_nWaitFrames frames, the ranking display, a
// quit request, a failing thread start, or a message followed by the stage clear.
enum class eLoop { KeyWait, ChainedKeyWait, GameWait, Ranking, QuitBeforeStart, NoThread, MessageThenClear };

// What the play frame at kLoopFrame does.
eLoop s_Loop = eLoop::GameWait;
// The third argument of the GameWait case's m_Wait.Set; Run stores it, with s_Loop, before the
// game thread starts, and the stage reads both on that thread.
int s_nWaitFrames = 0;
// Frames 1 and 2 are plain play frames, so a loop's first trace line is frame 3; the tests index
// the trace from this value.
constexpr int kLoopFrame = 3;

// A stage whose play frames only count themselves, and whose frame kLoopFrame starts a loop.
class cLoopingStage : public cPlayScene {
public:
    using cPlayScene::cPlayScene;
    // CountFrame comes first, so Frame() already includes this frame; every other frame returns
    // without doing anything more.
    void Run() override
    {
        CountFrame();
        if (Frame() != kLoopFrame) return;
        switch (s_Loop) {
        case eLoop::KeyWait: m_Wait.Set(1, 1, 0, 0); break;
        case eLoop::ChainedKeyWait: m_Wait.Set(1, 1, 0, 1); break;
        case eLoop::GameWait: m_Wait.Set(0, 0, s_nWaitFrames, 0); break;
        // The quit request is stored before RunModalLoop; the expected trace for this case has no
        // loop=1 line, so the loop ends before its first frame.
        case eLoop::QuitBeforeStart: m_nQuitRequest.store(1); break;
        // RunModalLoop then cannot start its loop thread; this case also expects no loop lines,
        // and the close must still end the program.
        case eLoop::NoThread: FailNextThreadStart(); break;
        case eLoop::Ranking:
            // The ranking runs its own loop in RunRankingLoop after the results are sized, and it
            // returns before RunModalLoop.
            m_StageClear.SizeResults();
            RunRankingLoop(*this);
            return;
        case eLoop::MessageThenClear:
            // A flow's message, then its stage clear in the same frame: the tally would show
            // extra lives in a loop of their own.
            m_Wait.Set(1, 1, 0, 0);
            RunModalLoop(*this);
            // The message's loop has ended before the clear begins, so both happen in play frame
            // kLoopFrame.
            BeginStageClear(*this);
            return;
        }
        // The three wait cases come here with m_Wait set; QuitBeforeStart and NoThread come here
        // with their request or their failing start in place.
        RunModalLoop(*this);
    }
};

// Run installs this factory. Only SCENE_PLAY becomes a cLoopingStage over g_GameStageState, and
// every other type goes to MakeScene; TearDown puts MakeScene back.
cScene* MakeLoopingStage(int type, cSafeVector<cInput>& inputs)
{
    return type == SCENE_PLAY ? new cLoopingStage(inputs, g_GameStageState) : MakeScene(type, inputs);
}

// bEnded is whether the window thread saw WM_QUIT within the bound, and nStatus is WM_QUIT's
// wParam; nStatus stays -1 when the game thread never starts.
struct RUN {
    bool bEnded = false;
    int nStatus = -1;
    std::string strLog;
    std::vector<qbtest::TRACELINE> trace;
};

class ModalLoopClose : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sets up the temporary folder and marks this thread as the window thread before any
        // window is made; the sound table gets 17 entries, so sound 12, which the last test
        // checks, is within it.
        m_Folder.ChangeInto();
        plat::SetWindowThread();
        g_RequestActions = DefaultRequestActions();
        g_bClosing.store(0);
        g_SoundTable.resize(17);
        m_Stage.AddPlayerOne();
    }
    void TearDown() override
    {
        // Undoes what SetUp and Run change (harness, script variable, scenes, factory, sound
        // table, flags, window handle, EC log file), so the next test starts from the defaults.
        StopHarness();
        unsetenv("QUILLBRAMWOOD_SCRIPT");
        g_GameManager.DeleteScenes();
        SetSceneFactory(MakeScene);
        g_SoundTable.clear();
        g_bActive.store(0);
        g_bClosing.store(0);
        plat::SetCarriedBoxesRefused(false);
        g_hWnd.store(nullptr);
        SetEcLogFile(0, "EC_Game.txt");
    }

    // One run of the game loop on thGame under the script, this thread serving the window until
    // its WM_QUIT or the bound.
    RUN Run(eLoop loop, int closeFrame, int waitFrames = 0, const std::string& keys = "")
    {
        s_Loop = loop;
        s_nWaitFrames = waitFrames;
        // Each run uses its own files, so a later run never parses an earlier run's trace; for
        // example, a test's second run writes script2.txt and trace2.txt.
        const std::string name = "script" + std::to_string(++m_nRuns) + ".txt";
        const std::string trace = "trace" + std::to_string(m_nRuns) + ".txt";
        // The script sets a virtual clock, EC logging on, a close at closeFrame, a trace file, and
        // then the case's key lines.
        m_Folder.WriteFile(name, "clock virtual\neclog on\nclose " + std::to_string(closeFrame) + "\ntrace " + trace + "\n" + keys);
        // The script path is put in the environment before StartHarness runs.
        setenv("QUILLBRAMWOOD_SCRIPT", (m_Folder.Path() / name).c_str(), 1);
        std::string error;
        EXPECT_TRUE(StartHarness(error)) << error;
        ApplyHarnessLogSwitch();
        // The factory, the SCENE_PLAY request, the window and the active flag are all set before
        // the game thread exists.
        SetSceneFactory(MakeLoopingStage);
        g_GameManager.m_nScene = SCENE_PLAY;
        g_bClosing.store(0);
        plat::SetCarriedBoxesRefused(false);
        const HWND hWnd = plat::CreateWindowHandle(WndProc);
        g_hWnd.store(hWnd);
        g_bActive.store(1);

        RUN run;
        // If the thread does not start, or its start is not received, the run returns with bEnded
        // false and nStatus -1.
        if (!thGame.Start(GameLoop, nullptr) || !thGame.PostStartUntilReceived(false)) return run;
        MSG msg{};
        // Pumps this thread's queue, sleeping 1 ms when it is empty, until WM_QUIT arrives or the
        // bound passes; WM_QUIT itself is not dispatched.
        run.bEnded = qbtest::WaitUntil([&] { return msg.message == WM_QUIT; }, [&] {
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                Sleep(1);
                return;
            }
            if (msg.message == WM_QUIT) return;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }, qbtest::kWaitBound * qbtest::kSlowness);
        run.nStatus = static_cast<int>(msg.wParam);
        // By the time WM_QUIT arrives, the game thread's handle must already be cleared.
        EXPECT_EQ(thGame.m_hThread.load(), nullptr);
        StopHarness();
        // Points the log back at EC_Game.txt before reading it, then empties the file so the next
        // run's log starts empty.
        SetEcLogFile(0, "EC_Game.txt");
        run.strLog = m_Folder.Exists("EC_Game.txt") ? m_Folder.ReadFile("EC_Game.txt") : "";
        m_Folder.WriteFile("EC_Game.txt", "");
        run.trace = qbtest::ParseTrace(m_Folder.ReadFile(trace));
        g_GameManager.DeleteScenes();
        return run;
    }

    qbtest::cTempFolder m_Folder;
    qbtest::cStageFixture m_Stage{40, 20};
    int m_nRuns = 0;
};

// The lines appear in the log in this order.
::testing::AssertionResult InOrder(const std::string& log, const std::vector<std::string>& lines)
{
    // Each line, followed by its newline, is searched for after the previous match; at moves past
    // the matched text, so a repeated line such as "Exit A" has to appear again later in the log.
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::size_t found = log.find(line + "\n", at);
        if (found == std::string::npos) return ::testing::AssertionFailure() << "no \"" << line << "\" in order in\n" << log;
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

// The play frames' lines without their frame numbers.
std::vector<qbtest::TRACELINE> PlayLines(std::vector<qbtest::TRACELINE> trace)
{
    std::vector<qbtest::TRACELINE> lines;
    for (qbtest::TRACELINE& line : trace) {
        // Keeps only the loop=0 lines and drops their frame key, so runs closed at different
        // frames can be compared by their play frames alone.
        if (line.at("loop") != "0") continue;
        line.erase("frame");
        lines.push_back(line);
    }
    return lines;
}

TEST_F(ModalLoopClose, AScriptedCloseDuringALoopEndsEveryThreadAndTheProgramWithStatus0)
{
    struct Case {
        const char* what;
        eLoop loop;
        std::vector<std::string> closeLines;
        int loopLines;   // lines tagged loop=1 up to the close frame
    } cases[] = {
        {"a key-wait", eLoop::KeyWait,
         {"WM_CLOSE thPause.m_hThread", "WM_CLOSE 成功！", "thPause.Exit()", "Exit A", "Exit E", "thGame.Exit()"}, 4},
        {"a game wait", eLoop::GameWait,
         {"WM_CLOSE thPause.m_hThread", "WM_CLOSE 成功！", "thPause.Exit()", "Exit A", "Exit E", "thGame.Exit()"}, 4},
        {"the ranking display", eLoop::Ranking,
         {"WM_CLOSE 成功！", "Exit A", "Exit E", "thPause.Exit()", "Exit A", "Exit E", "thGame.Exit()"}, 4},
        {"a quit request before the loop's start", eLoop::QuitBeforeStart,
         {"WM_CLOSE 成功！", "thPause.Exit()", "Exit A", "Exit E", "thGame.Exit()"}, 0},
        {"a loop thread that cannot be made", eLoop::NoThread,
         {"WM_CLOSE 成功！", "thPause.Exit()", "Exit A", "Exit E", "thGame.Exit()"}, 0},
    };
    // The close comes at frame 6 with 1000 wait frames, so the game wait is still running; loop
    // lines at frames 3, 4, 5 and 6 give the 4 expected for the first three cases.
    constexpr int kClose = 6;
    for (const Case& c : cases) {
        const RUN run = Run(c.loop, kClose, 1000);
        ASSERT_TRUE(run.bEnded) << c.what << ": the window's message loop did not end";
        EXPECT_EQ(run.nStatus, 0) << c.what;
        EXPECT_TRUE(InOrder(run.strLog, c.closeLines)) << c.what;
        EXPECT_EQ(run.strLog.find("left running"), std::string::npos) << c.what << "\n" << run.strLog;
        ASSERT_EQ(run.trace.size(), static_cast<std::size_t>(kClose)) << c.what << ": one line a frame, none after the close";
        int loopLines = 0;
        for (std::size_t f = 0; f < run.trace.size(); ++f) {
            // Frames are numbered 1 to kClose with no gap.
            EXPECT_EQ(run.trace[f].at("frame"), std::to_string(f + 1)) << c.what;
            loopLines += run.trace[f].at("loop") == "1";
        }
        EXPECT_EQ(loopLines, c.loopLines) << c.what;
    }
}

TEST_F(ModalLoopClose, ACloseDuringAMessageThenAClearInThatFrameStillEndsTheProgramWithStatus0)
{
    // The clear's score crosses two extra-life steps; the close stops the tally after the first.
    qbtest::cRestore<cSaveData> save(g_SaveData);
    qbtest::cRestore<cSystemData> system(g_SystemData);
    g_SaveData.m_nLives = 3;
    g_SaveData.m_nScore = 250;
    g_SaveData.m_nResult1 = 0;
    g_SystemData.m_bExtraLifeByScore = 1;
    g_SystemData.m_nExtraLifeScore = 100;
    // The close comes two frames after the message and the clear's start, while the tally is under
    // way.
    constexpr int kClose = kLoopFrame + 2;
    const RUN run = Run(eLoop::MessageThenClear, kClose);
    ASSERT_TRUE(run.bEnded) << "the window's message loop did not end";
    EXPECT_EQ(run.nStatus, 0);
    EXPECT_TRUE(InOrder(run.strLog, {"WM_CLOSE thPause.m_hThread", "WM_CLOSE 成功！", "thPause.Exit()", "thGame.Exit()"}));
    EXPECT_EQ(run.strLog.find("left running"), std::string::npos) << run.strLog;
    ASSERT_EQ(run.trace.size(), static_cast<std::size_t>(kClose)) << "no frame after the close";
    EXPECT_EQ(g_SaveData.m_nResult1, 250) << "the clear was tallied";
    EXPECT_EQ(g_SaveData.m_nLives, 4) << "one extra life shown, then the tally stopped";
}

TEST_F(ModalLoopClose, KeyWaitsClosedEarlyOrLateLeaveTheSamePlayFrames)
{
    for (eLoop loop : {eLoop::ChainedKeyWait, eLoop::KeyWait}) {
        // The chained key wait is closed at frame 3, its first loop frame, and the plain one at
        // 12; each is compared with a close at frame 40.
        const int early = loop == eLoop::ChainedKeyWait ? 3 : 12;
        const RUN a = Run(loop, early);
        const RUN b = Run(loop, 40);
        ASSERT_TRUE(a.bEnded && b.bEnded);
        EXPECT_EQ(a.trace.size(), static_cast<std::size_t>(early));
        EXPECT_EQ(b.trace.size(), 40u);
        EXPECT_EQ(PlayLines(a.trace), PlayLines(b.trace));
        // Neither wait gets a key, so only frames 1 and 2 are play frames: kLoopFrame - 1 = 2
        // lines.
        EXPECT_EQ(PlayLines(b.trace).size(), static_cast<std::size_t>(kLoopFrame - 1));
    }
}

TEST_F(ModalLoopClose, AHalfSecondWaitShowsThirtyLoopFramesWhileThePlayFramesStandStill)
{
    // A 30-frame game wait, closed at frame 40, after the wait has ended.
    const RUN run = Run(eLoop::GameWait, 40, 30);
    ASSERT_TRUE(run.bEnded);
    ASSERT_EQ(run.trace.size(), 40u);
    const qbtest::TRACELINE& before = run.trace[kLoopFrame - 2];
    // Frames 3 to 32 are the loop's; in frame 33 the loop ends and play frame 3 finishes.
    for (int f = kLoopFrame; f < kLoopFrame + 30; ++f) {
        const qbtest::TRACELINE& line = run.trace[f - 1];
        EXPECT_EQ(line.at("loop"), "1") << f;
        EXPECT_EQ(line.at("pframe"), std::to_string(kLoopFrame)) << f;
        // Every loop frame keeps frame 2's hash and seed, so the play state does not advance
        // during the loop.
        EXPECT_EQ(line.at("hash"), before.at("hash")) << f;
        EXPECT_EQ(line.at("seed"), before.at("seed")) << f;
    }
    // Frame 33, at index 32, is a play line that still shows pframe 3; frame 34 shows play frame
    // 4.
    EXPECT_EQ(run.trace[kLoopFrame + 30 - 1].at("loop"), "0");
    EXPECT_EQ(run.trace[kLoopFrame + 30 - 1].at("pframe"), std::to_string(kLoopFrame));
    EXPECT_EQ(run.trace[kLoopFrame + 30].at("pframe"), std::to_string(kLoopFrame + 1));
}

TEST_F(ModalLoopClose, ScriptedKeysReachTheLoopAndItsSoundGoesOnTheFrameItEndedIn)
{
    // The first message's delay takes loop frames 3 to 12; a press at 13 ends it, one at 12 is
    // held into 13 and ends nothing.
    struct Case { const char* keys; int endFrame; } cases[] = {
        {"keys 13 Z\nkeys 14\n", 13},
        {"keys 12 Z\nkeys 14\nkeys 16 Z\nkeys 17\n", 16},
    };
    for (const Case& c : cases) {
        // Closes at frame 20 with no wait frames, using the case's key lines.
        const RUN run = Run(eLoop::KeyWait, 20, 0, c.keys);
        ASSERT_TRUE(run.bEnded) << c.keys;
        ASSERT_EQ(run.trace.size(), 20u) << c.keys;
        for (int f = kLoopFrame; f < c.endFrame; ++f) EXPECT_EQ(run.trace[f - 1].at("loop"), "1") << c.keys << f;
        const qbtest::TRACELINE& end = run.trace[c.endFrame - 1];
        EXPECT_EQ(end.at("loop"), "0") << c.keys;
        EXPECT_EQ(end.at("pframe"), std::to_string(kLoopFrame)) << c.keys;
        // The trace records sound 12 on the frame the loop ended in.
        EXPECT_EQ(end.at("se"), "12") << c.keys;
        EXPECT_EQ(run.trace[c.endFrame].at("pframe"), std::to_string(kLoopFrame + 1)) << c.keys;
    }
}

}  // namespace modal_loop_close_test
