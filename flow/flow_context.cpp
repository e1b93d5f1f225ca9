/*
 * Keeps the context's running pointers from dangling: a context built without inputs reads an
 * empty list that is never filled, and ForgetRunning clears whichever pointer leads into a chara
 * that is going away.
 */
#include "flow/flow_context.h"

#include <algorithm>
#include <cstddef>

#include "objects/chara.h"
#include "shell/input.h"

namespace {

// Has static lifetime, so every context made without inputs may keep referring to it.
const cSafeVector<cInput> kNoInputs;

}  // namespace

cFlowContext::cFlowContext(cStageControl& control, cStageScreen& screen) : cFlowContext(control, screen, kNoInputs) {}

void cFlowContext::ForgetRunning(const cChara& chara, int firstFlow, bool self)
{
    if (self && m_lpCurChara == &chara) m_lpCurChara = nullptr;
    // A negative firstFlow counts from flow 0.
    for (std::size_t i = static_cast<std::size_t>(std::max(firstFlow, 0)); i < chara.RunningFlows().size(); ++i) {
        const cRunningFlow& flow = chara.RunningFlows()[i];
        if (m_lpCurFlow == &flow) m_lpCurFlow = nullptr;
        for (const cFlowCommandEntry& entry : flow.m_Entries) {
            if (m_lpCurEntry == &entry) m_lpCurEntry = nullptr;
        }
    }
}
