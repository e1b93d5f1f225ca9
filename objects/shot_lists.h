#pragma once
// The stage's shots and swords: each owned by value in one list (a node of its own, so that
// the address its layer list and its hits keep stays valid), named again in the list of its
// layer, and numbered by the serial the next one takes.
#include <list>
#include <vector>

#include "objects/shot.h"
#include "shell/safe_container.h"

class cShotLists {
public:
    // The set-up's start: no shot left, and `layers` empty layer lists.
    void Reset(int layers);
    // The one way a shot or sword enters the stage: a copy at the end of the shot list, its
    // address in the list of its layer (checked). Returns the copy.
    cShot& Append(const cShot& shot);
    // The one way a shot or sword leaves the stage: out of its layer list and the shot list
    // through the positions it keeps, then destroyed. `shot` must have come from Append.
    void Remove(cShot& shot);
    // How many breakable shots the list of layer `layer` holds: shots meet shots only where
    // there is one.
    int BreakableIn(int layer) const;
    // How many shots of layer `layer` can hit a chara (hurt, push or give an item): a harmless
    // shot only tells a chara it was touched.
    int HarmfulIn(int layer) const;

    // A sub-step's activation of the shots: every shot listed now is active, and on the screen
    // when its bounds meet the camera at scroll position (sx, sy). Applied to each shot as the
    // flight's walk reaches it (Activate, in list order), so that a crowd of shots is walked
    // once a sub-step instead of twice; shots listed later keep what they have until the next
    // sub-step's activation, as they would have. Nothing reads a shot's two flags before its
    // flight, and only the flight moves a shot.
    void BeginActivation(double sx, double sy)
    {
        m_nToActivate = m_Shots.size();
        m_dActivationX = sx;
        m_dActivationY = sy;
    }
    // The flight's walk, at each shot in list order before it moves.
    void Activate(cShot& shot)
    {
        if (m_nToActivate == 0) return;
        --m_nToActivate;
        shot.Activate(shot.IsOnScreenAt(m_dActivationX, m_dActivationY));
    }
    // The shots the flight has not reached: a sub-step that ends before its flight leaves
    // them activated all the same.
    void FinishActivation();

    cShotList m_Shots;
    cSafeVector<std::list<cShot*>> m_ShotLayers;
    int m_nShotSerial = 0;

private:
    // The breakable and the harmful shots of each layer list, kept by Append and Remove: what
    // decides them is a listed shot's definition, which is made before it is listed.
    struct COUNTS {
        int nBreakable = 0;
        int nHarmful = 0;
    };
    COUNTS& CountsOf(const cShot& shot);
    void Count(const cShot& shot, int step);
    std::vector<COUNTS> m_Counts;
    std::size_t m_nToActivate = 0;   // the first shots of the list, not yet reached
    double m_dActivationX = 0;
    double m_dActivationY = 0;
};

// A shot that neither hurts, pushes nor gives anything.
inline bool IsHarmless(const cShot& shot) { return shot.Power() == 0 && shot.Impact() == 0 && shot.ItemKind() == 0; }
