/*
 * Runs the world map as four states, indexed by m_nState in the order of the enum and the handler
 * table: fade-in, walking, the entry question and fade-out. Init takes the walker's cell, facing
 * and scroll from the progress record, which it and the states keep writing back. The walker's
 * cell is the current level of the shared menu cursor; opening an entry pushes a level whose row
 * is the yes or no answer, and declining pops it. An entry that opens by itself, met right after
 * the fade-in, loads and plays at once; one met while walking asks first. Both routes call
 * PrepareEntryPlay after a successful load and hand over to stage play.
 */
#include "scenes/world_map_scene.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "data/data_paths.h"
#include "data/ranking_data.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "data/world_map_data.h"
#include "graphics/device.h"
#include "graphics/standard_surfaces.h"
#include "scenes/menu_drawing.h"
#include "scenes/ranking_buttons.h"
#include "session/game_manager.h"
#include "session/stage_load.h"
#include "session/stage_not_found.h"
#include "session/world_entry.h"
#include "shell/game_arithmetic.h"
#include "shell/game_requests.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/shared_flags.h"
#include "sound/direct_sound.h"

namespace {

// Decide, cancel and the two ranking buttons report only on the frame they are pressed.
constexpr WORD kMapOneShotButtons = BUTTON_DECIDE | BUTTON_CANCEL | BUTTON_RANKING_VIEW | BUTTON_RANKING_KIND;

// The pictures the scene loads in Init and releases in its destructor.
constexpr int kWorldPictures[] = {kWorldBackPicture, kWorldChipPicture, kWorldEventPicture, kAccessoryPicture, kWindowPicture, kWorkPicture};
constexpr int kWorldPictureCount = static_cast<int>(std::size(kWorldPictures));

constexpr int kEntryQuestion = 10;
constexpr int kQuestionX = 304;
constexpr int kQuestionY = 260;

// Must keep the order of the handlers given to m_States in the constructor, since each value
// indexes that table.
enum { MAP_FADEIN, MAP_WALK, MAP_ENTER, MAP_FADEOUT };

// Said once: only when the load did not say why in a box of its own (no file of the name).
// A stage file that was read has said why it failed; a name that matches no numbered file
// is said as on the command line.
void ReportUnloadableStage(const cWorldStageData& entry)
{
    // Skipped when the loader has already shown its own box, so the player is told only once.
    if (LoadStageSaidWhy()) return;
    ReportStageNotFound(entry.m_strStageFile.c_str(), STAGEPLACE_WORLD_MAP, "");
}

// Derives both indices from pointer differences, so point must lie in the map's point array and
// entry in that point's stage array. Returns -1 for a null point or an empty point list;
// entryIndex stays -1 for a null entry or a point without stages.
int IndexIn(const cWorldPointData* point, const cWorldStageData* entry, int& entryIndex)
{
    const cSafeVector<cWorldPointData>& points = g_WorldMapData.m_Points;
    entryIndex = -1;
    if (!point || points.empty()) return -1;
    const int pointIndex = static_cast<int>(point - points.data());
    if (entry && !point->m_Stages.empty()) entryIndex = static_cast<int>(entry - point->m_Stages.data());
    return pointIndex;
}

}  // namespace

cWorldMapScene::cWorldMapScene(cSafeVector<cInput>& inputs) : cScene(inputs)
{
    // The order must match MAP_FADEIN, MAP_WALK, MAP_ENTER, MAP_FADEOUT.
    m_States = {&cScene::CallFadeIn, static_cast<STATEHANDLER>(&cWorldMapScene::StateMap),
                static_cast<STATEHANDLER>(&cWorldMapScene::StateEnterStage), &cScene::CallFadeOut};
}

cWorldMapScene::~cWorldMapScene() { ReleaseFrontEndPictures(kWorldPictures, kWorldPictureCount, true); }

void cWorldMapScene::Run() { RunFrontEndFrame(kMapOneShotButtons); }

void cWorldMapScene::Init()
{
    SURFACEINFO& back = g_SurfaceInfo[kWorldBackPicture];
    // The background's file name goes into its surface info before BeginFrontEndInit is given the
    // picture list.
    std::snprintf(back.szFileName, sizeof back.szFileName, "%s", g_WorldMapData.m_strPicture.c_str());
    BeginFrontEndInit(1, kWorldPictures, kWorldPictureCount);
    SetDataInUse(g_DataPaths[DATAPATH_WORLDMAP]);
    g_MenuCursor.Reset();
    g_SaveData.RecountTotal();
    ReportSwitchesOutside();
    // The walker is the cursor's current level: its cell comes from the record, while its screen
    // spot is fixed at 288,224, which is column 9, row 7 in 32-dot cells.
    CURSORPOS& walker = *g_MenuCursor.m_pCurrent;
    walker.nColumn = g_SaveData.m_nMapX;
    walker.nRow = g_SaveData.m_nMapY;
    walker.nX = 288;
    walker.nY = 224;
    // SetScroll reads the cell, so the cell must be set first; the map is drawn at the end, after
    // the scroll.
    SetScroll();
    m_nFacing = g_SaveData.m_nMapState;
    FindWalkerEntry();
    // Set here so that declining an entry that opened before any step puts the walker back on this
    // cell.
    m_PrevCursor = walker;
    CreateRankingSurface();
    if (IsStageEntry(m_pEntry)) LoadEntryInfo();
    // Saves only on a return from stage play.
    if (g_SaveData.m_bAutoSave && g_GameManager.m_nPrevScene == SCENE_PLAY) AutoSave();
    DrawMapSurface();
    m_nSubState = 0;
}

