// The start-up of the game executable on the demo game, headless: from the process start to
// its first presented frame (the harness writes a trace line as each frame ends, and the first
// line appearing ends the measure), and the whole run of one frame through the shutdown; beside
// the start of a process that does nothing, the floor of any start, and the peer: a bare SDL2
// program that opens a window and presents one frame (bench/peers/bare_window.cpp), and the
// same program loading the shared libraries the game loads (the like-for-like anchor). Each run
// also counts the CPU time its process took (user and system, all threads, to its end).
// The game and the peer also run by turns, so that a shared machine's load falls on both alike;
// there each also reports its CPU time to its first frame handed over (the game through its
// harness, QUILLBRAMWOOD_FIRST_FRAME_CPU; the peer in its marker), which leaves out the game's
// second frame and shutdown that the CPU to the process's end counts.
// A copy of the demo whose Sound database names 20,000 more files, none of which exists, starts
// by turns with the demo itself: the start's price of a table of missing sounds (medians).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "app/program_hooks.h"
#include "data/data_version.h"
#include "data/data_writer.h"
#include "data/database.h"
#include "platform/os/files.h"
#include "tools/demo-game/demo_game.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMissingSounds = 20000;

// The game's Sound database gets kMissingSounds more entries, each naming a file of its own in
// the folder of its sound effects that is not there.
bool AddMissingSounds(const fs::path& game)
{
    const fs::path here = fs::current_path();
    std::error_code error;
    fs::current_path(game, error);
    if (error) return false;
    g_nDataVersion = kDataVersion;
    cDatabase database;
    bool written = database.Load() != 0;
    if (written) {
        const std::size_t first = database.m_Sounds.size();
        database.m_Sounds.resize(first + kMissingSounds);
        for (std::size_t i = first; i < database.m_Sounds.size(); ++i) {
            database.m_Sounds[i].m_strName = "missing";
            database.m_Sounds[i].m_strFile = "wave\\missing" + std::to_string(i) + ".wav";
        }
        cDataWriter writer;
        written = OpenDataFileWrite(DatabasePath(DATABASE_SOUND), writer);
        if (written) {
            database.WriteList(DATABASE_SOUND, writer);
            written = CloseDataFile(writer);
        }
    }
    fs::current_path(here, error);
    // A game's folders are older than its start: the runtime lists a folder again for a name
    // it lacks when the folder changed in the last two seconds, as one just written has.
    const auto past = fs::file_time_type::clock::now() - std::chrono::minutes(10);
    for (const char* folder : {"", "wave", "data", "data/database"}) fs::last_write_time(game / folder, past, error);
    return written && !error;
}

// The demo game and a runtime folder of its own, made once.
struct DEMORUN {
    fs::path root;
    fs::path game;
    fs::path missingSounds;   // the demo with 20,000 missing sound files
    fs::path runtime;
    std::string executable;
};

const DEMORUN& Demo()
{
    static const DEMORUN demo = [] {
        DEMORUN d;
        std::error_code error;
        d.root = fs::temp_directory_path() / ("qb-bench-start-up-" + std::to_string(getpid()));
        d.game = d.root / "demo";
        d.runtime = d.root / "runtime";
        fs::create_directories(d.runtime, error);
        std::string why;
        if (!BuildDemoGame(d.game.string(), why)) std::abort();
        d.missingSounds = d.root / "missing-sounds";
        if (!BuildDemoGame(d.missingSounds.string(), why) || !AddMissingSounds(d.missingSounds)) std::abort();
        // The end point costs both sides alike: a line of text against the peer's empty file
        // (a picture dump would add its encoding to the game's side only).
        std::ofstream(d.root / "first.txt") << "clock virtual\ntrace frames.txt\nclose 2\n";
        std::ofstream(d.root / "one.txt") << "clock virtual\nclose 1\n";
        std::ofstream(d.root / "two.txt") << "clock virtual\nclose 2\n";
        d.executable = QB_GAME_EXECUTABLE;
        return d;
    }();
    return demo;
}

// Where the game's harness writes its CPU time to its first frame.
fs::path FirstFrameCpuFile() { return Demo().root / "first-frame-cpu.txt"; }

// The CPU time in milliseconds that a program wrote to `file` (in microseconds) at its first
// frame; negative when it wrote none.
double FirstFrameCpuMs(const fs::path& file)
{
    double microseconds = -1;
    std::ifstream(file) >> microseconds;
    return microseconds < 0 ? -1 : microseconds / 1000.0;
}

