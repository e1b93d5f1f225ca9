#pragma once
// The attackers that cannot hurt a chara again yet: each entry holds the attacker's serial
// number, which the stage never hands out twice, so a new object can never inherit the
// immunity of one that went away. The same attacker may stand more than once; each entry runs
// out on its own.
#include <cstddef>
#include <cstdint>
#include <span>

#include "shell/safe_container.h"

struct HITIMMUNITY {
    int nSerial = 0;
    int nSteps = 0;   // sub-steps left
};

class cHitImmunityList {
public:
    // The entries a chara has at once in a crowded stage (rarely more than a dozen) lie in the
    // chara itself, beside the count that every sub-step's tick and every hit's test read. A
    // list over half of that after a tick moves to a heap block (made there, between the hit
    // passes, so that hits do not allocate), and back once it is down to a quarter: the block
    // is kept for the next time, so a list that swings between the two allocates once.
    static constexpr std::size_t kInline = 24;

    void Add(int serial, int steps);
    // One sub-step: every entry loses one, and those at 0 or below go; then the room.
    void Tick();
    bool Contains(int serial) const;
    std::span<const HITIMMUNITY> Entries() const
    {
        return m_bSpilled ? std::span<const HITIMMUNITY>(m_Spilled) : std::span<const HITIMMUNITY>(m_Inline, m_nCount);
    }

private:
    // Moves the entries to the heap block, made with room for twice the inline entries.
    void Spill();
    void Unspill();

    std::uint32_t m_nCount = 0;      // entries in m_Inline, while not spilled
    std::uint32_t m_bSpilled = 0;
    HITIMMUNITY m_Inline[kInline];
    cSafeVector<HITIMMUNITY> m_Spilled;
};
