/*
 * Draws every effect in placement order inside one sprite batch, erasing each one whose Draw
 * reports its end during the same pass.
 */
#include "objects/effect_list.h"

#include "graphics/sprite_batch.h"

void cEffectList::Draw(DDSURFACEDATA* target, int paused, const cStageWorld& world)
{
    DDBeginSpriteBatch(FALSE);
    for (auto it = m_Effects.begin(); it != m_Effects.end();) {
        if (it->Draw(target, paused, world)) it = m_Effects.erase(it);
        else ++it;
    }
    DDEndSpriteBatch();
}
