/*
 * Holds a block template's own rules. Reset restores its defaults, and ValidateBody and
 * CheckItemReference repair values that cannot stand. GetHitMode gives a block's collision through
 * BlockConditionsHold, which asks the condition test that SetBlockConditionTest keeps in a
 * file-wide pointer.
 */
#include "data/block_data.h"

#include "data/stage_geometry.h"
#include "data/value_repairs.h"

namespace {

cBlockConditionTest* s_lpBlockConditionTest = nullptr;

constexpr int kMarkTilesPerColumn = 15;

}  // namespace

void SetBlockConditionTest(cBlockConditionTest* test)
{
    s_lpBlockConditionTest = test;
}

void MarkTileSource(int tile, int& x, int& y)
{
    // Tiles fill columns first: tile 17 gives column 1, row 2, so x is kCell and y is 2 × kCell.
    x = (tile / kMarkTilesPerColumn) * kCell;
    y = (tile % kMarkTilesPerColumn) * kCell;
}

cBlockData::cBlockData()
{
    Reset();
}

bool cBlockData::Reset()
{
    ResetTemplate();
    m_nHitMode = 1;
    m_nPassLayer = -1;
    return true;
}

void cBlockData::ValidateBody()
{
    if (m_nImageNumber == 0) {
        m_nHitMode = 0;
        m_bFixed = 0;
    }
}

void cBlockData::CheckItemReference(const TEMPLATESOURCES& sources)
{
    if (ReferenceOutside(m_nItemSource, m_nItemIndex, CountsOf(sources.common).items, CountsOf(sources.stage).items)) {
        NoteRepair(REPAIR_BLOCK_ITEM, m_nItemIndex);
        m_nItemSource = TEMPLATESOURCE_NONE;
        m_nItemIndex = 0;
    }
}

bool BlockConditionsHold(cBlockData& block)
{
    if (block.m_Conditions.empty()) return true;
    // Outside stage play nothing can be tested: the block counts as present.
    if (!s_lpBlockConditionTest) return true;
    return s_lpBlockConditionTest->Holds(block);
}

int cBlockData::GetHitMode(int layer)
{
    // Failing conditions are checked first, so an absent block passes on every layer whatever its
    // pass layer.
    if (!BlockConditionsHold(*this)) return 0;
    if (m_nPassLayer == layer) return 0;
    return m_nHitMode;
}
