#pragma once
// What a chara asks of the flows it carries: they are run by flow/ (flow/flow_interpreter.h),
// which the stage hands down with itself (cStageWorld::Flows). A chara holds its running
// flows and steps them in its update; a hit, a landing or a defeat raises a trigger; a spawn
// builds the flows of its definition; an item's actions are flow commands run on the hero.
// Each is asked once per chara, flow or event, never in a per-pair or per-pixel loop.
#include "shell/safe_container.h"

class cChara;
class cCommandData;
class cFlowData;
class cHero;
class cRunningFlow;

class cFlowRunner {
public:
    // Starts every flow of `trigger` on the chara that is idle, may start, and whose start
    // and key conditions hold.
    virtual void RaiseTrigger(cChara& chara, int trigger) = 0;
    // Builds running flows for `flows` (cChara::LoadFlows); the number of flows given.
    virtual int LoadFlows(cChara& chara, cSafeVector<cFlowData>& flows, int direction, int merge, int insertPos) = 0;
    // One step of a running flow of the chara: true when it has finished.
    virtual bool StepFlow(cChara& chara, cRunningFlow& flow) = 0;
    // An item's list of actions run on the hero (kPlayGoesOn, kStageCleared or kKilled), and a
    // flow change an item action took while the hero's own flows ran, run after them.
    virtual int RunItemActions(cHero& hero, const cSafeVector<cCommandData>& actions) = 0;
    virtual void ChangeFlowsByItem(cHero& hero, const cCommandData& action) = 0;
    // A chara's update names it as the chara being run before its flows step, and lets it go
    // after them.
    virtual void RunChara(cChara& chara) = 0;
    virtual void EndRun() = 0;
    // A chara, or its running flows from firstFlow on, goes away: no longer named as being run
    // (the chara itself only with `self`).
    virtual void ForgetRunning(const cChara& chara, int firstFlow, bool self) = 0;

protected:
    // Held by the stage, never destroyed through this interface.
    ~cFlowRunner() = default;
};
