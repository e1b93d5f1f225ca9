#include "scenes/title_scene.h"

#include <algorithm>

#include "data/save_data.h"
#include "data/system_data.h"
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/effect_blit.h"
#include "graphics/fill.h"
#include "graphics/font.h"
#include "graphics/screen_color.h"
#include "graphics/standard_surfaces.h"
#include "platform/os/file_errors.h"
#include "scenes/menu_drawing.h"
#include "scenes/menu_items.h"
#include "session/free_play.h"
#include "session/game_manager.h"
#include "session/menu_cursor.h"
#include "session/palette_colors.h"
#include "session/replay_state.h"
#include "shell/error_box.h"
#include "shell/game_requests.h"
#include "shell/input.h"
#include "shell/shared_flags.h"
#include "sound/direct_sound.h"

namespace {

// Decide and cancel report only on the frame they are pressed.
constexpr WORD kTitleOneShotButtons = BUTTON_DECIDE | BUTTON_CANCEL;

constexpr int kTitlePictures[] = {kTitlePicture, kGameModePicture, kAccessoryPicture, kWindowPicture};
constexpr int kTitlePictureCount = static_cast<int>(std::size(kTitlePictures));

constexpr int kSlotListRows = 10;

int ModeRanking(int playMode) { return g_SystemData.m_ModeResults.At(playMode).m_bEnabled; }

// A challenge begins from its record, or anew with one open record per challenge stage.
void PrepareChallenge()
{
    if (g_SaveData.LoadChallenge()) return;
    g_SaveData.Reset();
    g_SaveData.m_ChallengeStages.assign(static_cast<std::size_t>(std::max(0, g_SystemData.m_nChallengeStages)),
                                        cChallengeStageData());
}

}  // namespace

cTitleScene::cTitleScene(cSafeVector<cInput>& inputs) : cScene(inputs)
{
    m_States = {&cScene::CallFadeIn, static_cast<STATEHANDLER>(&cTitleScene::StateMainMenu),
                static_cast<STATEHANDLER>(&cTitleScene::StateContinueSlots), &cScene::CallFadeOut};
}

cTitleScene::~cTitleScene() { ReleaseFrontEndPictures(kTitlePictures, kTitlePictureCount, true); }

void cTitleScene::Run() { RunFrontEndFrame(kTitleOneShotButtons); }

void cTitleScene::Init()
{
    BeginFrontEndInit(0, kTitlePictures, kTitlePictureCount);
    g_MenuCursor.Reset();
    m_nItemCount = CollectEnabledItems(g_SystemData.m_TitleMenu, kMaxItems, m_nItems, GAMEMODE_NEWSTORY);
    // The cursor comes back on the mode chosen last; a mode not shown keeps its value, which
    // the first move wraps.
    int row = g_GameManager.m_nGameMode;
    for (int k = 0; k < m_nItemCount; ++k)
        if (m_nItems[k] == g_GameManager.m_nGameMode) row = k;
    g_MenuCursor.m_pCurrent->nRow = row;
    if (DrawsMenuPicture()) m_nMenuX = 288 - g_StdSurface[kGameModePicture].nWidth / 2;
    CreateMenuSurface();
    m_nSubState = 0;
}

bool cTitleScene::DrawsMenuPicture()
{
    // Without its picture (which may be missing) the menu would be a cursor beside nothing:
    // its texts are drawn instead.
    return g_SystemData.m_bMenuPictures && HasDeviceSurface(&g_StdSurface[kGameModePicture]);
}

void cTitleScene::CreateMenuSurface()
{
    int width = 0;
    if (DrawsMenuPicture()) {
        width = g_StdSurface[kGameModePicture].nWidth + 32;
    } else {
        int longest = 0;
        for (int k = 0; k < m_nItemCount; ++k)
            longest = std::max(longest, CountMbChars(g_SystemData.m_TitleMenu.At(m_nItems[k]).m_strLabel.c_str()));
        width = longest * 32 + 34;
    }
    // Its rows (the menu's text rasterised) are drawn when the surface is first shown: the
    // fade-in's first frame shows nothing of it.
    m_bMenuDrawn = false;
    RebuildSceneSurface(width, m_nItemCount * 32 + 2, TRUE);
}

