// The world map: which entry a point offers, where the walker may step, the entry question,
// entering a stage, coming back from one and the automatic save.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "scenes/world_map_scene.h"
#include "session/stage_load.h"
#include "session/world_entry.h"
#include "shell/log.h"
#include "tests/scenes/front_end_fixture.h"

namespace {

// Values of the map scene's m_nState in the order that the tests see them: fade-in 0, walking 1,
// the entry question 2, fade-out 3.
enum { MAPSTATE_FADEIN, MAPSTATE_WALK, MAPSTATE_ENTER, MAPSTATE_FADEOUT };

constexpr int kPassable = 5;   // chips 5 to 9 of a new map may be walked on, 0 to 4 not
// A chip that the walker may not step onto, as used for the three blocked cells in SetUp.
constexpr int kBlocked = 0;

// Builds one stage entry. Kind goes to m_nLock: 0 is used for stage entries and 2 for barriers.
// The third argument is stored in m_bPassThrough. In SetUp, 1 marks an entry that waits for decide
// (12, 7), and 0 marks one that asks as soon as the walker steps on it (8, 7).
cWorldStageData Entry(int kind, int clearSwitch, int manual, const char* file)
{
    cWorldStageData entry;
    entry.m_nLock = kind;
    entry.m_nClearSwitch = clearSwitch;
    entry.m_bPassThrough = manual;
    entry.m_strLabel = "入口";
    entry.m_strStageFile = file;
    return entry;
}

// A 30 x 20 map of passable chips with one blocked cell (11, 7), and these points:
//   (12, 7) a manual stage entry (switch 10), (8, 7) one that opens by itself (switch 11),
//   (10, 8) a barrier, (10, 6) a barrier whose switch is off on a passable chip, (9, 6) the
//   same on a blocked chip, (9, 8) a stage entry on a blocked chip.
class WorldMap : public qbtest::cFrontEndTest {
protected:
    // Opens the report file first, because the auto-save test reads it afterwards. Every chip is
    // set passable before the three blocked cells are written. The closed barrier needs switch 20,
    // which no test turns on.
    void SetUp() override
    {
        qbtest::cFrontEndTest::SetUp();
        ASSERT_TRUE(OpenReportFile("Report_Game.txt"));
        cWorldMapData& map = g_WorldMapData;
        map.SetDefaults();
        ASSERT_EQ(map.SetSize(30, 20), 1);
        for (int& chip : map.m_Grid) chip = kPassable;
        SetChip(11, 7, kBlocked);
        SetChip(9, 6, kBlocked);
        SetChip(9, 8, kBlocked);
        AddPoint(12, 7, Entry(0, 10, 1, "data\\stg4\\Meadow.stg4"));
        AddPoint(8, 7, Entry(0, 11, 0, "data\\stg4\\Caves.stg4"));
        AddPoint(10, 8, Entry(2, 0, 0, ""));
        cWorldStageData closedBarrier = Entry(2, 0, 0, "");
        closedBarrier.m_nRequiredSwitch = 20;
        AddPoint(10, 6, closedBarrier);
        AddPoint(9, 6, closedBarrier);
        AddPoint(9, 8, Entry(0, 12, 1, "data\\stg4\\Meadow.stg4"));
        // The default previous scene is the title. A later test shows that, coming from the title,
        // an entry that opens by itself is entered right after the fade-in, while coming from the
        // story menu it is not.
        g_GameManager.m_nPrevScene = SCENE_TITLE;
    }
    static void SetChip(int x, int y, int chip)
    {
        // Rows lie 1 << m_nPitchShift cells apart, so the index is (y << shift) + x. It is not y *
        // 30 + x, which would be wrong whenever the pitch is wider than the map.
        g_WorldMapData.m_Grid.At((y << g_WorldMapData.m_nPitchShift) + x) = chip;
    }
    static void AddPoint(int x, int y, const cWorldStageData& entry)
    {
        // Appends a point that holds exactly one entry.
        cWorldPointData point;
        point.m_nX = x;
        point.m_nY = y;
        point.m_Stages.assign(1, entry);
        g_WorldMapData.m_Points.push_back(point);
    }
    // Dereferences the result unchecked, so it is used only for points that SetUp added.
    static cWorldPointData& PointAt(int x, int y) { return *g_WorldMapData.FindPointAt(x, y); }
    // A scene with the walker on (x, y) after its Init and fade-in.
    cWorldMapScene& StartAt(int x, int y)
    {
        // The position goes into the save data before the scene is built, and the scene's Init
        // starts the walker there.
        g_SaveData.m_nMapX = x;
        g_SaveData.m_nMapY = y;
        m_Scene.emplace(m_Inputs);
        Frame(*m_Scene);
        RunWhile(*m_Scene, MAPSTATE_FADEIN);
        return *m_Scene;
    }
    // While walking, the walker is the current cursor entry. While the question is open, it is the
    // parent entry instead.
    static const CURSORPOS& Walker() { return *g_MenuCursor.m_pCurrent; }
    void WriteDamagedStage(const char* name)
    {
        // Writes a short fixed byte string as a numbered stage file, which the tests expect the
        // loader to refuse with a box. The path cache is flushed so that the new file is seen.
        m_Folder.WriteFile(std::string("data/stg4/") + name, std::string("\xB4\x02\0\0xx", 6));
        plat::FlushPathCache();
    }

