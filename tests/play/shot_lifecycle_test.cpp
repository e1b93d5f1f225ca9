#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "data/command_data.h"
#include "data/command_info.h"
#include "data/stage_data.h"
#include "objects/shot.h"
#include "objects/spawn_param.h"
#include "objects/trajectory.h"
#include "play/play_frame_steps.h"
#include "tests/data/allocation_probe.h"
#include "tests/play/contacts_fixture.h"

namespace {

// Shots and swords whose charas go away, run under the sanitizers: nothing may read a chara
// after it is gone.
class ShotLifecycle : public ContactsTest {
protected:
    cShot& FireHoming(cChara& owner, cChara& target)
    {
        cEdShot def;
        def.m_nTrajectory = kTrajectoryHomeTarget;
        def.m_nTrajectoryParams[1] = 999;
        def.m_nSpeed = 20;
        owner.AimAt(&target);
        SPAWNPARAM spawn;
        spawn.vx = spawn.speed = 2;
        spawn.x = spawn.y = 400;
        cShot shot;
        shot.InitFromTemplate(Scene().ShotLists().m_nShotSerial++, owner, kShotObjectShot, def, spawn);
        return Scene().ShotLists().Append(shot);
    }
};

// A crowd's shots share one copy of the shots' animation: a shot copied into the list asks the
// heap for its hit list's room alone, not for patterns of its own, and plays as before.
TEST_F(ShotLifecycle, AShotCopiedIntoTheListAllocatesNoAnimation)
{
    cStageChara& owner = AddChara(2, 0, 10);
    SPAWNPARAM spawn;
    spawn.vx = spawn.speed = 2;
    spawn.x = spawn.y = 400;
    cEdShot def;
    cShot shot;
    shot.InitFromTemplate(Scene().ShotLists().m_nShotSerial++, owner, kShotObjectShot, def, spawn);
    std::size_t allocations = 0;
    {
        qbtest::cAllocationProbe probe;
        const cShot copy(shot);
        allocations = probe.Count();
    }
    EXPECT_EQ(allocations, 1u);
    cShot& listed = Scene().ShotLists().Append(shot);
    std::vector<int> frames;
    for (int i = 0; i < 20; ++i) frames.push_back(listed.m_Animator.Tick());
    EXPECT_EQ(frames[6], 0);
    EXPECT_EQ(frames[7], 1) << "eight ticks a frame, looped";
    EXPECT_EQ(frames[16], 0);
}

TEST_F(ShotLifecycle, AHomingShotLosesItsTargetWhicheverWayTheTargetLeaves)
{
    enum { LIFETIME, OUT_OF_AREA, UNLINK_ALL } paths[] = {LIFETIME, OUT_OF_AREA, UNLINK_ALL};
    for (auto path : paths) {
        cStageChara& owner = AddChara(2, 0, 10);
        cStageChara& target = AddChara(3, 100, 10);
        cShot& shot = FireHoming(owner, target);
        ASSERT_EQ(shot.Target(), &target);
        switch (path) {
        case LIFETIME:
        case UNLINK_ALL:
            for (auto it = Scene().m_Charas.begin(); it != Scene().m_Charas.end();) {
                if (&*it == &target || path == UNLINK_ALL) it = Scene().UnlinkChara(it);
                else ++it;
            }
            break;
        case OUT_OF_AREA:
            Scene().m_bOutRuleChara = 1;
            g_StageData.m_OutOfRange[0].m_bLeft = 1;
            target.m_dX = target.m_dRight = -5000;
            target.Activate(0);
            RemoveOutOfAreaObjects(Scene());
            break;
        }
        EXPECT_EQ(shot.Target(), nullptr) << path;
        for (int step = 0; step < 5; ++step) MoveShots(Scene(), 2);
        Scene().ShotLists().Reset(kObjectLayers);
        Scene().m_Charas.clear();
        for (auto& layer : Scene().m_CharaLayers) layer.clear();
    }
}

// The hero outlives the scene: nothing of the scene's charas may stay in it, neither a chara
// that aimed at the hero nor the chara the hero aimed at. (The sanitizers catch a chara or
// shot of the scene read while the scene goes.)
TEST_F(ShotLifecycle, ASceneDeletedWithShotsAimedAtItsCharasLeavesNothingBehind)
{
    cStageChara& owner = AddChara(2, 0, 10);
    cStageChara& target = AddChara(3, 100, 10);
    cStageChara& watcher = AddChara(3, 200, 10);
    FireHoming(owner, target);
    FireHoming(target, owner);
    FireHoming(watcher, Hero());
    FireHoming(Hero(), target);
    ASSERT_EQ(Hero().Target(), &target);
    ASSERT_EQ(std::vector<cChara*>(Hero().TargetedBy().begin(), Hero().TargetedBy().end()), std::vector<cChara*>{&watcher});
    m_Stage.NewScene();
    EXPECT_EQ(Hero().Target(), nullptr) << "the hero still aims at a chara of the deleted scene";
    EXPECT_TRUE(Hero().TargetedBy().empty()) << "the hero still lists a chara of the deleted scene as aiming at it";
}

TEST_F(ShotLifecycle, ASwordWhoseOwnerGoesAwayEndsAtItsNextUpdate)
{
    g_Database.m_SwordTypes.resize(1);
    g_Database.m_SwordTypes[0].SetDefaults();
    g_Database.m_SwordTypes[0].m_Frames[0].m_nWidth = 20;
    g_Database.m_SwordTypes[0].m_Frames[0].m_nHeight = 8;
    cStageChara& owner = AddChara(2, 0, 10);
    cEdShot def;
    SPAWNPARAM spawn;
    cShot sword;
    sword.InitFromTemplate(7, owner, kShotObjectSword, def, spawn);
    Scene().ShotLists().Append(sword);
    MoveShots(Scene(), 2);
    ASSERT_EQ(ShotSerials(), std::vector<int>{7});
    Scene().UnlinkChara(std::prev(Scene().m_Charas.end()));
    MoveShots(Scene(), 2);
    EXPECT_TRUE(ShotSerials().empty());
    EXPECT_TRUE(Scene().ShotLists().m_ShotLayers.At(2).empty());
}

// A sub-step's activation reaches the shots through their flight: each shot listed at the
// activation is active and tested against the camera as it stood then, though the camera moved
// before the flight; a shot fired in between waits for the next activation. A sub-step that ends
// before its flight activates them all the same.
TEST_F(ShotLifecycle, TheShotsOfAnActivationAreTestedAgainstItsCameraWhetherOrNotTheFlightComes)
{
    for (bool flight : {true, false}) {
        Scene().ShotLists().Reset(kObjectLayers);
        cShot& seen = AddShot(1, 100, 0, 1);
        cShot& away = AddShot(1, 1000, 0, 2);
        Scene().ScrollX().m_dPos = 0;
        Scene().ScrollY().m_dPos = 0;
        Scene().UpdateActivationBeforeFlight();
        // The camera moves on, so that only the second shot would be in view, and a chara fires.
        Scene().ScrollX().m_dPos = 800;
        cShot& late = AddShot(1, 900, 0, 3);
        for (cShot* shot : {&seen, &away, &late}) shot->Deactivate();
        if (flight) MoveShots(Scene(), 2);
        else Scene().ShotLists().FinishActivation();
        EXPECT_EQ(seen.Active(), 1) << flight;
        EXPECT_EQ(seen.OnScreen(), 1) << flight;
        EXPECT_EQ(away.Active(), 1) << flight;
        EXPECT_EQ(away.OnScreen(), 0) << flight;
        EXPECT_EQ(late.Active(), 0) << flight;
        EXPECT_EQ(late.OnScreen(), 0) << flight;
    }
}

TEST_F(ShotLifecycle, ShotsFiredByADeathDuringTheContactsAreWalkedInThatPass)
{
    // A chara of layer 2 fires three shots of layer 0 at its death; a shot of the hero's layer
    // kills it.
    cStageChara& victim = AddChara(2, 0, 1);
    cCommandData fire;
    fire.m_nKind = COMMAND_SHOT;
    fire.m_nTime = 1;
    cEdShot::Create(fire.m_pShot);
    fire.m_pShot->m_nFormationCount = 3;
    fire.m_pShot->m_nFormation = 2;
    fire.m_pShot->m_nFormationParams[0] = 30;
    fire.m_pShot->m_bOwnersForce = 0;
    fire.m_pShot->m_nForce = 0;
    cFlowData death;
    death.m_nTrigger = TRIGGER_DEATH;
    death.m_Commands.push_back(fire);
    victim.m_Def.m_Flows.clear();
    victim.m_Def.m_Flows.push_back(death);
    victim.LoadFlows(victim.m_Def.m_Flows, victim.Direction(), 0, 0);
    AddShot(0, 8, 5, 900);
    Scene().ProcessContacts();
    EXPECT_EQ(Scene().ShotLists().m_Shots.size(), 3u);
}

// The largest volley a template allows (127 shots in 256 runs), nearly all ending in one
// sub-step: the shot list and every layer list keep exactly the survivors a full scan of the
// lists would leave, in their order.
TEST_F(ShotLifecycle, EndingTheLargestVolleyInOneSubStepLeavesWhatAFullScanLeaves)
{
    constexpr int kShots = 127 * 256;
    constexpr int kLayers = 4;
    auto survives = [](int serial) { return serial % 7 == 3 || serial % 1000 == 0; };
    std::vector<int> all;
    for (int serial = 0; serial < kShots; ++serial) {
        cShot shot;
        shot.PlaceIn(Scene());
        shot.m_nSerial = serial;
        shot.m_nPassLayer = (serial * 5 / 3) % kLayers;
        shot.SetFlying(1);
        shot.Activate(shot.OnScreen());
        shot.m_dX = 100 + serial % 200;
        shot.m_dRight = shot.m_dX + 4;
        shot.m_dY = 100;
        shot.m_dBottom = 104;
        shot.LimitLife(survives(serial) ? 100 : 0);
        Scene().ShotLists().Append(shot);
        all.push_back(serial);
    }
    MoveShots(Scene(), 2);

    // The full scan's result: each ended shot taken out of a copy of the lists by a search.
    std::vector<int> expected = all;
    std::erase_if(expected, [&](int serial) { return !survives(serial); });
    EXPECT_EQ(ShotSerials(), expected);
    for (int layer = 0; layer < kLayers; ++layer) {
        std::vector<int> listed, wanted;
        for (const cShot* shot : Scene().ShotLists().m_ShotLayers.At(layer)) listed.push_back(shot->m_nSerial);
        for (int serial : expected)
            if ((serial * 5 / 3) % kLayers == layer) wanted.push_back(serial);
        EXPECT_EQ(listed, wanted) << "layer " << layer;
    }
    // What stays can still leave one by one, from the middle and both ends.
    cShotLists& lists = Scene().ShotLists();
    lists.Remove(*std::next(lists.m_Shots.begin(), static_cast<std::ptrdiff_t>(lists.m_Shots.size() / 2)));
    lists.Remove(lists.m_Shots.front());
    lists.Remove(lists.m_Shots.back());
    std::size_t layered = 0;
    for (int layer = 0; layer < kLayers; ++layer) layered += lists.m_ShotLayers.At(layer).size();
    EXPECT_EQ(lists.m_Shots.size(), expected.size() - 3);
    EXPECT_EQ(layered, lists.m_Shots.size());
}


// Each layer counts the shots that can hit a chara, and the breakable ones, as they enter and
// leave, whichever way: the contacts pass over a layer of harmless shots by that count alone.
TEST_F(ShotLifecycle, EachLayerCountsItsHarmfulAndBreakableShotsAsTheyEnterAndLeave)
{
    struct KIND {
        int power;
        int impact;
        int item;
        int breakable;
    };
    const KIND kKinds[] = {{0, 0, 0, 0}, {3, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 1, 1, 1}};
    cShotLists& lists = Scene().ShotLists();
    auto counted = [&](int layer) {
        int harmful = 0;
        int breakable = 0;
        for (const cShot* shot : lists.m_ShotLayers.At(layer)) {
            harmful += shot->Power() != 0 || shot->Impact() != 0 || shot->ItemKind() != 0;
            breakable += shot->Breakable() != 0;
        }
        return std::vector<int>{harmful, breakable};
    };
    auto check = [&](const char* when) {
        for (int layer = 0; layer < 4; ++layer)
            EXPECT_EQ((std::vector<int>{lists.HarmfulIn(layer), lists.BreakableIn(layer)}), counted(layer))
                << when << ", layer " << layer;
    };
    for (int n = 0; n < 24; ++n) {
        const KIND& kind = kKinds[n % std::size(kKinds)];
        cEdShot settings;
        settings.m_nPower = kind.power;
        settings.m_nShotSetting49 = static_cast<BYTE>(kind.impact);
        settings.m_nItemSource = static_cast<BYTE>(kind.item);
        settings.m_nShotSetting45 = static_cast<BYTE>(kind.breakable);
        cShot shot(settings);
        shot.m_nSerial = n;
        shot.m_nPassLayer = n % 4;
        lists.Append(shot);
    }
    check("appended");
    int harmful = 0;
    for (int layer = 0; layer < 4; ++layer) harmful += lists.HarmfulIn(layer);
    EXPECT_EQ(harmful, 16) << "neither the harmless kind nor the one that only breaks is counted";
    // Removed from the front, the middle and the end, as hits, breaks and ends remove them.
    lists.Remove(lists.m_Shots.front());
    lists.Remove(*std::next(lists.m_Shots.begin(), 9));
    lists.Remove(lists.m_Shots.back());
    check("three removed");
    while (!lists.m_Shots.empty()) lists.Remove(lists.m_Shots.front());
    check("all removed");
}

}  // namespace
