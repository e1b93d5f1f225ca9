// The options: which items show, editing a value with its wrap-around and cancel, the sound
// volume applied at once, the BGM switch applied and the options saved on every way out.
#include <gtest/gtest.h>

#include <optional>

#include "data/data_version.h"
#include "data/option_data.h"
#include "platform/os/file_ops.h"
#include "scenes/option_scene.h"
#include "shell/log.h"
#include "sound/bgm.h"
#include "sound/direct_sound.h"
#include "tests/data/player_file_builders.h"
#include "tests/scenes/front_end_fixture.h"

namespace {

// Drives cOptionScene through the shared front-end fixture, one Frame per set of presses, and
// checks what it leaves behind: the option data, the sound table's volumes, the BGM player and the
// saved Option.dat. OnMenu builds a fresh scene in m_Scene and runs it past the fade-in to the
// list, whose substate is 1. Edit puts the cursor on an item's row and decides into substate 2,
// where directions change the value, decide (button 1) keeps it and cancel (button 2) puts it
// back. Leaving from the list fades out to the title, and the file is written only when that fade
// ends. The enum names the m_nState values the tests expect.
enum { OPTIONSTATE_FADEIN, OPTIONSTATE_MENU, OPTIONSTATE_FADEOUT };

// Direction bits that raise and lower the edited value: Up goes from the top of a range to 0, and
// Down goes from 0 to the top.
constexpr WORD kValueUp = 4, kValueDown = 8;

class Options : public qbtest::cFrontEndTest {
protected:
    void SetUp() override
    {
        qbtest::cFrontEndTest::SetUp();
        // The failed-save test looks for the box's text in this report, so the report must be open
        // before any scene runs.
        ASSERT_TRUE(OpenReportFile("Report_Game.txt"));
        g_GameManager.m_nGameMode = GAMEMODE_OPTIONS;
        g_GameManager.m_nScene = SCENE_OPTION;
        // Each test starts from default options; the m_Options member puts the program's own
        // options back afterwards.
        g_OptionData = cOptionData();
    }
    void TearDown() override
    {
        // Lifts any commit failure a test injected, even if an assertion returned early, so saves
        // in later tests work.
        plat::FailCommitsAfter(-1);
        // The sounds are released before DirectSound is shut down; tests that never call
        // LoadSounds reach here with an empty table.
        for (DSSOUNDDATA& sound : g_SoundTable) DS_ReleaseSound(sound);
        g_SoundTable.clear();
        DS_UnInit();
        g_Bgm.UnInit();
        qbtest::cFrontEndTest::TearDown();
    }
    // A sound table of three entries of two copies each, at the volume of level 7.
    void LoadSounds()
    {
        // DirectSound must be up before any sound loads. Each entry then holds two copies of the
        // demo's cursor wave, so a change to copy 0 can be told apart from copy 1.
        ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
        g_SoundTable.resize(3);
        for (DSSOUNDDATA& sound : g_SoundTable)
            ASSERT_TRUE(DS_LoadSound(sound, "wave\\Cursor.wav", 2, kSoundVolumeTable[7]));
    }
    static std::vector<int> FirstCopyVolumes()
    {
        std::vector<int> volumes;
        // Only copy 0 of each entry is read, because that is the copy the volume option sets.
        for (DSSOUNDDATA& sound : g_SoundTable) volumes.push_back(DS_GetVolume(sound, 0));
        return volumes;
    }
    cOptionScene& OnMenu()
    {
        // emplace destroys any scene left by an earlier loop case before the new one is built on
        // the fixture's single input.
        m_Scene.emplace(m_Inputs);
        // The first frame starts the fade-in; with the fixture's fade speed of 255 it ends well
        // within RunWhile's ten-frame bound.
        Frame(*m_Scene);
        RunWhile(*m_Scene, OPTIONSTATE_FADEIN);
        EXPECT_EQ(m_Scene->m_nState, OPTIONSTATE_MENU);
        // The list's first frame puts its cursor on the first row.
        Frame(*m_Scene);
        EXPECT_EQ(m_Scene->m_nSubState, 1);
        return *m_Scene;
    }
    // Decides on the row of the item (every item shown: the row is the item).
    void Edit(cOptionScene& scene, int item)
    {
        // Writes the row straight into the menu cursor instead of moving it there, then decides
        // with button 1; substate 2 is the value being edited.
        g_MenuCursor.m_pCurrent->nRow = item;
        Frame(scene, 1);
        ASSERT_EQ(scene.m_nSubState, 2) << item;
    }
    static std::string Option(int color, int bgm, int volume, int mode, const std::string& name)
    {
        // Builds the expected Option.dat bytes with the current data version, so they compare byte
        // for byte with what the scene saves.
        return qbtest::BuildOptionFile(color, bgm, volume, mode, name, g_nDataVersion);
    }

