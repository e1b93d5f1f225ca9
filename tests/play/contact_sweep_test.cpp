// The contacts' broad phase over several passes of a crowd that moves, hits and changes its
// layers between them: the same hits in the same order as the walk over every pair, and no
// allocation once its room is made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/command_info.h"
#include "data/move_part.h"
#include "flow/triggers.h"
#include "play/contact_sweep.h"
#include "shell/game_requests.h"
#include "tests/data/allocation_probe.h"
#include "tests/play/contacts_fixture.h"
#include "tests/stage/chara_effects.h"

namespace {

class cSweepNumbers {
public:
    int Below(int n)
    {
        m_nSeed = m_nSeed * 1103515245u + 12345u;
        return static_cast<int>((m_nSeed >> 8) % static_cast<std::uint32_t>(n));
    }

private:
    std::uint32_t m_nSeed = 2024u;
};

class ContactSweep : public ContactsTest {
protected:
    // A crowd of charas over four layers and rows, each 24 x 24.
    void AddCrowd(int count)
    {
        for (int i = 0; i < count; ++i) {
            cStageChara& chara = AddChara(1 + i % 4, m_Numbers.Below(600), 1000, i % 3 == 0 ? 1 : 0);
            Place(chara, chara.m_BodyBox.rect.left, m_Numbers.Below(300));
        }
    }
    static void Place(cChara& chara, double x, double y)
    {
        chara.m_BodyBox.rect = DBLRECT{x, y, x + 23, y + 23};
        chara.m_ShotBox.rect = chara.m_BodyBox.rect;
    }
    // Every chara a step in some direction, a few jumps far.
    void MoveCrowd()
    {
        for (cStageChara& chara : Scene().m_Charas) {
            const DBLRECT& r = chara.m_BodyBox.rect;
            if (m_Numbers.Below(10) == 0) Place(chara, m_Numbers.Below(600), m_Numbers.Below(300));
            else Place(chara, r.left + m_Numbers.Below(9) - 4, r.top + m_Numbers.Below(9) - 4);
        }
    }
    // Shots spread over the crowd, some of them harmless.
    void AddShots(int count)
    {
        for (int i = 0; i < count; ++i) {
            cShot& shot = AddShot(m_Numbers.Below(5), m_Numbers.Below(620), m_Numbers.Below(3) == 0 ? 0 : 1, m_nShotSerial++);
            // Its 16 x 16 hit box anywhere down the stage; the shot stands at y 8.
            shot.SetHitBox(0, m_Numbers.Below(300) - 8, 16, 16);
        }
    }

    // A flow of no commands, started by `trigger`.
    cFlowData& FlowOn(int trigger)
    {
        m_Flows.at(static_cast<std::size_t>(trigger)).m_nTrigger = static_cast<std::int8_t>(trigger);
        return m_Flows.at(static_cast<std::size_t>(trigger));
    }

