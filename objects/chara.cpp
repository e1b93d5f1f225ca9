/*
 * Keeps each chara's target link consistent in both directions, sets a chara up from its template,
 * and places, moves and stops it. A chara records the one it aims at in m_lpTarget and is listed
 * in that chara's m_TargetedBy. Construction, copying, assignment, set-up and destruction each
 * leave the old target's list, change the target, then join the new target's list, so every list
 * holds only charas that aim at its owner. Position changes write m_dX or m_dY and then call
 * OnMovedX or OnMovedY. The HP and SP calls pass the value, its gauge and the template's maximum
 * to the helpers in chara_hp.h.
 */
#include "objects/chara.h"

#include <algorithm>

#include "data/command_info.h"
#include "data/role_accessors.h"
#include "data/stage_geometry.h"
#include "objects/chara_hp.h"
#include "objects/flow_runner.h"
#include "objects/running_flow.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"

namespace {

// The number of chara variables InitFromDefinition creates, all set to 0.
constexpr int kVariables = 9;

// A snap ends the movement command's motion.
void StopMovement(cFlowCommandEntry& state)
{
    state.m_dVX = 0;
    state.m_dVY = 0;
}

}  // namespace

// The group flag rows get kFlowGroupFlags entries, so groups 1..26 index them directly and 0
// stands for none.
cChara::cChara()
{
    m_byMoveKind = MOVEKIND_CHARA;
    m_Def.Reset();
    m_GroupStarted.assign(kFlowGroupFlags, 0);
    m_GroupEnded.assign(kFlowGroupFlags, 0);
    m_GroupThisFrame.assign(kFlowGroupFlags, 0);
}

// m_lpTarget comes from the copied CHARAFIELDS, but cTargetedByList copies as empty, so the copy
// starts with nobody aiming at it and then registers itself with its target.
cChara::cChara(const cChara& source) : cGameObject(source), CHARAFIELDS(source), cCharaContacts(source)
{
    CopyOwnState(source);
    RegisterWithTarget();
    RebindRunningFlows();
}

cChara& cChara::operator=(const cChara& source)
{
    // Goes through the virtual Assign, so a derived chara's own Assign runs.
    Assign(source);
    return *this;
}

cChara::~cChara()
{
    UnregisterFromTarget();
    // Only after leaving its target's list: every chara still aiming here is cleared, so none
    // keeps this chara's address.
    ReleaseTargets();
    // A chara let go of after its stage has nothing left there to clear.
    if (m_lpWorld && cStageWorld::IsLive(m_lpWorld)) ForgetSceneReferences(0, true);
}

void cChara::Assign(const cChara& source)
{
    // An assignment to itself returns before anything is unregistered or forgotten.
    if (this == &source) return;
    // Must come before the copy, which overwrites m_lpTarget; afterwards the old target's list
    // could no longer be found.
    UnregisterFromTarget();
    // Stage references into the current flows are cleared from flow 0 on, before the copy replaces
    // them; those to the chara itself are kept.
    ForgetSceneReferences(0, false);
    cGameObject::Assign(source);
    // Takes the source's target; m_TargetedBy keeps its own entries, because its assignment does
    // nothing.
    CHARAFIELDS::operator=(source);
    cCharaContacts::operator=(source);
    CopyOwnState(source);
    RegisterWithTarget();
    RebindRunningFlows();
}

// The screen pin is private to cChara, so no base copy carries it.
void cChara::CopyOwnState(const cChara& source)
{
    m_bFixedScreenX = source.m_bFixedScreenX;
    m_bFixedScreenY = source.m_bFixedScreenY;
    m_nFixedScreenX = source.m_nFixedScreenX;
    m_nFixedScreenY = source.m_nFixedScreenY;
}

