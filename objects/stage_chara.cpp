/*
 * The setup, hit boxes, moves, waking and item icon of a stage chara other than the hero. Spawn
 * builds it from its definition, sets its body and shot boxes and clears its wake state. After
 * each move, UpdateBoxesX and UpdateBoxesY rebuild the box rectangles from the truncated position.
 * TryActivate reads the m_bInView flag and the wake switches that CheckActive writes, so
 * CheckActive has to run first for the flag and switches to count. StepMarkIcon drives
 * DrawMarkIcon's 96-frame icon blink.
 */
#include "objects/stage_chara.h"

#include "data/role_accessors.h"
#include "data/stage_data.h"
#include "data/stage_geometry.h"
#include "objects/image_source.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"
#include "shell/game_requests.h"

namespace {

// Writes each current value and its base copy, so scaling later starts from these unscaled values.
void SetBox(HITBOX& box, int offsetX, int offsetY, int width, int height)
{
    box.nOffsetX = box.nBaseOffsetX = offsetX;
    box.nOffsetY = box.nBaseOffsetY = offsetY;
    box.nWidth = box.nBaseWidth = width;
    box.nHeight = box.nBaseHeight = height;
}

}  // namespace

void cStageChara::Spawn(cStageWorld& world, int serial, cCharaData& definition, const cItem* item, double homeX, double homeY,
                        int copyIndex)
{
    if (CharaStoredScale(definition) == 0) SetCharaStoredScale(definition, 1);
    PlaceIn(world);
    InitFromDefinition(&definition, homeX, homeY, copyIndex, world.PlayerOne(), CurrentStageSpeed(world.StageData()));

    // A block keeps a box of one whole cell and no draw offset; only other charas take their size
    // from the stage.
    const bool block = CharaIsBlock(m_Def) != 0;
    const bool flying = CharaMoveType(m_Def) != 0;
    int width = kCell;
    int height = kCell;
    int drawOffsetX = 0;
    int drawOffsetY = 0;
    if (!block) {
        const CHARASIZE bounds = StageCharaBounds(world.StageData(), flying);
        width = bounds.nWidth;
        height = bounds.nHeight;
        // Centres the body in the cell: a body 12 dots narrower than the cell sits 6 dots in. With
        // bBottom set, the whole height difference goes above it, so it stands on the cell's
        // bottom.
        drawOffsetX = WrapSub(kCell, width) / 2;
        drawOffsetY = bounds.bBottom ? WrapSub(kCell, height) : WrapSub(kCell, height) / 2;
    }
    InitCommon(serial, CharaKind(m_Def), CharaClass(m_Def), CharaPassLayer(m_Def), CharaImageNumber(m_Def), nullptr,
               0, drawOffsetX, drawOffsetY, width, height, kCell, kCell, CharaFacing(m_Def), CharaMoveType(m_Def),
               copyIndex);

    m_BodyBox.Clear();
    m_ShotBox.Clear();
    if (block) {
        SetBox(m_ShotBox, 0, 0, kCell, kCell);
    } else {
        const CHARASIZE shot = StageCharaShotBox(world.StageData());
        SetBodyBoxByMode(CharaBodyBoxMode(m_Def), StageCharaBody(world.StageData(), flying), shot,
                         ShotHitBox(world.StageData(), false));
        // Centres the shot box on dot 16 of the cell, measured from the drawn body's corner: a
        // shot width of 20 with drawOffsetX 6 gives 16 - 10 - 6 = 0.
        SetBox(m_ShotBox, WrapSub(WrapSub(16, shot.nWidth / 2), drawOffsetX),
               WrapSub(WrapSub(16, shot.nHeight / 2), drawOffsetY), shot.nWidth, shot.nHeight);
    }
    SetScale(CharaStoredScale(m_Def), 1);

    m_bAwake = 0;
    m_nIconCounter = 0;
    if (item) {
        m_HeldItem = *item;
    } else {
        // With no item given, the held item keeps its image kind and its image number becomes 0.
        m_HeldItem.ChangeImage(m_HeldItem.ImageKind(), 0);
    }
    const int mode = CharaActivationMode(m_Def);
    // Activation mode 2 or 3 stops IsInView from testing X, and mode 1 or 3 stops it from testing
    // Y, so mode 3 tests neither axis.
    m_bIgnoreX = (mode == 2 || mode == 3) ? 1 : 0;
    m_bIgnoreY = (mode == 1 || mode == 3) ? 1 : 0;
    m_bActivated = 0;
    m_nSpare = 0;
    // Pattern 0 is for a flying chara and 1 for a walking one.
    m_Animator.SetPattern(m_bFlying ? 0 : 1, 1);
    LoadFlows(m_Def.m_Flows, m_nDirection, 0, -1);
}

