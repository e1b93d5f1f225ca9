/*
 * Sets up and runs the player's chara. Spawn builds it from its placement, and SetMoveType sizes
 * its bounds and its body, shot and item boxes from the stage data. RebuildBoxList turns those
 * sizes into overlays, which Draw paints after the chara. Each frame, Update clears the per-frame
 * jump and block flags before the common update. MoveX and MoveY apply knockback, inertia and
 * speed limits, then OnMovedX and OnMovedY move the camera and clamp the hero. UpdateBoxesX and
 * UpdateBoxesY place the three boxes at the truncated position plus their offsets, and AfterFlows
 * runs the flow changes queued while the hero's own flows ran.
 */
#include "objects/hero.h"

#include <algorithm>

#include "data/role_accessors.h"
#include "data/stage_data.h"
#include "data/stage_geometry.h"
#include "data/system_data.h"
#include "graphics/blit.h"
#include "graphics/device.h"
#include "graphics/effect_blit.h"
#include "graphics/fill.h"
#include "graphics/standard_surfaces.h"
#include "objects/stage_result.h"
#include "objects/flow_runner.h"
#include "objects/stage_screen.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"

namespace {

// Palette numbers for overlay colour settings 0 to 7. RebuildBoxList clamps the stage's setting
// into this range before indexing, and Draw may add 0 to 3 for the blink.
constexpr int kOverlayColors[8] = {208, 212, 216, 220, 224, 228, 232, 236};

// A box centred in the 32 x 32 drawing: offset 16 - size / 2 - draw offset on each axis.
void SetCentredBox(HITBOX& box, CHARASIZE size, int drawOffsetX, int drawOffsetY)
{
    // Example: a 16-wide box with draw offset 4 gets offset 16 - 8 - 4 = 4. The base copies are
    // set too, so that later scaling starts from the unscaled values.
    box.nOffsetX = box.nBaseOffsetX = WrapSub(WrapSub(16, size.nWidth / 2), drawOffsetX);
    box.nOffsetY = box.nBaseOffsetY = WrapSub(WrapSub(16, size.nHeight / 2), drawOffsetY);
    box.nWidth = box.nBaseWidth = size.nWidth;
    box.nHeight = box.nBaseHeight = size.nHeight;
}

// The camera on one axis follows `centre`, within the axis's scroll limits. Where the range is
// narrower than the screen (a small stage, a narrow scroll limit) the minimum wins, as the
// set-up's clamp has it: the view never jumps to the margin before the stage.
void Follow(cScrollAxis& axis, double position, int screen)
{
    // Example with min 0, max 1000 and screen 640: position 500 gives 500 + 640 >= 1000, so the
    // camera goes to 1000 - 640 = 360; position 200 is kept as it is.
    if (position < axis.m_nMin) {
        axis.m_dPos = axis.m_nMin;
    } else if (position + screen >= axis.m_nMax) {
        axis.m_dPos = WrapSub(axis.m_nMax, screen);
        // With min 0, max 500 and screen 640, max - screen is -140, which is raised to the minimum
        // 0.
        if (axis.m_dPos < axis.m_nMin) axis.m_dPos = axis.m_nMin;
    } else {
        axis.m_dPos = position;
    }
}

}  // namespace

void cHero::Spawn(cStageWorld& world, int serial, const cCharaData& placement, double homeX, double homeY)
{
    // PlaceIn comes first, since every later step reads the stage through World().
    PlaceIn(world);
    const STAGESPEED speed = CurrentStageSpeed(World().StageData());
    // Every chara aims at player 1 first, player 1 included: its flows' target is itself.
    cChara* playerOne = world.Heroes().empty() ? this : &world.Heroes().At(0);
    InitFromDefinition(&placement, homeX, homeY, 0, playerOne, speed);
    if (CharaStoredScale(m_Def) == 0) SetCharaStoredScale(m_Def, 1);

    int drawOffsetX = 0;
    int drawOffsetY = 0;
    int width = 0;
    int height = 0;
    GetBodySize(drawOffsetX, drawOffsetY, width, height);
    InitCommon(serial, CharaKind(m_Def), CharaClass(m_Def), CharaPassLayer(m_Def), CharaImageNumber(m_Def), nullptr,
               0, drawOffsetX, drawOffsetY, width, height, kCell, kCell, 1, 0, 0);

    SetMoveType(CharaMoveType(m_Def), 0);
    SetScale(CharaScale(m_Def), 1);

    m_nJumpHold = 0;
    m_bNoJump = 0;
    m_bJumpHandled = 0;
    m_bBlockDirection = m_bBlockButtons = 0;
    m_nBlockEffectKind = 0;
    m_dBlockEffectValue = 0;
    m_nBlockEffectSteps = 0;
    m_nBlockItemCooldown = 0;
    m_nFrameCounter = 0;
    m_bJumpReady = 1;
    EndCeilingStop();
    // The base of the block speed effect, per sub-step: 4 with one sub-step, 2 with two. MoveX
    // scales it by the effect value minus one.
    m_dBlockEffectBase = 4 / speed.dSteps;
    m_nDirection = m_nPrevDirection = CharaFacing(m_Def);

    // Rebuilt after SetScale, which may have changed the box sizes that the overlays copy.
    RebuildBoxList();
    // With the list empty, IsNewItem reports every item as new on its first touch.
    m_Touching.clear();
    LoadFlows(m_Def.m_Flows, m_nDirection, 0, -1);
}

