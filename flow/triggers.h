#pragma once
// Raising flow triggers on charas, and watching them in the order they are raised: the hits,
// touches and defeats tell what happened through them. Tests set an observer; play sets none.
class cChara;

// Raises a flow trigger on the chara: starts every matching flow that is idle, may start, and
// whose start conditions and key conditions hold.
void RaiseTrigger(cChara& chara, int trigger);

using TRIGGEROBSERVER = void (*)(const cChara& chara, int trigger);
// Null stops watching.
void SetTriggerObserver(TRIGGEROBSERVER observer);
// True while an observer watches.
bool TriggerObserved();
