#pragma once
// The game executable run as a child process, headless, with a runtime folder (for the
// single-instance lock and the editor's socket) and a working folder of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <linux/capability.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/process_wait.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"
#include "tests/support/whole_file.h"

namespace qbtest {

// How much CPU time a child may spend to reach what a test waits for (see process_wait.h): a
// whole run of the game takes seconds of it in the release build and several times as much in
// the sanitizers' builds, however busy the machine.
constexpr std::chrono::milliseconds kChildBound{60000 * kSlowness};

// Whether a status of Wait is an exit with the code; when not, the message says how the run ended
// (`bound`: what Wait waited).
inline ::testing::AssertionResult ExitedWith(int status, int code, std::chrono::milliseconds bound = kChildBound)
{
    if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "expected an exit with " << code << " in the " << kBuildKind << " build: ";
    if (status == -1)
        return failure << "still running after it spent " << bound.count() / 1000
                       << " s of CPU time (the release build's bound times " << kSlowness << "), or none for "
                       << kIdleBound.count() / 1000 << " s";
    if (WIFEXITED(status)) return failure << "exited with " << WEXITSTATUS(status);
    return failure << "ended by signal " << WTERMSIG(status);
}

// Takes from this process and what it executes the capabilities with which root passes over
// file modes: root is then bound by them as the folders' owner, as a player is by their own.
inline bool DropFileModePowers()
{
    for (int power : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        if (prctl(PR_CAPBSET_DROP, power, 0, 0, 0) != 0) return false;
    return true;
}

// One run of the executable in a working folder, with extra environment variables.
class cGameProcess {
public:
    // An earlier entry of environment wins over the ones added here (XDG_RUNTIME_DIR= empty
    // counts as unset). ordinaryUser: when the tests run as root, the game runs without the
    // powers that pass over file modes, so that they bind it as they bind a player; it stays
    // this user, so it reaches the executable and the build's files wherever the tree was cloned
    // (a checkout in a folder only its owner may enter).
    // executable: this build's runtime, or another build's (a replay made by one build plays in
    // the other). output: a descriptor given to the game as its standard output and error in
    // place of stderr.txt (-1: none).
    cGameProcess(const qbtest::cTempFolder& runtime, const std::filesystem::path& folder,
                 std::vector<std::string> environment, std::vector<std::string> arguments = {},
                 bool ordinaryUser = false, const char* executable = QB_GAME_EXECUTABLE, int output = -1)
        : m_Folder(folder)
    {
        environment.push_back("XDG_RUNTIME_DIR=" + runtime.Path().string());
        environment.push_back("SDL_VIDEODRIVER=dummy");
        environment.push_back("SDL_AUDIODRIVER=dummy");
        // The sanitizers' options (their suppressions) hold for the game as for the tests, and
        // so do the OpenMP thread count and the window drawing without OpenGL that the thread
        // sanitizer's step sets.
        for (const char* keep : {"PATH", "HOME", "LANG", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "OMP_NUM_THREADS",
                                 "SDL_FRAMEBUFFER_ACCELERATION"})
            if (const char* value = std::getenv(keep)) environment.push_back(std::string(keep) + "=" + value);
        m_Pid = fork();
        if (m_Pid == 0) {
            if (chdir(folder.c_str()) != 0) _exit(120);
            const int err = output >= 0 ? output : open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, 2);
            if (output >= 0) dup2(output, 1);
            // As a launcher leaves them, whatever this test program does with the signals.
            signal(SIGPIPE, SIG_DFL);
            signal(SIGHUP, SIG_DFL);
            if (ordinaryUser && geteuid() == 0 && !DropFileModePowers()) _exit(122);
            std::vector<char*> env;
            for (std::string& e : environment) env.push_back(e.data());
            env.push_back(nullptr);
            std::vector<char*> argv{const_cast<char*>(executable)};
            for (std::string& a : arguments) argv.push_back(a.data());
            argv.push_back(nullptr);
            execve(executable, argv.data(), env.data());
            _exit(121);
        }
    }
    ~cGameProcess()
    {
        if (m_Pid > 0 && !m_bReaped) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    pid_t Pid() const { return m_Pid; }
    // The exit status, or -1 when it has not ended within the bound on its CPU time (a larger
    // one for a run of many more frames than usual).
    int Wait(std::chrono::milliseconds bound = kChildBound) { return WaitEndedBy(m_Pid, bound); }
    // The same where another process is to end this one: the bound is on that one's CPU time.
    int WaitEndedBy(pid_t ender, std::chrono::milliseconds bound = kChildBound)
    {
        m_bReaped = qbtest::WaitOnProcess(ender, [&] { return waitpid(m_Pid, &m_nStatus, WNOHANG) == m_Pid; }, bound);
        return m_bReaped ? m_nStatus : -1;
    }
    // Checks the condition until it holds or this process can no longer be waited on (see
    // process_wait.h), running `between` after each check that failed.
    template <class Condition, class Between>
    bool WaitFor(Condition condition, Between between, std::chrono::milliseconds bound = kChildBound) const
    {
        return qbtest::WaitOnProcess(m_Pid, condition, between, bound);
    }
    template <class Condition>
    bool WaitFor(Condition condition, std::chrono::milliseconds bound = kChildBound) const
    {
        return qbtest::WaitOnProcess(m_Pid, condition, bound);
    }
    bool Alive() const { return !m_bReaped && kill(m_Pid, 0) == 0; }
    // Waits for the end of the run and says whether it exited with the code; when not, the
    // message names the step of the run waited for (what the game had to do before ending),
    // how it ended instead, and the end of what it wrote to stderr.
    ::testing::AssertionResult Ends(int code, const std::string& step, std::chrono::milliseconds bound = kChildBound)
    {
        const ::testing::AssertionResult ended = ExitedWith(Wait(bound), code, bound);
        if (ended) return ended;
        std::string text = ReadWholeFile(m_Folder / "stderr.txt");
        constexpr std::size_t kTail = 4000;
        if (text.size() > kTail) text = "..." + text.substr(text.size() - kTail);
        return ::testing::AssertionFailure() << "waited for " << step << ", then " << ended.message() << "\nstderr:\n"
                                             << text;
    }

private:
    std::filesystem::path m_Folder;
    pid_t m_Pid = -1;
    int m_nStatus = 0;
    bool m_bReaped = false;
};

}  // namespace qbtest
