#pragma once
// Running a shell command from a test and reading what it says.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace qbtest {

struct COMMANDRUN {
    int status;           // the exit status; -1 when it could not run or was killed
    std::string output;   // its standard output and standard error, joined
};

inline COMMANDRUN RunCommand(const std::string& command)
{
    COMMANDRUN run{-1, {}};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) run.output += buffer.data();
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace qbtest
