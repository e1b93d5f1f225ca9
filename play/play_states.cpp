// The stage-play scene's states other than the fades and the play frame: the start captions,
// the pause menu, the clear display, the continue menu and the game over.
#include "data/option_data.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/effect_blit.h"
#include "graphics/standard_surfaces.h"
#include "objects/hero.h"
#include "platform/video/ddraw.h"
#include "play/play_scene.h"
#include "play/stage_clear.h"
#include "session/game_manager.h"
#include "session/menu_cursor.h"
#include "session/replay_state.h"
#include "shell/game_requests.h"
#include "shell/input.h"
#include "shell/shared_flags.h"
#include "sound/direct_sound.h"

namespace {

constexpr int kCaptionFrames = 80;     // a caption shows until its counter reaches this
// The text list's first entries for the pause and continue menus; each menu draws `count` entries
// from there.
constexpr int kPauseFirstText = 19;
constexpr int kContinueFirstText = 22;
// The y of both menus' text lists and of the cursor grid they share.
constexpr int kMenuY = 272;

// Copies the w by h region at (sx, sy) of the standard word picture to the back buffer at (x, y),
// colour-keyed; each caption picks its word by that source offset.
void DrawWord(const cStageWorld& scene, int x, int y, int w, int h, int sx, int sy)
{
    DDBltFast(&g_BackBuffer, x, y, w, h, scene.Surfaces().Standard(kWordPicture), sx, sy, DDBLTFAST_SRCCOLORKEY);
}

// Puts player 1's hero back on its first animation pattern as play begins: pattern 2 when it
// flies, else 0.
void RestartHeroPattern()
{
    cHero& hero = Player.At(0);
    hero.m_Animator.SetPattern(hero.Flying() ? 2 : 0, 1);
}

// Direct stage play is the shared test-play flag being set.
bool DirectPlay() { return g_bTestPlay.load() != 0; }

// The pause menu's item count: 3 with retry, else 2.
int PauseItemCount()
{
    const cSystemData& system = g_SystemData;
    const cSaveData& save = g_SaveData;
    // Story mode offers retry only when the system data allows it there and the save's clear
    // switch is on. Challenge mode offers it when allowed and the challenge stage numbered by the
    // clear switch (entry clear switch minus 1) is cleared. Free play always offers it.
    switch (g_GameManager.m_nPlayMode) {
    case PLAYMODE_STORY:
        return (system.m_bPauseRetryStory && save.IsSwitchOn(save.m_nClearSwitch)) ? 3 : 2;
    case PLAYMODE_CHALLENGE:
        return (system.m_bPauseRetryChallenge && save.m_ChallengeStages.At(save.m_nClearSwitch - 1).m_bCleared != 0)
                   ? 3
                   : 2;
    case PLAYMODE_FREEPLAY: return 3;
    default: return 2;
    }
}

// The pause and continue menus share their input and drawing.
void MenuInput(cInput& input, int x, int count)
{
    // The input is prepared for the menu before the cursor moves over `count` rows at column x; a
    // direction also plays the cursor sound.
    input.TriggerButtons(0);
    input.ApplyRepeat();
    g_MenuCursor.MoveGrid(input.m_wDirection, x, kMenuY, 0, 16, 1, count);
    DS_PlayOnDirectionKey(input.m_wDirection, 2, kSoundCursor);
}

void DrawMenu(cPlayScene& scene, int x, int first, int count)
{
    // The stage is drawn paused with its bottom text under the menu, then the text list, then the
    // cursor from the accessory picture at the current row's position.
    scene.Draw(0, 1, 0, 1);
    DrawTextList(&g_BackBuffer, x, kMenuY, first, count, 1);
    const CURSORPOS& c = *g_MenuCursor.m_pCurrent;
    DDBltFast(&g_BackBuffer, c.nX, c.nY, 16, 16, scene.Surfaces().Standard(kAccessoryPicture), 64, 0, DDBLTFAST_SRCCOLORKEY);
}

}  // namespace

