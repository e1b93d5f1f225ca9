/*
 * Keeps one layer's charas, their serials and one kind of box filed in a grid, all by list
 * position. Sync compares the layer with the kept copy: it rebuilds on any change of box kind,
 * count or order, and otherwise files each box again in place. The full-walk switch starts from
 * the environment.
 */
#include "play/contact_sweep.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "objects/chara.h"

namespace {

// Also from the environment, so that a test can ask the executable for the full walk.
bool FullScanAsked()
{
    const char* value = std::getenv("QUILLBRAMWOOD_CONTACTS_FULL_SCAN");
    // Only the exact value "1" asks for the full walk; unset or any other value leaves the broad
    // phase on.
    return value && std::strcmp(value, "1") == 0;
}

// Read once at static initialisation; SetContactsFullScan can change it afterwards.
std::atomic<bool> s_bContactsFullScan{FullScanAsked()};

}  // namespace

void SetContactsFullScan(bool fullScan) { s_bContactsFullScan.store(fullScan); }

bool ContactsFullScan() { return s_bContactsFullScan.load(std::memory_order_relaxed); }

const DBLRECT& cCharaSweep::BoxOf(const cChara& chara, Box box)
{
    return (box == BODY ? chara.m_BodyBox : chara.m_ShotBox).rect;
}

void cCharaSweep::Build(const cSafeList<cChara*>& charas, Box box)
{
    m_Box = box;
    m_InOrder.assign(charas.begin(), charas.end());
    m_Serials.clear();
    m_Grid.Reset(m_InOrder.size());
    for (const cChara* chara : m_InOrder) {
        m_Serials.push_back(chara->m_nSerial);
        m_Grid.Add(BoxOf(*chara, box));
    }
}

void cCharaSweep::Sync(const cSafeList<cChara*>& charas, Box box)
{
    // Another box kind or count leaves grid positions meaningless, so everything is built anew.
    if (box != m_Box || charas.size() != m_InOrder.size()) {
        Build(charas, box);
        return;
    }
    int position = 0;
    for (const cChara* chara : charas) {
        // The first chara that differs at its position marks an insert, removal or reorder.
        if (chara != m_InOrder[static_cast<std::size_t>(position)]) {
            Build(charas, box);
            return;
        }
        m_Grid.Update(position++, BoxOf(*chara, box));
    }
}

int cCharaSweep::PositionOf(const cChara* chara) const
{
    const auto it = std::find(m_InOrder.begin(), m_InOrder.end(), chara);
    return it == m_InOrder.end() ? -1 : static_cast<int>(it - m_InOrder.begin());
}
