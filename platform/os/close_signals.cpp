#include "platform/os/close_signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/os/messages.h"

namespace plat {

namespace {

enum class eStage { Starting, Running, Closing };

std::mutex s_Lock;
eStage s_eStage = eStage::Starting;   // guarded by s_Lock
HWND s_hTarget = nullptr;             // guarded by s_Lock
std::atomic<STARTENDHOOK> s_StartEndHook{nullptr};

sigset_t CloseSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

// The start is ended where it stands: no box answered, no lock taken over, no game left to
// close. Nothing the start does is lost by it (saves are replaced whole, the lock goes with the
// process).
[[noreturn]] void EndTheStart(int signal)
{
    if (STARTENDHOOK hook = s_StartEndHook.load()) hook();
    const char* line = signal == SIGINT   ? "quillbramwood: SIGINT during the start-up: the start ends\n"
                       : signal == SIGHUP ? "quillbramwood: SIGHUP during the start-up: the start ends\n"
                                          : "quillbramwood: SIGTERM during the start-up: the start ends\n";
    if (::write(STDERR_FILENO, line, std::strlen(line)) < 0) {}
    ::_exit(0);
}

void TakeCloseSignal(int signal)
{
    std::lock_guard lock(s_Lock);
    switch (s_eStage) {
    case eStage::Starting: EndTheStart(signal);
    case eStage::Running: PostMessageA(s_hTarget, WM_CLOSE, 0, 0); break;
    case eStage::Closing: break;   // the program is ending already
    }
}

// Waits on a thread of its own, so that the close is posted by an ordinary call instead of from
// a signal handler.
void WaitForCloseSignals(sigset_t set)
{
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) == 0) TakeCloseSignal(signal);
    }
}

}  // namespace

void IgnoreBrokenPipes() { ::signal(SIGPIPE, SIG_IGN); }

void TakeCloseSignals()
{
    sigset_t set = CloseSignalSet();
    // Started with SIGHUP ignored (nohup): the player asked for the game to outlive the terminal.
    struct sigaction hangUp {};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler == SIG_IGN) sigdelset(&set, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // One sent before the program began (or while it was being loaded) is seen here at once.
    sigset_t pending;
    if (sigpending(&pending) == 0) {
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            if (sigismember(&set, signal) && sigismember(&pending, signal)) EndTheStart(signal);
    }
    std::thread(WaitForCloseSignals, set).detach();
}

void SetStartEndHook(STARTENDHOOK hook) { s_StartEndHook.store(hook); }

void SetCloseSignalTarget(HWND window)
{
    std::lock_guard lock(s_Lock);
    s_hTarget = window;
    s_eStage = window ? eStage::Running : eStage::Closing;
}

}  // namespace plat
