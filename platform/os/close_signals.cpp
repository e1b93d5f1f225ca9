#include "platform/os/close_signals.h"

#include <pthread.h>
#include <signal.h>

#include <mutex>
#include <thread>

#include "platform/os/messages.h"

namespace plat {

namespace {

std::mutex s_Lock;
HWND s_hTarget = nullptr;   // guarded by s_Lock
bool s_bPending = false;    // guarded by s_Lock

sigset_t CloseSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

void PostClose()
{
    std::lock_guard lock(s_Lock);
    if (s_hTarget) PostMessageA(s_hTarget, WM_CLOSE, 0, 0);
    else s_bPending = true;
}

// Waits on a thread of its own, so the close is posted by an ordinary call instead of from a
// signal handler.
void WaitForCloseSignals(sigset_t set)
{
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        PostClose();
    }
}

}  // namespace

void TakeCloseSignals()
{
    const sigset_t set = CloseSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(WaitForCloseSignals, set).detach();
}

void SetCloseSignalTarget(HWND window)
{
    std::lock_guard lock(s_Lock);
    s_hTarget = window;
    if (window && s_bPending) {
        s_bPending = false;
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
}

}  // namespace plat