    qbtest::cRestore<cOptionData> m_Options{g_OptionData};
    std::optional<cOptionScene> m_Scene;
};

TEST_F(Options, ShowsTheEnabledItemsOfTheSixOnlyAndItemZeroWhenNoneIs)
{
    // enabled lists the items flagged on, listLength is the stored list's size, and shown holds
    // the items expected in m_nItems, in order.
    struct Case { std::vector<int> enabled; int listLength; std::vector<int> shown; } cases[] = {
        {{0, 1, 2, 3, 4, 5}, 6, {0, 1, 2, 3, 4, 5}},
        {{1, 2, 5}, 6, {1, 2, 5}},
        {{}, 6, {0}},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 8, {0, 1, 2, 3, 4, 5}},   // a longer stored list: its first six
        {{1, 2}, 3, {1, 2}},                                 // a shorter one
    };
    for (const Case& c : cases) {
        cSafeVector<cMenuItemData>& items = g_SystemData.m_OptionMenu;
        // The whole list is rebuilt with every flag off before the case's items are turned on, so
        // no flag survives from the previous case.
        items.assign(static_cast<std::size_t>(c.listLength), cMenuItemData());
        for (cMenuItemData& item : items) item.m_bEnabled = 0;
        for (int i : c.enabled) items.At(i).m_bEnabled = 1;
        // One frame of a fresh scene is enough to build its item list; this check needs no
        // fade-in.
        cOptionScene scene{m_Inputs};
        Frame(scene);
        ASSERT_EQ(scene.m_nItemCount, static_cast<int>(c.shown.size())) << c.listLength;
        for (int k = 0; k < scene.m_nItemCount; ++k) EXPECT_EQ(scene.m_nItems[k], c.shown[k]) << k;
        // Even the three-entry stored list must not make the scene ask the window to close.
        EXPECT_EQ(TakeCloses(), 0);
    }
}

TEST_F(Options, ANewSystemDataLabelsEachRowWithTheOptionItEdits)
{
    // A default-built System record replaces the demo's loaded one and carries the built-in
    // labels.
    g_SystemData = cSystemData();
    struct Case { int item; const char* label; } cases[] = {
        {cOptionScene::ITEM_COLOR, "ウインドウの色"},
        {cOptionScene::ITEM_BGM, "BGM"},
        {cOptionScene::ITEM_VOLUME, "効果音の音量"},
        {cOptionScene::ITEM_RANKINGMODE, "ランキング登録"},
        {cOptionScene::ITEM_NAME, "ランキング登録名"},
        {cOptionScene::ITEM_BACK, "もどる"},
    };
    cOptionScene& scene = OnMenu();
    // With every item shown, row k is item k, so each label can be looked up by item number.
    ASSERT_EQ(scene.m_nItemCount, cOptionScene::ITEM_COUNT);
    for (const Case& c : cases) {
        // Row k shows the label of item m_nItems[k] beside that item's value.
        ASSERT_EQ(scene.m_nItems[c.item], c.item);
        EXPECT_EQ(g_SystemData.m_OptionMenu.At(scene.m_nItems[c.item]).m_strLabel, c.label) << c.item;
    }
}

TEST_F(Options, UpAndDownWrapInsideEachRangeAndDecideKeepsTheValue)
{
    // value points at the g_OptionData field the item edits, and before and after bracket one
    // direction press. The ranges are volume 0 to 10, colour 0 to 23, BGM 0 to 1 and ranking mode
    // 0 to 3. A mode of 7 is read as 0 and goes up to 1, and -2 is read as 0 and goes down to 3.
    // Pressing up and down together leaves 1 unchanged.
    struct Case { int item; int* value; int before; WORD direction; int after; } cases[] = {
        {cOptionScene::ITEM_VOLUME, &g_OptionData.m_nVolume, 10, kValueUp, 0},
        {cOptionScene::ITEM_VOLUME, &g_OptionData.m_nVolume, 0, kValueDown, 10},
        {cOptionScene::ITEM_COLOR, &g_OptionData.m_nWindowColor, 23, kValueUp, 0},
        {cOptionScene::ITEM_COLOR, &g_OptionData.m_nWindowColor, 0, kValueDown, 23},
        {cOptionScene::ITEM_BGM, &g_OptionData.m_bBgm, 1, kValueUp, 0},
        {cOptionScene::ITEM_RANKINGMODE, &g_OptionData.m_nRankingMode, 3, kValueUp, 0},
        {cOptionScene::ITEM_RANKINGMODE, &g_OptionData.m_nRankingMode, 1, kValueUp | kValueDown, 1},  // both in one frame
        {cOptionScene::ITEM_RANKINGMODE, &g_OptionData.m_nRankingMode, 7, kValueUp, 1},   // outside: read as 0
        {cOptionScene::ITEM_RANKINGMODE, &g_OptionData.m_nRankingMode, -2, kValueDown, 3},
    };
    for (const Case& c : cases) {
        *c.value = c.before;
        // Each case gets a new scene, so the substate and the cursor start over.
        cOptionScene& scene = OnMenu();
        Edit(scene, c.item);
        Frame(scene, 0, c.direction);
        EXPECT_EQ(*c.value, c.after) << c.item << " from " << c.before;
        // The requests are cleared so that only the decide's sound is compared, which is sound 1.
        ClearRequests();
        Frame(scene, 1);
        EXPECT_EQ(Sounds(), std::vector<int>{1});
        EXPECT_EQ(scene.m_nSubState, 1);
        EXPECT_EQ(*c.value, c.after) << c.item << " from " << c.before << ": kept";
        EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, c.item) << "back on the item";
    }
}

