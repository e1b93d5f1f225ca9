#include "play/hit_triggers.h"

#include "flow/triggers.h"
#include "objects/chara.h"

void cHitTriggers::Begin()
{
    Forget();
    // Only tests set an observer, and never while the contacts run.
    m_bObserved = TriggerObserved();
    m_lpScene = PlayStage();
}

void cHitTriggers::Forget()
{
    m_bRunClear = false;
    if (++m_nEpoch != 0) return;
    m_Slots.fill(SLOT{});
    m_nEpoch = 1;
}

void cHitTriggers::RaiseInFull(cChara& chara, int trigger) { chara.RaiseTrigger(trigger); }

std::uint32_t cHitTriggers::LookUp(const cChara& chara)
{
    std::uint32_t triggers = 0;
    for (std::size_t i = 0; i < chara.m_RunningFlows.size(); ++i) {
        const int trigger = chara.m_RunningFlows[i].Trigger();
        triggers |= (trigger >= 0 && trigger < 32) ? 1u << trigger : ~0u;
    }
    m_Slots[static_cast<std::uint32_t>(chara.m_nSerial) & (kSlots - 1)] = SLOT{chara.m_nSerial, m_nEpoch, triggers};
    return triggers;
}