void cTitleScene::DrawMenuSurface()
{
    DDSURFACEDATA* surface = SceneSurface();
    if (!surface) return;
    m_bMenuDrawn = true;
    // Transparent first: what the rows or the window face leave uncovered is not drawn.
    DDFillSurfacePal(surface, 0);
    if (DrawsMenuPicture()) {
        DDSURFACEDATA* strips = &g_StdSurface[kGameModePicture];
        for (int k = 0; k < m_nItemCount; ++k)
            DDBltFast(surface, 32, 32 * k, strips->nWidth, 32, strips, 0, m_nItems[k] * 32, 0);
        return;
    }
    DDBltWithFrame(surface, 1, 1, surface->nWidth - 2, surface->nHeight - 2, &g_StdSurface[kWindowPicture], 1, 240);
    for (int k = 0; k < m_nItemCount; ++k)
        g_Font[2].Printf(surface, 32, 32 * k, "%s", g_SystemData.m_TitleMenu.At(m_nItems[k]).m_strLabel.c_str());
}

void cTitleScene::DrawScreen()
{
    DDBltFast(&g_BackBuffer, 0, 0, 640, 480, &g_StdSurface[kTitlePicture], 0, 0, 0);
    if (TakeSceneSurfaceLost() || !m_bMenuDrawn) DrawMenuSurface();
    if (DDSURFACEDATA* surface = SceneSurface())
        DDBltFast(&g_BackBuffer, m_nMenuX, m_nMenuY, surface->nWidth, surface->nHeight, surface, 0, 0,
                  DDBLTFAST_SRCCOLORKEY);
    AnimatePaletteColors();
}

void cTitleScene::FadeIn()
{
    if (IsEightBitColour()) DrawMenuSurface();
    // A first step that covers the screen whole hides the title: it is drawn from the next step.
    if (DDFadeInCoversTheScreen()) AnimatePaletteColors();
    else DrawScreen();
    if (FrontEndFadeInStep()) m_nState = 1;
}

void cTitleScene::FadeOut()
{
    FrontEndFadeOutStep(SCENE_TITLE, true);
}

int cTitleScene::RequestStageLoad()
{
    // Unanswered (the program closing), nothing was chosen.
    return SendRequestAndWait(g_bRequestDone, WM_GAME_OPENSTAGE) && g_bFileChosen.load() ? 1 : 0;
}

void cTitleScene::StateMainMenu()
{
    const cInput& input = PlayerOneInput();
    g_MenuCursor.MoveGrid(input.m_wDirection, m_nMenuX, m_nMenuY, 0, 32, 1, m_nItemCount);
    DS_PlayOnDirectionKey(input.m_wDirection, 2, kSoundCursor);
    if (!(input.m_wButton & BUTTON_DECIDE)) {
        DrawScreen();
        DrawLargeCursor(*g_MenuCursor.m_pCurrent);
        return;
    }
    PlaySe(kSoundDecide);
    const int row = std::clamp(g_MenuCursor.m_pCurrent->nRow, 0, m_nItemCount - 1);
    g_GameManager.m_nGameMode = m_nItems[row];
    switch (g_GameManager.m_nGameMode) {
    case GAMEMODE_NEWSTORY:
        g_GameManager.m_nPlayMode = PLAYMODE_STORY;
        g_GameManager.m_bRanking = ModeRanking(PLAYMODE_STORY);
        NewStoryReset();
        g_GameManager.m_nNextScene = SCENE_WORLDMAP;
        m_nState = 3;
        break;
    case GAMEMODE_CONTINUE:
        g_GameManager.m_nPlayMode = PLAYMODE_STORY;
        g_GameManager.m_bRanking = ModeRanking(PLAYMODE_STORY);
        g_MenuCursor.Push(0);
        m_nState = 2;
        m_nSubState = 0;
        break;
    case GAMEMODE_CHALLENGE:
        g_GameManager.m_nPlayMode = PLAYMODE_CHALLENGE;
        g_GameManager.m_bRanking = ModeRanking(PLAYMODE_CHALLENGE);
        PrepareChallenge();
        g_GameManager.m_nNextScene = SCENE_STAGESELECT;
        m_nState = 3;
        break;
    case GAMEMODE_FREEPLAY:
        g_GameManager.m_nPlayMode = PLAYMODE_FREEPLAY;
        g_GameManager.m_bRanking = ModeRanking(PLAYMODE_FREEPLAY);
        if (!RequestStageLoad()) break;
        g_GameManager.m_nNextScene = SCENE_PLAY;
        m_nState = 3;
        break;
    case GAMEMODE_REPLAY:
        g_GameManager.m_nPlayMode = PLAYMODE_REPLAY;
        g_GameManager.m_bRanking = ModeRanking(PLAYMODE_REPLAY);
        if (!RequestReplayLoad(g_GameManager.Replays())) break;
        g_GameManager.m_nNextScene = SCENE_PLAY;
        m_nState = 3;
        break;
    case GAMEMODE_OPTIONS:
        g_GameManager.m_nNextScene = SCENE_OPTION;
        m_nState = 3;
        break;
    default:
        // Quit: the scene stays on its menu until the close sequence ends the program.
        PostMessageA(g_hWnd.load(), WM_CLOSE, 0, 0);
        break;
    }
}