// A lost replay sends the game to the title instead. Otherwise each frame draws the paused stage
// and shows captions: a replay's caption, or the start sign with the stage number followed by the
// small start sign, each only when the stage turns it on. Each caption lasts 79 frames, as its
// counter counts 1 to 79 before reaching 80. Then the hero's pattern restarts and play begins.
void cPlayScene::StateReady()
{
    if (m_Replay.m_bReplayLost) {
        m_Replay.m_bReplayLost = 0;
        g_GameManager.m_nNextScene = SCENE_TITLE;
        m_nState = PLAYSTATE_FADEOUT;
        return;
    }
    Draw(0, 1, 0, 1);
    // A stage launched from the editor for direct play skips every caption.
    const bool editorDirect = g_bEditorLaunch.load() && DirectPlay();
    if (!editorDirect) {
        if (g_GameManager.m_nGameMode == GAMEMODE_REPLAY) {
            if (++m_nStateFrames < kCaptionFrames) {
                DrawWord(*this, 256, 224, 128, 32, 0, 32);
                return;
            }
        } else {
            if (g_StageData.m_bStartSign && ++m_nStateFrames < kCaptionFrames) {
                DrawWord(*this, 256, 224, 128, 32, 0, 0);
                // The number of the stage played (the entry's clear switch, the challenge
                // stage's number), not the count of challenge stages open.
                DDDrawNumber(&g_BackBuffer, 384, 224, 32, 32, Surfaces().Standard(kWordPicture), 0, 128,
                             DDBLTFAST_SRCCOLORKEY, g_SaveData.m_nClearSwitch, 1, FALSE);
                return;
            }
            // The small sign counts its own frames, so it follows the start sign once that sign's
            // count has reached 80.
            if (g_StageData.m_bStartSignSmall && ++m_nStateFrames2 < kCaptionFrames) {
                DrawWord(*this, 280, 224, 80, 32, 160, 0);
                return;
            }
        }
    }
    RestartHeroPattern();
    m_nStateFrames = 0;
    m_nState = PLAYSTATE_PLAY;
}

// The state and sub-state are saved so that resuming the pause menu returns to them; the menu
// starts from sub-state 0.
bool cPlayScene::PauseOnKey()
{
    if (!CheckPauseKey()) return false;
    PlaySe(kSoundPause);
    m_nSavedState = m_nState;
    m_nSavedSubState = m_nSubState;
    m_nSubState = 0;
    m_nState = PLAYSTATE_PAUSE;
    return true;
}

void cPlayScene::StatePause()
{
    // When the replay save keys act, they take the whole frame and the menu does nothing else.
    if (CheckReplaySaveKeys(m_Replay.Replays(), PlayerOneInput())) return;
    const int count = PauseItemCount();
    // Sub-state 0 is the menu's first frame and puts the cursor on row 1, resume; any sub-state
    // past 1 leaves the menu idle.
    if (m_nSubState == 0) {
        g_MenuCursor.m_pCurrent->nRow = 1;
        m_nSubState = 1;
    } else if (m_nSubState != 1) {
        return;
    }
    const int x = GetTextListX(320, kPauseFirstText, count, 1);
    cInput& input = PlayerOneInput();
    MenuInput(input, x, count);
    if (input.m_wButton & BUTTON_DECIDE) {
        PlaySe(kSoundDecide);
        // Row 0 quits, row 1 resumes, and the third row, shown only with three items, retries.
        switch (g_MenuCursor.m_pCurrent->nRow) {
        case 0:
            m_nState = PLAYSTATE_FADEOUT;
            // Direct play quits by closing the window; otherwise the title comes next and the
            // cursor is left on the game mode's row.
            if (DirectPlay()) {
                // The fade-out may end before the close comes: it must then start nothing.
                m_nQuitRequest.store(1);
                PostMessageA(g_hWnd.load(), WM_CLOSE, 0, 0);
            } else {
                g_GameManager.m_nNextScene = SCENE_TITLE;
                g_MenuCursor.m_pCurrent->nRow = g_GameManager.m_nGameMode;
                m_nSubState = 0;
            }
            return;
        case 1:
            m_bHoldButtons = 1;
            m_nState = m_nSavedState;
            m_nSubState = m_nSavedSubState;
            return;
        default:
            m_bHoldButtons = 1;
            // A retry restores the stage's start in the save data, rebuilds the stage with its
            // settings reloaded as a retry (entry 0), and shows the start captions again.
            g_SaveData.RestoreStageStart(1, g_GameManager.m_nPlayMode, DirectPlay());
            SetStage(1, 0);
            m_nSubState = 0;
            m_nState = PLAYSTATE_READY;
            return;
        }
    }
    if (input.m_wButton & BUTTON_CANCEL) {
        PlaySe(kSoundCancel);
        m_bHoldButtons = 1;
        m_nState = m_nSavedState;
        // Cancelling resumes as row 1 does, except that a two-item menu puts the sub-state back to
        // 0.
        m_nSubState = (count == 2) ? 0 : m_nSavedSubState;
        return;
    }
    DrawMenu(*this, x, kPauseFirstText, count);
}

