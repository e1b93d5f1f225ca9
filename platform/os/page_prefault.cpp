#include "platform/os/page_prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

// Linux 5.14 and later; older kernels refuse the advice, which leaves the pages as they were.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace plat {

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

std::size_t LargePageBytes(std::size_t bytes) { return (bytes + kLargePage - 1) & ~(kLargePage - 1); }

// The advice for the whole pages inside the block only: the ones at its ends may belong to
// other blocks.
void AdviseWholePages(void* begin, std::size_t bytes, int advice)
{
    if (!begin || bytes < kPrefaultMinimumBytes) return;
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(begin) + bytes) & ~(page - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, advice);
}

}  // namespace

void PrefaultForWriting(void* begin, std::size_t bytes)
{
    AdviseWholePages(begin, bytes, MADV_POPULATE_WRITE);
}

void ReleasePages(void* begin, std::size_t bytes)
{
    AdviseWholePages(begin, bytes, MADV_DONTNEED);
}

void* TakeLargePageBlock(std::size_t bytes)
{
    if (bytes == 0) return nullptr;
    const std::size_t size = LargePageBytes(bytes);
    // A large page must start on its own boundary: map one more and cut the ends off.
    void* mapped = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t block = (start + kLargePage - 1) & ~(kLargePage - 1);
    if (block > start) munmap(mapped, block - start);
    if (const std::uintptr_t tail = start + size + kLargePage - (block + size); tail > 0)
        munmap(reinterpret_cast<void*>(block + size), tail);
    // Refused where the kernel has no large pages for this process: ordinary pages then.
    madvise(reinterpret_cast<void*>(block), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(block);
}

void GiveBackLargePageBlock(void* block, std::size_t bytes)
{
    if (block) munmap(block, LargePageBytes(bytes));
}

}  // namespace plat
