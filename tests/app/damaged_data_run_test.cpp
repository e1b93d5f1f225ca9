// Damaged and odd data the readers accept, played by the real executable: each file is either
// refused at load with the load-failure box (the title or the map stays), or its odd value
// fails softly; where the program does close, it says so and ends with status 1, never 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "data/data_version.h"
#include "data/database.h"
#include "data/data_writer.h"
#include "data/replay_data.h"
#include "data/replay_file.h"
#include "data/save_data.h"
#include "data/world_map_data.h"
#include "platform/os/files.h"
#include "tests/app/game_process.h"
#include "tools/demo-game/demo_game.h"
#include "tests/data/system_file_builder.h"
#include "tests/support/demo_game.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

namespace {

namespace fs = std::filesystem;

// The keys that open the title's fifth item, "リプレイ", whose chooser the script answers.
constexpr const char* kReplayFromTitle =
    "keys 30 DOWN\nkeys 31\nkeys 32 DOWN\nkeys 33\nkeys 34 DOWN\nkeys 35\nkeys 36 DOWN\nkeys 37\nkeys 40 Z\nkeys 41\n";

// A copy of a demo stage whose placed chara of kind 1 holds items 9495 on of an item list of
// one: a file the reader accepts whole.
cStageData WithHeldItemPastTheList(const cStageData& demo)
{
    cStageData stage(demo);
    stage.m_Items.resize(1);
    int held = 9495;
    for (cCharaData& chara : stage.m_Charas) {
        if (chara.m_nOperator != 1) continue;
        chara.m_nHeldItem = held++;
    }
    EXPECT_GT(held, 9495) << "the stage has a chara of kind 1";
    return stage;
}

// A copy of a demo stage whose first placed block stands at column 4106: one flipped byte,
// which the reader accepts whole.
cStageData WithBlockPastTheGrid(const cStageData& demo)
{
    cStageData stage(demo);
    EXPECT_FALSE(stage.m_Blocks.empty()) << "the stage has a placed block";
    if (!stage.m_Blocks.empty()) stage.m_Blocks[0].m_nColumn = 4106;
    return stage;
}

bool WriteStage(const cStageData& stage, const std::string& path)
{
    cDataWriter writer;
    if (!OpenDataFileWrite(path.c_str(), writer)) return false;
    cStageData copy(stage);
    copy.Write(writer);
    return CloseDataFile(writer);
}

// One play frame: the replay plays.
cReplayData OneFrame()
{
    cReplayData replay;
    replay.Record(0, 0);
    return replay;
}

// Runs of 0 frames only: read whole, but nothing to play.
cReplayData AllZero()
{
    cReplayData replay;
    replay.m_DirectionValues = {0, 0};
    replay.m_ButtonValues = {0, 0};
    replay.m_DirectionRuns = {0, 0};
    replay.m_ButtonRuns = {0, 0};
    return replay;
}

// Checks what a run left in the game folder: the box on its standard error (null: no box at
// all) and the line in its report (null: none asked). The report, for more checks.
std::string ExpectBoxAndReportLine(const fs::path& game, const char* box, const char* reportLine)
{
    const std::string errors = qbtest::ReadWholeFile(game / "stderr.txt");
    const std::string report = qbtest::ReadWholeFile(game / "Report_Game.txt");
    if (box) {
        EXPECT_NE(errors.find(box), std::string::npos) << errors;
    } else {
        EXPECT_EQ(errors.find(u8"[エラー]"), std::string::npos) << errors;
    }
    if (reportLine) {
        EXPECT_NE(report.find(reportLine), std::string::npos) << report;
    }
    return report;
}

class DamagedDataRun : public ::testing::Test {
protected:
    // Each test writes its game into a working folder of its own: ctest runs the tests of this
    // suite at once, and a shared folder would have one test's game written or its user_data
    // removed under another's run.
    DamagedDataRun() { m_Game.ChangeInto(); }