TEST_F(Options, TheVolumeSetsEveryEntrysFirstCopyAtOnceAndCancelPutsItBack)
{
    LoadSounds();
    // Starting at the top level makes the first Up wrap to 0, the quietest level.
    g_OptionData.m_nVolume = 10;
    cOptionScene& scene = OnMenu();
    Edit(scene, cOptionScene::ITEM_VOLUME);
    Frame(scene, 0, kValueUp);
    EXPECT_EQ(g_OptionData.m_nVolume, 0);
    // Level 0 puts -10000 on every first copy at once, before any decide; the next Up, to level 1,
    // puts -3000.
    EXPECT_EQ(FirstCopyVolumes(), std::vector<int>(3, -10000));
    EXPECT_EQ(DS_GetVolume(g_SoundTable.At(0), 1), kSoundVolumeTable[7]) << "other copies keep theirs";
    Frame(scene, 0, kValueUp);
    EXPECT_EQ(FirstCopyVolumes(), std::vector<int>(3, -3000));
    ClearRequests();
    // Cancel (button 2) plays sound 2 and restores level 10, whose volume of 0 goes back on every
    // first copy.
    Frame(scene, 2);
    EXPECT_EQ(Sounds(), std::vector<int>{2});
    EXPECT_EQ(g_OptionData.m_nVolume, 10);
    EXPECT_EQ(FirstCopyVolumes(), std::vector<int>(3, 0)) << "the old level's volume again";
    EXPECT_EQ(scene.m_nSubState, 1);
}

TEST_F(Options, ARankingModeOutsideTheNamesShowsModeZeroAndAMissingNameNothing)
{
    // Two names against a mode range of four: modes 0 and 1 have names, and modes 2 and 3 do not.
    g_SystemData.m_RankingModeNames.assign({"甲", "乙"});
    // Mode 3 lies inside the range but past the names, so it shows nothing. Modes 9 and -1 lie
    // outside the range, so they are read as mode 0 and show its name.
    struct Case { int mode; const char* shown; } cases[] = {{1, "乙"}, {0, "甲"}, {3, ""}, {9, "甲"}, {-1, "甲"}};
    for (const Case& c : cases) {
        g_OptionData.m_nRankingMode = c.mode;
        EXPECT_EQ(cOptionScene::ValueText(cOptionScene::ITEM_RANKINGMODE), c.shown) << c.mode;
    }
    g_SystemData.m_RankingModeNames.clear();
    // With no names at all, even mode 0 shows an empty text, while the BGM item still reads ON for
    // the default options.
    EXPECT_EQ(cOptionScene::ValueText(cOptionScene::ITEM_RANKINGMODE), "");
    EXPECT_EQ(cOptionScene::ValueText(cOptionScene::ITEM_BGM), "ON");
    // A whole menu is then run on the empty name list to check that the scene asks for no close.
    cOptionScene& scene = OnMenu();
    Frame(scene);
    EXPECT_EQ(TakeCloses(), 0) << "nothing read past the names";
}

