// The clear of a stage: the tally and its extra lives, the places in the rankings, the ranking
// entry, the next part of a numbered series, and what each game mode does after the clear.
#include "play/stage_clear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/option_data.h"
#include "data/ranking_data.h"
#include "graphics/fill.h"
#include "objects/message_list.h"
#include "objects/time_limit.h"
#include "play/modal_loop.h"
#include "platform/input/keyboard.h"
#include "session/stage_load.h"
#include "session/world_entry.h"
#include "shell/input.h"
#include "shell/log.h"
#include "tests/graphics/blit_reference.h"
#include "tests/scenes/front_end_fixture.h"
#include "tests/stage/stage_fixture.h"

namespace {

// Sound numbers as Sounds() reports them. The tests compare them in the order they were requested,
// or count them.
constexpr int kStageClearSound = 14;
constexpr int kExtraLifeSound = 15;
constexpr int kRankingSound = 16;

// What the clear's loops saw: each extra-life wait (its mode, frames and key wait, and the
// messages the stage held), and the ranking displays.
struct CLEARWAIT {
    // Copied from the scene's WAITSTATE: nMode, nFrames and bKeyWait.
    int mode, frames, keyWait;
    // The size of the scene's message list while the wait runs, counting any message placed before
    // the clear.
    std::size_t messages;
    int lastKind, lastSerial, lastFrames;   // the last message: its kind, the chara it follows, its frames
    // The defaulted comparison lets whole vectors of waits be checked with one EXPECT_EQ, field by
    // field.
    bool operator==(const CLEARWAIT&) const = default;
};
// Filled by RecordClearWait. SetUp empties it, and the extra-life test empties it again before
// each case.
std::vector<CLEARWAIT> s_ClearWaits;
// Counted by RecordRankingDisplay and reset to zero in SetUp.
int s_nRankingDisplays = 0;
// The loop draws the stage's messages past the end of the extra-life message's frames.
bool s_bWaitOutlastsTheMessage = false;

// Takes a snapshot of the wait state and of the last message into s_ClearWaits. It needs a
// non-empty message list, because back() is read unchecked, so it relies on the clear placing its
// extra-life message before the loop starts. When s_bWaitOutlastsTheMessage is set, it then draws
// the list frames + 2 times. For a message with 30 frames left that is 32 draws, so the list runs
// past that message's own lifetime before the clear resumes.
void RecordClearWait(cPlayScene& scene)
{
    const WAITSTATE& wait = scene.m_Wait;
    std::list<cMessage>& messages = scene.Messages().m_Messages;
    const cMessage& last = messages.back();
    s_ClearWaits.push_back({wait.nMode, wait.nFrames, wait.bKeyWait, messages.size(), last.m_nKind, last.m_nCharaSerial,
                            last.m_nFramesLeft});
    if (!s_bWaitOutlastsTheMessage) return;
    const int frames = last.m_nFramesLeft;
    // The loop runs from 0 to frames + 1 inclusive, so it draws two more times than the frames
    // left.
    for (int frame = 0; frame <= frames + 1; ++frame) scene.Messages().Draw(&g_BackBuffer, 1);
}

// The scene is ignored; only how many ranking loops started matters.
void RecordRankingDisplay(cPlayScene&) { ++s_nRankingDisplays; }

void RecordClearLoop(cPlayScene& scene, MODALLOOP loop)
{
    if (loop == MODALLOOP_RANKING) RecordRankingDisplay(scene);
    else RecordClearWait(scene);
}

// The demo game's folder with a numbered series beside its stages: parts 1 and 2 of "Base",
// each with versions 001 and 692 (copies of the demo's first stage). The clear's loops are
// recorded instead of run.
class StageClear : public qbtest::cFrontEndTest {
protected:
    // The base SetUp comes first, because it provides m_Folder and the front end that the rest
    // writes into. Each test starts with all result kinds enabled for the stage and every mode, no
    // extra lives by score, default rankings, and player one present.
    void SetUp() override
    {
        qbtest::cFrontEndTest::SetUp();
        SetModalLoopStandIn(RecordClearLoop);
        s_ClearWaits.clear();
        s_nRankingDisplays = 0;
        s_bWaitOutlastsTheMessage = false;
        // The demo's first stage is copied under four series names, so the next-part lookup finds
        // both parts 1 and 2, each with versions 001 and 692.
        const std::string stage = m_Folder.ReadFile("data/stg4/Meadow.stg4_001");
        for (const char* name : {"Base-1.stg4_001", "Base-1.stg4_692", "Base-2.stg4_001", "Base-2.stg4_692"})
            m_Folder.WriteFile(std::string("data/stg4/") + name, stage);
        // Flushed after the writes, so that later path lookups see the four new files.
        plat::FlushPathCache();
        // RANKING_KINDS flags, all on, so that every kind may rank unless a test switches it off.
        g_StageData.m_ResultFlags.assign(RANKING_KINDS, 1);
        for (cModeResultData& mode : g_SystemData.m_ModeResults) {
            mode.m_bEnabled = 1;
            mode.m_ValueFlags.assign(RANKING_KINDS, 1);
        }
        // Off by default, so only the tests that turn it on get any extra-life waits.
        g_SystemData.m_bExtraLifeByScore = 0;
        g_RankingData.SetDefaults();
        m_Fixture.AddPlayerOne();
        // Drops what the set-up requested, so that Sounds() and the boxes start from the test's
        // own calls.
        ClearRequests();
    }
    void TearDown() override
    {
        SetModalLoopStandIn(nullptr);
        qbtest::cFrontEndTest::TearDown();
    }

