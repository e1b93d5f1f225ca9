/*
 * Drives each frame in a fixed order: the start hook, frame pacing, a stopwatch, restoring lost
 * surfaces, input, making sure the current scene exists, running it, the frame-rate text,
 * presenting, and the end hook. Scenes live in an array of owning pointers indexed by scene type.
 * The registered factory creates them, and ChangeScene deletes the others unless the keep flag is
 * set. g_lpPlayScene mirrors the stage-play slot: it is set on creation and cleared before
 * deletion. The hooks, the factory and the text drawer are held in atomics and are simply skipped
 * when none is registered.
 */
#include "session/game_manager.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iterator>

#include "data/stage_data.h"
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "graphics/font.h"
#include "graphics/font_digit_surfaces.h"
#include "graphics/present.h"
#include "graphics/restore.h"
#include "graphics/stage_picture_surfaces.h"
#include "graphics/surface.h"
#include "platform/os/timer.h"
#include "session/replay_state.h"
#include "shell/error_box.h"
#include "shell/game_requests.h"
#include "shell/key_config.h"
#include "shell/log.h"
#include "shell/shared_flags.h"
#include "shell/system_ini.h"
#include "shell/timing.h"

cGameManager g_GameManager;

namespace {

// Held as atomics so that a registration from another thread is read whole.
std::atomic<SceneFactory> s_SceneFactory{nullptr};
std::atomic<FrameHook> s_FrameStart{nullptr};
std::atomic<FrameHook> s_FrameEnd{nullptr};
std::atomic<FrameHook> s_FrameCarry{nullptr};
std::atomic<FrameHoldTest> s_FrameHold{nullptr};
std::atomic<FpsTextDrawer> s_FpsTextDrawer{nullptr};

// Deletion orders: ChangeScene and DeleteScenes each keep their own.
constexpr int kChangeSceneDeleteOrder[kSceneTypes] = {SCENE_TITLE, SCENE_STORYMENU, SCENE_WORLDMAP,
                                                      SCENE_STAGESELECT, SCENE_PLAY, SCENE_OPTION};
constexpr int kDeleteScenesOrder[kSceneTypes] = {SCENE_TITLE, SCENE_WORLDMAP, SCENE_STORYMENU,
                                                 SCENE_STAGESELECT, SCENE_OPTION, SCENE_PLAY};

bool IsSceneType(int type) { return type >= 0 && type < kSceneTypes; }

// The loaded stage's frame rate (60 for a stored rate of 0 or less).
int LoadedStageFrameRate()
{
    // A stored rate of 0 or less reads as 60.
    return g_StageData.PaceFrameRate();
}

// A stage above 60 frames a second: a device whose present waits for the vertical blank or
// flips does neither then.
bool StageRunsAbove60() { return g_lpPlayScene.load() && LoadedStageFrameRate() > 60; }

// Stops at the first surface that fails to restore.
template <class Container>
bool RestoreEach(Container& surfaces)
{
    for (DDSURFACEDATA& sd : surfaces)
        if (!cGameManager::RestoreOneSurface(sd)) return false;
    return true;
}

}  // namespace

// ShowFps 2: plain text in the first font; any other: in a window of the second font, sized
// to the text. The corner was chosen for a narrow font: with a wider one the text (and the
// window's right border) would run off the screen, so it moves left just enough to stay on it.
void DrawFrameRateTextWithFonts(int showFps, const char* text)
{
    // Example: plain text 100 dots wide gives x = min(549, 640-100) = 540.
    const bool plain = showFps == 2;
    cFont& font = g_Font[plain ? 0 : 1];
    SIZE size{};
    font.TextSize(&size, text);
    const int frame = plain ? 0 : font.m_nFrameWidth;  // drawn around the window
    const int x = std::min<int>(plain ? 549 : 495, 640 - size.cx - frame);
    const int y = std::min<int>(plain ? 469 : 463, 480 - size.cy - frame);
    if (plain) font.Printf(&g_BackBuffer, x, y, "%s", text);
    else font.PrintfWindow(&g_BackBuffer, x, y, 0, 0, "%s", text);
}

