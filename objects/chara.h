#pragma once
// A chara of a stage, the hero or any other: its own copy of its template, its target and the
// charas that target it, its running flows, knock-back and jump state, contacts, HP and SP with
// their gauges, variables, animations, draw effect and hit boxes. Motion rules are in
// chara_movement.h, HP and SP in chara_hp.h, their gauges in chara_gauges.h, the command
// animations in chara_animation.h and the draw effect in chara_draw_effect.h. The flows are run
// by flow/, which the chara reaches through the stage it lives in (objects/flow_runner.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/chara_data.h"
#include "objects/chara_animation.h"
#include "objects/chara_contacts.h"
#include "objects/chara_draw_effect.h"
#include "objects/chara_gauges.h"
#include "objects/chara_knockback.h"
#include "objects/chara_movement.h"
#include "objects/hit_immunity.h"
#include "objects/object_base.h"
#include "objects/running_flow.h"
#include "shell/game_arithmetic.h"
#include "shell/safe_container.h"

struct CHARASIZE;
struct DDSURFACEDATA;
struct STATUSFIELD;

class cBlockData;
class cChara;
class cImageSource;
class cInput;
class cItem;
class cShot;
class cStageControl;

// The charas whose target is a chara. The relation belongs to the chara itself, so a copy of
// a chara starts with nobody aiming at it.
class cTargetedByList : public cSafeVector<cChara*> {
public:
    cTargetedByList() = default;
    cTargetedByList(const cTargetedByList&) {}
    cTargetedByList& operator=(const cTargetedByList&) { return *this; }
};

// Flag rows by flow group (1..26, 0 none).
constexpr int kFlowGroupFlags = 27;

// The chara's own state after its game-object part, in declaration order (the order keeps what
// a frame's passes read together in the same cache lines). The private parts are the chara's
// alone, reached through its operations.
struct CHARAFIELDS {
    friend class cChara;
    // The status command and the expressions write a status through its field, at its width.
    friend STATUSFIELD CharaStatusField(cChara& chara, int status, int variable);

    cCharaData m_Def;

private:
    // The target link: the chara this one aims at, and the charas aiming at this one.
    cChara* m_lpTarget = nullptr;
    cTargetedByList m_TargetedBy;
    // The running flows and their groups' flags (1..26).
    int m_nNextFlowId = 0;
    cSafeVector<cRunningFlow> m_RunningFlows;
    cSafeVector<std::uint8_t> m_GroupStarted;     // read by triggers and key conditions
    cSafeVector<std::uint8_t> m_GroupEnded;       // cleared at the end of the chara's update
    cSafeVector<std::uint8_t> m_GroupThisFrame;   // cleared once per frame
    int m_bGroupEnded = 0;
    int m_bFlowRemoval = 0;

protected:
    // Where the chara was set (the return commands lead there), and the motion of its own
    // beyond the game object's: a flow's move, the knock-back, the gravity hold.
    double m_dHomeX = 0;
    double m_dHomeY = 0;
    int m_bMoved = 0;
    KNOCKBACK m_Knockback;
    int m_bGravityHold = 0;

private:
    // The status values: defeat, HP and SP with their gauges, the variables, invincibility.
    int m_bDead = 0;
    int m_nHp = 0;
    int m_nSp = 0;
    cCharaGauges m_Gauges;
    cSafeVector<int> m_Vars;
    int m_nInvincibleTimer = 0;
    cHitImmunityList m_Immunity;

public:
    cCharaAnimationList m_Animations;
    cCharaDrawEffect m_DrawEffect;

private:
    int m_bRemoveRequest = 0;
    int m_nSightRadius = 0;            // pixels
    int m_bHidden = 0;

public:
    HITBOX m_BodyBox;
    HITBOX m_ShotBox;
};

// The contact and ride state is its own part, written through its operations only.
class cChara : public cGameObject, public CHARAFIELDS, public cCharaContacts {
public:
    cChara();
    // A copy aims at the source's target (and is registered there), and its flows point at its
    // own definition.
    cChara(const cChara& source);
    cChara& operator=(const cChara& source);
    // Leaves its target's list, and the charas aiming at it lose their target.
    ~cChara() override;

