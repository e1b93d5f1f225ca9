/*
 * Tests of the main window's procedure on this thread, which the fixture makes the window thread,
 * with a second thread sending the game's requests as the game thread would. Each test swaps the
 * entries of g_RequestActions for lambdas that record what they were called with, then checks the
 * shared flags (g_bRequestDone, g_bFileChosen, g_bNameDialogDone), the WM_CLOSE and WM_QUIT
 * messages posted meanwhile, and the lines written to Report_Game.txt or EC_Game.txt. SetUp and
 * TearDown reset these globals around every test, and TearDown drains the queue so that one test's
 * posted messages never reach the next. The last tests run whole close sequences against a busy
 * game thread and against a pause loop.
 */
#include "app/main_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/win_main.h"
#include "app/window_requests.h"
#include "data/save_data.h"
#include "data/system_data.h"
#include "graphics/device.h"
#include "platform/input/keyboard.h"
#include "platform/os/message_box.h"
#include "platform/os/timer.h"
#include "platform/ui/window.h"
#include "platform/video/presenter.h"
#include "play/play_scene.h"
#include "session/replay_state.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/shared_flags.h"
#include "shell/system_ini.h"
#include "shell/thread.h"
#include "sound/direct_sound.h"
#include "tests/app/main_window_maker.h"
#include "tests/support/byte_builder.h"
#include "tests/support/restore.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

namespace {

// The test's thread is the window thread and owns the main window; a second thread plays the
// game thread that sends requests.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Entering the temporary folder first makes the relative report path below, and the
        // user_data paths later, land inside it.
        m_Folder.ChangeInto();
        ASSERT_TRUE(OpenReportFile("Report_Game.txt"));
        // With boxes not shown, an error box raised by a request cannot block the test thread.
        plat::SetBoxesShown(false);
        plat::SetWindowThread();
        m_hWnd = plat::CreateWindowHandle(WndProc);
        ASSERT_NE(m_hWnd, nullptr);
        g_hWnd.store(m_hWnd);
        g_RequestActions = DefaultRequestActions();
        g_bClosing.store(0);
        g_bFileChosen.store(0);
        g_bRequestDone.store(0);
        g_bNameDialogDone.store(0);
        // Starting from 0, a request that never reaches its action leaves this at 0, which then
        // fails the check against this thread's id.
        s_dwServedOn = 0;
    }
    void TearDown() override
    {
        // Tests replace request actions, set closing flags and turn the EC log on; all of that is
        // undone here, so the next test starts from the defaults whichever assertion stopped this
        // one.
        g_RequestActions = DefaultRequestActions();
        g_bClosing.store(0);
        plat::SetCarriedBoxesRefused(false);
        plat::SetBoxPresenter(nullptr);
        g_hWnd.store(nullptr);
        g_bActive.store(0);
        g_SoundTable.clear();
        // Turns the EC log off again; only the close tests turn it on, with 1.
        SetEcLogFile(0, "EC_Game.txt");
        // A close sequence leaves its WM_QUIT here; the next test must not see it.
        PostedNow();
    }

    // Sends from another thread and serves messages here until the send has returned; the
    // messages posted meanwhile are collected, not dispatched.
    std::vector<UINT> SendFromGameThread(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        // Set only after SendMessageA has returned, so the wait below ends once the request has
        // been fully served on this thread.
        std::atomic<bool> returned{false};
        std::thread game([&] {
            SendMessageA(m_hWnd, msg, wParam, lParam);
            returned.store(true);
        });
        std::vector<UINT> posted;
        // Each PeekMessageA both lets the pending send be handled on this thread and removes
        // posted messages, which are recorded by id rather than dispatched.
        qbtest::WaitUntil([&] { return returned.load(); }, [&] {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) posted.push_back(m.message);
            Sleep(1);
        });
        // The join comes before the final drain, so a message posted just before the send returned
        // is still collected.
        game.join();
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) posted.push_back(m.message);
        return posted;
    }
    std::vector<UINT> PostedNow()
    {
        std::vector<UINT> posted;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) posted.push_back(m.message);
        return posted;
    }
    std::string Report() const { return m_Folder.ReadFile("Report_Game.txt"); }

    // The request actions are set to lambdas without captures, so what they record, like the
    // thread that served them, lives in static variables such as this one.
    static DWORD s_dwServedOn;
    qbtest::cTempFolder m_Folder;
    HWND m_hWnd = nullptr;
};
DWORD MainWindow::s_dwServedOn = 0;