cGameManager::cGameManager() : m_lpReplays(std::make_unique<cReplays>()) {}

cGameManager::~cGameManager() { DeleteScenes(); }

// An out-of-range type gives null.
cScene* cGameManager::Scene(int type) const { return IsSceneType(type) ? m_lpScenes[type].get() : nullptr; }

void cGameManager::DeleteScene(int type)
{
    if (!m_lpScenes[type]) return;
    // The global is cleared before the scene is freed, so it never points at a deleted scene.
    if (type == SCENE_PLAY) g_lpPlayScene.store(nullptr);
    m_lpScenes[type].reset();
}

bool cGameManager::RunFrame()
{
    CallFrameStartHook();
    // The stopwatch starts after the wait, so the work time leaves out the pacing.
    WaitFrameRate();
    StopwatchStart();
    // A failed restore ends the frame before input and the scene run, returning false.
    if (!RestoreLostSurfaces()) return false;
    PollInput(m_Inputs);
    // The scene is created before Run, so a newly chosen scene runs on the very frame it is
    // chosen.
    ChangeScene(m_nScene);
    if (cScene* scene = Scene(m_nScene)) scene->Run();

    const DWORD fps = CountFps(true);
    const DWORD work = StopwatchLap(true);
    if (g_SystemIni.ShowFps != 0) DrawFrameRateText(fps, work);
    Present();
    CallFrameEndHook();
    return true;
}

void cGameManager::DrawFrameRateText(DWORD fps, DWORD work)
{
    // On each full turn of the ring the sum is shifted right by 4 (divided by 16), and that
    // average is shown until the next turn.
    m_adwWorkRing[m_nWorkRingIndex] = work;
    if (++m_nWorkRingIndex == static_cast<int>(std::size(m_adwWorkRing))) {
        m_nWorkRingIndex = 0;
        DWORD sum = 0;
        for (DWORD sample : m_adwWorkRing) sum += sample;
        m_dwWorkAverage = sum >> 4;
    }
    char text[32];
    std::snprintf(text, sizeof text, "FPS%2d(%2d)", static_cast<int>(fps), static_cast<int>(m_dwWorkAverage));
    if (FpsTextDrawer draw = s_FpsTextDrawer.load()) draw(g_SystemIni.ShowFps, text);
    else DrawFrameRateTextWithFonts(g_SystemIni.ShowFps, text);
}

void cGameManager::ChangeScene(int n)
{
    // Unless m_bKeepScenes is set, every scene except type n is deleted each frame.
    if (!m_bKeepScenes)
        for (int type : kChangeSceneDeleteOrder)
            if (type != n) DeleteScene(type);
    // An existing scene is kept as it is; an invalid type creates nothing.
    if (!IsSceneType(n) || m_lpScenes[n]) return;
    SceneFactory factory = s_SceneFactory.load();
    if (!factory) {
        // The program registers its factory before the first scene; only a test that builds
        // the manager alone gets here, and is told so.
        ReportLog("scene %d: no scene factory is registered", n);
        return;
    }
    m_lpScenes[n].reset(factory(n, m_Inputs));
    if (!m_lpScenes[n]) {
        // A null result from the factory is treated as running out of memory.
        OutOfMemoryBox();
        return;
    }
    if (n == SCENE_PLAY) g_lpPlayScene.store(m_lpScenes[n]->AsPlayScene());
}

void cGameManager::DeleteScenes()
{
    for (int type : kDeleteScenesOrder) DeleteScene(type);
}

void cGameManager::Present()
{
    // A lost device is reset on the window thread before the send returns.
    if (!DDDevice().PresentFrame(m_nFps, StageRunsAbove60())) SendMessageA(g_hWnd.load(), WM_GAME_RESTOREDEVICE, 0, 0);
}