    using cGameObject::Assign;
    virtual void Assign(const cChara& source);
    void AdjustYForScale(int newScale, int oldScale) override;
    void SetCenter(int x, int y) override;
    void SnapCenter(int x, int y, cFlowCommandEntry& state) override;
    void SetCenterX(int x) override;
    void SnapCenterX(int x, cFlowCommandEntry& state) override;
    void SetCenterY(int y) override;
    void SnapCenterY(int y, cFlowCommandEntry& state) override;
    virtual cItem* HeldItem() { return nullptr; }
    virtual int MoveX() { return 0; }
    virtual int MoveY() { return 0; }
    virtual int Update(int /*restricted*/) { return 0; }
    // Runs in the frame update after the flows, before the flows they ended are removed.
    virtual void AfterFlows() {}
    // The jump command of `flow` (null: none is running), whose key conditions a hero's jump
    // height reads in its player's input of `inputs`, the players' inputs the flows are run with.
    virtual void StartJump(cFlowCommandEntry& /*jump*/, const cRunningFlow* /*flow*/,
                           const cSafeVector<cInput>& /*inputs*/)
    {
    }

    // Set-up from a template (none keeps the definition, HP and SP 0). `playerOne` is the chara
    // every chara aims at first; `speed` the stage's speed settings.
    void InitFromDefinition(const cCharaData* definition, double homeX, double homeY, int copyIndex,
                            cChara* playerOne, const STAGESPEED& speed);
    void SetBodyBox(int bottomAligned, int width, int height);
    // The body box by the template's box mode: 0 the body size, 1 the shot box, 2 the box of its
    // side's shots against charas, 3 one cell; any other mode leaves it as it is.
    void SetBodyBoxByMode(int mode, const CHARASIZE& body, const CHARASIZE& shot, const CHARASIZE& shotHit);
    void SetAnimeSet(int set, int force);
    // The chara's scale as it sizes: its template's, at least 1.
    int Scale() const;

    // The running flows, one per flow record of the definition, in its order. Each flow is
    // changed through its own operations; the list only through the chara's.
    const cSafeVector<cRunningFlow>& RunningFlows() const { return m_RunningFlows; }
    std::span<cRunningFlow> RunningFlows() { return m_RunningFlows; }
    // The checked access: an index outside the list is reported and reads the first flow.
    cRunningFlow& RunningFlowAt(int index) { return m_RunningFlows.At(index); }
    // Room for new flows, left idle for the flow builder to fill: the whole list anew, or
    // `count` flows at `at` (the end at most).
    void ResetRunningFlows(std::size_t count);
    void InsertRunningFlows(std::size_t at, std::size_t count);
    // The serial of the next flow built for the chara.
    int TakeFlowSerial()
    {
        const int serial = m_nNextFlowId;
        m_nNextFlowId = WrapAdd(m_nNextFlowId, 1);
        return serial;
    }
    void CopyRunningFlows(const cSafeVector<cRunningFlow>& source);
    void RebindRunningFlows();
    void RemoveFlow(int index);
    // The command animations that flow `flowSerial` started: removed; finished (those with
    // frames left are held on their frame); or let go on again.
    void StopAnimation(int flowSerial) { m_Animations.Stop(flowSerial); }
    void FinishAnimation(int flowSerial) { m_Animations.Finish(flowSerial); }
    void ResumeAnimation(int flowSerial) { m_Animations.Resume(flowSerial); }
    int RemoveFlowsByGroup(int group);
    void ResetFlowFrameFlags();
    // A flow of the removal command is marked deleted: the update's clean-up removes it.
    void RequestFlowRemoval() { m_bFlowRemoval = 1; }
    int FlowRemovalRequested() const { return m_bFlowRemoval; }

