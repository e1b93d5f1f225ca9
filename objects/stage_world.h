#pragma once
// The world a chara, item or shot lives in, as it and the flows and expressions run for it may
// reach it: the camera, the shot, message and effect lists, the stage variables and the frame
// counters are data held here, with what runs the flows; what only the stage-play scene can
// carry out (its charas' lists and summons, player 1, the time limit) are virtual operations
// that the scene implements (play/play_stage_access.h). Each object is handed its world by the
// stage that places it (cGameObject::World), and with it the surfaces it draws from and into
// (objects/stage_surfaces.h). The stage's control (objects/stage_control.h) and
// its screen (objects/stage_screen.h) are apart: flow commands reach them through the context
// they are run with. objects/ and flow/ reach the stage through these three alone. None of the
// virtual operations is asked in a per-pair or per-pixel loop.
#include <utility>

#include "objects/effect_list.h"
#include "objects/message_list.h"
#include "objects/object_lists.h"
#include "objects/scroll_axis.h"
#include "objects/shot_lists.h"
#include "objects/stage_state.h"
#include "objects/stage_surfaces.h"
#include "shell/safe_container.h"

class cBlockData;
class cChara;
class cCharaData;
class cCommandData;
class cEdShot;
class cFlowRunner;
class cHero;
class cItemData;
class cSaveData;
class cTimeLimit;

constexpr int kObjectLayers = 8;
constexpr int kStageVars = 255;

class cStageWorld : public cStageState {
public:
    // The stage's charas, and those of each hit layer (0 to 7; not owned).
    virtual cCharaList& Charas() = 0;
    virtual cSafeVector<cSafeList<cChara*>>& CharaLayers() = 0;
    // Summons at x and y in stage pixels, margins included.
    virtual void SummonChara(double x, double y, int layer, int direction, const cEdShot& command,
                             const cCharaData& definition) = 0;
    virtual void SummonItem(double x, double y, int facing, const cEdShot& command, const cItemData& definition) = 0;
    virtual void SummonBlock(double x, double y, int facing, const cEdShot& command, const cBlockData& block) = 0;
    // 1 when the chara stands in a solid block or overlaps a block-like chara.
    virtual int IsInSolid(cChara& chara) = 0;
    // A toggle summon of blocks starts with no cell switched yet.
    virtual void ClearToggledCells() = 0;

    virtual cTimeLimit& TimeLimit() = 0;
    virtual const cTimeLimit& TimeLimit() const = 0;
    // What runs the flows of the stage's charas. Held apart from the operations, so that a
    // chara that leaves as the stage is taken down still reaches it.
    cFlowRunner& Flows() const { return m_FlowRunner; }
    // The surfaces the stage's objects draw from and into.
    const cStageSurfaces& Surfaces() const { return m_Surfaces; }
    // Player 1: the chara every chara aims at first; null while no hero is set up.
    virtual cChara* PlayerOne() const = 0;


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

    // An effect instance placed over the stage, and every placed effect removed.
    void AddEffect(cEffectInstance effect) { m_EffectList.m_Effects.push_back(std::move(effect)); }
    void ClearEffects() { m_EffectList.Clear(); }

    // The camera: game objects clamp and test themselves against its two axes, which the
    // set-up places, the play frame advances and the flows' scroll commands steer through
    // their own operations.
    cScrollAxis& ScrollX() { return m_ScrollX; }
    const cScrollAxis& ScrollX() const { return m_ScrollX; }
    cScrollAxis& ScrollY() { return m_ScrollY; }
    const cScrollAxis& ScrollY() const { return m_ScrollY; }

    // The stage's shots and swords, its messages and its placed effects, each a list with the
    // operations that add to it, run it and empty it.
    cShotLists& ShotLists() { return m_ShotLists; }
    const cShotLists& ShotLists() const { return m_ShotLists; }
    cMessageList& Messages() { return m_MessageList; }
    const cMessageList& Messages() const { return m_MessageList; }
    cEffectList& Effects() { return m_EffectList; }
    const cEffectList& Effects() const { return m_EffectList; }

    // The stage's clock: the frames played since the set-up, the sub-step of this frame (1 up
    // to the stage speed's count; 0 before the first) and the sub-steps played. Read by the
    // refreshes, the jumps and the contacts (which hold on to the sub-step).
    int Frame() const { return m_nFrame; }
    const int& SubStep() const { return m_nSubStep; }
    int SubStepTotal() const { return m_nSubStepTotal; }
    // A frame of play begins; a sub-step of it begins.
    void CountFrame() { ++m_nFrame; }
    void BeginSubStep(int subStep)
    {
        m_nSubStep = subStep;
        ++m_nSubStepTotal;
    }
    // The set-up starts the frames again, and later the sub-steps.
    void RestartFrames() { m_nFrame = 0; }
    void RestartSubSteps() { m_nSubStep = m_nSubStepTotal = 0; }

    // The stage variables, kStageVars of them, all 0 from the set-up on: read by conditions
    // and messages, written by the flows (status commands and expressions write a variable
    // through the reference, at their width).
    const cSafeVector<int>& StageVars() const { return m_StageVars; }
    int StageVar(int index) const { return m_StageVars.At(index); }
    int& StageVar(int index) { return m_StageVars.At(index); }
    void ResetStageVars() { m_StageVars.assign(kStageVars, 0); }

    // Whether a stage lives at this address. A chara that outlives the stage that placed it
    // (one a test holds, or one let go of after its stage) then leaves the stage alone instead
    // of reaching freed memory.
    static bool IsLive(const cStageWorld* world);

protected:
    // `flows` and the lists of `surfaces` outlive the stage's objects; `state` is what the stage is
    // played with.
    cStageWorld(cFlowRunner& flows, const cStageState& state, const cStageSurfaces& surfaces);
    // Only the stage-play scene is one, and it is never destroyed through this interface.
    ~cStageWorld();

private:
    cScrollAxis m_ScrollX;
    cScrollAxis m_ScrollY;
    cShotLists m_ShotLists;
    cMessageList m_MessageList;
    cEffectList m_EffectList;
    int m_nSubStep = 0;
    int m_nSubStepTotal = 0;
    cSafeVector<int> m_StageVars;
    int m_nFrame = 0;
    cFlowRunner& m_FlowRunner;
    const cStageSurfaces m_Surfaces;
    int m_bItemActionOnce = 0;
    int m_bStatusChanged = 0;
};

// The stage BGM request: the loop option into the progress record, then WM_GAME_PLAYBGM for
// screen 4 with number n.
void RequestStageBgm(cSaveData& progress, int n, int loop);
