#include "platform/os/close_signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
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
std::atomic<DISPLAYLOSTHOOK> s_DisplayLostHook{nullptr};
std::atomic<bool> s_bDisplayGone{false};
std::atomic<bool> s_bDisplayLossSaid{false};

void WriteToStandardError(const char* line)
{
    if (::write(STDERR_FILENO, line, std::strlen(line)) < 0) {}
}

// On standard error and, through the hook, in the report: once, whichever way the run ends.
void SayDisplayWentAway()
{
    if (s_bDisplayLossSaid.exchange(true)) return;
    WriteToStandardError("quillbramwood: the display went away (the game window was killed from outside, or the X "
                         "server ended): the game closes\n");
    if (DISPLAYLOSTHOOK hook = s_DisplayLostHook.load()) hook();
}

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
    WriteToStandardError(signal == SIGINT   ? "quillbramwood: SIGINT during the start-up: the start ends\n"
                         : signal == SIGHUP ? "quillbramwood: SIGHUP during the start-up: the start ends\n"
                                            : "quillbramwood: SIGTERM during the start-up: the start ends\n");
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

void NoteDisplayWentAway()
{
    if (s_bDisplayGone.exchange(true)) return;
    // The close that follows ends the process; a window thread caught on the dead display
    // inside one of its calls would never get there.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kLostDisplayCloseMs));
        WriteToStandardError("quillbramwood: the close after the display went away did not end in time\n");
        EndForLostDisplay();
    }).detach();
}

bool DisplayWentAway() { return s_bDisplayGone.load(); }

void CloseForLostDisplay()
{
    NoteDisplayWentAway();
    SayDisplayWentAway();
    std::lock_guard lock(s_Lock);
    switch (s_eStage) {
    case eStage::Starting: EndForLostDisplay();
    case eStage::Running: PostMessageA(s_hTarget, WM_CLOSE, 0, 0); break;
    case eStage::Closing: break;
    }
}

void EndForLostDisplay()
{
    SayDisplayWentAway();
    // The editor that started the game hears that it ended, as after a failed start.
    if (STARTENDHOOK hook = s_StartEndHook.load()) hook();
    ::_exit(1);
}

void SetDisplayLostHook(DISPLAYLOSTHOOK hook) { s_DisplayLostHook.store(hook); }

}  // namespace plat
