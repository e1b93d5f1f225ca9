#include "app/restart_wait.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/os/message_box.h"
#include "platform/os/messages.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/sdl_window.h"

namespace {

// A wait shorter than this shows nothing: the box would only flicker.
constexpr int kUnseenWaitMs = 250;

constexpr WORD kTextId = 0xFFFF;
const DIALOGITEM s_WaitItems[] = {
    {kTextId, eDialogItem::Static,
     "実行中のプログラムの終了を待っています…\n\nWaiting for the running program to end...", 10, 8, 220, 40, 0},
};
const DIALOGTEMPLATE s_WaitTemplate{0, WS_CAPTION, 240, 56, "ＭＳ Ｐゴシック", 9, "二重起動",
                                    s_WaitItems, static_cast<int>(std::size(s_WaitItems)), false};

// How often the waiting thread looks whether the box was closed.
constexpr int kCloseLookMs = 50;

// Between the waiting thread and the box on the window thread.
struct cWait {
    std::mutex lock;
    HWND hDlg = nullptr;           // the box while it is open
    bool bDone = false;            // the wait is over (the lock taken or the time up)
    std::atomic<bool> bClosed{false};   // the player closed the box: the wait stops
};
cWait* s_lpWait = nullptr;   // window thread only

INT_PTR WaitProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        std::lock_guard lock(s_lpWait->lock);
        s_lpWait->hDlg = hDlg;
        if (s_lpWait->bDone) EndDialog(hDlg, IDOK);
        return 0;
    }
    case WM_COMMAND:
        // IDOK: the wait is over. IDCANCEL (Escape): as the close.
        if ((wParam & 0xFFFF) == IDOK || (wParam & 0xFFFF) == IDCANCEL) EndDialog(hDlg, wParam & 0xFFFF);
        return 1;
    case WM_CLOSE:
        EndDialog(hDlg, IDCANCEL);
        return 1;
    default:
        return 0;
    }
}

}  // namespace

eRestartWait WaitForTheEndedGame(plat::cInstanceLock& lock, int waitMilliseconds)
{
    const int unseen = std::min(waitMilliseconds, kUnseenWaitMs);
    if (lock.WaitToTake(unseen)) return eRestartWait::Held;
    const int rest = waitMilliseconds - unseen;
    if (plat::IsHeadless() || !plat::BoxesMayBeShown())
        return lock.WaitToTake(rest) ? eRestartWait::Held : eRestartWait::TimedOut;
    cWait wait;
    s_lpWait = &wait;
    std::thread waiter([&lock, &wait, rest] {
        for (int waited = 0; waited < rest && !wait.bClosed.load(); waited += kCloseLookMs)
            if (lock.WaitToTake(std::min(kCloseLookMs, rest - waited))) break;
        std::lock_guard guard(wait.lock);
        wait.bDone = true;
        if (wait.hDlg) PostMessageA(wait.hDlg, WM_COMMAND, IDOK, 0);
    });
    // A box answered by a script ends at once with IDOK; the wait goes on without it.
    const INT_PTR answer = plat::DialogBoxIndirect(&s_WaitTemplate, nullptr, WaitProc, 0);
    {
        std::lock_guard guard(wait.lock);
        wait.hDlg = nullptr;
    }
    // Anything but the end of the wait (the box's close, Escape, a close of the program) is the
    // player's: the start ends, and a lock that came free meanwhile is not kept.
    if (answer == IDCANCEL || answer == 0) wait.bClosed.store(true);
    waiter.join();
    s_lpWait = nullptr;
    if (wait.bClosed.load()) {
        lock.Release();
        return eRestartWait::Closed;
    }
    return lock.Held() ? eRestartWait::Held : eRestartWait::TimedOut;
}