TEST_F(Options, EveryWayOutSavesTheOptions)
{
    // Cancel on the list (button 2 on row 2) and decide on the back item (button 1 on row 5) are
    // the two ways out.
    struct Case { const char* what; int row; WORD button; } cases[] = {
        {"cancel on the list", 2, 2},
        {"the back item", 5, 1},
    };
    for (const Case& c : cases) {
        g_OptionData = cOptionData();
        // With BGM off and the volume one below the default, the saved file is expected to read
        // Option(0, 0, 6, 0, "aaa").
        g_OptionData.m_bBgm = 0;
        cOptionScene& scene = OnMenu();
        Edit(scene, cOptionScene::ITEM_VOLUME);
        // Down, then decide, lowers the volume by one and returns to the list before the cursor is
        // moved to the way out.
        Frame(scene, 0, kValueDown);
        Frame(scene, 1);
        g_MenuCursor.m_pCurrent->nRow = c.row;
        Frame(scene, c.button);
        ASSERT_EQ(scene.m_nState, OPTIONSTATE_FADEOUT) << c.what;
        EXPECT_EQ(g_GameManager.m_nNextScene, SCENE_TITLE) << c.what;
        EXPECT_FALSE(m_Folder.Exists("user_data/Option.dat")) << c.what << ": only when the fade ends";
        RunUntilHandedOver(scene);
        EXPECT_EQ(g_GameManager.m_nScene, SCENE_TITLE) << c.what;
        // Put back so that the next case starts on the option scene and RunUntilHandedOver again
        // has a change to wait for.
        g_GameManager.m_nScene = SCENE_OPTION;
        EXPECT_EQ(g_GameManager.m_nPrevScene, SCENE_OPTION) << c.what;
        EXPECT_EQ(m_Folder.ReadFile("user_data/Option.dat"), Option(0, 0, 6, 0, "aaa")) << c.what;
        // The file is removed and the path cache flushed, so the next case's check that no file
        // exists before the fade ends is meaningful.
        std::filesystem::remove(m_Folder.Path() / "user_data/Option.dat");
        plat::FlushPathCache();
    }
}

TEST_F(Options, ASaveThatFailsIsToldInABoxAndAReportLineAndTheOptionsStay)
{
    // An older saved file that must come through the failed save unchanged.
    m_Folder.WriteFile("user_data/Option.dat", Option(3, 1, 7, 0, "old"));
    plat::FlushPathCache();
    g_OptionData.m_nVolume = 4;
    cOptionScene& scene = OnMenu();
    // Cancel on the list starts the fade-out. The commit failure is set only after this, so it
    // hits the save made at the fade's end.
    Frame(scene, 2);
    // With 0, commits fail from the first one; -1 lifts the failure again before the checks.
    plat::FailCommitsAfter(0);
    RunUntilHandedOver(scene);
    plat::FailCommitsAfter(-1);
    ASSERT_EQ(Boxes().size(), 1u);
    // The box names the file, and the same text is written to the report opened in SetUp.
    EXPECT_NE(Boxes()[0].find("user_data/Option.dat"), std::string::npos) << Boxes()[0];
    EXPECT_NE(m_Folder.ReadFile("Report_Game.txt").find(Boxes()[0]), std::string::npos);
    EXPECT_EQ(m_Folder.ReadFile("user_data/Option.dat"), Option(3, 1, 7, 0, "old")) << "the old file kept";
    // The options in memory stay as edited even though the file kept the old ones.
    EXPECT_EQ(g_OptionData.m_nVolume, 4);
    EXPECT_EQ(g_GameManager.m_nScene, SCENE_TITLE) << "the scene goes on to the title";
}

TEST_F(Options, TheBgmSwitchStopsOrRestartsTheManagerOnlyAtTheFadeOut)
{
    // The switch is turned over once while editing.
    struct Case { int startedBefore, switchBefore, startedAfter, bgmAfter; } cases[] = {
        {1, 1, 0, 0},     // off: stopped, and the title asks anew
        {0, 0, 1, 0},     // on: started again
        {1, 0, 1, 5},     // on while running: nothing
        {0, 1, 0, 5},     // off while stopped: nothing
    };
    for (const Case& c : cases) {
        // Each case starts from a stopped player and starts it only when the case says it ran
        // before.
        g_Bgm.UnInit();
        if (c.startedBefore) {
            ASSERT_EQ(g_Bgm.Init(1, g_BgmOggNames, g_BgmMidiNames, kBgmSlots), 1);
        }
        g_OptionData.m_bBgm = c.switchBefore;
        cOptionScene& scene = OnMenu();
        // Set after OnMenu, so any change can come only from the fade-out. The value 5 survives
        // where the player already matches the switch; it becomes 0 in the two cases that stop or
        // start the player.
        g_GameManager.m_nBgm = 5;
        Edit(scene, cOptionScene::ITEM_BGM);
        Frame(scene, 0, kValueUp);
        Frame(scene, 1);
        // The decide alone leaves the player as it was.
        EXPECT_EQ(g_Bgm.IsStarted(), c.startedBefore) << "not while editing";
        // Cancel leaves the list, and the switch acts while the scene fades out to the title.
        Frame(scene, 2);
        RunUntilHandedOver(scene);
        g_GameManager.m_nScene = SCENE_OPTION;
        EXPECT_EQ(g_Bgm.IsStarted(), c.startedAfter) << c.startedBefore << c.switchBefore;
        EXPECT_EQ(g_GameManager.m_nBgm, c.bgmAfter) << c.startedBefore << c.switchBefore;
    }
}

}  // namespace
