/*
 * Checks player charas, then stage charas, returning the first with the serial, else null.
 */
#include "objects/chara_lookup.h"

#include <atomic>

#include "objects/hero.h"
#include "objects/stage_world.h"

cChara* FindCharaBySerial(cStageWorld& world, int serial)
{
    for (cHero& hero : world.Heroes()) {
        if (hero.m_nSerial == serial) return &hero;
    }
    for (cStageChara& chara : world.Charas()) {
        if (chara.m_nSerial == serial) return &chara;
    }
    return nullptr;
}
