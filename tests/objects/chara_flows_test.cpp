/*
 * Tests that a chara's running flows stay bound to the flow records of its own definition through
 * copy construction, assignment, CopyRunningFlows and flow removal. It also tests the order of
 * UpdateCommon's work: flow removals, then clearing ended groups, then the idle animation pattern,
 * along with the auto-scroll velocity reset. Charas come from CharaWithFlows, whose mirrored
 * running flows carry serials 0 to 3. FlowsPointIntoOwnDefinition re-checks every flow, entry and
 * key-condition pointer after each change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "flow/running_flow.h"
#include "objects/chara.h"
#include "tests/objects/chara_fixture.h"
#include "tests/stage/small_stage.h"

namespace {

// A chara whose definition holds flows of groups 1, 2, 1 and 0 with 1, 2, 3 and 1 commands.
std::unique_ptr<cChara> CharaWithFlows()
{
    auto chara = std::make_unique<cChara>();
    qbtest::PlaceInSmallWorld(*chara);
    // Each flow gets group + 1 commands, which makes 2, 3, 2 and 1 here.
    for (int group : {1, 2, 1, 0}) AddFlow(chara->m_Def, group, group + 1);
    MirrorFlows(*chara);
    return chara;
}

std::vector<int> Serials(const cChara& chara)
{
    std::vector<int> serials;
    for (const cRunningFlow& flow : chara.RunningFlows()) serials.push_back(flow.m_nSerial);
    return serials;
}

}  // namespace

TEST(CharaFlows, ACopyRunsItsOwnFlowsAfterTheSourceIsGone)
{
    qbtest::cSmallStage stage;   // charas move and run flows on a stage
    auto source = CharaWithFlows();
    source->PlaceIn(stage.World());
    source->RunningFlows()[1].m_bRunning = 1;
    // There are three ways to duplicate a chara: copy construction, copy assignment, and copying
    // the definition followed by CopyRunningFlows. Each must rebind its flows to its own records,
    // because the source is destroyed below.
    cChara copy(*source);
    qbtest::PlaceInSmallWorld(copy);
    cChara assigned;
    qbtest::PlaceInSmallWorld(assigned);
    assigned = *source;
    cChara copied;
    qbtest::PlaceInSmallWorld(copied);
    copied.PlaceIn(stage.World());
    copied.m_Def = source->m_Def;
    copied.CopyRunningFlows(std::as_const(*source).RunningFlows());
    // From here on, any pointer still leading into the source's definition would be left without a
    // target. The pointer checks and the stepping below exercise every binding.
    source.reset();
    for (cChara* chara : {&copy, &assigned, &copied}) {
        EXPECT_TRUE(FlowsPointIntoOwnDefinition(*chara));
        for (cRunningFlow& flow : chara->RunningFlows()) {
            // Stepping reads each command through its entry. Only the last flow, which has a
            // single command, is expected to report a true result.
            EXPECT_EQ(StepFlow(qbtest::SmallWorldFlows(), flow, *chara), flow.m_Entries.size() == 1);
            // Default-built commands have kind 0.
            for (cFlowCommandEntry& entry : flow.m_Entries) EXPECT_EQ(entry.Command()->m_nKind, 0);
            EXPECT_EQ(flow.Flow()->m_Commands.size(), flow.m_Entries.size());
        }
    }
}

TEST(CharaFlows, RemovingFlowsKeepsTheOthersBoundAndMarksEndedGroups)
{
    auto chara = CharaWithFlows();
    for (cRunningFlow& flow : chara->RunningFlows()) flow.m_bRunning = 1;
    // Removing flow 1 (group 2, serial 1) shifts the later flows down, so they must be rebound to
    // the moved records. Group 2 is marked ended because its running flow went away.
    chara->RemoveFlow(1);
    EXPECT_EQ(Serials(*chara), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(chara->m_Def.m_Flows.size(), 3u);
    EXPECT_TRUE(FlowsPointIntoOwnDefinition(*chara));
    EXPECT_EQ(chara->GroupEnded(2), 1);
    EXPECT_EQ(chara->AnyGroupEnded(), 1);

    chara->RemoveFlow(7);   // reported; nothing removed
    EXPECT_EQ(chara->RunningFlows().size(), 3u);

    // Removing group 1 takes two flows, serials 0 and 2, and returns -1 here. Group 0's flow,
    // serial 3, is left.
    EXPECT_EQ(chara->RemoveFlowsByGroup(1), -1);
    EXPECT_EQ(Serials(*chara), (std::vector<int>{3}));
    EXPECT_TRUE(FlowsPointIntoOwnDefinition(*chara));
    EXPECT_EQ(chara->GroupEnded(1), 1);

    EXPECT_EQ(chara->RemoveFlowsByGroup(0), 0);
    EXPECT_TRUE(chara->RunningFlows().empty());
    EXPECT_TRUE(chara->m_Def.m_Flows.empty());
}

TEST(CharaFlows, RemovingAFlowForgetsTheSceneEntriesItMoves)
{
    qbtest::cSmallViewStage view;
    auto chara = CharaWithFlows();
    // The flow context points at flow 2 and its first entry. Removing flow 1 moves flow 2 down one
    // slot, so the context must drop these pointers rather than keep the old addresses.
    view.World().FlowContext().RunFlow(&chara->RunningFlows()[2]);
    view.World().FlowContext().RunEntry(&chara->RunningFlows()[2].m_Entries[0]);
    chara->RemoveFlow(1);
    EXPECT_EQ(view.World().FlowContext().CurFlow(), nullptr);
    EXPECT_EQ(view.World().FlowContext().CurEntry(), nullptr);
}

TEST(CharaUpdate, RemovalsThenEndedGroupsThenTheIdlePattern)
{
    qbtest::cSmallViewStage view;
    auto chara = CharaWithFlows();
    // The first three pattern slots share one item animation and the fourth is null. The test
    // reads only the chosen pattern index.
    const int* const patterns[] = {g_ItemAnimePatterns[0], g_ItemAnimePatterns[0], g_ItemAnimePatterns[0], nullptr};
    chara->m_Animator.Build(patterns);
    chara->m_Animator.SetPattern(1, 1);
    chara->SetHp(10);
    // Flows 0 and 2 (group 1) run and are marked for removal: removing them ends group 1,
    // and the ended groups are cleared after the removals, in the same update.
    for (int i : {0, 2}) {
        chara->RunningFlows()[i].m_bRunning = 1;
        chara->RunningFlows()[i].m_bDeleted = 1;
    }
    chara->RequestFlowRemoval();
    chara->MarkGroupStarted(1);
    chara->MarkGroupStarted(2);
    // Crush grace is expected to survive the update and still read 1 afterwards.
    chara->StartCrushGrace();

    // UpdateCommon returns false while HP is positive and true once HP reaches 0.
    EXPECT_FALSE(chara->UpdateCommon(0, false, {}));
    EXPECT_EQ(Serials(*chara), (std::vector<int>{1, 3}));
    EXPECT_TRUE(FlowsPointIntoOwnDefinition(*chara));
    EXPECT_EQ(chara->FlowRemovalRequested(), 0);
    EXPECT_EQ(chara->GroupEnded(1), 0);
    EXPECT_EQ(chara->GroupStarted(1), 0);
    EXPECT_EQ(chara->GroupStarted(2), 1);   // not ended: kept
    EXPECT_EQ(chara->AnyGroupEnded(), 0);
    EXPECT_EQ(chara->CrushGrace(), 1);
    EXPECT_EQ(chara->m_Animator.m_nPattern, 0);   // walking
    // After the update, the flow context holds no current chara.
    EXPECT_EQ(view.World().FlowContext().CurChara(), nullptr);

    chara->SetFlying(1);
    chara->NoteMoved();   // cleared by the update itself, so the pattern still changes
    EXPECT_FALSE(chara->UpdateCommon(0, false, {}));
    EXPECT_EQ(chara->m_Animator.m_nPattern, 2);   // flying
    chara->m_Animator.SetPattern(1, 1);
    // A nonzero X inertia counts as moving, so pattern 1 is kept instead of being replaced by the
    // idle pattern.
    chara->SetInertia(0.5, chara->InertiaY());
    chara->UpdateCommon(0, false, {});
    EXPECT_EQ(chara->m_Animator.m_nPattern, 1);   // still moving by inertia

    chara->SetHp(0);
    EXPECT_TRUE(chara->UpdateCommon(0, false, {}));
}

TEST(CharaUpdate, VelocityResetFollowsTheAutoScrollAsTheCarrySwitchSays)
{
    qbtest::cSmallStage stage;   // charas move and run flows on a stage
    // The third argument of UpdateCommon holds scroll speeds of 0.5 and 0.25 and the carry switch.
    // In every row the X velocity of 7 is reset, and walkers keep their Y velocity of 9. The
    // scroll speed is given to scroll-relative charas with carry off, and to the
    // non-scroll-relative hero with carry on.
    struct Case { const char* name; int carry; bool hero; int scrollRelative; int flying; double vx, vy; } cases[] = {
        {"off, scroll-relative walker", 0, false, 1, 0, 0.5, 9},
        {"off, scroll-relative flyer", 0, false, 1, 1, 0.5, 0.25},
        {"off, other flyer", 0, true, 0, 1, 0, 0},
        {"off, other walker", 0, false, 0, 0, 0, 9},
        {"on, stage flyer", 1, false, 1, 1, 0, 0},
        {"on, hero walker", 1, true, 1, 0, 0, 9},
        {"on, hero flyer", 1, true, 0, 1, 0.5, 0.25},
    };
    for (const auto& c : cases) {
        cChara chara;
        qbtest::PlaceInSmallWorld(chara);
        chara.SetHp(1);
        chara.SetScrollRelative(c.scrollRelative);
        chara.SetFlying(c.flying);
        chara.SetVelocityX(7);
        chara.SetVelocityY(9);
        chara.UpdateCommon(0, c.hero, {0.5, 0.25, c.carry});
        EXPECT_EQ(chara.VX(), c.vx) << c.name;
        EXPECT_EQ(chara.VY(), c.vy) << c.name;
        // In every row, both deceleration flags are set by the update.
        EXPECT_EQ(chara.DeceleratesX() + chara.DeceleratesY(), 2) << c.name;
    }
}

TEST(CharaUpdate, FlowsWithoutEntriesStopAndEndTheirGroup)
{
    qbtest::cSmallStage stage;   // charas move and run flows on a stage
    auto chara = std::make_unique<cChara>();
    chara->PlaceIn(stage.World());
    // A group-3 flow with no commands gives a running flow with no entries.
    AddFlow(chara->m_Def, 3, 0);
    MirrorFlows(*chara);
    chara->RunningFlows()[0].m_bRunning = 1;
    chara->SetHp(5);
    // The update stops the flow and ends group 3, then clears the ended marks before it returns.
    chara->UpdateCommon(0, false, {});
    EXPECT_EQ(chara->RunningFlows()[0].m_bRunning, 0);
    // Ended in this update, so its marks are cleared at its end.
    EXPECT_EQ(chara->GroupEnded(3), 0);
    EXPECT_EQ(chara->AnyGroupEnded(), 0);
}

TEST(CharaFlows, FrameFlagsReset)
{
    auto chara = CharaWithFlows();
    chara->RunningFlows()[0].m_bTriedThisFrame = 1;
    chara->RunningFlows()[3].m_bStartedThisFrame = 1;
    chara->MarkGroupStarted(4);
    // Clears only the per-frame marks: tried, started this frame, and each group's
    // started-this-frame flag. GroupStarted stays set until the group ends.
    chara->ResetFlowFrameFlags();
    EXPECT_EQ(chara->RunningFlows()[0].m_bTriedThisFrame, 0);
    EXPECT_EQ(chara->RunningFlows()[3].m_bStartedThisFrame, 0);
    EXPECT_EQ(chara->GroupStartedThisFrame(4), 0);
    EXPECT_EQ(chara->GroupStarted(4), 1);   // kept until the group ends
    chara->MarkGroupStarted(26);          // every group still has its flags
    EXPECT_EQ(chara->GroupStartedThisFrame(26), 1);
    EXPECT_EQ(chara->GroupStartedThisFrame(0), 0);
}
