#include "app/win_main.h"

#include <cstdio>
#include <string>

#include "app/game_loop.h"
#include "app/harness.h"
#include "app/main_window.h"
#include "app/restart_wait.h"
#include "app/start_up.h"
#include "data/data_version.h"
#include "platform/audio/ogg_player.h"
#include "platform/os/close_signals.h"
#include "platform/os/file_ops.h"
#include "platform/os/files.h"
#include "platform/os/instance_lock.h"
#include "platform/os/message_box.h"
#include "platform/os/system.h"
#include "platform/os/text.h"
#include "platform/os/timer.h"
#include "platform/input/joystick.h"
#include "platform/ui/sdl_window.h"
#include "platform/video/presenter.h"
#include "platform/ui/window.h"
#include "shell/error_box.h"
#include "shell/log.h"
#include "shell/path_utils.h"
#include "shell/shared_flags.h"
#include "shell/system_report.h"
#include "shell/thread.h"

namespace {

constexpr DWORD kMainWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Exit statuses: scripts and the editor tell a start-up that failed from one that ended as the
// player chose (a normal close, No to a second start, Cancel in the drawing-mode dialog).
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;

enum class eInstanceClaim { Held, Declined, WaitClosed, Failed };

// How long a restart waits for the ended instance to let go of the lock: the kernel frees it
// only once the killed process is wholly gone, which on a busy machine (or while the old game
// finishes a write to disk) takes well over the half second the first wait allowed.
constexpr int kRestartWaitMs = 10000;

// Asks about a running instance: Held when this start may go on, which it only does holding
// the lock, so that a later start still finds it.
eInstanceClaim ClaimSingleInstance(plat::cInstanceLock& lock)
{
    if (lock.TryAcquire()) return eInstanceClaim::Held;
    if (!lock.Problem().empty()) {
        // Not another instance: the lock file itself cannot be used, and asking whether to end
        // "the running program" would mislead.
        std::string problem;
        if (!plat::Utf8ToCp932(lock.Problem(), problem)) problem = lock.Problem();
        const std::string text = "二重起動を防ぐロックファイルが使えません。\n" + problem +
                                 "\n\nThe single-instance lock cannot be used.";
        MessageBoxA(nullptr, text.c_str(), "二重起動", MB_OK);
        return eInstanceClaim::Failed;
    }
    const int answer = MessageBoxA(nullptr,
                                   "既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\nRunning this program now. Restart?",
                                   "二重起動", MB_YESNO);
    if (answer == IDNO) return eInstanceClaim::Declined;
    const bool ended = lock.EndOwner() != plat::cInstanceLock::EndResult::CannotEnd;
    const eRestartWait waited = !ended || lock.Held() ? eRestartWait::Held : WaitForTheEndedGame(lock, kRestartWaitMs);
    if (waited == eRestartWait::Closed) {
        std::fprintf(stderr, "quillbramwood: the running game was ended, and the box that waited for it to let go "
                             "of the single-instance lock was closed: this start ends.\n");
        std::fflush(stderr);
        return eInstanceClaim::WaitClosed;
    }
    if (!ended || waited == eRestartWait::TimedOut) {
        MessageBoxA(nullptr, "プログラムの終了に失敗しました。", "二重起動", MB_OK);
        return eInstanceClaim::Failed;
    }
    return eInstanceClaim::Held;
}

// The report file cannot be made: the game folder is read-only (installed for all users), so
// nothing could be reported, saved or configured. Said on standard error and in a box, since
// no report exists to say it in.
void ReportUnwritableGameFolder(const std::string& reason)
{
    const std::string folder = GameFolderUtf8();
    std::fprintf(stderr,
                 "quillbramwood: cannot write in the game folder %s (Report_Game.txt: %s). The runtime writes its "
                 "report (Report_Game.txt) and the player's saves and settings (user_data/) there: copy the game "
                 "to a folder you can write to and start it there.\n",
                 folder.c_str(), reason.empty() ? "cannot be created" : reason.c_str());
    std::fflush(stderr);
    const std::string text = "ゲームのフォルダに書き込めません。\n" + GameFolderCp932() +
                             "\n\nレポート（Report_Game.txt）とセーブデータ・設定（user_data）はゲームのフォルダに書き込まれます。\n"
                             "書き込めるフォルダにゲームをコピーしてから起動して下さい。";
    MessageBoxA(nullptr, text.c_str(), "Quillbramwood", MB_OK);
}

// Something that is no file sits at the report's name (a named pipe, a socket, a folder): the
// folder may be writable, so the box names what is there instead.
void ReportReportIsNoFile(const std::string& kind)
{
    std::fprintf(stderr,
                 "quillbramwood: Report_Game.txt in the game folder %s is %s. The runtime writes its report there: "
                 "remove it (or link it to /dev/null to keep no report) and start the game again.\n",
                 GameFolderUtf8().c_str(), kind.c_str());
    std::fflush(stderr);
    const std::string text = "レポート（Report_Game.txt）がファイルではありません（" + kind + "）。\n" + GameFolderCp932() +
                             "\n\n取り除いてから起動して下さい。";
    MessageBoxA(nullptr, text.c_str(), "Quillbramwood", MB_OK);
}

// The report's name is a link whose file cannot be made or opened (it points into a folder that
// is gone): the game folder may be writable, so the box names the link and what fails.
void ReportReportLinkFails(const std::string& refusal)
{
    std::fprintf(stderr,
                 "quillbramwood: Report_Game.txt in the game folder %s is %s. The runtime writes its report there: "
                 "mend the link or remove it, and start the game again.\n",
                 GameFolderUtf8().c_str(), refusal.c_str());
    std::fflush(stderr);
    std::string shown;
    if (!plat::Utf8ToCp932(refusal, shown)) shown = refusal;
    const std::string text = "レポート（Report_Game.txt）のリンク先に書き込めません。\n" + GameFolderCp932() + "\n" + shown +
                             "\n\nリンクを直すか取り除いてから起動して下さい。";
    MessageBoxA(nullptr, text.c_str(), "Quillbramwood", MB_OK);
}

// A folder whose path is too long can still hold the report, by its name inside the folder:
// the report says why the game did not start and how long the path is. (One whose path has no
// CP932 form has only the box.)
void ReportFolderPathTooLong(const char* reportName)
{
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(reportName, MAX_PATH, full, nullptr);
    if (length < MAX_PATH || !OpenReportFile(reportName)) return;
    ReportLog("%s : the game folder's path is too long: %u bytes with \\%s, where a path may have %d at most",
              GameFolderCp932().c_str(), static_cast<unsigned>(length - 1), reportName, MAX_PATH - 1);
}

// A thread that would not end may still touch anything the program holds: nothing is released
// but the lock, and the process ends at once.
[[noreturn]] void EndWithThreadsLeftRunning(plat::cInstanceLock& lock, int code)
{
    ReportLog("threads left running: ending without releasing");
    lock.Release();
    std::fflush(nullptr);
    plat::EndProcessNow(code);
}

bool s_bJoysticksStarted = false;   // window thread only

// Starting the joysticks reads SDL's whole table of game controllers, about as long as the
// title's first frame takes to draw: the window thread starts them once that frame is out and
// nothing waits on it, never while the game closes. The game reads them from the next try.
void StartJoysticksOnceShown()
{
    if (s_bJoysticksStarted || plat::LastFrameGeneration() == 0 || g_bClosing.load()) return;
    s_bJoysticksStarted = true;
    plat::StartJoysticks();
}

}  // namespace

