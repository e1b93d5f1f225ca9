/*
 * Provides the scene state machine and the helpers front-end screens share. RunFrontEndFrame
 * applies player 1's repeat and one-shot buttons, runs Init on the first frame, then calls the
 * current state's handler. The helpers start a screen's music and pictures, release them, rebuild
 * and check the single work surface, and step palette fades. The end of a fade-out switches to
 * m_nNextScene. A failed load or surface creation posts WM_CLOSE.
 */
#include "session/scene.h"

#include <cstddef>

#include "data/data_paths.h"
#include "data/system_data.h"
#include "graphics/device.h"
#include "graphics/fill.h"
#include "graphics/font.h"
#include "graphics/palette.h"
#include "graphics/screen_color.h"
#include "graphics/stage_picture_surfaces.h"
#include "graphics/standard_surfaces.h"
#include "graphics/surface.h"
#include "session/game_manager.h"
#include "session/menu_cursor.h"
#include "shell/game_requests.h"
#include "shell/input.h"
#include "shell/shared_flags.h"

std::atomic<cPlayScene*> g_lpPlayScene{nullptr};

void cScene::RunState()
{
    // Does nothing for a state outside the table (including -1 before Init) and skips any null
    // handler.
    if (m_nState < 0 || m_nState >= static_cast<int>(m_States.size())) return;
    if (STATEHANDLER handler = m_States[static_cast<std::size_t>(m_nState)]) (this->*handler)();
}

cInput& cScene::PlayerOneInput() const { return m_Inputs.At(0); }

void cScene::RunFrontEndFrame(WORD oneShotButtons)
{
    cInput& input = PlayerOneInput();
    input.ApplyRepeat();
    input.TriggerButtons(oneShotButtons);
    // State -1 means not yet set up: Init runs once, and state 0 then runs in the same frame.
    if (m_nState == -1) {
        Init();
        m_nState = 0;
    }
    RunState();
}

void PostClose()
{
    // Once the close sequence runs, it is what ends the program (and what stops a load).
    if (!g_bClosing.load()) g_bRunFailed.store(1);
    // The message is posted, so the close happens later on the window thread and this call returns
    // at once.
    PostMessageA(g_hWnd.load(), WM_CLOSE, 0, 0);
}

void BeginFrontEndInit(int bgmScreen, const int* pictures, int count)
{
    SetDataInUse(g_DataPaths[DATAPATH_SYSTEM]);
    // Number 0 asks every time: it stops whatever another screen left playing.
    const int bgm = g_SystemData.m_ScreenBgm.At(bgmScreen);
    // A nonzero track that is already playing keeps playing instead of restarting.
    if (bgm == 0 || bgm != g_GameManager.m_nBgm) {
        g_GameManager.m_nBgm = bgm;
        PlayBgm(bgmScreen, 0);
    }
    if (!DDLoadSurfaces(g_StdSurface, pictures, count)) PostClose();
}

void ReleaseFrontEndPictures(const int* pictures, int count, bool workSurface)
{
    // Indices outside the standard surface table are skipped.
    for (int i = 0; i < count; ++i)
        if (pictures[i] >= 0 && pictures[i] < kStdSurfaceCount) DDReleaseSurface(&g_StdSurface[pictures[i]]);
    if (workSurface) DDReleaseSurfaceVector(&g_SceneSurface);
}

bool RebuildSceneSurface(int w, int h, BOOL transparent)
{
    DDReleaseSurfaceVector(&g_SceneSurface);
    // Both lists are cleared so the new surface becomes element 0, the one SceneSurface returns.
    g_SceneSurface.clear();
    g_SceneSurfaceInfo.clear();
    if (DDAddSurface(&g_SceneSurface, &g_SceneSurfaceInfo, w, h, transparent, 1, 0, nullptr)) return true;
    PostClose();
    return false;
}

DDSURFACEDATA* SceneSurface()
{
    // Returns null when there is no work surface or it has no device surface yet.
    if (g_SceneSurface.empty() || !HasDeviceSurface(&g_SceneSurface.front())) return nullptr;
    return &g_SceneSurface.front();
}

bool IsEightBitColour() { return g_nBpp == 8; }

bool TakeSceneSurfaceLost()
{
    DDSURFACEDATA* surface = SceneSurface();
    // The lost flag is cleared, so each loss is reported only once.
    if (!surface || !surface->bLost) return false;
    surface->bLost = FALSE;
    return true;
}

bool FrontEndFadeInStep()
{
    const BYTE done = DDFadeIn(g_DisplayPalette, 0, 255, 0, 0, 0, g_GameManager.m_nFadeSpeed, g_Palette, 0);
    // A return of 1 means the fade has reached the target palette.
    return (done & 0xFF) == 1;
}

bool FrontEndFadeOutStep(int ownScene, bool resetCursor)
{
    const BYTE done = DDFadeOut(g_DisplayPalette, 0, 255, 0, 0, 0, g_GameManager.m_nFadeSpeed, g_Palette, 0);
    if ((done & 0xFF) != 1) return false;
    // With the fade done, the back buffer is filled with palette entry 16 before the switch.
    DDFillSurfacePal(&g_BackBuffer, 16);
    if (resetCursor) g_MenuCursor.Reset();
    // The previous scene is recorded first, then m_nNextScene becomes the current scene.
    g_GameManager.m_nPrevScene = ownScene;
    g_GameManager.m_nScene = g_GameManager.m_nNextScene;
    return true;
}
