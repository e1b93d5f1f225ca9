// The demo game: the fixture of every whole-program test, so it must be the same bytes on every
// run and every file of it must read back as the runtime reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/command_info.h"
#include "data/database.h"
#include "data/palette_data.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "data/world_map_data.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/wave_reader.h"
#include "platform/video/bmp_reader.h"
#include "sound/midi_file.h"
#include "tests/support/demo_game.h"
#include "tests/support/restore.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"
#include "tools/demo-game/demo_game.h"

namespace fs = std::filesystem;

namespace {

// Maps each regular file under root to its whole contents, keyed by its path relative to root.
// Directories are skipped. std::map orders the keys, so two trees can be compared name by name
// whatever order the iterator walks them in.
std::map<std::string, std::string> ReadTree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        files[fs::relative(entry.path(), root).string()] = qbtest::ReadWholeFile(entry.path());
    }
    return files;
}

}  // namespace

// Writes the demo into two separate temporary folders and compares the trees: the same file names,
// and the same bytes for each name.
TEST(DemoGame, IsTheSameBytesOnEveryBuild)
{
    qbtest::cTempFolder first, second;
    ASSERT_TRUE(qbtest::WriteDemoGame(first.Path()));
    ASSERT_TRUE(qbtest::WriteDemoGame(second.Path()));
    const auto a = ReadTree(first.Path()), b = ReadTree(second.Path());
    // Equal sizes, together with every name of a being found in b, mean that the two name sets
    // match. A file missing from either side fails here or at the count below.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        ASSERT_TRUE(b.count(name)) << name;
        // EXPECT rather than ASSERT, so one run reports every file that differs, each tagged with
        // its name.
        EXPECT_TRUE(bytes == b.at(name)) << name;
    }
}

TEST(DemoGame, EveryDataFileReadsBackAndTheStagesArePlayable)
{
    qbtest::cTempFolder folder;
    ASSERT_TRUE(qbtest::WriteDemoGame(folder.Path()));
    // The loads below name relative paths, so they are resolved from the demo folder after this
    // call.
    folder.ChangeInto();
    qbtest::cRestore<cDatabase> database(g_Database);
    qbtest::cRestore<cPaletteData> common(g_CommonPalette);

    // Load reports success as 1 here, not as a bool.
    ASSERT_EQ(g_Database.Load(), 1);
    EXPECT_EQ(g_Database.m_Sounds.size(), 4u);
    EXPECT_EQ(g_Database.m_Sounds[1].m_strFile, "wave\\Jump.wav");
    cSystemData system;
    ASSERT_TRUE(system.Load("data\\System.dat"));
    EXPECT_EQ(system.m_strTitle, "Quillbramwood demo");
    for (const std::string& sound : system.m_SoundFiles) EXPECT_FALSE(sound.empty());
    cWorldMapData map;
    ASSERT_TRUE(map.Load("data\\WorldMap.dat"));
    // The map must have one point per stage file, in the same order, because the first entry of
    // point i is compared with stageFiles[i] below.
    const std::vector<std::string> stageFiles = DemoStageFiles();
    ASSERT_FALSE(stageFiles.empty());
    ASSERT_EQ(map.m_Points.size(), stageFiles.size());
    ASSERT_TRUE(g_CommonPalette.Load("data\\CommonPalette.cplt4"));

    for (std::size_t i = 0; i < stageFiles.size(); ++i) {
        EXPECT_EQ(map.m_Points[i].m_Stages[0].m_strStageFile, stageFiles[i]);
        cStageData stage;
        ASSERT_TRUE(stage.Load(stageFiles[i].c_str())) << stageFiles[i];
        EXPECT_TRUE(stage.HasHero()) << stageFiles[i];
        // Every stage needs more than 40 blocks, at least 8 placed items and at least two walkers.
        EXPECT_GT(stage.m_Blocks.size(), 40u);
        EXPECT_GE(stage.m_Items.size(), 8u);
        int walkers = 0;
        for (const cCharaData& chara : stage.m_Charas) {
            if (chara.m_strName != "ウォーカー") continue;   // platforms and the sign aside
            ++walkers;
            // A walker has exactly two flows. The first holds four commands, and its first command
            // must carry a move (a non-null m_pMove).
            ASSERT_EQ(chara.m_Flows.size(), 2u);
            EXPECT_EQ(chara.m_Flows[0].m_Commands.size(), 4u);
            ASSERT_TRUE(chara.m_Flows[0].m_Commands[0].m_pMove);
            // The cry names a sound of the database, which the writer's check kept.
            ASSERT_FALSE(chara.m_Flows[1].m_Commands[0].m_Params.empty());
            // The ASSERT above stops the test before m_Params[0] is read from an empty vector.
            EXPECT_EQ(chara.m_Flows[1].m_Commands[0].m_Params[0], 3);
        }
        EXPECT_GE(walkers, 2);
    }
}