// How many times msg occurs in the list; used for the closes and quits a message posted.
int CountOf(const std::vector<UINT>& messages, UINT msg)
{
    int n = 0;
    for (UINT m : messages) n += m == msg;
    return n;
}

TEST_F(MainWindow, PlainMessagesOfTheTable)
{
    // Each entry starts with g_bActive at 5: only WM_ACTIVATEAPP may change it, and then to its
    // wParam (1 or 0). Only Escape pressed posts a WM_CLOSE; Return, 'A' and the other messages
    // post none.
    struct Case { UINT msg; WPARAM wParam; int closes; } cases[] = {
        {WM_ACTIVATEAPP, 1, 0}, {WM_ACTIVATEAPP, 0, 0}, {WM_KEYDOWN, VK_ESCAPE, 1}, {WM_KEYDOWN, VK_RETURN, 0},
        {WM_KEYDOWN, 'A', 0},   {WM_COMMAND, 0, 0},     {WM_MOUSEMOVE, 0, 0},       {WM_LBUTTONDOWN, 0, 0},
        {WM_RBUTTONDOWN, 0, 0}, {WM_QUERYNEWPALETTE, 0, 0},
    };
    for (const auto& c : cases) {
        g_bActive.store(5);
        EXPECT_EQ(SendMessageA(m_hWnd, c.msg, c.wParam, 0), 0) << GetMessageName(c.msg);
        EXPECT_EQ(g_bActive.load(), c.msg == WM_ACTIVATEAPP ? static_cast<int>(c.wParam) : 5) << GetMessageName(c.msg);
        EXPECT_EQ(CountOf(PostedNow(), WM_CLOSE), c.closes) << GetMessageName(c.msg) << " " << c.wParam;
    }
    // WM_CREATE is sent last, outside the table, since it only marks the main window as created.
    SendMessageA(m_hWnd, WM_CREATE, 0, 0);
    EXPECT_EQ(g_MainWindow.m_bCreated, 1);
}

TEST_F(MainWindow, MessagesBetweenTheRequestsGoToTheDefaultHandler)
{
    // Numbers above WM_USER that are not game requests must give the same result as DefWindowProcA
    // for the same message.
    for (UINT msg : {WM_USER + 7u, WM_USER + 50u, WM_USER + 99u})
        EXPECT_EQ(SendMessageA(m_hWnd, msg, 0, 0), DefWindowProcA(m_hWnd, msg, 0, 0)) << msg;
}