int RunMessageLoop()
{
    MSG msg{};
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            StartJoysticksOnceShown();
            // Nothing to do: sleep until an SDL event, a posted message or a sent call (a frame
            // to show) wakes the thread, instead of polling.
            WaitMessage();
        }
    }
    return static_cast<int>(msg.wParam);
}

int WinMain(HINSTANCE hInstance, HINSTANCE, const char* lpCmdLine, int nCmdShow)
{
    plat::SetWindowThread();
    SetEcLogFile(0, "EC_Game.txt");
    ApplyHarnessLogSwitch();
    // The display going away closes the game with status 1; the report says why.
    plat::SetDisplayLostHook([] {
        ReportLog("Display : the display went away (the game window was killed from outside, or the X server "
                  "ended): the game closes");
    });
    // Without any SDL video the program still runs, headless and without a window to show.
    // Started before the first box that may be asked, so that the dialog toolkit draws it.
    const bool videoStarted = plat::StartSdlVideo();
    // Started by hand outside a desktop, the game would run unseen and hold the lock.
    if (!plat::MissingDisplay().empty()) {
        std::fprintf(stderr,
                     "quillbramwood: %s. Start the game in a desktop session (or under xvfb-run), or set "
                     "SDL_VIDEODRIVER=dummy to run it without a window.\n",
                     plat::MissingDisplay().c_str());
        if (nCmdShow == 5) NotifyEditorExit(0);
        return kExitFailed;
    }

    // Every path inside the program is CP932 and at most 260 bytes: a working folder whose
    // name has no CP932 form, or that leaves no room below that limit, cannot hold a game.
    char reportPath[MAX_PATH] = "Report_Game.txt";
    if (!MakeAbsolutePath(reportPath)) {
        ReportFolderPathTooLong(reportPath);
        MessageBoxA(nullptr,
                    "ゲームのフォルダ名に使えない文字があるか、フォルダ名が長すぎます。\n\n"
                    "The game folder's path has characters without a CP932 form, or it is too long.",
                    "Quillbramwood", MB_OK);
        return kExitFailed;
    }
    // The report file is emptied only once this start holds the lock: a second start must
    // leave the running game's report as it is.
    plat::cInstanceLock lock("ゲーム");
    switch (ClaimSingleInstance(lock)) {
    case eInstanceClaim::Held: break;
    case eInstanceClaim::Declined:
        NoteEarlyEnd("another game of this user holds the single-instance lock, and its question was answered No");
        return kExitDone;
    case eInstanceClaim::WaitClosed:
        NoteEarlyEnd("the box that waited for the ended game's lock was closed");
        return kExitDone;
    case eInstanceClaim::Failed:
        // The editor that started this test play hears that it ended, as after any failed start.
        if (nCmdShow == 5) NotifyEditorExit(0);
        return kExitFailed;
    }
    std::string refusal;
    if (!OpenReportFile(reportPath, &refusal)) {
        // The append names what it refuses as "..., not a file"; else it gives the system's reason.
        if (refusal.ends_with("not a file")) ReportReportIsNoFile(refusal);
        else if (refusal.starts_with(plat::kLinkRefusal)) ReportReportLinkFails(refusal);
        else ReportUnwritableGameFolder(refusal);
        return kExitFailed;
    }
    ReportLog("App : ver %u", static_cast<unsigned>(kDataVersion));
    WriteSystemReport();

    g_bEditorLaunch.store(nCmdShow == 5 ? 1 : 0);

    if (!videoStarted) ReportLog("SDL video could not be started: running without a window");

    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = WndProc;
    windowClass.hInstance = hInstance;
    windowClass.lpszClassName = "Quillbramwood";
    if (!RegisterClassExA(&windowClass)) return kExitFailed;

    g_MainWindow.m_hInstance = hInstance;
    g_MainWindow.InitLayout(640, 480, 100, 100, 640, 480, kMainWindowStyle, 0, 0, 0, 0, 0);
    HWND hWnd = CreateWindowExA(0, "Quillbramwood", "", kMainWindowStyle, 100, 100, g_MainWindow.m_nWindowWidth,
                                g_MainWindow.m_nWindowHeight, nullptr, nullptr, hInstance, nullptr);
    if (!hWnd) {
        ErrorBox("ウインドウが生成出来ません！");
        return kExitFailed;
    }
    g_MainWindow.m_hWnd = hWnd;
    g_MainWindow.CentreOnDesktop();

    // Start-up markers in the error-check log, G to J: the last letter written shows how far a
    // start that went wrong got (window made, editor told, game started, game thread running and
    // the start-up over).
    EcLogF("G");
    if (g_bEditorLaunch) {
        NotifyEditorStart();
        // A close signal that ends the start from now on tells the editor, as a failed start does.
        plat::SetStartEndHook([] { NotifyEditorExit(0); });
    }
    EcLogF("H");

    // The first frame first: a song played before that frame is out (the title's) sets up its
    // decoder and starts once the frame is handed over, not beside it.
    plat::HoldSongStarts();
    plat::SetFirstFrameHook(plat::ReleaseSongStarts);
    if (!InitGame(lpCmdLine, nCmdShow)) {
        UnInitGame();
        if (g_bEditorLaunch) NotifyEditorExit(0);
        if (StartUpWasCancelled()) {
            NoteEarlyEnd("the start-up was cancelled (Cancel in the drawing-mode dialog)");
            return kExitDone;
        }
        return kExitFailed;
    }
    g_bGameReady.store(1);
    EcLogF("I");

    // A game thread that cannot start, or that ends before it has its queue, fails the
    // start-up instead of leaving the window thread posting for ever.
    if (!thGame.Start(GameLoop, nullptr) || !thGame.PostStartUntilReceived(false)) {
        ReportLogBox("The game thread could not be started.");
        thGame.Exit();
        UnInitGame();
        if (g_bEditorLaunch) NotifyEditorExit(0);
        return kExitFailed;
    }
    // The start-up is over: a SIGTERM, SIGINT or SIGHUP from now on closes the window. J comes
    // after, so that a close signal sent once J is written is always a close, never the end of
    // the start.
    plat::SetCloseSignalTarget(hWnd);
    EcLogF("J");
    const int loopCode = RunMessageLoop();
    plat::SetCloseSignalTarget(nullptr);
    // A run that closed because its stage could not start failed, as a failed start-up does, and
    // so did one whose display went away.
    const int code = g_bRunFailed.load() || plat::DisplayWentAway() ? kExitFailed : loopCode;
    if (LeftThreadsRunning()) EndWithThreadsLeftRunning(lock, code);

    UnInitGame();
    EcLogF("UnInitGame後");
    lock.Release();
    EcLogF("ReleaseMutex後");
    plat::DestroyMainSdlWindow();
    return code;
}
