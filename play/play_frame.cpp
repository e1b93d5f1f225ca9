// One frame of play: quit, pause and replay keys, the input, the timers, then the sub-steps in
// their fixed order, and the draw. A step that ends the frame returns at once: the remaining
// sub-steps are skipped and nothing is drawn, so the screen keeps the previous frame.
#include <algorithm>

#include "data/command_info.h"
#include "data/replay_data.h"
#include "data/role_accessors.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "objects/chara_movement.h"
#include "objects/hero.h"
#include "objects/running_flow.h"
#include "objects/stage_result.h"
#include "objects/time_limit.h"
#include "platform/os/messages.h"
#include "play/play_frame_steps.h"
#include "play/play_scene.h"
#include "session/game_manager.h"
#include "session/replay_state.h"
#include "shell/game_requests.h"
#include "shell/input.h"
#include "shell/shared_flags.h"
#include "shell/slot_pool.h"

namespace {

// A chara's fate after its moves in a sub-step.
enum class eFate { Stays, Killed, Erased };

bool IsBlockLike(const cChara& chara) { return CharaIsBlock(chara.m_Def) != 0; }

// Whether the per-chara steps visit a chara in the pass over block-like charas or the other.
bool TakesPart(const cStageChara& chara, bool blockLike)
{
    return IsBlockLike(chara) == blockLike && !chara.Dead() && chara.Active() && chara.m_bAwake;
}

// A chara whose update reported its end: its defeat, then it leaves, or stays to show its
// death (the draw removes it) when the defeat-display switch is on. Moves the iterator on;
// true when the frame must end.
bool EndChara(cPlayScene& scene, cCharaList::iterator& it)
{
    const int r = scene.OnCharaDefeated(*it);
    if (DefeatDisplaySwitch(scene.SystemData()) == 0) {
        it = scene.UnlinkChara(it);
    } else if (r == kStageCleared) {
        it = scene.UnlinkChara(it);
        return true;
    } else {
        PlaySe(kSoundCharaDeath);
        ++it;
    }
    return r != kPlayGoesOn;
}

// The moves with block collision: a fall out of the stage or a deadly block kills, an edge of
// the stage erases.
eFate MoveChara(cPlayScene& scene, cStageChara& chara)
{
    eFate fate = eFate::Stays;
    if (chara.MoveX() == kMoveOffStageX) fate = eFate::Erased;
    if (scene.CollideX(chara) == kKilled) fate = eFate::Killed;
    chara.cChara::ApplyGravity(CurrentStageSpeed(g_StageData).dGravity);
    const int y = chara.MoveY();
    if (y == kMoveFellOut) fate = eFate::Killed;
    else if (y == kMoveOffStageY && fate == eFate::Stays) fate = eFate::Erased;
    if (scene.CollideY(chara) == kKilled) fate = eFate::Killed;
    return fate;
}

// What follows a chara's moves. A killed chara stays for its death display unless its defeat
// clears the stage. Moves the iterator on; true when the frame must end.
bool SettleChara(cPlayScene& scene, cCharaList::iterator& it, eFate fate)
{
    cStageChara& chara = *it;
    if (fate == eFate::Killed) {
        PlaySe(kSoundCharaDeath);
        const int r = scene.OnCharaDefeated(chara);
        if (r == kStageCleared) {
            it = scene.UnlinkChara(it);
            return true;
        }
        if (r != kPlayGoesOn) return true;
    } else if (fate == eFate::Erased) {
        it = scene.UnlinkChara(it);
        return false;
    } else {
        const STAGESPEED speed = CurrentStageSpeed(g_StageData);
        chara.DecayKnockbackX(speed);
        chara.DecayKnockbackY(speed);
    }
    ++it;
    return false;
}

// The block-like charas, before the player: they move first so that the player collides with
// where they are now. True when the frame must end.
bool UpdateBlockCharas(cPlayScene& scene)
{
    // The list is walked live: charas summoned during the pass are visited in it.
    for (auto it = scene.m_Charas.begin(); it != scene.m_Charas.end();) {
        cStageChara& chara = *it;
        if (!TakesPart(chara, true)) {
            ++it;
            continue;
        }
        chara.RaiseTrigger(TRIGGER_ALWAYS);
        if (chara.Update(0)) {
            if (EndChara(scene, it)) return true;
            continue;
        }
        if (scene.StatusChanged() && scene.CheckPlayerHp()) return true;
        if (SettleChara(scene, it, MoveChara(scene, chara))) return true;
    }
    return false;
}

// While a chara is updated, the charas after it are fetched, each a level deeper the nearer it
// is: the node of the fifth after it, the running flows of the fourth, their records, entries
// and schedules for the third, the commands of the second, their movement settings for the
// next. Each level's addresses are read from what was asked for a chara before. An update
// reads most of a chara and follows its flows' pointers, and a crowd does not stay in the
// caches.
void FetchAhead(const cCharaList& charas, cCharaList::const_iterator it)
{
    auto ahead = it;
    for (int level = 1; level <= 5; ++level) {
        if (++ahead == charas.end()) return;
        const cSafeVector<cRunningFlow>& flows = ahead->RunningFlows();
        switch (level) {
        case 1: PrefetchFlowMoves(flows); break;
        case 2: PrefetchFlowCommands(flows); break;
        case 3: PrefetchFlowState(flows); break;
        case 4:
            if (!flows.empty()) PrefetchObject(flows.front(), flows.size() * sizeof(cRunningFlow));
            break;
        default: ahead->PrefetchUpdate(); break;
        }
    }
}

// The other charas, after the player. A squeeze kills them at once: the grace after a block
// summon protects the player only.
bool UpdateOtherCharas(cPlayScene& scene)
{
    for (auto it = scene.m_Charas.begin(); it != scene.m_Charas.end();) {
        FetchAhead(scene.m_Charas, it);
        cStageChara& chara = *it;
        if (!TakesPart(chara, false)) {
            ++it;
            continue;
        }
        chara.RaiseTrigger(TRIGGER_ALWAYS);
        if (chara.Update(0)) {
            if (chara.RemoveRequested()) {
                it = scene.UnlinkChara(it);
                continue;
            }
            if (EndChara(scene, it)) return true;
            continue;
        }
        if (scene.StatusChanged() && scene.CheckPlayerHp()) return true;
        if (chara.Riding()) scene.FollowRiddenChara(chara, scene.m_Charas);
        eFate fate = MoveChara(scene, chara);
        if (scene.ProcessHits(chara, scene.m_Charas) == kKilled) fate = eFate::Killed;
        scene.CollideXBoth(chara);
        scene.CollideYBoth(chara);
        if (Squeezed(chara)) fate = eFate::Killed;
        if (SettleChara(scene, it, fate)) return true;
    }
    return false;
}

// The flows' per-frame flags of the living charas, and every chara's screen pin of the last
// warp. One walk, which fetches ahead (cChara::PrefetchFrameStart): a crowd does not stay in the
// caches from one frame to the next.
void StartCharasFrame(cCharaList& charas)
{
    for (auto it = charas.begin(); it != charas.end(); ++it) {
        auto ahead = it;
        for (int level = 1; level <= 4; ++level) {
            if (++ahead == charas.end()) break;
            if (level == 2) ahead->PrefetchFrameFlags();
            if (level == 4) ahead->PrefetchFrameStart();
        }
        if (!it->Dead()) it->ResetFlowFrameFlags();
        it->ReleaseScreenPin();
    }
}

// The charas' lifetimes, which run only while player 1 lives, and the start of their
// sub-step: the contacts and positions start afresh. One walk: a crowd does not stay in the
// caches from one walk to the next, and what a chara whose lifetime ends drops touches
// nothing another chara's start reads.
void StartCharasSubStep(cPlayScene& scene, bool lifetimes)
{
    for (auto it = scene.m_Charas.begin(); it != scene.m_Charas.end();) {
        cStageChara& chara = *it;
        if (lifetimes && !chara.Dead() && chara.LifeRunsOut()) {
            it = scene.UnlinkChara(it);
            continue;
        }
        chara.TickInvincibility();
        chara.ClearContactFlags();
        chara.SavePosition();
        ++it;
    }
    if (!lifetimes) return;
    for (auto it = scene.m_Items.begin(); it != scene.m_Items.end();) {
        if (it->LifeRunsOut()) it = scene.m_Items.erase(it);
        else ++it;
    }
}

// One sub-step; true when the frame must end.
bool RunSubStep(cPlayScene& scene, cHero& hero, int subStep)
{
    scene.BeginSubStep(subStep);
    scene.UpdateActivationBeforeFlight();
    StartCharasSubStep(scene, !hero.Dead());
    hero.TickInvincibility();
    hero.ClearContactFlags();
    hero.SavePosition();
    hero.RememberDirection();
    hero.RememberFloorBlock();

    scene.ScrollX().Advance();
    scene.ScrollY().Advance();

    if (!hero.Dead() && (UpdateBlockCharas(scene) || UpdatePlayerOne(scene, hero) || UpdateOtherCharas(scene))) {
        // The flight, which activates the shots, is not reached.
        scene.ShotLists().FinishActivation();
        return true;
    }
    MoveShots(scene, subStep);
    if (hero.Dead()) return false;
    if (subStep == 1) RemoveOutOfAreaObjects(scene);
    if (TakeStageResult(scene, hero, scene.ApplyBlockItemEffect(hero))) return true;
    if (TakeStageResult(scene, hero, scene.ProcessContacts())) return true;
    return TakeStageResult(scene, hero, scene.TouchItems(hero));
}

}  // namespace

