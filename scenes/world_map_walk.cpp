// The world map's entries and its walker: which entry a point offers, and where a step goes.
#include <algorithm>
#include <span>

#include "data/save_data.h"
#include "data/world_map_data.h"
#include "scenes/world_map_scene.h"
#include "shell/input.h"
#include "shell/log.h"

namespace {

// A condition on a variable beyond the common variables fails, instead of stopping the game on
// a bad index or reading as 0.
bool NamesACommonVariable(const cWorldStageData& entry)
{
    // Variable 0 and indices 1 to kCommonVariables-1 pass; negative indices and any at or above
    // kCommonVariables fail.
    return entry.m_nConditionVariable == 0 ||
           (entry.m_nConditionVariable > 0 && entry.m_nConditionVariable < kCommonVariables);
}

}  // namespace

const cWorldStageData* cWorldMapScene::FindOpenEntry(const cWorldPointData* point)
{
    if (!point) return nullptr;
    const cSaveData& save = g_SaveData;
    // The span is cut to kCommonVariables, or to fewer when the save holds fewer variables.
    const std::size_t variables = std::min<std::size_t>(save.m_Variables.size(), kCommonVariables);
    const WORLDSTAGESTATE state{save.m_Switches, std::span<const int>(save.m_Variables.data(), variables),
                                save.m_nBestTotal};
    // The point's entries are tried in their stored order, and the first offered one wins.
    for (const cWorldStageData& entry : point->m_Stages)
        if (NamesACommonVariable(entry) && entry.IsOffered(state)) return &entry;
    return nullptr;
}

void cWorldMapScene::ReportSwitchesOutside()
{
    const std::size_t switches = g_SaveData.m_Switches.size();
    const cSafeVector<cWorldPointData>& points = g_WorldMapData.m_Points;
    for (std::size_t p = 0; p < points.size(); ++p) {
        const cSafeVector<cWorldStageData>& entries = points[p].m_Stages;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            const int n = entries[e].m_nRequiredSwitch;
            // Skips entries with no required switch (0 or less). Switch n lies outside when n is
            // at least the count: with 100 switches, 100 is reported and 99 is not.
            if (n <= 0 || static_cast<std::size_t>(n) < switches) continue;
            ReportLog("world map: stage entry %zu of point %zu requires switch %d, outside the %zu switches; it reads as off",
                      e, p, n, switches);
        }
    }
}

bool cWorldMapScene::IsEntryCleared(const cWorldStageData* entry)
{
    return entry && g_SaveData.IsSwitchOn(entry->m_nClearSwitch);
}

bool cWorldMapScene::IsManualEntry(const cWorldStageData* entry)
{
    return entry && (entry->m_bPassThrough != 0 || IsEntryCleared(entry));
}

// Null reads as not a stage entry.
bool cWorldMapScene::IsStageEntry(const cWorldStageData* entry) { return entry && entry->m_nLock == kStageEntry; }

void cWorldMapScene::FindWalkerEntry()
{
    const CURSORPOS& cell = *g_MenuCursor.m_pCurrent;
    m_pPoint = g_WorldMapData.FindPointAt(cell.nColumn, cell.nRow);
    m_pEntry = FindOpenEntry(m_pPoint);
}

void cWorldMapScene::SetScroll()
{
    // The walker is drawn at screen column 9, row 7. Cell 12,3 gives scroll 3,-4; a negative
    // scroll leaves blank rows and columns that DrawMapSurface fills with the back colour.
    m_nScrollX = g_MenuCursor.m_pCurrent->nColumn - 9;
    m_nScrollY = g_MenuCursor.m_pCurrent->nRow - 7;
}

void cWorldMapScene::MoveWalker(CURSORPOS& cursor, int direction)
{
    const cWorldMapData& map = g_WorldMapData;
    // The return cell and the previous cursor are recorded only when a direction is held, so a
    // refused step can restore them.
    if (direction != 0) {
        g_SaveData.m_nReturnX = cursor.nColumn;
        g_SaveData.m_nReturnY = cursor.nRow;
        m_PrevCursor = cursor;
    }
    // The walker turns even when the step is refused.
    if (direction & DIR_LEFT) {
        m_nFacing = 2;
        cursor.nColumn = std::max(0, cursor.nColumn - 1);
    } else if (direction & DIR_RIGHT) {
        m_nFacing = 3;
        cursor.nColumn = std::min(map.m_nWidth - 1, cursor.nColumn + 1);
    } else if (direction & DIR_UP) {
        m_nFacing = 1;
        cursor.nRow = std::max(0, cursor.nRow - 1);
    } else if (direction & DIR_DOWN) {
        m_nFacing = 0;
        cursor.nRow = std::min(map.m_nHeight - 1, cursor.nRow + 1);
    }
    m_pPoint = g_WorldMapData.FindPointAt(cursor.nColumn, cursor.nRow);
    m_pEntry = FindOpenEntry(m_pPoint);
    // A barrier entry always blocks. A blocked chip blocks only when no entry is offered there, so
    // an offered entry on a blocked chip can be entered.
    const bool barrier = m_pEntry && m_pEntry->m_nLock == kBarrierEntry;
    const bool blocked = !m_pEntry && map.m_Chips.At(map.ChipAt(cursor.nColumn, cursor.nRow)).m_bBlocked != 0;
    if (barrier || blocked) {
        // On a refused step m_pPoint and m_pEntry still describe the refused cell; StateMap calls
        // FindWalkerEntry again afterwards.
        cursor = m_PrevCursor;
    } else {
        SetScroll();
        g_SaveData.m_nMapState = m_nFacing;
        // The work picture is redrawn only when the scroll differs from the one it was last drawn
        // at, or it has never been drawn.
        if (!m_bMapDrawn || m_nScrollX != m_nDrawnScrollX || m_nScrollY != m_nDrawnScrollY) DrawMapSurface();
    }
    // The screen spot is put back every call, whatever happened to the cell.
    cursor.nX = 288;
    cursor.nY = 224;
}
