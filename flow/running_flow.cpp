#include "flow/running_flow.h"

#include "data/command_info.h"
#include "flow/command_table.h"
#include "flow/flow_context.h"
#include "objects/chara.h"
#include "shell/error_box.h"
#include "shell/game_arithmetic.h"

namespace {

// A message that waits for the key and stays: consecutive ones chain without the opening delay.
bool IsChainingMessage(const cFlowCommandEntry& entry)
{
    if (entry.Kind() != COMMAND_MESSAGE) return false;
    const cSafeVector<std::int32_t>& params = entry.Command()->m_Params;
    return params.At(6) == 0 && params.At(15) == 0;
}

// Marks entry `index` done, keeping the flow's first undone entry and its last-done flag.
void MarkDone(cRunningFlow& flow, cFlowCommandEntry& entry, int index)
{
    entry.m_bDone = 1;
    if (index == flow.m_nFirstUndone) ++flow.m_nFirstUndone;
    if (index == static_cast<int>(flow.m_Entries.size()) - 1) flow.m_bLastDone = 1;
}

}  // namespace


bool ExecuteEntry(cFlowContext& context, cFlowCommandEntry& entry, cChara& chara)
{
    context.RunEntry(&entry);
    DispatchFlowCommand(context, chara, entry);
    // Read after the handler: a flow operation that restarted this flow has zeroed it.
    entry.m_nRemaining = WrapSub(entry.m_nRemaining, 1);
    if (entry.m_nRemaining > 0) return false;
    entry.m_nRemaining = 0;
    return true;
}

void StartFlow(cFlowContext& context, cRunningFlow& flow, cChara& chara)
{
    flow.m_bRunning = 1;
    flow.m_nCurrent = 0;
    flow.m_nSteps = 0;
    flow.m_bMessageChain = 0;
    for (cFlowCommandEntry& entry : flow.m_Entries) entry.m_bDone = 0;
    flow.m_nFirstUndone = 0;
    flow.m_bLastDone = 0;
    flow.m_bStartedThisFrame = 1;
    const int group = flow.Group();
    if (flow.Trigger() == TRIGGER_ALWAYS && group != 0) {
        chara.MarkGroupStarted(group);
    }
    if (flow.m_Entries.empty() || flow.Trigger() != TRIGGER_BEFORE_STAGE) return;

    context.RunFlow(&flow);
    flow.m_bAbort = 0;
    for (std::size_t i = 0; i < flow.m_Entries.size(); ++i) {
        cFlowCommandEntry& entry = flow.m_Entries[i];
        if (entry.Kind() < COMMAND_FLOW_OPERATION || !entry.Parallel()) continue;
        if (!ExecuteEntry(context, entry, chara)) DebugErrorBoxF("使用時間0なので、ここにくることはあり得ないはず！");
        if (flow.m_bAbort) break;
        MarkDone(flow, entry, static_cast<int>(i));
    }
    flow.Stop(chara);
}

bool StepFlow(cFlowContext& context, cRunningFlow& flow, cChara& chara)
{
    context.RunFlow(&flow);
    flow.m_bAbort = 0;
    const int last = static_cast<int>(flow.m_Entries.size()) - 1;
    // The bound is read again at every turn: a parallel entry at the current index moves it on,
    // so the entries after it start in the same step.
    for (int i = flow.m_nFirstUndone; i <= flow.m_nCurrent; ++i) {
        if (i > last) continue;
        cFlowCommandEntry& entry = flow.m_Entries[static_cast<std::size_t>(i)];
        if (entry.m_bDone) {
            if (i == flow.m_nFirstUndone) ++flow.m_nFirstUndone;
            continue;
        }
        const bool parallel = entry.Parallel();
        if (entry.m_nRemaining == 0) {
            entry.Reset();
            if (!parallel && !IsChainingMessage(entry)) flow.m_bMessageChain = 0;
        }
        if (parallel) {
            if (ExecuteEntry(context, entry, chara)) {
                MarkDone(flow, entry, i);
                if (i == last) return true;
            }
            if (i == flow.m_nCurrent) ++flow.m_nCurrent;
            if (flow.m_bAbort) return false;
            continue;
        }
        if (!ExecuteEntry(context, entry, chara)) {
            if (flow.m_bAbort) return false;
            continue;
        }
        MarkDone(flow, entry, i);
        if (IsChainingMessage(entry)) flow.m_bMessageChain = 1;
        if (i == last) return true;
        ++flow.m_nCurrent;
        break;
    }
    if (last >= 0 && flow.m_bLastDone) return true;
    flow.m_nSteps = WrapAdd(flow.m_nSteps, 1);
    return false;
}



