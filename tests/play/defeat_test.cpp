/*
 * Tests how the play scene handles defeats and item pickups through OnCharaDefeated,
 * CheckPlayerHp, TouchItems and ProcessContacts. Each test builds charas, items or shots in the
 * contacts fixture and calls TakeLog first to empty the fixture's log. It then checks the touch
 * and sound entries logged, the return value and the scene's state. The return values traced here
 * are: OnCharaDefeated gives 0 for a chara, 1 for a chara after a clear and 2 for the hero;
 * CheckPlayerHp and TouchItems give nonzero when the frame must end.
 */
#include <gtest/gtest.h>

#include "tests/play/contacts_fixture.h"

namespace {

using Log = std::vector<std::string>;

// These are the sound numbers the log shows for player 1's death, for a chara's death shown by the
// defeat display, and for a defeat that lands once the stage result is a clear.
constexpr int kPlayerDeath = 8;
constexpr int kDefeatCharaDeath = 9;
constexpr int kDefeatStageClear = 14;
// A database sound n is asked for as entry n + 16.
constexpr int kItemSound = 5;
// With kItemSound at 5, the log shows the item's sound as entry 21.
constexpr int kItemSoundEntry = kItemSound + 16;

// Adds items, with set bounds, on top of the contacts fixture. Each item is tested against the
// hero's item box.
class Defeats : public ContactsTest {
protected:
    // An active item of `mode` with a picture and a sound, its bounds the 32 x 32 square at x.
    cItem& AddItem(int mode, double x)
    {
        cItem& item = Scene().m_Items.emplace_back();
        qbtest::PlaceInRunningStage(item);
        // The serial follows the item count, so the first item added is 1 and the second is 2.
        // IsNewItem later looks items up by this serial.
        item.m_nSerial = static_cast<int>(Scene().m_Items.size());
        item.Activate(item.OnScreen());
        item.ChangeImage(item.ImageKind(), 1);
        item.m_Def.m_nPickupMode = static_cast<BYTE>(mode);
        item.m_Def.m_nSound = kItemSound;
        MoveItem(item, x);
        return item;
    }
    static void MoveItem(cItem& item, double x)
    {
        // Bounds are inclusive: x = 10 spans 10 to 41, which overlaps the hero's item box at 0 to
        // 31, while x = 100 does not.
        item.m_dX = x;
        item.m_dRight = x + 31;
        item.m_dY = 0;
        item.m_dBottom = 31;
    }
    void SetUpHeroItemBox() { Hero().m_ItemBox.rect = DBLRECT{0, 0, 31, 31}; }
};

TEST_F(Defeats, OnCharaDefeatedTurnsADefeatIntoNothingAClearOrThePlayersDeath)
{
    struct Case {
        const char* name;
        bool hero;
        int cleared;          // the stage result before the defeat
        int result;
        int state;
        Log log;
    };
    // A cleared stage moves the state to PLAYSTATE_CLEAR and adds the clear sound. The hero's
    // defeat also plays the death sound before its touch entry.
    const Case cases[] = {
        {"a chara", false, 0, 0, -1, {"T3 #0 hp0"}},
        {"a chara after the clear", false, 1, 1, PLAYSTATE_CLEAR, {"T3 #0 hp0", Sound(kDefeatStageClear)}},
        {"the hero", true, 0, 2, -1, {Sound(kPlayerDeath), "T3 #1000 hp0"}},
        {"the hero after the clear", true, 1, 2, PLAYSTATE_CLEAR,
         {Sound(kPlayerDeath), "T3 #1000 hp0", Sound(kDefeatStageClear)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene().m_nResult = c.cleared;
        Scene().m_nState = -1;
        Scene().m_StageClear.m_bClearBegun = 0;
        Hero().SetDead(0);
        Hero().SetHp(0);
        cStageChara& chara = AddChara(1, 200, 0);
        const int serial = chara.m_nSerial;
        TakeLog();
        cChara& defeated = c.hero ? static_cast<cChara&>(Hero()) : chara;
        EXPECT_EQ(Scene().OnCharaDefeated(defeated), c.result);
        Log expected = c.log;
        // The chara's serial is only known once it is added, so the expected entry is rebuilt with
        // it. The hero always logs as #1000.
        if (!c.hero) expected[0] = "T3 #" + std::to_string(serial) + " hp0";
        EXPECT_EQ(TakeLog(), expected);
        EXPECT_EQ(Scene().m_nState, c.state);
        EXPECT_EQ(defeated.Dead(), c.cleared ? 0 : 1) << "a defeat after the clear keeps the chara as it is";
        // Each round removes the chara it added, so the next case starts with no charas.
        Scene().UnlinkChara(std::prev(Scene().m_Charas.end()));
    }
}

TEST_F(Defeats, ADefeatedCharaGivesItsItemToPlayerOneAndIsNotDefeatedTwice)
{
    cStageChara& chara = AddChara(1, 200, 0);
    chara.m_HeldItem.Activate(chara.m_HeldItem.OnScreen());
    chara.m_HeldItem.ChangeImage(chara.m_HeldItem.ImageKind(), 1);
    chara.m_HeldItem.m_Def.m_nSound = kItemSound;
    EXPECT_EQ(Scene().OnCharaDefeated(chara), 0);
    EXPECT_EQ(TakeLog(), (Log{"T3 #0 hp0", Sound(kItemSoundEntry)}));
    // The second call logs nothing, so neither the item nor the defeat is given twice.
    EXPECT_EQ(Scene().OnCharaDefeated(chara), 0);
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(Defeats, CheckPlayerHpEndsTheFrameWhenPlayerOnesHpIsGoneEvenWithoutAClear)
{
    for (int cleared : {0, 1}) {
        SCOPED_TRACE(cleared);
        Scene().m_nResult = cleared;
        Scene().m_nState = -1;
        Scene().m_StageClear.m_bClearBegun = 0;
        Hero().SetDead(0);
        Hero().SetHp(0);
        EXPECT_EQ(Scene().CheckPlayerHp(), 1);
        Log expected{Sound(kPlayerDeath), "T3 #1000 hp0"};
        if (cleared) expected.push_back(Sound(kDefeatStageClear));
        EXPECT_EQ(TakeLog(), expected);
        EXPECT_EQ(Scene().m_nState, cleared ? PLAYSTATE_CLEAR : -1);
        // After a clear the state is already PLAYSTATE_CLEAR, so the second check is only made
        // without one.
        if (cleared) continue;
        // A player already dying is not defeated again.
        EXPECT_EQ(Scene().CheckPlayerHp(), 1);
        EXPECT_EQ(TakeLog(), Log{});
    }
}

TEST_F(Defeats, CheckPlayerHpDefeatsCharasWithoutHpAndKeepsOrRemovesThemByTheDefeatDisplaySwitch)
{
    struct Case {
        const char* name;
        int display;
        int cleared;
        int result;
        Log log;
        std::vector<int> left;
    };
    // Chara 0 asked to be removed, chara 1 has no HP left, chara 2 has.
    const Case cases[] = {
        {"shown", 1, 0, 0, {"T3 #1 hp0", Sound(kDefeatCharaDeath)}, {1, 2}},
        {"removed at once", 0, 0, 0, {"T3 #1 hp0"}, {2}},
        {"clearing, shown", 1, 1, 1, {"T3 #1 hp0", Sound(kDefeatStageClear)}, {2}},
        {"clearing, removed", 0, 1, 1, {"T3 #1 hp0", Sound(kDefeatStageClear)}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_SystemData.m_bHitCheckSwitch = c.display;
        Scene().m_nResult = c.cleared;
        Scene().m_StageClear.m_bClearBegun = 0;
        // Resetting the counter gives the three charas serials 0, 1 and 2, which are the numbers
        // in each case's list of charas left.
        Scene().m_nCharaSerial = 0;
        cStageChara& removed = AddChara(1, 200, 10);
        removed.RequestRemoval();
        AddChara(1, 300, 0);
        AddChara(1, 400, 10);
        TakeLog();
        EXPECT_EQ(Scene().CheckPlayerHp(), c.result);
        EXPECT_EQ(TakeLog(), c.log);
        std::vector<int> left;
        for (const cStageChara& chara : Scene().m_Charas) left.push_back(chara.m_nSerial);
        EXPECT_EQ(left, c.left);
        // Shown, it stays dead and silent: its death sound played once.
        EXPECT_EQ(Scene().CheckPlayerHp(), 0);
        EXPECT_EQ(TakeLog(), Log{});
        while (!Scene().m_Charas.empty()) Scene().UnlinkChara(Scene().m_Charas.begin());
    }
}

TEST_F(Defeats, TouchItemsTakesAnItemOnceAgainAfterSteppingOffOrNeverByItsMode)
{
    SetUpHeroItemBox();
    cItem& once = AddItem(0, 0);
    cItem& again = AddItem(1, 10);
    AddItem(2, 20);
    const int againSerial = again.m_nSerial;
    (void)once;
    const std::string touch = "T8 #1000 hp10";
    EXPECT_EQ(Scene().TouchItems(Hero()), 0);
    // Only the items of modes 0 and 1 log a touch with a sound. The mode-2 item logs nothing.
    EXPECT_EQ(TakeLog(), (Log{touch, Sound(kItemSoundEntry), touch, Sound(kItemSoundEntry)}));
    EXPECT_EQ(Scene().m_Items.size(), 2u) << "the item taken once is gone";
    // Still touching: the item taken every time waits for the hero to step off.
    EXPECT_EQ(Scene().TouchItems(Hero()), 0);
    // The mode-1 item logs a touch with no sound while the hero has not stepped off it.
    EXPECT_EQ(TakeLog(), Log{touch});
    // The mode-0 item is gone, so the front item is now the mode-1 item. Moving it to x = 100 ends
    // the contact and marks it new again.
    MoveItem(Scene().m_Items.front(), 100);
    EXPECT_EQ(Scene().TouchItems(Hero()), 0);
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(Hero().IsNewItem(againSerial), 1);
    MoveItem(Scene().m_Items.front(), 10);
    EXPECT_EQ(Scene().TouchItems(Hero()), 0);
    EXPECT_EQ(TakeLog(), (Log{touch, Sound(kItemSoundEntry)}));
}

TEST_F(Defeats, AnItemThatEndsThePlayerEndsTouchItemsAfterItIsRemoved)
{
    SetUpHeroItemBox();
    Hero().SetHp(0);
    AddItem(0, 0);
    AddItem(0, 0);
    // The first item ends the player with no HP left, so TouchItems returns 2 before it reaches
    // the second item, which stays in the list.
    EXPECT_EQ(Scene().TouchItems(Hero()), 2);
    EXPECT_EQ(TakeLog(), (Log{"T8 #1000 hp0", Sound(kItemSoundEntry)}));
    EXPECT_EQ(Scene().m_Items.size(), 1u);
}

TEST_F(Defeats, AShotCarryingAnItemGivesItToPlayerOneOnAHit)
{
    cItemData item;
    item.Reset();
    item.m_nImageNumber = 1;
    item.m_nSound = kItemSound;
    // The palette holds two copies of this item, each with a picture and the item sound.
    g_CommonPalette.m_Items.assign(2, item);
    AddChara(1, 200, 10);
    AddShot(0, 200, 0, 1, ItemGivingSettings());
    EXPECT_EQ(Scene().ProcessContacts(), 0);
    EXPECT_EQ(TakeLog(), (Log{"T7 #0 hp10", Sound(7), Sound(kItemSoundEntry)}));
    // The shot that hit the chara is gone after the contact pass.
    EXPECT_TRUE(ShotSerials().empty());
}

}  // namespace