    std::optional<cWorldMapScene> m_Scene;
};

TEST_F(WorldMap, APointOffersItsFirstEntryWhoseVariableConditionHolds)
{
    // The cases pin down the operators. 0 passes on equal and 1 on unequal. 2 passes on greater or
    // equal: 3 against 3 passes, 2 against 3 fails. 4 passes on greater and 5 on less. 6 passes
    // when the value is a multiple of the operand: 12 by 4 passes, -12 by 5 fails. A zero operand
    // and INT_MIN by -1 also pass for 6. 7 is the opposite of 6. Operators 8 and -1 never pass.
    struct Case { int value, op, operand; bool open; } cases[] = {
        {3, 0, 3, true}, {3, 1, 3, false}, {3, 2, 3, true}, {2, 2, 3, false}, {3, 3, 2, false},
        {3, 4, 3, false}, {4, 4, 3, true}, {2, 5, 3, true}, {3, 5, 3, false},
        {12, 6, 4, true}, {-12, 6, 5, false}, {-12, 6, 4, true}, {7, 6, 0, true}, {0, 6, 0, true},
        {12, 7, 5, true}, {-12, 7, 4, false}, {7, 7, 0, false}, {0, 7, 0, false},
        {INT_MIN, 6, -1, true}, {INT_MIN, 6, 3, false}, {INT_MIN, 7, 3, true}, {INT_MIN, 6, 1 << 30, true},
        {3, 8, 3, false}, {3, -1, 3, false},
    };
    // The second entry has no conditions, so whenever the first entry's condition fails, the
    // result is "second".
    cWorldPointData point;
    point.m_Stages.assign(2, Entry(0, 0, 0, "first"));
    point.m_Stages[1].m_strStageFile = "second";   // no conditions: always open
    for (const Case& c : cases) {
        cWorldStageData& conditioned = point.m_Stages[0];
        conditioned.m_nConditionVariable = 3;
        conditioned.m_nConditionOperator = c.op;
        conditioned.m_nConditionValue = c.operand;
        g_SaveData.m_Variables.At(3) = c.value;
        const cWorldStageData* open = cWorldMapScene::FindOpenEntry(&point);
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->m_strStageFile, c.open ? "first" : "second") << c.value << " op " << c.op << " " << c.operand;
    }
    // A null point gives no entry.
    EXPECT_EQ(cWorldMapScene::FindOpenEntry(nullptr), nullptr);
}

