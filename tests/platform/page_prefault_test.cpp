// Faulting pages in ahead of writing them is a hint: whatever the block held, or however it
// lies against the pages, its bytes and its neighbours' bytes are left as they were.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/os/page_prefault.h"

TEST(PagePrefault, LeavesEveryByteOfTheBlockAndItsNeighboursAsItWas)
{
    struct CASE {
        std::size_t offset, bytes;
        const char* what;
    };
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
