/*
 * Runs what a taken item does to the hero. AcquireItem guards each acquisition with a stack of the
 * items being given and a depth cap, then hands the item's list to RunItemActions. RunItemActions
 * runs the actions one by one, stopping on a result other than kPlayGoesOn or once the hero's HP
 * reaches 0. Each action goes through RunItemAction: the flow-change kind goes to
 * ChangeFlowsByItem, and any other kind goes to the command-table function for its row.
 * ChangeFlowsByItem queues itself on the hero while player 1's own flows are running; otherwise it
 * adds, replaces or removes flows by group at once.
 */
#include "flow/item_actions.h"

#include <algorithm>
#include <vector>

#include "data/command_data.h"
#include "data/item_data.h"
#include "flow/command_table.h"
#include "flow/flow_context.h"
#include "flow/running_flow.h"
#include "objects/hero.h"
#include "objects/stage_result.h"
#include "objects/stage_world.h"
#include "shell/log.h"

namespace {

// Called with every action whose kind is in range, before the action takes effect; when null, the
// call is skipped.
void (*s_ItemActionRecorder)(cHero&, const cCommandData&) = nullptr;

enum FLOWCHANGEMODE { FLOWCHANGE_ADD = 0, FLOWCHANGE_REPLACE = 1, FLOWCHANGE_REMOVE = 2 };

// The items being given by get-item commands, outermost first.
std::vector<const cItemData*> s_ItemsBeingGiven;
// Set on the first refusal at the depth cap and never cleared here, so the log line is written
// once rather than on every refused acquisition.
bool s_bNestingReported = false;

// The index of the first running flow of the group (0: all, so the first), or -1.
int FirstFlowOfGroup(const cHero& hero, int group)
{
    // A null flow record matches only group 0. Example: with running flows of groups 3, 5 and 5,
    // group 5 gives 1, group 0 gives 0 and group 7 gives -1.
    for (std::size_t i = 0; i < hero.RunningFlows().size(); ++i) {
        const cFlowData* flow = hero.RunningFlows()[i].Flow();
        if (group == 0 || (flow && flow->m_nGroup == group)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

int RunItemAction(cFlowContext& context, cHero& hero, cCommandData& action)
{
    const int kind = action.m_nKind;
    // An out-of-range kind returns before the recorder sees it.
    if (kind < 0 || kind >= ITEMACTION_KINDS) return 0;
    if (s_ItemActionRecorder) s_ItemActionRecorder(hero, action);
    if (kind == ITEMACTION_CHANGE_FLOWS) {
        // With runNow 0 the change may be queued instead of applied, but the list goes on either
        // way.
        ChangeFlowsByItem(context, hero, action, 0);
        return kPlayGoesOn;
    }
    // From 2 on, the action runs the flow command of its kind by that kind's row; 0 does nothing.
    const ItemActionFunc run = ItemActionOf(CommandKindOf(1, kind));
    return run ? run(context, hero, action) : kPlayGoesOn;
}

void ChangeFlowsByItem(const cFlowContext& context, cHero& hero, const cCommandData& action, int runNow)
{
    const cChara* running = context.CurChara();
    if (runNow == 0 && running != nullptr && running == hero.World().PlayerOne()) {
        hero.m_PendingFlowChanges.push_back(action);
        return;
    }
    const int mode = action.m_Params.At(0);
    const int group = action.m_Params.At(1);
    // The hero's flows take copies, so the action's own list is never handed over.
    cSafeVector<cFlowData> flows = action.m_Flows;
    switch (mode) {
    case FLOWCHANGE_ADD: LoadFlows(hero, flows, hero.Direction(), 1, -1); break;
    case FLOWCHANGE_REPLACE: {
        // The position is read before the removal. With flows A (group 2), B (group 3) and C
        // (group 3), group 3 gives 1, so after B and C go the new flows are inserted at 1, after
        // A. When no flow of the group runs, -1 is passed, the same position the add mode uses.
        const int at = FirstFlowOfGroup(hero, group);
        hero.RemoveFlowsByGroup(group);
        LoadFlows(hero, flows, hero.Direction(), 1, at);
        break;
    }
    case FLOWCHANGE_REMOVE: hero.RemoveFlowsByGroup(group); break;
    default: break;
    }
}

int AcquireItem(cFlowContext& context, cSafeVector<cHero>& heroes, const cItemData& item)
{
    if (heroes.empty()) return 0;
    // Identity is by address: the same item record already further up the chain gives 0 instead of
    // recursing.
    if (std::find(s_ItemsBeingGiven.begin(), s_ItemsBeingGiven.end(), &item) != s_ItemsBeingGiven.end()) return 0;
    if (s_ItemsBeingGiven.size() >= static_cast<std::size_t>(kMaxItemNesting)) {
        if (!s_bNestingReported) {
            s_bNestingReported = true;
            ReportLog("アイテムの取得が %d 段を超えて入れ子になったため、それより先は取得しません", kMaxItemNesting);
        }
        return 0;
    }
    s_ItemsBeingGiven.push_back(&item);
    // Only the first hero, player 1, receives the actions.
    const int result = RunItemActions(context, heroes.At(0), item.m_Actions);
    s_ItemsBeingGiven.pop_back();
    return result;
}

void SetItemActionRecorder(void (*recorder)(cHero& hero, const cCommandData& action))
{
    s_ItemActionRecorder = recorder;
}

int RunItemActions(cFlowContext& context, cHero& hero, const cSafeVector<cCommandData>& actions)
{
    // Runs before the first action, so each list starts with the world's once-per-list state
    // reset.
    hero.World().ResetItemActionOnce();
    for (const cCommandData& action : actions) {
        // The command functions take their record as modifiable; none of them changes it.
        const int result = RunItemAction(context, hero, const_cast<cCommandData&>(action));
        // HP is checked before the result, so an action that both stops play and kills gives
        // kKilled.
        if (hero.Hp() <= 0) return kKilled;
        if (result != kPlayGoesOn) return result;
    }
    // An empty list still checks HP, so a hero already at 0 gets kKilled.
    return (hero.Hp() <= 0) ? kKilled : kPlayGoesOn;
}
