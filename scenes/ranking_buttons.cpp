/*
 * Applies one frame's ranking buttons to the save record and returns whether the caller must
 * redraw. The view button toggles the ranking view while the mode's ranking is enabled, and
 * otherwise only turns it off. The kind button steps the ranking kind when the mode is enabled.
 */
#include "scenes/ranking_buttons.h"

#include "data/save_data.h"
#include "data/system_data.h"
#include "session/game_manager.h"
#include "shell/game_requests.h"
#include "shell/input.h"

bool ApplyRankingButtons(int buttons, int rankingMode)
{
    cSaveData& save = g_SaveData;
    const bool enabled = g_SystemData.m_ModeResults.At(rankingMode).m_bEnabled != 0;
    bool redraw = false;
    if (buttons & BUTTON_RANKING_VIEW) {
        if (enabled) {
            PlaySe(kSoundRankingSwitch);
            save.m_bRankingView = save.m_bRankingView ? 0 : 1;
            redraw = true;
        } else if (save.m_bRankingView) {
            save.m_bRankingView = 0;
            redraw = true;
        }
    }
    if ((buttons & BUTTON_RANKING_KIND) && enabled) {
        const int mode = g_GameManager.m_nPlayMode;
        // The kind steps only when the play mode has two or more flags, but a redraw is still
        // asked.
        if (g_SystemData.CountModeFlags(mode) >= 2) {
            PlaySe(kSoundRankingSwitch);
            save.StepRankingKind(mode, 1);
        }
        redraw = true;
    }
    return redraw;
}