TEST_F(MainWindow, FileRequestsAreServedOnTheWindowThreadWhileTheSenderWaits)
{
    // Request, chosen file, dialog result, load result -> chosen flag, close requests, dialogs
    // shown (a dialog shown again is cancelled).
    constexpr const char* kStage = "data\\stg4\\a.stg4_001";
    constexpr const char* kReplay = "data\\stg4\\a.rpl4_692";
    // Reading one row: the third OPENSTAGE row chooses the file, but startFreePlay returns 0, so
    // exactly one WM_CLOSE is posted and g_bFileChosen ends at 0, not 1.
    struct Case { UINT request; const char* path; bool chosen; int loads; int chosenFlag; int closes; int dialogs; } cases[] = {
        {WM_GAME_OPENSTAGE, kStage, false, 1, 0, 0, 1},   // cancelled
        {WM_GAME_OPENSTAGE, kStage, true, 1, 1, 0, 1},    // chosen and loaded
        {WM_GAME_OPENSTAGE, kStage, true, 0, 0, 1, 1},    // chosen, load failed: closes, and no file counts as chosen
        {WM_GAME_OPENSTAGE, kReplay, true, 1, 1, 0, 1},
        // A replay chosen for free play that cannot be loaded has shown its box: back to the dialog.
        {WM_GAME_OPENSTAGE, kReplay, true, 0, 0, 0, 2},
        {WM_GAME_OPENREPLAY, kReplay, false, 1, 0, 0, 1},
        {WM_GAME_OPENREPLAY, kReplay, true, 1, 1, 0, 1},
        // A replay that cannot be loaded has shown its box; the title's menu stays.
        {WM_GAME_OPENREPLAY, kReplay, true, 0, 0, 0, 1},
    };
    cReplays replays;
    for (const auto& c : cases) {
        const UINT request = c.request;
        // Static so the lambdas without captures below can read the case and record the calls.
        static const cReplays* s_pLoadedInto;
        static const char* s_pPath;
        static bool s_bChosen;
        static int s_nLoads;
        static int s_nDialogs;
        s_pPath = c.path;
        s_bChosen = c.chosen;
        s_nLoads = c.loads;
        s_nDialogs = 0;
        s_pLoadedInto = nullptr;
        g_RequestActions.openFileDialog = [](HWND, char* path, const char*, const char*, const char*, const char*) {
            s_dwServedOn = GetCurrentThreadId();
            std::strcpy(path, s_pPath);
            // Only the first dialog of a request can succeed, and only when the case chooses a
            // file; a second dialog is counted and cancelled, so a row expecting 2 dialogs shows
            // the request went back to the dialog once.
            return ++s_nDialogs == 1 && s_bChosen;
        };
        g_RequestActions.startFreePlay = [](const char*, int) { return s_nLoads; };
        g_RequestActions.loadReplay = [](cReplays& into, const char*) {
            s_pLoadedInto = &into;
            return s_nLoads;
        };
        g_bRequestDone.store(0);
        // 7 is neither of the values a served request leaves, so a request that never writes the
        // flag fails the check.
        g_bFileChosen.store(7);
        // The replay request carries the replays to load into.
        const std::vector<UINT> posted = SendFromGameThread(request, 0, reinterpret_cast<LPARAM>(&replays));
        // Names the request, path and choice in each failure message, since the loop runs the same
        // checks for every row.
        const std::string what = GetMessageName(request) + std::string(" ") + c.path + " chosen " + (c.chosen ? "1" : "0");
        EXPECT_EQ(s_dwServedOn, GetCurrentThreadId());
        EXPECT_EQ(g_bRequestDone.load(), 1);
        EXPECT_EQ(g_bFileChosen.load(), c.chosenFlag) << what;
        EXPECT_EQ(CountOf(posted, WM_CLOSE), c.closes) << what;
        EXPECT_EQ(s_nDialogs, c.dialogs) << what;
        // loadReplay must receive the replays passed in lParam, and is expected only when a replay
        // request got a chosen file.
        const bool replayLoaded = request == WM_GAME_OPENREPLAY && c.chosen;
        EXPECT_EQ(s_pLoadedInto, replayLoaded ? &replays : nullptr) << what;
    }
}

TEST_F(MainWindow, AReplayRequestWithoutReplaysIsRefusedAsDoneWithoutADialog)
{
    // No dialog of either kind may open when lParam carries no replays.
    static int s_nDialogs;
    s_nDialogs = 0;
    g_RequestActions.openFileDialog = [](HWND, char*, const char*, const char*, const char*, const char*) {
        ++s_nDialogs;
        return true;
    };
    g_RequestActions.replaySaveDialog = [](char*, const char*) {
        ++s_nDialogs;
        return true;
    };
    for (UINT request : {WM_GAME_OPENREPLAY, WM_GAME_SAVEREPLAY}) {
        g_bRequestDone.store(0);
        // Preset to 1 so the refusal is seen to clear it.
        g_bFileChosen.store(1);
        SendFromGameThread(request, 0, 0);
        EXPECT_EQ(g_bRequestDone.load(), 1) << request;
        EXPECT_EQ(g_bFileChosen.load(), 0) << request;
    }
    EXPECT_EQ(s_nDialogs, 0);
}

TEST_F(MainWindow, WhileClosingDialogRequestsAreRefusedAsDone)
{
    static int s_nDialogs;
    s_nDialogs = 0;
    g_RequestActions.openFileDialog = [](HWND, char*, const char*, const char*, const char*, const char*) {
        ++s_nDialogs;
        return true;
    };
    g_RequestActions.nameDialog = [] { ++s_nDialogs; };
    g_RequestActions.replaySaveDialog = [](char*, const char*) {
        ++s_nDialogs;
        return true;
    };
    // With the closing flag up, all three file requests must end as done and not chosen, and the
    // name dialog request must set its own done flag; none may open its dialog.
    g_bClosing.store(1);
    cReplays replays;
    for (UINT request : {WM_GAME_OPENSTAGE, WM_GAME_OPENREPLAY, WM_GAME_SAVEREPLAY}) {
        g_bRequestDone.store(0);
        g_bFileChosen.store(1);
        SendFromGameThread(request, 0, reinterpret_cast<LPARAM>(&replays));
        EXPECT_EQ(g_bRequestDone.load(), 1) << request;
        EXPECT_EQ(g_bFileChosen.load(), 0) << request;
    }
    g_bNameDialogDone.store(0);
    SendFromGameThread(WM_GAME_NAMEDIALOG, 0, 0);
    EXPECT_EQ(g_bNameDialogDone.load(), 1);
    EXPECT_EQ(s_nDialogs, 0);
}

