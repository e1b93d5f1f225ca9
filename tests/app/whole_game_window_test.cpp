// The whole demo played in one run in a real X window (under xvfb-run): the title, a new story,
// the world map, the journey with its greeting, shots, sword, platform, gems, a death and a
// retry, the clear with its tally and ranking entry, the map's automatic save, the story menu's
// save, the F1 and F2 replays, the replay played from the title, and the options. The mixer runs
// on SDL's dummy audio device and the harness records the MIDI events of the synthesiser. In a
// 32-bit Direct3D window and full screen at 16 bits through DirectDraw, each frame dumped along
// the run shows a picture (not one flat colour) that moved on from the dump before it, the
// map's MIDI song plays notes while the map shows, and the program ends normally.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/app/whole_game_script.h"
#include "tests/app/trace_lines.h"
#include "tests/support/demo_game.h"
#include "tests/support/stored_png.h"
#include "tests/support/temp_folder.h"

namespace {

// The fixed points of the run where the frame is dumped, in order.
const std::vector<std::pair<int, std::string>> kWholeRunDumps = {
    {qbtest::kWholeKeys[0].frame - 20, "title.png"},       // before the first key
    {qbtest::kWholeJourneyEntered - 15, "map.png"},         // the walker on the journey's point
    {qbtest::kWholeGreeting, "greeting.png"},               // the sign's key-wait message
    {qbtest::kWholeFall - 8, "volley.png"},                 // after the volley and the sword swing
    {qbtest::kWholeFall + 30, "fall.png"},                  // into the pit
    {qbtest::kWholeSecondGreeting, "retry.png"},            // the retry's greeting
    {qbtest::kWholeF1 - 12, "gems.png"},
    {qbtest::kWholeClear + 6, "clear.png"},                 // the clear's extra life
    {qbtest::kWholeRankingEntry - 10, "results.png"},       // the result window
    {qbtest::kWholeMapAgain + 5, "map-again.png"},
    {qbtest::kWholeReplayChosen - 15, "title-again.png"},
    {qbtest::kWholeReplayGreeting, "replay.png"},           // the playback's greeting
    {qbtest::kWholeReplayGreeting + 200, "replay-later.png"},
    {qbtest::kWholeOptions + 20, "options.png"},
    {qbtest::kWholeOptionsLeft - 5, "options-changed.png"},
    {qbtest::kWholeClose - 10, "title-last.png"},
};

std::string WholeRunScript()
{
    return qbtest::WholeGameScript(kWholeRunDumps) + "midi midi.txt\n";
}

bool IsOneFlatColour(const std::vector<std::uint32_t>& frame)
{
    for (std::uint32_t pixel : frame)
        if (pixel != frame.front()) return false;
    return true;
}

// The frames the trace shows the world map in.
std::set<int> MapFrames(const std::vector<qbtest::TRACELINE>& trace)
{
    std::set<int> frames;
    for (const qbtest::TRACELINE& line : trace)
        if (line.count("frame") && line.count("scene") && line.at("scene") == "1") frames.insert(std::stoi(line.at("frame")));
    return frames;
}

bool IsNoteOn(const std::string& event)
{
    // 9n kk vv with a velocity: a velocity of 0 is a note-off.
    return event.size() == 6 && event[0] == '9' && event.substr(4) != "00";
}

TEST(WholeGameWindow, EveryDumpedFrameMovesOnAndTheMapsMidiSongPlaysAt32And16Bits)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    struct Case { const char* name; const char* settings; } cases[] = {
        {"direct3d-window32", "Direct3D=1\nWindowMode=1\nBpp=32\n"},
        {"directdraw-full16", "Direct3D=0\nWindowMode=0\nBpp=16\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbtest::cTempFolder runtime, work;
        const std::filesystem::path game = work.Path() / "demo";
        ASSERT_TRUE(qbtest::WriteDemoGame(game));
        work.WriteFile("demo/System.ini", std::string(c.settings) + "ShowFps=0\nExit\n");
        work.WriteFile("run.txt", WholeRunScript());
        // The window on the X server, the mixer on SDL's dummy audio device, which pulls it in
        // real time as a sound card would.
        std::vector<std::string> environment = {"SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                                                "SDL_AUDIODRIVER=dummy",
                                                "QUILLBRAMWOOD_SCRIPT=" + (work.Path() / "run.txt").string()};
        for (const char* keep : {"DISPLAY", "XAUTHORITY", "LSAN_OPTIONS"})
            if (const char* value = std::getenv(keep)) environment.push_back(std::string(keep) + "=" + value);
        {
            qbtest::cGameProcess process(runtime, game, environment);
            ASSERT_TRUE(process.Ends(0, "the whole run in the X window"));
        }

        std::vector<std::uint32_t> previous;
        std::string previousName;
        for (const auto& [frame, file] : kWholeRunDumps) {
            const std::vector<std::uint32_t> shown = qbtest::ReadStoredPng((game / file).string(), 640, 480);
            ASSERT_EQ(shown.size(), 640u * 480u) << file << " of frame " << frame;
            EXPECT_FALSE(IsOneFlatColour(shown)) << file << " is one flat colour";
            if (!previous.empty()) {
                EXPECT_NE(shown, previous) << file << " shows what " << previousName << " showed";
            }
            previous = shown;
            previousName = file;
        }

        // The device was opened: without it the report says the game runs silent.
        EXPECT_EQ(work.ReadFile("demo/Report_Game.txt").find("\nSound : "), std::string::npos);
        const std::set<int> mapFrames = MapFrames(qbtest::ParseTrace(work.ReadFile("demo/trace.txt")));
        ASSERT_FALSE(mapFrames.empty()) << "the run never showed the map";
        const std::vector<qbtest::TRACELINE> midi = qbtest::ParseTrace(work.ReadFile("demo/midi.txt"));
        int notesOnMap = 0;
        long long lastSample = 0;
        for (const qbtest::TRACELINE& event : midi) {
            ASSERT_TRUE(event.count("frame") && event.count("sample") && event.count("event"))
                << "a line of midi.txt without its frame, sample and event";
            lastSample = std::max(lastSample, std::stoll(event.at("sample")));
            if (IsNoteOn(event.at("event")) && mapFrames.count(std::stoi(event.at("frame")))) ++notesOnMap;
        }
        EXPECT_GT(notesOnMap, 0) << "no note of the map's song while the map showed (" << midi.size() << " events)";
        // The samples are those the device's callback had the mixer render before each event.
        EXPECT_GT(lastSample, 0) << "the mixer rendered nothing";
    }
}

}  // namespace
