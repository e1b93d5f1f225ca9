// The whole demo played by the executable under the harness in one run (whole_game_script.h):
// a new story saved into a slot, the journey with a fall, a retry and a clear that earns an
// extra life and a ranking entry, the map's automatic save, the story menu's save, the replay
// saved with F1 played back from the title frame for frame, and the options changed. The
// front-end trace, the stage's trace, the player's files and a few frame dumps say what
// happened; a second run of the same script, side by side with the first, traces alike to the
// byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/game_modes.h"
#include "data/palette_data.h"
#include "data/ranking_data.h"
#include "data/replay_data.h"
#include "data/replay_file.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "platform/video/bmp_reader.h"
#include "tests/app/clear_marker.h"
#include "tests/app/game_process.h"
#include "tests/app/picture_in_frame.h"
#include "tests/app/replay_frames.h"
#include "tests/app/story_script.h"
#include "tests/app/trace_lines.h"
#include "tests/app/whole_game_script.h"
#include "tests/data/player_file_builders.h"
#include "tests/support/demo_game.h"
#include "tests/support/restore.h"
#include "tests/support/stored_png.h"
#include "tests/support/temp_folder.h"
#include "tools/demo-game/demo_content.h"

namespace whole_game_run_test {

using qbtest::FindLine;
using qbtest::ShownColour;
using qbtest::TRACELINE;
using WHOLEFRAME = std::vector<std::uint32_t>;

constexpr const char* kSlotFile = "user_data\\story\\Story04.dat";
constexpr const char* kOptionFile = "user_data\\Option.dat";
constexpr const char* kJourneyKey = "data\\stg4\\Journey.";
// The journey's clear switch: the ninth stage of the map's list.
constexpr int kJourneySwitch = 9;
// Frames dumped: the walker on the journey's point, the attempt's frame before the clear and
// the extra life's, the shake's lowest frame and the frame before the second gem, the result
// window.
constexpr int kMapDump = 395;
constexpr int kBeforeClearDump = qbtest::kWholeClear - 1;
constexpr int kExtraLifeDump = qbtest::kWholeClear + 6;
constexpr int kBeforeShakeDump = 1058;
constexpr int kShakeDump = 1071;
constexpr int kResultsDump = 1190;
// The box of a point's name on the map: the window face's deep blue.
constexpr std::uint32_t kLabelColour = 0x330099;
// The journey's pit in stage pixels (a margin of 10 blocks): its columns 4 to 7.
constexpr double kPitNearEdge = (10 + 4) * 32;
constexpr double kPitFarEdge = (10 + 8) * 32;

std::uint32_t PixelOf(const WHOLEFRAME& frame, int x, int y) { return frame[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFFu; }

int CountColour(const WHOLEFRAME& frame, int x0, int y0, int x1, int y1, std::uint32_t colour)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += PixelOf(frame, x, y) == colour ? 1 : 0;
    return count;
}

class WholeGameRun : public ::testing::Test {
protected:
    // Starts the script in a fresh copy of the demo named `name`, with a runtime folder of its own
    // (each run holds its own single-instance lock, so that two runs go side by side).
    std::unique_ptr<qbtest::cGameProcess> Start(const std::string& name, const qbtest::cTempFolder& runtime)
    {
        if (!qbtest::WriteDemoGame(Game(name))) return nullptr;
        m_Work.WriteFile(name + ".txt", qbtest::WholeGameScript({{kMapDump, "map.png"},
                                                                 {kBeforeClearDump, "before-clear.png"},
                                                                 {kExtraLifeDump, "extra-life.png"},
                                                                 {kBeforeShakeDump, "before-shake.png"},
                                                                 {kShakeDump, "shake.png"},
                                                                 {kResultsDump, "results.png"}}));
        return std::make_unique<qbtest::cGameProcess>(
            runtime, Game(name), std::vector<std::string>{"QUILLBRAMWOOD_SCRIPT=" + (m_Work.Path() / (name + ".txt")).string()});
    }
    // Waits for the run to end at its close; its trace. The run is more than twice as long as the
    // other runs of the demo, and its bound with it.
    std::string Finish(qbtest::cGameProcess* process, const std::string& name)
    {
        if (!process) return {};
        EXPECT_TRUE(process->Ends(0, "the whole game to its close at frame " + std::to_string(qbtest::kWholeClose),
                                  3 * qbtest::kChildBound));
        return m_Work.ReadFile(name + "/trace.txt");
    }
    std::filesystem::path Game(const std::string& name) const { return m_Work.Path() / name; }
    WHOLEFRAME Dump(const std::string& file) const
    {
        const WHOLEFRAME frame = qbtest::ReadStoredPng((Game("whole") / file).string(), 640, 480);
        EXPECT_EQ(frame.size(), 640u * 480u) << file;
        return frame;
    }
    // Runs `load` in the game's folder, with the game's databases and common palette loaded (a
    // replay's stage is read beside them); whether it loaded.
    template <class LOAD>
    bool LoadInGame(LOAD load) const
    {
        qbtest::cRestore<cDatabase> database(g_Database);
        qbtest::cRestore<cPaletteData> common(g_CommonPalette);
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(Game("whole"));
        const bool loaded =
            g_Database.Load() == 1 && g_CommonPalette.Load("data\\CommonPalette.cplt4") && load() != 0;
        std::filesystem::current_path(before);
        return loaded;
    }