// Gathers every stage file named by any entry of any world-map point. The ridge's first part must
// be among them and its second part must not, so the second part can be entered only by clearing
// the first.
TEST(DemoGame, TheRidgeIsASeriesWhoseSecondPartIsReachedOnlyThroughItsFirst)
{
    qbtest::cDemoStages demo;
    ASSERT_TRUE(demo.Load());
    cWorldMapData map;
    ASSERT_TRUE(map.Load("data\\WorldMap.dat"));
    std::set<std::string> onMap;
    for (const cWorldPointData& point : map.m_Points)
        for (const cWorldStageData& entry : point.m_Stages) onMap.insert(entry.m_strStageFile);
    EXPECT_EQ(onMap.count("data\\stg4\\Ridge-1.stg4_001"), 1u);
    EXPECT_EQ(onMap.count("data\\stg4\\Ridge-2.stg4_001"), 0u);
    // Each part's goal: the item of the last column's top block clears the stage on to the
    // next part.
    for (const char* file : {"data\\stg4\\Ridge-1.stg4_001", "data\\stg4\\Ridge-2.stg4_001"}) {
        cStageData stage;
        ASSERT_TRUE(stage.Load(file)) << file;
        EXPECT_TRUE(stage.HasHero()) << file;
        int goals = 0;
        for (const cBlockData& block : stage.m_Blocks) {
            // Only blocks whose item source is 2 count; their item is looked up among the stage's
            // palette items by m_nItemIndex.
            if (block.m_nItemSource != 2) continue;
            const cItemData& item = stage.m_PaletteItems.At(block.m_nItemIndex);
            ASSERT_EQ(item.m_Actions.size(), 1u) << file;
            // Item actions store a command kind less kItemActionCommandOffset, so the stage-clear
            // command is compared after the same subtraction.
            EXPECT_EQ(item.m_Actions[0].m_nKind, COMMAND_STAGE_CLEAR - kItemActionCommandOffset) << file;
            EXPECT_EQ(item.m_Actions[0].m_Params.At(0), 0) << file << ": on to the next part";
            // The goal block sits in the last column: in a stage 100 wide that is column 99.
            EXPECT_EQ(block.m_nColumn, stage.m_nWidth - 1) << file;
            ++goals;
        }
        // Each part must have exactly one such goal block.
        EXPECT_EQ(goals, 1) << file;
    }
}

namespace {

// The stage-clear kind as it appears among item actions. Flow commands use COMMAND_STAGE_CLEAR
// unshifted, which is why StageClearIn takes the itemActions flag.
constexpr int kStageClearAction = COMMAND_STAGE_CLEAR - kItemActionCommandOffset;
// The next-stage choice required of the world's last stages. The clears of every other stage must
// choose 0.
constexpr int kWorldClear = 2;

// The next-stage choice of the first stage clear among the commands, or -1 when none clears.
int StageClearIn(const cSafeVector<cCommandData>& commands, bool itemActions)
{
    // Returns at the first matching command, so a later clear in the same list is never seen.
    for (const cCommandData& command : commands)
        if (command.m_nKind == (itemActions ? kStageClearAction : COMMAND_STAGE_CLEAR)) return command.m_Params.At(0);
    return -1;
}

// The next-stage choices of every stage clear that the stage's placed objects hold: the flows
// of its charas, the actions of its items and of the items its blocks give.
std::vector<int> StageClears(const cStageData& stage)
{
    std::vector<int> clears;
    // Drops the -1 of a list without a clear, so clears holds only real choices. A stage with no
    // clear anywhere yields an empty vector, which the test rejects.
    auto add = [&](int next) {
        if (next >= 0) clears.push_back(next);
    };
    for (const cCharaData& chara : stage.m_Charas)
        for (const cFlowData& flow : chara.m_Flows) add(StageClearIn(flow.m_Commands, false));
    for (const cItemData& item : stage.m_Items) add(StageClearIn(item.m_Actions, true));
    for (const cBlockData& block : stage.m_Blocks)
        if (block.m_nItemSource == 2) add(StageClearIn(stage.m_PaletteItems.At(block.m_nItemIndex).m_Actions, true));
    return clears;
}

}  // namespace