void cWorldMapScene::AutoSave()
{
    // A story never saved has no slot to save into.
    if (g_SaveData.m_nSaveSlot < 0) {
        ReportLog("auto-save: no save slot yet; nothing was written");
        return;
    }
    g_SaveData.SaveSlot(g_SaveData.m_nSaveSlot);
}

// SetStageFile is called first because it sets the stage key that the best value and the ranking
// are looked up by. The panel is redrawn even when ranking is off.
void cWorldMapScene::LoadEntryInfo()
{
    g_SaveData.SetStageFile(m_pEntry->m_strStageFile.c_str());
    m_nBestValue = g_SaveData.GetStageValue(g_SaveData.m_strStageKey);
    if (g_GameManager.m_bRanking) {
        g_RankingData.LoadForStage(g_GameManager.m_nPlayMode, g_SaveData.m_strStageKey.c_str());
        g_SaveData.StepRankingKind(g_GameManager.m_nPlayMode, 0);
    }
    DrawRankingSurface();
}

// Reads the path of the loaded stage record, so it must follow a successful LoadStage. Start
// lives: with keep-lives off, the story's start lives; with it on, unlimited when the story has
// unlimited lives, else the current lives plus one (3 lives gives 4).
void cWorldMapScene::PrepareEntryPlay()
{
    cSaveData& save = g_SaveData;
    save.SetStageFile(g_StageData.m_strPath.c_str());
    save.m_nClearSwitch = m_pEntry->m_nClearSwitch;
    save.m_nSeriesNumber = 1;
    if (!g_SystemData.m_bStoryKeepLives) save.m_nStartLives = g_SystemData.m_StartLives.At(PLAYMODE_STORY);
    else if (g_SystemData.m_UnlimitedLives.At(PLAYMODE_STORY)) save.m_nStartLives = kUnlimitedLives;
    else save.m_nStartLives = WrapAdd(save.m_nLives, 1);
    int entryIndex = -1;
    const int pointIndex = IndexIn(m_pPoint, m_pEntry, entryIndex);
    SetCurrentWorldEntry(pointIndex, entryIndex);
}

void cWorldMapScene::FadeIn()
{
    // After a failed auto-open the window has been asked to close, and the map only keeps drawing
    // until it does.
    if (m_bAutoOpenFailed) {
        // The program is closing: the map stays as it is until it has.
        DrawScreen(1);
        return;
    }
    if (IsEightBitColour()) DrawRankingSurface();
    // While the gave-up flag is set, the entry's name, best value and ranking stay hidden.
    DrawScreen(g_SaveData.m_bGaveUp ? 0 : 1);
    // The steps below run once, on the step that finishes the fade.
    if (!FrontEndFadeInStep()) return;
    m_nState = MAP_WALK;
    if (!IsStageEntry(m_pEntry)) return;
    CURSORPOS& walker = *g_MenuCursor.m_pCurrent;
    if (g_SaveData.m_bGaveUp) {
        // Left through the continue screen: back where the walker came from, without reopening.
        g_SaveData.m_bGaveUp = 0;
        // A cleared entry leaves the walker standing on it.
        if (!IsEntryCleared(m_pEntry)) {
            walker.nColumn = g_SaveData.m_nReturnX;
            walker.nRow = g_SaveData.m_nReturnY;
            SetScroll();
            DrawMapSurface();
        }
        return;
    }
    // Coming from the story menu, or standing on an entry that waits for decide, nothing opens by
    // itself.
    if (g_GameManager.m_nPrevScene == SCENE_STORYMENU || IsManualEntry(m_pEntry)) return;
    if (!LoadStage(m_pEntry->m_strStageFile.c_str(), 1, &g_StageBackup)) {
        ReportUnloadableStage(*m_pEntry);
        // A failed auto-open closes the program; the state goes back to fade-in, where the flag
        // keeps it drawing without trying again.
        PostMessageA(g_hWnd.load(), WM_CLOSE, 0, 0);
        m_bAutoOpenFailed = true;
        m_nState = MAP_FADEIN;
        return;
    }
    PrepareEntryPlay();
    // The return cell is the entry's own cell here, so a later give-up brings the walker back onto
    // it.
    g_SaveData.m_nReturnX = walker.nColumn;
    g_SaveData.m_nReturnY = walker.nRow;
    g_GameManager.m_nNextScene = SCENE_PLAY;
    m_nState = MAP_FADEOUT;
}