    qbtest::cTempFolder m_Game;
    qbtest::cTempFolder m_Runtime;
    qbtest::cTempFolder m_Work;
};

TEST_F(DamagedDataRun, EachDamagedFileIsRefusedOrFailsSoftlyAndNoCloseIsSilent)
{
    // The demo game, loaded as the runtime loads it, in the working folder.
    qbtest::cDemoStages demo;
    ASSERT_TRUE(demo.Load());
    const fs::path game = fs::current_path();
    const cStageData& meadow = demo.Stages().front();
    const std::string meadowPath = DemoStageFiles().front();

    struct Case {
        const char* name;
        std::function<void()> damage;    // run in the game folder, undone afterwards
        std::vector<std::string> arguments;
        std::string script;
        int status;
        const char* box;                 // on standard error; null: none
        const char* reportLine;          // in Report_Game.txt; null: none asked
        bool badIndexReported;           // an "err V[" line in the report
    };
    const std::string close30 = "clock virtual\nclose 30\n";
    const std::string replayScript = std::string("clock virtual\ndialog bad.rpl4_692\n") + kReplayFromTitle + "close 200\n";
    const Case cases[] = {
        {"held item past the list in a stage named at start",
         [&] { ASSERT_TRUE(WriteStage(WithHeldItemPastTheList(meadow), meadowPath)) << meadowPath; }, {meadowPath}, close30, 1,
         u8"が破損しています！", "(its held item): 9495 is not an entry of the placed items", false},
        {"held item past the list in a replay's stage",
         [&] {
             ASSERT_TRUE(SaveReplayFile("user_data\\rpl4\\bad.rpl4_692", WithHeldItemPastTheList(meadow), meadow,
                                        OneFrame(), cSaveData()));
         },
         {}, replayScript, 0, u8"リプレイファイル", "(its held item): 9495 is not an entry of the placed items", false},
        {"a placed block past the block grid in a stage named at start",
         [&] { ASSERT_TRUE(WriteStage(WithBlockPastTheGrid(meadow), meadowPath)) << meadowPath; }, {meadowPath}, close30, 1,
         u8"が破損しています！", "is not an entry of the block grid", false},
        {"a placed block past the block grid in a replay's stage",
         [&] {
             ASSERT_TRUE(SaveReplayFile("user_data\\rpl4\\bad.rpl4_692", WithBlockPastTheGrid(meadow), meadow, OneFrame(),
                                        cSaveData()));
         },
         {}, replayScript, 0, u8"リプレイファイル", "is not an entry of the block grid", false},
        {"a replay whose runs are all 0",
         [&] { ASSERT_TRUE(SaveReplayFile("user_data\\rpl4\\bad.rpl4_692", meadow, meadow, AllZero(), cSaveData())); },
         {}, replayScript, 0, u8"リプレイファイル", "the replay holds no frame to play", false},
        {"an empty title list",
         [&] {
             qbtest::SystemFileValues system = qbtest::DefaultSystemValues();
             system.m_TitleMenu.clear();
             m_Work.WriteFile("sys.dat", qbtest::BuildSystemFile(system, kDataVersion).bytes);
             fs::copy_file(m_Work.Path() / "sys.dat", game / "data" / "System.dat", fs::copy_options::overwrite_existing);
         },
         {}, close30, 1, u8"System.dat の読み込みに失敗", "(the title menu's first item): 0 is not an entry of the title menu", false},
        {"a text list shorter than the questions need",
         [&] {
             qbtest::SystemFileValues system = qbtest::DefaultSystemValues();
             system.m_Texts.resize(27);
             m_Work.WriteFile("sys.dat", qbtest::BuildSystemFile(system, kDataVersion).bytes);
             fs::copy_file(m_Work.Path() / "sys.dat", game / "data" / "System.dat", fs::copy_options::overwrite_existing);
         },
         {}, close30, 1, u8"System.dat の読み込みに失敗", "(the front-end, pause and result texts): 27 is not an entry of the texts", false},
        {"the world map's clear switch 5000",
         [&] {
             cWorldMapData map;
             ASSERT_TRUE(map.Load("data\\WorldMap.dat"));
             for (cWorldPointData& point : map.m_Points)
                 for (cWorldStageData& entry : point.m_Stages) entry.m_nClearSwitch = 5000;
             ASSERT_TRUE(map.Save("data\\WorldMap.dat"));
         },
         {}, "clock virtual\nkeys 60 Z\nkeys 61\nclose 160\n", 0, nullptr, nullptr, false},
        {"the world map's stages requiring switch 5000",
         [&] {
             cWorldMapData map;
             ASSERT_TRUE(map.Load("data\\WorldMap.dat"));
             for (cWorldPointData& point : map.m_Points)
                 for (cWorldStageData& entry : point.m_Stages) entry.m_nRequiredSwitch = 5000;
             ASSERT_TRUE(map.Save("data\\WorldMap.dat"));
         },
         {}, "clock virtual\nkeys 60 Z\nkeys 61\nclose 160\n", 0, nullptr, "requires switch 5000, outside the 1000 switches",
         false},
    };
    // Databases the reader takes whole but whose play would index past a list: each of the ten
    // files with an empty list (its version and a count of 0), and a sword type with no frame
    // (the demo's entry 1, which the hero swings). Each fails the start with its file named.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    std::vector<std::string> emptyNames, emptyBoxes;
    for (int file = 0; file < DATABASE_FILES; ++file) {
        emptyNames.push_back(std::string("an empty ") + DatabasePath(file));
        emptyBoxes.push_back(std::string(DatabasePath(file)) + u8" のロードに失敗！");
    }
    for (int file = 0; file < DATABASE_FILES; ++file) {
        all.push_back({emptyNames[static_cast<std::size_t>(file)].c_str(),
                       [file] {
                           cDataWriter writer;
                           ASSERT_TRUE(OpenDataFileWrite(DatabasePath(file), writer));
                           writer.WriteInt32(0);
                           ASSERT_TRUE(CloseDataFile(writer));
                       },
                       {}, close30, 1, emptyBoxes[static_cast<std::size_t>(file)].c_str(), "(the \"none\" entry, which any field may name): 0 is not an entry of",
                       false});
    }
    // A sword type with no frame: refused by the load of the stage whose hero swings it (the
    // demo's entry 1), never by the databases, so the title plays when nothing names it.
    auto swordTypes = [](bool named) {
        return [named] {
            cDatabase database;
            ASSERT_TRUE(database.Load());
            ASSERT_GE(database.m_SwordTypes.size(), 2u);
            if (named) database.m_SwordTypes[1].m_Frames.clear();
            else database.m_SwordTypes.emplace_back().m_Frames.clear();
            cDataWriter writer;
            ASSERT_TRUE(OpenDataFileWrite(DatabasePath(DATABASE_SWORDTYPE), writer));
            database.WriteList(DATABASE_SWORDTYPE, writer);
            ASSERT_TRUE(CloseDataFile(writer));
        };
    };
    all.push_back({"a sword type with no frame that the hero of a stage named at start swings", swordTypes(true),
                   {meadowPath}, close30, 1, u8"が破損しています！\nplaced chara",
                   "(the sword type of a swing): 1 is not an entry of the sword types with a frame", false});
    all.push_back({"a sword type with no frame that nothing names", swordTypes(false), {}, close30, 0, nullptr, nullptr,
                   false});
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        // Each case starts from the demo as written.
        ASSERT_TRUE(qbtest::WriteDemoGame(game));
        fs::remove_all(game / "user_data");
        fs::create_directories(game / "user_data" / "rpl4");
        plat::FlushPathCache();   // the game was written anew behind the listing cache
        c.damage();
        m_Work.WriteFile("run.txt", c.script);
        qbtest::cGameProcess process(m_Runtime, game, {"QUILLBRAMWOOD_SCRIPT=" + (m_Work.Path() / "run.txt").string()},
                                     c.arguments);
        EXPECT_TRUE(process.Ends(c.status, "the run with the damaged file"));
        const std::string report = ExpectBoxAndReportLine(game, c.box, c.reportLine);
        EXPECT_EQ(report.find("err V[") != std::string::npos, c.badIndexReported) << report;
    }
}