TEST_F(MainWindow, TheNameDialogRunsAndSetsItsDoneFlag)
{
    static std::string s_strOrder;
    s_strOrder.clear();
    // The log of calls must read "on dialog off ": dialog mode is switched on before the name
    // dialog and off after it.
    g_RequestActions.setDialogMode = [](int on) { s_strOrder += on ? "on " : "off "; };
    g_RequestActions.nameDialog = [] { s_strOrder += "dialog "; };
    SendFromGameThread(WM_GAME_NAMEDIALOG, 0, 0);
    EXPECT_EQ(s_strOrder, "on dialog off ");
    EXPECT_EQ(g_bNameDialogDone.load(), 1);
}

TEST_F(MainWindow, ASavedReplayThatCannotBeWrittenLetsPlayGoOn)
{
    static int s_nWhich;
    static const cReplays* s_pSaved;
    s_nWhich = -1;
    s_pSaved = nullptr;
    g_RequestActions.replaySaveDialog = [](char* path, const char*) {
        std::strcpy(path, "user_data\\rpl4\\r.rpl4_001");
        return true;
    };
    // Returns 0 as a failed write; the test expects no WM_CLOSE, with the file still counted as
    // chosen and the request as done.
    g_RequestActions.saveReplay = [](const cReplays& replays, const char*, int previous) {
        s_pSaved = &replays;
        s_nWhich = previous;
        return 0;
    };
    cReplays replays;
    // wParam 5 is sent; the test expects saveReplay's previous argument to be 1, and the replays
    // from lParam as its first argument.
    const std::vector<UINT> posted = SendFromGameThread(WM_GAME_SAVEREPLAY, 5, reinterpret_cast<LPARAM>(&replays));
    EXPECT_EQ(s_nWhich, 1);
    EXPECT_EQ(s_pSaved, &replays);
    EXPECT_EQ(CountOf(posted, WM_CLOSE), 0);
    EXPECT_EQ(g_bFileChosen.load(), 1);
    EXPECT_EQ(g_bRequestDone.load(), 1);
}

TEST_F(MainWindow, TheReplaySaveDialogOffersTheProgressRecordsStageKey)
{
    static std::vector<std::string> s_Offered;
    s_Offered.clear();
    // The dialog is cancelled, so each send must end with nothing chosen but done; only the
    // offered default name is recorded.
    g_RequestActions.replaySaveDialog = [](char*, const char* defaultName) {
        s_Offered.emplace_back(defaultName ? defaultName : "(null)");
        return false;
    };
    // Puts the stage key of the save data back when the test ends.
    const qbtest::cRestore<std::string> restoreKey(g_SaveData.m_strStageKey);
    cReplays replays;
    // The empty key is still passed as an empty name, not as a null pointer.
    for (const char* key : {"abc.", ""}) {
        g_SaveData.m_strStageKey = key;
        SendFromGameThread(WM_GAME_SAVEREPLAY, 0, reinterpret_cast<LPARAM>(&replays));
        EXPECT_EQ(g_bFileChosen.load(), 0);
        EXPECT_EQ(g_bRequestDone.load(), 1);
    }
    EXPECT_EQ(s_Offered, (std::vector<std::string>{"abc.", ""}));
}

