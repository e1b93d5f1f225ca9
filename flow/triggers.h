#pragma once
// Raising flow triggers on charas, and watching them in the order they are raised: the hits,
// touches and defeats tell what happened through them. Tests set an observer; play sets none.
class cChara;
class cFlowContext;

// Raises a flow trigger on the chara: starts every matching flow that is idle, may start, and
// whose start conditions and key conditions hold. The key conditions read player 1's input of
// the context, and a flow records as its start key the direction held in its hero's player's
// input (player 1's for any other chara). The chara is named in the context while its flows
// start, and nothing is left named after it: a command that raised a trigger would find no
// chara, flow or command named when the call returns.
void RaiseTrigger(cFlowContext& context, cChara& chara, int trigger);

using TRIGGEROBSERVER = void (*)(const cChara& chara, int trigger);
// Null stops watching.
void SetTriggerObserver(TRIGGEROBSERVER observer);
// True while an observer watches.
bool TriggerObserved();
