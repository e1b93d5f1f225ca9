// What a defeat means for the stage: a clear, the player's death or nothing more, and the HP
// sweep that follows a change of another chara's status.
#include "data/role_accessors.h"
#include "objects/hero.h"
#include "objects/stage_result.h"
#include "play/play_scene.h"
#include "play/stage_clear.h"
#include "shell/game_requests.h"

namespace {


void StartClear(cPlayScene& scene)
{
    BeginStageClear(scene);
    scene.m_nState = PLAYSTATE_CLEAR;
}

}  // namespace

int cContacts::ResolveDefeat(cChara& chara)
{
    // The hero's defeat is the player's death, which the caller carries out.
    if (chara.m_nKind == 0) return kKilled;
    if (chara.Dead() == 1) return kPlayGoesOn;
    return chara.Defeat(m_Control);
}

int cPlayScene::OnCharaDefeated(cChara& chara)
{
    ++m_nDefeatsReported;
    const int result = ResolveDefeat(chara);
    if (result == kStageCleared) {
        StartClear(*this);
        return kStageCleared;
    }
    if (result == kKilled) {
        PlaySe(kSoundPlayerDeath);
        if (Player.At(0).Defeat(*this) == kStageCleared) StartClear(*this);
        return kKilled;
    }
    return result;
}

int cPlayScene::CheckPlayerHp()
{
    cHero& player = Player.At(0);
    if (player.Hp() <= 0) {
        // A player already dying is not defeated again: its sound, triggers and score once.
        if (player.Dead() != 0) return 1;
        PlaySe(kSoundPlayerDeath);
        if (player.Defeat(*this) == kStageCleared) StartClear(*this);
        return 1;
    }
    for (auto it = m_Charas.begin(); it != m_Charas.end();) {
        cStageChara& chara = *it;
        if (chara.RemoveRequested() != 0) {
            it = UnlinkChara(it);
            continue;
        }
        if (chara.Hp() > 0) {
            ++it;
            continue;
        }
        if (chara.Dead() != 0) {
            // Its death is already on show (or it goes now): no second defeat, no second sound.
            if (DefeatDisplaySwitch(SystemData()) == 0) it = UnlinkChara(it);
            else ++it;
            continue;
        }
        const int result = OnCharaDefeated(chara);
        if (DefeatDisplaySwitch(SystemData()) == 0) {
            it = UnlinkChara(it);
        } else if (result == kStageCleared) {
            UnlinkChara(it);
            return 1;
        } else {
            PlaySe(kSoundCharaDeath);
            ++it;
        }
        if (result != kPlayGoesOn) return 1;
    }
    return 0;
}