void cTitleScene::StateContinueSlots()
{
    if (m_nSubState == 0) {
        *g_MenuCursor.m_pCurrent = CURSORPOS{};
        m_nSlotTop = 0;
        LoadSaveSlotList(g_SaveSlots);
        m_nSubState = 1;
    }
    if (m_nSubState != 1) return;
    const cInput& input = PlayerOneInput();
    const int slots = static_cast<int>(g_SaveSlots.size());
    m_nSlotRows = std::min(slots, kSlotListRows);
    g_MenuCursor.MoveList(input.m_wDirection, 1, m_nSlotTop, kSlotListY, 16, kSlotListX, m_nSlotRows, slots, 1);
    DS_PlayOnDirectionKey(input.m_wDirection, 3, kSoundCursor);
    const int row = g_MenuCursor.m_pCurrent->nRow;
    if (input.m_wButton & BUTTON_DECIDE) {
        const cSaveSlotInfo& slot = g_SaveSlots.At(row);
        if (!slot.m_bUsed) {
            PlaySe(kSoundRefused);
            // A slot whose file was damaged says so once chosen, and where the file was kept.
            if (slot.m_bDamaged && slot.m_strKeptAs.empty())
                ErrorBoxF("スロット %02d のセーブデータ %s が破損しています！\n別の名前で残せませんでした。", row + 1,
                          plat::MachinePathForPlayer(SaveSlotPath(row)).c_str());
            else if (slot.m_bDamaged)
                ErrorBoxF("スロット %02d のセーブデータ %s が破損しています！\n%s として残しました。", row + 1,
                          plat::MachinePathForPlayer(SaveSlotPath(row)).c_str(),
                          plat::MachinePathForPlayer(slot.m_strKeptAs).c_str());
            return;
        }
        // A slot whose file went bad since the list was read is refused: the progress in hand
        // would otherwise enter the map as if it were the slot's.
        if (!g_SaveData.LoadSlot(row)) {
            PlaySe(kSoundRefused);
            ErrorBoxF("%s の読み込みに失敗しました！\n%s", plat::MachinePathForPlayer(SaveSlotPath(row)).c_str(),
                      plat::LastFileProblemForBox().c_str());
            LoadSaveSlotList(g_SaveSlots);
            return;
        }
        PlaySe(kSoundDecide);
        g_GameManager.m_nNextScene = SCENE_WORLDMAP;
        m_nState = 3;
        return;
    }
    if (input.m_wButton & BUTTON_CANCEL) {
        PlaySe(kSoundCancel);
        g_MenuCursor.Pop(1);
        m_nState = 1;
        m_nSubState = 0;
        return;
    }
    DDBltFast(&g_BackBuffer, 0, 0, 640, 480, &g_StdSurface[kTitlePicture], 0, 0, 0);
    AnimatePaletteColors();
    DrawSaveSlotList(&g_BackBuffer, kSlotListX, kSlotListY, g_SaveSlots, m_nSlotTop, m_nSlotRows);
    DrawSmallCursor(*g_MenuCursor.m_pCurrent);
}
