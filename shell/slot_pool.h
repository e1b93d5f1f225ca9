#pragma once
// A pool of equal slots for the nodes of the lists that own a stage's charas and shots. The
// passes of a sub-step walk those lists from front to back, several times over; nodes taken
// one by one from the general heap lie wherever it had room, between the objects' own vectors,
// so each walk misses the caches at every node once the crowd no longer fits them. The pool
// hands out the slots of large blocks in address order, going on from the last slot it handed
// out (and round again to the free slots left behind): objects made one after the other lie
// one after the other, in the order the lists keep them, and a walk reads memory forwards.
//
// `cPoolAllocator` puts a list's nodes in the pool of their size. It holds no state: every
// list of one element type shares one pool, so lists still splice, swap and move freely.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

class cSlotPool {
public:
    static constexpr std::size_t kLine = 64;

    // Slots of at least `slotSize` bytes, rounded up to whole cache lines so that no object
    // shares a line with its neighbour; blocks of about `blockBytes` each.
    explicit cSlotPool(std::size_t slotSize, std::size_t blockBytes = std::size_t{256} * 1024);
    cSlotPool(const cSlotPool&) = delete;
    cSlotPool& operator=(const cSlotPool&) = delete;

    // A free slot: the first free one after the slot handed out last, in address order, going
    // round to the first block at the end; a new block when every slot is taken.
    void* Take();
    // Gives back a slot that Take handed out.
    void Give(void* slot);

    std::size_t SlotSize() const { return m_nSlotSize; }
    std::size_t SlotsInUse() const;
    std::size_t SlotCount() const;

private:
    struct BlockDeleter {
        void operator()(std::byte* block) const;
    };
    struct BLOCK {
        std::unique_ptr<std::byte, BlockDeleter> memory;
        std::vector<std::uint64_t> free;   // one bit a slot, set while the slot is free
    };
    std::byte* BaseOf(std::size_t block) const { return m_Blocks[block].memory.get(); }
    void AddBlock();
    std::size_t BlockOf(const std::byte* slot) const;

    std::size_t m_nSlotSize;
    std::size_t m_nSlotsPerBlock;
    // In address order, so that Give finds a slot's block by bisection.
    std::vector<BLOCK> m_Blocks;
    std::size_t m_nInUse = 0;
    // The slot after the one handed out last.
    std::size_t m_nCursorBlock = 0;
    std::size_t m_nCursorSlot = 0;
    mutable std::mutex m_Mutex;
};

// GCC defines this under -fsanitize=address.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

template <class T>
class cPoolAllocator {
public:
    using value_type = T;

    cPoolAllocator() noexcept = default;
    template <class U>
    cPoolAllocator(const cPoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        // A list takes its nodes one at a time; anything else goes to the general heap. So does
        // every node under the address sanitizer, whose heap keeps a freed object poisoned and
        // out of use for a while: a chara or shot read after it left its list is caught there.
        if (n != 1 || kSanitized) return std::allocator<T>().allocate(n);
        return static_cast<T*>(Pool().Take());
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n != 1 || kSanitized) return std::allocator<T>().deallocate(p, n);
        Pool().Give(p);
    }

    template <class U>
    bool operator==(const cPoolAllocator<U>&) const noexcept { return true; }

private:
    // One pool for each node type, made on first use and never destroyed (it lives in static
    // storage that no destructor runs on), so that a list destroyed as the program ends still
    // has a pool to give its nodes back to.
    static cSlotPool& Pool()
    {
        static_assert(alignof(T) <= cSlotPool::kLine, "a slot is aligned to a cache line");
        alignas(cSlotPool) static std::byte storage[sizeof(cSlotPool)];
        static cSlotPool* const pool = std::construct_at(reinterpret_cast<cSlotPool*>(storage), sizeof(T));
        return *pool;
    }
};

// Starts the `lines` cache lines from the one holding `first` on their way from memory.
template <int lines>
inline void PrefetchLines(const void* first)
{
    const auto* from = static_cast<const char*>(first);
    for (int line = 0; line < lines; ++line) __builtin_prefetch(from + line * static_cast<int>(cSlotPool::kLine));
}

// Starts the cache lines of the first `bytes` bytes of `object` on their way from memory. A
// pass over a pooled list asks for the object it will reach a step or two later while it works
// on this one, so that a crowd too large for the caches is not read one miss at a time.
template <class T>
inline void PrefetchObject(const T& object, std::size_t bytes = sizeof(T))
{
    const auto* first = reinterpret_cast<const char*>(&object);
    for (std::size_t at = 0; at < bytes; at += cSlotPool::kLine) __builtin_prefetch(first + at);
    __builtin_prefetch(first + bytes - 1);
}
