// The stage's charas as a population: removal, activation and the solid tests that summons ask.
#include <algorithm>

#include "data/role_accessors.h"
#include "objects/block_grid.h"
#include "objects/hero.h"
#include "play/play_scene.h"

cCharaList::iterator cStageObjects::UnlinkChara(cCharaList::iterator position)
{
    cStageChara& chara = *position;
    // It leaves the layer lists.
    for (cSafeList<cChara*>& layer : m_CharaLayers) layer.remove(&chara);
    // Shots hold their target by address: a homing shot must not read a chara that is gone.
    for (cShot& shot : m_World.ShotLists().m_Shots) shot.TargetLeaves(chara);
    // Already-hit lists and immunities hold serials, never handed out twice: nothing to drop.
    // The destructor drops the rest: its target's list, the charas aiming at it, and the
    // scene's current chara, flow and entry.
    ++m_nCharaListStamp;
    return m_Charas.erase(position);
}

void cStageObjects::UpdateCharaActivation()
{
    m_ActivityTable.assign(60, 0);
    for (cStageChara& chara : m_Charas) {
        if (m_Conditions.CheckCharaConditions(chara)) {
            chara.Activate(chara.IsOnScreen());
            chara.CheckActive(m_ActivityTable);
        } else {
            chara.Deactivate();
        }
    }
    // Only now that every chara in view has set its switch: one in view wakes all that share it.
    for (cStageChara& chara : m_Charas) {
        chara.m_bAwake = (chara.Active() != 0 && chara.TryActivate(m_ActivityTable) != 0) ? 1 : 0;
    }
}


int cStageObjects::IsInSolid(cChara& chara)
{
    if (SkipsBlocks(chara)) return 0;
    // All four corners are asked, then the chosen cell once more: every ask may test the
    // block's conditions and draw random numbers, so none is skipped.
    const INTRECT& span = chara.m_BlockSpan;
    const int cell = cBlockCollision::FindBlockAtCorners(span.left, span.top, span.right, span.bottom, chara.m_nPassLayer);
    if (g_BlockGrid.HitModeAt(cell, chara.m_nPassLayer) != 0) return 1;
    return OverlapsBlockChara(chara);
}

int cStageObjects::OverlapsBlockChara(const cChara& chara)
{
    if (SkipsBlocks(chara)) return 0;
    for (const cStageChara& other : m_Charas) {
        if (CharaIsBlock(other.m_Def) == 0 || other.Dead() != 0 || other.Active() == 0) continue;
        if (other.m_nSerial == chara.m_nSerial) continue;
        if (other.m_dX <= chara.m_dRight && chara.m_dX <= other.m_dRight && other.m_dY <= chara.m_dBottom &&
            chara.m_dY <= other.m_dBottom)
            return 1;
    }
    return 0;
}

int cStageObjects::MarkCharasInBlock(int cell, int column, int row, const cEdShot& command)
{
    const double left = column * 32.0;
    const double right = column * 32.0 + 32 - 0.1;
    const double top = row * 32.0;
    const double bottom = row * 32.0 + 32 - 0.1;
    cBlockCell& block = g_BlockGrid.At(cell);
    auto caught = [&](cChara& chara) {
        return block.GetHitMode(chara.m_nPassLayer) != 0 && chara.m_dX <= right && chara.m_dRight >= left &&
               chara.m_dY <= bottom && chara.m_dBottom >= top;
    };
    if (m_lpPlayerOne && m_lpPlayerOne->Dead() == 0 && caught(*m_lpPlayerOne)) {
        m_lpPlayerOne->StartCrushGrace();
        if (SummonCancelOverPlayers(command)) return 1;
    }
    for (cStageChara& chara : m_Charas) {
        if (chara.Dead() != 0 || chara.Active() == 0 || !caught(chara)) continue;
        chara.StartCrushGrace();
        if (SummonCancelOverCharas(command)) return 1;
    }
    return 0;
}
