#pragma once
// What charas, items, shots, flows and the expression evaluator may reach of the running stage:
// the camera, the object lists, the chara, flow and command being run, the stage variables,
// the result and quit requests, the wait of the modal loop and the frame counters. The
// stage-play scene derives from it; objects/ and flow/ include this header instead of the whole
// scene, and reach the scene's other parts through the accessors, whose types they include only
// where they use them.
#include <atomic>
#include <utility>

#include "objects/effect_list.h"
#include "objects/message_list.h"
#include "objects/scroll_axis.h"
#include "objects/shot_lists.h"
#include "play/modal_loop.h"
#include "play/stage_conditions.h"
#include "play/stage_objects.h"
#include "shell/safe_container.h"

class cChara;
class cFlowCommandEntry;
class cRunningFlow;
class cScreenColor;
class cScreenEffect;
class cStageClear;
class cStagePictures;
class cTimeLimit;

constexpr int kObjectLayers = 8;
constexpr int kStageVars = 255;

class cPlayStageAccess : public cStageObjects, public cStageConditions {
public:
    // The scene's parts that a few commands reach (play/play_stage_access.cpp).
    cStagePictures& StagePictures();
    cScreenEffect& ScreenEffect();
    cScreenColor& ScreenColor();
    cTimeLimit& TimeLimit();
    const cTimeLimit& TimeLimit() const;
    cStageClear& StageClear();
    // The stage BGM request: the loop option into the progress record, then WM_GAME_PLAYBGM
    // for screen 4 with number n.
    void RequestStageBgm(int n, int loop);
    // The modal loop on thPause for this scene, as it waits by m_Wait; the caller waits until
    // it has ended.
    void WaitInModalLoop();

    // The chara, flow and command being run; command handlers read them. Raising a trigger and
    // a chara's update name the chara, a flow's step and start the flow, a command the entry;
    // a chara or flow that goes away clears the ones that point at it (ForgetRunning).
    cChara* CurChara() const { return m_lpCurChara; }
    cRunningFlow* CurFlow() const { return m_lpCurFlow; }
    cFlowCommandEntry* CurEntry() const { return m_lpCurEntry; }
    void RunChara(cChara* chara) { m_lpCurChara = chara; }
    void RunFlow(cRunningFlow* flow) { m_lpCurFlow = flow; }
    void RunEntry(cFlowCommandEntry* entry) { m_lpCurEntry = entry; }
    // Back to no chara, flow and command being run.
    void EndRun() { m_lpCurChara = nullptr; m_lpCurFlow = nullptr; m_lpCurEntry = nullptr; }
    // Clears each of the three that points at chara (with self), at one of its running flows
    // from firstFlow on, or at one of their entries.
    void ForgetRunning(const cChara& chara, int firstFlow, bool self);

    // Set when a flow leaves a chara other than its own with no HP or makes it vanish: the
    // play frame then tests player 1's HP. Cleared at the start of each chara's update.
    int StatusChanged() const { return m_bStatusChanged; }
    void MarkStatusChanged() { m_bStatusChanged = 1; }
    void ClearStatusChanged() { m_bStatusChanged = 0; }

    // Set once an item's message action has shown its message; cleared as player 1 runs an
    // item's actions.
    int ItemActionOnce() const { return m_bItemActionOnce; }
    void MarkItemActionShown() { m_bItemActionOnce = 1; }
    void ResetItemActionOnce() { m_bItemActionOnce = 0; }

    // The result a command or a defeat asks for (kStageCleared, kKilled); the play frame takes
    // it after the hero's update.
    void SetResult(int result) { m_nResult = result; }
    // An effect instance placed over the stage, and every placed effect removed.
    void AddEffect(cEffectInstance effect) { m_EffectList.m_Effects.push_back(std::move(effect)); }
    void ClearEffects() { m_EffectList.Clear(); }
    // A toggle summon of blocks starts with no cell switched yet.
    void ClearToggledCells() { m_ToggledCells.clear(); }

    int m_nResult = 0;              // kPlayGoesOn, kStageCleared or kKilled (the player)
    // The camera: game objects clamp and test themselves against these.
    cScrollAxis m_ScrollX;
    cScrollAxis m_ScrollY;
    cShotLists m_ShotLists;
    cMessageList m_MessageList;
    cEffectList m_EffectList;
    WAITSTATE m_Wait;
    // The program is closing: set to 1 by the window thread when WM_CLOSE comes while thPause
    // runs (the next play frame then posts WM_CLOSE itself), and by a quit from the pause menu
    // in direct play (the fade-out then starts nothing).
    std::atomic<int> m_nQuitRequest{0};
    int m_nSubStep = 0;
    int m_nSubStepTotal = 0;
    cSafeVector<int> m_StageVars;
    int m_nFrame = 0;

private:
    cChara* m_lpCurChara = nullptr;
    cRunningFlow* m_lpCurFlow = nullptr;
    cFlowCommandEntry* m_lpCurEntry = nullptr;
    int m_bItemActionOnce = 0;
    int m_bStatusChanged = 0;
};

// The running stage-play scene (the scene g_lpPlayScene publishes), or null. Asked only where
// an object lives without a stage: a chara copied, given new flows or destroyed outside one.
cPlayStageAccess* PlayStage();
// The running stage as objects and flows reach it. They run only inside the stage-play scene
// (its set-up, play frame and draws), so there is always one: without it the process stops.
cPlayStageAccess& Stage();
// Player 1 of the running stage: null while no stage or no hero is set up.
cChara* PlayerOne();
