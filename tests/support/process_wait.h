#pragma once
// Waiting on another process (the game a test starts, an X server, a window manager) for what
// it must bring about. The bound is the CPU time that process spends, not the time that passes:
// a machine busy with other work gives the process less of each second, so it takes longer, but
// no more of its own CPU. A process that spins where it should get on runs out the bound; one
// that spends no CPU at all for kIdleBound (a hang, a wait for what never comes, an end that
// is not reaped) ends the wait too, as does one that is gone.
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace qbtest {

// Far longer than a process that can run goes without the CPU on a loaded machine.
constexpr std::chrono::milliseconds kIdleBound{30000};

struct PROCESSSTATE {
    // Still there: running, or ended but not yet reaped (its first thread shows as ended while
    // the others still end, before a wait for it can reap it).
    bool there = false;
    std::chrono::milliseconds cpu{0};      // CPU time spent by all its threads
};

inline PROCESSSTATE ReadProcessState(pid_t pid)
{
    PROCESSSTATE state;
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line)) return state;
    // After the name (in brackets, and it may hold spaces or brackets): user and system time,
    // the 14th and 15th fields, in clock ticks.
    const std::size_t name = line.rfind(')');
    if (name == std::string::npos) return state;
    std::istringstream fields(line.substr(name + 1));
    std::string field;
    long long user = 0, system = 0;
    for (int at = 3; at <= 15 && fields >> field; ++at) {
        if (at == 14) user = std::stoll(field);
        if (at == 15) system = std::stoll(field);
    }
    state.there = true;
    static const long tick = sysconf(_SC_CLK_TCK);
    state.cpu = std::chrono::milliseconds((user + system) * 1000 / tick);
    return state;
}

// The CPU clock of a process from the moment it is made: whether a wait on the process may go
// on, and when not, why.
class cProcessClock {
public:
    cProcessClock(pid_t pid, std::chrono::milliseconds cpuBound)
        : m_Pid(pid), m_Bound(cpuBound), m_Start(ReadProcessState(pid).cpu), m_Last(m_Start),
          m_LastChange(std::chrono::steady_clock::now())
    {
    }

    bool Running()
    {
        const PROCESSSTATE state = ReadProcessState(m_Pid);
        const auto now = std::chrono::steady_clock::now();
        if (!state.there) {
            m_Why = "it is gone";
            return false;
        }
        if (state.cpu - m_Start >= m_Bound) {
            m_Why = "it spent " + std::to_string(m_Bound.count() / 1000) + " s of CPU time";
            return false;
        }
        if (state.cpu != m_Last) {
            m_Last = state.cpu;
            m_LastChange = now;
        } else if (now - m_LastChange >= kIdleBound) {
            m_Why = "it spent no CPU time for " + std::to_string(kIdleBound.count() / 1000) + " s";
            return false;
        }
        return true;
    }
    // Why Running last said no.
    const std::string& Why() const { return m_Why; }

private:
    pid_t m_Pid;
    std::chrono::milliseconds m_Bound, m_Start, m_Last;
    std::chrono::steady_clock::time_point m_LastChange;
    std::string m_Why;
};

// Checks the condition until it holds or the process can no longer be waited on (see above),
// running `between` after each check that failed; returns whether the condition held, and
// when not, why the wait ended in `why`.
template <class Condition, class Between>
bool WaitOnProcess(pid_t pid, Condition condition, Between between, std::chrono::milliseconds cpuBound,
                   std::string* why = nullptr)
{
    cProcessClock clock(pid, cpuBound);
    while (!condition()) {
        if (!clock.Running()) {
            if (why) *why = clock.Why();
            return condition();
        }
        between();
    }
    return true;
}

// The same, resting a millisecond between checks.
template <class Condition>
bool WaitOnProcess(pid_t pid, Condition condition, std::chrono::milliseconds cpuBound, std::string* why = nullptr)
{
    return WaitOnProcess(
        pid, condition, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }, cpuBound, why);
}

}  // namespace qbtest
