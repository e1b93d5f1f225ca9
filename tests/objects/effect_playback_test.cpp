/*
 * Tests how cEffectPlayback loads chara and screen effect templates from the database lists and
 * then steps them until they report their end. Each entry's first parameter is a duration, and
 * parameters 1 and 2 are the start and end values. Mode 0 reads the normal list, mode 1 the
 * reverse list, and mode 2 plays one leg forward and then turns round; a loop flag keeps an effect
 * running. The template tests edit g_Database alone. The playback tests also rebuild the template
 * lists the way start-up does, and every fixture puts back the state it changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/game_wide_objects.h"
#include "data/database.h"
#include "objects/database_working_tables.h"
#include "objects/effect_playback.h"
#include "objects/stage_state.h"

namespace {

// Keeps the databases as a test found them.
class EffectTemplateTest : public ::testing::Test {
protected:
    // The whole database is copied here and assigned back in TearDown, so entries written by one
    // test never reach another.
    void SetUp() override { m_Saved = g_Database; }
    void TearDown() override { g_Database = m_Saved; }

    // Writes the same kind and parameters to the normal and the reverse list, growing each list
    // until index id exists. Parameters beyond those given keep their old values.
    static void SetCharaEffect(int id, int kind, std::initializer_list<int> params)
    {
        for (auto* list : {&g_Database.m_CharaEffects, &g_Database.m_CharaEffectsReverse}) {
            if (list->size() <= static_cast<std::size_t>(id)) list->resize(static_cast<std::size_t>(id) + 1);
            (*list)[static_cast<std::size_t>(id)].m_nKind = kind;
            int i = 0;
            for (int p : params) (*list)[static_cast<std::size_t>(id)].m_nParams[i++] = p;
        }
    }
    // Does the same as SetCharaEffect for the two screen effect lists.
    static void SetScreenEffect(int id, int kind, std::initializer_list<int> params)
    {
        for (auto* list : {&g_Database.m_ScrEffects, &g_Database.m_ScrEffectsReverse}) {
            if (list->size() <= static_cast<std::size_t>(id)) list->resize(static_cast<std::size_t>(id) + 1);
            (*list)[static_cast<std::size_t>(id)].m_nKind = kind;
            int i = 0;
            for (int p : params) (*list)[static_cast<std::size_t>(id)].m_nParams[i++] = p;
        }
    }

    cDatabase m_Saved;
};

}  // namespace

TEST_F(EffectTemplateTest, LinearCharaEffectsStartAtP2AndStepTowardP3)
{
    // Duration 5 gives 5 x 6 = 30 steps a leg, so the step is (32 - 0) / 30.
    SetCharaEffect(1, 1, {5, 0, 32, 0, 0});
    cEffectPlayback normal;
    normal.InitCharaEffectTemplate(g_Database, 1, 0);
    EXPECT_EQ(normal.m_nId, 1);
    EXPECT_EQ(&normal.CharaEntry(g_Database), &g_Database.m_CharaEffects[1]);
    EXPECT_EQ(normal.m_nFrom, 0);
    EXPECT_EQ(normal.m_nTo, 32);
    EXPECT_EQ(normal.m_dValue, 0.0);
    EXPECT_EQ(normal.m_dStep, 32.0 / 30.0);

    cEffectPlayback reversed;
    // Mode 1 takes the entry from the reverse list, starts the value at 32 and heads for 0. The
    // step stays positive at 32 / 30; only the ends trade places.
    reversed.InitCharaEffectTemplate(g_Database, 1, 1);
    EXPECT_EQ(&reversed.CharaEntry(g_Database), &g_Database.m_CharaEffectsReverse[1]);
    EXPECT_EQ(reversed.m_nFrom, 32);
    EXPECT_EQ(reversed.m_nTo, 0);
    EXPECT_EQ(reversed.m_dValue, 32.0);
    EXPECT_EQ(reversed.m_dStep, 32.0 / 30.0);
    // The reversed copy is swapped in place; the loaded list keeps the stored order.
    EXPECT_EQ(g_Database.m_CharaEffectsReverse[1].m_nParams[1], 32);
    EXPECT_EQ(g_Database.m_CharaEffects[1].m_nParams[1], 0);
}

TEST_F(EffectTemplateTest, TimedCharaEffectsCountFromZeroToTheirDuration)
{
    // Kinds 6 and 14 count from 0 up to the duration (10) in steps of 1/6, which is 60 steps. Both
    // counters are cleared even though they were set to 5 and 1 beforehand.
    for (int kind : {6, 14}) {
        SetCharaEffect(2, kind, {10, 2, 7, 0, 0});
        cEffectPlayback playback;
        playback.m_nCounter = 5;
        playback.m_nToggle = 1;
        playback.InitCharaEffectTemplate(g_Database, 2, 1);
        EXPECT_EQ(playback.m_nFrom, 0);
        EXPECT_EQ(playback.m_nTo, 10);
        EXPECT_EQ(playback.m_dStep, 1.0 / 6.0);
        EXPECT_EQ(playback.m_nCounter, 0);
        EXPECT_EQ(playback.m_nToggle, 0);
        EXPECT_EQ(g_Database.m_CharaEffectsReverse[2].m_nParams[1], 2);   // nothing swapped
    }
}

TEST_F(EffectTemplateTest, KindsWithoutPlaybackSetOnlyTheIdAndTheEntry)
{
    // Kind 0, kind 17 and a negative kind all leave the value at the preset 9.0 and swap nothing
    // in the reverse list.
    for (int kind : {0, 17, -1}) {
        SetCharaEffect(1, kind, {5, 1, 2, 3, 4});
        cEffectPlayback playback;
        playback.m_dValue = 9.0;
        playback.InitCharaEffectTemplate(g_Database, 1, 1);
        EXPECT_EQ(&playback.CharaEntry(g_Database), &g_Database.m_CharaEffectsReverse[1]);
        EXPECT_EQ(playback.m_dValue, 9.0);
        EXPECT_EQ(g_Database.m_CharaEffectsReverse[1].m_nParams[1], 1);
    }
}

TEST_F(EffectTemplateTest, ADurationOfZeroGivesAnInfiniteStepWithoutFault)
{
    // A duration of 0 divides 32 by 0, which in double arithmetic gives infinity rather than a
    // trap.
    SetCharaEffect(1, 11, {0, 32, 64, 0, 0});
    cEffectPlayback playback;
    playback.InitCharaEffectTemplate(g_Database, 1, 0);
    EXPECT_TRUE(std::isinf(playback.m_dStep));
    // A duration of -5 with equal ends divides 0 by -30, and that compares equal to 0.0.
    SetCharaEffect(1, 11, {-5, 5, 5, 0, 0});
    playback.InitCharaEffectTemplate(g_Database, 1, 0);
    EXPECT_EQ(playback.m_dStep, 0.0);
    // A screen effect with duration 0 and equal ends divides 0 by 0 and gets NaN.
    SetScreenEffect(1, 9, {0, 3, 3, 0, 0});
    playback.InitScreenEffectTemplate(g_Database, 1, 0);
    EXPECT_TRUE(std::isnan(playback.m_dStep));
    // Here the test expects 1/6, which is the step of a difference of 1 spread over one duration
    // unit.
    SetCharaEffect(1, 11, {1, -2147483647 - 1, 2147483647, 0, 0});   // the difference wraps
    playback.InitCharaEffectTemplate(g_Database, 1, 0);
    EXPECT_EQ(playback.m_dStep, 1.0 / 6.0);
}

TEST_F(EffectTemplateTest, ScreenEffectsByKind)
{
    SetScreenEffect(1, 1, {10, 1, 2, 3, 4});
    cEffectPlayback move;
    move.InitScreenEffectTemplate(g_Database, 1, 1);
    EXPECT_EQ(&move.ScrEntry(g_Database), &g_Database.m_ScrEffectsReverse[1]);
    EXPECT_EQ(move.m_nCounter, 3);   // start and end points swapped
    EXPECT_EQ(move.m_nCounter2, 4);
    EXPECT_EQ(move.m_dStep, 1.0 / 6.0);

    // Wave with duration 10 from 0 to 480: the step is 480 / 60 = 8. Mode 1 starts the value at
    // the far end, 480.
    SetScreenEffect(1, 7, {10, 0, 480, 4, 10});
    cEffectPlayback wave;
    wave.m_nCounter = 3;
    wave.InitScreenEffectTemplate(g_Database, 1, 0);
    EXPECT_EQ(wave.m_dValue, 0.0);
    EXPECT_EQ(wave.m_dStep, 8.0);
    EXPECT_EQ(wave.m_nCounter, 0);
    wave.InitScreenEffectTemplate(g_Database, 1, 1);
    EXPECT_EQ(wave.m_dValue, 480.0);

    SetScreenEffect(1, 2, {10, 4, 4, 0, 0});
    cEffectPlayback shake;
    // The preset 3.0 shows that loading the shake kind clears m_dValue2.
    shake.m_dValue2 = 3.0;
    shake.InitScreenEffectTemplate(g_Database, 1, 1);
    EXPECT_EQ(shake.m_dValue2, 0.0);
    EXPECT_EQ(g_Database.m_ScrEffectsReverse[1].m_nParams[1], 4);
}

namespace {

// The databases and the template lists as a test found them; the tests set entries and build
// the templates as start-up does.
class EffectPlaybackTest : public EffectTemplateTest {
protected:
    // The four template lists are saved after the database and restored before it, in the opposite
    // order.
    void SetUp() override
    {
        EffectTemplateTest::SetUp();
        m_CharaNormal = g_CharaEffectTemplates;
        m_CharaReversed = g_CharaEffectTemplatesReverse;
        m_ScreenNormal = g_ScrEffectTemplates;
        m_ScreenReversed = g_ScrEffectTemplatesReverse;
    }
    void TearDown() override
    {
        g_CharaEffectTemplates = m_CharaNormal;
        g_CharaEffectTemplatesReverse = m_CharaReversed;
        g_ScrEffectTemplates = m_ScreenNormal;
        g_ScrEffectTemplatesReverse = m_ScreenReversed;
        EffectTemplateTest::TearDown();
    }
    // Rebuilds the reverse database lists first and then the working tables, so the templates read
    // the entries the test has just set.
    static void BuildTemplates()
    {
        g_Database.FillReverseLists();
        BuildDatabaseWorkingTables(g_GameStageState);
    }
    // The step on which the effect reports its end (0: not within `limit` steps).
    static int StepsToFinish(cEffectPlayback& playback, int limit = 1000)
    {
        for (int step = 1; step <= limit; ++step)
            if (playback.StepCharaEffect(g_GameStageState)) return step;
        return 0;
    }

    cSafeVector<cEffectPlayback> m_CharaNormal, m_CharaReversed, m_ScreenNormal, m_ScreenReversed;
};

}  // namespace

TEST_F(EffectPlaybackTest, ALinearEffectFinishesOnTheStepItsAccumulatedValuePassesTheEnd)
{
    // The steps were found with IEEE doubles outside the program: how the sum rounds decides
    // between p1 x 6 and p1 x 6 + 1 steps, in both directions alike.
    struct Case {
        int p1, from, to, steps;
    } cases[] = {{5, 0, 32, 31}, {5, 32, 64, 30}, {10, 0, 32, 60}, {10, 32, 64, 61}, {3, 0, 32, 18},
                 // Start and end alike: the value never moves, and the effect lasts p1 x 6 + 1
                 // steps as any effect of that duration may.
                 {5, 16, 16, 31}, {10, 0, 0, 61}, {1, 999, 999, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p1 " << c.p1 << ", " << c.from << " to " << c.to);
        SetCharaEffect(1, 1, {c.p1, c.from, c.to, 0, 0});
        BuildTemplates();
        for (int mode : {0, 1}) {
            cEffectPlayback playback;
            playback.StartCharaEffect(g_GameStageState, 1, mode, 0);
            // Mode 0 starts at the entry's start value and mode 1 at its end value, which is where
            // the reversed leg begins.
            EXPECT_EQ(playback.m_dValue, mode == 0 ? c.from : c.to);
            EXPECT_EQ(StepsToFinish(playback), c.steps) << "mode " << mode;
        }
    }
}

TEST_F(EffectPlaybackTest, ARoundTripTurnsRoundOnceAndThenFinishes)
{
    // Duration 5 from 0 to 32: each leg gives 30 steps that stay within the range, and the value
    // passes the end on step 31.
    SetCharaEffect(1, 1, {5, 0, 32, 0, 0});
    BuildTemplates();
    cEffectPlayback playback;
    playback.StartCharaEffect(g_GameStageState, 1, 2, 0);
    for (int step = 1; step <= 30; ++step) ASSERT_EQ(playback.StepCharaEffect(g_GameStageState), 0);
    // Step 31 passes 32: the restart reports nothing and the reversed leg starts at its start.
    EXPECT_EQ(playback.StepCharaEffect(g_GameStageState), 0);
    EXPECT_EQ(playback.m_bReversed, 1);
    EXPECT_EQ(playback.m_dValue, 32.0);
    EXPECT_EQ(playback.m_nTo, 0);
    int step = 31;
    while (!playback.StepCharaEffect(g_GameStageState) && step < 1000) ++step;
    EXPECT_EQ(step + 1, 62);
    EXPECT_LT(playback.m_dValue, 0.0);   // the value stays past the end
}

TEST_F(EffectPlaybackTest, AnEffectWhoseStartEqualsItsEndPlaysEveryLegOfItsDuration)
{
    SetCharaEffect(1, 1, {5, 16, 16, 0, 0});
    BuildTemplates();
    cEffectPlayback roundTrip;
    roundTrip.StartCharaEffect(g_GameStageState, 1, 2, 0);
    EXPECT_EQ(StepsToFinish(roundTrip), 62);   // 31 a leg, the turn on step 31 reports nothing
    EXPECT_EQ(roundTrip.m_dValue, 16.0);
    cEffectPlayback looping;
    // The same entry with mode 0 and the loop flag set never reports an end within 500 steps.
    looping.StartCharaEffect(g_GameStageState, 1, 0, 1);
    EXPECT_EQ(StepsToFinish(looping, 500), 0);
}

TEST_F(EffectPlaybackTest, LoopingEffectsNeverFinish)
{
    // Duration 1 from 0 to 32 makes each leg 7 steps long. 100 steps hold 14 whole legs (98
    // steps), so the round trip turns 14 times.
    SetCharaEffect(1, 1, {1, 0, 32, 0, 0});
    BuildTemplates();
    for (int mode : {0, 1, 2}) {
        cEffectPlayback playback;
        playback.StartCharaEffect(g_GameStageState, 1, mode, 1);
        int turns = 0;
        for (int step = 0; step < 100; ++step) {
            const int reversed = playback.m_bReversed;
            ASSERT_EQ(playback.StepCharaEffect(g_GameStageState), 0) << "mode " << mode;
            turns += playback.m_bReversed != reversed;
        }
        // Only the round trip changes direction, once a leg of 7 steps.
        EXPECT_EQ(turns, mode == 2 ? 14 : 0) << "mode " << mode;
    }
}

TEST_F(EffectPlaybackTest, TimedEffectsCountToTheirDurationWhateverTheirInterval)
{
    for (int interval : {1, 2, 9999}) {
        // Kind 6 with duration 10 finishes on step 61 (60 steps of 1/6 plus the one that passes
        // 10), whether parameter 2 is 1, 2 or 9999.
        SetCharaEffect(1, 6, {10, interval, 0, 0, 0});
        BuildTemplates();
        cEffectPlayback playback;
        playback.StartCharaEffect(g_GameStageState, 1, 0, 0);
        EXPECT_EQ(StepsToFinish(playback), 61) << "interval " << interval;
    }
}

TEST_F(EffectPlaybackTest, AKindZeroEntryNeverFinishes)
{
    SetCharaEffect(1, 0, {5, 0, 32, 0, 0});
    BuildTemplates();
    cEffectPlayback playback;
    playback.StartCharaEffect(g_GameStageState, 1, 0, 0);
    EXPECT_EQ(StepsToFinish(playback, 500), 0);
}

TEST_F(EffectPlaybackTest, ARestartReloadsTheTemplateButKeepsItsStart)
{
    // Kind 14 of duration 1 is started in mode 2 with looping, and then its counters are dirtied
    // before the restart.
    SetCharaEffect(1, 14, {1, 3, 0, 0, 0});
    BuildTemplates();
    cEffectPlayback playback;
    playback.StartCharaEffect(g_GameStageState, 1, 2, 1);
    playback.m_nCounter = 7;
    playback.m_nToggle = 1;
    playback.m_nReserved = 5;
    playback.RestartCharaEffect(g_GameStageState);
    EXPECT_EQ(playback.m_nId, 1);
    EXPECT_EQ(playback.m_nMode, 2);
    EXPECT_EQ(playback.m_bLoop, 1);
    EXPECT_EQ(playback.m_bReversed, 1);
    EXPECT_EQ(playback.m_nTable, EFFECTTABLE_CHARA_REVERSED);
    EXPECT_EQ(playback.m_nCounter, 0);
    EXPECT_EQ(playback.m_nToggle, 0);
    EXPECT_EQ(playback.m_nReserved, 0);
    EXPECT_EQ(playback.m_dValue, 0.0);
}

TEST_F(EffectPlaybackTest, LoadingATemplateKeepsIdModeLoopAndDirection)
{
    // Kind 11 with duration 10 from 32 to 64 loads a start of 32 and a step of 32 / 60.
    SetCharaEffect(1, 11, {10, 32, 64, 0, 0});
    BuildTemplates();
    cEffectPlayback playback;
    playback.m_nId = 9;
    playback.m_nMode = 2;
    playback.m_bLoop = 1;
    playback.m_bReversed = 1;
    // LoadTemplate fills the entry, value and step from the template and leaves the id, mode, loop
    // and direction set above untouched, even though they differ from the template's.
    playback.LoadTemplate(g_CharaEffectTemplates.At(1));
    EXPECT_EQ(playback.m_nId, 9);
    EXPECT_EQ(playback.m_nMode, 2);
    EXPECT_EQ(playback.m_bLoop, 1);
    EXPECT_EQ(playback.m_bReversed, 1);
    EXPECT_EQ(&playback.CharaEntry(g_Database), &g_Database.m_CharaEffects[1]);
    EXPECT_EQ(playback.m_dValue, 32.0);
    EXPECT_EQ(playback.m_dStep, 32.0 / 60.0);
}

TEST_F(EffectPlaybackTest, ThePlayedEntryIsFoundAgainAfterItsListGrows)
{
    SetCharaEffect(1, 16, {10, 1, 4, 0, 0});
    BuildTemplates();
    cEffectPlayback playback;
    playback.StartCharaEffect(g_GameStageState, 1, 1, 0);
    // A database list that moves to larger storage must not leave the playback behind.
    g_Database.m_CharaEffectsReverse.resize(g_Database.m_CharaEffectsReverse.capacity() * 4 + 64);
    EXPECT_EQ(playback.CharaEntry(g_Database).m_nKind, 16);
    EXPECT_EQ(playback.CharaEntry(g_Database).m_nParams[1], 4);
}

TEST_F(EffectPlaybackTest, AScreenEffectComparesItsTruncatedValue)
{
    // Screen effect and chara effect share kind 9 and one range, so the two ways of testing the
    // end can be set side by side.
    SetScreenEffect(1, 9, {10, 0, 10, 0, 0});
    SetCharaEffect(1, 9, {10, 0, 10, 0, 0});
    BuildTemplates();
    cEffectPlayback screen;
    screen.StartScreenEffect(g_GameStageState, 1, 0, 0);
    // The value is reset to 0 so the count begins from a known start before stepping at 1/6.
    screen.m_dValue = 0.0;
    int step = 1;
    while (!screen.StepScreenEffect(g_GameStageState, 0, 10, 1.0 / 6.0) && step < 1000) ++step;
    EXPECT_EQ(step, 67);   // once the value reaches 11
    cEffectPlayback chara;
    chara.StartCharaEffect(g_GameStageState, 1, 0, 0);
    // The same step on the chara side finishes on step 61, once the untruncated value exceeds 10.
    chara.m_dStep = 1.0 / 6.0;
    EXPECT_EQ(StepsToFinish(chara), 61);   // as soon as the value exceeds 10

    // Falling: finished once the truncated value is below the end.
    cEffectPlayback falling;
    falling.StartScreenEffect(g_GameStageState, 1, 0, 0);
    falling.m_dValue = 2.0;
    EXPECT_EQ(falling.StepScreenEffect(g_GameStageState, 2, 0, 1.5), 0);   // 0.5 truncates to 0
    EXPECT_EQ(falling.StepScreenEffect(g_GameStageState, 2, 0, 1.5), 1);   // -1
}