void cHero::GetBodySize(int& drawOffsetX, int& drawOffsetY, int& width, int& height) const
{
    // Example with bounds 20 x 28 in the 32 x 32 drawing: drawOffsetX is (32 - 20) / 2 = 6.
    // drawOffsetY is 32 - 28 = 4 when bottom-aligned, else 2.
    const CHARASIZE bounds = HeroBounds(World().StageData(), m_bFlying != 0);
    width = bounds.nWidth;
    height = bounds.nHeight;
    drawOffsetX = WrapSub(kCell, width) / 2;
    drawOffsetY = bounds.bBottom ? WrapSub(kCell, height) : WrapSub(kCell, height) / 2;
}

void cHero::SetMoveType(int type, int applyScale)
{
    SetCharaMoveType(m_Def, type);
    const int wasFlying = m_bFlying;
    cGameObject::SetMoveType(type);
    // A change of flying flag starts a crush grace. Leaving flight also zeroes speed and inertia,
    // so flight momentum does not carry into walking.
    if (m_bFlying != wasFlying) {
        StartCrushGrace();
        if (wasFlying != 0) m_dVX = m_dVY = m_dInertiaX = m_dInertiaY = 0;
    }

    int drawOffsetX = 0;
    int drawOffsetY = 0;
    int width = 0;
    int height = 0;
    GetBodySize(drawOffsetX, drawOffsetY, width, height);
    // Current and base sizes are reset together here. Scaled values come only from the applyScale
    // branch below, which multiplies the bases, e.g. base width 20 at scale 2 gives 40.
    m_nWidth = m_nBaseWidth = width;
    m_nHeight = m_nBaseHeight = height;
    m_nDrawWidth = m_nBaseDrawWidth = kCell;
    m_nDrawHeight = m_nBaseDrawHeight = kCell;
    m_nDrawOffsetX = m_nBaseDrawOffsetX = drawOffsetX;
    m_nDrawOffsetY = m_nBaseDrawOffsetY = drawOffsetY;

    const bool flying = m_bFlying != 0;
    SetBodyBoxByMode(CharaBodyBoxMode(m_Def), HeroBody(World().StageData(), flying), HeroShotBox(World().StageData()),
                     ShotHitBox(World().StageData(), true));
    // The shot and item boxes are always centred; only the body box follows the template's box
    // mode.
    SetCentredBox(m_ShotBox, HeroShotBox(World().StageData()), drawOffsetX, drawOffsetY);
    SetCentredBox(m_ItemBox, HeroItemBox(World().StageData()), drawOffsetX, drawOffsetY);

    if (applyScale != 0) {
        const int scale = CharaScale(m_Def);
        m_nWidth = WrapMul(m_nBaseWidth, scale);
        m_nHeight = WrapMul(m_nBaseHeight, scale);
        m_nDrawOffsetX = WrapMul(m_nBaseDrawOffsetX, scale);
        m_nDrawOffsetY = WrapMul(m_nBaseDrawOffsetY, scale);
        m_nDrawWidth = WrapMul(m_nBaseDrawWidth, scale);
        m_nDrawHeight = WrapMul(m_nBaseDrawHeight, scale);
        ScaleBoxes(scale);
    }
    // Rebuilt last, so that the overlays copy the final, possibly scaled, sizes.
    RebuildBoxList();
}

