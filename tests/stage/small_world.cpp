#include "tests/stage/small_world.h"

#include "data/database.h"
#include "graphics/font.h"
#include "graphics/stage_picture_surfaces.h"
#include "graphics/standard_surfaces.h"
#include "data/block_data.h"
#include "data/chara_data.h"
#include "data/item_data.h"
#include "objects/stage_chara.h"

namespace qbtest {

namespace {

// The program's surfaces, which the stage-play scene loads its pictures into (the chara
// pictures described by the state's database), and the font of its message windows.
cStageSurfaces ProgramSurfaces(const cStageState& state)
{
    constexpr int kMessageFont = 1;
    return cStageSurfaces(g_StdSurface, g_CharaSurface, state.Database().m_BmpCharaExcs, g_SwordSurface,
                          g_EffectSurface, Off_Msg, Off_MsgInfo, g_Font[kMessageFont]);
}

}  // namespace

cSmallWorld::cSmallWorld(const cStageState& state)
    : cSmallWorldFlows(*this, *this), cStageWorld(m_Flows, state, ProgramSurfaces(state))
{
    ResetStageVars();
}

// The charas go first, while the interpreter they forget their flows in still stands.
cSmallWorld::~cSmallWorld() { m_Charas.clear(); }

void cSmallWorld::SummonChara(double x, double y, int layer, int direction, const cEdShot& command,
                              const cCharaData& definition)
{
    m_Summons.push_back({SUMMON::CHARA, x, y, layer, direction, &command, definition.m_nImageNumber});
}

void cSmallWorld::SummonItem(double x, double y, int facing, const cEdShot& command, const cItemData& definition)
{
    m_Summons.push_back({SUMMON::ITEM, x, y, 0, facing, &command, definition.m_nImageNumber});
}

void cSmallWorld::SummonBlock(double x, double y, int facing, const cEdShot& command, const cBlockData& block)
{
    m_Summons.push_back({SUMMON::BLOCK, x, y, 0, facing, &command, block.m_nImageNumber});
}

cSmallWorld& UnstagedWorld()
{
    static cSmallWorld world;
    return world;
}

}  // namespace qbtest