TEST_F(MainWindow, ASoundIndexOutOfRangeReportsAndClosesOnce)
{
    // With 3 entries, valid indices are 0 to 2: index 3 is just past the end, and a wParam of all
    // ones is reported as -1.
    g_SoundTable.resize(3);
    struct Case { WPARAM index; const char* report; } cases[] = {
        {5, "err V[5] ( 3 , 284 )"},
        {3, "err V[3] ( 3 , 284 )"},
        {static_cast<WPARAM>(-1), "err V[-1] ( 3 , 284 )"},
    };
    for (const auto& c : cases) {
        const std::vector<UINT> posted = SendFromGameThread(WM_GAME_PLAYSE, c.index, 0);
        EXPECT_EQ(CountOf(posted, WM_CLOSE), 1) << c.report;
        // Each report line carries the index, then the table's size.
        EXPECT_NE(Report().find(std::string(c.report) + "\n"), std::string::npos) << c.report;
    }
    const std::vector<UINT> posted = SendFromGameThread(WM_GAME_PLAYSE, 2, 0);
    EXPECT_EQ(CountOf(posted, WM_CLOSE), 0);
    EXPECT_EQ(Report().find("err V[2]"), std::string::npos);

    // An empty table has no sound 0 to play instead: still one report and one close.
    g_SoundTable.clear();
    const std::vector<UINT> empty = SendFromGameThread(WM_GAME_PLAYSE, 0, 0);
    EXPECT_EQ(CountOf(empty, WM_CLOSE), 1);
    const std::string report = Report();
    const std::size_t first = report.find("err V[0] ( 0 , 284 )");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(report.find("err V[", first + 1), std::string::npos);
}

TEST_F(MainWindow, DatabaseSoundsFollowTheSeventeenBuiltInOnes)
{
    // A table of the 17 built-in sounds only: database sound 1 is entry 17, just past it.
    g_SoundTable.resize(17);
    PlayDbSe(0);
    EXPECT_EQ(Report().find("err V["), std::string::npos);
    EXPECT_EQ(CountOf(PostedNow(), WM_CLOSE), 0);
    PlayDbSe(1);
    EXPECT_NE(Report().find("err V[17] ( 17 , 284 )\n"), std::string::npos);
    EXPECT_EQ(CountOf(PostedNow(), WM_CLOSE), 1);
    PlaySe(16);
    EXPECT_EQ(Report().find("err V[16]"), std::string::npos);
}

TEST_F(MainWindow, BgmRequestsAboveTheStageScreenDoNothing)
{
    static int s_nLookups;
    s_nLookups = 0;
    // Both actions count as lookups; neither may run for a request whose lParam names a screen
    // above the stage screen (3 here).
    g_RequestActions.bgmFileName = [](int) -> const char* {
        ++s_nLookups;
        return "bgm\\a.ogg";
    };
    g_RequestActions.setStageBgm = [](int) { ++s_nLookups; };
    SendFromGameThread(WM_GAME_PLAYBGM, 5, 3);
    SendFromGameThread(WM_GAME_PLAYBGM, 77, 3);
    EXPECT_EQ(s_nLookups, 0);
    // The stage screen stores its number and looks up its file, also for number 0.
    SendFromGameThread(WM_GAME_PLAYBGM, 4, 0);
    EXPECT_EQ(s_nLookups, 2);
}

TEST_F(MainWindow, ScreenBgmRequestsTakeTheScreensNumberThroughTheCheckedList)
{
    // Records which BGM entries were looked up, in order, for each screen request.
    static std::vector<int> s_Lookups;
    s_Lookups.clear();
    g_RequestActions.bgmFileName = [](int entry) -> const char* {
        s_Lookups.push_back(entry);
        return "bgm\\a.ogg";
    };
    const qbtest::cRestore keepBgm(g_SystemData.m_ScreenBgm);
    const qbtest::cRestore keepLoop(g_SystemData.m_ScreenBgmLoop);
    // Screen number 0 stops the BGM without looking an entry up; a list too short for the
    // screen is reported and its entry 0 taken.
    struct Case { std::vector<int> numbers; WPARAM screen; std::vector<int> lookups; const char* report; } cases[] = {
        {{0, 5, 0, 7}, 0, {}, nullptr},
        {{0, 5, 0, 7}, 1, {5}, nullptr},
        {{0, 5, 0, 7}, 2, {}, nullptr},
        {{0, 5, 0, 7}, 3, {7}, nullptr},
        {{9, 5}, 3, {9}, "err V[3] ( 2 , 4 )"},
        {{0, 5}, 2, {}, "err V[2] ( 2 , 4 )"},
    };
    for (const auto& c : cases) {
        g_SystemData.m_ScreenBgm.assign(c.numbers.begin(), c.numbers.end());
        // The loop list is given 4 entries, so only the number list can be too short.
        g_SystemData.m_ScreenBgmLoop.assign(4, 1);
        s_Lookups.clear();
        const std::vector<UINT> posted = SendFromGameThread(WM_GAME_PLAYBGM, c.screen, 0);
        EXPECT_EQ(s_Lookups, c.lookups) << "screen " << c.screen;
        EXPECT_EQ(CountOf(posted, WM_CLOSE), c.report ? 1 : 0) << "screen " << c.screen;
        if (c.report) {
            EXPECT_NE(Report().find(std::string(c.report) + "\n"), std::string::npos) << c.report;
        }
    }
}

