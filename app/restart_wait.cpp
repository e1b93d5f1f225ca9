#include "app/restart_wait.h"

#include <algorithm>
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

// Between the waiting thread and the box on the window thread.
struct cWait {
    std::mutex lock;
    HWND hDlg = nullptr;   // the box while it is open
    bool bDone = false;    // the wait is over (the lock taken or the time up)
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
        if ((wParam & 0xFFFF) == IDOK) EndDialog(hDlg, IDOK);
        return 1;
    case WM_CLOSE:
        return 1;   // the game waited for is ended already: the wait goes on
    default:
        return 0;
    }
}

}  // namespace

bool WaitForTheEndedGame(plat::cInstanceLock& lock, int waitMilliseconds)
{
    const int unseen = std::min(waitMilliseconds, kUnseenWaitMs);
    if (lock.WaitToTake(unseen)) return true;
    const int rest = waitMilliseconds - unseen;
    if (plat::IsHeadless() || !plat::BoxesMayBeShown()) return lock.WaitToTake(rest);
    cWait wait;
    s_lpWait = &wait;
    std::thread waiter([&lock, &wait, rest] {
        lock.WaitToTake(rest);
        std::lock_guard guard(wait.lock);
        wait.bDone = true;
        if (wait.hDlg) PostMessageA(wait.hDlg, WM_COMMAND, IDOK, 0);
    });
    // A box answered by a script ends at once; the wait goes on without it.
    plat::DialogBoxIndirect(&s_WaitTemplate, nullptr, WaitProc, 0);
    {
        std::lock_guard guard(wait.lock);
        wait.hDlg = nullptr;
    }
    waiter.join();
    s_lpWait = nullptr;
    return lock.Held();
}
