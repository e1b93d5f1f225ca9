#pragma once
// The broad phase of the hit passes: numbered rectangles filed in the cells of a hashed grid
// of 32 x 32 pixels (about a chara's size) that they cover, so that a search meets only the rectangles near the one
// it asks about, by rows as well as columns. A rectangle that moves is filed again on its
// own; the others stay where they are. A search yields the numbers of the rectangles that meet
// the one asked about (edges inclusive, as the hit tests compare them) in increasing order, so
// that a caller that numbers its objects in list order meets them as a walk over the whole
// list would. It only narrows: the caller still tests each object in full.
//
// Each cell's list is one run of a flat array, in entry order, holding each entry's rectangle
// beside its number, so that a search reads its cells' runs straight through and merges the few
// a small rectangle covers as they stand (no marks, no sort); a search over more cells, or while
// a large rectangle is kept apart, marks what it met and sorts it. The runs lie one after the
// other, bucket by bucket, and are laid out again when an entry changes cells (rare: a move
// within its cells only rewrites its rectangles) before the next search.
//
// Room for the entries, their cells and a search's results is made by Reset, so that filing,
// moving and searching allocate nothing while each entry covers at most nine cells (a larger
// rectangle is kept apart and met by every search).
#include <cstdint>
#include <vector>

#include "objects/object_types.h"

class cRectGrid {
public:
    // Empties the grid, with room for `count` entries.
    void Reset(std::size_t count);
    // Adds entry number Size(). A rectangle with an edge that is not a number is met by no search.
    void Add(const DBLRECT& r);
    // Files entry n under `r` when it differs from its rectangle; true when it did.
    bool Update(int n, const DBLRECT& r);
    int Size() const { return static_cast<int>(m_Entries.size()); }
    // The entries above `after` whose rectangle meets `r`, in increasing order. The vector is
    // reused by the next search.
    const std::vector<int>& Search(const DBLRECT& r, int after);

private:
    struct SPAN {
        int x0, y0, x1, y1;
    };
    // An entry in one bucket's run: its rectangle beside its number.
    struct NODE {
        DBLRECT rect;
        int nEntry;
    };
    struct ENTRY {
        DBLRECT rect;
        SPAN cells;
        int nBuckets;         // the buckets it is filed in; 0 when kept apart or not a number
        int nWideSlot;        // its place in m_Wide, -1 when it is filed in cells
        std::uint32_t nMark;  // the last search that met it
    };
    // The most cells a search merges; more are marked and sorted.
    static constexpr int kMergedCells = 4;

    static bool HasNan(const DBLRECT& r);
    static SPAN CellsOf(const DBLRECT& r);
    int BucketOf(int x, int y) const;
    // Where entry n's buckets, and its nodes in them, are noted.
    static std::size_t SlotsOf(int n);
    void File(int n);
    void Unfile(int n);
    void Lay();
    void Meet(int n, const DBLRECT& r, int after);
    void SearchMarking(const DBLRECT& r, const SPAN& cells, int after);
    void SearchMerging(const DBLRECT& r, const SPAN& cells, int after);

    std::vector<ENTRY> m_Entries;
    // For each entry, room for its most cells: the buckets it is filed in, and where its node
    // lies in each bucket's run.
    std::vector<int> m_EntryBuckets;
    std::vector<int> m_EntryNodes;
    // The buckets' runs one after the other: bucket b's from m_RunStart[b] to m_RunStart[b + 1].
    std::vector<NODE> m_Nodes;
    std::vector<int> m_RunStart;
    std::vector<int> m_RunFill;
    // An entry changed buckets since the runs were laid out.
    bool m_bStale = false;
    std::vector<int> m_Wide;
    std::vector<int> m_Found;
    std::uint32_t m_nMark = 0;
};