void cStageChara::PlaceAtBlock(int column, int row)
{
    cChara::PlaceAtBlock(column, row);
}

void cStageChara::ScaleBoxes(int newScale)
{
    // A block's two boxes always cover its whole scaled size at offset 0; other charas scale their
    // base boxes.
    if (CharaIsBlock(m_Def) != 0) {
        SetBox(m_BodyBox, 0, 0, m_nWidth, m_nHeight);
        SetBox(m_ShotBox, 0, 0, m_nWidth, m_nHeight);
        return;
    }
    ScaleBox(m_BodyBox, newScale);
    ScaleBox(m_ShotBox, newScale);
}

void cStageChara::UpdateBoxesX()
{
    // The rectangles are inclusive: x 10.7 truncates to 10, so offset 4 and width 20 give left 14
    // and right 33.
    const int x = TruncToInt(m_dX);
    for (HITBOX* box : {&m_BodyBox, &m_ShotBox}) {
        box->rect.left = WrapAdd(x, box->nOffsetX);
        box->rect.right = box->rect.left + box->nWidth - 1;
    }
}

void cStageChara::UpdateBoxesY()
{
    const int y = TruncToInt(m_dY);
    for (HITBOX* box : {&m_BodyBox, &m_ShotBox}) {
        box->rect.top = WrapAdd(y, box->nOffsetY);
        box->rect.bottom = box->rect.top + box->nHeight - 1;
    }
}

int cStageChara::OnMovedX()
{
    return ClampX(2);
}

int cStageChara::OnMovedY()
{
    return ClampY(2);
}

int cStageChara::CheckActive(cSafeVector<std::uint8_t>& switches)
{
    if (IsInView(m_bIgnoreX, m_bIgnoreY)) {
        m_bInView = 1;
        // A chara in view sets its wake switch, so any chara sharing that switch wakes in
        // TryActivate.
        if (CharaWakeSwitchOn(m_Def)) switches.At(CharaWakeSwitch(m_Def)) = 1;
        return 1;
    }
    m_bInView = 0;
    return 0;
}

int cStageChara::TryActivate(cSafeVector<std::uint8_t>& switches)
{
    bool wake = m_bInView != 0 || (CharaWakeSwitchOn(m_Def) && switches.At(CharaWakeSwitch(m_Def)) != 0);
    // Only a walking chara wakes for being in the air: while rising from a jump, or while falling
    // once it has already been activated.
    if (!wake && m_bFlying == 0) wake = JumpRise() != 0 || (m_bActivated != 0 && Falling() != 0);
    if (!wake) return 0;
    m_bActivated = 1;
    // Keep-awake mode 1 makes later CheckActive calls ignore both axes.
    if (CharaKeepAwake(m_Def) == 1) m_bIgnoreX = m_bIgnoreY = 1;
    UpdateScreenRect();
    return 1;
}

