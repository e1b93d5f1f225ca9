// The stage draw: backgrounds, blocks, the objects layer by layer, and what lies over them, in
// the order the stage is composed. Drawing also moves the stage on: animations tick, death
// displays end and erase their charas, and player 1's death display restarts the stage.
#include <utility>

#include "data/role_accessors.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "graphics/device.h"
#include "graphics/sprite_batch.h"
#include "graphics/standard_surfaces.h"
#include "objects/hero.h"
#include "objects/shot.h"
#include "platform/os/messages.h"
#include "play/modal_loop.h"
#include "play/play_scene.h"
#include "session/palette_colors.h"
#include "shell/thread.h"

namespace {

// A draw of a modal loop, which runs while a play frame waits, removes nothing: the frame's
// lists must stay as the frame left them, and the next draw of the game thread removes it.
bool MayRemoveCharas()
{
    if (OnModalLoopThread()) return false;
    return thPause.m_hThread.load() == nullptr || GetCurrentThreadId() != thPause.m_dwThreadId;
}

}  // namespace

void cStageDraw::DrawStage(int full, int paused, int timer, int bottomText)
{
    cPlayScene& scene = m_Scene;
    // The shot cells are drawn, not loaded: a device loss leaves them empty until rebuilt.
    DDSURFACEDATA* shotCells = scene.Surfaces().Standard(kShotSheet);
    DDSURFACEDATA* flippedShotCells = scene.Surfaces().Standard(kShotSheet + 1);
    if (shotCells->bLost || flippedShotCells->bLost) {
        scene.m_StagePictures.BuildShotCells();
        shotCells->bLost = flippedShotCells->bLost = FALSE;
    }
    scene.m_ScreenEffect.BeforeDraw(scene.Database());

    ScrollBackgrounds();
    DrawBackgrounds(&g_BackBuffer, 0);
    if (!full && scene.m_nState == PLAYSTATE_PAUSE && g_SystemData.m_bPauseHidesObjects) {
        DrawBackgrounds(&g_BackBuffer, 1);
        DrawScreenColor(paused);
        return;
    }
    scene.m_StagePictures.Draw(&g_BackBuffer, 0, paused, scene);
    DrawBlocks(&g_BackBuffer, 0);

    const bool layered = g_StageData.m_bLayered != 0;
    const int passes = layered ? kObjectPasses : 1;
    const bool mayRemove = MayRemoveCharas();
    // Nothing the passes draw adds a shot or a chara, removes a shot, or moves either to another
    // layer, but the end of player 1's death display, which may start the stage again: its
    // objects are then looked for pass by pass. A chara's own death display removes that chara
    // alone, in its own pass. The gathered lists are taken out for this draw, so that a draw
    // run inside it (a box's) gathers its own.
    const bool gathered = layered && (Player.empty() || !Player.At(0).Dead());
    std::array<std::vector<cShot*>, kObjectPasses> shotsOfPass = std::move(m_ShotsOfPass);
    std::array<std::vector<cCharaList::iterator>, kObjectPasses> charasOfPass = std::move(m_CharasOfPass);
    if (gathered) {
        for (std::vector<cShot*>& shots : shotsOfPass) shots.clear();
        for (cShot& shot : scene.ShotLists().m_Shots) {
            const int layer = shot.DrawLayer();
            if (layer >= 0 && layer < kObjectPasses) shotsOfPass[static_cast<std::size_t>(layer)].push_back(&shot);
        }
        for (std::vector<cCharaList::iterator>& charas : charasOfPass) charas.clear();
        for (auto it = scene.m_Charas.begin(); it != scene.m_Charas.end(); ++it) {
            const int layer = CharaDrawLayer(it->m_Def);
            if (layer >= 0 && layer < kObjectPasses) charasOfPass[static_cast<std::size_t>(layer)].push_back(it);
        }
    }
    auto drawShot = [paused](cShot& shot) {
        if (!shot.IsOnScreen()) return;
        shot.UpdateScreenRect();
        shot.Draw(&g_BackBuffer, paused);
    };
    for (int layer = 0; layer < passes; ++layer) {
        if (!Player.empty() && (!layered || CharaDrawLayer(Player.At(0).m_Def) == layer)) DrawPlayer(paused);

        DDBeginSpriteBatch(TRUE);
        DDAddBatchSurface(scene.Surfaces().Standard(kMarkSheet));
        for (cItem& item : scene.m_Items) {
            if (layered && ItemDrawLayer(item.m_Def) != layer) continue;
            if (!item.OnScreen()) continue;
            item.UpdateScreenRect();
            item.Draw(&g_BackBuffer, paused);
        }
        DDEndSpriteBatch();

        if (gathered) {
            for (cCharaList::iterator it : charasOfPass[static_cast<std::size_t>(layer)])
                if (DrawChara(*it, paused) && mayRemove) scene.UnlinkChara(it);
        } else {
            for (auto it = scene.m_Charas.begin(); it != scene.m_Charas.end();) {
                if (layered && CharaDrawLayer(it->m_Def) != layer) {
                    ++it;
                    continue;
                }
                if (DrawChara(*it, paused) && mayRemove) it = scene.UnlinkChara(it);
                else ++it;
            }
        }

        DDBeginSpriteBatch(FALSE);
        if (gathered) {
            for (cShot* shot : shotsOfPass[static_cast<std::size_t>(layer)]) drawShot(*shot);
        } else {
            for (cShot& shot : scene.ShotLists().m_Shots) {
                if (layered && shot.DrawLayer() != layer) continue;
                drawShot(shot);
            }
        }
        DDEndSpriteBatch();
    }
    m_ShotsOfPass = std::move(shotsOfPass);
    m_CharasOfPass = std::move(charasOfPass);

    DrawBlocks(&g_BackBuffer, 1);
    DrawBackgrounds(&g_BackBuffer, 1);
    if (!Player.empty()) Player.At(0).DrawOverlayMask(&g_BackBuffer);
    scene.m_StagePictures.Draw(&g_BackBuffer, 1, paused, scene);
    scene.Effects().Draw(&g_BackBuffer, paused, scene);
    scene.Messages().Draw(&g_BackBuffer, paused);
    DrawScreenEffect(paused);
    DrawStatusBar(&g_BackBuffer);
    DrawTimeLeft(&g_BackBuffer, timer);
    if (bottomText) DrawBottomLine();
    AnimatePaletteColors();
    DrawScreenColor(paused);
}
