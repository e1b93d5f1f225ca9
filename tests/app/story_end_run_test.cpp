// The demo played to its end by the executable under the harness (story_end_script.h): a new
// story with automatic saving, every stage cleared in turn from the world map, each clear
// opening the barrier of the stage after it, the boss's defeat taking it away, then the ending
// and the world's clear, and the title after it; then, in a run of its own, every stage of the challenge
// list cleared. The traces, the player's files and frame dumps say what happened.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/game_modes.h"
#include "data/ranking_data.h"
#include "data/save_data.h"
#include "tests/app/game_process.h"
#include "tests/app/picture_in_frame.h"
#include "tests/app/story_end_script.h"
#include "tests/app/trace_lines.h"
#include "tests/support/demo_game.h"
#include "tests/support/stored_png.h"
#include "tests/support/temp_folder.h"

namespace story_end_run_test {

using qbtest::FindLine;
using qbtest::TRACELINE;
using ENDFRAME = std::vector<std::uint32_t>;

constexpr const char* kSlotFile = "user_data\\story\\Story04.dat";
// The boss is the eighth stage of the map's list, the journey the ninth.
constexpr int kBossSwitch = 8;
constexpr int kStages = 9;
// Frames dumped: the map before any clear, after the first stage's clear and after the second's;
// the ending's THE END picture and the world clear's result window.
constexpr int kMapAtStart = 348;
constexpr int kMapAfterFirst = 1003;
constexpr int kMapAfterSecond = 1964;
constexpr int kEndingPicture = 7178 + qbtest::kBossEndingAfter + 120;
constexpr int kWorldClearResults = 7683 + 55;
// The icons of the event sheet: a stage that waits for the decide key, open (row 1) and one that
// asks by itself, cleared (row 0, second column), and a barrier (row 2).
constexpr qbtest::PICTURECELL kWaitingIcon{0, 32, 32, 32, false};
constexpr qbtest::PICTURECELL kClearedAskingIcon{32, 0, 32, 32, false};
constexpr qbtest::PICTURECELL kBarrierIcon{0, 64, 32, 32, false};

class StoryEndRun : public ::testing::Test {
protected:
    // Runs the script in a fresh copy of the demo named `name`; its trace. A run of several
    // thousand frames, and its bound with it.
    std::vector<TRACELINE> Run(const std::string& name, const std::string& script)
    {
        if (!qbtest::WriteDemoGame(Game(name))) return {};
        m_Work.WriteFile(name + ".txt", script);
        qbtest::cGameProcess process(m_Runtime, Game(name),
                                     {"QUILLBRAMWOOD_SCRIPT=" + (m_Work.Path() / (name + ".txt")).string()});
        EXPECT_TRUE(process.Ends(0, "the run to its close", 4 * qbtest::kChildBound));
        return qbtest::ParseTrace(m_Work.ReadFile(name + "/trace.txt"));
    }
    std::filesystem::path Game(const std::string& name) const { return m_Work.Path() / name; }
    ENDFRAME Dump(const std::string& name, const std::string& file) const
    {
        const ENDFRAME frame = qbtest::ReadStoredPng((Game(name) / file).string(), 640, 480);
        EXPECT_EQ(frame.size(), 640u * 480u) << file;
        return frame;
    }
    // Runs `load` in the game's folder; whether it loaded.
    template <class LOAD>
    bool LoadIn(const std::string& name, LOAD load) const
    {
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(Game(name));
        const bool loaded = load() != 0;
        std::filesystem::current_path(before);
        return loaded;
    }