TEST_F(MainWindow, TheDeviceResetRunsOnTheWindowThreadWhileTheSenderWaits)
{
    static std::atomic<int> s_nResets;
    s_nResets = 0;
    // Atomic, and stamped with the serving thread's id, to show the reset ran here rather than on
    // the sending thread.
    g_RequestActions.restoreDevice = [] {
        s_dwServedOn = GetCurrentThreadId();
        ++s_nResets;
    };
    SendFromGameThread(WM_GAME_RESTOREDEVICE, 0, 0);
    EXPECT_EQ(s_nResets.load(), 1);
    EXPECT_EQ(s_dwServedOn, GetCurrentThreadId());
}

// The main window as WinMain makes it, resized to a client area of 320 x 240 and moved to
// (30, 40).
HWND MakeDesktopMainWindow()
{
    // Returns null when the window cannot be made; callers assert it.
    HWND hWnd = qbtest::MakeMainWindowAsWinMainDoes("QuillbramwoodPlacementTest");
    if (!hWnd) return nullptr;
    g_MainWindow.SetClientSize(320, 240);
    g_MainWindow.SetPosition(30, 40);
    return hWnd;
}

TEST_F(MainWindow, ClosingSavesThePlacementOfAShownWindowOfARunningGameOnly)
{
    // WindowMode, game ready, show command before the close -> Window.dat {x, y, w, h, zoomed}.
    struct Case { int windowMode; BYTE ready; int show; bool saved; int zoomed; } cases[] = {
        {1, 1, SW_SHOWNORMAL, true, 0},
        {2, 1, SW_SHOWMAXIMIZED, true, 1},
        {0, 1, SW_SHOWNORMAL, false, 0},    // full screen
        {1, 0, SW_SHOWNORMAL, false, 0},    // before start-up finished
        {1, 1, SW_MINIMIZE, false, 0},      // minimised
    };
    const qbtest::cRestore keepMode(g_SystemIni.WindowMode);
    const qbtest::cRestore keepReady(g_bGameReady);
    for (const auto& c : cases) {
        // A fresh user_data for each case, so any Window.dat found was written by this case's
        // close.
        std::filesystem::remove_all(m_Folder.Path() / "user_data");
        std::filesystem::create_directories(m_Folder.Path() / "user_data");
        HWND hWnd = MakeDesktopMainWindow();
        ASSERT_NE(hWnd, nullptr);
        g_hWnd.store(hWnd);
        // WM_MOVE put the client area on the screen: inside the dialog frame (3) and caption (19).
        const RECT client = g_rcClient.Load();
        // The client origin is the window position plus the frame and caption: 30 + 3 = 33 and 40
        // + 3 + 19 = 62, and the far corner adds the client size, 33 + 320 = 353 and 62 + 240 =
        // 302.
        EXPECT_EQ(client.left, 33);
        EXPECT_EQ(client.top, 62);
        EXPECT_EQ(client.right, 353);
        EXPECT_EQ(client.bottom, 302);
        ShowWindow(hWnd, c.show);
        g_SystemIni.WindowMode = c.windowMode;
        g_bGameReady.store(c.ready);

        // A sent WM_CLOSE runs the whole close sequence before it returns: the window is
        // destroyed, g_hWnd is cleared and exactly one WM_QUIT is posted.
        SendMessageA(hWnd, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(hWnd)) << "the close sequence ends by destroying the window";
        EXPECT_EQ(g_hWnd.load(), nullptr);
        const std::vector<UINT> posted = PostedNow();
        EXPECT_EQ(CountOf(posted, WM_QUIT), 1);
        const std::string where = "mode " + std::to_string(c.windowMode) + " ready " + std::to_string(c.ready) +
                                  " show " + std::to_string(c.show);
        ASSERT_EQ(m_Folder.Exists("user_data/Window.dat"), c.saved) << where;
        if (c.saved) {
            // After two header words come x, y, width and height of the client placement, then the
            // zoomed flag and a closing word.
            const std::string expected =
                qbtest::cByteBuilder().U32(692).U32(5).I32(30).I32(40).I32(320).I32(240).I32(c.zoomed).U32(0).Str();
            EXPECT_EQ(m_Folder.ReadFile("user_data/Window.dat"), expected) << where;
        }
        // The close leaves the closing flag and the refusal of boxes set; both are cleared so the
        // next case's window can close in turn.
        g_bClosing.store(0);
        plat::SetCarriedBoxesRefused(false);
    }
}