TEST_F(WorldMap, AConditionOnAVariableBeyondTheCommonOnesFailsWithoutClosingTheGame)
{
    cWorldPointData point;
    point.m_Stages.assign(1, Entry(0, 0, 0, "x"));
    cWorldStageData& entry = point.m_Stages[0];
    // These variable numbers fail even though their condition would pass on a value of 0. 255 is
    // the highest number accepted here.
    entry.m_nConditionOperator = 0;   // equal to 0: what a variable read as 0 would pass
    entry.m_nConditionValue = 0;
    for (int variable : {256, 1000, -1, INT_MIN}) {
        entry.m_nConditionVariable = variable;
        EXPECT_EQ(cWorldMapScene::FindOpenEntry(&point), nullptr) << variable;
    }
    entry.m_nConditionVariable = 255;
    EXPECT_NE(cWorldMapScene::FindOpenEntry(&point), nullptr);
    // An out-of-range variable only fails the condition; no close is requested.
    EXPECT_EQ(TakeCloses(), 0);
}

TEST_F(WorldMap, TheOtherConditionsAndTheFirstOpenEntryInListOrder)
{
    cWorldPointData point;
    point.m_Stages.assign(3, Entry(0, 0, 0, "switch"));
    point.m_Stages[0].m_nRequiredSwitch = 30;
    point.m_Stages[1].m_strStageFile = "total";
    point.m_Stages[1].m_nMinimumTotal = 500;
    point.m_Stages[2].m_strStageFile = "last";
    // Switch 30 on opens the first entry. Failing that, a best total of at least 500 opens the
    // second: 500 opens it and 499 does not. With both holding, the first entry in the list wins.
    struct Case { int switch30; int total; const char* open; } cases[] = {
        {1, 0, "switch"}, {0, 500, "total"}, {0, 499, "last"}, {1, 500, "switch"},
    };
    for (const Case& c : cases) {
        g_SaveData.m_Switches.At(30) = c.switch30;
        g_SaveData.m_nBestTotal = c.total;
        EXPECT_EQ(cWorldMapScene::FindOpenEntry(&point)->m_strStageFile, c.open) << c.switch30 << " " << c.total;
    }
}

TEST_F(WorldMap, TheWalkerTurnsEvenWhenBlockedChipsBarriersAndEdgesRefuseTheStep)
{
    // Directions are 1 left, 2 right, 4 up and 8 down. The facing values expected for them are 2,
    // 3, 1 and 0. A closed barrier lets the walker pass on a passable chip but not on a blocked
    // one. An open stage entry can be stepped onto even when its chip is blocked.
    struct Case { int x, y, direction; int toX, toY, facing; } cases[] = {
        {10, 7, 2, 10, 7, 3},   // a blocked chip
        {10, 7, 8, 10, 7, 0},   // a barrier whose conditions hold
        {10, 7, 4, 10, 6, 1},   // a barrier whose conditions fail: its passable chip decides
        {10, 6, 1, 10, 6, 2},   // ... and its blocked chip
        {9, 7, 8, 9, 8, 0},     // an open stage entry on a blocked chip
        {10, 7, 1, 9, 7, 2},
        {0, 0, 1, 0, 0, 2},     // the map's edges
        {0, 0, 4, 0, 0, 1},
        {29, 19, 2, 29, 19, 3},
        {29, 19, 8, 29, 19, 0},
        {5, 5, 1 | 4, 4, 5, 2}, // left before up
    };
    cWorldMapScene& scene = StartAt(10, 7);
    for (const Case& c : cases) {
        CURSORPOS& walker = *g_MenuCursor.m_pCurrent;
        walker = CURSORPOS{c.x, c.y, 288, 224};
        // Starting from -1 means each expected facing proves that MoveWalker set it, including on
        // refused steps.
        scene.m_nFacing = -1;
        scene.MoveWalker(walker, c.direction);
        EXPECT_EQ(walker.nColumn, c.toX) << c.x << "," << c.y << " dir " << c.direction;
        EXPECT_EQ(walker.nRow, c.toY) << c.x << "," << c.y << " dir " << c.direction;
        EXPECT_EQ(scene.m_nFacing, c.facing) << c.x << "," << c.y << " dir " << c.direction;
        // MoveWalker changes only the cell, never the walker's pixel position.
        EXPECT_EQ(walker.nX, 288);
        EXPECT_EQ(walker.nY, 224);
        // The cell the walker came from is recorded even when the step is refused.
        EXPECT_EQ(g_SaveData.m_nReturnX, c.x) << "the cell the walker came from";
    }
}