    // The progress of a stage of the series "Base" (part 1), or of a single stage.
    static void PlaySeriesStage(bool series)
    {
        // Stage paths use backslashes and carry no version suffix. The stage key checked later is
        // the path up to and including its dot, as in "data\\stg4\\Meadow.".
        g_SaveData.SetStageFile(series ? "data\\stg4\\Base-1.stg4" : "data\\stg4\\Meadow.stg4");
        // Both a series and a single stage start at number 1, so the AfterClear tests can see
        // whether it became 2.
        g_SaveData.m_nSeriesNumber = 1;
    }
    // How often one sound number occurs in the requested sounds.
    static int Count(const std::vector<int>& sounds, int sound)
    {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }
    // The fixture's current scene; NewScene gives a fresh one for each case.
    cPlayScene& Scene() { return m_Fixture.Scene(); }

    qbtest::cStageFixture m_Fixture;
    // Restores g_OptionData after each test, since several tests change the ranking mode and the
    // registered name.
    qbtest::cRestore<cOptionData> m_Options{g_OptionData};
};

// The number of lives granted is (oldTotal + score) / step − oldTotal / step, using C++
// truncation. For 400 + 100 with step 500, that is 1 − 0 = 1; for −1000 + 2000, it is 2 − (−2) =
// 4, giving 3 + 4 = 7 lives. Lives stop at 99, but each crossing still plays a sound and waits, up
// to 99 of them. With 999999 lives, the lives are left alone and nothing is shown.
TEST_F(StageClear, ExtraLivesComeOneByOneForEachStepTheTotalCrosses)
{
    // oldTotal is m_nResult1 before the clear, score is what the stage adds, step is the
    // extra-life score, and lives is the count beforehand. livesAfter is the expected count; shown
    // is the number of extra-life sounds and waits.
    struct Case { int oldTotal, score, step, byScore, lives; int livesAfter, shown; } cases[] = {
        {0, 1000, 500, 1, 3, 5, 2},          // two steps crossed: two lives, each with its sound
        {400, 100, 500, 1, 3, 4, 1},
        {400, 99, 500, 1, 3, 3, 0},
        {-1000, 2000, 500, 1, 3, 7, 4},       // quotients truncate toward zero: -2 to 2
        {1000, -600, 500, 1, 3, 3, 0},        // a falling total grants nothing
        {0, 1000, 0, 1, 3, 3, 0},             // no step
        {0, 1000, 500, 0, 3, 3, 0},           // switched off
        {0, 1000, 500, 1, 999999, 999999, 0},  // unlimited lives
        {0, 5000, 500, 1, 95, 99, 10},        // held at 99, every crossing still shown
        {0, 999999, 1, 1, 0, 99, 99},         // 999999 crossings: 99 shown, the lives as for all
        {0, 1000, 1, 1, -50, 99, 99},
    };
    // Each case runs twice: once with the recorder only snapshotting, and once with it also
    // drawing the messages past the extra-life message's end.
    for (bool outlasts : {false, true}) {
        s_bWaitOutlastsTheMessage = outlasts;
        for (const Case& c : cases) {
            g_SystemData.m_bExtraLifeByScore = c.byScore;
            g_SystemData.m_nExtraLifeScore = c.step;
            g_SaveData.m_nResult1 = c.oldTotal;
            g_SaveData.m_nScore = c.score;
            g_SaveData.m_nLives = c.lives;
            cPlayScene& scene = m_Fixture.NewScene();
            // A message already on show, which the tally's own must not take with it.
            scene.Messages().m_Messages.emplace_back().m_lpWorld = &scene;
            // Its address is kept to prove that the same node, and not a copy, is the one that
            // survives.
            const cMessage* shownBefore = &scene.Messages().m_Messages.front();
            ClearRequests();
            s_ClearWaits.clear();
            BeginStageClear(scene);
            EXPECT_EQ(g_SaveData.m_nLives, c.livesAfter) << c.oldTotal << " + " << c.score << " step " << c.step;
            // The stage-clear sound always comes first, then one extra-life sound for each life
            // shown.
            std::vector<int> expected(1, kStageClearSound);
            expected.insert(expected.end(), static_cast<std::size_t>(c.shown), kExtraLifeSound);
            EXPECT_EQ(Sounds(), expected) << c.oldTotal << " + " << c.score << " step " << c.step;
            // Each life waits 30 frames without a key, with its 30-frame icon over player 1 after
            // the message already shown.
            const CLEARWAIT wait{4, 30, 0, 2, kMessageExtraLife, qbtest::cStageFixture::kPlayerOneSerial, 30};
            EXPECT_EQ(s_ClearWaits, std::vector<CLEARWAIT>(static_cast<std::size_t>(c.shown), wait))
                << c.oldTotal << " + " << c.score << " step " << c.step;
            // After the clear, only the earlier message is left, whether or not the extra draws
            // ran.
            ASSERT_EQ(scene.Messages().m_Messages.size(), 1u) << outlasts;
            EXPECT_EQ(&scene.Messages().m_Messages.front(), shownBefore) << outlasts;
        }
    }
}

// 300 / 100 makes three crossings, but with a quit already requested only the first life is
// granted and sounded. No wait loop starts, the message list is left empty, and exactly one close
// is taken.
TEST_F(StageClear, AClosingProgramStopsTheExtraLivesAfterTheOneShown)
{
    g_SystemData.m_bExtraLifeByScore = 1;
    g_SystemData.m_nExtraLifeScore = 100;
    g_SaveData.m_nScore = 300;
    g_SaveData.m_nLives = 2;
    Scene().m_nQuitRequest.store(1);
    BeginStageClear(Scene());
    EXPECT_EQ(g_SaveData.m_nLives, 3);
    EXPECT_EQ(Count(Sounds(), kExtraLifeSound), 1);
    EXPECT_TRUE(s_ClearWaits.empty()) << "no loop starts while the program closes";
    EXPECT_TRUE(Scene().Messages().m_Messages.empty());
    EXPECT_EQ(TakeCloses(), 1);
}

TEST_F(StageClear, TheTallyAddsTheTimeLeftOnlyUnderATimeLimit)
{
    // Without a time limit the time-left total stays at 5; with one it becomes 5 + 40 = 45.
    struct Case { int noLimit; int timeLeftTotal; } cases[] = {{0, 45}, {1, 5}};
    for (const Case& c : cases) {
        g_SaveData.m_nResult1 = 10;
        g_SaveData.m_nResult2 = 5;
        g_SaveData.m_nResult3 = 100;
        g_SaveData.m_nResult4 = g_SaveData.m_nResult5 = 1;
        g_SaveData.m_nScore = 7;
        cPlayScene& scene = m_Fixture.NewScene();
        scene.TimeLimit().m_bNoTimeLimit = c.noLimit;
        scene.TimeLimit().m_nTimeLeft = 40;
        scene.TimeLimit().m_nPlayTime = 250;
        Player.At(0).SetHp(12);
        Player.At(0).SetSp(3);
        // Expected: 10 + score 7 = 17, play time 100 + 250 = 350, HP 1 + 12 = 13, SP 1 + 3 = 4.
        TallyStageResult(scene);
        EXPECT_EQ(g_SaveData.m_nResult1, 17);
        EXPECT_EQ(g_SaveData.m_nResult2, c.timeLeftTotal) << c.noLimit;
        EXPECT_EQ(g_SaveData.m_nResult3, 350);
        EXPECT_EQ(g_SaveData.m_nResult4, 13);
        EXPECT_EQ(g_SaveData.m_nResult5, 4);
    }
}

// The extra-life message becomes the list's held message. TakeOutHeld erases that one node and
// clears m_lpHeld, whatever was placed before or after it, and even when the list was emptied in
// between.
TEST(ExtraLifeMessage, RemovingItErasesOnlyItsOwnNode)
{
    // before: messages already shown; cleared: the list was emptied meanwhile; added: messages
    // placed after it. The others must all stay.
    struct Case { int before; bool cleared; int added; } cases[] = {
        {0, false, 0}, {2, false, 0}, {2, false, 1}, {2, true, 0}, {0, true, 0}, {1, true, 2},
    };
    qbtest::cStageFixture stage;
    for (const Case& c : cases) {
        cMessageList list;
        // Default messages standing for ones already on show.
        list.m_Messages.resize(static_cast<std::size_t>(c.before));
        ShowExtraLifeMessage(list, stage.Scene());
        const cMessage* extraLife = &list.m_Messages.back();
        EXPECT_EQ(extraLife->m_nKind, kMessageExtraLife);
        if (c.cleared) list.Clear();
        for (int i = 0; i < c.added; ++i) list.m_Messages.emplace_back();
        std::vector<const cMessage*> others;
        for (const cMessage& m : list.m_Messages)
            if (c.cleared || &m != extraLife) others.push_back(&m);
        list.TakeOutHeld();
        std::vector<const cMessage*> after;
        for (const cMessage& m : list.m_Messages) after.push_back(&m);
        EXPECT_EQ(after, others) << c.before << c.cleared << c.added;
        // The held pointer is reset in every case, including when the node had already gone.
        EXPECT_EQ(list.m_lpHeld, nullptr);
    }
}

// The next part is the key plus "-" and the part number, choosing the highest version on disk.
// Base-2 has versions 001 and 692, so 692 is chosen; Ridge-2 has only 001. Every failure leaves
// the output empty, and IsLastStage is true exactly when no path is made.
TEST_F(StageClear, TheNextPartIsTheHighestVersionOfTheNumberedFile)
{
    // With its folder and dot, this base alone is 261 characters, before the part number and
    // extension are added.
    const std::string longBase = "data\\stg4\\" + std::string(250, 'a') + ".";
    struct Case { const char* key; int series; int next; int part; const char* path; } cases[] = {
        {"data\\stg4\\Base.", 1, 2, 2, "data\\stg4\\Base-2.stg4_692"},
        {"data\\stg4\\Ridge.", 1, 2, 2, "data\\stg4\\Ridge-2.stg4_001"},   // the demo's own series
        {"data\\stg4\\Base.", 1, 2, 3, ""},   // no such part
        {"data\\stg4\\Base.", 0, 2, 2, ""},   // not a series
        {"data\\stg4\\Base.", 1, 0, 2, ""},   // no next stage asked for
        {"", 1, 2, 2, ""},                     // no base at all
        {".", 1, 2, 2, ""},
        {longBase.c_str(), 1, 2, 2, ""},       // a name that would not fit a path
    };
    for (const Case& c : cases) {
        g_SaveData.m_strStageKey = c.key;
        g_SaveData.m_bSeries = c.series;
        Scene().m_StageClear.m_nNextStage = c.next;
        // The output starts as "stale", so a failed call shows that it empties the string.
        std::string out = "stale";
        EXPECT_EQ(MakeNextStagePath(Scene(), out, c.part), *c.path != 0) << c.key << " " << c.part;
        EXPECT_EQ(out, c.path) << c.key << " " << c.part;
        EXPECT_EQ(IsLastStage(Scene(), c.part), *c.path == 0) << c.key << " " << c.part;
    }
}

// A next part that exists (2) means the stage is not the last, so no results and no places. An
// absent part (3) or none asked for (0) ranks. Test play outside the editor keeps results and
// ranks even with a next part and without the ranking flag. Test play in the editor keeps results
// but does not rank.
TEST_F(StageClear, OnlyTheLastPartOfASeriesRanksAndOnlyInARankingMode)
{
    // next: the part the clear asks for (3 has no file); ranking: the game manager's flag.
    struct Case { int next; int ranking; int testPlay; int editor; bool results; bool ranked; } cases[] = {
        {2, 1, 0, 0, false, false}, {3, 1, 0, 0, true, true}, {0, 1, 0, 0, true, true},
        {0, 0, 0, 0, false, false}, {2, 0, 1, 0, true, true}, {0, 1, 1, 1, true, false},
    };
    // Restores g_bEditorLaunch after the test, since the cases change it.
    qbtest::cRestore<std::atomic<int>> editor(g_bEditorLaunch);
    for (const Case& c : cases) {
        PlaySeriesStage(true);
        g_SaveData.m_nResult1 = 0;
        g_SaveData.m_nScore = 500;
        g_GameManager.m_bRanking = c.ranking;
        g_bTestPlay.store(c.testPlay);
        g_bEditorLaunch.store(c.editor);
        cPlayScene& scene = m_Fixture.NewScene();
        scene.m_StageClear.SizeResults();
        scene.m_StageClear.m_nNextStage = c.next;
        BeginStageClear(scene);
        const cStageClear& clear = scene.m_StageClear;
        EXPECT_EQ(clear.m_bRankingReady, c.ranked ? 1 : 0) << c.next << c.ranking << c.testPlay << c.editor;
        // -1 marks no place for each of the five kinds; 0 is the top place, taken in an empty
        // default table.
        EXPECT_EQ(clear.m_RankPos, (cSafeVector<int>(5, c.ranked ? 0 : -1))) << c.next << c.ranking;
        EXPECT_EQ(clear.m_Results.At(0), c.results ? 500 : 0) << c.next << c.ranking << c.testPlay << c.editor;
    }
}

// Kind 0 ranks first. Kind 1 is off in the mode, and kind 2 is off in the stage. Kind 3 takes
// place 1 behind the inserted 50, since the player has 20 HP. Kind 4 lies past the short stage
// list, so it has no place.
TEST_F(StageClear, AKindTheModeOrTheStageDoesNotRankKeepsNoPlace)
{
    g_GameManager.m_nPlayMode = PLAYMODE_STORY;
    g_GameManager.m_bRanking = 1;
    PlaySeriesStage(false);
    g_SystemData.m_ModeResults.At(PLAYMODE_STORY).m_ValueFlags = {1, 0, 1, 1, 1};
    g_StageData.m_ResultFlags = {1, 1, 0, 1};   // a short list: kind 4 reads as off
    g_RankingData.Table(RANKING_REMAINING_HP).Insert("top", 50);
    Player.At(0).SetHp(20);
    BeginStageClear(Scene());
    EXPECT_EQ(Scene().m_StageClear.m_RankPos, (cSafeVector<int>{0, -1, -1, 1, -1}));
}

// A second EnterRankingName in the same clear does nothing: one ranking sound, one display.
// Reading the file back shows a single score entry written. A fresh clear allows entry again. With
// ranking mode 0 and the loop stubbed out, the name comes from m_strPlayerName.
TEST_F(StageClear, TheRankingNameIsEnteredOncePerClearAndItsFileWritten)
{
    g_GameManager.m_nPlayMode = PLAYMODE_STORY;
    g_GameManager.m_bRanking = 1;
    g_OptionData.m_nRankingMode = 1;   // the registered name, no dialog
    g_OptionData.m_strName = "abc";
    PlaySeriesStage(false);
    g_SaveData.m_nScore = 900;
    BeginStageClear(Scene());
    ASSERT_EQ(Scene().m_StageClear.m_bRankingReady, 1);
    // Drops the clear's own sounds, so that only the ranking entry's sound is compared.
    ClearRequests();
    EnterRankingName(Scene());
    EnterRankingName(Scene());   // a second F3
    EXPECT_EQ(Sounds(), (std::vector<int>{kRankingSound}));
    EXPECT_EQ(s_nRankingDisplays, 1);
    EXPECT_EQ(Scene().m_StageClear.m_bRankingEntered, 1);
    cRankingData saved;
    // The file is read back by the stage key, which proves the entry was saved and not just held
    // in g_RankingData.
    ASSERT_EQ(saved.LoadForStage(PLAYMODE_STORY, "data\\stg4\\Meadow."), 1);
    const cSafeVector<cRankingEntry>& score = saved.Table(RANKING_SCORE).m_Entries;
    EXPECT_EQ(score.At(0).m_strName, "abc");
    EXPECT_EQ(score.At(0).m_nValue, 900);
    EXPECT_EQ(score.At(1).m_bUsed, 0) << "entered once";
    EXPECT_TRUE(Boxes().empty());

    // The next clear may enter again; without a window the typed name is the player's.
    g_OptionData.m_nRankingMode = 0;
    g_SaveData.m_strPlayerName = "zed";
    cPlayScene& next = m_Fixture.NewScene();
    BeginStageClear(next);
    EnterRankingName(next);
    EXPECT_EQ(next.m_StageClear.m_strRankingName, "zed");
    EXPECT_EQ(g_RankingData.Table(RANKING_SCORE).m_Entries.At(0).m_strName, "zed");
}

// One Run of a scene in the clear state enters the name only when player one's input carries
// SYSKEY_RANKING_NAME. F3 held on the keyboard alone enters nothing.
TEST_F(StageClear, OnlyTheRankingNameKeyOfPlayerOnesInputEntersTheNameNeverTheKeyboardItself)
{
    struct Case { const char* name; bool inInput; bool onKeyboard; int entered; } cases[] = {
        {"held in the input", true, false, 1},
        {"down on the keyboard only", false, true, 0},
    };
    g_GameManager.m_nPlayMode = PLAYMODE_STORY;
    g_GameManager.m_bRanking = 1;
    g_OptionData.m_nRankingMode = 1;   // the registered name, no dialog
    g_OptionData.m_strName = "abc";
    PlaySeriesStage(false);
    for (const Case& c : cases) {
        g_SaveData.m_nScore = 900;
        cPlayScene& scene = m_Fixture.PlayingScene(PLAYSTATE_CLEAR);
        BeginStageClear(scene);
        ASSERT_EQ(scene.m_StageClear.m_bRankingReady, 1) << c.name;
        scene.PlayerOneInput().m_wSystemKeys = c.inInput ? SYSKEY_RANKING_NAME : 0;
        plat::SetKeyState(VK_F3, c.onKeyboard);
        scene.Run();
        // Released again, so the next case and the following tests see F3 up.
        plat::SetKeyState(VK_F3, false);
        EXPECT_EQ(scene.m_StageClear.m_bRankingEntered, c.entered) << c.name;
    }
}

// With a folder in the ranking file's place, saving fails. One box names the file, the entry still
// counts in memory, and nothing closes.
TEST_F(StageClear, AFailedSaveOfTheRankingsShowsABoxAndTheEntryStands)
{
    g_GameManager.m_nPlayMode = PLAYMODE_STORY;
    g_GameManager.m_bRanking = 1;
    g_OptionData.m_nRankingMode = 3;
    g_OptionData.m_strName = "abc";
    PlaySeriesStage(false);
    g_SaveData.m_nScore = 900;
    // A folder where the file should be: the save cannot take its place.
    std::filesystem::create_directories(m_Folder.Path() / "user_data/story/Meadow.rkg");
    plat::FlushPathCache();
    BeginStageClear(Scene());
    EnterRankingName(Scene());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("Meadow.rkg"), std::string::npos) << Boxes()[0];
    EXPECT_EQ(Scene().m_StageClear.m_bRankingEntered, 1);
    EXPECT_EQ(g_RankingData.Table(RANKING_SCORE).m_Entries.At(0).m_strName, "abc");
    EXPECT_EQ(TakeCloses(), 0);
}