// A standard picture cut short (its header whole): the start refuses it with a box naming the
// picture and why, instead of closing the game when the stage or the map first loads it (a run
// that ends at the title would not have met it).
TEST_F(DamagedDataRun, APictureCutShortIsRefusedAtTheStartWithItsNameAndWhy)
{
    const fs::path game = fs::current_path();
    // Block.bmp without its last 4 bytes, the others cut to half (the demo's chara sheet is
    // run-length coded).
    constexpr const char* kCut = u8"画素データが途中で切れています (pixel data cut short)";
    struct Case { const char* file; std::uintmax_t cut; const char* why; const char* reason; } cases[] = {
        {"Block.bmp", 4, kCut, "pixel data cut short"},
        {"Shot.bmp", 0, kCut, "pixel data cut short"},
        {"StatusWindow.bmp", 0, kCut, "pixel data cut short"},
        {"Character1.bmp", 0, u8"圧縮された画素データが途中で切れています (compressed pixels end early)",
         "compressed pixels end early"},
        {"WorldMapChip.bmp", 0, kCut, "pixel data cut short"},
    };
    const std::string script = "clock virtual\nclose 30\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(qbtest::WriteDemoGame(game));
        fs::remove_all(game / "user_data");
        plat::FlushPathCache();
        const fs::path picture = game / "bmp" / c.file;
        const std::uintmax_t size = fs::file_size(picture);
        fs::resize_file(picture, c.cut != 0 ? size - c.cut : size / 2);
        m_Work.WriteFile("run.txt", script);
        qbtest::cGameProcess process(m_Runtime, game, {"QUILLBRAMWOOD_SCRIPT=" + (m_Work.Path() / "run.txt").string()});
        EXPECT_TRUE(process.Ends(1, "the run with the cut picture"));
        std::ifstream errorsFile(game / "stderr.txt", std::ios::binary);
        const std::string errors((std::istreambuf_iterator<char>(errorsFile)), std::istreambuf_iterator<char>());
        std::ifstream reportFile(game / "Report_Game.txt", std::ios::binary);
        const std::string report((std::istreambuf_iterator<char>(reportFile)), std::istreambuf_iterator<char>());
        EXPECT_NE(errors.find(std::string(c.file) + u8" の読み込みに失敗！"), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.why), std::string::npos) << errors;
        // The line the picture's load gives, which makers' tools may look for.
        EXPECT_NE(report.find(std::string("LoadImage Err bmp\\") + c.file + " : " + c.reason), std::string::npos) << report;
    }
}

