// The commands that show effects and pictures over the stage and play chara effects. The
// effect and picture commands may hold the flow until the stage's modal loop has ended.
#include "flow/effect_picture_commands.h"

#include <cstdint>
#include <string>

#include "data/command_data.h"
#include "data/database.h"
#include "data/stage_geometry.h"
#include "flow/flow_context.h"
#include "flow/media_commands.h"
#include "flow/status_ops.h"
#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "objects/chara.h"
#include "objects/effect_instance.h"
#include "objects/hero.h"
#include "objects/picture.h"
#include "objects/stage_control.h"
#include "objects/stage_screen.h"
#include "objects/stage_world.h"
#include "platform/os/messages.h"
#include "shell/error_box.h"
#include "shell/game_arithmetic.h"
#include "shell/log.h"
#include "shell/shared_flags.h"

namespace {

constexpr int kFramesPerTenth = 6;
constexpr int kWaitEffect = 2;
constexpr int kWaitPicture = 3;

// While the program is closing the commands do nothing, so that no modal loop starts during
// shutdown.
bool Closing(const cStageControl& control) { return control.m_nQuitRequest.load() != 0; }

PLACEDAT CentredOn(const cChara& on, int w, int h, int dx, int dy, double sx, double sy)
{
    const int x = WrapAdd(WrapAdd(dx, on.m_ScreenRect.left), on.m_nDrawWidth >> 1);
    const int y = WrapAdd(WrapAdd(dy, on.m_ScreenRect.top), on.m_nDrawHeight >> 1);
    return {x + sx - (w >> 1), y + sy - (h >> 1)};
}


// The wait of a picture command by its display mode: until a key (taken at once), for its
// frames, or as the wait was (until the stage ends).
void SetPictureWait(WAITSTATE& wait, int displayMode, int frames)
{
    if (displayMode == 0) wait.Set(kWaitPicture, 1, 0, 0);
    else if (displayMode == 2) wait.Set(kWaitPicture, 0, frames, 0);
}

}  // namespace

PLACEDAT ResolvePlacement(int w, int h, const cChara& chara, int placement, int cx, int cy, int dx, int dy)
{
    const cStageWorld& scene = chara.World();
    const double sx = scene.ScrollX().m_dPos;
    const double sy = scene.ScrollY().m_dPos;
    switch (placement) {
    case 0: return {dx + sx + kScreenWidth / 2 - (w >> 1), dy + sy + kScreenHeight / 2 - (h >> 1)};
    case 1: return CentredOn(chara, w, h, dx, dy, sx, sy);
    case 2: return CentredOn(scene.Heroes().At(0), w, h, dx, dy, sx, sy);
    case 3: return {sx + WrapMul(cx, kCell) + dx, sy + WrapMul(cy, kCell) + dy};
    case 4:
        return {static_cast<double>(WrapAdd(WrapMul(WrapAdd(cx, kMarginBlocks), kCell), dx)),
                static_cast<double>(WrapAdd(WrapMul(WrapAdd(cy, kMarginBlocks), kCell), dy))};
    default: return {};
    }
}

void ExecCmdRunEffect(cFlowContext& context, cChara& chara, cCommandData& command)
{
    cStageControl& control = context.Control();
    if (Closing(control)) return;
    cStageWorld& world = chara.World();
    cSafeVector<std::int32_t>& p = command.m_Params;
    const int id = static_cast<std::int16_t>(p.At(0));
    if (id == 0) {
        world.ClearEffects();
        return;
    }
    const cEffectData& entry = EffectEntry(world.Database(), id);
    const int w = PercentRound(entry.m_nWidth, p.At(6));
    const int h = PercentRound(entry.m_nHeight, p.At(6));
    const PLACEDAT at = ResolvePlacement(w, h, chara, p.At(1), p.At(2), p.At(3), p.At(4), p.At(5));
    const int wait = p.At(7);
    world.AddEffect(cEffectInstance(world, EFFECTPLACEMENT{id, at.dX, at.dY, w, h, wait}));
    if (!wait) return;
    // The effect animates while the loop waits and ends by itself when its frames are over.
    int tenths = 0;
    for (const cEffectFrameData& frame : entry.m_Frames) tenths = WrapAdd(tenths, frame.m_nDuration);
    control.m_Wait.Set(kWaitEffect, 0, WrapMul(kFramesPerTenth, tenths), 0);
    control.WaitInModalLoop();
}

void ExecCmdRunCharaEffect(cChara& chara, cCommandData& command)
{
    cSafeVector<std::int32_t>& p = command.m_Params;
    chara.m_DrawEffect.Start(chara.World(), static_cast<std::int16_t>(p.At(0)), p.At(1), p.At(2));
}

void ExecCmdShowPicture(cFlowContext& context, cChara& chara, cCommandData& command)
{
    cStageControl& control = context.Control();
    if (Closing(control)) return;
    cStageScreen& screen = context.Screen();
    cSafeVector<std::int32_t>& p = command.m_Params;
    const int number = p.At(0);
    const int hasId = p.At(12);
    const int idNumber = p.At(13);
    if (number == 0 && hasId == 0) {
        screen.ClearPictures();
        return;
    }
    // A picture with an ID takes the place of the one shown with that ID, keeping its order
    // among the pictures; number 0 only removes that one.
    int position = -1;
    if (hasId) {
        position = screen.FindPicture(idNumber);
        if (position >= 0) screen.RemovePicture(position);
        if (number == 0) return;
    }

    const std::string file = chara.World().Database().m_Pictures.At(static_cast<std::int16_t>(number)).m_strFile;
    const int zoom = p.At(7);
    DDSURFACEDATA* surface = screen.LoadPictureSurface(position, file.c_str(), DDDevice().PictureMemoryType(zoom));
    if (!surface) {
        ErrorBoxF("%s 読み込み失敗！", file.c_str());
        EcLogF("%s 読み込み失敗！", file.c_str());
        PostMessageA(g_hWnd.load(), WM_CLOSE, 0, 0);
        return;
    }
    const int w = PercentRound(surface->nWidth, zoom);
    const int h = PercentRound(surface->nHeight, zoom);
    const PLACEDAT at = ResolvePlacement(w, h, chara, p.At(1), p.At(2), p.At(3), p.At(4), p.At(5));
    const int displayMode = p.At(8);
    const int frames = WrapMul(p.At(9), kFramesPerTenth);
    const int wait = p.At(10);
    cPicture picture;
    picture.Init(number, at.dX, at.dY, w, h, p.At(11), p.At(6), zoom, displayMode, frames, wait, hasId, idNumber);
    const int serial = screen.InsertPicture(position, picture);
    if (!wait) return;
    SetPictureWait(control.m_Wait, displayMode, frames);
    control.WaitInModalLoop();
    // Only this picture goes: a timed one may have ended during the wait already.
    screen.RemovePictureBySerial(serial);
}
