#pragma once
// Running a chara's flows: building them from flow records, starting and stepping them, and
// running one command entry, which the command table dispatches. Their state is the chara's
// (objects/running_flow.h).
#include "objects/running_flow.h"
#include "shell/safe_container.h"

class cAnimeData;

class cFlowContext;
class cFlowData;

// Builds running flows for `flows` on the chara: with merge 0 they are the chara's own
// definition flows, which replace every running flow; with merge 1 copies join the definition
// at `insertPos` (appended when it lies outside the list). `direction` is the facing the
// commands' initialisers see. Returns the number of flows given.
int LoadFlows(cChara& chara, cSafeVector<cFlowData>& flows, int direction, int merge, int insertPos);

// The animations the flow's commands name, each timed so that its lead-in (the frames before
// its first locked frame) ends as its command starts; a lead-in longer than the time before
// the command starts with the flow, its first frames skipped.
void BuildAnimeSchedule(cRunningFlow& flow, const cSafeVector<cAnimeData>& animes, int subSteps);

// Starts or restarts the flow from its first entry. A flow of the stage-start trigger runs its
// parallel entries of kind 16 and above once, then stops.
// Each names the flow, and each entry it runs, in the context its commands are run with.
void StartFlow(cFlowContext& context, cRunningFlow& flow, cChara& chara);
// One step of the flow: true when it has finished.
bool StepFlow(cFlowContext& context, cRunningFlow& flow, cChara& chara);
// Runs the entry's command for one step on `chara`; true when the entry has run its last step.
bool ExecuteEntry(cFlowContext& context, cFlowCommandEntry& entry, cChara& chara);
