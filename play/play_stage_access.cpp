/*
 * Heroes still in this stage's world leave it as the stage is destroyed.
 */
#include "play/play_stage_access.h"

#include "objects/hero.h"

cPlayStageAccess::~cPlayStageAccess()
{
    for (cHero& hero : Player) {
        if (!hero.HasWorld() || &hero.World() != this) continue;
        hero.LeaveWorld();
    }
}