    // The flags of flow group `group` (1..26; another index is reported and reads group 0): a
    // flow of the group runs (started since its end was last cleared, or this frame), or has
    // ended in this update.
    int GroupStarted(int group) const { return m_GroupStarted.At(group); }
    int GroupStartedThisFrame(int group) const { return m_GroupThisFrame.At(group); }
    int GroupEnded(int group) const { return m_GroupEnded.At(group); }
    // Whether any group ended in this update.
    int AnyGroupEnded() const { return m_bGroupEnded; }
    void MarkGroupStarted(int group)
    {
        m_GroupStarted.At(group) = 1;
        m_GroupThisFrame.At(group) = 1;
    }
    // The group's flows ended: it may start again once the update's clean-up clears it.
    void MarkGroupEnded(int group)
    {
        m_GroupEnded.At(group) = 1;
        m_bGroupEnded = 1;
    }
    // A flow of the group is held shut by its key conditions: the group counts as busy for the
    // rest of the update.
    void MarkGroupBusy(int group)
    {
        m_GroupStarted.At(group) = 1;
        MarkGroupEnded(group);
    }
    // A frame's start walks every chara to reset its flows' flags of the frame and its screen
    // pin, and asks the charas ahead for what that reads: four ahead, the chara's own lines
    // (PrefetchFrameStart); two ahead, from the addresses those hold, its flows' flags and group
    // row (PrefetchFrameFlags).
    void PrefetchFrameStart() const
    {
        __builtin_prefetch(&m_RunningFlows);
        __builtin_prefetch(&m_GroupThisFrame);
        __builtin_prefetch(&m_bDead);
        __builtin_prefetch(&m_bFixedScreenX, 1);
    }
    void PrefetchFrameFlags() const
    {
        for (const cRunningFlow& flow : m_RunningFlows) __builtin_prefetch(&flow.m_bTriedThisFrame, 1);
        __builtin_prefetch(m_GroupThisFrame.data(), 1);
    }
    // The steps every chara's frame update shares: velocity reset, flows, clean-up, the idle
    // pattern. True when the chara died (or, for a stage chara, asked to be removed).
    bool UpdateCommon(int restricted, bool hero, const APPROACHSCROLL& scroll);

    // Builds running flows for `flows`: with merge 0 they are the chara's own definition flows,
    // which replace every running flow; with merge 1 copies join the definition at
    // `insertPos` (appended when it lies outside the list). `direction` is the facing the
    // commands' initialisers see. Returns the number of flows given.
    int LoadFlows(cSafeVector<cFlowData>& flows, int direction, int merge, int insertPos);
    // Starts the command animations that the running flows have scheduled for this step.
    void StartFlowAnimations();

    // Raises a flow trigger on this chara: starts every matching flow that is idle, may start,
    // and whose start conditions and key conditions hold.
    void RaiseTrigger(int trigger);

    double HomeX() const { return m_dHomeX; }
    double HomeY() const { return m_dHomeY; }
    void SetHome(double x, double y)
    {
        m_dHomeX = x;
        m_dHomeY = y;
    }
    // A flow's movement moved the chara in this update: the idle pattern does not come back.
    int Moved() const { return m_bMoved; }
    void NoteMoved() { m_bMoved = 1; }
    int GravityHold() const { return m_bGravityHold; }
    // The movement-disable command: no knock-back, inertia or velocity, no screen pin, and no
    // gravity for the rest of the update.
    void HoldStill();

