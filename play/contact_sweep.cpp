#include "play/contact_sweep.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "objects/chara.h"

namespace {

// Also from the environment, so that a test can ask the executable for the full walk.
bool FullScanAsked()
{
    const char* value = std::getenv("QUILLBRAMWOOD_CONTACTS_FULL_SCAN");
    return value && std::strcmp(value, "1") == 0;
}

std::atomic<bool> s_bContactsFullScan{FullScanAsked()};

}  // namespace

void SetContactsFullScan(bool fullScan) { s_bContactsFullScan.store(fullScan); }

bool ContactsFullScan() { return s_bContactsFullScan.load(std::memory_order_relaxed); }

void cCharaSweep::Build(const cSafeList<cChara*>& charas, Box box)
{
    m_Sorted.clear();
    m_InOrder.clear();
    m_dWidest = 0;
    int order = 0;
    for (cChara* chara : charas) {
        m_InOrder.push_back(chara);
        const DBLRECT& r = (box == BODY ? chara->m_BodyBox : chara->m_ShotBox).rect;
        // An edge that is not a number fails every comparison of the full test.
        if (!std::isnan(r.left) && !std::isnan(r.right)) {
            m_Sorted.push_back(ENTRY{r.left, r.right, r.top, r.bottom, order, chara});
            const double width = r.right - r.left;
            if (!(width <= m_dWidest)) m_dWidest = width;   // a width that is not a number widens to all
        }
        ++order;
    }
    std::sort(m_Sorted.begin(), m_Sorted.end(), [](const ENTRY& a, const ENTRY& b) {
        return a.dLeft < b.dLeft || (a.dLeft == b.dLeft && a.nOrder < b.nOrder);
    });
}

void cCharaSweep::Candidates(const DBLRECT& r, int after, std::vector<cChara*>& out)
{
    out.clear();
    const double left = r.left;
    const double right = r.right;
    if (std::isnan(left) || std::isnan(right)) return;   // the full test meets nothing either
    // A box meets the columns when box.left <= right and left <= box.right; its left edge then
    // lies within the widest box's width of `left`, with a margin for the rounding of that
    // difference.
    double lowest = left - m_dWidest;
    lowest -= 1.0 + 1e-9 * std::fabs(lowest);
    if (std::isnan(lowest) || std::isnan(m_dWidest)) lowest = -std::numeric_limits<double>::infinity();
    auto it = std::lower_bound(m_Sorted.begin(), m_Sorted.end(), lowest,
                               [](const ENTRY& e, double value) { return e.dLeft < value; });
    m_Found.clear();
    for (; it != m_Sorted.end() && it->dLeft <= right; ++it) {
        // The rows as the full test compares them (an edge that is not a number meets nothing).
        if (it->nOrder > after && left <= it->dRight && it->dTop <= r.bottom && r.top <= it->dBottom)
            m_Found.push_back(it->nOrder);
    }
    std::sort(m_Found.begin(), m_Found.end());
    for (int order : m_Found) out.push_back(m_InOrder[static_cast<std::size_t>(order)]);
}

int cCharaSweep::PositionOf(const cChara* chara) const
{
    const auto it = std::find(m_InOrder.begin(), m_InOrder.end(), chara);
    return it == m_InOrder.end() ? -1 : static_cast<int>(it - m_InOrder.begin());
}
