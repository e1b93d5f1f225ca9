// The stage select: the list's extent and paging, the cursor kept for the next visit, the
// ranking of the stage under the cursor, starting a stage and refusing one that cannot be read.
#include <gtest/gtest.h>

#include <optional>

#include "scenes/stage_select_scene.h"
#include "tests/app/picture_in_frame.h"
#include "tests/graphics/blit_reference.h"
#include "tests/scenes/front_end_fixture.h"

namespace {

// Drives cStageSelectScene through the front-end fixture in challenge mode. It checks the cursor
// row, the page top, the rows shown, the ranking read for the row, the stage set up by a decide
// and the boxes for stages that cannot be read. OnList builds a fresh scene in m_Scene and runs it
// past its fade-in onto the list; Frame then gives one direction or button per frame. The game
// manager's m_nStageSelectRow and m_nStageSelectTop carry the cursor between visits: SetUp zeroes
// them, a decide writes them and the next OnList opens on them. The enum names the m_nState values
// the tests expect.
enum { SELECTSTATE_FADEIN, SELECTSTATE_LIST, SELECTSTATE_FADEOUT };

// Direction bits: up and down move one row, and left and right move a page.
constexpr WORD kListUp = 4, kListDown = 8, kListLeft = 1, kListRight = 2;

// The demo's twelve challenge stages, all open, in challenge mode with its ranking.
class StageSelect : public qbtest::cFrontEndTest {
protected:
    void SetUp() override
    {
        qbtest::cFrontEndTest::SetUp();
        // Challenge mode with its ranking on, opening on the first row of the first page.
        g_GameManager.m_nGameMode = GAMEMODE_CHALLENGE;
        g_GameManager.m_nPlayMode = PLAYMODE_CHALLENGE;
        g_GameManager.m_bRanking = 1;
        g_GameManager.m_nScene = SCENE_STAGESELECT;
        g_GameManager.m_nStageSelectRow = 0;
        g_GameManager.m_nStageSelectTop = 0;
        // One challenge record for each stage the demo's System data counts; tests that change the
        // count resize the records to match.
        g_SaveData.m_ChallengeStages.assign(static_cast<std::size_t>(g_SystemData.m_nChallengeStages),
                                            cChallengeStageData());
    }
    // The scene on its list, after its fade-in.
    cStageSelectScene& OnList()
    {
        m_Scene.emplace(m_Inputs);
        Frame(*m_Scene);
        RunWhile(*m_Scene, SELECTSTATE_FADEIN);
        EXPECT_EQ(m_Scene->m_nState, SELECTSTATE_LIST);
        return *m_Scene;
    }
    // The row of the menu cursor's current list, which is the cursor the scene moves.
    static int Row() { return g_MenuCursor.m_pCurrent->nRow; }
    void WriteDamagedStage(const char* name)
    {
        // A six-byte stage file that the loader refuses as damaged; the path cache is flushed so
        // the new file is found.
        m_Folder.WriteFile(std::string("data/stg4/") + name, std::string("\xB4\x02\0\0xx", 6));
        plat::FlushPathCache();
    }