// A stage that nothing clears ends a story that goes through it: every stage file of the game,
// the story's, the ridge's second part and the challenge's, can be cleared; the road's last
// stage clears the world, and its point on the map leads back to the title.
TEST(DemoGame, EveryStageFileHoldsAStageClearAndTheLastClearsTheWorld)
{
    qbtest::cDemoStages demo;
    ASSERT_TRUE(demo.Load());
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator("data/stg4")) files.push_back(entry.path().filename().string());
    // Every directory entry of data/stg4 is taken as a stage file, and 22 are expected.
    EXPECT_EQ(files.size(), 22u);
    cWorldMapData map;
    ASSERT_TRUE(map.Load("data\\WorldMap.dat"));
    std::string last;
    for (const cWorldPointData& point : map.m_Points)
        for (const cWorldStageData& entry : point.m_Stages) {
            // Entries with m_nReserved 0 are ordinary. Any other value must be 2, and only one
            // entry may have it; its file is kept as the last stage.
            if (entry.m_nReserved == 0) continue;
            EXPECT_EQ(entry.m_nReserved, 2) << entry.m_strStageFile << ": back to the title";
            // last is still empty only at the first such entry, so a second one fails here.
            EXPECT_TRUE(last.empty()) << "one last stage";
            last = entry.m_strStageFile;
        }
    EXPECT_EQ(last, "data\\stg4\\Boss.stg4_001");
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::string file = "data\\stg4\\" + name;
        cStageData stage;
        ASSERT_TRUE(stage.Load(file.c_str()));
        const std::vector<int> clears = StageClears(stage);
        ASSERT_FALSE(clears.empty());
        // Boss and c08-1 must clear with kWorldClear. Every other stage, including the ridge's
        // second part and the challenge's, must clear with 0.
        const bool worldEnds = name == "Boss.stg4_001" || name == "c08-1.stg4_001";
        for (int next : clears) EXPECT_EQ(next, worldEnds ? kWorldClear : 0);
    }
}

TEST(DemoGame, EachKindOfBlockShowsAPaintedCellOfItsOwnOnTheBlockSheet)
{
    qbtest::cTempFolder folder;
    ASSERT_TRUE(qbtest::WriteDemoGame(folder.Path()));
    folder.ChangeInto();
    qbtest::cRestore<cPaletteData> common(g_CommonPalette);
    ASSERT_TRUE(g_CommonPalette.Load("data\\CommonPalette.cplt4"));
    plat::cBmpImage sheet;
    ASSERT_TRUE(plat::ReadBmpFile("bmp\\Block.bmp", sheet));
    ASSERT_TRUE(sheet.IsPaletted());
    for (const std::string& file : DemoStageFiles()) {
        cStageData stage;
        ASSERT_TRUE(stage.Load(file.c_str())) << file;
        std::set<int> numbers;
        for (const cBlockData& block : stage.m_Blocks) {
            // The number is the cell, 15 to a column; index 0 of the sheet is transparent.
            const int number = block.m_nImageNumber;
            ASSERT_EQ(block.m_nImageKind, 0) << file;
            ASSERT_GT(number, 0) << file;
            // Example: number 17 gives column 17 / 15 = 1, so x = 32, and row 17 % 15 = 2, so y =
            // 64.
            const int x = number / 15 * 32, y = number % 15 * 32;
            ASSERT_LE(x + 32, sheet.nWidth) << file << ": " << number;
            ASSERT_LE(y + 32, sheet.nHeight) << file << ": " << number;
            // Samples a single pixel, one in from the cell's top-left corner at (x + 1, y + 1),
            // which must not be the transparent index 0.
            EXPECT_NE(sheet.indices[static_cast<std::size_t>((y + 1) * sheet.nWidth + x + 1)], 0) << number;
            numbers.insert(number);
        }
        // A set, so the test counts distinct image numbers rather than blocks.
        EXPECT_GE(numbers.size(), 2u) << file << ": the ground and the ledges are bricks of their own";
    }
}

