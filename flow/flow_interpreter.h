#pragma once
// The flows of a stage's charas as the charas ask for them (objects/flow_runner.h): the stage
// holds one and hands it down with itself.
#include "objects/flow_runner.h"

class cFlowInterpreter final : public cFlowRunner {
public:
    void RaiseTrigger(cChara& chara, int trigger) override;
    int LoadFlows(cChara& chara, cSafeVector<cFlowData>& flows, int direction, int merge, int insertPos) override;
    bool StepFlow(cChara& chara, cRunningFlow& flow) override;
    int RunItemActions(cHero& hero, const cSafeVector<cCommandData>& actions) override;
    void ChangeFlowsByItem(cHero& hero, const cCommandData& action) override;
};
