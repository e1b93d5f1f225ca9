// The game executable played through the demo's whole story (story_end_script.h), its title's
// and stages' Ogg songs and its map's and stages' MIDI songs taking turns through the streaming
// threads, the mixer, the synthesiser and the MIDI stream's notices, while the game, window and
// loading threads run: built with a sanitizer, the run must end without a report. The thread
// sanitizer's options are the test's own, with no suppressions, whatever the environment says;
// FluidSynth gets one OpenMP thread, so that it makes no pool of threads that are not built with
// the sanitizer (their hand-offs are not ours to report).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/app/story_end_script.h"
#include "tests/app/trace_lines.h"
#include "tests/support/demo_game.h"
#include "tests/support/temp_folder.h"

namespace sanitized_story_run_test {

// What a sanitizer writes on standard error when it reports.
constexpr const char* kReports[] = {"WARNING: ThreadSanitizer", "ERROR: ThreadSanitizer", "ERROR: AddressSanitizer",
                                    "ERROR: LeakSanitizer", "runtime error:"};

TEST(SanitizedStoryRun, TheWholeStoryWithItsOggAndMidiSongsEndsWithoutASanitizerReport)
{
    qbtest::cTempFolder runtime, work;
    const std::filesystem::path game = work.Path() / "story";
    ASSERT_TRUE(qbtest::WriteDemoGame(game));
    work.WriteFile("story.txt", qbtest::StoryEndScript({}) + "midi midi.txt\n");
    qbtest::cGameProcess process(runtime, game,
                                 {"QUILLBRAMWOOD_SCRIPT=" + (work.Path() / "story.txt").string(),
                                  "TSAN_OPTIONS=exitcode=66 history_size=4", "OMP_NUM_THREADS=1"});
    EXPECT_TRUE(process.Ends(0, "the story to its close", 4 * qbtest::kChildBound));

    const std::string errors = work.ReadFile("story/stderr.txt");
    for (const char* report : kReports) EXPECT_EQ(errors.find(report), std::string::npos) << report << "\n" << errors;

    // The story ran to its end, and its songs were asked for: the title's and the stages' Ogg
    // song (BGM entry 1), the map's and the stages' MIDI song (entry 2).
    const std::vector<qbtest::TRACELINE> trace = qbtest::ParseTrace(work.ReadFile("story/trace.txt"));
    ASSERT_EQ(trace.size(), static_cast<std::size_t>(qbtest::kStoryEndClose));
    EXPECT_EQ(qbtest::FieldAt(trace, qbtest::kStoryTitle, "scene"), "0") << "back at the title after the ending";
    std::set<std::string> songs;
    for (const qbtest::TRACELINE& line : trace)
        if (line.count("bgm") && line.at("bgm") != "-") songs.insert(line.at("bgm"));
    for (const char* song : {"0:0", "1:0", "4:1", "4:2"}) EXPECT_TRUE(songs.count(song)) << song;

    // Both players played: no song failed (a report line names it), and the synthesiser got the
    // MIDI song's notes (as many as the mixer played in the run's real time: the virtual clock
    // runs the frames faster than that in the release build).
    const std::string report = work.ReadFile("story/Report_Game.txt");
    EXPECT_EQ(report.find("BGM "), std::string::npos) << report;
    EXPECT_EQ(report.find("no audio device"), std::string::npos) << report;
    const std::string midi = work.ReadFile("story/midi.txt");
    int notes = 0;
    for (std::size_t at = midi.find("event=9"); at != std::string::npos; at = midi.find("event=9", at + 1)) ++notes;
    EXPECT_GT(notes, 0) << midi.substr(0, 2000);
}

}  // namespace sanitized_story_run_test
