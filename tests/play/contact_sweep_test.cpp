// The contacts' broad phase over several passes of a crowd that moves, hits and changes its
// layers between them: the same hits in the same order as the walk over every pair, and no
// allocation once its room is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "flow/triggers.h"
#include "play/contact_sweep.h"
#include "shell/game_requests.h"
#include "tests/data/allocation_probe.h"
#include "tests/play/contacts_fixture.h"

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
            shot.m_HitRect.top = m_Numbers.Below(300);
            shot.m_HitRect.bottom = shot.m_HitRect.top + 15;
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
            while (!Scene().m_ShotLists.m_Shots.empty()) Scene().m_ShotLists.Remove(Scene().m_ShotLists.m_Shots.front());
        }
        SetContactsFullScan(false);
        for (const cStageChara& chara : Scene().m_Charas) seen.push_back("hp " + std::to_string(chara.m_nHp));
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
                chara.m_RunningFlows.push_back(cRunningFlow());
                chara.m_RunningFlows.back().m_lpFlow = &FlowOn(trigger);
            }
        }
        std::vector<std::string> seen;
        SetContactsFullScan(fullScan);
        for (int pass = 0; pass < 8; ++pass) {
            AddShots(40);
            seen.push_back("result " + std::to_string(Scene().ProcessContacts()));
            seen.push_back(std::string("running ") + (Scene().CurChara() ? "a chara" : "none"));
            for (cStageChara& chara : Scene().m_Charas) {
                std::string flows;
                for (cRunningFlow& flow : chara.m_RunningFlows) {
                    flows += flow.m_bStartedThisFrame ? 'S' : '-';
                    flow.m_bRunning = 0;
                }
                chara.ResetFlowFrameFlags();
                seen.push_back("@" + std::to_string(chara.m_nSerial - firstSerial) + " hp " + std::to_string(chara.m_nHp) + " " + flows);
            }
            MoveCrowd();
            while (!Scene().m_ShotLists.m_Shots.empty()) Scene().m_ShotLists.Remove(Scene().m_ShotLists.m_Shots.front());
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
        for (const cStageChara& chara : Scene().m_Charas) hp += chara.m_nHp;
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
