/*
 * Tells the contacts when no chara of a layer has a running flow waiting on a hit trigger, so that
 * pairs can be passed over. Begin must come first in a pass. Forget drops the run flag after
 * anything that may change flows.
 */
#include "play/hit_triggers.h"

#include "flow/triggers.h"
#include "objects/chara.h"

void cHitTriggers::Begin(std::size_t layers, cFlowContext& running)
{
    // Made once for the stage's layers, outside the hit passes' other work.
    if (m_Layers.size() < layers) m_Layers.resize(layers);
    // The last pass's run state is not carried into this one.
    Forget();
    // Only tests set an observer, and never while the contacts run.
    m_bObserved = TriggerObserved();
    m_lpRunning = &running;
}

void cHitTriggers::Forget()
{
    m_bRunClear = false;
}

void cHitTriggers::RaiseInFull(cChara& chara, int trigger) { chara.RaiseTrigger(trigger); }

std::uint32_t cHitTriggers::LookUp(const cChara& chara)
{
    std::uint32_t triggers = 0;
    for (std::size_t i = 0; i < chara.RunningFlows().size(); ++i) {
        const int trigger = chara.RunningFlows()[i].Trigger();
        // A trigger outside 0..31 has no bit of its own, so it sets them all and the chara answers
        // everything; triggers 2 and 5 give 0x24.
        triggers |= (trigger >= 0 && trigger < 32) ? 1u << trigger : ~0u;
    }
    // Kept in the slot picked by the serial's low bits; another serial with the same bits
    // overwrites it.
    m_Slots[static_cast<std::uint32_t>(chara.m_nSerial) & (kSlots - 1)] = SLOT{chara.m_nSerial, triggers, Seen()};
    return triggers;
}

bool cHitTriggers::LayerUnanswered(std::size_t layer, const cSafeList<cChara*>& charas, std::uint64_t stamp, int trigger)
{
    if (m_bObserved || layer >= m_Layers.size()) return false;
    LAYER& kept = m_Layers[layer];
    // The kept answer holds only while seen count, stamp, size and trigger all match.
    if (kept.nSeen != Seen() || kept.nStamp != stamp || kept.nSize != charas.size() || kept.nTrigger != trigger) {
        kept = LAYER{Seen(), stamp, charas.size(), trigger, true};
        for (const cChara* chara : charas) {
            if ((TriggersOf(*chara, chara->m_nSerial) >> trigger & 1u) != 0) {
                kept.bFlowless = false;
                break;
            }
        }
    }
    return kept.bFlowless && RunClear();
}
