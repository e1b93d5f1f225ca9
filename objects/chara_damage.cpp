// A chara's invincibility, the damage of a hit and its defeat.
#include <algorithm>
#include <atomic>
#include <utility>

#include "data/command_info.h"
#include "data/role_accessors.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "objects/chara.h"
#include "objects/effect_instance.h"
#include "objects/hero.h"
#include "objects/item.h"
#include "objects/item_touch.h"
#include "objects/shot.h"
#include "objects/stage_control.h"
#include "objects/stage_result.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"

namespace {

// Damage and the game score never leave 0..999999.
constexpr int kMaxPoints = 999999;

int ClampPoints(int value)
{
    return std::clamp(value, 0, kMaxPoints);
}

// The stage's invincibility settings in frames: the hero's side (kind 0) or the others.
int InvincibleFrames(const cStageData& stage, int kind)
{
    return (kind != 0) ? stage.m_nCharaInvincible : stage.m_nHeroInvincible;
}
int ImmunityFrames(const cStageData& stage, int kind)
{
    return (kind != 0) ? stage.m_nCharaImmunity : stage.m_nHeroImmunity;
}

// The hit effect on the overlap of the two boxes, over the stage.
void StartHitEffect(cStageWorld& world, int id, const HITBOX& box, const HITBOX& otherBox, int scale)
{
    cEffectInstance effect;
    effect.InitHit(world, id, box, otherBox, scale);
    world.AddEffect(std::move(effect));
}

}  // namespace

void cChara::StartInvincibility()
{
    m_nInvincibleTimer = WrapMul(CurrentStageSpeed(World().StageData()).nSteps, InvincibleFrames(World().StageData(), m_nKind));
}

void cChara::StartInvincibilityFrom(int attackerSerial)
{
    StartInvincibility();
    m_Immunity.Add(attackerSerial, WrapMul(CurrentStageSpeed(World().StageData()).nSteps, ImmunityFrames(World().StageData(), m_nKind)));
}

void cChara::TickInvincibility()
{
    m_nInvincibleTimer = (m_nInvincibleTimer > 0) ? m_nInvincibleTimer - 1 : 0;
    m_Immunity.Tick();
}

bool cChara::IsInvincible() const
{
    return m_nInvincibleTimer > 0;
}

bool cChara::IsImmuneTo(int attackerSerial) const
{
    return IsInvincible() || m_Immunity.Contains(attackerSerial);
}

int cChara::TakeDamage(int power, int hitEffect, const HITBOX& ownBox, const HITBOX& otherBox, int scale)
{
    // A power of 0 or below is used as it stands (a negative power heals); the defence never
    // turns a hit into healing.
    const int damage = (power > 0) ? ClampPoints(WrapSub(power, CharaDefence(m_Def))) : power;
    const int result = AddHp(WrapSub(0, damage), 0, 1);
    if (hitEffect != 0) StartHitEffect(World(), hitEffect, ownBox, otherBox, scale);
    return result;
}

void cChara::RaiseHitTriggers(int power, int impact)
{
    if (power != 0) RaiseTrigger(TRIGGER_DAMAGED);
    if (impact != 0) RaiseTrigger(TRIGGER_IMPACT);
}

int cChara::TakeCharaHit(const cChara& attacker)
{
    const int power = CharaPower(attacker.m_Def);
    const int result = TakeDamage(power, CharaHitEffect(attacker.m_Def), m_BodyBox, attacker.m_BodyBox,
                                  CharaHitEffectScale(attacker.m_Def));
    KnockbackFromChara(attacker, CurrentStageSpeed(World().StageData()));
    RaiseHitTriggers(power, CharaImpact(attacker.m_Def));
    return result;
}

int cChara::TakeShotHit(const cShot& shot)
{
    const int power = shot.Power();
    const int result = TakeDamage(power, shot.HitEffect(), m_ShotBox, shot.HitBox(), shot.Scale());
    // A sword pushes the way it faces, a shot the way it flies.
    const STAGESPEED speed = CurrentStageSpeed(World().StageData());
    if (shot.IsShot()) StartKnockback(shot.Impact(), shot.VX(), shot.VY(), speed);
    else StartKnockback(shot.Impact(), shot.FacingSign(), 0, speed);
    RaiseHitTriggers(power, shot.Impact());
    return result;
}

int cChara::Defeat(const cStageControl& stage)
{
    RaiseTrigger(TRIGGER_DEATH);
    Update(1);
    cSaveData& progress = World().SaveData();
    progress.m_nScore = ClampPoints(WrapAdd(progress.m_nScore, CharaScore(m_Def)));

    int itemResult = 0;
    if (const cItem* item = HeldItem(); item && item->Active() != 0) itemResult = ApplyItemEffect(item, World().Heroes().At(0));
    if (stage.m_nResult == kStageCleared || itemResult == kStageCleared) return kStageCleared;

    ReleaseTargets();
    AimAt(nullptr);

    m_bDead = 1;
    m_DrawEffect.Start(World(), CharaDefeatEffect(m_Def), CharaDefeatEffectMode(m_Def), 0);   // the death effect never loops
    return kPlayGoesOn;
}
