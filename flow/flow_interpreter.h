#pragma once
// The flows of a stage's charas as the charas ask for them (objects/flow_runner.h): the stage
// holds one and hands it down with itself. The stage hands it the players' inputs, which the
// owner of the frame fills each frame: the flows' key conditions, start keys and jumps read them.
// It holds the context its commands are run with, made with the stage's control, screen and those
// inputs.
#include "flow/flow_context.h"
#include "objects/flow_runner.h"
#include "shell/safe_container.h"

class cInput;
class cStageControl;
class cStageScreen;

class cFlowInterpreter final : public cFlowRunner {
public:
    cFlowInterpreter(const cSafeVector<cInput>& inputs, cStageControl& control, cStageScreen& screen)
        : m_Context(control, screen, inputs)
    {
    }

    void RaiseTrigger(cChara& chara, int trigger) override;
    int LoadFlows(cChara& chara, cSafeVector<cFlowData>& flows, int direction, int merge, int insertPos) override;
    bool StepFlow(cChara& chara, cRunningFlow& flow) override;
    int RunItemActions(cHero& hero, const cSafeVector<cCommandData>& actions) override;
    void ChangeFlowsByItem(cHero& hero, const cCommandData& action) override;
    void RunChara(cChara& chara) override { m_Context.RunChara(&chara); }
    void EndRun() override { m_Context.EndRun(); }
    void ForgetRunning(const cChara& chara, int firstFlow, bool self) override
    {
        m_Context.ForgetRunning(chara, firstFlow, self);
    }

    cFlowContext& Context() { return m_Context; }

private:
    cFlowContext m_Context;
};
