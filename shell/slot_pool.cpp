#include "shell/slot_pool.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace {

constexpr std::size_t kBits = 64;

}  // namespace

cSlotPool::cSlotPool(std::size_t slotSize, std::size_t blockBytes)
    : m_nSlotSize((std::max<std::size_t>(slotSize, 1) + kLine - 1) / kLine * kLine),
      m_nSlotsPerBlock(std::max(kBits, blockBytes / m_nSlotSize / kBits * kBits))
{
}

// The pool is the one place that takes raw memory: its blocks are carved into the list nodes
// the allocator hands out, constructed and destroyed by the lists themselves.
void cSlotPool::BlockDeleter::operator()(std::byte* block) const
{
    ::operator delete(block, std::align_val_t{kLine});
}

void cSlotPool::AddBlock()
{
    BLOCK block;
    block.memory.reset(static_cast<std::byte*>(::operator new(m_nSlotSize * m_nSlotsPerBlock, std::align_val_t{kLine})));
    block.free.assign(m_nSlotsPerBlock / kBits, ~std::uint64_t{0});
    const auto at = std::upper_bound(m_Blocks.begin(), m_Blocks.end(), block.memory.get(),
                                     [](const std::byte* base, const BLOCK& b) { return std::less<>()(base, b.memory.get()); });
    m_nCursorBlock = static_cast<std::size_t>(at - m_Blocks.begin());
    m_nCursorSlot = 0;
    m_Blocks.insert(at, std::move(block));
}

void* cSlotPool::Take()
{
    const std::lock_guard lock(m_Mutex);
    if (m_nInUse == m_Blocks.size() * m_nSlotsPerBlock) AddBlock();
    // From the cursor to the end of the blocks, then round from the first; the cursor's own
    // word is looked at last for the slots before it.
    const std::size_t words = m_nSlotsPerBlock / kBits;
    std::size_t block = m_nCursorBlock;
    std::size_t word = m_nCursorSlot / kBits;
    std::uint64_t mask = ~std::uint64_t{0} << (m_nCursorSlot % kBits);
    for (std::size_t looked = 0; looked <= m_Blocks.size() * words; ++looked) {
        std::uint64_t& bits = m_Blocks[block].free[word];
        const std::uint64_t found = bits & mask;
        if (found != 0) {
            const std::size_t bit = static_cast<std::size_t>(std::countr_zero(found));
            bits &= ~(std::uint64_t{1} << bit);
            ++m_nInUse;
            const std::size_t slot = word * kBits + bit;
            m_nCursorBlock = block;
            m_nCursorSlot = slot + 1;
            if (m_nCursorSlot == m_nSlotsPerBlock) {
                m_nCursorSlot = 0;
                m_nCursorBlock = (block + 1) % m_Blocks.size();
            }
            return BaseOf(block) + slot * m_nSlotSize;
        }
        mask = ~std::uint64_t{0};
        if (++word == words) {
            word = 0;
            block = (block + 1) % m_Blocks.size();
        }
    }
    // Not reached: a pool with a slot in use fewer than its slots has a free bit.
    throw std::bad_alloc();
}

std::size_t cSlotPool::BlockOf(const std::byte* slot) const
{
    const auto after = std::upper_bound(m_Blocks.begin(), m_Blocks.end(), slot,
                                        [](const std::byte* p, const BLOCK& b) { return std::less<>()(p, b.memory.get()); });
    return static_cast<std::size_t>(after - m_Blocks.begin()) - 1;
}

void cSlotPool::Give(void* slot)
{
    if (slot == nullptr) return;
    const std::lock_guard lock(m_Mutex);
    const auto* bytes = static_cast<const std::byte*>(slot);
    const std::size_t block = BlockOf(bytes);
    const std::size_t index = static_cast<std::size_t>(bytes - BaseOf(block)) / m_nSlotSize;
    m_Blocks[block].free[index / kBits] |= std::uint64_t{1} << (index % kBits);
    --m_nInUse;
}

std::size_t cSlotPool::SlotsInUse() const
{
    const std::lock_guard lock(m_Mutex);
    return m_nInUse;
}

std::size_t cSlotPool::SlotCount() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Blocks.size() * m_nSlotsPerBlock;
}
