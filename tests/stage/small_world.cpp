#include "tests/stage/small_world.h"

#include "objects/stage_chara.h"
#include "play/stage_pictures.h"

namespace qbtest {

cSmallWorld::cSmallWorld(const cStageState& state)
    : cSmallWorldFlows(*this, *this), cStageWorld(m_Flows, state, ProgramStageSurfaces())
{
    m_StageVars.assign(kStageVars, 0);
}

// The charas go first, while the interpreter they forget their flows in still stands.
cSmallWorld::~cSmallWorld() { m_Charas.clear(); }

cSmallWorld& UnstagedWorld()
{
    static cSmallWorld world;
    return world;
}

}  // namespace qbtest
