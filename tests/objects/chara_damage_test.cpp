/*
 * Tests a chara's damage path on a small stage. Invincibility and per-attacker immunity timers are
 * counted in sub-steps. A body hit turns the attacker's power less the victim's defence into lost
 * HP, raised triggers, an HP gauge timer and knockback. A defeat raises the death trigger, runs
 * one restricted update, adds the score and unlinks targets. The fixture constructor sets the
 * speed and timer settings before each test. Triggers are observed by giving a chara one waiting
 * flow per watched trigger and then reading which of those flows are running.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "data/save_data.h"
#include "data/command_info.h"
#include "data/system_data.h"
#include "objects/chara_lookup.h"
#include "objects/hero.h"
#include "shell/input.h"
#include "tests/stage/small_stage.h"

namespace {

// Two sub-steps per frame; the hero's side is invincible 10 frames after a hit and immune to
// the same attacker for 30, the others 5 and 20.
class CharaDamage : public qbtest::cSmallStageTest {
protected:
    CharaDamage()
    {
        g_StageData.SetSpeedLevel(2);
        g_StageData.m_nHeroInvincible = 10;
        g_StageData.m_nHeroImmunity = 30;
        g_StageData.m_nCharaInvincible = 5;
        g_StageData.m_nCharaImmunity = 20;
        // Score and the marked-trigger switch are globals. Resetting the score here is what lets
        // the cleared-stage test expect exactly 70 after a defeat worth 70.
        g_SaveData.m_nScore = 0;
        g_SystemData.m_bRunMarkedTriggers = 0;
    }

    // Builds a chara from the default template with only its max HP changed and adds it at (1, 1).
    // It returns the stage's own chara, so tests change that instance directly.
    cStageChara& Add(int hp = 100)
    {
        cCharaData definition = CharaTemplate();
        definition.m_nMaxHp = hp;
        return m_Stage.AddChara(1, 1, definition);
    }
    static void AimAt(cChara& aimer, cChara& target)
    {
        aimer.AimAt(&target);
    }
};

// One waiting flow for each trigger a hit or a defeat raises, so that the flows that run tell
// which triggers were raised.
constexpr int kWatchedTriggers[] = {TRIGGER_DAMAGED, TRIGGER_IMPACT, TRIGGER_DEATH};

// Replaces the chara's flows with one record per watched trigger, each holding a single command of
// time 10, in kWatchedTriggers order.
void WatchTriggers(cChara& chara)
{
    chara.m_Def.m_Flows.clear();
    for (int trigger : kWatchedTriggers) {
        cFlowData flow;
        flow.m_nTrigger = static_cast<std::int8_t>(trigger);
        flow.m_Commands.resize(1);
        flow.m_Commands[0].m_nTime = 10;
        chara.m_Def.m_Flows.push_back(flow);
    }
    // Loading builds the running flows from the records just pushed. Without it, RunningFlows
    // would not line up index for index with kWatchedTriggers.
    chara.LoadFlows(chara.m_Def.m_Flows, chara.Direction(), 0, 0);
}

// Returns the watched triggers whose flows are running, in array order.
std::vector<int> RaisedTriggers(const cChara& chara)
{
    std::vector<int> raised;
    // Precondition: the chara's flows were loaded by WatchTriggers, so there are at most three and
    // running flow i belongs to kWatchedTriggers[i].
    for (std::size_t i = 0; i < chara.RunningFlows().size(); ++i)
        if (chara.RunningFlows()[i].m_bRunning) raised.push_back(kWatchedTriggers[i]);
    return raised;
}

// Records what a defeat had done by the time it runs the chara's own update.
class cRecordingChara : public cChara {
public:
    // Stands in for the update that Defeat calls. It stores the restricted flag and snapshots of
    // the raised triggers and the global score at that moment, then returns 0 without running the
    // base update.
    int Update(int restricted) override
    {
        m_Updates.push_back(restricted);
        m_TriggersAtUpdate = RaisedTriggers(*this);
        m_nScoreAtUpdate = g_SaveData.m_nScore;
        return 0;
    }
    std::vector<int> m_Updates;
    std::vector<int> m_TriggersAtUpdate;
    // -1 marks that Update never ran.
    int m_nScoreAtUpdate = -1;
};

TEST_F(CharaDamage, InvincibilityCountsSubStepsWithTheSettingsOfTheObjectKind)
{
    cStageChara& chara = Add();
    chara.StartInvincibility();
    EXPECT_EQ(chara.InvincibleTimer(), 2 * 5);
    // Kind 0 selects the hero side's settings: 10 frames x 2 sub-steps = 20. A stage chara gets 5
    // x 2 = 10.
    m_Player.m_nKind = 0;
    m_Player.StartInvincibility();
    EXPECT_EQ(m_Player.InvincibleTimer(), 2 * 10);

    // After 9 of the 10 sub-steps the timer is 1, so the chara is still invincible. The 10th tick
    // brings it to 0, and a further tick leaves it at 0 instead of going negative.
    for (int i = 0; i < 9; ++i) chara.TickInvincibility();
    EXPECT_TRUE(chara.IsInvincible());
    // While invincible, the chara counts as immune to any serial, even one that was never
    // registered.
    EXPECT_TRUE(chara.IsImmuneTo(12345));
    chara.TickInvincibility();
    EXPECT_FALSE(chara.IsInvincible());
    chara.TickInvincibility();
    EXPECT_EQ(chara.InvincibleTimer(), 0);

    // A script may leave a negative timer: the next step brings it to 0.
    chara.SetInvincibleTimer(-7);
    chara.TickInvincibility();
    EXPECT_EQ(chara.InvincibleTimer(), 0);
}

TEST_F(CharaDamage, TheSameAttackerCanHurtAgainAfterItsOwnEntryRunsOutInSubSteps)
{
    // With chara invincibility set to 0, only the per-attacker entry applies: the chara is not
    // invincible, and it is immune to serial 7 only.
    g_StageData.m_nCharaInvincible = 0;
    cStageChara& chara = Add();
    chara.StartInvincibilityFrom(7);
    EXPECT_FALSE(chara.IsInvincible());
    EXPECT_TRUE(chara.IsImmuneTo(7));
    EXPECT_FALSE(chara.IsImmuneTo(8));
    // 20 frames at 2 sub-steps: 40 sub-steps.
    for (int i = 0; i < 39; ++i) chara.TickInvincibility();
    EXPECT_TRUE(chara.IsImmuneTo(7));
    // The 40th tick expires the entry and removes it from the list, rather than leaving a zeroed
    // entry behind.
    chara.TickInvincibility();
    EXPECT_FALSE(chara.IsImmuneTo(7));
    EXPECT_TRUE(chara.Immunity().Entries().empty());
}

TEST_F(CharaDamage, AnAttackerMayStandTwiceAndEachEntryRunsOutOnItsOwn)
{
    g_StageData.m_nCharaInvincible = 0;
    cStageChara& chara = Add();
    chara.StartInvincibilityFrom(7);
    // After 30 of the first entry's 40 sub-steps, it has 10 left when the same attacker adds a
    // second entry with a full 40.
    for (int i = 0; i < 30; ++i) chara.TickInvincibility();
    chara.StartInvincibilityFrom(7);
    ASSERT_EQ(chara.Immunity().Entries().size(), 2u);
    for (int i = 0; i < 10; ++i) chara.TickInvincibility();
    // The first entry is gone, the second still holds.
    EXPECT_EQ(chara.Immunity().Entries().size(), 1u);
    EXPECT_TRUE(chara.IsImmuneTo(7));
    // The second entry had 30 left after the first ran out, so these ticks end it as well (10 + 30
    // = 40).
    for (int i = 0; i < 30; ++i) chara.TickInvincibility();
    EXPECT_FALSE(chara.IsImmuneTo(7));
}

TEST_F(CharaDamage, ImmunityFollowsTheSerialNotTheAddressOfAnAttackerThatWentAway)
{
    g_StageData.m_nCharaInvincible = 0;
    cStageChara& victim = Add();
    cStageChara& attacker = Add();
    // The serial is read before the attacker is removed. Immunity is keyed on this integer, so it
    // keeps its meaning after the chara is gone.
    const int gone = attacker.m_nSerial;
    victim.StartInvincibilityFrom(gone);
    World().Charas().pop_back();
    // A new chara may be built where the old one was; it is a different attacker.
    cStageChara& next = Add();
    EXPECT_NE(next.m_nSerial, gone);
    EXPECT_FALSE(victim.IsImmuneTo(next.m_nSerial));
    EXPECT_TRUE(victim.IsImmuneTo(gone));
}

TEST_F(CharaDamage, ABodyHitTakesPowerLessDefenceAndRaisesItsTriggers)
{
    // Each row gives the hit inputs, then the expected HP, TakeCharaHit's result (1 only in the
    // lethal row), the HP gauge timer and the victim's raised triggers. The gauge timer is 120
    // where HP changed, except in the lethal row. In the cap row, 1500000 - 999999 = 500001. In
    // the wrap row, INT_MAX - (-10) overflows negative, the damage clamps to 0 and HP stays 100.
    struct Case {
        const char* name;
        int power, defence, impact, invincible, hp;
        int expectedHp, result, gaugeTimer;
        std::vector<int> triggers;
    } cases[] = {
        {"power less defence", 30, 10, 0, 0, 100, 80, 0, 120, {1}},
        {"power 0 hurts nobody, the impact still counts", 0, 0, 3, 0, 100, 100, 0, 0, {2}},
        {"defence above power: no damage, no gauge, still damaged", 5, 9, 0, 0, 100, 100, 0, 0, {1}},
        {"a negative power heals", -10, 50, 0, 0, 50, 60, 0, 120, {1}},
        {"a lethal hit", 150, 0, 2, 0, 100, 0, 1, 0, {1, 2}},
        {"damage is capped at 999999", 2000000000, 0, 0, 0, 1500000, 500001, 0, 120, {1}},
        {"power minus a negative defence wraps, then clamps to 0", INT_MAX, -10, 0, 0, 100, 100, 0, 0, {1}},
        {"an invincible template ignores the loss, not the triggers", 30, 0, 1, 1, 100, 100, 0, 0, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A max HP of 2000000 leaves room for the 1500000 starting HP of the cap row.
        cStageChara& victim = Add(2000000);
        WatchTriggers(victim);
        victim.SetHp(c.hp);
        victim.m_Def.m_nDefence = c.defence;
        victim.m_Def.m_nInvincible = static_cast<BYTE>(c.invincible);
        // A fresh attacker is added for each row so that no earlier row's settings carry over.
        cStageChara& attacker = Add();
        WatchTriggers(attacker);
        attacker.m_Def.m_nBodyAttack = c.power;
        attacker.m_Def.m_nBodyImpact = static_cast<std::int8_t>(c.impact);
        EXPECT_EQ(victim.TakeCharaHit(attacker), c.result);
        EXPECT_EQ(victim.Hp(), c.expectedHp);
        EXPECT_EQ(victim.Gauges().m_HpGauge.nTimer, c.gaugeTimer);
        EXPECT_EQ(RaisedTriggers(victim), c.triggers);
        // A hit raises triggers only on the victim. The attacker's watched flows stay idle.
        EXPECT_TRUE(RaisedTriggers(attacker).empty());
    }
}

TEST_F(CharaDamage, ABodyHitKnocksTheCharaBackAlongTheAttackersMotion)
{
    cStageChara& victim = Add();
    cStageChara& attacker = Add();
    attacker.m_Def.m_nBodyImpact = 4;
    // An attacker moving right gives a positive X knockback speed. With no vertical motion, the Y
    // speed stays 0.
    attacker.SetVelocityX(2);
    victim.TakeCharaHit(attacker);
    EXPECT_EQ(victim.Knockback().bKnocked, 1);
    EXPECT_GT(victim.Knockback().dSpeedX, 0);
    EXPECT_EQ(victim.Knockback().dSpeedY, 0);
}

TEST_F(CharaDamage, DefeatRaisesDiedThenUpdatesOnceRestrictedThenScores)
{
    cRecordingChara chara;
    chara.PlaceIn(World());
    chara.m_nSerial = 42;
    chara.m_Def.m_nScore = 150;
    chara.m_Def.m_nDefeatEffect = 9;
    chara.m_Def.m_nDefeatEffectMode = 2;
    WatchTriggers(chara);
    g_SaveData.m_nScore = 1000;
    // During the single update, which gets restricted = 1, the death trigger is already raised and
    // the score is still 1000. The 150 is added only after that update returns.
    EXPECT_EQ(chara.Defeat(World()), 0);
    EXPECT_EQ(chara.m_Updates, std::vector<int>{1});
    EXPECT_EQ(chara.m_TriggersAtUpdate, std::vector<int>{TRIGGER_DEATH});
    EXPECT_EQ(chara.m_nScoreAtUpdate, 1000);
    EXPECT_EQ(g_SaveData.m_nScore, 1150);
    EXPECT_EQ(chara.Dead(), 1);
    // The defeat effect's id and mode are copied to the draw effect's playback, with looping off.
    EXPECT_EQ(chara.m_DrawEffect.m_EffectPlayback.m_nId, 9);
    EXPECT_EQ(chara.m_DrawEffect.m_EffectPlayback.m_nMode, 2);
    EXPECT_EQ(chara.m_DrawEffect.m_EffectPlayback.m_bLoop, 0);
}

TEST_F(CharaDamage, DefeatScoreSumsWrapThenClamp)
{
    struct Case {
        const char* name;
        int score, defeatScore, expected;
    } cases[] = {
        {"plain sum", 10, 20, 30},
        {"capped at 999999", 999990, 100, 999999},
        {"a negative defeat score stops at 0", 50, -100, 0},
        {"a sum past INT_MAX wraps negative and clamps to 0", INT_MAX, 1, 0},
        {"a script's score above the cap comes down", 5000000, 0, 999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cRecordingChara chara;
        chara.PlaceIn(World());
        chara.m_Def.m_nScore = c.defeatScore;
        g_SaveData.m_nScore = c.score;
        chara.Defeat(World());
        EXPECT_EQ(g_SaveData.m_nScore, c.expected);
    }
}

TEST_F(CharaDamage, DefeatDropsEveryLinkToAndFromTheChara)
{
    cStageChara& defeated = Add();
    cStageChara& aimer = Add();
    AimAt(aimer, defeated);
    // New charas start aimed at the fixture's player. That is why the player's TargetedBy list is
    // checked after the defeat.
    ASSERT_EQ(defeated.Target(), &m_Player);

    // Defeat clears the links in both directions: the aimer's target, the defeated chara's own
    // list of watchers, and its own target.
    EXPECT_EQ(defeated.Defeat(World()), 0);
    EXPECT_EQ(aimer.Target(), nullptr);
    EXPECT_TRUE(defeated.TargetedBy().empty());
    EXPECT_EQ(defeated.Target(), nullptr);
    // The player's list keeps the others in their order.
    for (cChara* chara : m_Player.TargetedBy()) EXPECT_NE(chara, &defeated);
    EXPECT_EQ(defeated.Dead(), 1);
}

TEST_F(CharaDamage, ADefeatOnAClearedStageReturnsAtOnceAndKeepsTheLinks)
{
    cStageChara& defeated = Add();
    cStageChara& aimer = Add();
    AimAt(aimer, defeated);
    defeated.m_Def.m_nScore = 70;
    defeated.m_Def.m_nDefeatEffect = 9;
    World().m_nResult = 1;
    WatchTriggers(defeated);

    // On a cleared stage, Defeat returns 1 after raising the death trigger and adding the score (0
    // + 70). It returns before marking the chara dead, unlinking it or starting the defeat effect.
    EXPECT_EQ(defeated.Defeat(World()), 1);
    EXPECT_EQ(RaisedTriggers(defeated), std::vector<int>{TRIGGER_DEATH});
    EXPECT_EQ(g_SaveData.m_nScore, 70);
    EXPECT_EQ(defeated.Dead(), 0);
    EXPECT_EQ(aimer.Target(), &defeated);
    EXPECT_EQ(defeated.TargetedBy().size(), 1u);
    EXPECT_EQ(defeated.Target(), &m_Player);
    EXPECT_EQ(defeated.m_DrawEffect.m_EffectPlayback.m_nId, 0);
}

TEST_F(CharaDamage, FindCharaBySerialLooksAtThePlayersFirst)
{
    // Player 1 is the fixture's one player.
    ASSERT_EQ(Player.size(), 1u);
    cStageChara& first = Add();
    cStageChara& second = Add();
    // Giving the player the second chara's serial makes the lookup order visible: of the two
    // matches, the player is returned.
    Player.At(0).m_nSerial = second.m_nSerial;
    EXPECT_EQ(FindCharaBySerial(World(), second.m_nSerial), &Player.At(0));
    EXPECT_EQ(FindCharaBySerial(World(), first.m_nSerial), &first);
    // A serial that no chara has yields nullptr.
    EXPECT_EQ(FindCharaBySerial(World(), 99999), nullptr);
}

}  // namespace