    const KNOCKBACK& Knockback() const { return m_Knockback; }
    // Standing again (a landing, a ride) ends the knocked-back state; its speeds decay on.
    void ClearKnocked() { m_Knockback.bKnocked = 0; }
    // The knock-back as a script or a test leaves it.
    void SetKnockback(const KNOCKBACK& knockback) { m_Knockback = knockback; }
    void ApplyGravity(double gravity);
    // The inertia's deceleration from the template's, at the stage's speed settings.
    void UpdateDeceleration(const STAGESPEED& speed);
    void StartKnockback(int strength, double dx, double dy, const STAGESPEED& speed);
    void KnockbackFromChara(const cChara& attacker, const STAGESPEED& speed);
    void ApplyKnockbackY(bool floorSolid);
    void DecayKnockbackX(const STAGESPEED& speed) { DecayKnockback(m_Knockback.dSpeedX, speed); }
    void DecayKnockbackY(const STAGESPEED& speed) { DecayKnockback(m_Knockback.dSpeedY, speed); }
    void LandOnFloor();
    void HitCeiling();
    // Off the ride: the vertical speed stops unless a knockback carries it; `followUp` tells the
    // ground turn the chara was pushed off.
    void ClearRideState(int followUp);
    // A warp to a screen point pins the chara's drawn position there on both axes for the rest
    // of the frame; movements and the next frame let it go.
    void PinToScreen()
    {
        m_nFixedScreenX = m_ScreenRect.left;
        m_nFixedScreenY = m_ScreenRect.top;
        m_bFixedScreenX = 1;
        m_bFixedScreenY = 1;
    }
    void ReleaseScreenPin() { m_bFixedScreenX = m_bFixedScreenY = 0; }
    // Whether the drawn position is pinned on the x (y) axis, and where, in screen pixels.
    int FixedScreenX() const { return m_bFixedScreenX; }
    int FixedScreenY() const { return m_bFixedScreenY; }
    int FixedScreenLeft() const { return m_nFixedScreenX; }
    int FixedScreenTop() const { return m_nFixedScreenY; }
    void SavePosition();
    void RestorePosition();

    // The chara's screen centre plus the command's target offsets, on the axes the command
    // moves along (its no-x and no-y switches).
    void MoveTargetPoint(double& x, double& y, const cFlowCommandEntry& state) const;
    // Velocity and facing request of a movement command toward a point, from the screen centre
    // at the command's speed; on arrival (when asked) the centre snaps to the point.
    void MoveToward(cFlowCommandEntry& state, const cGameObject* mover, double toX, double toY, int relative,
                    int arrival);
    void MoveTowardX(cFlowCommandEntry& state, const cGameObject* mover, double toX, int relative, int arrival);
    void MoveTowardY(cFlowCommandEntry& state, const cGameObject* mover, double toY, int relative, int arrival);

    void PlaceAtBlock(int column, int row);
    void PlaceAtBlockX(int column);
    void PlaceAtBlockY(int row);

    // The status values. A status command sets HP and SP as they are given; the changes of a
    // hit, an item or a flow go through AddHp and AddSp with their gauges.
    int Hp() const { return m_nHp; }
    int Sp() const { return m_nSp; }
    void SetHp(int hp) { m_nHp = hp; }
    void SetSp(int sp) { m_nSp = sp; }
    // Defeated: its death display runs, nothing hits it and it hits nothing.
    int Dead() const { return m_bDead; }
    void SetDead(bool dead) { m_bDead = dead ? 1 : 0; }
    // Removed from the stage at the end of the update, without a defeat.
    int RemoveRequested() const { return m_bRemoveRequest; }
    void RequestRemoval() { m_bRemoveRequest = 1; }
    void CancelRemoval() { m_bRemoveRequest = 0; }
    int Hidden() const { return m_bHidden; }
    // The sight around a hero in pixels, from its template's sight in half blocks.
    int SightRadius() const { return m_nSightRadius; }
    void UpdateSightRadius();
    void SetSightRadius(int pixels) { m_nSightRadius = pixels; }
    // The chara variables, through the checked access.
    const cSafeVector<int>& Variables() const { return m_Vars; }
    int Variable(int index) const { return m_Vars.At(index); }
    void SetVariable(int index, int value) { m_Vars.At(index) = value; }
    // `count` variables, all 0.
    void ResetVariables(std::size_t count) { m_Vars.assign(count, 0); }
    const cCharaGauges& Gauges() const { return m_Gauges; }
    // The gauges as a status display last left them.
    void SetHpGauge(const GAUGE& gauge) { m_Gauges.m_HpGauge = gauge; }
    void SetSpGauge(const GAUGE& gauge) { m_Gauges.m_SpGauge = gauge; }
    int InvincibleTimer() const { return m_nInvincibleTimer; }
    // Sub-steps of invincibility left, as a script leaves them (a negative count included).
    void SetInvincibleTimer(int steps) { m_nInvincibleTimer = steps; }
    const cHitImmunityList& Immunity() const { return m_Immunity; }