void cHero::RebuildBoxList()
{
    m_Overlays.clear();
    auto add = [this](int kind, int width, int height) {
        HEROOVERLAY overlay;
        overlay.nKind = kind;
        overlay.nMode = HeroOverlayMode(World().StageData(), kind);
        // Example: a colour setting of 9 is clamped to 7 and gives palette number 236; -3 gives
        // 208.
        overlay.nColor = kOverlayColors[std::clamp(HeroOverlayColor(World().StageData(), kind), 0, 7)];
        overlay.nWidth = width;
        overlay.nHeight = height;
        m_Overlays.push_back(overlay);
    };
    // Added as bounds, item, body, shot. Because the sort is stable, this is also the drawing
    // order among boxes of equal area.
    add(0, m_nWidth, m_nHeight);
    add(2, m_ItemBox.nWidth, m_ItemBox.nHeight);
    add(1, m_BodyBox.nWidth, m_BodyBox.nHeight);
    add(3, m_ShotBox.nWidth, m_ShotBox.nHeight);
    // Larger boxes first, so that smaller ones are drawn over them; equal areas keep their order.
    std::stable_sort(m_Overlays.begin(), m_Overlays.end(), [](const HEROOVERLAY& a, const HEROOVERLAY& b) {
        // The product is widened to 64 bits, so scaled sizes cannot overflow int when areas are
        // compared.
        return std::int64_t{a.nWidth} * a.nHeight > std::int64_t{b.nWidth} * b.nHeight;
    });
}

void cHero::UpdateScreenRect()
{
    const cStageWorld& scene = World();
    const double sx = scene.ScrollX().m_dPos;
    const double sy = scene.ScrollY().m_dPos;
    // Example with m_dX 100.2, sx 50.7 and draw offset 6: on an auto axis, 100 - 50 - 6 = 44;
    // otherwise 100.2 - 50.7 - 6 = 43.5, truncated to 43.
    if (scene.ScrollX().m_bAuto != 0) {
        m_ScreenRect.left = WrapSub(WrapSub(TruncToInt(m_dX), TruncToInt(sx)), m_nDrawOffsetX);
    } else {
        m_ScreenRect.left = TruncToInt(m_dX - sx - m_nDrawOffsetX);
    }
    if (scene.ScrollY().m_bAuto != 0) {
        m_ScreenRect.top = WrapSub(WrapSub(TruncToInt(m_dY), TruncToInt(sy)), m_nDrawOffsetY);
    } else {
        m_ScreenRect.top = TruncToInt(m_dY - sy - m_nDrawOffsetY);
    }
    // Right and bottom are inclusive: left 44 with width 32 gives right 75.
    m_ScreenRect.right = WrapSub(WrapAdd(m_ScreenRect.left, m_nDrawWidth), 1);
    m_ScreenRect.bottom = WrapSub(WrapAdd(m_ScreenRect.top, m_nDrawHeight), 1);
}

int cHero::IsNewItem(int serial) const
{
    // Returns 1 only when the serial is not in the touching list.
    return std::find(m_Touching.begin(), m_Touching.end(), serial) == m_Touching.end() ? 1 : 0;
}

void cHero::ForgetItem(int serial)
{
    // Once removed, the item counts as new again on its next touch.
    m_Touching.RemoveValue(serial);
}

void cHero::ShowItemMessage(int imageKind, int picture, int imageIndex)
{
    MESSAGESETUP setup;
    setup.nKind = kMessageItem;
    setup.nIconKind = imageKind;
    setup.nIconIndex = picture;
    setup.nIconFrame = imageIndex;
    setup.nPosMode = 4;
    setup.bFixed = 1;
    setup.nDisplayMode = 2;
    setup.nFrames = 30;
    setup.nCharaSerial = m_nSerial;
    setup.lpWorld = &World();
    // The message is shown for 30 frames, fixed in place and tied to this hero's serial.
    AddMessageToList(World().Messages().m_Messages, cMessage(setup));
}

