/*
 * Tests cPlayScene::SetStage on a 13 x 15 stage, which builds the block grid, places the hero,
 * charas and items, runs the start flows, sets the camera, resets time, results and stage
 * variables, frees effects and pictures, fills the sub-step table, asks for the stage music and
 * seeds the generator. Each StageSetUp test edits g_StageData, calls m_Fixture.Commit, makes a
 * scene with NewScene and only then calls SetStage, whose first argument marks a retry and whose
 * second an entry. The tests at the end check the sub-step table, the grid-size refusals and
 * UseLife.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/replay_data.h"
#include "graphics/stage_picture_surfaces.h"
#include "graphics/surface.h"
#include "objects/block_grid.h"
#include "objects/time_limit.h"
#include "platform/os/message_box.h"
#include "platform/os/timer.h"
#include "shell/input.h"
#include "shell/log.h"
#include "play/sub_step_table.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/temp_folder.h"

using qbtest::cRequestLog;
using qbtest::cStageFixture;
using qbtest::PlacedBlock;

namespace {

// The W = 13, H = 15 stage: blocks inside and in the margin, a hero at (2, 5) whose stored
// start (the stage-clear command's) is (4, 7) facing right.
class StageSetUp : public ::testing::Test {
protected:
    // Every test starts from these four blocks and from a follow-up start of column 4, row 7,
    // facing 1 in g_SaveData, set after Commit.
    void SetUp() override
    {
        g_StageData.m_Blocks.push_back(PlacedBlock(0, 0, 5));
        g_StageData.m_Blocks.push_back(PlacedBlock(-1, 3, 6));    // left margin
        g_StageData.m_Blocks.push_back(PlacedBlock(13, 14, 7));   // right margin
        g_StageData.m_Blocks.push_back(PlacedBlock(12, -10, 8));  // top margin, row 0 of the grid
        m_Fixture.Commit();
        g_SaveData.m_bFollowUp = 1;
        g_SaveData.m_nFollowUpA = 4;
        g_SaveData.m_nFollowUpB = 7;
        g_SaveData.m_nFollowUpC = 1;
    }

    cStageFixture m_Fixture;
};

TEST_F(StageSetUp, BuildsTheGridOf64CellRowsWithPlacedBlocksInTheirCells)
{
    cPlayScene& scene = m_Fixture.NewScene();
    scene.SetStage(0, 1);

    EXPECT_EQ(g_BlockGrid.m_nShift, 6);   // 13 + 19 = 32 has 6 bits: P = 64
    ASSERT_EQ(g_BlockGrid.m_Cells.size(), 35u * 64u);
    // A block at (c, r) lands in cell (c + 10) + ((r + 10) << 6): (13, 14) gives 23 + (24 << 6) =
    // 1559; the last cell, 35 * 64 - 1, is empty.
    struct Case { int cell; int image; int hitMode; } cases[] = {
        {10 + (10 << 6), 5, 1},   // (0, 0)
        {9 + (13 << 6), 6, 1},    // (-1, 3)
        {23 + (24 << 6), 7, 1},   // (13, 14)
        {22 + (0 << 6), 8, 1},    // (12, -10)
        {0, 0, 0},                // an empty cell
        {11 + (10 << 6), 0, 0},
        {35 * 64 - 1, 0, 0},
    };
    for (const Case& c : cases) {
        const cBlockCell& cell = g_BlockGrid.m_Cells.At(c.cell);
        EXPECT_EQ(cell.m_nImageNumber, c.image) << c.cell;
        EXPECT_EQ(cell.m_nHitMode, c.hitMode) << c.cell;
        // No cell of the grid is marked as owned after set-up.
        EXPECT_EQ(cell.m_byOwn, 0) << c.cell;
    }
    // An empty cell keeps the default template's other fields.
    EXPECT_EQ(g_BlockGrid.m_Cells.At(0).m_nPassLayer, -1);
    EXPECT_EQ(g_BlockGrid.m_Cells.At(0).m_bFixed, 0);
}

TEST_F(StageSetUp, PlacesTheHeroAtItsStoredStartWithTheHomePointOfItsOwnCell)
{
    cPlayScene& scene = m_Fixture.NewScene();
    scene.SetStage(0, 1);

    ASSERT_EQ(Player.size(), 1u);
    const cHero& hero = Player.At(0);
    // Walking bounds 16 x 24, bottom-aligned: draw offsets (8, 8).
    EXPECT_EQ(hero.m_dX, 456.5);   // (10 + 4) * 32 + 8 + 0.5
    EXPECT_EQ(hero.m_dY, 552.0);   // (10 + 7) * 32 + 8
    // The home point comes from the placement at (2, 5), not from the follow-up start.
    EXPECT_EQ(hero.HomeX(), 400.0);   // ((10 + 2) * 32) | 16
    EXPECT_EQ(hero.HomeY(), 496.0);   // ((10 + 5) * 32) | 16
    EXPECT_EQ(hero.m_Def.m_nFacing, 1);
    EXPECT_EQ(hero.m_nSerial, 0);
    // The stage is narrower and no taller than the screen: both axes rest on their minimum.
    EXPECT_EQ(scene.ScrollX().m_dPos, 320.0);
    EXPECT_EQ(scene.ScrollY().m_dPos, 320.0);
    // Eight chara layers, with the hero alone in layer 1.
    ASSERT_EQ(scene.m_CharaLayers.size(), 8u);
    ASSERT_EQ(scene.m_CharaLayers.At(1).size(), 1u);
    EXPECT_EQ(scene.m_CharaLayers.At(1).front(), &Player.At(0));
}

TEST_F(StageSetUp, TheFlowsAreRunWithTheInputsTheSceneWasMadeWith)
{
    cPlayScene& scene = m_Fixture.NewScene();
    scene.SetStage(0, 1);
    // Compared by address: the flow context uses the fixture's own inputs, not a copy.
    EXPECT_EQ(&scene.FlowContext().Inputs(), &m_Fixture.Inputs());
}

TEST_F(StageSetUp, AHeroOutsideTheStagesExtentIsSaidOnceInTheReport)
{
    // The report file is written in the current folder, so the test works in a temporary one.
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    // The report names the setting that would cover the stage: 1120 - 640 = 480 rows of pixels
    // vertically, 1056 - 640 = 416 horizontally.
    const std::string lost = " and is lost on the first frame; ";
    // The stage is 13 x 15 blocks: 1056 x 1120 pixels with its margins, 416 x 480 beyond 640.
    struct Case { int settingX, settingY, column, row; std::string line; } cases[] = {
        {0, 0, 4, 12, "data\\stg4\\Deep.stg4_000 : the hero stands outside the stage's vertical extent (its "
                      "scroll-axis setting 0 keeps play within 640 pixels, margins included)" + lost + "480 covers the whole stage"},
        {0, 0, 12, 7, "data\\stg4\\Deep.stg4_000 : the hero stands outside the stage's horizontal extent (its "
                      "scroll-axis setting 0 keeps play within 640 pixels, margins included)" + lost + "416 covers the whole stage"},
        {0, 480, 4, 12, ""},      // the setting covers the stage
        {0, 0, 4, 7, ""},         // 320 pixels into the stage: inside
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenReportFile("Report_Game.txt"));
        g_StageData.m_nScrollAxisX = c.settingX;
        g_StageData.m_nScrollAxisY = c.settingY;
        g_StageData.m_strPath = "data\\stg4\\Deep.stg4_000";
        g_SaveData.m_nFollowUpA = c.column;
        g_SaveData.m_nFollowUpB = c.row;
        m_Fixture.Commit();
        cPlayScene& scene = m_Fixture.NewScene();
        // The first attempt and a retry: one line.
        scene.SetStage(0, 1);
        scene.SetStage(0, 0);
        EXPECT_EQ(folder.ReadFile("Report_Game.txt"), c.line.empty() ? "" : c.line + "\n") << c.column << "," << c.row;
    }
}

TEST_F(StageSetUp, PlacesCharasAndItemsWithSerialsLayersAndTheStartTrigger)
{
    cStageData& stage = g_StageData;
    stage.m_nScrollAxisX = 13 * 32;   // the whole stage with its margins: 1056 x 1120
    stage.m_nScrollAxisY = 15 * 32;
    cCharaData copies = qbtest::PlacedChara(2, 3, false);
    // With the first copy left of the stage, only two copies are placed.
    copies.m_nCopies = 2;             // three copies, 400 dots apart: the first lies left of the stage
    copies.m_nCopyXBase = -400;
    copies.m_nCopyXStep = 400;
    cCharaData carrier = qbtest::PlacedChara(6, 3, false);
    carrier.m_nHeldItem = 0;
    cCharaData beaten = qbtest::PlacedChara(9, 4, false);
    beaten.m_nMaxHp = 0;              // HP 0 when its start trigger has run
    stage.m_Charas.push_back(copies);
    stage.m_Charas.push_back(carrier);
    stage.m_Charas.push_back(beaten);
    cItemData carried;
    carried.m_nColumn = 6;
    carried.m_nRow = 3;
    cItemData free;
    free.m_nColumn = 8;
    free.m_nRow = 2;
    stage.m_Items.push_back(carried);
    stage.m_Items.push_back(free);
    // Each template's start flow appends its digit to S1, so S1 tells the order they ran in.
    for (int digit = 1; digit <= 4; ++digit) {
        cCommandData code;
        // Kind 36 commands carry the code text in m_strCode.
        code.m_nKind = 36;
        code.m_bParallel = 1;
        code.m_strCode = "S1 = S1 * 10 + " + std::to_string(digit);
        cFlowData flow;
        flow.m_nTrigger = 18;
        flow.m_Commands.push_back(code);
        // At(0) is the hero's template, so digit 1 is the hero's and 2 to 4 belong to the three
        // charas pushed above.
        stage.m_Charas.At(digit - 1).m_Flows.push_back(flow);
    }
    m_Fixture.Commit();
    cPlayScene& scene = m_Fixture.NewScene();
    scene.SetStage(0, 1);

    std::vector<int> serials;
    for (const cStageChara& chara : scene.m_Charas) serials.push_back(chara.m_nSerial);
    EXPECT_EQ(serials, (std::vector<int>{1, 2, 3})) << "the copies inside take consecutive serials";
    // Serials 1 to 3 went to the two copies and the carrier; the beaten chara took 4 and is gone
    // from the list, leaving the next serial at 5.
    EXPECT_EQ(scene.m_nCharaSerial, 5) << "the defeated chara had serial 4";
    EXPECT_EQ(scene.m_nDefeatsReported, 1);
    ASSERT_EQ(scene.m_Charas.size(), 3u);
    auto it = scene.m_Charas.begin();
    cStageChara* first = &*it++;
    cStageChara* second = &*it++;
    cStageChara* third = &*it;
    EXPECT_EQ(second->m_dX - first->m_dX, 400.0);
    // The third chara left in the list is the carrier, and it holds the item placed on its cell.
    EXPECT_NE(third->HeldItem(), nullptr);
    std::vector<const cChara*> layer(scene.m_CharaLayers.At(1).begin(), scene.m_CharaLayers.At(1).end());
    EXPECT_EQ(layer, (std::vector<const cChara*>{&Player.At(0), first, second, third})) << "the hero first, then list order";

    ASSERT_EQ(scene.m_Items.size(), 1u);
    EXPECT_EQ(scene.m_Items.front().m_nSerial, 1) << "the carried item took serial 0";
    EXPECT_EQ(scene.m_nItemSerial, 2);

    // Trigger 18: the hero first, then the charas in list order.
    // The hero (1), the two copies inside the stage (2), the carrier (3), the beaten chara (4).
    EXPECT_EQ(scene.StageVar(1), 12234);
}

TEST_F(StageSetUp, TheCameraStartsOnTheHeroWithAnIntegerHalfWidth)
{
    g_StageData.m_nWidth = 60;
    g_StageData.m_nHeight = 40;
    g_StageData.m_Charas.At(0).m_nColumn = 30;
    g_StageData.m_Charas.At(0).m_nRow = 20;
    g_StageData.m_nHeroBodyW = 15;   // half of 15 is 7
    g_StageData.m_nHeroBodyH = 25;   // half of 25 is 12
    g_SaveData.m_bFollowUp = 0;
    m_Fixture.Commit();
    cPlayScene& scene = m_Fixture.NewScene();
    scene.SetStage(0, 1);

    // Draw offsets (8, 7): x = 40 * 32 + 8 + 0.5, y = 30 * 32 + 7.
    EXPECT_EQ(Player.At(0).m_dX, 1288.5);
    EXPECT_EQ(Player.At(0).m_dY, 967.0);
    // The camera centres on the hero plus half its body in whole pixels: 1288.5 + 7 - 320, with
    // 320 half the screen width, and 967 + 12 - 240 vertically.
    EXPECT_EQ(scene.ScrollX().m_dPos, 1288.5 + 7 - 320);
    EXPECT_EQ(scene.ScrollY().m_dPos, 967.0 + 12 - 240);
}

// A stage narrower or lower than the screen, or a scroll limit narrower than it: the camera
// stays at the scroll minimum wherever the hero goes, as it was set up (the follow used to jump
// to the limit's maximum less the screen, into the margin before the stage).
TEST_F(StageSetUp, WhereTheScrollRangeIsNarrowerThanTheScreenTheCameraStaysAtItsMinimum)
{
    struct Case { const char* name; int width; int height; int limitTo; } cases[] = {
        {"12 x 12 blocks", 12, 12, -1},
        {"60 x 40 blocks, a limit of 6 blocks on each axis", 60, 40, 5},
    };
    for (const Case& c : cases) {
        g_StageData.m_nWidth = c.width;
        g_StageData.m_nHeight = c.height;
        g_StageData.m_Charas.At(0).m_nColumn = 0;
        g_StageData.m_Charas.At(0).m_nRow = 0;
        g_SaveData.m_bFollowUp = 0;
        m_Fixture.Commit();
        cPlayScene& scene = m_Fixture.NewScene();
        scene.SetStage(0, 1);
        EXPECT_EQ(scene.ScrollX().m_dPos, 320.0) << c.name;
        EXPECT_EQ(scene.ScrollY().m_dPos, 320.0) << c.name;
        if (c.limitTo >= 0) {
            scene.ScrollX().SetLimit(0, c.limitTo, 1, 1);
            scene.ScrollY().SetLimit(0, c.limitTo, 1, 1);
        }
        cHero& hero = Player.At(0);
        // The hero is moved across the whole stage in steps of 4 pixels, and after each move the
        // follow must leave the camera at 320.
        for (int position = 320; position < 320 + c.width * 32; position += 4) {
            hero.m_dX = position;
            hero.OnMovedX();
            ASSERT_EQ(scene.ScrollX().m_dPos, 320.0) << c.name << ", hero at x " << position;
        }
        for (int position = 320; position < 320 + c.height * 32; position += 4) {
            hero.m_dY = position;
            hero.OnMovedY();
            ASSERT_EQ(scene.ScrollY().m_dPos, 320.0) << c.name << ", hero at y " << position;
        }
    }
}

TEST_F(StageSetUp, ResetsTimeCountersAndStageVariables)
{
    cPlayScene& scene = m_Fixture.NewScene();
    // Stale values from an earlier run, which SetStage must overwrite.
    scene.m_nResult = 2;
    scene.TimeLimit().m_nTimeLeft = 5;
    scene.BeginSubStep(9);
    scene.SetStage(0, 1);

    EXPECT_EQ(scene.TimeLimit().m_nTimeLeft, 999);
    EXPECT_EQ(scene.TimeLimit().m_bNoTimeLimit, 1);
    EXPECT_EQ(scene.m_nResult, 0);
    EXPECT_EQ(scene.SubStepTotal(), 0);
    // All 255 stage variables are zero.
    EXPECT_EQ(scene.StageVars(), std::vector<int>(255, 0));
    EXPECT_EQ(scene.m_ActivityTable.size(), 60u);
    EXPECT_EQ(g_GameManager.m_nFps, 60);

    g_StageData.m_bTimeLimit = 1;
    g_StageData.m_nTimeLimit = 120;
    m_Fixture.Commit();
    // A retry takes the new time limit of 120 from the recommitted stage data.
    scene.SetStage(1, 0);
    EXPECT_EQ(scene.TimeLimit().m_nTimeLeft, 120);
    EXPECT_EQ(scene.TimeLimit().m_bNoTimeLimit, 0);
}

TEST_F(StageSetUp, LetsGoOfEffectsPicturesAndTheirSurfaces)
{
    cPlayScene& scene = m_Fixture.NewScene();
    scene.Effects().m_Effects.emplace_back();
    scene.m_StagePictures.m_Pictures.emplace_back();
    DDSURFACEDATA record;
    ClearSurfaceData(&record);
    g_PictureSurface.push_back(record);
    g_PictureSurfaceInfo.push_back(SURFACEINFO{});
    // One effect, one picture and one picture surface with its info, all of which SetStage must
    // empty.
    scene.SetStage(0, 1);
    EXPECT_TRUE(scene.Effects().m_Effects.empty());
    EXPECT_TRUE(scene.m_StagePictures.m_Pictures.empty());
    EXPECT_TRUE(g_PictureSurface.empty());
    EXPECT_TRUE(g_PictureSurfaceInfo.empty());
}

TEST(SubStepTable, MarksRateSubStepsSpreadByAddition)
{
    struct Case { int steps; int rate; std::vector<int> table; } cases[] = {
        {4, 3, {1, 1, 1, 0}},          // marks at 0, 1.33, 2.67
        {4, 4, {1, 1, 1, 1}},
        {4, 0, {1, 1, 1, 1}},
        {4, -2, {1, 1, 1, 1}},         // a negative rate counts as 0
        {5, 2, {1, 0, 1, 0, 0}},       // 0, 2.5
        {3, 5, {1, 1, 1}},             // more marks than sub-steps
        {7, 3, {1, 0, 1, 0, 1, 0, 0}},
        {1, 1, {1}},
        {10, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // The cases put mark k in sub-step floor(k * steps / rate): 7 and 3 give marks at 0, 2.33 and
    // 4.67, so sub-steps 0, 2 and 4; a rate of 0 or less, or at least the step count, marks every
    // sub-step.
    for (const Case& c : cases) {
        cSafeVector<int> table;
        FillSubStepTable(table, c.steps, c.rate);
        EXPECT_EQ(std::vector<int>(table.begin(), table.end()), c.table) << c.steps << " " << c.rate;
    }
}

TEST_F(StageSetUp, FillsTheSubStepTableFromTheSpeedLevelAndTheHitTestRate)
{
    struct Case { int level; int rate; std::vector<int> table; } cases[] = {
        {4, 3, {1, 1, 1, 0}},
        {14, 0, {1, 1, 1, 1}},   // level 14 runs 4 sub-steps
        {0, 1, {1}},             // a level below 1 runs as level 1
    };
    for (const Case& c : cases) {
        g_StageData.m_nSpeedLevel = c.level;
        g_StageData.m_nContactLevel = c.rate;
        m_Fixture.Commit();
        cPlayScene& scene = m_Fixture.NewScene();
        scene.SetStage(0, 1);
        // Levels 4 and 14 both give four sub-steps; level 0 gives one.
        EXPECT_EQ(std::vector<int>(scene.m_SubStepActive.begin(), scene.m_SubStepActive.end()), c.table) << c.level;
    }
}

TEST_F(StageSetUp, AsksForTheStageBgmByTheEntryAndKeepRules)
{
    // On entry a stage without keep always asks, and one with keep asks only when its number
    // differs or both are zero; a retry asks only for a different number.
    struct Case { const char* what; int entry; int keep; int number; int playing; std::vector<int> requests; } cases[] = {
        {"entry always asks", 1, 0, 3, 3, {3}},
        {"entry keeps the one playing", 1, 1, 3, 3, {}},
        {"entry with keep changes another", 1, 1, 3, 2, {3}},
        {"entry with keep and both zero stops", 1, 1, 0, 0, {0}},
        {"a retry never restarts the one playing", 0, 0, 3, 3, {}},
        {"a retry changes another", 0, 0, 3, 2, {3}},
        {"a retry with both zero asks nothing", 0, 1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        g_StageData.m_bBgmKeep = c.keep;
        g_StageData.m_nBgm = c.number;
        g_StageData.m_bBgmLoop = 1;
        m_Fixture.Commit();
        cPlayScene& scene = m_Fixture.NewScene();
        g_SaveData.m_nStageBgm = c.playing;
        g_SaveData.m_bStageBgmLoop = 0;
        g_GameManager.m_nBgm = 7;
        cRequestLog log;
        scene.SetStage(1, c.entry);
        EXPECT_EQ(cRequestLog::s_StageBgm, c.requests) << c.what;
        // The loop flag is stored only when a request is made.
        EXPECT_EQ(g_SaveData.m_bStageBgmLoop, c.requests.empty() ? 0 : 1) << c.what;
        // The game manager's music number is cleared in every case.
        EXPECT_EQ(g_GameManager.m_nBgm, 0) << c.what;
    }
}

TEST_F(StageSetUp, SeedsTheGeneratorFromTheSceneSeedAndARetryReusesIt)
{
    plat::cManualClock clock;
    clock.Set(123456789ull * 1000);
    plat::SetClock(&clock);
    cPlayScene& scene = m_Fixture.NewScene();
    // The scene's seed is taken from the clock when it is made, the clock value divided by 1000.
    EXPECT_EQ(scene.m_Replay.m_nSeed, 123456789);
    clock.Set(5000ull * 1000);
    scene.SetStage(0, 1);
    const int first = std::rand();
    // A retry reseeds with the same seed, so the generator repeats its first value, which also
    // matches srand with that seed.
    scene.SetStage(1, 0);
    EXPECT_EQ(std::rand(), first);
    std::srand(123456789u);
    EXPECT_EQ(std::rand(), first);

    // Recording a replay takes a new seed from the clock and stores it in the replay.
    g_SystemData.m_bRecordReplay = 1;
    scene.SetStage(1, 0);
    // With recording on, a retry takes a new seed from the clock, 5000000 / 1000, and the current
    // replay stores it.
    EXPECT_EQ(scene.m_Replay.m_nSeed, 5000);
    EXPECT_EQ(g_GameManager.Replays().m_Current.m_nSeed, 5000);
    plat::SetClock(nullptr);
}

TEST_F(StageSetUp, AGridOfMoreThan2To24CellsIsRefusedAndTheSceneThenDoesNothing)
{
    plat::SetBoxesShown(false);
    // 2^20 + 19 columns need 21 bits, so each row holds 2^21 cells and the 120 rows far exceed
    // 2^24.
    g_StageData.m_nWidth = 1 << 20;   // 2^20 + 19 has 21 bits
    g_StageData.m_nHeight = 100;      // 120 rows of 2^21 cells
    m_Fixture.Commit();
    cPlayScene& scene = m_Fixture.NewScene();
    scene.SetStage(0, 1);
    EXPECT_EQ(scene.m_bSetUpFailed, 1);
    EXPECT_TRUE(g_BlockGrid.m_Cells.empty());
    scene.m_nState = PLAYSTATE_READY;
    // A scene whose set-up failed must leave its state unchanged when run.
    scene.Run();
    EXPECT_EQ(scene.m_nState, PLAYSTATE_READY);
}

namespace {

// Collects every box text that RecordSetUpBox is given.
std::vector<std::string> g_SetUpBoxTexts;

int RecordSetUpBox(HWND, const char* text, const char*, UINT)
{
    g_SetUpBoxTexts.push_back(text);
    return IDOK;
}

}  // namespace

TEST_F(StageSetUp, AGridOfMoreThanAGigabyteIsRefusedWithTheOutOfMemoryBoxBeforeItIsBuilt)
{
    // Within the cell bound: 12 columns and the margins fit rows of 32 cells, and 2^19 rows
    // make 2^24.
    const int width = 12;
    // 12 + 19 = 31 columns fit rows of 32, and height + 20 margin rows is 2^19 rows, so exactly
    // 2^24 cells.
    const int height = (1 << 19) - 20;
    ASSERT_EQ(cBlockGrid::CellCount(width, height), kMaxStageCells);
    EXPECT_GT(cBlockGrid::GridBytes(width, height), kMaxBlockGridBytes);
    // Height 2 plus 20 margin rows gives 22 rows of 32 cells.
    EXPECT_EQ(cBlockGrid::GridBytes(width, 2), static_cast<std::int64_t>(22 * 32 * sizeof(cBlockCell)));
    EXPECT_EQ(cBlockGrid::GridBytes(1 << 30, 1 << 30), INT64_MAX);   // saturates
    // Refused, not tried: an attempt would take gigabytes or throw.
    EXPECT_FALSE(g_BlockGrid.Build(width, height));

    g_StageData.m_nWidth = width;
    g_StageData.m_nHeight = height;
    m_Fixture.Commit();
    cPlayScene& scene = m_Fixture.NewScene();
    g_SetUpBoxTexts.clear();
    // The presenter records the box text instead of showing it, and is reset straight after the
    // call.
    plat::SetBoxPresenter(RecordSetUpBox);
    scene.SetStage(0, 1);
    plat::SetBoxPresenter(nullptr);
    EXPECT_EQ(scene.m_bSetUpFailed, 1);
    EXPECT_TRUE(g_BlockGrid.m_Cells.empty());
    EXPECT_EQ(g_SetUpBoxTexts, std::vector<std::string>{"メモリ不足により、ステージの初期設定に失敗しました！"});
}

TEST(UseLife, TakesOneLifeUnlessUnlimitedOrDirectPlay)
{
    qbtest::cRestore<cSaveData> save(g_SaveData);
    qbtest::cRestore<std::atomic<int>> testPlay(g_bTestPlay);
    // In test play a life is never taken; 999999 lives are never reduced; a count of 0 or below
    // gives 0 and is left as it is.
    struct Case { int testPlay; int lives; int result; int after; } cases[] = {
        {1, 0, 1, 0}, {0, 999999, 1, 999999}, {0, 3, 1, 2}, {0, 1, 1, 0}, {0, 0, 0, 0}, {0, -1, 0, -1},
    };
    cSafeVector<cInput> inputs(1);
    // A scene built directly with one input, without the fixture.
    cPlayScene scene(inputs, g_GameStageState);
    for (const Case& c : cases) {
        g_bTestPlay.store(c.testPlay);
        g_SaveData.m_nLives = c.lives;
        EXPECT_EQ(scene.UseLife(), c.result) << c.lives;
        EXPECT_EQ(g_SaveData.m_nLives, c.after) << c.lives;
    }
}

}  // namespace
