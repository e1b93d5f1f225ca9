#pragma once
// The flow commands by kind: the initialisers that run when a chara's flows are built, the
// handlers that run an entry for one step, the handlers of the item actions that run a flow
// command's kind, and the step counter of the commands that act once
// per tenth of a second.
#include "data/command_info.h"

class cChara;
class cCommandData;
class cFlowCommandEntry;
class cFlowContext;
class cHero;
class cStageData;

// A handler runs the entry on the chara, given the context of the interpreter that runs it.
using FlowCommandFunc = void (*)(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry);
using FlowCommandInitFunc = void (*)(cFlowCommandEntry& entry, cChara& chara, int direction);
// An item action's handler runs the action on the hero: non-zero stops the rest of the list.
using ItemActionFunc = int (*)(cFlowContext& context, cHero& hero, cCommandData& action);

// The handler and initialiser of a kind (kinds 0 and 1 share the empty handler; a kind whose
// entry needs no state before its first step has no initialiser). A kind outside the table (a
// record the loader kept as read) gets the empty handler and no initialiser, so that it can
// never index past the table.
FlowCommandFunc FlowCommandOf(int kind);
FlowCommandInitFunc FlowCommandInitOf(int kind);
// The handler of the item action that runs the flow command of that kind; null for a kind no
// item action runs.
ItemActionFunc ItemActionOf(int kind);

// Runs the entry's command for one step on the chara, by the kind of its command record.
void DispatchFlowCommand(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry);

// Steps in a tenth of a second in the running stage: 6 x its sub-steps per frame.
int StepsPerTenth(const cStageData& stage);
// Commands that act once per tenth of a second act while the entry's step counter is 0.
bool TenthSecondDue(const cFlowCommandEntry& entry);
// Counts one step; the counter returns to 0 after a tenth of a second.
void CountTenthSecondStep(const cChara& chara, cFlowCommandEntry& entry);
