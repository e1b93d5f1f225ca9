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
    return static_cast<int>(h & static_cast<std::uint32_t>(m_RunFill.size() - 1));
}

inline std::size_t cRectGrid::SlotsOf(int n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(kMaxCells); }

void cRectGrid::Reset(std::size_t count)
{
    m_Entries.clear();
    m_EntryBuckets.clear();
    m_EntryNodes.clear();
    m_Nodes.clear();
    m_Wide.clear();
    m_Found.clear();
    m_Entries.reserve(count);
    m_EntryBuckets.reserve(count * static_cast<std::size_t>(kMaxCells));
    m_EntryNodes.reserve(count * static_cast<std::size_t>(kMaxCells));
    m_Nodes.reserve(count * static_cast<std::size_t>(kMaxCells));
    m_Wide.reserve(count);
    m_Found.reserve(count);
    std::size_t buckets = 64;
    while (buckets < count * 4) buckets *= 2;
    m_RunStart.assign(buckets + 1, 0);
    m_RunFill.assign(buckets, 0);
    m_bStale = false;
}

void cRectGrid::Add(const DBLRECT& r)
{
    m_Entries.push_back(ENTRY{r, SPAN{}, 0, -1, m_nMark});
    m_EntryBuckets.resize(SlotsOf(Size()));
    m_EntryNodes.resize(SlotsOf(Size()));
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
            if (!m_bStale) {
                const int* nodes = m_EntryNodes.data() + SlotsOf(n);
                for (int i = 0; i < e.nBuckets; ++i) m_Nodes[static_cast<std::size_t>(nodes[i])].rect = r;
            }
            return true;
        }
    }
    Unfile(n);
    File(n);
    return true;
}

// Notes the buckets of the entry's cells, or keeps it apart; the runs take it when next laid out.
void cRectGrid::File(int n)
{
    ENTRY& e = m_Entries[static_cast<std::size_t>(n)];
    e.nBuckets = 0;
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
    int* buckets = m_EntryBuckets.data() + SlotsOf(n);
    for (int y = e.cells.y0; y <= e.cells.y1; ++y) {
        for (int x = e.cells.x0; x <= e.cells.x1; ++x) {
            // Once a bucket, though two of its cells share one: a run holds each entry once.
            const int bucket = BucketOf(x, y);
            if (std::find(buckets, buckets + e.nBuckets, bucket) == buckets + e.nBuckets) buckets[e.nBuckets++] = bucket;
        }
    }
    m_bStale = true;
}

void cRectGrid::Unfile(int n)
{
    ENTRY& e = m_Entries[static_cast<std::size_t>(n)];
    if (e.nBuckets > 0) m_bStale = true;
    e.nBuckets = 0;
    if (e.nWideSlot >= 0) {
        const int last = m_Wide.back();
        m_Wide[static_cast<std::size_t>(e.nWideSlot)] = last;
        m_Entries[static_cast<std::size_t>(last)].nWideSlot = e.nWideSlot;
        m_Wide.pop_back();
        e.nWideSlot = -1;
    }
}

// Every run anew: counted, then filled entry by entry, so that each runs in entry order.
void cRectGrid::Lay()
{
    m_bStale = false;
    std::fill(m_RunStart.begin(), m_RunStart.end(), 0);
    for (int n = 0; n < Size(); ++n) {
        const int* buckets = m_EntryBuckets.data() + SlotsOf(n);
        for (int i = 0; i < m_Entries[static_cast<std::size_t>(n)].nBuckets; ++i) ++m_RunStart[static_cast<std::size_t>(buckets[i]) + 1];
    }
    for (std::size_t b = 1; b < m_RunStart.size(); ++b) m_RunStart[b] += m_RunStart[b - 1];
    std::copy(m_RunStart.begin(), m_RunStart.end() - 1, m_RunFill.begin());
    m_Nodes.resize(static_cast<std::size_t>(m_RunStart.back()));
    for (int n = 0; n < Size(); ++n) {
        const ENTRY& e = m_Entries[static_cast<std::size_t>(n)];
        const int* buckets = m_EntryBuckets.data() + SlotsOf(n);
        int* nodes = m_EntryNodes.data() + SlotsOf(n);
        for (int i = 0; i < e.nBuckets; ++i) {
            const int node = m_RunFill[static_cast<std::size_t>(buckets[i])]++;
            m_Nodes[static_cast<std::size_t>(node)] = NODE{e.rect, n};
            nodes[i] = node;
        }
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
            const std::size_t bucket = static_cast<std::size_t>(BucketOf(x, y));
            const NODE* end = m_Nodes.data() + m_RunStart[bucket + 1];
            for (const NODE* d = m_Nodes.data() + m_RunStart[bucket]; d != end; ++d) Meet(d->nEntry, r, after);
        }
    }
    for (int n : m_Wide) Meet(n, r, after);
    std::sort(m_Found.begin(), m_Found.end());
}

// The few buckets' runs in entry order: an entry filed in several of the buckets comes up once
// in each, one right after the other when the runs are merged. One run is walked and two merged
// as they run; from three, what meets is sorted.
void cRectGrid::SearchMerging(const DBLRECT& r, const SPAN& cells, int after)
{
    const NODE* begins[kMergedCells];
    const NODE* ends[kMergedCells];
    int runs = 0;
    for (int y = cells.y0; y <= cells.y1; ++y) {
        for (int x = cells.x0; x <= cells.x1; ++x) {
            const std::size_t bucket = static_cast<std::size_t>(BucketOf(x, y));
            const NODE* begin = m_Nodes.data() + m_RunStart[bucket];
            const NODE* end = m_Nodes.data() + m_RunStart[bucket + 1];
            if (begin != end && std::find(begins, begins + runs, begin) == begins + runs) {
                begins[runs] = begin;
                ends[runs++] = end;
            }
        }
    }
    if (runs != 2) {
        for (int i = 0; i < runs; ++i) {
            for (const NODE* d = begins[i]; d != ends[i]; ++d)
                if (d->nEntry > after && Meets(d->rect, r)) m_Found.push_back(d->nEntry);
        }
        // A run holds each entry once, in order.
        if (runs > 1) {
            std::sort(m_Found.begin(), m_Found.end());
            m_Found.erase(std::unique(m_Found.begin(), m_Found.end()), m_Found.end());
        }
        return;
    }
    int last = after;
    auto take = [&](const NODE& d) {
        if (d.nEntry <= last) return;
        last = d.nEntry;
        if (Meets(d.rect, r)) m_Found.push_back(d.nEntry);
    };
    const NODE* a = begins[0];
    const NODE* b = begins[1];
    while (a != ends[0] && b != ends[1]) {
        if (a->nEntry <= b->nEntry) take(*a++);
        else take(*b++);
    }
    for (; a != ends[0]; ++a) take(*a);
    for (; b != ends[1]; ++b) take(*b);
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
    if (m_bStale) Lay();
    if (width * height <= kMergedCells && m_Wide.empty()) SearchMerging(r, cells, after);
    else SearchMarking(r, cells, after);
    return m_Found;
}