void cHero::Draw(DDSURFACEDATA* target, int paused)
{
    // The chara is drawn first, so that the overlays lie on top of it.
    cChara::Draw(target, paused);
    // In 8-bit colour the palette animation, when on, shades the overlay colours itself.
    const bool paletteShades = g_nBpp == 8 && World().SystemData().m_bColorAnim != 0;
    for (HEROOVERLAY& overlay : m_Overlays) {
        // A hidden overlay is skipped before its blink counter, so its blink does not advance.
        if (overlay.nMode == 0) continue;
        const HITBOX* box = OverlayBox(overlay.nKind);
        // The screen rect's left already subtracts the draw offset, so adding it back puts the
        // overlay at the hero's position. The bounds overlay has no box and so no box offset.
        overlay.nX = WrapAdd(WrapAdd(m_ScreenRect.left, m_nDrawOffsetX), box ? box->nOffsetX : 0);
        overlay.nY = WrapAdd(WrapAdd(m_ScreenRect.top, m_nDrawOffsetY), box ? box->nOffsetY : 0);
        // Example: blink 17 adds 17 / 8 = 2 to the palette number, so the shade steps every 8
        // draws.
        const int colour = paletteShades ? overlay.nColor : overlay.nColor + overlay.nBlink / 8;
        if (overlay.nMode == 1) {
            DDFillRectPal(target, overlay.nX, overlay.nY, overlay.nWidth, overlay.nHeight, static_cast<DWORD>(colour));
        } else if (overlay.nMode == 2) {
            DDDrawFrame(target, overlay.nX, overlay.nY, overlay.nWidth, overlay.nHeight, 1, static_cast<DWORD>(colour));
        }
        // Wraps within 0 to 31: 31 + 1 = 32, and 32 & 31 = 0.
        overlay.nBlink = (overlay.nBlink + 1) & 31;
    }
}

const HITBOX* cHero::OverlayBox(int kind) const
{
    switch (kind) {
    case 1: return &m_BodyBox;
    case 2: return &m_ItemBox;
    case 3: return &m_ShotBox;
    default: return nullptr;   // the bounds sit at the position itself
    }
}

void cHero::DrawOverlayMask(DDSURFACEDATA* target)
{
    const int shape = CharaSightShape(m_Def);
    // Without a target or with shape 0, nothing is drawn and the mask surface is never fetched.
    if (!target || shape == 0) return;
    DDSURFACEDATA* mask = World().Surfaces().Standard(kSightMask);
    // The window start is chosen so that the mask's centre falls on the hero's centre. Example: a
    // 1280-wide mask with screen left 300 and draw width 32 gives 640 - 16 - 300 = 324; the mask
    // centre then lands at 640 - 324 = 316, which is 300 + 16.
    int sx = WrapSub(WrapSub(mask->nWidth / 2, m_nDrawWidth / 2), m_ScreenRect.left);
    const int sy = WrapSub(WrapSub(mask->nHeight / 2, m_nDrawHeight / 2), m_ScreenRect.top);
    // The shapes ahead of the hero move the hole a radius ahead of its centre.
    if (shape == 2 || shape == 4)
        sx = WrapSub(WrapAdd(sx, WrapMul(FacingSign(), m_nDrawWidth / 2)), WrapMul(FacingSign(), SightRadius()));
    // The window is kept inside the mask. The max with 0 keeps the upper bound valid when the mask
    // is no wider than the 640 view.
    sx = std::clamp(sx, 0, std::max(mask->nWidth - 640, 0));
    DDBltFast(target, 0, 0, 640, 480, mask, sx, std::clamp(sy, 0, std::max(mask->nHeight - 480, 0)), DDBLTFAST_SRCCOLORKEY);
}

int cHero::IsOnGround() const
{
    // Riding counts as ground before any floor block is looked at.
    if (Riding() != 0) return 1;
    if (!FloorCell()) return 0;
    // The const_cast is there because GetHitMode is not const. Only hit mode 1 for the hero's pass
    // layer counts as ground.
    return const_cast<cBlockData*>(FloorCell())->GetHitMode(m_nPassLayer) == 1 ? 1 : 0;
}

void cHero::ScaleBoxes(int newScale)
{
    ScaleBox(m_BodyBox, newScale);
    ScaleBox(m_ShotBox, newScale);
    ScaleBox(m_ItemBox, newScale);
}

void cHero::UpdateBoxesX()
{
    const int x = TruncToInt(m_dX);
    for (HITBOX* box : {&m_BodyBox, &m_ShotBox, &m_ItemBox}) {
        box->rect.left = WrapAdd(x, box->nOffsetX);
        // Right and bottom are inclusive: left 10 with width 16 gives right 25.
        box->rect.right = box->rect.left + box->nWidth - 1;
    }
}

void cHero::UpdateBoxesY()
{
    const int y = TruncToInt(m_dY);
    for (HITBOX* box : {&m_BodyBox, &m_ShotBox, &m_ItemBox}) {
        box->rect.top = WrapAdd(y, box->nOffsetY);
        box->rect.bottom = box->rect.top + box->nHeight - 1;
    }
}

int cHero::OnMovedX()
{
    // The camera moves first, so that the hero is clamped against where it now looks.
    if (cScrollAxis& axis = World().ScrollX(); axis.m_bAuto == 0)
        Follow(axis, m_dX - WrapSub(320, m_nWidth / 2), 640);
    // The clamp uses mode 0 when flying and 1 when walking, and its code is passed back to the
    // caller.
    const int code = ClampX(m_bFlying ? 0 : 1);
    // Set after the clamp, so that the right edge matches the clamped position.
    m_dRight = m_dX + m_nWidth - 1;
    return code;
}

