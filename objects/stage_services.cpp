/*
 * Starts stage music and keeps a registry of the live stage services, guarded by one mutex.
 * Constructors add themselves and destructors remove themselves, so IsLive tells whether a pointer
 * still names a constructed service. ForgetRunning clears the current chara, flow and entry
 * pointers that point into a chara's running flows.
 */
#include "objects/stage_services.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <vector>

#include "data/save_data.h"
#include "objects/chara.h"
#include "shell/game_requests.h"

void RequestStageBgm(int n, int loop)
{
    // The loop flag is stored in the save data before playback starts.
    g_SaveData.m_bStageBgmLoop = loop;
    PlayBgm(4, n);
}

namespace {

// The stages alive now: one in play, a few in tests.
std::mutex s_LiveStagesLock;
std::vector<const cStageServices*> s_LiveStages;

}  // namespace

cStageServices::cStageServices()
{
    const std::lock_guard<std::mutex> lock(s_LiveStagesLock);
    s_LiveStages.push_back(this);
}

cStageServices::~cStageServices()
{
    const std::lock_guard<std::mutex> lock(s_LiveStagesLock);
    std::erase(s_LiveStages, this);
}

bool cStageServices::IsLive(const cStageServices* world)
{
    const std::lock_guard<std::mutex> lock(s_LiveStagesLock);
    // Only the pointer is compared; the object it points to is never read.
    return std::ranges::find(s_LiveStages, world) != s_LiveStages.end();
}

void cStageServices::ForgetRunning(const cChara& chara, int firstFlow, bool self)
{
    if (self && m_lpCurChara == &chara) m_lpCurChara = nullptr;
    // A negative firstFlow is treated as 0, so the walk starts at the first flow.
    for (std::size_t i = static_cast<std::size_t>(std::max(firstFlow, 0)); i < chara.m_RunningFlows.size(); ++i) {
        const cRunningFlow& flow = chara.m_RunningFlows[i];
        if (m_lpCurFlow == &flow) m_lpCurFlow = nullptr;
        for (const cFlowCommandEntry& entry : flow.m_Entries) {
            if (m_lpCurEntry == &entry) m_lpCurEntry = nullptr;
        }
    }
}
