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

}  // namespace plat