void cChara::RegisterWithTarget()
{
    if (!m_lpTarget) return;
    cTargetedByList& list = m_lpTarget->m_TargetedBy;
    // The search keeps each chara in the list at most once, even when it registers again with the
    // same target.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void cChara::UnregisterFromTarget()
{
    if (m_lpTarget) m_lpTarget->m_TargetedBy.RemoveValue(this);
}

void cChara::ReleaseTargets()
{
    for (cChara* chara : m_TargetedBy) {
        // Only charas that still aim at this one lose their target, and the chara itself is
        // skipped.
        if (chara != this && chara->m_lpTarget == this) chara->LoseTarget();
    }
    m_TargetedBy.clear();
}

void cChara::ForgetSceneReferences(int firstFlow, bool self)
{
    if (m_lpWorld) m_lpWorld->Flows().ForgetRunning(*this, firstFlow, self);
}

void cChara::InitFromDefinition(const cCharaData* definition, double homeX, double homeY, int copyIndex,
                                cChara* playerOne, const STAGESPEED& speed)
{
    m_sCopyIndex = static_cast<std::int16_t>(copyIndex);
    // Only charas that still aim at this one stay in its list: dropping one that does would
    // leave it holding this chara's address unseen.
    std::erase_if(m_TargetedBy, [this](const cChara* chara) { return chara->m_lpTarget != this; });
    // With an unchanged target the chara stays listed, and RegisterWithTarget adds no second
    // entry.
    if (m_lpTarget != playerOne) UnregisterFromTarget();
    m_lpTarget = playerOne;
    RegisterWithTarget();

    m_nNextFlowId = 0;
    m_GroupStarted.assign(kFlowGroupFlags, 0);
    m_GroupEnded.assign(kFlowGroupFlags, 0);
    m_GroupThisFrame.assign(kFlowGroupFlags, 0);
    m_bGroupEnded = 0;
    m_bFlowRemoval = 0;
    m_dHomeX = homeX;
    m_dHomeY = homeY;

    m_bMoved = 0;
    m_Knockback = KNOCKBACK{};
    m_bGravityHold = 0;
    ResetContacts();
    m_bFixedScreenX = m_bFixedScreenY = m_nFixedScreenX = m_nFixedScreenY = 0;
    m_bDead = 0;
    m_nHp = m_nSp = 0;
    m_Gauges.Reset();
    m_Vars.assign(kVariables, 0);

    // With no template the old m_Def stays, and HP and SP stay at the 0 set above.
    if (definition) {
        // The running flows' records are the definition's: new ones, until bound again.
        NoteFlowListChange();
        m_Def = *definition;
        m_nHp = CharaMaxHp(m_Def);
        m_nSp = CharaMaxSp(m_Def);
    }
    m_bScrollRelative = CharaScrollRelative(m_Def);
    m_bRemoveRequest = 0;
    m_bHidden = 0;
    UpdateSightRadius();
    UpdateDeceleration(speed);

    m_DrawEffect.Reset();
    // The draw effect starts only when the template names an initial effect other than 0.
    if (CharaInitialEffect(m_Def) != 0)
        m_DrawEffect.Start(World(), CharaInitialEffect(m_Def), CharaInitialEffectMode(m_Def), CharaInitialEffectLoop(m_Def));
    m_nInvincibleTimer = 0;
    m_Immunity = cHitImmunityList{};
    SetAnimeSet(CharaAnimeSet(m_Def), 1);
    m_Animations.clear();
}

void cChara::UpdateSightRadius()
{
    m_nSightRadius = HblToDot(CharaSightRadius(m_Def));
}

void cChara::HoldStill()
{
    m_Knockback.dSpeedX = m_Knockback.dSpeedY = 0;
    m_dInertiaX = m_dInertiaY = 0;
    m_dVX = m_dVY = 0;
    ReleaseScreenPin();
    m_bGravityHold = 1;
}

int cChara::Scale() const
{
    return CharaScale(m_Def);
}

void cChara::SetBodyBox(int bottomAligned, int width, int height)
{
    // The box is placed against a 32x32 cell: a box 20 wide with draw offset 0 gets offset 16 - 0
    // - 10 = 6; a bottom-aligned box 24 high gets 32 - 0 - 24 = 8. The base fields take the same
    // values.
    const int offsetX = WrapSub(WrapSub(16, m_nDrawOffsetX), width / 2);
    const int offsetY = bottomAligned ? WrapSub(WrapSub(32, m_nDrawOffsetY), height)
                                      : WrapSub(WrapSub(16, m_nDrawOffsetY), height / 2);
    m_BodyBox.nOffsetX = m_BodyBox.nBaseOffsetX = offsetX;
    m_BodyBox.nOffsetY = m_BodyBox.nBaseOffsetY = offsetY;
    m_BodyBox.nWidth = m_BodyBox.nBaseWidth = width;
    m_BodyBox.nHeight = m_BodyBox.nBaseHeight = height;
}

void cChara::SetBodyBoxByMode(int mode, const CHARASIZE& body, const CHARASIZE& shot, const CHARASIZE& shotHit)
{
    switch (mode) {
    case 0: SetBodyBox(body.bBottom, body.nWidth, body.nHeight); break;
    case 1: SetBodyBox(0, shot.nWidth, shot.nHeight); break;
    case 2: SetBodyBox(0, shotHit.nWidth, shotHit.nHeight); break;
    case 3: SetBodyBox(0, 32, 32); break;  // one block
    default: break;
    }
}

void cChara::AdjustYForScale(int newScale, int oldScale)
{
    if (newScale == oldScale) return;
    // d is the scale change: going from 1 to 3 with a base height of 32 in the bounds mode lowers
    // m_dY by 2 * 32 = 64.
    const int d = WrapSub(newScale, oldScale);
    if (ScaleByBoundsSwitch(World().SystemData())) {
        m_dY -= WrapMul(d, m_nBaseHeight);
    } else {
        m_dY -= WrapSub(WrapMul(d, m_nBaseDrawHeight), WrapMul(d, m_nBaseDrawOffsetY));
    }
    OnMovedY();
}

void cChara::SetCenter(int x, int y)
{
    SetCenterX(x);
    SetCenterY(y);
}

void cChara::SnapCenter(int x, int y, cFlowCommandEntry& state)
{
    SetCenter(x, y);
    StopMovement(state);
}

void cChara::SetCenterX(int x)
{
    // Moves by the gap between the wanted centre and the current screen centre: left 100, draw
    // width 40 and x 150 give m_dX += 150 - 120 = 30.
    m_dX += WrapSub(x, WrapAdd(m_ScreenRect.left, m_nDrawWidth / 2));
    OnMovedX();
}

void cChara::SnapCenterX(int x, cFlowCommandEntry& state)
{
    SetCenterX(x);
    StopMovement(state);
}

void cChara::SetCenterY(int y)
{
    m_dY += WrapSub(y, WrapAdd(m_ScreenRect.top, m_nDrawHeight / 2));
    OnMovedY();
}

void cChara::SnapCenterY(int y, cFlowCommandEntry& state)
{
    SetCenterY(y);
    StopMovement(state);
}

void cChara::UpdateDeceleration(const STAGESPEED& speed)
{
    m_dDecel = HundredthsToStepSpeed(CharaDeceleration(m_Def), speed);
}

void cChara::ApplyGravity(double gravity)
{
    // Gravity is skipped while flying, riding, held by HoldStill, or knocked back upward (negative
    // knock-back y speed).
    if (m_bFlying == 0 && Riding() == 0 && m_bGravityHold == 0 && !(m_Knockback.dSpeedY < 0)) m_dVY += gravity;
}

void cChara::StartKnockback(int strength, double dx, double dy, const STAGESPEED& speed)
{
    ::StartKnockback(*this, m_Knockback, strength, CharaKnockbackResistance(m_Def), dx, dy, speed);
}

void cChara::KnockbackFromChara(const cChara& attacker, const STAGESPEED& speed)
{
    double dy = attacker.m_dVY;
    // A ground mover (move type 0) whose vertical speed is under the fall limit times gravity
    // gives no vertical push.
    if (CharaMoveType(attacker.m_Def) == 0 && attacker.m_dVY < speed.nFallLimit * speed.dGravity) dy = 0;
    StartKnockback(CharaKnockbackStrength(attacker.m_Def), attacker.m_dVX, dy, speed);
}

// The floor counts when a floor cell exists and is solid, or when the chara rides something.
void cChara::ApplyKnockbackY(bool floorSolid)
{
    ::ApplyKnockbackY(*this, m_Knockback, (FloorCell() != nullptr && floorSolid) || Riding() != 0);
}

void cChara::LandOnFloor()
{
    m_dVY = 0;
    m_dInertiaY = 0;
    Touch(CONTACT_DOWN);
    Land(m_nKind != 0);
    m_Knockback.bKnocked = 0;
    // Lifts the bottom to the last pixel above its floor cell: with a 32-pixel cell, bottom 70.4
    // gives 70 mod 32 + 1 = 7, and the bottom ends at 63.4.
    MoveToY(m_dY - WrapAdd(WrapMod(TruncToInt(m_dBottom), kCell), 1));
    RaiseTrigger(TRIGGER_HIT_BLOCK);
    RaiseTrigger(TRIGGER_BLOCK_UP_DOWN);
    RaiseTrigger(TRIGGER_BLOCK_DOWN);
}

void cChara::HitCeiling()
{
    StopJumpAtCeiling();
    Touch(CONTACT_UP);
    m_dVY = 0;
    m_dInertiaY = 0;
    // Moves down to the next cell boundary; a top already on a boundary moves down a whole cell.
    MoveToY(m_dY + WrapSub(kCell, WrapMod(TruncToInt(m_dY), kCell)));
    RaiseTrigger(TRIGGER_HIT_BLOCK);
    RaiseTrigger(TRIGGER_BLOCK_UP_DOWN);
    RaiseTrigger(TRIGGER_BLOCK_UP);
}

void cChara::ClearRideState(int followUp)
{
    LeaveRide(followUp != 0);
    // A vertical knock-back keeps its fall or rise; otherwise the vertical speed stops.
    if (m_Knockback.dSpeedY == 0) m_dVY = 0;
}

void cChara::SavePosition()
{
    SaveBounds(Bounds());
}

void cChara::RestorePosition()
{
    SetBounds(SavedBounds());
}

void cChara::PlaceAtBlock(int column, int row)
{
    PlaceAtBlockX(column);
    PlaceAtBlockY(row);
}

void cChara::PlaceAtBlockX(int column)
{
    // Places the left edge at the block's cell, margins counted, plus the base draw offset and
    // 0.5, and then applies the change from scale 1 to the chara's scale.
    m_dX = WrapAdd(WrapMul(WrapAdd(kMarginBlocks, column), kCell), m_nBaseDrawOffsetX) + 0.5;
    AdjustXForScale(Scale(), 1);
    OnMovedX();
}

void cChara::PlaceAtBlockY(int row)
{
    m_dY = WrapAdd(WrapMul(WrapAdd(kMarginBlocks, row), kCell), m_nBaseDrawOffsetY);
    AdjustYForScale(Scale(), 1);
    OnMovedY();
}

int cChara::AddHp(int delta, int force, int show)
{
    // HP, its gauge and the template's maximum go to the helper together with the template's
    // invincibility.
    return AddHpPoints({m_nHp, m_Gauges.m_HpGauge, CharaMaxHp(m_Def)}, CharaInvincibility(m_Def), delta, force, show);
}

int cChara::AddSp(int delta, int show)
{
    return AddSpPoints({m_nSp, m_Gauges.m_SpGauge, CharaMaxSp(m_Def)}, delta, show);
}

void cChara::ShowHpGauge(int delta)
{
    ShowGauge({m_nHp, m_Gauges.m_HpGauge, CharaMaxHp(m_Def)}, delta);
}

void cChara::ShowSpGauge(int delta)
{
    ShowGauge({m_nSp, m_Gauges.m_SpGauge, CharaMaxSp(m_Def)}, delta);
}