    std::optional<cStageSelectScene> m_Scene;
};

TEST_F(StageSelect, NamesEachStageAsPartOneOfItsNumberedSeries)
{
    struct Case { int n; const char* file; } cases[] = {
        {1, "data\\stg4\\c01-1.stg4"}, {12, "data\\stg4\\c12-1.stg4"}, {123, "data\\stg4\\c123-1.stg4"},
    };
    // The number is written with at least two digits and the series part is always 1: 1 gives
    // c01-1 and 123 gives c123-1.
    for (const Case& c : cases) EXPECT_EQ(cStageSelectScene::StageFileName(c.n), c.file) << c.n;
}

TEST_F(StageSelect, ListsTheOpenStagesAndPagesKeepingOneRowOfTheOldPage)
{
    // row, top and rows are the cursor row, the first stage on screen and how many rows the page
    // shows after the moves.
    struct Case {
        int stages, allOpen, highestOpen;  // the System record's count and flag, the progress's open stage
        int keptRow, keptTop;              // what the last started stage left
        std::vector<WORD> moves;
        int row, top, rows;
        const char* what;
    } cases[] = {
        {40, 1, 1, 0, 0, {}, 0, 0, 10, "ten rows of forty"},
        {40, 1, 1, 0, 0, {kListRight}, 9, 9, 10, "a page shows stages 10 to 19"},
        {40, 1, 1, 0, 0, {kListRight, kListRight, kListRight, kListRight}, 36, 30, 10, "the last page"},
        {40, 1, 1, 0, 0, {kListRight, kListRight, kListRight, kListRight, kListRight}, 39, 30, 10, "then its last stage"},
        {40, 1, 1, 0, 0, {kListRight, kListLeft}, 0, 0, 10, "and back"},
        {40, 1, 1, 9, 0, {kListDown}, 10, 1, 10, "down past the last row scrolls one"},
        {40, 0, 1, 0, 0, {kListRight, kListDown, kListLeft}, 0, 0, 1, "one open stage: paging does nothing"},
        {40, 0, 5, 3, 1, {}, 3, 1, 4, "a kept top that fits is kept"},
        {40, 0, 5, 35, 30, {}, 4, 4, 1, "a kept top past the open stages comes back onto the list"},
        {12, 1, 1, 0, 0, {kListRight}, 9, 2, 10, "a short last page ends the list at its last row"},
    };
    for (const Case& c : cases) {
        // With twelve stages, a Right from row 0 gives row 9 but top 2, because the last page must
        // end at stage twelve.
        g_SystemData.m_nChallengeStages = c.stages;
        g_SystemData.m_bChallengeAllOpen = c.allOpen;
        // When allOpen is 0, only the stages up to highestOpen are listed: 1 lists one stage and 5
        // lists five, the last on row 4.
        g_SaveData.m_nStageNumber = c.highestOpen;
        g_SaveData.m_ChallengeStages.assign(static_cast<std::size_t>(c.stages), cChallengeStageData());
        g_GameManager.m_nStageSelectRow = c.keptRow;
        g_GameManager.m_nStageSelectTop = c.keptTop;
        cStageSelectScene& scene = OnList();
        // A page move keeps one row of the old page. From row 0 and top 0, Right gives row 9 and
        // top 9. Four Rights stop the top at 30, forty stages less ten rows, with the row at 36,
        // and a fifth Right takes the row to 39.
        for (WORD move : c.moves) Frame(scene, 0, move);
        Frame(scene);
        EXPECT_EQ(Row(), c.row) << c.what;
        EXPECT_EQ(scene.m_nTop, c.top) << c.what;
        EXPECT_EQ(scene.m_nRows, c.rows) << c.what;
        // Rows start at y 160 and lie 32 apart, counted from the top: row 10 under top 1 is at 160
        // + 32 * 9 = 448.
        EXPECT_EQ(g_MenuCursor.m_pCurrent->nY, 160 + 32 * (c.row - c.top)) << c.what;
        // The stage key is the first 13 characters of the file name plus a dot, for example
        // data\stg4\c01. for row 0.
        EXPECT_EQ(g_SaveData.m_strStageKey, cStageSelectScene::StageFileName(c.row + 1).substr(0, 13) + ".")
            << c.what << ": the stage under the cursor";
        // No case may make the scene ask the window to close.
        EXPECT_EQ(TakeCloses(), 0) << c.what;
    }
}

TEST_F(StageSelect, OnlyAMoveReadsTheRankingOfTheStageUnderTheCursor)
{
    // The first three stages ranked 1000, 2000 and 3000 points.
    for (int n = 1; n <= 3; ++n) {
        // Each stage's ranking is saved under the key the scene derives from its file name, so the
        // scene can read it back; n = 2 stores 2000 under data\stg4\c02.
        cRankingData ranking;
        ranking.Table(RANKING_SCORE).Insert("ann", 1000 * n);
        const std::string key = cStageSelectScene::StageFileName(n).substr(0, 13) + ".";
        ASSERT_EQ(ranking.SaveForStage(PLAYMODE_CHALLENGE, key.c_str()), 1) << key;
    }
    // The best score is entry 0 of the score table in the program's ranking.
    auto best = [] { return g_RankingData.Table(RANKING_SCORE).m_Entries.At(0).m_nValue; };
    cStageSelectScene& scene = OnList();
    ASSERT_EQ(best(), 1000) << "the first stage's, at the start";
    Frame(scene, 0, kListDown);
    EXPECT_EQ(best(), 2000) << "the second stage's";
    // A ranking changed in memory stays while only buttons are pressed.
    g_RankingData.Table(RANKING_SCORE).m_Entries.At(0).m_nValue = 1;
    // Buttons 4 and 8 are the ranking view and kind buttons. None of them is a move, so the value
    // 1 stays.
    for (WORD buttons : {4, 4, 8}) Frame(scene, buttons);
    EXPECT_EQ(best(), 1);
    Frame(scene, 0, kListDown);
    EXPECT_EQ(best(), 3000) << "the third stage's";
    Frame(scene, 0, kListDown);
    // Stage four has no saved ranking, so reading it leaves entry 0 unused.
    EXPECT_EQ(g_RankingData.Table(RANKING_SCORE).m_Entries.At(0).m_bUsed, 0) << "the fourth has none";
}

TEST_F(StageSelect, TheRankingButtonsSwitchTheViewAndKindOnlyWhileChallengeRanks)
{
    // enabled is the challenge mode's ranking switch in System data. When it is on, button 4 turns
    // the view over and button 8 changes the kind from 0 to 1 while the view is on, each with
    // sound 6. When it is off, no sound plays: button 4 turns a shown view off, and button 8
    // changes nothing.
    struct Case { int enabled, viewBefore; WORD buttons; int viewAfter, kindAfter; std::vector<int> sounds; } cases[] = {
        {1, 0, 4, 1, 0, {6}},
        {1, 1, 4, 0, 0, {6}},
        {0, 1, 4, 0, 0, {}},    // the view cannot stay on while the ranking is off
        {0, 0, 4, 0, 0, {}},
        {1, 1, 8, 1, 1, {6}},
        {0, 1, 8, 1, 0, {}},
    };
    for (const Case& c : cases) {
        g_SystemData.m_ModeResults.At(PLAYMODE_CHALLENGE).m_bEnabled = c.enabled;
        g_SaveData.m_bRankingView = c.viewBefore;
        g_SaveData.m_nRankingKind = 0;
        cStageSelectScene& scene = OnList();
        // Requests from the fade-in are dropped so that only the press's sound is compared.
        ClearRequests();
        Frame(scene, c.buttons);
        EXPECT_EQ(g_SaveData.m_bRankingView, c.viewAfter) << c.enabled << " " << c.buttons;
        EXPECT_EQ(g_SaveData.m_nRankingKind, c.kindAfter) << c.enabled << " " << c.buttons;
        EXPECT_EQ(Sounds(), c.sounds) << c.enabled << " " << c.buttons;
    }
}

TEST_F(StageSelect, DecideStartsTheStageAsPartOneOfItsSeriesAndKeepsTheCursor)
{
    // With unlimited lives, both counts are kUnlimitedLives. Otherwise the stage starts with start
    // lives of 3 and lives of 2, one less.
    struct Case { int unlimited; int lives, startLives; } cases[] = {{1, kUnlimitedLives, kUnlimitedLives}, {0, 2, 3}};
    for (const Case& c : cases) {
        g_SystemData.m_UnlimitedLives.At(PLAYMODE_CHALLENGE) = c.unlimited;
        g_SystemData.m_StartLives.At(PLAYMODE_CHALLENGE) = 3;
        g_GameManager.m_nScene = SCENE_STAGESELECT;
        g_GameManager.m_nStageSelectRow = 0;
        g_GameManager.m_nStageSelectTop = 0;
        cStageSelectScene& scene = OnList();
        // Right, then Down: row 9 on the page topped at 2, then row 10, the eleventh stage.
        Frame(scene, 0, kListRight);
        Frame(scene, 0, kListDown);
        ClearRequests();
        Frame(scene, 1);
        EXPECT_EQ(Sounds(), std::vector<int>{1});
        ASSERT_EQ(scene.m_nState, SELECTSTATE_FADEOUT);
        EXPECT_EQ(g_GameManager.m_nNextScene, SCENE_PLAY);
        EXPECT_EQ(g_GameManager.m_nPrevScene, SCENE_STAGESELECT);
        // The cursor is kept in the manager for the next visit.
        EXPECT_EQ(g_GameManager.m_nStageSelectRow, 10);
        EXPECT_EQ(g_GameManager.m_nStageSelectTop, 2);
        // The path adds _001 to the stage's file name. The key is the name's first 13 characters
        // plus a dot, and the clear switch is the stage number, 11.
        EXPECT_EQ(g_StageData.m_strPath, "data\\stg4\\c11-1.stg4_001");
        EXPECT_EQ(g_SaveData.m_strStageKey, "data\\stg4\\c11.");
        EXPECT_EQ(g_SaveData.m_bSeries, 1);
        EXPECT_EQ(g_SaveData.m_nSeriesNumber, 1);
        EXPECT_EQ(g_SaveData.m_nClearSwitch, 11);
        EXPECT_EQ(g_SaveData.m_nLives, c.lives);
        EXPECT_EQ(g_SaveData.m_nStartLives, c.startLives);
        RunUntilHandedOver(scene);
        EXPECT_EQ(g_GameManager.m_nScene, SCENE_PLAY);
    }

    // The next visit opens on the started stage; a cancel to the title keeps what it left.
    cStageSelectScene& scene = OnList();
    // The next visit reopens on row 10 with top 2.
    EXPECT_EQ(Row(), 10);
    EXPECT_EQ(scene.m_nTop, 2);
    Frame(scene, 0, kListUp);
    Frame(scene, 0, kListUp);
    // Cancel after two Ups leaves the kept values at the last started stage, not at the cursor's
    // row 8.
    Frame(scene, 2);
    EXPECT_EQ(scene.m_nState, SELECTSTATE_FADEOUT);
    EXPECT_EQ(g_GameManager.m_nNextScene, SCENE_TITLE);
    EXPECT_EQ(g_GameManager.m_nStageSelectRow, 10);
    EXPECT_EQ(g_GameManager.m_nStageSelectTop, 2);
}

TEST_F(StageSelect, AStageThatCannotBeReadIsRefusedWithItsBoxAndTheGameGoesOn)
{
    // Stage two is damaged: its listed name ends in -1.stg4, while the file read ends in
    // -1.stg4_001, as its box shows.
    WriteDamagedStage("c02-1.stg4_001");
    // Fourteen stages list two beyond the demo's twelve files, so row 13, stage fourteen, has no
    // file.
    g_SystemData.m_nChallengeStages = 14;
    g_SaveData.m_ChallengeStages.assign(14, cChallengeStageData());
    // One box each: the loader's for a damaged file, the list's (with the reason) for a missing one.
    struct Case { int row; const char* file; std::string box; } cases[] = {
        {1, "data\\stg4\\c02-1.stg4", "ステージファイル data\\stg4\\c02-1.stg4_001 が破損しています！"},
        {13, "data\\stg4\\c14-1.stg4", "ステージファイル data\\stg4\\c14-1.stg4 が読み込めません！\nファイルがありません (no such file)"},
    };
    for (const Case& c : cases) {
        g_GameManager.m_nStageSelectRow = c.row;
        cStageSelectScene& scene = OnList();
        // Boxes and requests from the fade-in are dropped so that each case counts exactly one box
        // and one sound.
        qbtest::g_FrontBoxes.clear();
        ClearRequests();
        Frame(scene, 1);
        // Sound 3 plays where a started stage plays the decide's sound 1.
        EXPECT_EQ(Sounds(), std::vector<int>{3}) << c.file;
        ASSERT_EQ(Boxes().size(), 1u) << c.file;
        EXPECT_EQ(Boxes().back(), c.box);
        // The scene stays on its list, and the manager keeps the cursor row the case set.
        EXPECT_EQ(scene.m_nState, SELECTSTATE_LIST) << c.file;
        EXPECT_EQ(TakeCloses(), 0) << c.file;
        EXPECT_EQ(g_GameManager.m_nStageSelectRow, c.row) << c.file;
    }
}

TEST_F(StageSelect, StagesWithoutAChallengeRecordShowAsNotClearedWithoutClosingTheGame)
{
    // Only two records exist for twelve listed stages, and the second one is cleared.
    g_SaveData.m_ChallengeStages.assign(2, cChallengeStageData());
    g_SaveData.m_ChallengeStages.At(1).m_bCleared = 1;
    cStageSelectScene& scene = OnList();
    // Twelve Downs from row 0 stop at row 11, the last stage, passing ten stages that have no
    // record.
    for (int i = 0; i < 12; ++i) Frame(scene, 0, kListDown);
    EXPECT_EQ(Row(), 11);
    EXPECT_EQ(TakeCloses(), 0);
}

// An empty list starts nothing and refuses the cursor's moves, but draws its large cursor where
// the first row would be (32, 160), not at the screen's corner where the cursor was reset.
TEST_F(StageSelect, AnEmptyListStartsNothingAndDrawsItsCursorAtTheFirstRow)
{
    // No challenge stages, so the list has no rows.
    g_SystemData.m_nChallengeStages = 0;
    cStageSelectScene& scene = OnList();
    EXPECT_EQ(scene.m_nRows, 0);
    ClearRequests();
    // Decide plays no sound and opens no box.
    Frame(scene, 1);
    EXPECT_EQ(scene.m_nState, SELECTSTATE_LIST);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(TakeCloses(), 0);
    Frame(scene, 0, kListDown);
    EXPECT_EQ(Row(), 0);
    // The back buffer read after these frames is compared with the 32 by 32 cell at the top-left
    // of Accessory.bmp.
    const qbtest::cImage screen = qbtest::ReadImage(&g_BackBuffer);
    const plat::cBmpImage accessory = qbtest::GamePicture(m_Folder.Path(), "bmp\\Accessory.bmp");
    const qbtest::PICTURECELL cursor{0, 0, 32, 32, false};
    EXPECT_TRUE(qbtest::CellShownAt(screen.px, accessory, cursor, 32, 160)) << "the cursor at the first row";
    EXPECT_FALSE(qbtest::CellShownAt(screen.px, accessory, cursor, 0, 0)) << "the cursor at the corner";
}

}  // namespace
