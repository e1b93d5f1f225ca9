/*
 * Keeps the address of every stage world in a mutex-guarded list from construction to destruction,
 * so IsLive can tell whether a pointer still names a living stage; RequestStageBgm stores the loop
 * option in the progress record before asking for the music.
 */
#include "objects/stage_world.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "data/save_data.h"
#include "shell/game_requests.h"

void RequestStageBgm(cSaveData& progress, int n, int loop)
{
    progress.m_bStageBgmLoop = loop;
    PlayBgm(4, n);
}

namespace {

// The stages alive now: one in play, a few in tests.
std::mutex s_LiveStagesLock;
std::vector<const cStageWorld*> s_LiveStages;

}  // namespace

cStageWorld::cStageWorld(cFlowRunner& flows, const cStageState& state, const cStageSurfaces& surfaces)
    : cStageState(state), m_FlowRunner(flows), m_Surfaces(surfaces)
{
    const std::lock_guard<std::mutex> lock(s_LiveStagesLock);
    s_LiveStages.push_back(this);
}

cStageWorld::~cStageWorld()
{
    const std::lock_guard<std::mutex> lock(s_LiveStagesLock);
    // Removes every entry equal to this address, so a lookup made after destruction fails.
    std::erase(s_LiveStages, this);
}

bool cStageWorld::IsLive(const cStageWorld* world)
{
    const std::lock_guard<std::mutex> lock(s_LiveStagesLock);
    return std::ranges::find(s_LiveStages, world) != s_LiveStages.end();
}