TEST_F(WorldMap, SteppingOntoAnEntryThatOpensByItselfAsksAtOnceAndNoPutsTheWalkerBack)
{
    cWorldMapScene& scene = StartAt(10, 7);
    ASSERT_EQ(scene.m_nState, MAPSTATE_WALK);
    // One step left from (10, 7) reaches (9, 7). The next step lands on (8, 7), which asks at
    // once.
    Frame(scene, 0, 1);
    EXPECT_EQ(Walker().nColumn, 9);
    Frame(scene, 0, 1);
    EXPECT_EQ(scene.m_nState, MAPSTATE_ENTER);
    ASSERT_EQ(g_MenuCursor.m_Entries.size(), 2u);
    EXPECT_EQ(g_MenuCursor.m_pParent->nColumn, 8) << "the walker stands on the entry";
    ClearRequests();
    Frame(scene);
    EXPECT_EQ(Sounds(), std::vector<int>{1});
    EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, 1) << "the question starts on its second answer";
    // With the cursor on row 1, the expected y is one 16-pixel step below 260.
    EXPECT_EQ(g_MenuCursor.m_pCurrent->nY, 260 + 16);
    ClearRequests();
    Frame(scene, 2);
    EXPECT_EQ(Sounds(), std::vector<int>{2});
    EXPECT_EQ(scene.m_nState, MAPSTATE_WALK);
    EXPECT_EQ(g_MenuCursor.m_Entries.size(), 1u);
    // Cancel puts the walker back on (9, 7), the cell it came from, not on the entry.
    EXPECT_EQ(Walker().nColumn, 9);
    EXPECT_EQ(Walker().nRow, 7);
    EXPECT_EQ(scene.m_nScrollX, 0);
    Frame(scene);
    EXPECT_EQ(scene.m_nState, MAPSTATE_WALK) << "the cell it came back to asks nothing";
}

TEST_F(WorldMap, AManualEntryWaitsForDecideAndACancelledQuestionLeavesTheWalkerOnIt)
{
    cWorldMapScene& scene = StartAt(12, 7);
    EXPECT_EQ(scene.m_nState, MAPSTATE_WALK);
    // A manual entry asks nothing while the walker only stands on it.
    Frame(scene);
    EXPECT_EQ(scene.m_nState, MAPSTATE_WALK);
    Frame(scene, 1);
    EXPECT_EQ(scene.m_nState, MAPSTATE_ENTER);
    EXPECT_EQ(g_SaveData.m_nMapX, 12);
    Frame(scene);
    Frame(scene, 2);
    EXPECT_EQ(scene.m_nState, MAPSTATE_WALK);
    EXPECT_EQ(Walker().nColumn, 12);
}

TEST_F(WorldMap, AClearedEntryOpensAgainOnlyWhenItMayBeReplayed)
{
    // Switch 10 is this entry's clear switch, so the entry counts as cleared. Only m_bReplayable =
    // 1 then lets decide open the question.
    g_SaveData.m_Switches.At(10) = 1;
    for (int replayable : {0, 1}) {
        PointAt(12, 7).m_Stages[0].m_bReplayable = replayable;
        cWorldMapScene& scene = StartAt(12, 7);
        Frame(scene, 1);
        EXPECT_EQ(scene.m_nState, replayable ? MAPSTATE_ENTER : MAPSTATE_WALK) << replayable;
    }
}

