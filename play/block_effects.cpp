// The effects and items of the grid's blocks on player 1: springs, speed changes, conveyors,
// the no-jump flag, and items given by standing on a block.
#include <cstdint>

#include "data/block_data.h"
#include "data/item_data.h"
#include "objects/hero.h"
#include "objects/item.h"
#include "objects/item_touch.h"
#include "objects/stage_result.h"
#include "play/play_scene.h"
#include "play/riding_and_block_effects.h"
#include "shell/game_arithmetic.h"
#include "shell/game_requests.h"

namespace {

enum BLOCKEFFECTKIND {
    BLOCKEFFECT_SPRING = 1,
    BLOCKEFFECT_NO_JUMP = 2,
    BLOCKEFFECT_SPEED = 3,
    BLOCKEFFECT_PUSH_LEFT = 4,
    BLOCKEFFECT_PUSH_RIGHT = 5,
};
constexpr int kBlockItemRepeatFrames = 60;

// The floor cell's hit mode for the hero; asking may test the block's appearance conditions,
// which draw random numbers and set latches, so it is asked only where the rules ask it.
int BlockFxFloorHitMode(const cHero& hero)
{
    return const_cast<cBlockData*>(hero.FloorCell())->GetHitMode(hero.m_nPassLayer);
}

void StartBlockEffect(cHero& hero, const cBlockData& cell, const STAGESPEED& speed)
{
    const int kind = static_cast<std::int8_t>(cell.m_nEffect);
    switch (kind) {
    case BLOCKEFFECT_SPRING: {
        PlaySe(kSoundSpring);
        const double jump = JumpSpeedForHeightHbl(static_cast<std::int8_t>(cell.m_nEffectValue & 0xFF), hero.m_nKind, speed);
        hero.SetVelocityY(jump);
        hero.StartJumpRise();
        hero.m_bJumpReady = 0;
        hero.m_nJumpHold = StepsToApex(jump, speed);
        break;
    }
    case BLOCKEFFECT_NO_JUMP: hero.m_bNoJump = 1; break;
    case BLOCKEFFECT_SPEED:
        hero.m_nBlockEffectKind = kind;
        hero.m_dBlockEffectValue = cell.m_nEffectValue * 0.01;
        hero.m_nBlockEffectSteps = speed.nSteps;
        break;
    case BLOCKEFFECT_PUSH_LEFT:
    case BLOCKEFFECT_PUSH_RIGHT:
        hero.m_nBlockEffectKind = kind;
        hero.m_dBlockEffectValue = cell.m_nEffectValue * 0.1 / speed.dSteps;
        hero.m_nBlockEffectSteps = speed.nSteps;
        break;
    default: break;
    }
    if (kind != BLOCKEFFECT_NO_JUMP) hero.m_bNoJump = 0;
}

// At the end of an effect the hero is nudged down, so that the floor under it is found again.
void BlockFxNudgeDown(cHero& hero)
{
    if (hero.VY() >= 0) hero.AddVelocity(0, 1);
}

}  // namespace

int cRidingAndBlockEffects::ApplyBlockEffect(cChara& player)
{
    auto* hero = dynamic_cast<cHero*>(&player);
    if (!hero || hero->Flying() != 0) return kPlayGoesOn;
    const STAGESPEED speed = CurrentStageSpeed(player.World().StageData());
    if (hero->FloorCell() && hero->m_nBlockEffectSteps == 0 && BlockFxFloorHitMode(*hero) != 0)
        StartBlockEffect(*hero, *hero->FloorCell(), speed);
    if (hero->m_nBlockEffectSteps != 0) {
        switch (hero->m_nBlockEffectKind) {
        case BLOCKEFFECT_SPEED: hero->SetVelocityX(hero->VX() * hero->m_dBlockEffectValue); break;
        case BLOCKEFFECT_PUSH_LEFT:
            hero->SetVelocityX(hero->VX() - hero->m_dBlockEffectValue);
            if (hero->InertiaX() > 0) hero->StopInertiaX();
            break;
        case BLOCKEFFECT_PUSH_RIGHT:
            hero->AddVelocity(hero->m_dBlockEffectValue, 0);
            if (hero->InertiaX() < 0) hero->StopInertiaX();
            break;
        default: break;
        }
        hero->m_nBlockEffectSteps -= 1;
        if (hero->m_nBlockEffectSteps == 0) BlockFxNudgeDown(*hero);
    }
    return kPlayGoesOn;
}

int cRidingAndBlockEffects::ApplyBlockItemEffect(cChara& player)
{
    auto* hero = dynamic_cast<cHero*>(&player);
    if (!hero || hero->Flying() != 0) return kPlayGoesOn;
    bool applied = false;
    if (hero->FloorCell() && hero->m_nBlockItemCooldown == 0 && BlockFxFloorHitMode(*hero) != 0 &&
        hero->FloorCell()->m_nItemSource != 0) {
        if (const cItemData* found = FindItemTemplate(hero->FloorCell()->m_nItemSource, hero->FloorCell()->m_nItemIndex)) {
            // A short-lived item that carries the template's effect; it never joins the stage.
            cItemData definition = *found;
            cItem item;
            item.InitFromDefinition(0, definition, 1, player.World().StageData());
            const int result = ApplyItemEffect(&item, Player.At(0));
            if (result != kPlayGoesOn) return result;
            hero->m_nBlockItemCooldown = WrapMul(kBlockItemRepeatFrames, CurrentStageSpeed(player.World().StageData()).nSteps);
            applied = true;
        }
    }
    if (hero->m_nBlockItemCooldown != 0) {
        if (hero->Falling() != 0) {
            hero->m_nBlockItemCooldown = 0;
        } else {
            if (hero->m_nBlockItemCooldown > 0) hero->m_nBlockItemCooldown -= 1;
            // Stepping onto another block gives its item at once.
            if (hero->FloorCell() && hero->FloorCell2() != hero->PrevFloorCell() && !applied) {
                hero->m_nBlockItemCooldown = 0;
                BlockFxNudgeDown(*hero);
            }
        }
    }
    return kPlayGoesOn;
}
