#include "play/rect_grid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCellSize = 32;
// Cells beyond this many from the origin count as this one: far past any stage, and the
// clamp keeps the order of coordinates, so a rectangle and a search still share a cell.
constexpr double kCellLimit = 1 << 24;
// An entry covering more cells than this is met by every search instead.
constexpr long long kMaxCells = 9;
// A search over more cells than this (and than there are entries) walks the entries instead.
constexpr long long kMaxSearchCells = 64;

// About floor(v / kCellSize), clamped to the limit: shifted above zero, where the conversion's
// truncation is a floor. The sum may round up to the next cell within a few billionths of it;
// that does no harm, as the cells only need to keep the order of the coordinates (a rectangle
// and a search that meet then share a cell).
inline int CellOf(double v)
{
    const double cell = v * (1 / kCellSize);
    if (!(cell > -kCellLimit)) return -static_cast<int>(kCellLimit);
    if (!(cell < kCellLimit)) return static_cast<int>(kCellLimit);
    return static_cast<int>(cell + kCellLimit) - static_cast<int>(kCellLimit);
}

bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

inline bool Meets(const DBLRECT& a, const DBLRECT& r)
{
    return a.left <= r.right && r.left <= a.right && a.top <= r.bottom && r.top <= a.bottom;
}

}  // namespace

inline bool cRectGrid::HasNan(const DBLRECT& r)
{
    return std::isnan(r.left) || std::isnan(r.top) || std::isnan(r.right) || std::isnan(r.bottom);
}

// The cells between the smaller and the larger edge on each axis: a rectangle whose edges are
// the wrong way round still meets a larger one that spans both, and the search asks the cells
// of its own rectangle the same way.
inline cRectGrid::SPAN cRectGrid::CellsOf(const DBLRECT& r)
{
    return SPAN{CellOf(std::min(r.left, r.right)), CellOf(std::min(r.top, r.bottom)), CellOf(std::max(r.left, r.right)),
                CellOf(std::max(r.top, r.bottom))};
}

inline int cRectGrid::BucketOf(int x, int y) const
{
    const std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    return static_cast<int>(h & static_cast<std::uint32_t>(m_Buckets.size() - 1));
}

void cRectGrid::Reset(std::size_t count)
{
    m_Entries.clear();
    m_Nodes.clear();
    m_Wide.clear();
    m_Found.clear();
    m_nFreeNode = -1;
    m_Entries.reserve(count);
    m_Nodes.reserve(count * static_cast<std::size_t>(kMaxCells));
    m_Wide.reserve(count);
    m_Found.reserve(count);
    std::size_t buckets = 64;
    while (buckets < count * 4) buckets *= 2;
    m_Buckets.assign(buckets, BUCKET{});
}

void cRectGrid::Add(const DBLRECT& r)
{
    m_Entries.push_back(ENTRY{r, SPAN{}, -1, -1, m_nMark});
    File(Size() - 1);
}

bool cRectGrid::Update(int n, const DBLRECT& r)
{
    ENTRY& e = m_Entries[static_cast<std::size_t>(n)];
    if (Same(e.rect.left, r.left) && Same(e.rect.top, r.top) && Same(e.rect.right, r.right) &&
        Same(e.rect.bottom, r.bottom))
        return false;
    const bool wasFiled = !HasNan(e.rect);
    e.rect = r;
    if (wasFiled && !HasNan(r)) {
        const SPAN cells = CellsOf(r);
        // Within the same cells only the rectangle changes, in the entry and its nodes.
        if (cells.x0 == e.cells.x0 && cells.y0 == e.cells.y0 && cells.x1 == e.cells.x1 && cells.y1 == e.cells.y1) {
            for (int node = e.nFirstNode; node >= 0; node = m_Nodes[static_cast<std::size_t>(node)].nNextOfEntry)
                m_Nodes[static_cast<std::size_t>(node)].rect = r;
            return true;
        }
    }
    Unfile(n);
    File(n);
    return true;
}

void cRectGrid::File(int n)
{
    ENTRY& e = m_Entries[static_cast<std::size_t>(n)];
    e.nFirstNode = -1;
    e.nWideSlot = -1;
    if (HasNan(e.rect)) return;
    e.cells = CellsOf(e.rect);
    const long long width = static_cast<long long>(e.cells.x1) - e.cells.x0 + 1;
    const long long height = static_cast<long long>(e.cells.y1) - e.cells.y0 + 1;
    if (width * height > kMaxCells) {
        e.nWideSlot = static_cast<int>(m_Wide.size());
        m_Wide.push_back(n);
        return;
    }
    for (int y = e.cells.y0; y <= e.cells.y1; ++y) {
        for (int x = e.cells.x0; x <= e.cells.x1; ++x) {
            // Once a bucket, though two of its cells share one: a list holds each entry once.
            const int bucket = BucketOf(x, y);
            bool filed = false;
            for (int k = e.nFirstNode; k >= 0 && !filed; k = m_Nodes[static_cast<std::size_t>(k)].nNextOfEntry)
                filed = m_Nodes[static_cast<std::size_t>(k)].nBucket == bucket;
            if (filed) continue;
            int node = m_nFreeNode;
            if (node >= 0) {
                m_nFreeNode = m_Nodes[static_cast<std::size_t>(node)].nNext;
            } else {
                node = static_cast<int>(m_Nodes.size());
                m_Nodes.emplace_back();
            }
            BUCKET& b = m_Buckets[static_cast<std::size_t>(bucket)];
            // Its place in the bucket's order, found from the end: Add files each entry after
            // those already there.
            int before = -1;
            int after = b.nLast;
            while (after >= 0 && m_Nodes[static_cast<std::size_t>(after)].nEntry > n) {
                before = after;
                after = m_Nodes[static_cast<std::size_t>(after)].nPrev;
            }
            m_Nodes[static_cast<std::size_t>(node)] = NODE{e.rect, n, bucket, after, before, e.nFirstNode};
            if (after >= 0) m_Nodes[static_cast<std::size_t>(after)].nNext = node;
            else b.nFirst = node;
            if (before >= 0) m_Nodes[static_cast<std::size_t>(before)].nPrev = node;
            else b.nLast = node;
            e.nFirstNode = node;
        }
    }
}