pid_t Start(const std::string& program, const fs::path& folder, const fs::path& script, const char* argument = nullptr)
{
    const DEMORUN& demo = Demo();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(120);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2);
        std::string runtime = "XDG_RUNTIME_DIR=" + demo.runtime.string(), scriptVar = "QUILLBRAMWOOD_SCRIPT=" + script.string();
        std::string video = "SDL_VIDEODRIVER=dummy", audio = "SDL_AUDIODRIVER=dummy";
        std::string cpu = "QUILLBRAMWOOD_FIRST_FRAME_CPU=" + FirstFrameCpuFile().string();
        char* env[] = {runtime.data(), scriptVar.data(), video.data(), audio.data(), cpu.data(), nullptr};
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument), nullptr};
        execve(program.c_str(), argv, env);
        _exit(121);
    }
    return pid;
}

// Whether the process ended cleanly; the CPU time it took is added to `cpuMs`.
bool Ended(pid_t pid, double& cpuMs)
{
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    cpuMs += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Ended(pid_t pid)
{
    double ignored = 0;
    return Ended(pid, ignored);
}

// Whether `marker` holds at least `bytes` bytes: the game's trace file is made at its start
// and gets its first line when frame 1 ends; the peer's marker is made empty when it is done.
bool Marked(const fs::path& marker, std::uintmax_t bytes)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(marker, error);
    return !error && size >= bytes;
}

// Starts the program with `marker` gone and returns once the marker holds `bytes` bytes.
pid_t StartToMark(const std::string& program, const fs::path& folder, const fs::path& script, const fs::path& marker,
                  std::uintmax_t bytes, const char* argument)
{
    std::error_code error;
    fs::remove(marker, error);
    const pid_t pid = Start(program, folder, script, argument);
    while (!Marked(marker, bytes)) std::this_thread::sleep_for(std::chrono::microseconds(100));
    return pid;
}

// From the start until `marker` holds `bytes` bytes, then the end of the process; its CPU time
// a run.
void TimeToFirstFrame(benchmark::State& state, const std::string& program, const fs::path& folder,
                      const fs::path& script, const fs::path& marker, std::uintmax_t bytes, const char* argument)
{
    double cpuMs = 0;
    for (auto _ : state) {
        const pid_t pid = StartToMark(program, folder, script, marker, bytes, argument);
        state.PauseTiming();
        if (!Ended(pid, cpuMs)) state.SkipWithError("the program did not end cleanly");
        state.ResumeTiming();
    }
    state.counters["cpu_ms_a_run"] = cpuMs / static_cast<double>(state.iterations());
}