void cWorldMapScene::FadeOut()
{
    DrawScreen(1);
    FrontEndFadeOutStep(SCENE_WORLDMAP, true);
}

void cWorldMapScene::OpenEntry()
{
    // Stored before the push, so the map resumes on the entry.
    g_SaveData.m_nMapX = g_MenuCursor.m_pCurrent->nColumn;
    g_SaveData.m_nMapY = g_MenuCursor.m_pCurrent->nRow;
    // The pushed level carries the question's answer in its row; DeclineEntry pops it.
    g_MenuCursor.Push(0);
    m_nState = MAP_ENTER;
    m_nSubState = 0;
}

void cWorldMapScene::RankingKeys(int buttons)
{
    if (ApplyRankingButtons(buttons, PLAYMODE_STORY)) DrawRankingSurface();
}

void cWorldMapScene::StateMap()
{
    const cInput& input = PlayerOneInput();
    // The move comes before the entry lookup so that the info, opening and cancel all act on the
    // new cell.
    MoveWalker(*g_MenuCursor.m_pCurrent, input.m_wDirection);
    DS_PlayOnDirectionKey(input.m_wDirection, 3, kSoundCursor);
    FindWalkerEntry();
    const CURSORPOS& walker = *g_MenuCursor.m_pCurrent;
    if (IsStageEntry(m_pEntry)) {
        // Info is reloaded only when the cell differs from the one it was last loaded for.
        if (walker.nColumn != m_InfoCursor.nColumn || walker.nRow != m_InfoCursor.nRow) {
            LoadEntryInfo();
            m_InfoCursor = walker;
        }
        // An entry that is neither pass-through nor cleared opens the moment the walker stands on
        // it.
        if (!IsManualEntry(m_pEntry)) {
            OpenEntry();
            return;
        }
        if (input.m_wButton & BUTTON_DECIDE) {
            // A cleared entry opens again only when it may be replayed.
            if (m_pEntry->m_bReplayable || !IsEntryCleared(m_pEntry)) {
                OpenEntry();
                return;
            }
        } else {
            // Ranking keys are read only on frames when decide is not pressed.
            RankingKeys(input.m_wButton);
        }
    }
    // Cancel is still seen on an entry cell when decide opened nothing.
    if (input.m_wButton & BUTTON_CANCEL) {
        PlaySe(kSoundPause);
        g_SaveData.m_nMapX = walker.nColumn;
        g_SaveData.m_nMapY = walker.nRow;
        g_GameManager.m_nNextScene = SCENE_STORYMENU;
        m_nState = MAP_FADEOUT;
        return;
    }
    DrawScreen(1);
}

void cWorldMapScene::DeclineEntry()
{
    g_MenuCursor.Pop(1);
    if (!IsManualEntry(m_pEntry)) {
        // An entry that opened by itself: the walker steps back off it.
        *g_MenuCursor.m_pCurrent = m_PrevCursor;
        SetScroll();
        DrawMapSurface();
    }
    m_nState = MAP_WALK;
    m_nSubState = 0;
}

void cWorldMapScene::StateEnterStage()
{
    const cInput& input = PlayerOneInput();
    // The first frame loads the stage only once; the question frames that follow reuse
    // m_bStageLoaded.
    if (m_nSubState == 0) {
        PlaySe(kSoundDecide);
        // A stage that cannot be played is only declined: the question stays, and the program
        // goes on whatever the file holds.
        m_bStageLoaded = LoadStage(m_pEntry->m_strStageFile.c_str(), 1, &g_StageBackup, false);
        if (!m_bStageLoaded) ReportUnloadableStage(*m_pEntry);
        // The answer starts on row 1, so decide without moving declines; only row 0 with a loaded
        // stage plays.
        g_MenuCursor.m_pCurrent->nRow = 1;
        m_nSubState = 1;
    }
    if (m_nSubState != 1) return;
    const int x = MoveQuestion(input.m_wDirection, kQuestionX, kQuestionY, kEntryQuestion);
    if (input.m_wButton & BUTTON_DECIDE) {
        PlaySe(kSoundDecide);
        if (g_MenuCursor.m_pCurrent->nRow == 0 && m_bStageLoaded) {
            // The facing is kept in the record so the walker faces the same way on return.
            g_SaveData.m_nMapState = m_nFacing;
            PrepareEntryPlay();
            g_GameManager.m_nNextScene = SCENE_PLAY;
            m_nState = MAP_FADEOUT;
            m_nSubState = 0;
            return;
        }
        DeclineEntry();
        return;
    }
    if (input.m_wButton & BUTTON_CANCEL) {
        PlaySe(kSoundCancel);
        DeclineEntry();
        return;
    }
    RankingKeys(input.m_wButton);
    DrawScreen(1);
    DrawQuestion(x, kQuestionY, kEntryQuestion);
}