void cRectGrid::Unfile(int n)
{
    ENTRY& e = m_Entries[static_cast<std::size_t>(n)];
    for (int node = e.nFirstNode; node >= 0;) {
        NODE& d = m_Nodes[static_cast<std::size_t>(node)];
        BUCKET& b = m_Buckets[static_cast<std::size_t>(d.nBucket)];
        if (d.nPrev >= 0) m_Nodes[static_cast<std::size_t>(d.nPrev)].nNext = d.nNext;
        else b.nFirst = d.nNext;
        if (d.nNext >= 0) m_Nodes[static_cast<std::size_t>(d.nNext)].nPrev = d.nPrev;
        else b.nLast = d.nPrev;
        const int next = d.nNextOfEntry;
        d.nNext = m_nFreeNode;
        m_nFreeNode = node;
        node = next;
    }
    e.nFirstNode = -1;
    if (e.nWideSlot >= 0) {
        const int last = m_Wide.back();
        m_Wide[static_cast<std::size_t>(e.nWideSlot)] = last;
        m_Entries[static_cast<std::size_t>(last)].nWideSlot = e.nWideSlot;
        m_Wide.pop_back();
        e.nWideSlot = -1;
    }
}

inline void cRectGrid::Meet(int n, const DBLRECT& r, int after)
{
    ENTRY& e = m_Entries[static_cast<std::size_t>(n)];
    if (e.nMark == m_nMark) return;
    e.nMark = m_nMark;
    if (n > after && Meets(e.rect, r)) m_Found.push_back(n);
}

void cRectGrid::SearchMarking(const DBLRECT& r, const SPAN& cells, int after)
{
    if (++m_nMark == 0) {
        for (ENTRY& e : m_Entries) e.nMark = 0;
        m_nMark = 1;
    }
    for (int y = cells.y0; y <= cells.y1; ++y) {
        for (int x = cells.x0; x <= cells.x1; ++x) {
            const BUCKET& b = m_Buckets[static_cast<std::size_t>(BucketOf(x, y))];
            for (int node = b.nFirst; node >= 0;) {
                const NODE& d = m_Nodes[static_cast<std::size_t>(node)];
                Meet(d.nEntry, r, after);
                node = d.nNext;
            }
        }
    }
    for (int n : m_Wide) Meet(n, r, after);
    std::sort(m_Found.begin(), m_Found.end());
}

// The few buckets' lists in entry order: an entry filed in several of the buckets comes up
// once in each, one right after the other when the lists are merged. One list is walked and
// two merged as they run; from three, what meets is sorted.
void cRectGrid::SearchMerging(const DBLRECT& r, const SPAN& cells, int after)
{
    int heads[kMergedCells];
    int lists = 0;
    for (int y = cells.y0; y <= cells.y1; ++y) {
        for (int x = cells.x0; x <= cells.x1; ++x) {
            const int first = m_Buckets[static_cast<std::size_t>(BucketOf(x, y))].nFirst;
            if (first >= 0 && std::find(heads, heads + lists, first) == heads + lists) heads[lists++] = first;
        }
    }
    const NODE* nodes = m_Nodes.data();
    int last = after;
    auto take = [&](const NODE& d) {
        if (d.nEntry <= last) return;
        last = d.nEntry;
        if (Meets(d.rect, r)) m_Found.push_back(d.nEntry);
    };
    if (lists != 2) {
        for (int i = 0; i < lists; ++i) {
            for (int node = heads[i]; node >= 0; node = nodes[node].nNext) {
                const NODE& d = nodes[node];
                if (d.nEntry > after && Meets(d.rect, r)) m_Found.push_back(d.nEntry);
            }
        }
        // A list holds each entry once, in order.
        if (lists > 1) {
            std::sort(m_Found.begin(), m_Found.end());
            m_Found.erase(std::unique(m_Found.begin(), m_Found.end()), m_Found.end());
        }
        return;
    }
    auto next = [nodes](const NODE* d) { return d->nNext >= 0 ? nodes + d->nNext : nullptr; };
    const NODE* a = nodes + heads[0];
    const NODE* b = nodes + heads[1];
    while (a && b) {
        if (a->nEntry <= b->nEntry) {
            take(*a);
            a = next(a);
        } else {
            take(*b);
            b = next(b);
        }
    }
    for (const NODE* d = a ? a : b; d; d = next(d)) take(*d);
}

const std::vector<int>& cRectGrid::Search(const DBLRECT& r, int after)
{
    m_Found.clear();
    if (HasNan(r)) return m_Found;   // the full test meets nothing either
    const SPAN cells = CellsOf(r);
    const long long width = static_cast<long long>(cells.x1) - cells.x0 + 1;
    const long long height = static_cast<long long>(cells.y1) - cells.y0 + 1;
    if (width * height > std::max<long long>(kMaxSearchCells, Size())) {
        // Already in order. An entry that is not a number fails the test.
        for (int n = std::max(after + 1, 0); n < Size(); ++n)
            if (Meets(m_Entries[static_cast<std::size_t>(n)].rect, r)) m_Found.push_back(n);
        return m_Found;
    }
    if (width * height <= kMergedCells && m_Wide.empty()) SearchMerging(r, cells, after);
    else SearchMarking(r, cells, after);
    return m_Found;
}