void BM_StartUpToFirstFrame(benchmark::State& state)
{
    const DEMORUN& demo = Demo();
    TimeToFirstFrame(state, demo.executable, demo.game, demo.root / "first.txt", demo.game / "frames.txt", 1, nullptr);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_StartUpOneFrameAndShutdown(benchmark::State& state)
{
    const DEMORUN& demo = Demo();
    for (auto _ : state)
        if (!Ended(Start(demo.executable, demo.game, demo.root / "one.txt"))) state.SkipWithError("the game failed");
}
BENCHMARK(BM_StartUpOneFrameAndShutdown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The peer: a bare SDL2 window presenting one frame, then writing its marker.
void BM_BareSdlWindowToFirstFrame(benchmark::State& state)
{
    const DEMORUN& demo = Demo();
    const fs::path marker = demo.root / "bare-frame.txt";
    TimeToFirstFrame(state, QB_BARE_WINDOW, demo.game, demo.root / "one.txt", marker, 0, marker.c_str());
}
BENCHMARK(BM_BareSdlWindowToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// The game and a peer by turns, so that both meet the same load of a shared machine: the time
// is the game's; the counters give both, their ratio and the CPU time of each a run.
void StartUpAgainstPeerByTurns(benchmark::State& state, const char* peer)
{
    const DEMORUN& demo = Demo();
    const fs::path marker = demo.root / "bare-frame.txt";
    double gameMs = 0, peerMs = 0, gameCpuMs = 0, peerCpuMs = 0, gameFirstCpuMs = 0, peerFirstCpuMs = 0;
    // The wall time to the marker; the CPU time to the end and, read from `cpuFile` once the
    // process has ended, to the first frame.
    auto run = [](const std::string& program, const fs::path& folder, const fs::path& script, const fs::path& mark,
                  std::uintmax_t bytes, const char* argument, const fs::path& cpuFile, double& wallMs, double& cpuMs,
                  double& firstCpuMs) {
        std::error_code error;
        fs::remove(cpuFile, error);
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = StartToMark(program, folder, script, mark, bytes, argument);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        wallMs += took.count();
        const bool clean = Ended(pid, cpuMs);
        const double first = FirstFrameCpuMs(cpuFile);
        firstCpuMs += first;
        return std::pair{took.count(), clean && first >= 0};
    };
    for (auto _ : state) {
        const auto [game, gameClean] = run(demo.executable, demo.game, demo.root / "first.txt", demo.game / "frames.txt", 1,
                                           nullptr, FirstFrameCpuFile(), gameMs, gameCpuMs, gameFirstCpuMs);
        const bool peerClean = run(peer, demo.game, demo.root / "one.txt", marker, 0, marker.c_str(), marker, peerMs,
                                   peerCpuMs, peerFirstCpuMs)
                                   .second;
        if (!gameClean || !peerClean) state.SkipWithError("a program did not end cleanly or reported no first frame");
        state.SetIterationTime(game / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = gameMs / n;
    state.counters["peer_ms"] = peerMs / n;
    state.counters["ratio"] = peerMs > 0 ? gameMs / peerMs : 0;
    state.counters["game_cpu_ms"] = gameCpuMs / n;
    state.counters["peer_cpu_ms"] = peerCpuMs / n;
    state.counters["game_first_cpu_ms"] = gameFirstCpuMs / n;
    state.counters["peer_first_cpu_ms"] = peerFirstCpuMs / n;
    state.counters["first_cpu_ratio"] = peerFirstCpuMs > 0 ? gameFirstCpuMs / peerFirstCpuMs : 0;
}

void BM_StartUpAgainstBareWindowByTurns(benchmark::State& state) { StartUpAgainstPeerByTurns(state, QB_BARE_WINDOW); }
BENCHMARK(BM_StartUpAgainstBareWindowByTurns)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The like-for-like anchor: the bare window loading the shared libraries the game loads.
void BM_StartUpAgainstBareWindowWithItsLibrariesByTurns(benchmark::State& state)
{
    StartUpAgainstPeerByTurns(state, QB_BARE_WINDOW_LIBRARIES);
}
BENCHMARK(BM_StartUpAgainstBareWindowWithItsLibrariesByTurns)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2) return upper;
    return (upper + *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle))) / 2;
}

// The demo and the demo with 20,000 missing sound files, by turns, each through its first two
// frames to its end (no trace: the harness's trace line lists every loaded sound's volume, which
// a player's start does not make). Nothing polls while they run, so that the bench takes no CPU
// beside them. The time is the second's; the counters give the medians of the CPU time of each
// run, their ratio, and the median of the ratios of the pairs (a shared machine's load moves
// single runs by a quarter).
void BM_StartUpWithMissingSoundsByTurns(benchmark::State& state)
{
    const DEMORUN& demo = Demo();
    std::vector<double> demoCpu, missingCpu, pairRatios;
    auto run = [&demo](const fs::path& folder, double& cpuMs) {
        cpuMs = 0;
        return Ended(Start(demo.executable, folder, demo.root / "two.txt"), cpuMs);
    };
    for (auto _ : state) {
        double missing = 0, plain = 0;
        const auto start = std::chrono::steady_clock::now();
        const bool missingClean = run(demo.missingSounds, missing);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!run(demo.game, plain) || !missingClean) state.SkipWithError("a run did not end cleanly");
        missingCpu.push_back(missing);
        demoCpu.push_back(plain);
        if (plain > 0) pairRatios.push_back(missing / plain);
        state.SetIterationTime(took.count());
    }
    const double missingMedian = Median(missingCpu), demoMedian = Median(demoCpu);
    state.counters["missing_cpu_ms"] = missingMedian;
    state.counters["demo_cpu_ms"] = demoMedian;
    state.counters["ratio"] = demoMedian > 0 ? missingMedian / demoMedian : 0;
    state.counters["pair_ratio"] = Median(pairRatios);
}
BENCHMARK(BM_StartUpWithMissingSoundsByTurns)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

// The floor: starting and ending a process that does nothing.
void BM_ProcessStartFloor(benchmark::State& state)
{
    const DEMORUN& demo = Demo();
    for (auto _ : state)
        if (!Ended(Start("/bin/true", demo.game, demo.root / "one.txt"))) state.SkipWithError("/bin/true failed");
}
BENCHMARK(BM_ProcessStartFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    RegisterProgramHooks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code error;
    fs::remove_all(Demo().root, error);
    return 0;
}
