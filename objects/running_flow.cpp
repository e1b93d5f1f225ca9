#include "objects/running_flow.h"

#include <algorithm>

#include "data/command_info.h"
#include "data/move_part.h"
#include "objects/chara.h"
#include "shell/slot_pool.h"

thread_local std::uint64_t t_nFlowListChanges = 0;

namespace {

// Calls `visit` with each entry that a step of a running flow runs (the entries from the first
// not done up to the current one that are not done), as StepFlow walks them.
template <class Visit>
void ForEachStepEntry(const cSafeVector<cRunningFlow>& flows, Visit visit)
{
    for (const cRunningFlow& flow : flows) {
        if (!flow.m_bRunning || flow.m_Entries.empty()) continue;
        const std::size_t last = std::min(static_cast<std::size_t>(std::max(flow.m_nCurrent, 0)), flow.m_Entries.size() - 1);
        for (std::size_t i = static_cast<std::size_t>(std::max(flow.m_nFirstUndone, 0)); i <= last; ++i) {
            const cFlowCommandEntry& entry = flow.m_Entries[i];
            if (!entry.m_bDone && entry.Command()) visit(*entry.Command());
        }
    }
}

}  // namespace

void cFlowCommandEntry::Bind(cCommandData* command)
{
    m_lpCommand = command;
    m_nKind = command ? command->m_nKind : static_cast<std::int8_t>(COMMAND_NONE);
    m_bParallel = command && command->m_bParallel == 1;
    m_nMoveSwitches = 0;
    if (const cEdMove* move = command ? command->m_pMove.get() : nullptr) {
        if (move->m_bReverseOnTurn) m_nMoveSwitches |= kReverseOnTurn;
        if (move->m_bKeepFacing) m_nMoveSwitches |= kKeepFacing;
        if (move->m_bInertia) m_nMoveSwitches |= kInertia;
        if (move->m_bKeepAnime) m_nMoveSwitches |= kKeepAnime;
    }
}

void cRunningFlow::Bind(cFlowData* record)
{
    m_lpFlow = record;
    m_nTrigger = record ? record->m_nTrigger : std::int8_t{0};
    m_nGroup = static_cast<std::uint8_t>(record ? record->GroupFlagIndex() : 0);
}

void cFlowCommandEntry::Reset()
{
    m_nRemaining = m_nDuration;
    m_bDone = 0;
    m_nFacingRequest = 0;
    m_bStarted = 0;
    m_dAccumulator1 = 0;
    m_dAccumulator2 = 0;
    m_dVX = 0;
    m_dVY = 0;
    // Each run of the entry counts its steps from 0: a sword swings once per run, a tenth-second
    // command acts at the first step of every run, and a homing move starts its points afresh.
    m_nStepCounter = 0;
}

bool cRunningFlow::Stop(cChara& chara)
{
    if (!m_bRunning) return false;
    m_bRunning = 0;
    EndEntries(chara);
    return true;
}

void cRunningFlow::StopForever(cChara& chara)
{
    m_bStoppedForever = 1;
    if (m_bRunning) EndEntries(chara);
}

void cRunningFlow::EndEntries(cChara& chara)
{
    for (cFlowCommandEntry& entry : m_Entries) entry.m_nRemaining = 0;
    const int group = Group();
    if (group != 0) chara.MarkGroupEnded(group);
}

void PrefetchFlowState(const cSafeVector<cRunningFlow>& flows)
{
    for (const cRunningFlow& flow : flows) {
        if (!flow.m_bRunning) continue;
        if (!flow.m_Entries.empty()) {
            const std::size_t last = std::min(static_cast<std::size_t>(std::max(flow.m_nCurrent, 0)), flow.m_Entries.size() - 1);
            const std::size_t first = std::min(static_cast<std::size_t>(std::max(flow.m_nFirstUndone, 0)), last);
            // The first line of each: a running step reads no more.
            for (std::size_t i = first; i <= last; ++i) __builtin_prefetch(&flow.m_Entries[i]);
        }
        if (!flow.m_AnimeSchedule.empty())
            PrefetchObject(flow.m_AnimeSchedule.front(), flow.m_AnimeSchedule.size() * sizeof(FLOWANIME));
    }
}

void PrefetchFlowCommands(const cSafeVector<cRunningFlow>& flows)
{
    ForEachStepEntry(flows, [](const cCommandData& command) { PrefetchObject(command); });
}

void PrefetchFlowMoves(const cSafeVector<cRunningFlow>& flows)
{
    ForEachStepEntry(flows, [](const cCommandData& command) {
        if (const cEdMove* move = command.m_pMove.get()) PrefetchObject(*move);
    });
}