TEST_F(WorldMap, YesEntersTheStageWithItsSwitchAndTheLivesRules)
{
    // Without keep, start lives come from the story setting (5). With keep and limited lives, 7
    // lives in hand give 8. With keep and unlimited lives, the result is 999999.
    struct Case { int keep, unlimited, lives, start; } cases[] = {
        {0, 0, 7, 5}, {1, 0, 7, 8}, {1, 1, 7, 999999}, {0, 1, 7, 5},
    };
    for (const Case& c : cases) {
        g_SystemData.m_bStoryKeepLives = c.keep;
        g_SystemData.m_UnlimitedLives.At(PLAYMODE_STORY) = c.unlimited;
        g_SystemData.m_StartLives.At(PLAYMODE_STORY) = 5;
        g_SaveData.m_nLives = c.lives;
        cWorldMapScene& scene = StartAt(12, 7);
        scene.m_nFacing = 3;
        // Decide opens the question, the next frame shows it, up moves to its first answer, and
        // decide answers yes.
        Frame(scene, 1);
        Frame(scene);
        Frame(scene, 0, 4);
        EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, 0);
        Frame(scene, 1);
        EXPECT_EQ(scene.m_nState, MAPSTATE_FADEOUT);
        EXPECT_EQ(g_GameManager.m_nNextScene, SCENE_PLAY);
        EXPECT_EQ(g_SaveData.m_nStartLives, c.start) << c.keep << c.unlimited;
        EXPECT_EQ(g_SaveData.m_nClearSwitch, 10);
        EXPECT_EQ(g_SaveData.m_nSeriesNumber, 1);
        EXPECT_EQ(g_SaveData.m_nMapState, 3) << "the walker's facing is kept";
        // The stage key is the entry's file name up to and including its last dot:
        // data\stg4\Meadow.stg4 gives data\stg4\Meadow. .
        EXPECT_EQ(g_SaveData.m_strStageKey, "data\\stg4\\Meadow.");
        EXPECT_EQ(CurrentWorldEntry(), &PointAt(12, 7).m_Stages[0]);
    }
}

TEST_F(WorldMap, TheEnteredEntryIsKeptByItsPlaceAndAMissingOneHasNoAfterClearSetting)
{
    PointAt(12, 7).m_Stages[0].m_nReserved = 2;   // back to the title after the clear
    cWorldMapScene& scene = StartAt(12, 7);
    Frame(scene, 1);
    Frame(scene);
    Frame(scene, 0, 4);
    Frame(scene, 1);
    ASSERT_EQ(CurrentWorldEntry(), &PointAt(12, 7).m_Stages[0]);
    EXPECT_EQ(CurrentAfterClearSetting(), 2);
    // The map holds the entry no more (a shorter point list): nothing is followed.
    cWorldPointData& point = PointAt(12, 7);
    // Once the point's entry list is emptied, and again once the points are cleared, no entry is
    // found and the after-clear setting falls back to 0.
    point.m_Stages.clear();
    EXPECT_EQ(CurrentWorldEntry(), nullptr);
    EXPECT_EQ(CurrentAfterClearSetting(), 0);
    g_WorldMapData.m_Points.clear();
    EXPECT_EQ(CurrentWorldEntry(), nullptr);
    EXPECT_EQ(CurrentAfterClearSetting(), 0);
}

TEST_F(WorldMap, AStageTheQuestionCannotLoadIsDeclinedWithoutClosingTheGame)
{
    // The damaged file carries the number _001, while the entry names the stage without it.
    WriteDamagedStage("Broken.stg4_001");
    PointAt(12, 7).m_Stages[0].m_strStageFile = "data\\stg4\\Broken.stg4";
    cWorldMapScene& scene = StartAt(12, 7);
    Frame(scene, 1);
    // The question's frame is where the stage is read, so the box appears here.
    Frame(scene);
    // The loader's box alone: the map adds none of its own for the same stage.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("data\\stg4\\Broken.stg4"), std::string::npos) << Boxes()[0];
    EXPECT_EQ(TakeCloses(), 0);
    Frame(scene, 0, 4);
    Frame(scene, 1);
    EXPECT_EQ(scene.m_nState, MAPSTATE_WALK) << "yes declines too";
    EXPECT_EQ(TakeCloses(), 0);
}

