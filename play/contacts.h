#pragma once
// Hits between the stage's objects and what follows them: shots and charas against charas,
// shots against shots, player 1 against items, and the defeats they cause. Each gives 0 when
// nothing decisive happened, 1 when the stage is cleared, 2 when the player is killed. A part
// of cPlayScene, which derives from it.
#include <cstdint>
#include <list>
#include <vector>

#include "play/contact_sweep.h"
#include "play/hit_triggers.h"
#include "shell/safe_container.h"

class cChara;
class cFlowContext;
class cHero;
class cShot;
class cShotLists;
class cStageControl;
class cStageObjects;

class cContacts {
public:
    // The stage's charas and items with their hit layers, its shots, the sub-step being run
    // (counted from 1), what its flows are running and its control, whose result a defeat
    // reads: parts of the same scene, used once it is built.
    cContacts(cStageObjects& objects, cShotLists& shots, const int& subStep, cFlowContext& running,
              const cStageControl& control)
        : m_Objects(objects), m_Shots(shots), m_nRunningSubStep(subStep), m_Running(running), m_Control(control)
    {
    }

    int ProcessContacts();
    int TouchItems(cHero& player);
    // The end of a touch for the chara it hurt (when `hit`): invincibility from the attacker,
    // or its defeat when its HP is `gone`; 1 or 2 when that ends the contacts.
    int SettleTouch(bool hit, int gone, cChara& target, const cChara& attacker);
    int ResolveDefeat(cChara& chara);

    // 1 for the sub-steps of a frame in which shots are tested against charas.
    cSafeVector<int> m_SubStepActive;

private:
    int ShotMeetsChara(cShot& shot, cChara& chara, bool& vanish, bool& changed);
    // The hit itself, when the shot can hurt the chara.
    int ShotHitsChara(cShot& shot, cChara& chara, bool& vanish, bool& changed);
    int CharasMeet(cChara& a, cChara& b, bool& changed);
    // The broad phase of one chara layer for one kind of box, brought up to date when first
    // asked for in a pass and again after anything that moved a chara or changed a layer list.
    cCharaSweep& SweepOf(int layer, cCharaSweep::Box box);
    void ForgetSweeps();
    // After a hit that may have moved charas or changed the layer lists: true when something
    // did, the sweeps then being brought up to date before they are asked again.
    bool SweepsMoved();
    void BreakShots(std::list<cShot*>& lower, std::list<cShot*>& upper);
    // A hit trigger of the pair being tested: in full on the full walk, which the tests hold
    // the broad phase against.
    void RaiseHitTrigger(cChara& chara, int trigger);

    // The breakable shots of the upper layer of the pair being tested, in its order; kept
    // between passes so that its room is made once.
    std::vector<cShot*> m_BreakableShots;
    std::vector<cCharaSweep> m_Sweeps[2];
    std::vector<char> m_SweepFresh[2];
    // The charas' count of moves and the list stamp when the sweeps were last forgotten.
    std::uint64_t m_nSweepMoves = 0;
    std::uint64_t m_nSweepStamp = 0;
    cHitTriggers m_HitTriggers;
    bool m_bFullScan = false;
    cStageObjects& m_Objects;
    cShotLists& m_Shots;
    const int& m_nRunningSubStep;
    cFlowContext& m_Running;
    const cStageControl& m_Control;
};
