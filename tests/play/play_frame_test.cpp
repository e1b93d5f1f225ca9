/*
 * Drives a play scene frame by frame through cStageFixture and checks the bookkeeping of each
 * frame: the time limit and play time, sub-step counts, when charas, items and shots are removed,
 * the order in which the walk visits charas, and how deaths end a frame. Each case first fills
 * g_StageData, then calls Scene() to build the playing scene, then adjusts that scene before
 * running frames, because the stage data is read when the scene is built. What happens inside a
 * frame is recorded through global hooks: cRequestLog gathers sound numbers in s_Sounds, and
 * trigger and request observers are installed by free functions or by cFrameLog. Any test that
 * installs an observer removes it again, so that later tests do not call it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/command_info.h"
#include "data/role_accessors.h"
#include "flow/triggers.h"
#include "objects/shot.h"
#include "objects/time_limit.h"
#include "platform/input/keyboard.h"
#include "tests/stage/stage_fixture.h"

using qbtest::cRequestLog;
using qbtest::cStageFixture;

namespace {

class PlayFrame : public ::testing::Test {
protected:
    // Loops call this once per case to get a playing scene from the same fixture, with the space
    // key released first so that no key state carries over from an earlier case.
    cPlayScene& Scene()
    {
        plat::SetKeyState(VK_SPACE, false);
        return m_Fixture.PlayingScene();
    }
    // A floor under the hero, so that it stands through long runs instead of falling out.
    static void AddFloor()
    {
        // Row 6 across all 13 columns, the row below the charas that the tests place in row 5.
        for (int column = 0; column < 13; ++column) g_StageData.m_Blocks.push_back(qbtest::PlacedBlock(column, 6, 1));
    }
    // Charas of serials 1 and 2 on the floor, and one sub-step a frame.
    static void TwoCharasOnOneSubStep()
    {
        g_StageData.SetSpeedLevel(1);
        g_StageData.m_Charas.push_back(qbtest::PlacedChara(5, 5, false));
        g_StageData.m_Charas.push_back(qbtest::PlacedChara(7, 5, false));
        AddFloor();
    }
    // 30 rows, so that the rows below 14 lie off the screen.
    static void TallStage()
    {
        g_StageData.m_nHeight = 30;
        // With 10 blocks of margin above and below, the stage is (30 + 20) * 32 = 1600 pixels
        // tall, and the axis is that less 640, which is 960.
        g_StageData.m_nScrollAxisY = (30 + 20) * 32 - 640;
    }
    void Frames(cPlayScene& scene, int n)
    {
        for (int i = 0; i < n; ++i) scene.Run();
    }

    cStageFixture m_Fixture;
};

TEST_F(PlayFrame, TheTimeLimitCountsEvery60thFrameAndRunsOutWithSound8)
{
    g_StageData.m_bTimeLimit = 1;
    g_StageData.m_nTimeLimit = 2;
    // No time warning, whose sound 13 would come each second: the time-out's sound alone.
    g_StageData.m_nTimeWarning = 0;
    AddFloor();
    cPlayScene& scene = Scene();
    cRequestLog log;
    // After 59 frames the first second has not yet elapsed, and the 60th frame takes the counter
    // from 2 to 1.
    Frames(scene, 59);
    EXPECT_EQ(scene.TimeLimit().m_nTimeLeft, 2);
    Frames(scene, 1);
    EXPECT_EQ(scene.TimeLimit().m_nTimeLeft, 1);
    EXPECT_TRUE(cRequestLog::s_Sounds.empty());
    const int steps = scene.SubStepTotal();
    Frames(scene, 60);
    EXPECT_EQ(scene.TimeLimit().m_nTimeLeft, 0);
    EXPECT_EQ(cRequestLog::s_Sounds, std::vector<int>{8});
    // The last 60 frames end in the time-out, so 59 of them run four sub-steps each and the
    // time-out frame runs none.
    EXPECT_EQ(scene.SubStepTotal(), steps + 59 * 4) << "the frame of the time-out runs no sub-step";
}

TEST_F(PlayFrame, WithoutALimitTheTimeStaysAt999AndThePlayTimeCountsHundredths)
{
    AddFloor();
    cPlayScene& scene = Scene();
    Frames(scene, 90);
    EXPECT_EQ(scene.TimeLimit().m_nTimeLeft, 999);
    EXPECT_EQ(scene.TimeLimit().m_nPlayFrames, 90);
    // 90 frames at 60 a second are 1.5 seconds, which is 150 hundredths.
    EXPECT_EQ(scene.TimeLimit().m_nPlayTime, 150);
    EXPECT_EQ(scene.Frame(), 90);
    EXPECT_EQ(scene.SubStepTotal(), 360);   // speed level 4: four sub-steps a frame
    EXPECT_EQ(scene.SubStep(), 4);
}

TEST_F(PlayFrame, ACharaWhoseLifetimeRunsOutIsUnlinkedInTheSubStepItGoesBelowZero)
{
    g_StageData.m_Charas.push_back(qbtest::PlacedChara(5, 5, false));
    g_StageData.m_Charas.push_back(qbtest::PlacedChara(7, 5, false));
    cPlayScene& scene = Scene();
    ASSERT_EQ(scene.m_Charas.size(), 2u);
    scene.m_Charas.front().LimitLife(1);   // 0 after sub-step 1, below 0 in sub-step 2
    scene.Run();
    // The chara whose life ran out has gone within a single frame, leaving the chara of serial 2.
    ASSERT_EQ(scene.m_Charas.size(), 1u);
    EXPECT_EQ(scene.m_Charas.front().m_nSerial, 2);
    EXPECT_EQ(scene.m_CharaLayers.At(1).size(), 2u) << "the hero and the chara that stays";
}

TEST_F(PlayFrame, TheQuitRequestEndsTheFrameBeforeAnythingCounts)
{
    cPlayScene& scene = Scene();
    // The scene checks for the request before it counts the frame, so neither the frame number nor
    // the sub-step total moves.
    scene.m_nQuitRequest.store(1);
    scene.Run();
    EXPECT_EQ(scene.Frame(), 0);
    EXPECT_EQ(scene.SubStepTotal(), 0);
}

TEST_F(PlayFrame, ATimeOutKillsALivingPlayerAndEndsTheFrameButLeavesADeadOneToItsDisplay)
{
    g_StageData.m_bTimeLimit = 1;
    g_StageData.m_nTimeLimit = 1;
    AddFloor();
    struct Case {
        bool deadBefore;
        std::vector<int> sounds;
        int subSteps;   // run by the frame of the time-out
    } cases[] = {{false, {8}, 0}, {true, {}, 4}};
    for (const Case& c : cases) {
        cPlayScene& scene = Scene();
        cHero& hero = Player.At(0);
        // A living player is killed by the time-out with sound 8 and the frame runs no sub-step; a
        // player who is already dead gets no sound, and all four sub-steps still run.
        hero.SetDead(c.deadBefore ? 1 : 0);
        Frames(scene, 59);
        ASSERT_EQ(scene.TimeLimit().m_nTimeLeft, 1);
        cRequestLog log;
        const int steps = scene.SubStepTotal();
        Frames(scene, 1);
        EXPECT_EQ(scene.TimeLimit().m_nTimeLeft, 0) << c.deadBefore;
        EXPECT_EQ(cRequestLog::s_Sounds, c.sounds) << c.deadBefore;
        EXPECT_EQ(scene.SubStepTotal() - steps, c.subSteps) << c.deadBefore;
        EXPECT_EQ(hero.Dead(), 1) << "the time-out defeats player 1";
        EXPECT_EQ(scene.m_nState, PLAYSTATE_PLAY) << c.deadBefore;
    }
}

TEST_F(PlayFrame, TheSecondsCountFromTheStagesSetUp)
{
    g_StageData.m_bTimeLimit = 1;
    g_StageData.m_nTimeLimit = 5;
    AddFloor();
    cPlayScene& scene = Scene();
    Frames(scene, 30);
    // The scene's state is forced back to PLAYSTATE_PLAY after the stage is set up again, and the
    // 30 frames played before that must not count toward the next second.
    scene.SetStage(0, 0);
    scene.m_nState = PLAYSTATE_PLAY;
    Frames(scene, 59);
    EXPECT_EQ(scene.TimeLimit().m_nTimeLeft, 5) << "the counter restarted with the stage";
    Frames(scene, 1);
    EXPECT_EQ(scene.TimeLimit().m_nTimeLeft, 4);
}

TEST_F(PlayFrame, ThePlayTimeStopsAt599999Hundredths)
{
    AddFloor();
    cPlayScene& scene = Scene();
    scene.TimeLimit().m_nPlayFrames = 359998;
    scene.TimeLimit().m_nPlayTime = 599996;
    // The expected values match frames * 100 / 60 rounded down: 359999 frames give 599998. At
    // 360000 frames that formula would give 600000, so the time is held at 599999, and the frame
    // count stops at 360000 as well.
    struct Step { int frames; int time; } steps[] = {{359999, 599998}, {360000, 599999}, {360000, 599999}};
    for (const Step& s : steps) {
        Frames(scene, 1);
        EXPECT_EQ(scene.TimeLimit().m_nPlayFrames, s.frames);
        EXPECT_EQ(scene.TimeLimit().m_nPlayTime, s.time);
    }
}

TEST_F(PlayFrame, AResultSetByAFlowIsTakenBeforeThePlayersMoves)
{
    struct Case {
        int result;
        int state;
        int dead;
        std::vector<int> sounds;
    } cases[] = {{1, PLAYSTATE_CLEAR, 0, {14}}, {2, PLAYSTATE_PLAY, 1, {8}}};   // 14: the clear's sound
    for (const Case& c : cases) {
        cPlayScene& scene = Scene();
        cHero& hero = Player.At(0);
        const double y = hero.m_dY;
        scene.m_nResult = c.result;
        cRequestLog log;
        Frames(scene, 1);
        EXPECT_EQ(scene.m_nState, c.state) << c.result;
        EXPECT_EQ(hero.Dead(), c.dead) << c.result;
        EXPECT_EQ(cRequestLog::s_Sounds, c.sounds) << c.result;
        // The result is taken in sub-step 1, before gravity or movement, so y is exactly what it
        // was.
        EXPECT_EQ(hero.m_dY, y) << "no gravity, no move: " << c.result;
        EXPECT_EQ(scene.SubStep(), 1) << c.result;
    }
}

// What the chara of serial 2 finds when its turn in the walk comes: the charas in the list,
// and whether the first of them is dead.
std::size_t s_CharasSeenBySecond = 0;
int s_FirstDeadForSecond = 0;
// Looks at the list only on the every-frame trigger of serial 2, which in this walk comes after
// the first chara has been updated.
void CountCharasForTheSecond(const cChara& chara, int trigger)
{
    if (chara.m_nSerial != 2 || trigger != TRIGGER_ALWAYS) return;
    const cCharaList& charas = g_lpPlayScene.load()->m_Charas;
    s_CharasSeenBySecond = charas.size();
    s_FirstDeadForSecond = charas.front().Dead();
}

// The draw removes a chara whose death display has ended, so the list is looked at from the
// chara after it, in the same pass.
TEST_F(PlayFrame, ACharaWhoseUpdateReportsItsEndLeavesOrStaysAsTheDefeatDisplaySwitchSays)
{
    TwoCharasOnOneSubStep();
    struct Case {
        int display;
        int removeRequest;
        std::size_t charas;
        int dead;
        std::vector<int> sounds;
    } cases[] = {
        {0, 0, 1, 0, {}},    // removed at once
        {1, 0, 2, 1, {9}},   // stays to show its death
        {1, 1, 1, 0, {}},    // asked to be removed: no defeat
    };
    SetTriggerObserver(CountCharasForTheSecond);
    for (const Case& c : cases) {
        // This switch decides whether a chara left at 0 HP stays in the list to show its death,
        // with sound 9, or is removed at once.
        g_SystemData.m_bHitCheckSwitch = c.display;
        cPlayScene& scene = Scene();
        ASSERT_EQ(scene.m_Charas.size(), 2u);
        // With no HP left, the chara's update in this frame reports its end.
        scene.m_Charas.front().SetHp(0);
        // A removal request overrides the display switch: the chara leaves with no defeat and no
        // sound.
        if (c.removeRequest) scene.m_Charas.front().RequestRemoval();
        s_CharasSeenBySecond = 0;
        s_FirstDeadForSecond = 0;
        cRequestLog log;
        Frames(scene, 1);
        EXPECT_EQ(s_CharasSeenBySecond, c.charas) << c.display << c.removeRequest;
        EXPECT_EQ(s_FirstDeadForSecond, c.dead) << c.display << c.removeRequest;
        EXPECT_EQ(cRequestLog::s_Sounds, c.sounds) << c.display << c.removeRequest;
    }
    SetTriggerObserver(nullptr);
}

TEST_F(PlayFrame, InvincibilityRunsOutOneSubStepAtATime)
{
    g_StageData.m_Charas.push_back(qbtest::PlacedChara(7, 5, false));
    AddFloor();
    cPlayScene& scene = Scene();
    Player.At(0).SetInvincibleTimer(6);
    scene.m_Charas.front().SetInvincibleTimer(6);
    Frames(scene, 1);
    // Six sub-steps of invincibility less the four run in one frame leave 2, for the hero and for
    // the chara alike.
    EXPECT_EQ(Player.At(0).InvincibleTimer(), 2);
    EXPECT_EQ(scene.m_Charas.front().InvincibleTimer(), 2);
}

TEST_F(PlayFrame, AStageRunsAtLeastOneSubStepAFrame)
{
    AddFloor();
    cPlayScene& scene = Scene();
    // Zeroed after the set-up; each frame still runs one sub-step, so 2 frames give a total of 2.
    g_StageData.m_nSubSteps = 0;
    Frames(scene, 2);
    EXPECT_EQ(scene.SubStepTotal(), 2);
    EXPECT_EQ(scene.SubStep(), 1);
}

// Stage row 0 lies at the top of the screen; a camera moving down 12 pixels a sub-step leaves
// an object of that row (bottom at y 351 at the most) off the screen from sub-step 4 of the
// first frame on.
TEST_F(PlayFrame, ObjectsOutsideTheirRuleLeaveInTheFirstSubStepOfAFrameOnly)
{
    enum What { Chara, BlockChara, Item, HeroShot, OtherShot };
    struct Case {
        What what;
        int rule;         // the out-of-range rule switched on, top side, no margin
        bool playerDead;
        bool removed;     // by the end of the second frame
    } cases[] = {
        {Chara, 0, false, true},       {BlockChara, 1, false, true}, {Item, 2, false, true},
        {HeroShot, 3, false, true},    {OtherShot, 4, false, true},
        {Chara, 1, false, false},      {BlockChara, 0, false, false}, {HeroShot, 4, false, false},
        {OtherShot, 3, false, false},
        // While player 1 is dead only the shots go on.
        {Chara, 0, true, false},       {Item, 2, true, false},       {OtherShot, 4, true, true},
    };
    TallStage();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "object " << c.what << " rule " << c.rule << " dead " << c.playerDead);
        // Keeps only the first entry, the hero, so that each case adds its own chara.
        g_StageData.m_Charas.resize(1);   // the hero
        g_StageData.m_Items.clear();
        // Clears every rule so that only the rule this case switches on, on the top side only, can
        // remove anything.
        for (cOutOfRangeData& rule : g_StageData.m_OutOfRange) rule = cOutOfRangeData{};
        g_StageData.m_OutOfRange[c.rule].m_bTop = 1;
        if (c.what == Chara || c.what == BlockChara) {
            g_StageData.m_Charas.push_back(qbtest::PlacedChara(5, 0, false));
            g_StageData.m_Charas.back().m_bWholeCellBoxes = (c.what == BlockChara) ? 1 : 0;
        }
        cPlayScene& scene = Scene();
        scene.ScrollY().m_bAuto = 1;
        scene.ScrollY().m_dSpeed = 12;
        Player.At(0).SetDead(c.playerDead ? 1 : 0);
        auto place = [](cGameObject& object) {
            qbtest::PlaceInRunningStage(object);
            object.m_dX = 480;
            object.m_dRight = 495;
            // Spans stage pixels 320 to 335, within row 0, so the camera moving down carries it
            // off the top of the screen.
            object.m_dY = 320;
            object.m_dBottom = 335;
            object.Activate(object.OnScreen());
        };
        if (c.what == Item) {
            scene.m_Items.emplace_back();
            place(scene.m_Items.back());
            // The longest possible lifetime, so that only the out-of-range rule can remove the
            // item.
            scene.m_Items.back().LimitLife(2147483647);
        }
        if (c.what == HeroShot || c.what == OtherShot) {
            cShot shot;
            qbtest::PlaceInRunningStage(shot);
            place(shot);
            shot.SetFlying(1);
            shot.m_nKind = (c.what == HeroShot) ? 0 : 1;
            scene.ShotLists().Append(shot);
        }
        auto count = [&scene, &c]() -> std::size_t {
            if (c.what == Item) return scene.m_Items.size();
            // A shot is counted both in the shot list and in layer 0, so it counts as gone only
            // when it has left both.
            if (c.what == HeroShot || c.what == OtherShot) return scene.ShotLists().m_Shots.size() + scene.ShotLists().m_ShotLayers.At(0).size();
            return scene.m_Charas.size();
        };
        const std::size_t before = count();
        ASSERT_GT(before, 0u);
        cRequestLog log;
        Frames(scene, 1);
        // The object is off the screen only from sub-step 4 on, but the rules are checked in
        // sub-step 1 only, so the removal waits for the second frame.
        EXPECT_EQ(count(), before) << "off the screen only after sub-step 1";
        Frames(scene, 1);
        EXPECT_EQ(count(), c.removed ? 0u : before);
        EXPECT_TRUE(cRequestLog::s_Sounds.empty()) << "leaving is no death";
    }
}

TEST_F(PlayFrame, ShotsFallWhileThePlayerIsDead)
{
    AddFloor();
    cPlayScene& scene = Scene();
    Player.At(0).SetDead(1);
    cShot shot;
    qbtest::PlaceInRunningStage(shot);
    shot.m_dX = 480;
    shot.m_dRight = 495;
    shot.m_dY = 400;
    shot.m_dBottom = 415;
    scene.ShotLists().Append(shot);
    Frames(scene, 1);
    ASSERT_EQ(scene.ShotLists().m_Shots.size(), 1u);
    // Four sub-steps of 0.025 gravity each give a vertical speed of 0.1.
    EXPECT_DOUBLE_EQ(scene.ShotLists().m_Shots.front().VY(), 4 * 0.025) << "one gravity step a sub-step";
}

// The serials the walk reached (each chara's every-frame trigger; the hero's serial is 0), and
// a summon the first time it reaches serial 2.
std::vector<int> s_Visited;
void RecordAndSummon(const cChara& chara, int trigger)
{
    if (trigger != TRIGGER_ALWAYS) return;
    s_Visited.push_back(chara.m_nSerial);
    cPlayScene& scene = *g_lpPlayScene.load();
    // The list size is 1 only after the first chara has been erased and before anything has been
    // summoned, so exactly one summon is made.
    if (chara.m_nSerial == 2 && scene.m_Charas.size() == 1) {
        // Summoned 64 pixels to the left of and 8 pixels above the chara of serial 2.
        scene.SummonChara(chara.m_dX - 64, chara.m_dY - 8, 1, 0, cEdShot{}, chara.m_Def);
        // Awake at once, so that only the walk decides whether it is visited now.
        scene.m_Charas.back().Activate(scene.m_Charas.back().OnScreen());
        scene.m_Charas.back().m_bAwake = 1;
    }
}

TEST_F(PlayFrame, TheCharaWalkGoesOnAfterAnErasedCharaAndVisitsASummonInTheSamePass)
{
    TwoCharasOnOneSubStep();
    cPlayScene& scene = Scene();
    ASSERT_EQ(scene.m_Charas.size(), 2u);
    scene.m_Charas.front().SetHp(0);   // its update ends it, and it is erased at once
    s_Visited.clear();
    SetTriggerObserver(RecordAndSummon);
    Frames(scene, 1);
    SetTriggerObserver(nullptr);
    ASSERT_EQ(scene.m_Charas.size(), 2u) << "the first one erased, the summon added";
    // The hero (0) is visited first, then the chara that was erased (1), then serial 2, and then
    // the summon, which was appended during this same pass.
    EXPECT_EQ(s_Visited, (std::vector<int>{0, 1, 2, scene.m_Charas.back().m_nSerial}));
}

TEST_F(PlayFrame, APlayerKilledByATouchIsDefeatedOnceAndTheFrameEndsInThatSubStep)
{
    AddFloor();
    cCharaData enemy = qbtest::PlacedChara(2, 5, false);
    SetCharaLayer(enemy, 2);
    // A body attack far larger than the hero's HP, so a single touch kills it.
    enemy.m_nBodyAttack = 1000;
    enemy.m_nMaxHp = 1;
    g_StageData.m_Charas.push_back(enemy);
    cPlayScene& scene = Scene();
    cRequestLog log;
    Frames(scene, 1);
    cHero& hero = Player.At(0);
    EXPECT_EQ(hero.Dead(), 1);
    ASSERT_FALSE(cRequestLog::s_Sounds.empty());
    EXPECT_EQ(cRequestLog::s_Sounds.back(), 8);
    // Sound 8 is heard only once even though the touch could go on in later sub-steps, because the
    // frame ends in the sub-step of the touch.
    EXPECT_EQ(std::count(cRequestLog::s_Sounds.begin(), cRequestLog::s_Sounds.end(), 8), 1);
    EXPECT_EQ(scene.SubStep(), 1) << "the frame ends in the sub-step of the touch";
    EXPECT_EQ(scene.m_nState, PLAYSTATE_PLAY);
}

// The triggers raised on charas ("T<trigger>:<serial>", the hero's serial is 0) and the sounds
// asked for ("S<n>"), in the order they happen. The block triggers (9 to 15) are left out, and
// the always trigger (0) unless asked for.
class cFrameLog {
public:
    // Both the lines and the flag are static, so only one cFrameLog may exist at a time; building
    // one clears what an earlier one left behind.
    explicit cFrameLog(bool always = false)
    {
        s_Lines.clear();
        s_bAlways = always;
        SetTriggerObserver(OnTrigger);
        SetRequestObserver(OnRequest);
    }
    ~cFrameLog()
    {
        SetTriggerObserver(nullptr);
        SetRequestObserver(nullptr);
    }
    // Copying is removed because a copy's destructor would unhook the observers while the original
    // is still recording.
    cFrameLog(const cFrameLog&) = delete;
    cFrameLog& operator=(const cFrameLog&) = delete;
    static std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        // Swapping empties the buffer, so the next call returns only the lines recorded after this
        // one.
        lines.swap(s_Lines);
        return lines;
    }

private:
    static void OnTrigger(const cChara& chara, int trigger)
    {
        const bool block = trigger >= 9 && trigger <= 15;
        // The always trigger (0) fires for every chara in every sub-step, so it is logged only
        // when asked for; block triggers are never logged.
        if (!block && (trigger != 0 || s_bAlways)) s_Lines.push_back("T" + std::to_string(trigger) + ":" + std::to_string(chara.m_nSerial));
    }
    static void OnRequest(UINT msg, WPARAM wParam, LPARAM)
    {
        // For a sound request, wParam carries the sound number.
        if (msg == WM_GAME_PLAYSE) s_Lines.push_back("S" + std::to_string(static_cast<int>(wParam)));
    }
    inline static std::vector<std::string> s_Lines;
    inline static bool s_bAlways = false;
};

TEST_F(PlayFrame, ASubStepRunsTheBlockLikeCharasThenThePlayerThenTheOtherCharas)
{
    g_StageData.SetSpeedLevel(1);
    g_StageData.m_Charas.push_back(qbtest::PlacedChara(5, 5, false));   // serial 1
    g_StageData.m_Charas.push_back(qbtest::PlacedChara(7, 5, false));   // serial 2, block-like
    g_StageData.m_Charas.back().m_bWholeCellBoxes = 1;
    AddFloor();
    cPlayScene& scene = Scene();
    cFrameLog log(true);
    Frames(scene, 1);
    // With one sub-step per frame, each every-frame trigger appears once: block-like serial 2,
    // then the hero, then serial 1.
    EXPECT_EQ(cFrameLog::Take(), (std::vector<std::string>{"T0:2", "T0:0", "T0:1"}));
}

TEST_F(PlayFrame, ACharaFallingOutDiesWithItsSoundAndTriggerWhileTheTimeOutDefeatsThePlayer)
{
    struct Case {
        const char* what;
        int timeLimit;    // seconds, 0 none
        int frames;
        std::vector<std::string> log;
    } cases[] = {
        // Falls below the playfield: sound 9, then its defeat raises trigger 3.
        {"fall", 0, 60, {"S9", "T3:1"}},
        {"time-out", 1, 60, {"S8", "T3:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_StageData.m_Charas.resize(1);
        // Placed in row 8, below the floor in row 6, so the chara falls out of the playfield
        // within the 60 frames.
        if (c.timeLimit == 0) g_StageData.m_Charas.push_back(qbtest::PlacedChara(5, 8, false));
        // In the time-out case there is no chara, so the only trigger logged is the hero's defeat
        // (serial 0), after sound 8.
        g_StageData.m_bTimeLimit = c.timeLimit != 0;
        g_StageData.m_nTimeLimit = c.timeLimit;
        g_StageData.m_Blocks.clear();
        AddFloor();
        cPlayScene& scene = Scene();
        cFrameLog log;
        Frames(scene, c.frames);
        EXPECT_EQ(cFrameLog::Take(), c.log);
    }
}

}  // namespace
