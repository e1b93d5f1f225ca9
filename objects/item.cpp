/*
 * Sets an item up from its template and places it on the stage grid; InitFromDefinition comes
 * first, since PlaceAtBlock and Scale read the template it copies into m_Def.
 */
#include "objects/item.h"

#include "data/stage_data.h"
#include "data/stage_geometry.h"
#include "shell/game_arithmetic.h"

cItem::cItem()
{
    m_Def.Reset();
}

int cItem::Scale() const
{
    return EffectiveScale(m_Def.m_nGiantScale);
}

void cItem::InitFromDefinition(int serial, cItemData& definition, int active, const cStageData& stage)
{
    // The template is taken by reference, so the caller's template also holds 1 afterwards.
    if (definition.m_nGiantScale == 0) definition.m_nGiantScale = 1;
    m_Def = definition;
    const int width = stage.m_nItemBoxW;
    const int height = stage.m_nItemBoxH;
    // Sixteen minus half the box centres it in the 32-pixel cell: a box 20 wide starts at 6.
    InitCommon(serial, 0, 0, 0, m_Def.m_nImageNumber, g_ItemAnimePatterns, 0, WrapSub(16, width / 2),
               WrapSub(16, height / 2), width, height, kCell, kCell, 0, 1, 0);
    m_bScrollRelative = 0;
    if (active == 0) {
        SetScale(m_Def.m_nGiantScale, 1);
    } else {
        m_bActive = 1;
    }
}

void cItem::PlaceAtBlock(int column, int row)
{
    m_dX = WrapAdd(WrapMul(WrapAdd(column, kMarginBlocks), kCell), m_nDrawOffsetX) + 0.5;
    m_dY = WrapAdd(WrapMul(WrapAdd(row, kMarginBlocks), kCell), m_nDrawOffsetY);
    AdjustForScale(Scale(), 1);
    ClampX(2);
    ClampY(2);
}

void cItem::AdjustYForScale(int newScale, int oldScale)
{
    if (newScale == oldScale) return;
    // Going from scale 1 to 3 with base height 20 and base draw offset 4 raises Y by 2 × 24 = 48
    // pixels.
    m_dY -= WrapMul(WrapSub(newScale, oldScale), WrapAdd(m_nBaseHeight, m_nBaseDrawOffsetY));
    ClampY(2);
}
