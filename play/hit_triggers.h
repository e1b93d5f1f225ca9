#pragma once
// The hit triggers the contacts raise, pair after pair. Raising a trigger on a chara with no
// flow of that trigger only names the chara as being run and lets it go again, so that is all
// such a chara gets: its flows are not walked for each shot that meets it. Which triggers a
// chara's flows have is looked up once and kept until any chara's running flows change as a
// list (t_nFlowListChanges), which is all that can change it; a layer's answer also until a
// chara joins or leaves. So a crowd whose flows stay as they are is not walked again each
// sub-step. What is being run is seen again after Forget: the contacts begin each pass with
// Begin and forget after what runs flows or items (a defeat, an item a shot gives). A hit alone
// runs no command: the triggers it raises start flows, whose commands run later, in the
// charas' updates. With an observer watching the triggers, every one is raised in full.
#include <array>
#include <cstdint>
#include <vector>

#include "flow/flow_context.h"
#include "objects/running_flow.h"
#include "shell/safe_container.h"

class cChara;

class cHitTriggers {
public:
    // For a pass over `layers` chara layers, whose flows run in `running`: forgets what is being
    // run, and sees whether an observer watches.
    void Begin(std::size_t layers, cFlowContext& running);
    void Forget();
    // As chara.RaiseTrigger(trigger), for a trigger below 32; `serial` is the chara's.
    void Raise(cChara& chara, int serial, int trigger)
    {
        if (m_bObserved || (TriggersOf(chara, serial) >> trigger & 1u) != 0) RaiseInFull(chara, trigger);
        // What raising it leaves when none of the chara's flows answers.
        else if (m_lpRunning) m_lpRunning->EndRun();
    }
    // True when raising `trigger` (below 32) on the chara would change nothing: no observer
    // watches, none of its flows has the trigger, and no chara, flow or command is being run.
    bool Unanswered(const cChara& chara, int serial, int trigger)
    {
        if (m_bObserved || (TriggersOf(chara, serial) >> trigger & 1u) != 0) return false;
        return RunClear();
    }
    // True when Unanswered holds for every chara of hit layer `layer`, listed in `charas`;
    // `stamp` changes whenever a chara joins or leaves the stage. What the layer's flows answer
    // is kept until their flows change or another stamp, so that asking again is cheap.
    bool LayerUnanswered(std::size_t layer, const cSafeList<cChara*>& charas, std::uint64_t stamp, int trigger);

private:
    // Bit t: a flow of the chara has trigger t (every bit for a trigger past them).
    std::uint32_t TriggersOf(const cChara& chara, int serial)
    {
        const SLOT& slot = m_Slots[static_cast<std::uint32_t>(serial) & (kSlots - 1)];
        return slot.nSeen == Seen() && slot.nSerial == serial ? slot.nTriggers : LookUp(chara);
    }
    std::uint32_t LookUp(const cChara& chara);
    static void RaiseInFull(cChara& chara, int trigger);
    bool RunClear()
    {
        if (!m_bRunClear)
            m_bRunClear = !m_lpRunning ||
                          (!m_lpRunning->CurChara() && !m_lpRunning->CurFlow() && !m_lpRunning->CurEntry());
        return m_bRunClear;
    }

    // The flows' count of changes as the caches keep it: one more, so that 0 is never seen.
    static std::uint64_t Seen() { return t_nFlowListChanges + 1; }

    struct SLOT {
        int nSerial;
        std::uint32_t nTriggers;
        std::uint64_t nSeen;       // 0: never filled
    };
    // Charas by serial, one a slot: a chara that finds its slot taken looks its flows up again.
    static constexpr std::size_t kSlots = 2048;
    std::array<SLOT, kSlots> m_Slots{};
    // Whether no flow of a layer's charas has the trigger, as last looked up.
    struct LAYER {
        std::uint64_t nSeen = 0;   // 0: never looked up
        std::uint64_t nStamp = 0;
        std::size_t nSize = 0;
        int nTrigger = -1;
        bool bFlowless = false;
    };
    std::vector<LAYER> m_Layers;
    bool m_bObserved = true;
    // Nothing is being run, as seen since the last Forget: until what runs flows, every
    // trigger raised and every hit ends with nothing being run.
    bool m_bRunClear = false;
    cFlowContext* m_lpRunning = nullptr;
};
