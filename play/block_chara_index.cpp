#include "play/block_chara_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/role_accessors.h"

namespace {

DBLRECT BoundsOf(const cChara& chara) { return DBLRECT{chara.m_dX, chara.m_dY, chara.m_dRight, chara.m_dBottom}; }

// Equal, or both not a number: such an edge fails every test either way.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool SameBounds(const DBLRECT& a, const DBLRECT& b)
{
    return Same(a.left, b.left) && Same(a.top, b.top) && Same(a.right, b.right) && Same(a.bottom, b.bottom);
}

bool AnyNan(const DBLRECT& r) { return std::isnan(r.left) || std::isnan(r.top) || std::isnan(r.right) || std::isnan(r.bottom); }

}  // namespace

bool cBlockCharaIndex::StillHolds(const cCharaList& charas, std::uint64_t listStamp) const
{
    if (m_lpList != &charas || m_nListStamp != listStamp || m_nListSize != charas.size()) return false;
    // Whether a chara is block-like is fixed when it is set up, before it joins the list.
    for (const SNAPSHOT& s : m_Snapshot) {
        const cStageChara& x = *s.lpChara;
        if (x.m_bActive != s.bActive || x.m_bDead != s.bDead || !SameBounds(BoundsOf(x), s.bounds)) return false;
    }
    return true;
}

void cBlockCharaIndex::Build(cCharaList& charas, std::uint64_t listStamp)
{
    m_lpList = &charas;
    m_nListStamp = listStamp;
    m_nListSize = charas.size();
    m_Snapshot.clear();
    m_Sorted.clear();
    m_dWidest = 0;
    for (cStageChara& x : charas) {
        if (CharaIsBlock(x.m_Def) == 0) continue;
        const DBLRECT bounds = BoundsOf(x);
        m_Snapshot.push_back(SNAPSHOT{&x, bounds, x.m_bActive, x.m_bDead});
        // An edge that is not a number fails every comparison of the full test.
        if (x.m_bActive == 0 || x.m_bDead != 0 || AnyNan(bounds)) continue;
        m_Sorted.push_back(ENTRY{bounds, static_cast<int>(m_Snapshot.size()) - 1});
        const double width = bounds.right - bounds.left;
        if (!(width <= m_dWidest)) m_dWidest = width;   // a width that is not a number widens to all
    }
    std::sort(m_Sorted.begin(), m_Sorted.end(), [](const ENTRY& a, const ENTRY& b) {
        return a.bounds.left < b.bounds.left || (a.bounds.left == b.bounds.left && a.nOrder < b.nOrder);
    });
}

const std::vector<cStageChara*>& cBlockCharaIndex::Meeting(cCharaList& charas, std::uint64_t listStamp, const DBLRECT& r)
{
    // A change to the list is always looked for: the snapshot would hold an address that is gone.
    if (!m_bChecked || m_lpList != &charas || m_nListStamp != listStamp || m_nListSize != charas.size()) {
        if (!StillHolds(charas, listStamp)) Build(charas, listStamp);
        m_bChecked = true;
    }
    m_Out.clear();
    if (AnyNan(r)) return m_Out;   // the full test meets nothing either
    // A chara meets the columns when its left <= r.right and r.left <= its right; its left edge
    // then lies within the widest chara's width of r.left, with a margin for the rounding of
    // that difference.
    double lowest = r.left - m_dWidest;
    lowest -= 1.0 + 1e-9 * std::fabs(lowest);
    if (std::isnan(lowest) || std::isnan(m_dWidest)) lowest = -std::numeric_limits<double>::infinity();
    auto it = std::lower_bound(m_Sorted.begin(), m_Sorted.end(), lowest,
                               [](const ENTRY& e, double value) { return e.bounds.left < value; });
    m_Found.clear();
    for (; it != m_Sorted.end() && it->bounds.left <= r.right; ++it) {
        const DBLRECT& b = it->bounds;
        if (r.left <= b.right && b.top <= r.bottom && r.top <= b.bottom) m_Found.push_back(it->nOrder);
    }
    std::sort(m_Found.begin(), m_Found.end());
    for (int order : m_Found) m_Out.push_back(m_Snapshot[static_cast<std::size_t>(order)].lpChara);
    return m_Out;
}
