#pragma once
// What a taken item does: its list of item actions run on the hero, each by the row of the flow
// command kind it runs (flow/command_table.h); the flow change that is the only action of its
// own; and the acquisition of an item by the get-item command.
#include "data/command_info.h"
#include "shell/safe_container.h"

class cCommandData;
class cFlowContext;
class cHero;
class cItemData;

// Runs the action of its kind (non-zero stops the rest of the list), with the context of the
// interpreter that runs it, as flow commands are; a kind outside the table does nothing and
// gives 0.
int RunItemAction(cFlowContext& context, cHero& hero, cCommandData& action);
// An item's actions on the hero, in order, until one clears the stage or the hero's HP is gone
// (kStageCleared, kKilled; else kPlayGoesOn). The item's message shows once in the list.
int RunItemActions(cFlowContext& context, cHero& hero, const cSafeVector<cCommandData>& actions);

// Flow change: mode 0 adds the action's flows, 1 replaces the flows of the group (0 all) with
// them where the first one stood, 2 removes the group; other modes do nothing. Taken while the
// hero's own flows run (player 1 is the context's running chara), it waits (runNow 0) for the
// hero's update to run it after the flows.
void ChangeFlowsByItem(const cFlowContext& context, cHero& hero, const cCommandData& action, int runNow);

// Runs an item's actions on player 1 for the get-item command: the result of its run, or 0
// when there is no player 1 or the item is already being given further up (an item that
// gives itself is applied once per acquisition). Nesting stops at kMaxItemNesting.
int AcquireItem(cFlowContext& context, cSafeVector<cHero>& heroes, const cItemData& item);
constexpr int kMaxItemNesting = 64;

// Tests watch the actions that are run (null: none).
void SetItemActionRecorder(void (*recorder)(cHero& hero, const cCommandData& action));