TEST_F(WorldMap, AStageNameWithoutANumberedFileSaysWhatWasLookedForAndHowAStageIsNamed)
{
    // Names that match no numbered file: without the extension, and a folder that exists.
    struct Case { const char* name; const char* lookedFor; } cases[] = {
        {"data\\stg4\\Meadow", "data\\stg4\\Meadow_000..data\\stg4\\Meadow_999、data\\stg4\\Meadow\n"},
        {"data\\stg4", "data\\stg4_000..data\\stg4_999（data\\stg4 は番号の付いたステージファイルではありません）\n"},
    };
    for (const Case& c : cases) {
        const std::size_t before = Boxes().size();
        PointAt(12, 7).m_Stages[0].m_strStageFile = c.name;
        cWorldMapScene& scene = StartAt(12, 7);
        Frame(scene, 1);
        Frame(scene);
        ASSERT_EQ(Boxes().size(), before + 1) << c.name;
        const std::string box = Boxes()[before];
        EXPECT_EQ(box.find(std::string("「") + c.name + "」の読み込みに失敗しました！\n探したファイル：" + c.lookedFor), 0u) << box;
        EXPECT_NE(box.find("ステージは番号（_NNN）を除いたファイル名で指定します：data\\stg4\\NAME.stg4 は番号の最も大きい "
                           "data\\stg4\\NAME.stg4_NNN です。"),
                  std::string::npos)
            << box;
        EXPECT_EQ(TakeCloses(), 0);
    }
}

TEST_F(WorldMap, AnEntryOpeningByItselfAfterTheFadeInEntersItsStage)
{
    struct Case { int previous; int state; } cases[] = {{SCENE_TITLE, MAPSTATE_FADEOUT}, {SCENE_STORYMENU, MAPSTATE_WALK}};
    for (const Case& c : cases) {
        g_GameManager.m_nPrevScene = c.previous;
        g_GameManager.m_nNextScene = -1;
        // (8, 7) opens by itself. Coming from the title, it is entered with its return cell 8 and
        // clear switch 11. Coming from the story menu, the walker just stands on it.
        cWorldMapScene& scene = StartAt(8, 7);
        EXPECT_EQ(scene.m_nState, c.state) << c.previous;
        if (c.state != MAPSTATE_FADEOUT) continue;
        EXPECT_EQ(g_GameManager.m_nNextScene, SCENE_PLAY);
        EXPECT_EQ(g_SaveData.m_nReturnX, 8);
        EXPECT_EQ(g_SaveData.m_nClearSwitch, 11);
    }
}

TEST_F(WorldMap, AFailedOpenAfterTheFadeInIsTriedOnce)
{
    WriteDamagedStage("Broken.stg4_001");
    PointAt(8, 7).m_Stages[0].m_strStageFile = "data\\stg4\\Broken.stg4";
    cWorldMapScene& scene = StartAt(8, 7);
    const std::size_t boxes = Boxes().size();
    // The load fails once: the loader shows one box and requests a close, and the map requests a
    // second close.
    EXPECT_EQ(boxes, 1u) << "the loader's box alone";
    EXPECT_EQ(TakeCloses(), 2) << "the loader's close and the map's";
    // Twenty more frames add no box and no close, and the scene is still in its fade-in.
    for (int i = 0; i < 20; ++i) Frame(scene);
    EXPECT_EQ(Boxes().size(), boxes);
    EXPECT_EQ(TakeCloses(), 0);
    EXPECT_EQ(scene.m_nState, MAPSTATE_FADEIN);
}