int cHero::OnMovedY()
{
    if (cScrollAxis& axis = World().ScrollY(); axis.m_bAuto == 0)
        Follow(axis, m_dY - (240.0 - m_nHeight / 2), 480);
    return ClampY(m_bFlying ? 0 : 1);
}

int cHero::MoveX()
{
    const STAGESPEED speed = CurrentStageSpeed(World().StageData());
    // Knockback replaces the speed outright, and inertia is then left alone.
    if (m_Knockback.dSpeedX != 0) {
        m_dVX = m_Knockback.dSpeedX;
    } else if (m_dInertiaX != 0) {
        Decelerate(m_dInertiaX, m_bDecelX);
        if (m_nBlockEffectKind == 3 && m_nBlockEffectSteps != 0) {
            // A block that speeds or slows the hero acts on its inertia.
            const double a = DotsPerSecondToStep(m_dBlockEffectBase, speed) * (m_dBlockEffectValue - 1);
            if (m_dInertiaX <= 0) {
                m_dInertiaX -= a;
                // Where a slowing effect would push the inertia past zero, it stops at 0 instead
                // of reversing.
                if (m_dInertiaX > 0) m_dInertiaX = 0;
            } else {
                m_dInertiaX += a;
                if (m_dInertiaX < 0) m_dInertiaX = 0;
            }
        }
        m_dVX += m_dInertiaX;
    }
    // The speed is clamped to plus or minus the stage's speed limit before the move.
    if (m_dVX < -speed.dSpeedLimit) m_dVX = -speed.dSpeedLimit;
    else if (m_dVX > speed.dSpeedLimit) m_dVX = speed.dSpeedLimit;
    m_dX += m_dVX;
    OnMovedX();
    // Always 0; OnMovedX's clamp code is not passed on.
    return 0;
}

int cHero::MoveY()
{
    bool floorSolid = false;
    if (FloorCell()) floorSolid = const_cast<cBlockData*>(FloorCell())->GetHitMode(m_nPassLayer) == 1;
    // Knockback is applied with the floor's solidity, read the same way as in IsOnGround but
    // without the riding case.
    ApplyKnockbackY(floorSolid);
    // Vertical inertia acts only on a flying hero that is not under vertical knockback.
    if (m_bFlying != 0 && m_Knockback.dSpeedY == 0 && m_dInertiaY != 0) {
        Decelerate(m_dInertiaY, m_bDecelY);
        m_dVY += m_dInertiaY;
    }
    // The speed limit's mode is 0 when flying and 2 when walking. Its result is the edge code that
    // is checked below.
    const int r = LimitSpeedY(m_bFlying ? 0 : 2, CurrentStageSpeed(World().StageData()).dSpeedLimit);
    OnMovedY();
    // Only a walking hero that reaches below the playfield or the stage bottom counts as fallen
    // out.
    if (m_bFlying == 0 && (r == kEdgeBelowPlayfield || r == kEdgeStageBottom)) return kMoveFellOut;
    return r;
}

void cHero::AfterFlows()
{
    // Flow changes taken by item actions inside the hero's own flows, in the order taken.
    const std::vector<cCommandData> pending = std::move(m_PendingFlowChanges);
    // A moved-from vector is in a valid but unspecified state. Clearing it leaves it empty, ready
    // for anything queued while the pending changes run.
    m_PendingFlowChanges.clear();
    for (const cCommandData& action : pending) World().Flows().ChangeFlowsByItem(*this, action);
}

int cHero::Update(int restricted)
{
    // These per-frame flags start each frame cleared. StartJump sets m_bJumpHandled when a jump
    // command runs.
    m_bBlockDirection = 0;
    m_bBlockButtons = 0;
    m_bJumpHandled = 0;
    // When the common update returns nonzero, the frame stops here, and the frame counter and jump
    // reset are skipped.
    if (UpdateCommon(restricted, true, CurrentApproachScroll(World()))) return 1;
    m_nFrameCounter = WrapAdd(m_nFrameCounter, 1);
    // With no jump command this frame, the jump state resets just as it does when the key is
    // released.
    if (m_bJumpHandled == 0) {
        m_nJumpHold = 0;
        m_bJumpReady = 1;
        EndCeilingStop();
    }
    return 0;
}
