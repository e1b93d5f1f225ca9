/*
 * Keeps per-attacker hit immunities in a small inline array. After a tick, a list over half the
 * inline room moves to a heap vector, and it moves back once it shrinks to a quarter. Add appends
 * wherever the entries currently live, Tick counts them down and drops the expired ones, and
 * Contains searches the current storage through Entries.
 */
#include "objects/hit_immunity.h"

#include <algorithm>

#include "shell/game_arithmetic.h"

namespace {

// Every entry loses a sub-step, and those at 0 or below go, the others keeping their order.
template <class It>
It TickEntries(It first, It last)
{
    for (It it = first; it != last; ++it) it->nSteps = WrapSub(it->nSteps, 1);
    // std::remove_if keeps the survivors in order, and the caller trims the tail it returns.
    return std::remove_if(first, last, [](const HITIMMUNITY& entry) { return entry.nSteps <= 0; });
}

}  // namespace

void cHitImmunityList::Add(int serial, int steps)
{
    // Once the inline array is full, Add spills and appends to the heap vector.
    if (!m_bSpilled && m_nCount < kInline) {
        m_Inline[m_nCount++] = {serial, steps};
        return;
    }
    if (!m_bSpilled) Spill();
    m_Spilled.push_back({serial, steps});
}

void cHitImmunityList::Tick()
{
    if (m_bSpilled) {
        m_Spilled.erase(TickEntries(m_Spilled.begin(), m_Spilled.end()), m_Spilled.end());
        // With kInline 24, six or fewer entries move back inline.
        if (m_Spilled.size() * 4 <= kInline) {
            Unspill();
            return;
        }
        // Capacity doubles once the list is over half full, so later Adds do not allocate during
        // the hit passes.
        if (m_Spilled.size() * 2 > m_Spilled.capacity()) m_Spilled.reserve(m_Spilled.capacity() * 2);
        return;
    }
    // With kInline 24, thirteen or more entries left after the tick spill to the heap.
    m_nCount = static_cast<std::uint32_t>(TickEntries(m_Inline, m_Inline + m_nCount) - m_Inline);
    // Half full: the heap block is made now, outside the hit passes.
    if (m_nCount * 2 > kInline) Spill();
}

bool cHitImmunityList::Contains(int serial) const
{
    const std::span<const HITIMMUNITY> entries = Entries();
    return std::any_of(entries.begin(), entries.end(), [serial](const HITIMMUNITY& entry) { return entry.nSerial == serial; });
}

void cHitImmunityList::Spill()
{
    m_Spilled.reserve(kInline * 2);
    m_Spilled.assign(m_Inline, m_Inline + m_nCount);
    m_nCount = 0;
    m_bSpilled = 1;
}

void cHitImmunityList::Unspill()
{
    m_nCount = static_cast<std::uint32_t>(m_Spilled.size());
    std::copy(m_Spilled.begin(), m_Spilled.end(), m_Inline);
    m_Spilled.clear();
    m_bSpilled = 0;
}