// An optional picture (a chara sheet from Character2.bmp on, the world map's background) may be
// absent, but one that is there and cannot be read is refused at the start as the others are; a
// stage's background refuses its stage where the stage is loaded. What the game does not load
// refuses nothing: the title menu's picture while the menu is drawn in text, as the demo's is.
TEST_F(DamagedDataRun, AnOptionalPictureThatIsThereIsCheckedAsTheOthersAre)
{
    const fs::path game = fs::current_path();
    const std::string meadowPath = DemoStageFiles().front();
    auto cutToHalf = [](const fs::path& picture) { fs::resize_file(picture, fs::file_size(picture) / 2); };
    auto spoilHeader = [](const fs::path& picture) {
        std::fstream file(picture, std::ios::binary | std::ios::in | std::ios::out);
        file.write("XX", 2);
    };
    struct Case {
        const char* picture;   // in the game folder
        std::function<void(const fs::path&)> damage;
        std::vector<std::string> arguments;
        int status;
        const char* box;          // on standard error; null: none
        const char* reportLine;   // in Report_Game.txt; null: none asked
    } cases[] = {
        {"bmp/Character2.bmp", cutToHalf, {}, 1, u8"bmp\\Character2.bmp の読み込みに失敗！\n圧縮された画素データが途中で切れています",
         "LoadImage Err bmp\\Character2.bmp : compressed pixels end early"},
        {"bmp/Character8.bmp", spoilHeader, {}, 1, u8"bmp\\Character8.bmp の読み込みに失敗！", "LoadImage Err bmp\\Character8.bmp : "},
        {"bmp/WorldBack.bmp",
         [&](const fs::path& picture) {
             cWorldMapData map;   // the demo's map names no picture of its own
             ASSERT_TRUE(map.Load("data\\WorldMap.dat"));
             map.m_strPicture = "bmp\\WorldBack.bmp";
             ASSERT_TRUE(map.Save("data\\WorldMap.dat"));
             cutToHalf(picture);
         },
         {}, 1, u8"bmp\\WorldBack.bmp の読み込みに失敗！", "LoadImage Err bmp\\WorldBack.bmp : "},
        {"bmp/GameMode.bmp", cutToHalf, {}, 0, nullptr, nullptr},
        {u8"背景その1.bmp", cutToHalf, {meadowPath}, 1, u8"が破損しています！\nbackground 1 (its picture 背景その1.bmp): ",
         "(its picture "},
    };
    const std::string script = "clock virtual\nclose 30\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        ASSERT_TRUE(qbtest::WriteDemoGame(game));
        fs::remove_all(game / "user_data");
        plat::FlushPathCache();
        c.damage(game / fs::u8path(c.picture));
        m_Work.WriteFile("run.txt", script);
        qbtest::cGameProcess process(m_Runtime, game, {"QUILLBRAMWOOD_SCRIPT=" + (m_Work.Path() / "run.txt").string()},
                                     c.arguments);
        EXPECT_TRUE(process.Ends(c.status, "the run with the damaged picture"));
        ExpectBoxAndReportLine(game, c.box, c.reportLine);
    }
}

}  // namespace
