/*
 * Sets item template defaults, repairs a zero giant scale or an out-of-range sound as the item is
 * read, noting each repair, and finds item templates in play's common or stage lists.
 */
#include "data/item_data.h"

#include <cstddef>

#include "data/database.h"
#include "data/value_repairs.h"

cItemData::cItemData()
{
    Reset();
}

bool cItemData::Reset()
{
    ResetTemplate();
    m_nImageKind = 2;
    m_nGroup5Setting = 6;
    m_bPickupMessage = 1;
    m_nGiantScale = 1;
    return true;
}

void cItemData::ValidateBody()
{
    if (m_nGiantScale == 0) {
        NoteRepair(REPAIR_ITEM_SCALE, 0);
        m_nGiantScale = 1;
    }
    // The sound is taken as 16 bits unsigned, so -1 becomes 65535 and fails against any smaller
    // sound list, then becomes 0.
    if (static_cast<std::size_t>(static_cast<std::uint16_t>(m_nSound)) >= g_Database.m_Sounds.size()) {
        NoteRepair(REPAIR_ITEM_SOUND, m_nSound);
        m_nSound = 0;
    }
    for (cCommandData& action : m_Actions) action.Validate();
}

void cItemData::CheckActionReferences(const TEMPLATESOURCES& sources)
{
    CheckListReferences(m_Actions, sources);
}

const cItemData* FindItemTemplate(int source, int index)
{
    const TEMPLATESOURCES sources = PlayTemplateSources();
    if (source == 1) return FindTemplate(sources.common.items, index);
    if (source == 2) return FindTemplate(sources.stage.items, index);
    return nullptr;
}
