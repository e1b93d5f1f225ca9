// Raising a flow trigger on a chara: every flow of that trigger that is idle and may start, and
// whose start conditions and key conditions hold, starts.
#include "flow/triggers.h"

#include <atomic>

#include "data/command_info.h"
#include "data/role_accessors.h"
#include "flow/conditions.h"
#include "flow/flow_context.h"
#include "flow/key_conditions.h"
#include "flow/running_flow.h"
#include "objects/chara.h"
#include "objects/stage_world.h"
#include "shell/input.h"

namespace {

std::atomic<TRIGGEROBSERVER> s_Observer{nullptr};

// The first direction key held now (0 to 9), 0 when none.
int HeldDirectionKey(const cInput& input)
{
    for (int key = 0; key < INPUT_DIRECTION_LOGS; ++key) {
        if (input.m_DirectionKeyLog.At(key).At(0).nPressed) return key;
    }
    return 0;
}

}  // namespace

void SetTriggerObserver(TRIGGEROBSERVER observer)
{
    s_Observer.store(observer);
}

bool TriggerObserved() { return s_Observer.load(std::memory_order_relaxed) != nullptr; }

void RaiseTrigger(cFlowContext& context, cChara& chara, int trigger)
{
    const cSafeVector<cInput>& inputs = context.Inputs();
    if (TRIGGEROBSERVER observer = s_Observer.load(std::memory_order_relaxed)) observer(chara, trigger);
    context.RunChara(&chara);
    // By index: a flow that starts may run commands, but the list itself stays in place.
    for (std::size_t i = 0; i < chara.RunningFlows().size(); ++i) {
        cRunningFlow& flow = chara.RunningFlows()[i];
        if (flow.Trigger() != trigger) continue;
        // Marked before any other test, so a flow is tested at most once a frame.
        if (!FlowRetestSwitch(chara.World().SystemData())) {
            if (flow.m_bTriedThisFrame) continue;
            flow.m_bTriedThisFrame = 1;
        }
        if (flow.m_bRunning || flow.m_bPaused || flow.m_bStoppedForever || flow.m_bStartedThisFrame) continue;
        const int group = flow.Group();
        if (trigger == TRIGGER_ALWAYS && group != 0 && (chara.GroupStarted(group) || chara.GroupStartedThisFrame(group)))
            continue;
        if (!CheckFlowConditions(flow, chara)) continue;
        if (!CheckKeyConditions(inputs.At(0), chara, flow)) continue;
        const int player = (chara.m_nKind == 0) ? CharaClass(chara.m_Def) : 0;
        flow.m_nStartKey = HeldDirectionKey(inputs.At(player));
        StartFlow(context, flow, chara);
    }
    context.EndRun();
}