TEST(DemoGame, EveryPictureAndSoundReadsAsTheRuntimeReadsIt)
{
    qbtest::cTempFolder folder;
    ASSERT_TRUE(qbtest::WriteDemoGame(folder.Path()));
    folder.ChangeInto();
    std::vector<std::string> pictures = {"bmp\\plt\\Palette.bmp", "bmp\\Debug.bmp", "bmp\\Block.bmp", "bmp\\Shot.bmp",
                                         "bmp\\Item.bmp", "bmp\\Item_Mini.bmp", "bmp\\Mark.bmp", "bmp\\Window.bmp",
                                         "bmp\\StatusWindow.bmp", "bmp\\Title.bmp", "bmp\\GameMode.bmp",
                                         "bmp\\Accessory.bmp", "bmp\\Symbol.bmp", "bmp\\Word.bmp",
                                         "bmp\\WorldMapChip.bmp", "bmp\\WorldEvent.bmp", "bmp\\WorldBack.bmp"};
    // Adds the eight numbered character sheets and the eight numbered pictures of the second
    // family, 1 to 8 each.
    for (int i = 1; i <= 8; ++i) {
        pictures.push_back("bmp\\Character" + std::to_string(i) + ".bmp");
        pictures.push_back("背景その" + std::to_string(i) + ".bmp");
    }
    for (const std::string& picture : pictures) {
        plat::cBmpImage image;
        std::string error;
        // On failure the reader fills error, which is printed with the file name.
        EXPECT_TRUE(plat::ReadBmpFile(picture.c_str(), image, &error)) << picture << ": " << error;
    }
    // The title is a picture, not a flat colour: the sky above differs from the ground below.
    plat::cBmpImage title;
    ASSERT_TRUE(plat::ReadBmpFile("bmp\\Title.bmp", title));
    EXPECT_EQ(title.nWidth, 640);
    // Compares a pixel near the top with one near the bottom of the same column, at (10, 10) and
    // (10, 450).
    EXPECT_NE(title.Pixel(10, 10), title.Pixel(10, 450));

    for (const char* wave : {"wave\\Cursor.wav", "wave\\Decide.wav", "wave\\Jump.wav", "wave\\Coin.wav", "wave\\Hit.wav"}) {
        plat::cWaveData data;
        std::string error;
        EXPECT_TRUE(plat::ReadWaveFile(wave, data, &error)) << wave << ": " << error;
    }
    // The MIDI file is read raw and passed to ConvertMidiFile. Only the conversion's success is
    // checked; what it writes into image is not.
    const std::string midi = folder.ReadFile("bgm/Title.mid");
    std::vector<BYTE> image;
    std::string error;
    EXPECT_TRUE(ConvertMidiFile(reinterpret_cast<const BYTE*>(midi.data()), midi.size(), image, &error)) << error;
    plat::cOggDecoder ogg;
    ASSERT_TRUE(ogg.OpenFile("bgm\\Title.ogg", &error)) << error;
    EXPECT_EQ(ogg.Rate(), 22050);
    // Room for 4096 frames of two channels. Each Read asks for up to 4096 frames, and a result of
    // 0 or less ends the loop.
    std::vector<float> frames(2 * 4096);
    int total = 0;
    for (int n; (n = ogg.Read(frames.data(), 4096)) > 0;) total += n;
    // total counts frames. At a rate of 22050 per second, anything above 22050 is more than one
    // second.
    EXPECT_GT(total, 22050);  // more than a second of tune
}