    qbtest::cTempFolder m_Runtime;
    qbtest::cTempFolder m_Work;
};

// Each stage of the table starts and is cleared at its frames, and nothing ends before.
template <std::size_t N>
void ExpectStagesCleared(const std::vector<TRACELINE>& trace, const qbtest::STAGEPLAY (&stages)[N])
{
    for (const qbtest::STAGEPLAY& stage : stages) {
        SCOPED_TRACE(stage.name);
        qbtest::ExpectSteps(trace, {
            {stage.play, "scene", "4", "the stage"},
            {stage.play, "state", "2", "its first play frame"},
            {stage.clear - 1, "state", "2", "played"},
            {stage.clear, "state", "4", "cleared"},
        });
        const int fell = FindLine(trace, "dead", "1", stage.play - 1);
        EXPECT_TRUE(fell < 0 || fell + 1 > stage.clear) << "the hero died at frame " << fell + 1;
    }
}

TEST_F(StoryEndRun, ANewStoryClearsEveryStageInTurnThenTheWorldShowsTheEndingAndGoesBackToTheTitle)
{
    const std::vector<TRACELINE> trace =
        Run("story", qbtest::StoryEndScript({{kMapAtStart, "map-start.png"},
                                             {kMapAfterFirst, "map-first.png"},
                                             {kMapAfterSecond, "map-second.png"},
                                             {kEndingPicture, "ending.png"},
                                             {kWorldClearResults, "world-clear.png"}}));
    ASSERT_EQ(trace.size(), static_cast<std::size_t>(qbtest::kStoryEndClose));
    ExpectStagesCleared(trace, qbtest::kStoryStages);

    const qbtest::STAGEPLAY& boss = qbtest::kStoryStages[kStages - 1];
    const int defeat = boss.play + qbtest::kBossDefeatAfter, ending = boss.play + qbtest::kBossEndingAfter;
    qbtest::ExpectSteps(trace, {
        {351, "cursor", "3:7", "the second stage's barrier below the start holds"},
        {1017, "cursor", "6:7", "so does the one beyond the first stage, its clear notwithstanding"},
        {1061, "cursor", "3:8", "the first stage's clear opened the second"},
        {qbtest::kStoryRidge.firstClear, "state", "4", "the ridge's first part cleared"},
        {qbtest::kStoryRidge.secondPlay, "scene", "4", "its second part, in the same scene"},
        {qbtest::kStoryRidge.secondPlay, "state", "2", ""},
        {defeat, "se", "9", "the boss's defeat"},
        {ending - 1, "loop", "0", "the play goes on while the boss bursts"},
        {ending, "loop", "1", "the ending's first message waits for the key"},
        {boss.clear - 1, "loop", "1", "the THE END picture"},
        {boss.clear, "se", "14", "the world clear"},
        {qbtest::kStoryRankingEntry, "se", "16", "the name entered"},
        {qbtest::kStoryTitle, "scene", "0", "the title"},
        {qbtest::kStoryEndClose, "scene", "0", ""},
    });
    // The defeated boss bursts and leaves the stage before the ending shows.
    const int charas = std::stoi(qbtest::FieldAt(trace, defeat, "charas"));
    EXPECT_EQ(qbtest::FieldAt(trace, ending, "charas"), std::to_string(charas - 1)) << "the boss taken away";
    // Between the stages, the map and its automatic save; after the boss, no map.
    for (int i = 0; i + 1 < kStages; ++i) {
        const qbtest::STAGEPLAY& stage = qbtest::kStoryStages[i];
        const int saved = FindLine(trace, "files", kSlotFile, stage.clear);
        ASSERT_GE(saved, 0) << stage.name;
        EXPECT_EQ(trace[saved].at("scene"), "1") << stage.name;
        EXPECT_EQ(trace[saved].at("state"), "0") << stage.name << ": in the map's first frame";
        EXPECT_LT(saved + 1, qbtest::kStoryStages[i + 1].walk) << stage.name;
    }
    EXPECT_EQ(FindLine(trace, "scene", "1", boss.clear), -1) << "the world clear goes to the title";
    int writes = 0;
    for (const TRACELINE& line : trace) writes += line.count("files") && line.at("files") != "-" ? 1 : 0;
    EXPECT_EQ(writes, 2 + kStages - 1) << "the story menu's two saves and one after each clear but the last";

    // The slot as the last automatic save left it: every stage cleared but the world's last.
    cSaveData slot;
    ASSERT_TRUE(LoadIn("story", [&] { return slot.Load(kSlotFile); }));
    for (int n = 1; n <= kStages; ++n) EXPECT_EQ(slot.m_Switches.At(n), n == kBossSwitch ? 0 : 1) << "switch " << n;
    EXPECT_EQ(slot.m_nMapX, 13) << "on the ridge's point";
    EXPECT_EQ(slot.m_nMapY, 7);
    // The boss's ranking holds the typed name.
    cRankingData rankings;
    ASSERT_TRUE(LoadIn("story", [&] { return rankings.LoadForStage(PLAYMODE_STORY, "data\\stg4\\Boss."); }));
    EXPECT_EQ(rankings.Table(0).m_Entries[0].m_bUsed, 1);
    EXPECT_EQ(rankings.Table(0).m_Entries[0].m_strName, qbtest::kStoryEndName);

    // The map: a barrier's stones below the start until the first clear, the second stage's
    // icon there after it, with the first stage's cleared icon and the next barrier to the
    // right; after the second clear, that barrier gone for its stage's icon.
    const plat::cBmpImage events = qbtest::GamePicture(Game("story"), "bmp\\WorldEvent.bmp");
    const ENDFRAME start = Dump("story", "map-start.png"), first = Dump("story", "map-first.png");
    const ENDFRAME second = Dump("story", "map-second.png");
    // A point at map cell (x, y) is drawn at ((x - walker x + 9) * 32, (y - walker y + 7) * 32).
    EXPECT_TRUE(qbtest::CellShownAt(start, events, kBarrierIcon, 9 * 32, 8 * 32)) << "below the start";
    EXPECT_TRUE(qbtest::CellShownAt(first, events, kWaitingIcon, 7 * 32, 8 * 32)) << "the second stage, open";
    EXPECT_TRUE(qbtest::CellShownAt(first, events, kBarrierIcon, 11 * 32, 7 * 32)) << "the barrier beyond the first";
    EXPECT_TRUE(qbtest::CellShownAt(second, events, kClearedAskingIcon, 11 * 32, 6 * 32)) << "the first, cleared";
    EXPECT_TRUE(qbtest::CellShownAt(second, events, kWaitingIcon, 13 * 32, 6 * 32)) << "the stage beyond it, open";
    // The ending's picture at the screen's centre, then the result window of the world clear.
    const plat::cBmpImage theEnd = qbtest::GamePicture(Game("story"), "bmp\\TheEnd.bmp");
    EXPECT_TRUE(qbtest::CellShownAt(Dump("story", "ending.png"), theEnd, {0, 0, 240, 64, false}, 200, 208)) << "THE END";
    EXPECT_FALSE(qbtest::CellShownAt(Dump("story", "world-clear.png"), theEnd, {0, 0, 240, 64, false}, 200, 208));
}

TEST_F(StoryEndRun, EveryChallengeStageIsClearedFromTheList)
{
    const std::vector<TRACELINE> trace = Run("challenge", qbtest::ChallengeEndScript({}));
    ASSERT_EQ(trace.size(), static_cast<std::size_t>(qbtest::kChallengeEndClose));
    ExpectStagesCleared(trace, qbtest::kChallengeStages);
    // Each clear goes back to the list, the cursor on the stage just cleared.
    int row = 0;
    for (const qbtest::STAGEPLAY& stage : qbtest::kChallengeStages) {
        const int list = FindLine(trace, "scene", "3", stage.clear);
        ASSERT_GE(list, 0) << stage.name;
        const int walking = FindLine(trace, "state", "1", list);
        ASSERT_GE(walking, 0) << stage.name;
        EXPECT_EQ(trace[walking].at("cursor"), "0:" + std::to_string(row++)) << stage.name;
    }
    cSaveData challenge;
    ASSERT_TRUE(LoadIn("challenge", [&] { return challenge.LoadChallenge(); }));
    ASSERT_GE(challenge.m_ChallengeStages.size(), std::size(qbtest::kChallengeStages));
    for (std::size_t n = 0; n < std::size(qbtest::kChallengeStages); ++n)
        EXPECT_EQ(challenge.m_ChallengeStages[n].m_bCleared, 1) << qbtest::kChallengeStages[n].name;
}

}  // namespace story_end_run_test
