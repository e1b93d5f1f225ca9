#include "tools/damaged-data/damaged_run.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What the program says in the box of a bad index met in play, on standard error (UTF-8).
constexpr const char* kBadIndexBox = "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF\xE3\x81\xAB\xE7\xAF\x84\xE5\x9B\xB2\xE5\xA4\x96";  // データに範囲外
// The caption of an error box: "[エラー] ".
constexpr const char* kErrorBox = "[\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC]";

// One key tap: held for a frame, then released.
std::string Tap(int frame, const char* key)
{
    return "keys " + std::to_string(frame) + " " + key + "\nkeys " + std::to_string(frame + 1) + "\n";
}

// From the first play frame: a walk to the right with a volley and a sword swing on the way,
// so that the hero's animations, shots and sword are used.
std::string PlayKeys(int from)
{
    return "keys " + std::to_string(from) + " RIGHT\n" + "keys " + std::to_string(from + 30) + " RIGHT C\n" + "keys " +
           std::to_string(from + 31) + " RIGHT\n" + "keys " + std::to_string(from + 60) + " RIGHT X\n" + "keys " +
           std::to_string(from + 61) + " RIGHT\n" + "keys " + std::to_string(from + 100) + "\n";
}

std::string ReadWhole(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Runs the game in folder with the script; the exit status, or -1 when it was stopped after
// boundSeconds or could not start.
int RunGame(const std::string& game, const fs::path& folder, const fs::path& script, const fs::path& runtime,
            int boundSeconds)
{
    std::vector<std::string> environment = {
        "XDG_RUNTIME_DIR=" + runtime.string(), "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
        "QUILLBRAMWOOD_SCRIPT=" + script.string(),
    };
    for (const char* keep : {"PATH", "HOME", "LANG", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "OMP_NUM_THREADS"})
        if (const char* value = std::getenv(keep)) environment.push_back(std::string(keep) + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = game;
    char* argv[] = {program.data(), nullptr};

    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(120);
        const int out = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execve(program.c_str(), argv, envp.data());
        _exit(121);
    }
    // A tool's wait, not a test's: the run is bounded, and polled so that a stuck run is stopped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(boundSeconds);
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (ended < 0) return -1;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The boxes among what the program wrote: each from its line "[CAPTION] text" through the
// lines of its text, up to the next box or a line of the program's own ("quillbramwood: ").
std::string BoxLines(const std::string& output)
{
    std::string boxes;
    bool inBox = false;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(start, end - start);
        if (!line.empty() && line[0] == '[') inBox = true;
        else if (line.rfind("quillbramwood: ", 0) == 0) inBox = false;
        if (inBox) boxes += line + "\n";
        start = end + 1;
    }
    return boxes;
}

}  // namespace

const char* OutcomeName(DAMAGEOUTCOME outcome)
{
    switch (outcome) {
    case DAMAGE_REFUSED: return "refused";
    case DAMAGE_PLAYED: return "played";
    default: return "closed";
    }
}

bool CaseHoldsStage(const std::string& caseFolder)
{
    std::error_code error;
    const fs::path stages = fs::path(caseFolder) / "data" / "stg4";
    return fs::is_directory(stages, error) && !fs::is_empty(stages, error);
}

std::string DamageRunScript(bool stage)
{
    std::string script = "clock virtual\n";
    if (stage) {
        // The title's third item, the challenge list; its first stage; play from frame 280.
        script += Tap(50, "DOWN") + Tap(55, "DOWN") + Tap(60, "Z") + Tap(100, "Z") + PlayKeys(280) + "close 520\n";
    } else {
        // A new story; two cells right the first stage asks by itself; yes; play from 280.
        script += Tap(60, "Z") + Tap(150, "RIGHT") + Tap(160, "RIGHT") + Tap(170, "UP") + Tap(175, "Z") +
                  PlayKeys(280) + "close 520\n";
    }
    return script;
}

std::vector<DAMAGERUN> RunDamageCases(const std::string& game, const std::string& demoFolder,
                                      const std::string& casesFolder, const std::string& workFolder,
                                      const std::vector<std::string>& only, int boundSeconds)
{
    std::error_code error;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(casesFolder, error)) {
        if (!entry.is_directory()) continue;
        const std::string name = entry.path().filename().string();
        if (only.empty() || std::find(only.begin(), only.end(), name) != only.end()) names.push_back(name);
    }
    std::sort(names.begin(), names.end());

    const fs::path work = fs::absolute(workFolder, error);
    const fs::path runtime = work / "runtime";
    fs::create_directories(runtime, error);
    chmod(runtime.c_str(), 0700);
    std::vector<DAMAGERUN> runs;
    for (const std::string& name : names) {
        DAMAGERUN run;
        run.name = name;
        const fs::path caseFolder = fs::path(casesFolder) / name;
        const fs::path folder = work / name;
        fs::remove_all(folder, error);
        fs::copy(demoFolder, folder, fs::copy_options::recursive, error);
        fs::copy(caseFolder, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
        const fs::path script = work / (name + ".script");
        std::ofstream(script) << DamageRunScript(CaseHoldsStage(caseFolder.string()));
        run.status = error ? -1 : RunGame(game, folder, script, runtime, boundSeconds);
        const std::string output = ReadWhole(folder / "stderr.txt");
        run.boxes = BoxLines(output);
        if (run.status < 0 || output.find(kBadIndexBox) != std::string::npos) run.outcome = DAMAGE_CLOSED;
        else if (output.find(kErrorBox) != std::string::npos) run.outcome = DAMAGE_REFUSED;
        else if (run.status == 0) run.outcome = DAMAGE_PLAYED;
        else run.outcome = DAMAGE_CLOSED;
        runs.push_back(run);
    }
    return runs;
}