// Story modes go to the world map, the challenge to stage select, and replay to play; options goes
// to stage select. Free play repeats a single stage, and goes to the title when its series has no
// next part. Any series with part 2 available, outside test play, loads Base-2 and stays in play.
TEST_F(StageClear, EachGameModeLeavesTheClearForItsScene)
{
    struct Case { int gameMode; int series; int testPlay; int next; int scene; } cases[] = {
        {GAMEMODE_NEWSTORY, 0, 0, 0, SCENE_WORLDMAP},   {GAMEMODE_CONTINUE, 0, 0, 0, SCENE_WORLDMAP},
        {GAMEMODE_NEWSTORY, 1, 0, 2, SCENE_PLAY},       {GAMEMODE_NEWSTORY, 1, 0, 3, SCENE_WORLDMAP},
        {GAMEMODE_CHALLENGE, 0, 0, 0, SCENE_STAGESELECT}, {GAMEMODE_CHALLENGE, 1, 0, 2, SCENE_PLAY},
        {GAMEMODE_FREEPLAY, 0, 0, 0, SCENE_PLAY},       {GAMEMODE_FREEPLAY, 1, 1, 2, SCENE_PLAY},
        {GAMEMODE_FREEPLAY, 1, 0, 2, SCENE_PLAY},       {GAMEMODE_FREEPLAY, 1, 0, 0, SCENE_TITLE},
        {GAMEMODE_FREEPLAY, 1, 0, 3, SCENE_TITLE},      {GAMEMODE_REPLAY, 0, 0, 0, SCENE_PLAY},
        {GAMEMODE_OPTIONS, 0, 0, 0, SCENE_STAGESELECT},
    };
    g_SystemData.m_nChallengeStages = 3;
    // No world-map entry is current, so the story cases do not apply an entry's after-clear
    // setting.
    SetCurrentWorldEntry(-1, -1);
    for (const Case& c : cases) {
        g_GameManager.m_nGameMode = c.gameMode;
        g_bTestPlay.store(c.testPlay);
        PlaySeriesStage(c.series != 0);
        // The challenge records are reset for each case, so every challenge clear starts from
        // three blank stages.
        g_SaveData.m_ChallengeStages.assign(3, cChallengeStageData{});
        g_SaveData.m_nClearSwitch = 1;
        g_SaveData.m_bFollowUp = 1;
        cPlayScene& scene = m_Fixture.NewScene();
        scene.m_StageClear.m_nNextStage = c.next;
        EXPECT_EQ(AfterClear(scene), c.scene) << c.gameMode << c.series << c.testPlay << c.next;
        // Only these cases move on to part 2; test play repeats the same part instead.
        const bool loaded = c.series && c.next == 2 && !c.testPlay;
        EXPECT_EQ(g_SaveData.m_nSeriesNumber, loaded ? 2 : 1) << c.gameMode << c.series << c.next;
        if (loaded) {
            EXPECT_EQ(g_StageData.m_strPath, "data\\stg4\\Base-2.stg4_692");
        }
        // Free play repeating the same stage clears m_bFollowUp, which was set to 1 before each
        // case.
        if (c.gameMode == GAMEMODE_FREEPLAY && !loaded && c.scene == SCENE_PLAY) {
            EXPECT_EQ(g_SaveData.m_bFollowUp, 0);
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

// With the carry groups all on, only the stage's m_bCarryStatus decides. When it is on, player
// one's 37 HP and the 77 time units left go into the first carry status; otherwise the reset zeros
// remain.
TEST_F(StageClear, TheStageCarriesItsHeroStatusesOnlyWhenItsSwitchIsOn)
{
    g_SystemData.m_CarryFlags.assign(kCarryGroups, 1);
    g_GameManager.m_nGameMode = GAMEMODE_FREEPLAY;
    for (int carry : {0, 1}) {
        g_SaveData.Reset();
        PlaySeriesStage(false);
        g_StageData.m_bCarryStatus = carry;
        cPlayScene& scene = m_Fixture.NewScene();
        scene.m_nPlayers = 1;
        scene.TimeLimit().m_nTimeLeft = 77;
        Player.At(0).SetHp(37);
        AfterClear(scene);
        EXPECT_EQ(g_SaveData.m_bCarryActive, carry);
        EXPECT_EQ(g_SaveData.m_CarryStatuses.At(0).m_nHp, carry ? 37 : 0);
        EXPECT_EQ(g_SaveData.m_CarryStatuses.At(0).m_nTimeLeft, carry ? 77 : 0);
    }
}

// Setting 0 sets switch 10 and keeps round 4. Setting 1 moves to round 5, which leaves switch 10
// clear. Setting 2 goes to the title, sets the switch, and puts the menu cursor on the continue
// row. Every setting records 321 as the stage's value.
TEST_F(StageClear, AStoryClearSetsItsSwitchRecordsItsBestAndFollowsItsEntry)
{
    // setting: the world-map entry's after-clear setting.
    struct Case { int setting; int scene; int round; int switchAfter; } cases[] = {
        {0, SCENE_WORLDMAP, 4, 1}, {1, SCENE_WORLDMAP, 5, 0}, {2, SCENE_TITLE, 4, 1},
    };
    g_WorldMapData.m_Points.resize(1);
    g_WorldMapData.m_Points[0].m_Stages.resize(1);
    for (const Case& c : cases) {
        g_WorldMapData.m_Points[0].m_Stages[0].m_nReserved = c.setting;
        SetCurrentWorldEntry(0, 0);
        g_GameManager.m_nGameMode = GAMEMODE_CONTINUE;
        PlaySeriesStage(false);
        g_SaveData.m_nRound = 4;
        g_SaveData.m_nClearSwitch = 10;
        g_SaveData.m_nResult1 = 321;
        // Row 0 first, so the setting-2 case shows that the cursor was moved.
        g_MenuCursor.m_pCurrent->nRow = 0;
        EXPECT_EQ(AfterClear(Scene()), c.scene) << c.setting;
        EXPECT_EQ(g_SaveData.m_nRound, c.round) << c.setting;
        EXPECT_EQ(g_SaveData.m_Switches.At(10), c.switchAfter) << c.setting << " (a new round clears the switches)";
        EXPECT_EQ(g_SaveData.GetStageValue("data\\stg4\\Meadow."), 321);
        if (c.setting == 2) {
            EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, GAMEMODE_CONTINUE);
        }
    }
    // Puts back "no entry", so later tests follow no world-map setting.
    SetCurrentWorldEntry(-1, -1);
}

// Stage 1: 300 beats 100, so the overall total gains 200 and stage 2 opens. Stage 2: 300 does not
// beat 500, so the total gains nothing, and stage 2 is below the three already open. Stage 3: the
// best becomes 10, and opening stops at the count of 3. Each record is read back from the file.
TEST_F(StageClear, AChallengeClearKeepsItsRecordInChallengeDat)
{
    struct Case { int stage; int best; int total; int open; int bestAfter; int overallAfter; int openAfter; } cases[] = {
        {1, 100, 300, 1, 300, 200, 2},   // a new best adds what it gained
        {2, 500, 300, 3, 500, 0, 3},     // no new best; a stage below the highest open opens nothing
        {3, 0, 10, 3, 10, 10, 3},        // the last stage: held at the count
    };
    g_GameManager.m_nGameMode = GAMEMODE_CHALLENGE;
    g_SystemData.m_nChallengeStages = 3;
    for (const Case& c : cases) {
        PlaySeriesStage(false);
        g_SaveData.m_ChallengeStages.assign(3, cChallengeStageData{});
        g_SaveData.m_ChallengeStages.At(c.stage - 1).m_nBest = c.best;
        g_SaveData.m_nClearSwitch = c.stage;
        g_SaveData.m_nStageNumber = c.open;
        g_SaveData.m_nBestTotal = 0;
        g_SaveData.m_nResult1 = c.total;
        ASSERT_EQ(AfterClear(Scene()), SCENE_STAGESELECT);
        cSaveData saved;
        ASSERT_EQ(saved.LoadChallenge(), 1) << c.stage;
        const cChallengeStageData& record = saved.m_ChallengeStages.At(c.stage - 1);
        EXPECT_EQ(record.m_bCleared, 1) << c.stage;
        EXPECT_EQ(record.m_nBest, c.bestAfter) << c.stage;
        EXPECT_EQ(saved.m_nBestTotal, c.overallAfter) << c.stage;
        EXPECT_EQ(saved.m_nStageNumber, c.openAfter) << c.stage;
    }
    EXPECT_TRUE(Boxes().empty());
}

// Switch numbers -1 and 5000 lie outside the story's switches, and challenge numbers 0 and 4 lie
// outside stages 1 to 3. In each case the clear still reaches its scene, writes no switch or
// record, closes nothing, and writes one "clear: " line to the report.
TEST_F(StageClear, AnIndexOutsideTheRecordsWritesNothingAndTheClearGoesOn)
{
    struct Case { int gameMode; int number; int scene; } cases[] = {
        {GAMEMODE_NEWSTORY, -1, SCENE_WORLDMAP}, {GAMEMODE_NEWSTORY, 5000, SCENE_WORLDMAP},
        {GAMEMODE_CHALLENGE, 0, SCENE_STAGESELECT}, {GAMEMODE_CHALLENGE, 4, SCENE_STAGESELECT},
    };
    ASSERT_TRUE(OpenReportFile("Report_Game.txt"));
    g_SystemData.m_nChallengeStages = 3;
    SetCurrentWorldEntry(-1, -1);
    for (const Case& c : cases) {
        g_GameManager.m_nGameMode = c.gameMode;
        PlaySeriesStage(false);
        g_SaveData.m_ChallengeStages.assign(3, cChallengeStageData{});
        g_SaveData.m_nClearSwitch = c.number;
        // A full copy taken before the clear, to compare the switches afterwards.
        const cSaveData before = g_SaveData;
        EXPECT_EQ(AfterClear(Scene()), c.scene) << c.number;
        EXPECT_EQ(g_SaveData.m_Switches, before.m_Switches) << c.number;
        for (const cChallengeStageData& record : g_SaveData.m_ChallengeStages) EXPECT_EQ(record.m_bCleared, 0) << c.number;
        EXPECT_EQ(TakeCloses(), 0) << c.number;
    }
    // One report line for each.
    const std::string report = m_Folder.ReadFile("Report_Game.txt");
    int lines = 0;
    // Each search starts one past the last hit, so every "clear: " is counted once.
    for (std::size_t at = report.find("clear: "); at != std::string::npos; at = report.find("clear: ", at + 1)) ++lines;
    EXPECT_EQ(lines, 4) << report;
}

TEST_F(StageClear, AFailedSaveOfTheRecordsShowsABox)
{
    g_GameManager.m_nGameMode = GAMEMODE_CHALLENGE;
    g_SystemData.m_nChallengeStages = 3;
    PlaySeriesStage(false);
    g_SaveData.m_ChallengeStages.assign(3, cChallengeStageData{});
    g_SaveData.m_nClearSwitch = 1;
    // A folder where the file should be: the save cannot take its place.
    std::filesystem::remove_all(m_Folder.Path() / "user_data/challenge");
    std::filesystem::create_directories(m_Folder.Path() / "user_data/challenge/Challenge.dat");
    plat::FlushPathCache();
    EXPECT_EQ(AfterClear(Scene()), SCENE_STAGESELECT);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(TakeCloses(), 0);
}

TEST_F(StageClear, ADamagedNextPartShowsItsBoxAndEndsTheSeriesWithoutClosing)
{
    // Replaces the highest version of part 2, which the next-part lookup picks, with six bytes of
    // content.
    m_Folder.WriteFile("data/stg4/Base-2.stg4_692", std::string("\xB4\x02\0\0xx", 6));
    plat::FlushPathCache();
    g_GameManager.m_nGameMode = GAMEMODE_NEWSTORY;
    SetCurrentWorldEntry(-1, -1);
    PlaySeriesStage(true);
    g_SaveData.m_nClearSwitch = 3;
    Scene().m_StageClear.m_nNextStage = 2;
    // The series ends at the world map with one box and no close. The clear still sets switch 3,
    // and the series number stays at 1.
    EXPECT_EQ(AfterClear(Scene()), SCENE_WORLDMAP);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(TakeCloses(), 0);
    EXPECT_EQ(g_SaveData.m_Switches.At(3), 1) << "the clear counts";
    EXPECT_EQ(g_SaveData.m_nSeriesNumber, 1);
}

// Running part 1 costs a life. Clearing it with part 2 available prepares no ranking and loads
// Base-2 in the same scene. Set up again, that scene takes no life, moves to series number 2 and
// clears m_nNextStage. Part 2 then ranks, as the last part, and ends at the world map.
TEST_F(StageClear, ASeriesGoesOnInTheSameSceneWithoutALifeAndRanksOnlyItsLastPart)
{
    g_GameManager.m_nGameMode = GAMEMODE_NEWSTORY;
    g_GameManager.m_nPlayMode = PLAYMODE_STORY;
    g_GameManager.m_bRanking = 1;
    SetCurrentWorldEntry(-1, -1);
    // Loads part 1 into g_StageBackup, and both it and g_StageData get all result flags on.
    ASSERT_TRUE(LoadStage("data\\stg4\\Base-1.stg4", 1, &g_StageBackup));
    g_StageData.m_ResultFlags.assign(RANKING_KINDS, 1);
    g_StageBackup.m_ResultFlags.assign(RANKING_KINDS, 1);
    PlaySeriesStage(true);
    g_SaveData.m_nClearSwitch = 3;
    g_SaveData.m_nStartLives = 3;
    cPlayScene& scene = m_Fixture.NewScene();
    scene.Run();
    ASSERT_EQ(g_SaveData.m_nLives, 2) << "entering the first part costs a life";
    scene.m_StageClear.m_nNextStage = 2;
    BeginStageClear(scene);
    EXPECT_EQ(scene.m_StageClear.m_bRankingReady, 0);
    ASSERT_EQ(AfterClear(scene), SCENE_PLAY);
    EXPECT_EQ(g_StageData.m_strPath, "data\\stg4\\Base-2.stg4_692");

    // The fade-out hands the scene over to itself.
    g_GameManager.m_nPrevScene = SCENE_PLAY;
    // State -1, with the previous scene also play, makes the next Run set up the scene a second
    // time.
    scene.m_nState = -1;
    scene.Run();
    EXPECT_EQ(scene.m_nSetUpCount, 2);
    EXPECT_EQ(g_SaveData.m_nLives, 2) << "no life for the next part";
    EXPECT_EQ(g_SaveData.m_nSeriesNumber, 2);
    EXPECT_EQ(scene.m_StageClear.m_nNextStage, 0);
    // The loaded part replaced g_StageData, so its result flags are switched on again before the
    // ranking check.
    g_StageData.m_ResultFlags.assign(RANKING_KINDS, 1);
    g_SaveData.m_nScore = 40;
    BeginStageClear(scene);
    EXPECT_EQ(scene.m_StageClear.m_bRankingReady, 1) << "the last part ranks";
    EXPECT_EQ(AfterClear(scene), SCENE_WORLDMAP);
    EXPECT_EQ(g_SaveData.m_Switches.At(3), 1);
    EXPECT_EQ(g_SaveData.m_nSeriesNumber, 2) << "the part the series ended on";
}

}  // namespace

namespace {

TEST_F(StageClear, AStageClearedDuringItsSetUpTalliesOnce)
{
    g_StageData.m_Charas.push_back(qbtest::ClearingChara(6, 5));
    m_Fixture.Commit();
    g_SaveData.m_nScore = 0;
    cPlayScene& scene = m_Fixture.NewScene();
    // Runs up to 400 frames until the clearing character ends the stage. A single stage-clear
    // sound shows that the clear was begun once.
    for (int frame = 0; frame < 400 && scene.m_nState != PLAYSTATE_CLEAR; ++frame) Frame(scene);
    ASSERT_EQ(scene.m_nState, PLAYSTATE_CLEAR);
    EXPECT_EQ(Count(Sounds(), kStageClearSound), 1);
}

}  // namespace

namespace {

// DrawClearResults must match DrawResultPanel at (336, 240), given the same places, totals and
// shown flags. A value is shown when both the stage flag and the mode flag are on; in the editor's
// test play, the stage flag alone decides. A short stage list reads its missing kinds as off, and
// an empty one hides every value, even in test play.
TEST_F(StageClear, TheResultWindowShowsWhatTheStageAndThePlayModeRank)
{
    // Values shown: the stage's result switch and the mode's flag, or the switch alone in the
    // editor's test play. The window itself is the ranking panel's, a row below the CLEAR
    // caption (256, 192, 128 x 32) so that its frame stays off the caption.
    struct Case { std::vector<int> stage; cSafeVector<BYTE> mode; int editorTest; std::vector<bool> shown; } cases[] = {
        {{1, 1, 1, 1, 1}, {1, 0, 1, 0, 1}, 0, {true, false, true, false, true}},
        {{1, 1, 1, 1, 1}, {1, 0, 1, 0, 1}, 1, {true, true, true, true, true}},
        {{0, 1, 0, 1}, {1, 1, 1, 1, 1}, 0, {false, true, false, true, false}},
        {{}, {1, 1, 1, 1, 1}, 1, {false, false, false, false, false}},
    };
    qbtest::cRestore<std::atomic<int>> editor(g_bEditorLaunch);
    g_GameManager.m_nPlayMode = PLAYMODE_CHALLENGE;
    // The same places go into the scene's m_RankPos, and the same values into the five save
    // totals, so both drawings get identical input.
    const int places[5] = {0, -1, 3, -1, 2};
    const int values[5] = {1234, 99, 12550, 5, 6};
    cSaveData& save = g_SaveData;
    int* totals[5] = {&save.m_nResult1, &save.m_nResult2, &save.m_nResult3, &save.m_nResult4, &save.m_nResult5};
    for (int kind = 0; kind < 5; ++kind) *totals[kind] = values[kind];
    Scene().m_StageClear.m_RankPos.assign(places, places + 5);
    for (const Case& c : cases) {
        g_StageData.m_ResultFlags.assign(c.stage.begin(), c.stage.end());
        g_SystemData.m_ModeResults.At(PLAYMODE_CHALLENGE).m_ValueFlags = c.mode;
        g_bEditorLaunch.store(c.editorTest);
        g_bTestPlay.store(c.editorTest);
        bool shown[5];
        std::copy(c.shown.begin(), c.shown.end(), shown);
        // Palette colour 16 fills the buffer before each drawing, so both images start from the
        // same pixels.
        DDFillSurfacePal(&g_BackBuffer, 16);
        DrawResultPanel(&g_BackBuffer, 336, 240, places, values, shown);
        // The reference image is captured before the buffer is refilled for the drawing under
        // test.
        const qbtest::cImage expected = qbtest::ReadImage(&g_BackBuffer);
        DDFillSurfacePal(&g_BackBuffer, 16);
        DrawClearResults(Scene());
        EXPECT_TRUE(qbtest::ReadImage(&g_BackBuffer) == expected) << c.editorTest << " " << c.stage.size();
    }
}

}  // namespace
