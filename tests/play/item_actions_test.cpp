/*
 * Tests of running item actions through a recorder installed in place of the action table's
 * handlers. The recorder notes each kind that is reached and the scene's message-once flag at that
 * moment, and it can zero the hero's HP on a chosen kind. cItemActionStage installs the recorder
 * for its lifetime and clears the shared state first, so each case starts empty. The tests cover
 * the results of RunItemActions, the once flag, flow changes in the hero's order, changes deferred
 * while the hero's flows run, the get-item command, the nesting limit and the shape of the kind
 * table.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "data/command_data.h"
#include "data/command_info.h"
#include "data/palette_data.h"
#include "flow/command_table.h"
#include "flow/item_actions.h"
#include "flow/media_commands.h"
#include "objects/hero.h"
#include "tests/play/block_stage.h"

namespace {

// What reached the item-action table, and what the recorder does on a kind.
std::vector<int> s_ActionKinds;
// The scene's once flag, read as each action is reached.
std::vector<int> s_MessageOnceSeen;
// -1 means that no kind takes the HP.
int s_KillOnKind = -1;

void RecordItemAction(cHero& hero, const cCommandData& action)
{
    s_ActionKinds.push_back(action.m_nKind);
    // The flag is read only while a play scene exists.
    if (cPlayScene* scene = g_lpPlayScene.load()) s_MessageOnceSeen.push_back(scene->ItemActionOnce());
    // This zeroes the HP so that the HP-gone result can be tested on any kind.
    if (action.m_nKind == s_KillOnKind) hero.SetHp(0);
}

// The recorder while it lives, and a hero with HP to lose.
class cItemActionStage {
public:
    cItemActionStage()
    {
        // The shared vectors and the kill kind are reset before the recorder is installed, so
        // cases do not see each other's records.
        s_ActionKinds.clear();
        s_MessageOnceSeen.clear();
        s_KillOnKind = -1;
        SetItemActionRecorder(RecordItemAction);
        hero.SetHp(10);
    }
    // The recorder is removed so that later tests run the real handlers.
    ~cItemActionStage() { SetItemActionRecorder(nullptr); }
    // Copying is blocked because a copy's destructor would remove the recorder while the original
    // still needs it.
    cItemActionStage(const cItemActionStage&) = delete;
    cItemActionStage& operator=(const cItemActionStage&) = delete;

    qbtest::cNoModalLoops noLoops;
    cBlockStage stage;
    // This is declared after stage, so the stage exists before the hero reference is bound.
    cHero& hero{stage.AddPlayerOne()};
};

cCommandData ItemAction(int kind, std::initializer_list<int> params = {})
{
    cCommandData action;
    action.m_bItemAction = 1;
    // The kind is stored as an int8_t, so test kinds such as 100 and -128 pass through unchanged.
    action.m_nKind = static_cast<std::int8_t>(kind);
    for (int p : params) action.m_Params.push_back(p);
    return action;
}

cSafeVector<cCommandData> ActionList(std::initializer_list<int> kinds)
{
    cSafeVector<cCommandData> list;
    for (int kind : kinds) list.push_back(ItemAction(kind));
    return list;
}

cFlowData FlowNamed(const char* name, int group)
{
    cFlowData flow;
    flow.m_strName = name;
    flow.m_nGroup = static_cast<BYTE>(group);
    flow.m_nTrigger = TRIGGER_NONE;
    return flow;
}

// The hero's flows A (group 1), B (group 2), C (group 1); the flows' running copies must stay
// bound to the definitions in the same order.
void GiveHeroFlows(cHero& hero)
{
    hero.m_Def.m_Flows.clear();
    for (const cFlowData& flow : {FlowNamed("A", 1), FlowNamed("B", 2), FlowNamed("C", 1)})
        hero.m_Def.m_Flows.push_back(flow);
    // This builds the running copies in definition order; FlowOrder checks them against it.
    hero.LoadFlows(hero.m_Def.m_Flows, hero.Direction(), 0, -1);
}

std::string FlowOrder(const cHero& hero)
{
    std::string order;
    for (std::size_t i = 0; i < hero.RunningFlows().size(); ++i) {
        const cFlowData* flow = hero.RunningFlows()[i].Flow();
        // Each running copy must point at the definition in the same place, so an order that has
        // drifted fails here.
        EXPECT_EQ(flow, &hero.m_Def.m_Flows.At(static_cast<int>(i)));
        order += flow ? flow->m_strName : "?";
    }
    return order;
}

cCommandData FlowChange(int mode, int group)
{
    // Parameter 0 is the mode and parameter 1 is the group. Flows x and y of group 3 are the ones
    // added.
    cCommandData action = ItemAction(ITEMACTION_CHANGE_FLOWS, {mode, group});
    action.m_Flows.push_back(FlowNamed("x", 3));
    action.m_Flows.push_back(FlowNamed("y", 3));
    return action;
}

}  // namespace

TEST(ItemActions, AStageClearStopsTheListAndHpGoneEndsItWithTwo)
{
    struct Case {
        const char* name;
        std::initializer_list<int> kinds;
        int killOnKind;
        int result;
        std::vector<int> reached;
    } cases[] = {
        {"a clear then a sound: no sound", {2, 19}, -1, 1, {2}},
        {"HP gone mid-list gives 2 at once", {3, 19, 19}, 3, 2, {3}},
        {"HP gone by a clear still gives 2", {2, 19}, 2, 2, {2}},
        {"a list that ends normally gives 0", {0, 3, 0}, -1, 0, {0, 3, 0}},
        {"kinds outside the table do nothing", {-1, 22, 100, -128, 0}, -1, 0, {0}},
    };
    for (const auto& c : cases) {
        cItemActionStage stand;
        s_KillOnKind = c.killOnKind;
        // 1 means a clear stopped the list, 2 means the HP ran out, and 0 means the list ran to
        // its end.
        EXPECT_EQ(RunItemActions(qbtest::StageFlows(), stand.hero, ActionList(c.kinds)), c.result) << c.name;
        EXPECT_EQ(s_ActionKinds, c.reached) << c.name;
    }
}

TEST(ItemActions, OnlyTheFirstMessageOfAListGetsTheUnsetOnceFlag)
{
    cItemActionStage stand;
    RunItemActions(qbtest::StageFlows(), stand.hero, ActionList({4, 0, 4}));
    RunItemActions(qbtest::StageFlows(), stand.hero, ActionList({4}));
    // The first message sees 0, the action 0 and the second message after it see 1, and a new list
    // starts again at 0.
    EXPECT_EQ(s_MessageOnceSeen, (std::vector<int>{0, 1, 1, 0}));
}

TEST(ItemActions, FlowChangesAddReplaceAndRemoveInTheHerosFlowOrder)
{
    struct Case {
        const char* name;
        int mode, group;
        const char* order;
    } cases[] = {
        {"add appends", 0, 1, "ABCxy"},
        {"change inserts where the group's first flow stood", 1, 2, "AxyC"},
        {"change of a group whose first flow leads inserts at the start", 1, 1, "xyB"},
        {"change of group 0 replaces every flow", 1, 0, "xy"},
        {"change of a missing group appends", 1, 5, "ABCxy"},
        {"remove takes the group out", 2, 1, "B"},
        {"remove of group 0 takes every flow out", 2, 0, ""},
        {"mode 3 does nothing", 3, 1, "ABC"},
    };
    for (const Case& c : cases) {
        cItemActionStage stand;
        GiveHeroFlows(stand.hero);
        // Each case starts from A, B and C, so every expected order derives from ABC.
        ChangeFlowsByItem(qbtest::StageFlows(), stand.hero, FlowChange(c.mode, c.group), 1);
        EXPECT_EQ(FlowOrder(stand.hero), c.order) << c.name;
    }
}

TEST(ItemActions, AFlowChangeTakenInsideTheHerosFlowsWaitsForItsUpdate)
{
    cItemActionStage stand;
    GiveHeroFlows(stand.hero);
    cPlayScene& scene = stand.stage.Scene();
    // While the hero's own flows run, a change to them is queued instead of applied.
    scene.FlowContext().RunChara(&stand.hero);
    cSafeVector<cCommandData> actions;
    actions.push_back(FlowChange(2, 1));
    // The result is 0 and the order is unchanged; one change waits in the hero's queue.
    EXPECT_EQ(RunItemActions(qbtest::StageFlows(), stand.hero, actions), 0);
    EXPECT_EQ(FlowOrder(stand.hero), "ABC");
    ASSERT_EQ(stand.hero.m_PendingFlowChanges.size(), 1u);

    // Another chara's flow taking it changes the hero's flows at once.
    cStageChara other;
    qbtest::PlaceInRunningStage(other);
    scene.FlowContext().RunChara(&other);
    // Mode 0 with group 0 appends x and y at once, because another chara is running.
    ChangeFlowsByItem(qbtest::StageFlows(), stand.hero, FlowChange(0, 0), 0);
    EXPECT_EQ(FlowOrder(stand.hero), "ABCxy");

    scene.FlowContext().RunChara(nullptr);
    // With no chara running, the update applies the queued removal of group 1: ABCxy becomes Bxy.
    stand.hero.Update(0);
    EXPECT_EQ(FlowOrder(stand.hero), "Bxy");
    EXPECT_TRUE(stand.hero.m_PendingFlowChanges.empty());
}

TEST(ItemActions, TheGetItemCommandRunsTheItemOnPlayerOneAndSetsTheResultEvenWhenZero)
{
    struct Case {
        const char* name;
        int source, index;
        std::initializer_list<int> kinds;   // of common item 0; stage items hold none
        int result;
        std::vector<int> reached;
    } cases[] = {
        {"a common item's actions run", 0, 0, {3, 0}, 0, {3, 0}},
        {"a clearing item gives 1", 0, 0, {2, 3}, 1, {2}},
        {"another source gives nothing", 2, 0, {3}, 0, {}},
    };
    for (const auto& c : cases) {
        cItemActionStage stand;
        cItemData item;
        item.Reset();
        item.m_Actions = ActionList(c.kinds);
        g_CommonPalette.m_Items.clear();
        g_CommonPalette.m_Items.push_back(item);
        cPlayScene& scene = stand.stage.Scene();
        // The result is preset to 7, so that a result of 0 written by the command can be told
        // apart from one left untouched.
        scene.m_nResult = 7;
        cCommandData command = ItemAction(COMMAND_GET_ITEM, {c.source, c.index});
        cStageChara other;
        qbtest::PlaceInRunningStage(other);
        // Run by another chara, the actions still reach player one, which the recorder sees.
        ExecCmdGetItem(qbtest::StageFlows(), other, command);
        EXPECT_EQ(scene.m_nResult, c.result) << c.name;
        EXPECT_EQ(s_ActionKinds, c.reached) << c.name;
    }
}

TEST(ItemActions, AnItemThatGivesItselfIsAppliedOncePerAcquisition)
{
    cItemActionStage stand;
    cItemData item;
    item.Reset();
    // Action 9 with (0, 0) gives common item 0, the item itself. The recorded kinds 9 and 3 show
    // that it is applied just once.
    item.m_Actions.push_back(ItemAction(9, {0, 0}));
    item.m_Actions.push_back(ItemAction(3));
    g_CommonPalette.m_Items.clear();
    g_CommonPalette.m_Items.push_back(item);
    cCommandData command = ItemAction(COMMAND_GET_ITEM, {0, 0});
    ExecCmdGetItem(qbtest::StageFlows(), stand.hero, command);
    EXPECT_EQ(s_ActionKinds, (std::vector<int>{9, 3}));
    EXPECT_EQ(stand.stage.Scene().m_nResult, 0);
}

TEST(ItemActions, ItemsGivingEachOtherStopAtTheNestingLimit)
{
    cItemActionStage stand;
    // Item i gives item i + 1, for more items than the limit allows.
    g_CommonPalette.m_Items.clear();
    const int count = kMaxItemNesting + 10;
    for (int i = 0; i < count; ++i) {
        cItemData item;
        item.Reset();
        // The last item gives itself, so the chain cannot run out of items before the limit.
        item.m_Actions.push_back(ItemAction(9, {0, i + 1 < count ? i + 1 : i}));
        g_CommonPalette.m_Items.push_back(item);
    }
    cCommandData command = ItemAction(COMMAND_GET_ITEM, {0, 0});
    ExecCmdGetItem(qbtest::StageFlows(), stand.hero, command);
    // One action is recorded per nested item, so the count equals the limit.
    EXPECT_EQ(s_ActionKinds.size(), static_cast<std::size_t>(kMaxItemNesting));
}

TEST(ItemActionKinds, TwentyTwoKindsOfWhichTwoToTwentyOneAreFlowCommandsFifteenOn)
{
    EXPECT_EQ(g_ItemActionInfo.size(), 22u);
    // The flow-change kind has no flow command, but it still takes two parameters.
    EXPECT_EQ(CommandKindOf(1, ITEMACTION_CHANGE_FLOWS), -1);
    EXPECT_EQ(g_ItemActionInfo[ITEMACTION_CHANGE_FLOWS].count, 2);
    for (int kind = ITEMACTION_FIRST_COMMAND; kind < ITEMACTION_KINDS; ++kind) {
        // From the first command kind on, each item-action kind maps to the command 15 above it,
        // with the same parameter count.
        EXPECT_EQ(CommandKindOf(1, kind), kind + 15) << kind;
        EXPECT_EQ(g_ItemActionInfo[kind].count, g_CommandInfo[kind + 15].count) << kind;
        EXPECT_NE(ItemActionOf(kind + 15), nullptr) << kind;
    }
    EXPECT_EQ(g_ItemActionInfo[7].count, 18);
    EXPECT_EQ(g_ItemActionInfo[5].count, 0);
    EXPECT_EQ(g_ItemActionInfo[21].count, 0);
}