// The clear display advances on its own or on decide once its counter reaches 200. It then picks
// the next scene with AfterClear and fades out.
void cPlayScene::StateClear()
{
    const cStageData& stage = g_StageData;
    const int nameMode = g_OptionData.m_nRankingMode;
    // Ranking modes 0 and 1 take the name by a system key during the display; other modes take it
    // on the advancing decide.
    const bool manualName = nameMode == 0 || nameMode == 1;
    if (!stage.m_bClearAutoAdvance) {
        if (PauseOnKey()) return;
        if (CheckReplaySaveKeys(m_Replay.Replays(), PlayerOneInput())) return;
        if (manualName && (PlayerOneInput().m_wSystemKeys & SYSKEY_RANKING_NAME)) EnterRankingName(*this);
    }
    if (m_nSubState == 0) {
        m_nStateFrames = 0;
        m_nSubState = 1;
    }
    cInput& input = PlayerOneInput();
    input.TriggerButtons(0);
    input.ApplyRepeat();
    bool advance = false;
    // A replay goes on by itself, as its end does: its clear plays it again from its start
    // until the player leaves it from the pause menu.
    if (stage.m_bClearAutoAdvance || g_GameManager.m_nGameMode == GAMEMODE_REPLAY) {
        // With the clear sign the counter grows by 4 a frame, so 200 comes after 50 frames;
        // without the sign it is set to 200 at once.
        advance = m_nStateFrames >= 200;
    } else if ((input.m_wButton & BUTTON_DECIDE) && m_nStateFrames >= 200) {
        advance = true;
        // A ranking still waiting for a name in the other modes takes it now; otherwise only the
        // decide sound plays.
        if (m_StageClear.m_bRankingReady && !manualName) EnterRankingName(*this);
        else PlaySe(kSoundDecide);
    }
    if (advance) {
        g_GameManager.m_nNextScene = AfterClear(*this);
        m_nStateFrames = 0;
        m_nSubState = 0;
        m_nState = PLAYSTATE_FADEOUT;
        return;
    }
    bool ranked = false;
    // Any rank position other than -1 means the clear entered the ranking.
    for (int place : m_StageClear.m_RankPos) ranked = ranked || place != -1;
    // The bottom text then gives way to the hint for entering a name, until the name is entered.
    if (!stage.m_bClearAutoAdvance && !m_StageClear.m_bRankingEntered && ranked && manualName) {
        Draw(0, 1, 0, 0);
        DrawClearHint();
    } else {
        Draw(0, 1, 0, 1);
    }
    if (stage.m_bClearSign) {
        m_nStateFrames += 4;
        // Below 100 the sign slides in by stripes, shifted by what remains to 100, which takes 25
        // frames; from 100 on it stands still.
        if (m_nStateFrames < 100)
            DDBltStripeShift(&g_BackBuffer, 256, 192, 128, 32, 4, 100 - m_nStateFrames, Surfaces().Standard(kWordPicture), 0,
                             64, DDBLTFAST_SRCCOLORKEY, FALSE);
        else
            DrawWord(*this, 256, 192, 128, 32, 0, 64);
    } else {
        m_nStateFrames = 200;
    }
    // The results appear from 200 on, when rankings are on and the clear waits for the player.
    if (m_nStateFrames >= 200 && g_GameManager.m_bRanking && !stage.m_bClearAutoAdvance) DrawClearResults(*this);
}

// The continue menu has two rows. Row 0, where the cursor starts, rebuilds the stage as a retry
// and shows the captions. Row 1 gives up, marks that in the save data and fades out to the world
// map.
void cPlayScene::StateContinue()
{
    if (CheckReplaySaveKeys(m_Replay.Replays(), PlayerOneInput())) return;
    if (m_nSubState == 0) {
        g_MenuCursor.m_pCurrent->nRow = 0;
        m_nSubState = 1;
    }
    const int x = GetTextListX(320, kContinueFirstText, 2, 1);
    cInput& input = PlayerOneInput();
    MenuInput(input, x, 2);
    if (input.m_wButton & BUTTON_DECIDE) {
        PlaySe(kSoundDecide);
        if (g_MenuCursor.m_pCurrent->nRow == 0) {
            SetStage(1, 0);
            m_nState = PLAYSTATE_READY;
        } else {
            g_SaveData.m_bGaveUp = 1;
            g_GameManager.m_nNextScene = SCENE_WORLDMAP;
            g_MenuCursor.m_pCurrent->nRow = g_GameManager.m_nGameMode;
            m_nSubState = 0;
            m_nState = PLAYSTATE_FADEOUT;
        }
        return;
    }
    DrawMenu(*this, x, kContinueFirstText, 2);
}

// The game over screen waits for decide to go to the title and draws the game over sign when the
// stage turns it on. Pausing and replay saving still work here.
void cPlayScene::StateGameOver()
{
    if (PauseOnKey()) return;
    if (CheckReplaySaveKeys(m_Replay.Replays(), PlayerOneInput())) return;
    if (PlayerOneInput().m_wButton & BUTTON_DECIDE) {
        PlaySe(kSoundDecide);
        g_GameManager.m_nNextScene = SCENE_TITLE;
        m_nState = PLAYSTATE_FADEOUT;
        return;
    }
    Draw(0, 1, 0, 1);
    if (g_StageData.m_bGameOverSign) DrawWord(*this, 248, 224, 144, 32, 0, 96);
}