    cSweepNumbers m_Numbers;
    int m_nShotSerial = 0;
    std::vector<cFlowData> m_Flows = std::vector<cFlowData>(TRIGGER_KINDS);
};

TEST_F(ContactSweep, MeetsThePairsTheFullWalkMeetsPassAfterPassAsTheCrowdMovesAndChanges)
{
    SetBoxes(Hero(), -10000, 0);
    // Each plan is played twice from the same numbers: with the broad phase, then the full walk.
    auto play = [&](bool fullScan) {
        m_Numbers = cSweepNumbers();
        // Charas named by their place among those made by this play.
        const int firstSerial = Scene().m_nCharaSerial;
        AddCrowd(160);
        std::vector<std::string> seen;
        SetContactsFullScan(fullScan);
        for (int pass = 0; pass < 12; ++pass) {
            AddShots(40);
            TakeLog();
            seen.push_back("result " + std::to_string(Scene().ProcessContacts()));
            for (std::string line : TakeLog()) {
                if (const std::size_t at = line.find('#'); at != std::string::npos) {
                    const std::size_t end = line.find(' ', at);
                    const int serial = std::stoi(line.substr(at + 1, end - at - 1));
                    line.replace(at, end - at, "@" + std::to_string(serial - firstSerial));
                }
                seen.push_back(line);
            }
            // Between passes: the crowd moves, a chara leaves, one joins at the front of its
            // layer (as a summon does), the shots go.
            MoveCrowd();
            Scene().UnlinkChara(std::next(Scene().m_Charas.begin(), m_Numbers.Below(static_cast<int>(Scene().m_Charas.size()))));
            cStageChara& joined = AddChara(2, m_Numbers.Below(600), 1000);
            Scene().m_CharaLayers.At(2).pop_back();
            Scene().m_CharaLayers.At(2).push_front(&joined);
            while (!Scene().ShotLists().m_Shots.empty()) Scene().ShotLists().Remove(Scene().ShotLists().m_Shots.front());
        }
        SetContactsFullScan(false);
        for (const cStageChara& chara : Scene().m_Charas) seen.push_back("hp " + std::to_string(chara.Hp()));
        for (auto it = Scene().m_Charas.begin(); it != Scene().m_Charas.end();) it = Scene().UnlinkChara(it);
        return seen;
    };
    const std::vector<std::string> full = play(true);
    int hits = 0;
    for (const std::string& line : full) hits += line == Sound(7);
    EXPECT_GT(hits, 100) << "the crowd hit and was hit";
    const std::vector<std::string> swept = play(false);
    ASSERT_EQ(swept.size(), full.size());
    for (std::size_t i = 0; i < full.size(); ++i) ASSERT_EQ(swept[i], full[i]) << "line " << i;
}

// Unwatched, the broad phase raises a hit trigger in full only on the charas with a flow of
// it: the same flows start, on the same hits, as the full walk starts them.
TEST_F(ContactSweep, StartsTheHitFlowsTheFullWalkStartsWithNoObserverWatching)
{
    SetBoxes(Hero(), -10000, 0);
    SetTriggerObserver(nullptr);
    // Charas with no flow, one on shots, one on charas, one on damage, and both hit triggers.
    const std::vector<std::vector<int>> kFlowSets = {
        {}, {TRIGGER_HIT_SHOT}, {TRIGGER_HIT_CHARA}, {TRIGGER_DAMAGED}, {TRIGGER_ALWAYS, TRIGGER_HIT_CHARA, TRIGGER_HIT_SHOT}};
    auto play = [&](bool fullScan) {
        m_Numbers = cSweepNumbers();
        const int firstSerial = Scene().m_nCharaSerial;
        for (int i = 0; i < 160; ++i) {
            cStageChara& chara = AddChara(1 + i % 4, m_Numbers.Below(600), 1000, i % 3 == 0 ? 1 : 0);
            Place(chara, chara.m_BodyBox.rect.left, m_Numbers.Below(300));
            for (const int trigger : kFlowSets[static_cast<std::size_t>(i) % kFlowSets.size()]) {
                const std::size_t at = chara.RunningFlows().size();
                chara.InsertRunningFlows(at, 1);
                chara.RunningFlows()[at].Bind(&FlowOn(trigger));
            }
        }
        std::vector<std::string> seen;
        SetContactsFullScan(fullScan);
        for (int pass = 0; pass < 8; ++pass) {
            AddShots(40);
            seen.push_back("result " + std::to_string(Scene().ProcessContacts()));
            seen.push_back(std::string("running ") + (Scene().FlowContext().CurChara() ? "a chara" : "none"));
            for (cStageChara& chara : Scene().m_Charas) {
                std::string flows;
                for (cRunningFlow& flow : chara.RunningFlows()) {
                    flows += flow.m_bStartedThisFrame ? 'S' : '-';
                    flow.m_bRunning = 0;
                }
                chara.ResetFlowFrameFlags();
                seen.push_back("@" + std::to_string(chara.m_nSerial - firstSerial) + " hp " + std::to_string(chara.Hp()) + " " + flows);
            }
            MoveCrowd();
            while (!Scene().ShotLists().m_Shots.empty()) Scene().ShotLists().Remove(Scene().ShotLists().m_Shots.front());
        }
        SetContactsFullScan(false);
        for (auto it = Scene().m_Charas.begin(); it != Scene().m_Charas.end();) it = Scene().UnlinkChara(it);
        return seen;
    };
    const std::vector<std::string> full = play(true);
    int started = 0;
    for (const std::string& line : full) started += static_cast<int>(std::count(line.begin(), line.end(), 'S'));
    EXPECT_GT(started, 100) << "hits started flows";
    const std::vector<std::string> swept = play(false);
    ASSERT_EQ(swept.size(), full.size());
    for (std::size_t i = 0; i < full.size(); ++i) ASSERT_EQ(swept[i], full[i]) << "line " << i;
}

// Small scenes in which what one hit runs changes what the pairs after it must do: a defeat or
// an item that gives player 1 a flow the triggers it had cached lacked, a defeat that moves
// player 1 onto the rest of a shot's path or a chara's, and a chara left named as being run,
// which a trigger raised in full lets go. Unwatched, the broad phase must end each scene as the
// full walk does.
// What the broad phase knows of the charas' hit flows holds only while their flows stay as they
// are, pass after pass: a flow loaded between two passes starts on the next pass's touch, both
// in a layer none of whose charas had one and for a chara of a layer that already had one.
TEST_F(ContactSweep, AHitFlowLoadedBetweenPassesStartsOnTheNextPassesTouch)
{
    SetBoxes(Hero(), -10000, 0);
    SetTriggerObserver(nullptr);
    cStageChara& first = AddChara(1, 100, 1000);
    cStageChara& second = AddChara(1, 300, 1000);
    // A harmless shot over the chara at x: true when one of the chara's flows started.
    auto touch = [&](cStageChara& chara, double x) {
        AddShot(0, x, 0, m_nShotSerial++);
        EXPECT_EQ(Scene().ProcessContacts(), 0);
        bool started = false;
        for (cRunningFlow& flow : chara.RunningFlows()) {
            started = started || flow.m_bStartedThisFrame;
            flow.m_bRunning = 0;
        }
        chara.ResetFlowFrameFlags();
        while (!Scene().ShotLists().m_Shots.empty()) Scene().ShotLists().Remove(Scene().ShotLists().m_Shots.front());
        return started;
    };
    cSafeVector<cFlowData> onShot(1);
    onShot[0].m_nTrigger = TRIGGER_HIT_SHOT;
    EXPECT_FALSE(touch(first, 100)) << "no flow yet";
    EXPECT_FALSE(touch(second, 300)) << "no flow yet";
    first.LoadFlows(onShot, first.Direction(), 1, -1);
    EXPECT_TRUE(touch(first, 100)) << "the layer had no hit flow before";
    EXPECT_FALSE(touch(second, 300)) << "the other chara has none";
    second.LoadFlows(onShot, second.Direction(), 1, -1);
    EXPECT_TRUE(touch(second, 300)) << "the chara had no hit flow before";
    first.RemoveFlow(0);
    EXPECT_FALSE(touch(first, 100)) << "its flow is gone";
    EXPECT_TRUE(touch(second, 300));
}

TEST_F(ContactSweep, EndsEachSceneAsTheFullWalkWhereAHitChangesWhatThePairsAfterItDo)
{
    // Defeats show the chara effect 0, none.
    qbtest::cCharaEffects effects;
    effects.Set(0, 0, {});
    constexpr int kFlowsAdd = 0;
    constexpr int kWarp = 5;
    constexpr int kRight = 3;
    // Item actions: player 1 gets a flow of no commands on `trigger`; player 1 moves `blocks`
    // blocks to the right.
    auto flowFor = [](int trigger) {
        cCommandData action;
        action.m_bItemAction = 1;
        action.m_nKind = ITEMACTION_CHANGE_FLOWS;
        action.m_Params.assign(2, 0);
        action.m_Params.At(0) = kFlowsAdd;
        cFlowData flow;
        flow.m_nTrigger = static_cast<std::int8_t>(trigger);
        action.m_Flows.push_back(flow);
        return action;
    };
    auto warp = [](int blocks) {
        cCommandData action;
        action.m_bItemAction = 1;
        action.m_nKind = kWarp;
        action.m_Params.assign(static_cast<std::size_t>(g_ItemActionInfo[kWarp].count), 0);
        cEdMove::Create(action.m_pMove);
        action.m_pMove->m_nMode = 0;
        action.m_pMove->m_nDirection = kRight;
        action.m_pMove->m_nDistance = static_cast<std::int16_t>(blocks);
        return action;
    };
    auto holding = [](cStageChara& chara, const cCommandData& action) -> cStageChara& {
        chara.m_HeldItem.Activate(chara.m_HeldItem.OnScreen());
        chara.m_HeldItem.ChangeImage(chara.m_HeldItem.ImageKind(), 1);
        chara.m_HeldItem.m_Def.m_Actions.push_back(action);
        return chara;
    };
    // Player 1's boxes follow its moves.
    auto followingBoxes = [this] {
        for (HITBOX* box : {&Hero().m_BodyBox, &Hero().m_ShotBox}) box->nWidth = box->nHeight = 32;
    };
    // Player 1 moved from layer 0 to the end of `layer`.
    auto heroLast = [this](int layer) {
        Scene().m_CharaLayers.At(0).remove(&Hero());
        Scene().m_CharaLayers.At(layer).push_back(&Hero());
    };
    struct Case {
        const char* name;
        std::function<void()> build;
        std::string shows;   // a line the full walk's record holds
    };
    const Case cases[] = {
        {"a defeat by a shot gives player 1 a flow on shot hits, which the next shot starts",
         [&] {
             AddShot(2, 0, 0, 1);                                            // harmless, on player 1
             holding(AddChara(1, 100, 1), flowFor(TRIGGER_HIT_SHOT));
             AddShot(2, 100, 5, 2);                                          // defeats the chara
             AddShot(3, 0, 0, 3);                                            // harmless, on player 1
         },
         "@hero hp 10 x 0 S"},
        {"a defeat by a touch gives player 1 a flow on chara hits, which the next chara starts",
         [&] {
             Hero().m_Def.m_nBodyAttack = 5;
             holding(AddChara(1, 10, 1), flowFor(TRIGGER_HIT_CHARA));
             AddChara(2, 20, 1000);
         },
         "@hero hp 10 x 0 S"},
        {"an item a shot gives adds player 1 a flow on shot hits, which the next shot starts",
         [&] {
             cItemData item = ItemTemplate();
             item.m_Actions.push_back(flowFor(TRIGGER_HIT_SHOT));
             g_CommonPalette.m_Items.assign(2, item);
             AddShot(2, 0, 0, 1);
             AddChara(1, 100, 1000);
             AddShot(2, 100, 5, 2, ItemGivingSettings());
             AddShot(3, 0, 0, 3);
         },
         "@hero hp 10 x 0 S"},
        {"an item a shot gives adds player 1 a flow on shot hits, which a later shot of the layer starts",
         [&] {
             cItemData item = ItemTemplate();
             item.m_Actions.push_back(flowFor(TRIGGER_HIT_SHOT));
             g_CommonPalette.m_Items.assign(2, item);
             AddChara(0, 100, 1000);                                         // beside player 1
             AddShot(2, 100, 5, 1, ItemGivingSettings());
             AddShot(2, 0, 0, 2);                                            // harmless, on player 1
         },
         "@hero hp 10 x 0 S"},
        {"a chara left named as being run when the pass begins",
         [&] {
             cStageChara& named = AddChara(2, 300, 1000);
             AddChara(1, 100, 1000);
             AddShot(2, 100, 0, 1);                                          // harmless
             Scene().FlowContext().RunChara(&named);
         },
         "running none"},
        // Inside the playfield, where a warp may land: player 1 at (352, 352) goes to 448.
        {"a defeat by a shot moves player 1, after it in the layer, onto the shot's path",
         [&] {
             m_Stage.BuildBlockGrid();
             SetBoxes(Hero(), 352, 352);
             followingBoxes();
             SetBoxes(holding(AddChara(1, 0, 1), warp(6)), 440, 352);
             heroLast(1);
             cShot& shot = AddShot(2, 448, 1, 1);
             shot.m_dY = 360;
             shot.m_dBottom = 375;
             shot.SetHitBox(0, 0, 16, 16);
         },
         "@hero hp 9 x 448"},
        {"a defeat by a touch moves player 1 onto a chara it had not met",
         [&] {
             m_Stage.BuildBlockGrid();
             SetBoxes(Hero(), 352, 352);
             followingBoxes();
             Hero().m_Def.m_nBodyAttack = 5;
             SetBoxes(holding(AddChara(1, 0, 1), warp(6)), 362, 352);
             SetBoxes(AddChara(1, 0, 1000), 460, 352);
         },
         "@1 hp 100 x 460"},
    };
    for (const Case& c : cases) {
        auto play = [&](bool fullScan) {
            const cHero saved = Hero();
            SetTriggerObserver(nullptr);
            const int firstSerial = Scene().m_nCharaSerial;
            c.build();
            TakeLog();
            SetContactsFullScan(fullScan);
            std::vector<std::string> seen{"result " + std::to_string(Scene().ProcessContacts())};
            SetContactsFullScan(false);
            seen.push_back(std::string("running ") + (Scene().FlowContext().CurChara() ? "a chara" : "none"));
            for (const std::string& line : TakeLog()) seen.push_back(line);
            auto describe = [&](const cChara& chara, const std::string& name) {
                std::string line = name + " hp " + std::to_string(chara.Hp()) + " x " + std::to_string(static_cast<int>(chara.m_dX));
                if (!chara.RunningFlows().empty()) line += ' ';
                for (const cRunningFlow& flow : chara.RunningFlows()) line += flow.m_bStartedThisFrame ? 'S' : '-';
                seen.push_back(line);
            };
            describe(Hero(), "@hero");
            for (const cStageChara& chara : Scene().m_Charas) describe(chara, "@" + std::to_string(chara.m_nSerial - firstSerial));
            // Back to the fixture's scene: player 1 alone on layer 0, no shots, nothing run.
            for (auto it = Scene().m_Charas.begin(); it != Scene().m_Charas.end();) it = Scene().UnlinkChara(it);
            while (!Scene().ShotLists().m_Shots.empty()) Scene().ShotLists().Remove(Scene().ShotLists().m_Shots.front());
            for (cSafeList<cChara*>& layer : Scene().m_CharaLayers) layer.clear();
            Hero() = saved;
            Hero().RebindRunningFlows();
            Scene().m_CharaLayers.At(0).push_back(&Hero());
            Scene().FlowContext().EndRun();
            return seen;
        };
        const std::vector<std::string> full = play(true);
        EXPECT_THAT(full, ::testing::Contains(c.shows)) << c.name << ": the scene does what it is for";
        EXPECT_EQ(play(false), full) << c.name;
    }
}

TEST_F(ContactSweep, APassAllocatesNothingOnceTheSweepsAndImmunitiesHaveTheirRoom)
{
    SetBoxes(Hero(), -10000, 0);
    // A dense crowd in which every chara hurts on touch: a chara meets several new attackers a
    // pass, each leaving an immunity that lasts thirty sub-steps.
    for (int i = 0; i < 200; ++i) {
        cStageChara& chara = AddChara(1 + i % 4, m_Numbers.Below(200), 1000000, 1);
        Place(chara, chara.m_BodyBox.rect.left, m_Numbers.Below(100));
    }
    AddShots(300);
    // The sub-step's start, where the charas' immunities run down and make their room.
    auto nextSubStep = [&] {
        for (cStageChara& chara : Scene().m_Charas) chara.TickInvincibility();
        MoveCrowd();
    };
    // The first passes make the sweeps' room and let the immunity lists grow to their size.
    for (int pass = 0; pass < 10; ++pass) {
        ASSERT_EQ(Scene().ProcessContacts(), 0);
        nextSubStep();
    }
    // The fixture's log would allocate its lines.
    SetTriggerObserver(nullptr);
    SetRequestObserver(nullptr);
    auto hpLeft = [&] {
        long long hp = 0;
        for (const cStageChara& chara : Scene().m_Charas) hp += chara.Hp();
        return hp;
    };
    long long hits = 0;
    std::size_t allocated = 0;
    for (int pass = 0; pass < 40; ++pass) {
        const long long before = hpLeft();
        {
            qbtest::cAllocationProbe probe;
            ASSERT_EQ(Scene().ProcessContacts(), 0);
            allocated += probe.Total();
        }
        hits += before - hpLeft();
        nextSubStep();
    }
    EXPECT_GT(hits, 1000) << "the passes hit";
    EXPECT_EQ(allocated, 0u);
}

}  // namespace
