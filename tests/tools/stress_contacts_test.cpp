// The stress stage played by the executable with the contacts' broad phase and with the full
// walk over every pair: every trace line (the hero's exact position, the hash over every chara,
// shot and stage variable, the sounds) must be the same, frame by frame.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/support/temp_folder.h"
#include "tools/stage-generator/stress_stage.h"

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(StressStageContacts, TheBroadPhaseTracesEveryFrameAsTheFullWalkDoes)
{
    constexpr int kFrames = 300;
    qbtest::cTempFolder game, runtime;
    std::string error;
    ASSERT_TRUE(BuildStressGame(game.Path().string(), error)) << error;
    game.WriteFile("run.txt", "clock virtual\ntrace trace.txt\nclose " + std::to_string(kFrames) + "\n");
    std::vector<std::string> traces[2];
    for (int fullScan = 0; fullScan < 2; ++fullScan) {
        qbtest::cGameProcess run(runtime, game.Path(),
                                 {"QUILLBRAMWOOD_SCRIPT=" + (game.Path() / "run.txt").string(),
                                  "QUILLBRAMWOOD_CONTACTS_FULL_SCAN=" + std::to_string(fullScan)},
                                 {kStressStageFile});
        ASSERT_TRUE(run.Ends(0, "the scripted close", 4 * qbtest::kChildBound)) << "full walk " << fullScan;
        traces[fullScan] = Lines(game.ReadFile("trace.txt"));
    }
    ASSERT_GE(traces[0].size(), static_cast<std::size_t>(kFrames));
    ASSERT_EQ(traces[0].size(), traces[1].size());
    for (std::size_t f = 0; f < traces[0].size(); ++f) ASSERT_EQ(traces[0][f], traces[1][f]) << "frame " << f + 1;
    // The crowd moved and hit: the lines are not all alike.
    EXPECT_GT(std::set<std::string>(traces[0].begin(), traces[0].end()).size(), static_cast<std::size_t>(kFrames / 2));
}

}  // namespace