TEST_F(MainWindow, APlacementThatCannotBeSavedLeavesAReportLineAndTheCloseGoesOn)
{
    const qbtest::cRestore keepMode(g_SystemIni.WindowMode);
    const qbtest::cRestore keepReady(g_bGameReady);
    // A folder stands where Window.dat would be written.
    std::filesystem::create_directories(m_Folder.Path() / "user_data" / "Window.dat");
    HWND hWnd = MakeDesktopMainWindow();
    ASSERT_NE(hWnd, nullptr);
    g_hWnd.store(hWnd);
    ShowWindow(hWnd, SW_SHOWNORMAL);
    g_SystemIni.WindowMode = 1;
    g_bGameReady.store(1);

    SendMessageA(hWnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(CountOf(PostedNow(), WM_QUIT), 1);
    const std::string report = m_Folder.ReadFile("Report_Game.txt");
    EXPECT_NE(report.find("user_data/Window.dat の保存に失敗しました\n"), std::string::npos) << report;
    // The failed save leaves the directory as it was.
    EXPECT_TRUE(std::filesystem::is_directory(m_Folder.Path() / "user_data" / "Window.dat"));
}

// The game thread in the middle of its work: it asks for the name dialog, a sound and a box
// again and again, as a stage clear would, and ends on WM_QUIT.
std::atomic<int> g_nBusyRounds{0};
std::atomic<int> g_nAskedWhileClosing{0};
// Each round waits for the name dialog's done flag, plays sound 0 and raises a box; posted
// messages other than WM_QUIT are dropped, and WM_QUIT ends the thread.
unsigned BusyGameBody(void*)
{
    for (;;) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return 1;
            continue;
        }
        g_bNameDialogDone.store(0);
        SendMessageA(g_hWnd.load(), WM_GAME_NAMEDIALOG, 0, 0);
        qbtest::WaitUntil([] { return g_bNameDialogDone.load() != 0; });
        PlaySe(0);
        MessageBoxA(nullptr, "q", "c", MB_YESNO);
        ++g_nBusyRounds;
    }
}

// SDL's joysticks take as long to start as the title's first frame takes to draw: the window
// thread's loop leaves them until a frame is out, then starts them while nothing waits on it.
TEST_F(MainWindow, TheMessageLoopStartsTheJoysticksOnceTheFirstFrameIsOut)
{
    // The joystick subsystem is shut first so that a start by the loop can be seen; generation 0
    // shows no frame has been presented yet.
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    ASSERT_EQ(plat::LastFrameGeneration(), 0u);
    std::atomic<int> startedBeforeTheFrame{-1};
    std::atomic<bool> startedAfter{false};
    std::thread game([&] {
        // Served inside the loop's message call, after it has drained its events.
        SendMessageA(m_hWnd, WM_NULL, 0, 0);
        // 0 is expected: the loop has served the send without starting the joysticks before any
        // frame.
        startedBeforeTheFrame.store(SDL_WasInit(SDL_INIT_JOYSTICK) != 0 ? 1 : 0);
        const std::uint32_t pixel = 0;
        // A single 1 x 1 frame is enough to count as the first frame out.
        plat::PresentFrame(reinterpret_cast<const BYTE*>(&pixel), 1, 1, 4, D3DFMT_X8R8G8B8);
        PostMessageA(m_hWnd, WM_NULL, 0, 0);  // wakes the loop, which then has nothing to do
        startedAfter.store(qbtest::WaitUntil([] { return SDL_WasInit(SDL_INIT_JOYSTICK) != 0; }));
        // Posted last, once the joysticks have started or the wait has given up, so RunMessageLoop
        // returns 0 and the checks below can read the results.
        PostMessageA(m_hWnd, WM_QUIT, 0, 0);
    });
    EXPECT_EQ(RunMessageLoop(), 0);
    game.join();
    EXPECT_EQ(startedBeforeTheFrame.load(), 0);
    EXPECT_TRUE(startedAfter.load());
}

