// The script's close request in the game thread's loop: the frame it is asked after is the last
// one, however long the window thread takes to close. And the CPU time the harness reports at
// the end of the first frame, for the start-up benchmark.
#include "app/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/game_loop.h"
#include "app/scene_factory.h"
#include "platform/os/messages.h"
#include "session/game_manager.h"
#include "shell/shared_flags.h"
#include "shell/thread.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

namespace {

class cEmptyHarnessScene : public cScene {
public:
    using cScene::cScene;
    void Run() override {}
};

cScene* EmptyHarnessScene(int, cSafeVector<cInput>& inputs) { return new cEmptyHarnessScene(inputs); }

LRESULT HarnessQuietProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// The game thread's body with a window of its own, so that the test can send it messages: a
// send returns once the thread has been inside a message call.
std::atomic<HWND> g_hHarnessGameWindow{nullptr};
unsigned HarnessGameThread(void* arg)
{
    g_hHarnessGameWindow.store(plat::CreateWindowHandle(HarnessQuietProc));
    return GameLoop(arg);
}

class HarnessClose : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder.ChangeInto();
        plat::SetWindowThread();
        m_hWnd = plat::CreateWindowHandle(HarnessQuietProc);
        g_hWnd.store(m_hWnd);
        SetSceneFactory(EmptyHarnessScene);
        g_hHarnessGameWindow.store(nullptr);
    }
    void TearDown() override
    {
        StopHarness();
        unsetenv("QUILLBRAMWOOD_SCRIPT");
        unsetenv("QUILLBRAMWOOD_FIRST_FRAME_CPU");
        g_GameManager.DeleteScenes();
        SetSceneFactory(MakeScene);
        g_bActive.store(0);
        g_hWnd.store(nullptr);
    }
    bool CloseIsQueued()
    {
        MSG msg;
        return PeekMessageA(&msg, m_hWnd, WM_CLOSE, WM_CLOSE, PM_NOREMOVE) != 0;
    }
    qbtest::cTempFolder m_Folder;
    HWND m_hWnd = nullptr;
};

TEST_F(HarnessClose, NoFrameRunsAndNoTraceLineIsWrittenAfterTheCloseFrameWhileTheWindowThreadTakesItsTime)
{
    m_Folder.WriteFile("script.txt", "clock virtual\nclose 3\ntrace trace.txt\n");
    setenv("QUILLBRAMWOOD_SCRIPT", (m_Folder.Path() / "script.txt").c_str(), 1);
    std::string error;
    ASSERT_TRUE(StartHarness(error)) << error;
    g_bActive.store(1);
    cThread game;
    ASSERT_TRUE(game.Start(HarnessGameThread, nullptr));
    ASSERT_TRUE(qbtest::WaitUntil([&] { return CloseIsQueued(); }));
    // This thread stands for a window thread slow to take the close: before it does, the game
    // thread goes round its loop twice (each send is answered inside one of its message calls).
    ASSERT_TRUE(qbtest::WaitUntil([] { return g_hHarnessGameWindow.load() != nullptr; }));
    SendMessageA(g_hHarnessGameWindow.load(), WM_USER, 0, 0);
    SendMessageA(g_hHarnessGameWindow.load(), WM_USER, 0, 0);
    EXPECT_EQ(HarnessFrame(), 3);
    game.Exit();  // the close sequence's end of the game thread
    StopHarness();
    const std::string trace = m_Folder.ReadFile("trace.txt");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 3) << trace;
}

// The file gets the process's CPU time in microseconds once, when the first frame ends: no
// more than the time the process has taken by the close, and not the later frames' time.
TEST_F(HarnessClose, TheFirstFrameEndWritesTheProcessCpuTimeOnce)
{
    m_Folder.WriteFile("script.txt", "clock virtual\nclose 3\n");
    setenv("QUILLBRAMWOOD_SCRIPT", (m_Folder.Path() / "script.txt").c_str(), 1);
    const std::string cpuFile = (m_Folder.Path() / "cpu.txt").string();
    setenv("QUILLBRAMWOOD_FIRST_FRAME_CPU", cpuFile.c_str(), 1);
    std::string error;
    ASSERT_TRUE(StartHarness(error)) << error;
    const double before = static_cast<double>(std::clock()) * 1e6 / CLOCKS_PER_SEC;
    g_bActive.store(1);
    cThread game;
    ASSERT_TRUE(game.Start(HarnessGameThread, nullptr));
    ASSERT_TRUE(qbtest::WaitUntil([&] { return CloseIsQueued(); }));
    ASSERT_TRUE(qbtest::WaitUntil([&] { return m_Folder.ReadFile("cpu.txt").size() > 1; }));
    const std::string atFirst = m_Folder.ReadFile("cpu.txt");
    // Time spent after the first frame must not move what was reported.
    for (const double until = static_cast<double>(std::clock()) + CLOCKS_PER_SEC / 50.0;
         static_cast<double>(std::clock()) < until;) {
    }
    game.Exit();
    StopHarness();
    const double after = static_cast<double>(std::clock()) * 1e6 / CLOCKS_PER_SEC;
    const std::string text = m_Folder.ReadFile("cpu.txt");
    EXPECT_EQ(text, atFirst);
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    const double reported = std::stod(text);
    EXPECT_GE(reported, before) << text;
    EXPECT_LE(reported, after - 10000) << text;
}

}  // namespace
