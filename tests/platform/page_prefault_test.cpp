// Faulting pages in ahead of writing them is a hint: whatever the block held, or however it
// lies against the pages, its bytes and its neighbours' bytes are left as they were. Pages
// given back leave memory, and only the block's own.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/os/page_prefault.h"

namespace {

// A block at an offset from a page boundary.
struct CASE {
    std::size_t offset, bytes;
    const char* what;
};

}  // namespace

TEST(PagePrefault, LeavesEveryByteOfTheBlockAndItsNeighboursAsItWas)
{
    const CASE cases[] = {
        {0, 100, "smaller than the least block prefaulted"},
        {3, plat::kPrefaultMinimumBytes, "the least block, not on a page boundary"},
        {4096 - 5, std::size_t{1228800}, "a 640 x 480 picture ending inside a page"},
        {0, std::size_t{2} << 20, "two megabytes"},
    };
    for (const CASE& c : cases) {
        // The block stands after a page of neighbours and before two more.
        std::vector<std::uint8_t> memory(4096 + c.offset + c.bytes + 8192);
        for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<std::uint8_t>(i * 131 + 7);
        const std::vector<std::uint8_t> before = memory;
        plat::PrefaultForWriting(memory.data() + 4096 + c.offset, c.bytes);
        EXPECT_EQ(memory, before) << c.what;
    }
    plat::PrefaultForWriting(nullptr, std::size_t{1} << 20);  // no block: nothing to do
}

// Pages given back before a block is freed: the whole pages inside the block leave memory
// (reading zero when touched again), and the bytes of the pages it shares at its ends, which
// may be its neighbours', stay as they were.
TEST(PagePrefault, ReleasedPagesLeaveMemoryAndTheSharedPagesAtTheEndsStay)
{
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const CASE cases[] = {
        {0, 100, "smaller than the least block given back"},
        {3, plat::kPrefaultMinimumBytes, "the least block, not on a page boundary"},
        {4096 - 5, std::size_t{1228800}, "a 640 x 480 picture ending inside a page"},
    };
    for (const CASE& c : cases) {
        std::vector<std::uint8_t> memory(2 * page + c.offset + c.bytes + 2 * page);
        for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<std::uint8_t>((i * 131 + 7) | 1);
        std::uint8_t* block = memory.data() + 2 * page + c.offset;
        plat::ReleasePages(block, c.bytes);
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(memory.data());
        const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
        const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + c.bytes) & ~(page - 1);
        const bool given = c.bytes >= plat::kPrefaultMinimumBytes;
        if (given) {
            std::vector<unsigned char> resident((end - first) / page);
            ASSERT_EQ(mincore(reinterpret_cast<void*>(first), end - first, resident.data()), 0) << c.what;
            for (std::size_t k = 0; k < resident.size(); ++k) ASSERT_EQ(resident[k] & 1, 0) << c.what << " page " << k;
        }
        std::size_t zeros = 0;
        for (std::size_t i = 0; i < memory.size(); ++i) {
            const std::uintptr_t at = start + i;
            if (given && at >= first && at < end) zeros += memory[i] == 0;
            else ASSERT_EQ(memory[i], static_cast<std::uint8_t>((i * 131 + 7) | 1)) << c.what << " byte " << i;
        }
        EXPECT_EQ(zeros, given ? end - first : 0) << c.what;
    }
    plat::ReleasePages(nullptr, std::size_t{1} << 20);  // no block: nothing to do
}