TEST_F(MainWindow, TheCloseSequenceEndsAGameThreadThatIsBusyWithRequests)
{
    SetEcLogFile(1, "EC_Game.txt");
    // One entry, so the busy thread's PlaySe(0) is valid and never posts a close of its own.
    g_SoundTable.resize(1);
    g_bActive.store(1);
    const qbtest::cRestore keepReady(g_bGameReady);
    // A game not yet ready writes no Window.dat during the close.
    g_bGameReady.store(0);
    g_nBusyRounds = 0;
    g_nAskedWhileClosing = 0;
    // The name dialog and boxes are shown on this thread; neither may be shown once closing.
    g_RequestActions.nameDialog = [] { g_nAskedWhileClosing += g_bClosing.load(); };
    plat::SetBoxPresenter([](HWND, const char*, const char*, UINT) {
        g_nAskedWhileClosing += g_bClosing.load();
        return IDYES;
    });

    ASSERT_TRUE(thGame.Start(BusyGameBody, nullptr));
    ASSERT_TRUE(thGame.PostStartUntilReceived(false));
    MSG m;
    // Peeking here lets the busy thread's sends be served on this thread while the test waits for
    // at least three full rounds.
    qbtest::WaitUntil([] { return g_nBusyRounds.load() >= 3; }, [&] {
        PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
        Sleep(0);
    });
    ASSERT_GE(g_nBusyRounds.load(), 3);

    // Posted rather than sent, so the close runs inside RunMessageLoop, which must end with 0, the
    // game thread's handle cleared and the main window gone.
    PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(thGame.m_hThread.load(), nullptr);
    EXPECT_EQ(g_hWnd.load(), nullptr);
    EXPECT_EQ(g_nAskedWhileClosing.load(), 0);
    const std::string log = m_Folder.ReadFile("EC_Game.txt");
    // The log must show thGame.Exit() before WM_DESTROY, and no thread left running: the busy
    // thread ended on its WM_QUIT.
    const std::size_t exited = log.find("thGame.Exit()\n");
    EXPECT_NE(exited, std::string::npos) << log;
    EXPECT_NE(log.find("WM_DESTROY\n", exited), std::string::npos) << log;
    EXPECT_EQ(log.find("left running"), std::string::npos) << "ended by its WM_QUIT\n" << log;
}

// A modal loop standing in for thPause: runs until WM_QUIT.
std::atomic<bool> g_bPauseSawQuit{false};
// Checks its queue every millisecond and records that it saw WM_QUIT before returning.
unsigned PauseBody(void*)
{
    for (;;) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT) {
            g_bPauseSawQuit.store(true);
            return 0;
        }
        Sleep(1);
    }
}

TEST_F(MainWindow, CloseWhileTheStagesModalLoopRunsEndsOnlyThatLoop)
{
    SetEcLogFile(1, "EC_Game.txt");
    cSafeVector<cInput> inputs(1);
    cPlayScene scene(inputs, g_GameStageState);
    // With a play scene set and the pause thread running, a close must only ask the scene to quit
    // and end the pause loop: the window stays and closing never starts.
    g_lpPlayScene.store(&scene);
    ASSERT_TRUE(thPause.Start(PauseBody, nullptr));
    ASSERT_TRUE(thPause.PostStartUntilReceived(false));

    SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(scene.m_nQuitRequest.load(), 1);
    EXPECT_TRUE(IsWindow(m_hWnd));
    EXPECT_EQ(g_bClosing.load(), 0);
    thPause.WaitEnd();
    EXPECT_TRUE(g_bPauseSawQuit.load());

    const std::string log = m_Folder.ReadFile("EC_Game.txt");
    // Exactly one log line: the close went to the pause thread and nowhere else.
    EXPECT_EQ(log, "WM_CLOSE thPause.m_hThread\n");
    SetEcLogFile(0, "EC_Game.txt");
    // The scene is a local of this test, so the global must not keep pointing at it.
    g_lpPlayScene.store(nullptr);
}

}  // namespace