int cStageChara::MoveX()
{
    // A knockback speed replaces the X velocity outright. Without one, any inertia decays and is
    // then added to the velocity.
    if (m_Knockback.dSpeedX == 0) {
        if (m_dInertiaX != 0) {
            Decelerate(m_dInertiaX, m_bDecelX);
            m_dVX += m_dInertiaX;
        }
    } else {
        m_dVX = m_Knockback.dSpeedX;
    }
    const int r = LimitSpeedX(2, CurrentStageSpeed(World().StageData()).dSpeedLimit);
    OnMovedX();
    // Hitting the stage side is reported as kMoveOffStageX; every other clamp code passes through
    // unchanged.
    return (r == kEdgeStage) ? kMoveOffStageX : r;
}

int cStageChara::MoveY()
{
    bool floorSolid = false;
    if (FloorCell()) {
        // A deadly block carries the other charas (kind 1) as a solid one does.
        const int mode = const_cast<cBlockData*>(FloorCell())->GetHitMode(m_nPassLayer);
        // Floor mode 1 carries every chara; mode 2 carries only charas of kind 1.
        floorSolid = mode == 1 || (mode == 2 && m_nKind == 1);
    }
    ApplyKnockbackY(floorSolid);
    if (m_bFlying != 0 && m_Knockback.dSpeedY == 0 && m_dInertiaY != 0) {
        Decelerate(m_dInertiaY, m_bDecelY);
        m_dVY += m_dInertiaY;
    }
    const int r = LimitSpeedY(2, CurrentStageSpeed(World().StageData()).dSpeedLimit);
    OnMovedY();
    if (m_bFlying == 0) {
        // A walking chara below the playfield or at the stage bottom has fallen out. A flying one
        // reports leaving the stage instead.
        if (r == kEdgeBelowPlayfield || r == kEdgeStageBottom) return kMoveFellOut;
    } else if (r == kEdgeStage || r == kEdgeStageBottom) {
        return kMoveOffStageY;
    }
    return r;
}

int cStageChara::Update(int restricted)
{
    return UpdateCommon(restricted, false, CurrentApproachScroll(World())) ? 1 : 0;
}

void cStageChara::StartJump(cFlowCommandEntry& jump, const cRunningFlow*, const cSafeVector<cInput>&)
{
    if (Falling() != 0 || CeilingStop() != 0 || m_Knockback.bKnocked != 0 || Airborne() != 0) return;
    // A jump entry with no command plays sound 0.
    PlayDbSe(static_cast<WORD>(jump.Command() ? jump.Command()->m_nSound : 0));
    m_dVY = jump.m_dSpeed;
    StartJumpRise();
    LeaveRide(false);
}

int cStageChara::StepMarkIcon(int& x, int& y)
{
    if (m_HeldItem.Active() == 0 || m_bOnScreen == 0 || CharaInvisible(m_Def) != 0 || m_HeldItem.m_Def.m_bHidden != 0)
        return 0;
    // The counter runs 1 to 96 and then resets to 0. The icon shows while the counter is 64 to 96,
    // about the last third of each cycle.
    ++m_nIconCounter;
    int shown = 0;
    if (m_nIconCounter > 63) {
        // A chara at left 100 with draw width 32, holding an item of width 32, puts the icon's x
        // at 100 + 16 - 8 = 108. The icon's y is half the item's height above the chara's top.
        x = WrapSub(WrapAdd(m_ScreenRect.left, m_nDrawWidth / 2), m_HeldItem.m_nDrawWidth / 4);
        y = WrapSub(m_ScreenRect.top, m_HeldItem.m_nDrawHeight / 2);
        shown = 1;
    }
    if (m_nIconCounter > 95) m_nIconCounter = 0;
    return shown;
}

void cStageChara::DrawMarkIcon(DDSURFACEDATA* target)
{
    int x = 0;
    int y = 0;
    if (!StepMarkIcon(x, y)) return;
    const cItemData& item = m_HeldItem.m_Def;
    cImageSource::SetSimple(target, World().Surfaces(), x, y, static_cast<std::int8_t>(item.m_nImageKind), m_HeldItem.Image(), item.m_nImageFrame);
}
