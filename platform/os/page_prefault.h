#pragma once
// Fresh memory that is about to be written whole: its pages faulted in by one call to the
// kernel instead of one trap a page. A fresh page costs several microseconds to fault in alone,
// and a 640 x 480 picture is 300 of them.
#include <cstddef>

namespace plat {

// Blocks smaller than this are left to fault in as they are written.
constexpr std::size_t kPrefaultMinimumBytes = std::size_t{64} << 10;

// A hint only: on a kernel that cannot, or for a small block, nothing happens; the bytes are
// unchanged either way.
void PrefaultForWriting(void* begin, std::size_t bytes);

// A block about to be freed whose bytes are not wanted: its whole pages go back to the system
// now, even where the allocator keeps the block for later (they read as zero when next used).
void ReleasePages(void* begin, std::size_t bytes);

// Blocks at least this large are worth whole large pages when taken and given back often.
constexpr std::size_t kLargePageBlockMinimumBytes = std::size_t{512} << 10;

// A zeroed block for bytes that are taken and given back again and again (a picture saved for
// as long as an effect runs): it lies in whole large pages (2 MB), which the kernel hands over
// with one fault instead of one for each 4 KB page; where it has none, in ordinary pages. Null
// when the system has no memory for it. GiveBackLargePageBlock, with the same size, returns
// all of it to the system.
void* TakeLargePageBlock(std::size_t bytes);
void GiveBackLargePageBlock(void* block, std::size_t bytes);

}  // namespace plat