    int AddHp(int delta, int force, int show);
    int AddSp(int delta, int show);
    void ShowHpGauge(int delta);
    void ShowSpGauge(int delta);

    // Invincibility counts sub-steps: the stage's settings in frames (one pair for the hero's
    // side, one for the others) times the sub-steps per frame.
    void StartInvincibility();
    // The same, and the attacker cannot hurt the chara again until its own entry runs out.
    void StartInvincibilityFrom(int attackerSerial);
    // Once per sub-step.
    void TickInvincibility();
    bool IsInvincible() const;
    bool IsImmuneTo(int attackerSerial) const;

    // Damage from another chara's body or from a shot: 1 when the chara's HP reached 0.
    int TakeCharaHit(const cChara& attacker);
    int TakeShotHit(const cShot& shot);
    // The defeat: its triggers and score, the held item, then the death display. 1 when the
    // defeat ends the stage (a flow or the item cleared it, or `stage` already was); the chara
    // is then left as it is.
    int Defeat(const cStageControl& stage);

    // Drawing (objects/chara_draw.cpp). Draw draws the frame of this tick; DrawDefeated the
    // death display, 1 once it has ended. CurrentFrame ticks the animation unless paused.
    void Draw(DDSURFACEDATA* target, int paused);
    // The screen rectangle the frame is drawn at: the general rounding, the hero's its own.
    virtual void UpdateDrawnScreenRect() { UpdateScreenRect(); }
    int DrawDefeated(DDSURFACEDATA* target, int paused);
    int CurrentFrame(int paused);
    void RunHiddenEffect(int paused);
    // The cell's row (or column) for the image source, with the row offsets of the chara's
    // animation set; sets the source's colour change.
    int ImageRow(cImageSource& source);
    // Whether the cell is drawn at another size than the picture holds it.
    bool NeedsScaling(const cImageSource& source) const;
    // The frame copied opaque to (0, 0) of a work surface at the chara's draw size: scaled
    // from the scaling surface or copied from the effect surface; Raw always copies it from
    // the surface itself.
    void DrawEffectSurface(DDSURFACEDATA* work, const cImageSource& source);
    void DrawEffectSurfaceRaw(DDSURFACEDATA* work, const cImageSource& source);
    void DrawHpGauge(DDSURFACEDATA* target) { m_Gauges.DrawGauge(target, *this, 0); }
    void DrawSpGauge(DDSURFACEDATA* target) { m_Gauges.DrawGauge(target, *this, 1); }

    // Clears the stage's current chara, flow and entry where they point into this chara's
    // flows from `firstFlow` on (and at the chara itself when `self`).
    void ForgetSceneReferences(int firstFlow, bool self);

    // The chara this one aims at (null: none), and the charas that aim at this one.
    cChara* Target() const { return m_lpTarget; }
    const cTargetedByList& TargetedBy() const { return m_TargetedBy; }
    // Aims at `target` (null: at nobody): leaves the list of the chara it aimed at and joins
    // the new target's.
    void AimAt(cChara* target)
    {
        UnregisterFromTarget();
        m_lpTarget = target;
        RegisterWithTarget();
    }
    // Joins its target's list of aiming charas; leaves it.
    void RegisterWithTarget();
    void UnregisterFromTarget();

private:
    void ReleaseTargets();
    // The chara this one aimed at is defeated or gone.
    void LoseTarget() { m_lpTarget = nullptr; }
    // The HP loss of a hit and its effect; the result of AddHp.
    int TakeDamage(int power, int hitEffect, const HITBOX& ownBox, const HITBOX& otherBox, int scale);
    void RaiseHitTriggers(int power, int impact);
    // Copies what a copy and an assignment take beyond the bases.
    void CopyOwnState(const cChara& source);

    // The screen pin, set and released only through PinToScreen and ReleaseScreenPin.
    int m_bFixedScreenX = 0;
    int m_bFixedScreenY = 0;
    int m_nFixedScreenX = 0;
    int m_nFixedScreenY = 0;
};