    qbtest::cTempFolder m_Runtime, m_SecondRuntime;
    qbtest::cTempFolder m_Work;
};

TEST_F(WholeGameRun, PlaysTheStoryThroughAClearItsReplayAndTheOptionsAndTracesAlikeTwice)
{
    // The same script twice, side by side.
    const std::unique_ptr<qbtest::cGameProcess> first = Start("whole", m_Runtime);
    const std::unique_ptr<qbtest::cGameProcess> second = Start("again", m_SecondRuntime);
    const std::string text = Finish(first.get(), "whole");
    const std::string again = Finish(second.get(), "again");
    const std::vector<TRACELINE> trace = qbtest::ParseTrace(text);
    ASSERT_EQ(trace.size(), static_cast<std::size_t>(qbtest::kWholeClose));
    auto at = [&](int frame) -> const TRACELINE& { return trace[static_cast<std::size_t>(frame - 1)]; };
    auto field = [&](int frame, const char* name) { return qbtest::FieldAt(trace, frame, name); };

    // The front end and the stage at the script's steps.
    qbtest::ExpectSteps(trace, {
        {1, "scene", "0", "the title"},
        {1, "bgm", "0:0", "its music"},
        {60, "se", "1", "new story"},
        {130, "scene", "1", "the map"},
        {130, "cursor", "3:7", "the walker at the start"},
        {280, "files", kSlotFile, "slot 3 saved from the story menu"},
        {315, "files", kSlotFile, "automatic saving on saves it again"},
        {390, "cursor", "2:7", "a step left: the journey's point"},
        {401, "state", "2", "Z asks whether to play it"},
        {401, "cursor", "2:7,0:1", "on its second answer"},
        {qbtest::kWholeJourneyEntered, "se", "1", "yes"},
        {qbtest::kWholeGreeting, "scene", "4", "the journey"},
        {qbtest::kWholeGreeting, "loop", "1", "the sign's message waits for the key"},
        {qbtest::kWholeGreeting, "lives", "2", "two spare lives"},
        {qbtest::kWholeRetry, "setups", "2", "the retry sets the stage up again"},
        {qbtest::kWholeRetry, "lives", "1", "the fall took a life"},
        {qbtest::kWholeSecondGreeting, "loop", "1", "the sign greets the retry too"},
        {qbtest::kWholeClear - 1, "lives", "1", ""},
        {qbtest::kWholeClear, "se", "18,14,15", "the goal's sound, the clear's, the extra life's"},
        {qbtest::kWholeClear, "lives", "2", "the extra life"},
        {qbtest::kWholeClear, "score", "1100", "two gems and the walker"},
        {qbtest::kWholeClear, "loop", "1", "the extra life's message shows for 30 frames"},
        {qbtest::kWholeClear + 29, "loop", "1", ""},
        {qbtest::kWholeClear + 30, "state", "4", "then the clear"},
        {qbtest::kWholeRankingEntry, "se", "16", "the name entered"},
        {qbtest::kWholeRankingEntry, "loop", "1", "the ranking display"},
        {qbtest::kWholeMapAgain, "scene", "1", "back on the map"},
        {qbtest::kWholeMapAgain, "files", kSlotFile, "its automatic save in its first frame"},
        {qbtest::kWholeMapAgain, "bgm", "1:0", "its music asked for again"},
        {qbtest::kWholeMapAgain, "cursor", "2:7", "on the journey's point"},
        {1370, "files", kSlotFile, "the story menu saves slot 3 again"},
        {1411, "scene", "0", "the title"},
        {qbtest::kWholeReplayChosen, "gmode", "4", "the replay item"},
        {qbtest::kWholeReplayChosen, "pmode", "3", "replay play"},
        {qbtest::kWholeReplayGreeting, "scene", "4", "the replay plays"},
        {qbtest::kWholeReplayGreeting, "loop", "1", "its greeting waits for the viewer's key"},
        {qbtest::kWholeReplayQuit, "state", "7", "quit from the pause menu"},
        {2021, "scene", "0", "the title again"},
        {2021, "cursor", "0:4", "on the replay item"},
        {qbtest::kWholeOptions, "gmode", "5", "the options"},
        {2150, "vol", "-150", "the volume at level 7"},
        {2160, "vol", "-80", "level 8, kept"},
        {2180, "files", kOptionFile, "saved as the options fade out"},
        {2181, "scene", "0", "the title"},
        {qbtest::kWholeClose, "vol", "-80", "the new volume stays"},
    });
    int writes = 0;
    for (const TRACELINE& line : trace) writes += line.count("files") && line.at("files") != "-" ? 1 : 0;
    EXPECT_EQ(writes, 5) << "four saves of the slot and one of the options";

    // The first attempt: a volley, a sword swing, a fall into the pit, the continue screen.
    EXPECT_EQ(field(536, "shots"), "3") << "the volley";
    EXPECT_EQ(field(546, "shots"), "3") << "the sword beside the volley's last two shots";
    const int fell = FindLine(trace, "dead", "1", qbtest::kWholeFall);
    ASSERT_GT(fell, 0);
    EXPECT_EQ(trace[fell].at("setups"), "1");
    EXPECT_GT(qbtest::TracedDouble(trace[fell], "x"), kPitNearEdge) << "over the pit";
    EXPECT_LT(qbtest::TracedDouble(trace[fell], "x"), kPitFarEdge);
    const int continued = FindLine(trace, "state", "5", fell);
    ASSERT_GT(continued, fell);
    EXPECT_LT(continued + 1, qbtest::kWholeRetry);
    // The second: carried over the pit level with the ground, the walker shot down, two gems.
    const double ground = qbtest::TracedDouble(at(qbtest::kWholeF2), "y");
    int overThePit = 0;
    for (int f = qbtest::kWholeF2; f < qbtest::kWholeClear; ++f) {
        const double x = qbtest::TracedDouble(at(f), "x");
        if (x <= kPitNearEdge || x >= kPitFarEdge) continue;
        ++overThePit;
        EXPECT_NEAR(qbtest::TracedDouble(at(f), "y"), ground, 1.0) << "riding at frame " << f;
    }
    EXPECT_GT(overThePit, 60) << "a ride, not a jump";
    const int shotDown = FindLine(trace, "charas", "3", qbtest::kWholeSecondGreeting);
    ASSERT_GT(shotDown, 0);
    EXPECT_LT(shotDown + 1, qbtest::kWholeClear);
    EXPECT_EQ(trace[shotDown].at("score"), "100") << "the walker's score";
    EXPECT_EQ(field(1048, "score"), "600") << "the first gem";
    EXPECT_EQ(field(1048, "se"), "18");
    EXPECT_EQ(field(1058, "score"), "1100") << "the second";

    // The replay saved with F1 plays back: its play frames are the recorded attempt's.
    const auto attempt = qbtest::PlayFrames(trace, "2", qbtest::kWholeF1, qbtest::kWholeJourneyEntered);
    const auto playback = qbtest::PlayFrames(trace, "1", qbtest::kWholeReplayQuit, qbtest::kWholeReplayChosen);
    ASSERT_GT(attempt.size(), 300u);
    qbtest::ExpectPlaysAsRecorded(attempt, playback,
                                  {"seed", "x", "y", "vx", "vy", "scrx", "scry", "hp", "sp", "dead", "lrud", "score",
                                   "lives", "charas", "items", "shots", "shothash", "shotxy", "hash"});

    // The slot as the file holds it: the clear, its totals, the lives with the extra one.
    cSaveData slot;
    ASSERT_TRUE(LoadInGame([&] { return slot.Load(kSlotFile); }));
    EXPECT_EQ(slot.m_nSaveSlot, 3);
    EXPECT_EQ(slot.m_bAutoSave, 1);
    EXPECT_EQ(slot.m_nMapX, 2);
    EXPECT_EQ(slot.m_nMapY, 7);
    EXPECT_EQ(slot.m_nLives, 2);
    EXPECT_EQ(slot.m_nResult1, 1100) << "the total score";
    EXPECT_EQ(slot.m_nResult4, 5) << "the hero's HP at the clear";
    EXPECT_EQ(slot.m_Switches.At(kJourneySwitch), 1) << "the journey cleared";
    EXPECT_EQ(slot.m_Switches.At(1), 0) << "the first stage was not played";
    // The story's ranking of the journey: the typed name, three letters, first in every table.
    cRankingData rankings;
    ASSERT_TRUE(LoadInGame([&] { return rankings.LoadForStage(PLAYMODE_STORY, kJourneyKey); }));
    const int values[RANKING_KINDS] = {1100, 0, slot.m_nResult3, 5, 0};
    EXPECT_GT(slot.m_nResult3, 0) << "the play time";
    for (int kind = 0; kind < RANKING_KINDS; ++kind) {
        const cRankingTable& table = rankings.Table(kind);
        EXPECT_EQ(table.m_Entries[0].m_bUsed, 1) << "kind " << kind;
        EXPECT_EQ(table.m_Entries[0].m_nValue, values[kind]) << "kind " << kind;
        EXPECT_EQ(table.m_Entries[0].m_strName, "QBR") << "kind " << kind;
        EXPECT_EQ(table.m_Entries[1].m_bUsed, 0) << "kind " << kind;
    }
    // The two replays load: the journey's stage with the lives at each attempt's start.
    for (const char* file : {qbtest::kWholeDeathReplay, qbtest::kWholeClearReplay}) {
        cReplayData replay;
        cStageData stage, settings;
        cSaveData progress;
        const std::string path = std::string("user_data\\rpl4\\") + file;
        ASSERT_TRUE(LoadInGame([&] { return LoadReplayFile(path.c_str(), replay, stage, settings, progress); })) << file;
        EXPECT_TRUE(replay.HasFrames()) << file;
        EXPECT_EQ(stage.m_nWidth, 40) << file;
        EXPECT_EQ(progress.m_nLives, file == qbtest::kWholeDeathReplay ? 2 : 1) << file;
    }
    EXPECT_EQ(m_Work.ReadFile("whole/user_data/Option.dat"), qbtest::BuildOptionFile(0, 1, 8, 0, "aaa"))
        << "volume 8; the rest as a new game has them";

    // The frames: the walker on the journey's point, the extra life's icon over the hero, the
    // screen shaken up by 8 pixels with the band it leaves bare at the bottom, and the result
    // window with a marker on each of its rows, every result ranking.
    const WHOLEFRAME map = Dump("map.png");
    const WHOLEFRAME beforeClear = Dump("before-clear.png"), extraLife = Dump("extra-life.png");
    const WHOLEFRAME beforeShake = Dump("before-shake.png"), shake = Dump("shake.png");
    const WHOLEFRAME results = Dump("results.png");
    ASSERT_FALSE(map.empty() || beforeClear.empty() || extraLife.empty() || beforeShake.empty() || shake.empty() ||
                 results.empty());
    // The map keeps the walker's cell at (288, 224); the point's name shows in a box above it.
    EXPECT_GT(CountColour(map, 288, 224, 320, 256, ShownColour(qbtest::kWalkerColour, 32)), 0) << "the walker";
    EXPECT_GT(CountColour(map, 294, 202, 314, 222, kLabelColour), 150) << "the journey's name above it";
    const std::uint32_t life = ShownColour(qbtest::kLifeColour, 32);
    EXPECT_GT(CountColour(extraLife, 300, 350, 340, 380, life), 50) << "the icon above the hero";
    EXPECT_EQ(CountColour(beforeClear, 300, 350, 340, 380, life), 0);
    const std::uint32_t bare = DemoPaletteColor(16);
    for (int y = 472; y < 480; ++y) EXPECT_EQ(PixelOf(shake, 5, y), bare) << "row " << y;
    EXPECT_NE(PixelOf(shake, 5, 471), bare);
    EXPECT_NE(PixelOf(beforeShake, 5, 479), bare);
    // The goal's flag stands in the ground ahead of the hero before the hero reaches it.
    const plat::cBmpImage blocks = qbtest::GamePicture(Game("whole"), "bmp\\Block.bmp");
    const qbtest::PICTURECELL goal{kDemoGoalBlock / 15 * 32, kDemoGoalBlock % 15 * 32, 32, 32, false};
    EXPECT_TRUE(qbtest::CellShownWithin(beforeShake, blocks, goal, 0, 400, 608, 432)) << "the goal ahead";
    plat::cBmpImage icons;
    ASSERT_TRUE(LoadInGame([&] { return plat::ReadBmpFile("bmp\\Accessory.bmp", icons); }));
    for (int row = 0; row < RANKING_KINDS; ++row) {
        int opaque = 0;
        const int y = qbtest::kClearPanelY + qbtest::kClearPanelRow * row;
        EXPECT_EQ(qbtest::ClearMarkerPixelsAt(results, icons, qbtest::kClearPanelX, y, opaque), opaque)
            << "the marker on row " << row;
        EXPECT_GT(opaque, 0);
    }

    // A second run traces alike, to the byte.
    EXPECT_TRUE(again == text) << "the same script traces alike";
}

}  // namespace whole_game_run_test
