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
};

// A shot that neither hurts, pushes nor gives anything.
inline bool IsHarmless(const cShot& shot) { return shot.Power() == 0 && shot.Impact() == 0 && shot.ItemKind() == 0; }
