/*
 * Thin forwarders: each method hands the interpreter's shared context to the free function of the
 * same name. LoadFlows is the exception and takes no context, and ChangeFlowsByItem adds a fixed
 * last argument of 1.
 */
#include "flow/flow_interpreter.h"

#include "flow/item_actions.h"
#include "flow/running_flow.h"
#include "flow/triggers.h"

void cFlowInterpreter::RaiseTrigger(cChara& chara, int trigger)
{
    ::RaiseTrigger(m_Context, chara, trigger);
}

int cFlowInterpreter::LoadFlows(cChara& chara, cSafeVector<cFlowData>& flows, int direction, int merge, int insertPos)
{
    return ::LoadFlows(chara, flows, direction, merge, insertPos);
}

bool cFlowInterpreter::StepFlow(cChara& chara, cRunningFlow& flow)
{
    return ::StepFlow(m_Context, flow, chara);
}

int cFlowInterpreter::RunItemActions(cHero& hero, const cSafeVector<cCommandData>& actions)
{
    return ::RunItemActions(m_Context, hero, actions);
}

void cFlowInterpreter::ChangeFlowsByItem(cHero& hero, const cCommandData& action)
{
    ::ChangeFlowsByItem(m_Context, hero, action, 1);
}
