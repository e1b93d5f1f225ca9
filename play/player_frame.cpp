// Player 1's part of a sub-step: its update and what a flow asked of the stage, the block
// effect and the ride, then the moves with the death tests in their fixed order. The first
// test that holds kills the player, and the log names it.
#include "data/command_info.h"
#include "objects/chara_movement.h"
#include "objects/hero.h"
#include "objects/stage_result.h"
#include "play/play_frame_steps.h"
#include "play/play_scene.h"
#include "play/stage_clear.h"
#include "shell/game_requests.h"
#include "shell/log.h"

namespace {


// The moves and the death tests: kKilled when the player dies, with the test's label in the
// error-check log.
int MovePlayer(cPlayScene& scene, cHero& hero)
{
    auto dead = [](const char* label) {
        EcLog(label);
        return kKilled;
    };
    // A squeeze kills only once the grace of a block summoned onto the player has run out;
    // the player dies where it stood before the squeeze.
    auto squeezed = [&hero]() { return Squeezed(hero) && hero.CrushGrace() == 0; };
    auto squeezeDeath = [&](const char* label) {
        EcLogF("Player[P1].LRUD = %d,%d,%d,%d", hero.ContactLeft(), hero.ContactRight(), hero.ContactUp(),
               hero.ContactDown());
        hero.RestorePosition();
        return dead(label);
    };
    auto crushedNow = [&hero](int result) { return result == kKilled && !hero.Dead() && hero.CrushGrace() == 0; };

    const STAGESPEED speed = CurrentStageSpeed(hero.World().StageData());
    hero.MoveX();
    scene.ClampToScreenX(hero, scene.ScrollX());
    // A wall that kills still lets the clamp, gravity and the vertical move run first.
    const bool killedX = scene.CollideX(hero) == kKilled;
    scene.ClampToScreenX(hero, scene.ScrollX());
    hero.cChara::ApplyGravity(speed.dGravity);
    const int moveY = hero.MoveY();
    if (killedX) return dead("Dead 1");
    if (moveY == kMoveFellOut) return dead("Dead 2");
    if (scene.ClampToScreenY(hero, scene.ScrollY()) == kKilled) return dead("Dead 3");
    if (scene.CollideY(hero) == kKilled) return dead("Dead 4");
    if (scene.ClampToScreenY(hero, scene.ScrollY()) == kKilled) return dead("Dead 5");
    if (squeezed()) return squeezeDeath("Dead SP");
    if (crushedNow(scene.ProcessHits(hero, scene.m_Charas))) return dead("Dead 6");
    if ((hero.ContactLeft() || hero.ContactRight()) && crushedNow(scene.CollideXBoth(hero))) return dead("Dead 7");
    if ((hero.ContactUp() || hero.ContactDown()) && crushedNow(scene.CollideYBoth(hero))) return dead("Dead 8");
    if (squeezed()) return squeezeDeath("Dead 9");
    hero.DecayKnockbackX(speed);
    hero.DecayKnockbackY(speed);
    return kPlayGoesOn;
}

}  // namespace

bool Squeezed(const cChara& chara)
{
    return (chara.ContactLeft() && chara.ContactRight()) || (chara.ContactUp() && chara.ContactDown());
}

void ClearStage(cPlayScene& scene)
{
    BeginStageClear(scene);
    scene.m_nState = PLAYSTATE_CLEAR;
}

void KillPlayerOne(cPlayScene& scene, cHero& hero)
{
    PlaySe(kSoundPlayerDeath);
    if (hero.cChara::Defeat(scene) == kStageCleared) ClearStage(scene);
}

bool TakeStageResult(cPlayScene& scene, cHero& hero, int result)
{
    if (result == kStageCleared) {
        ClearStage(scene);
        return true;
    }
    if (result == kKilled) {
        KillPlayerOne(scene, hero);
        return true;
    }
    return false;
}

bool UpdatePlayerOne(cPlayScene& scene, cHero& hero)
{
    hero.RaiseTrigger(TRIGGER_ALWAYS);
    if (hero.Update(0)) {
        KillPlayerOne(scene, hero);
        return true;
    }
    // What a flow asked for is taken before the player's block effect and moves.
    if (TakeStageResult(scene, hero, scene.m_nResult)) return true;
    if (scene.StatusChanged() && scene.CheckPlayerHp()) return true;
    if (TakeStageResult(scene, hero, scene.ApplyBlockEffect(hero))) return true;
    if (hero.Riding()) scene.FollowRiddenChara(hero, scene.m_Charas);
    if (MovePlayer(scene, hero) == kKilled) {
        KillPlayerOne(scene, hero);
        return true;
    }
    return false;
}