void cPlayScene::StatePlay()
{
    // Quit, pause, replay keys.
    if (m_nQuitRequest.load()) {
        PostMessageA(g_hWnd.load(), WM_CLOSE, 0, 0);
        return;
    }
    if (PauseOnKey()) return;
    if (CheckReplaySaveKeys(m_Replay.Replays(), PlayerOneInput())) return;
    CountFrame();

    // The input of player 1.
    cInput& input = PlayerOneInput();
    cHero& hero = Player.At(0);
    if (g_GameManager.m_nGameMode != GAMEMODE_REPLAY) {
        if (hero.m_bBlockDirection) input.ClearDirection();
        if (hero.m_bBlockButtons) input.ClearButtons();
        // Buttons held from the pause menu count only once all are released.
        if (input.m_wButton == 0) m_bHoldButtons = 0;
        else if (m_bHoldButtons) input.ClearButtons();
        input.RecordHistory();
        input.RecordKeyHistories();
        if (g_SystemData.m_bRecordReplay) m_Replay.Record(input);
    } else {
        input.ClearDirection();
        input.ClearButtons();
        if (m_Replay.Play(input)) {
            // The replay has ended: it plays again from its start.
            g_SaveData.RestoreStageStart(1, g_GameManager.m_nPlayMode, g_bTestPlay.load() != 0);
            SetStage(1, 1);
            m_nState = PLAYSTATE_READY;
            return;
        }
        input.m_nDirection = DirectionNumber(input.m_wDirection);
        input.RecordHistory();
        input.RecordKeyHistories();
    }

    TimeLimit().TickPlayTime();
    // A time-out kills a living player and ends the frame; a dead player's display goes on.
    if (TimeLimit().TickTimeLimit(-1) == 1 && !hero.Dead()) {
        KillPlayerOne(*this, hero);
        return;
    }

    // The flows' per-frame flags, and the screen pins of the last warp.
    hero.ResetFlowFrameFlags();
    StartCharasFrame(m_Charas);
    hero.ReleaseScreenPin();

    // A stage always runs at least one sub-step a frame, whatever its record says.
    const int steps = std::max(1, g_StageData.m_nSubSteps);
    for (int i = 1; i <= steps; ++i) {
        if (RunSubStep(*this, hero, i)) return;
    }
    Draw(1, 0, 1, 1);
}