bool cGameManager::RestoreLostSurfaces()
{
    // Nothing is done while the device reports no lost surfaces.
    if (!DDDevice().SurfacesLost()) return true;
    if (!DDRestore()) return false;
    // Stops at the first surface list that fails.
    if (!RestoreSurface(g_CharaSurface) || !RestoreSurface(g_EffectSurface) || !RestoreSurface(g_SwordSurface) ||
        !RestoreSurface(g_PictureSurface) || !RestoreSurface(g_SceneSurface) || !RestoreSurface(Off_Msg))
        return false;
    if (!RestoreFontSurfaces(g_FontDigitSurface, kFontDigitSurfaceCount)) return false;
    if (!Off_Msg.empty()) EcLogF("if ( !RestoreSurface(Off_Msg) ) Off_Msg[0].bLost = %d", Off_Msg.front().bLost);
    return true;
}

bool cGameManager::RestoreOneSurface(DDSURFACEDATA& sd)
{
    switch (DDRestoreIfLost(sd)) {
    case eSurfaceRestore::Kept: return true;
    case eSurfaceRestore::Failed: return false;
    case eSurfaceRestore::Restored: break;
    }
    // A surface with a nonzero memory type is only restored; one with type 0 is marked lost and
    // its bitmap is reloaded.
    if (sd.nMemType != 0) return true;
    sd.bLost = TRUE;
    return DDReloadBitmap(&sd, g_nBpp);
}

bool cGameManager::RestoreFontSurfaces(DDSURFACEDATA* surfaces, int n)
{
    for (int i = 0; surfaces && i < n; ++i) {
        const eSurfaceRestore result = DDRestoreIfLost(surfaces[i]);
        if (result == eSurfaceRestore::Failed) return false;
        // Only restored type-0 surfaces below kFontCount get their digits drawn again from the
        // font of the same index.
        if (result == eSurfaceRestore::Restored && surfaces[i].nMemType == 0 && i < kFontCount)
            DrawDigitsToSurface(&surfaces[i], &g_Font[i]);
    }
    return true;
}

bool RestoreSurface(std::vector<DDSURFACEDATA>& surfaces) { return RestoreEach(surfaces); }

bool RestoreSurface(cSafeList<DDSURFACEDATA>& surfaces) { return RestoreEach(surfaces); }

void cGameManager::PollInput(cSafeVector<cInput>& inputs)
{
    cInput& input = inputs.At(0);
    // The key configuration, when in use, replaces the default polling.
    if (g_KeyConfig.bUse) input.PollKeyConfig(1, 60);
    else input.PollDefault(0, 3, 60);
    input.PollSystemKeys();
}

void WaitFrameRate()
{
    DDDevice().PaceBeforeDrawing(g_GameManager.m_nFps);
}

// Moves value up by step until the next step would reach max, then down until it would reach min,
// and returns true only on the turn at the bottom. With value 0, step 3, min 0, max 10: 3, 6, 9,
// then a step to 12 turns it without moving; then 6, 3, and a step to 0 turns it and returns true
// with value still 3.
bool PingPongStep(int& value, int& falling, int step, int min, int max)
{
    if (falling) {
        const int next = value - step;
        if (next > min) {
            value = next;
            return false;
        }
        falling = 0;
        return true;
    }
    const int next = value + step;
    if (next < max) {
        value = next;
        return false;
    }
    falling = 1;
    return false;
}

void SetSceneFactory(SceneFactory factory) { s_SceneFactory.store(factory); }

void SetFrameHooks(FrameHook start, FrameHook end, FrameHook carry)
{
    s_FrameStart.store(start);
    s_FrameEnd.store(end);
    s_FrameCarry.store(carry);
}

void CallFrameStartHook()
{
    if (FrameHook start = s_FrameStart.load()) start();
}

void CallFrameEndHook()
{
    if (FrameHook end = s_FrameEnd.load()) end();
}

void CallFrameCarryHook()
{
    if (FrameHook carry = s_FrameCarry.load()) carry();
}

void SetFrameHoldTest(FrameHoldTest test) { s_FrameHold.store(test); }

bool FramesHeld()
{
    const FrameHoldTest test = s_FrameHold.load();
    // Frames are held only when a test is registered and it returns true.
    return test && test();
}

void SetFpsTextDrawer(FpsTextDrawer draw) { s_FpsTextDrawer.store(draw); }