TEST_F(WorldMap, BackThroughTheContinueScreenTheWalkerReturnsWithoutReopening)
{
    // After giving up, the flag is cleared. If switch 11 is off, the walker goes back to the
    // return cell 9. If the entry was cleared, it stays on 8. In neither case does the entry ask
    // again.
    struct Case { int cleared; int x; } cases[] = {{0, 9}, {1, 8}};
    for (const Case& c : cases) {
        g_SaveData.m_Switches.At(11) = c.cleared;
        g_SaveData.m_bGaveUp = 1;
        g_SaveData.m_nReturnX = 9;
        g_SaveData.m_nReturnY = 7;
        g_GameManager.m_nPrevScene = SCENE_PLAY;
        cWorldMapScene& scene = StartAt(8, 7);
        EXPECT_EQ(g_SaveData.m_bGaveUp, 0);
        EXPECT_EQ(scene.m_nState, MAPSTATE_WALK);
        EXPECT_EQ(Walker().nColumn, c.x) << c.cleared;
        Frame(scene);
        EXPECT_EQ(scene.m_nState, MAPSTATE_WALK) << c.cleared;
    }
}

TEST_F(WorldMap, BackFromAStageItSavesIntoTheStorysSlotAndWithoutOneWritesNothing)
{
    g_SaveData.m_bAutoSave = 1;
    g_GameManager.m_nPrevScene = SCENE_PLAY;
    g_SaveData.m_nSaveSlot = 2;
    g_SaveData.m_nScore = 55;
    StartAt(10, 7);
    cSaveData saved;
    // Slot 2 saves into Story03.dat, as in the story menu.
    ASSERT_TRUE(saved.Load("user_data\\story\\Story03.dat"));
    EXPECT_EQ(saved.m_nScore, 55);

    g_SaveData.m_nSaveSlot = -1;
    StartAt(10, 7);
    EXPECT_FALSE(m_Folder.Exists("user_data/story/Story00.dat"));
    const std::string report = m_Folder.ReadFile("Report_Game.txt");
    // With no slot, no file is written, and the report file notes the skipped auto-save.
    EXPECT_NE(report.find("auto-save"), std::string::npos) << report;
}

TEST_F(WorldMap, CancelOpensTheStoryMenuKeepingTheWalkersCell)
{
    cWorldMapScene& scene = StartAt(10, 7);
    // One step up reaches (10, 6): the closed barrier stands on a passable chip, so the step is
    // allowed.
    Frame(scene, 0, 4);
    ClearRequests();
    Frame(scene, 2);
    EXPECT_EQ(Sounds(), std::vector<int>{4});
    EXPECT_EQ(scene.m_nState, MAPSTATE_FADEOUT);
    EXPECT_EQ(g_GameManager.m_nNextScene, SCENE_STORYMENU);
    EXPECT_EQ(g_SaveData.m_nMapX, 10);
    EXPECT_EQ(g_SaveData.m_nMapY, 6);
    // Sets the current scene so that the hand-over records it as the previous one.
    g_GameManager.m_nScene = SCENE_WORLDMAP;
    RunUntilHandedOver(scene);
    EXPECT_EQ(g_GameManager.m_nScene, SCENE_STORYMENU);
    EXPECT_EQ(g_GameManager.m_nPrevScene, SCENE_WORLDMAP);
}

TEST_F(WorldMap, AMapPictureThatIsMissingOrUnnamedIsNoFailure)
{
    g_WorldMapData.m_bPicture = 1;
    // The picture flag is on, but the name is empty or names a file that is not there. Neither
    // case requests a close or shows a box.
    for (const char* picture : {"", "bmp\\NoSuchPicture.bmp"}) {
        g_WorldMapData.m_strPicture = picture;
        cWorldMapScene& scene = StartAt(10, 7);
        EXPECT_EQ(scene.m_nState, MAPSTATE_WALK) << picture;
        EXPECT_EQ(TakeCloses(), 0) << picture;
        EXPECT_TRUE(Boxes().empty()) << picture;
    }
}

}  // namespace
