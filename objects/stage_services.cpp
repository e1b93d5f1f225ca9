#include "objects/stage_services.h"

#include <algorithm>
#include <cstddef>

#include "data/save_data.h"
#include "objects/chara.h"
#include "shell/game_requests.h"

void RequestStageBgm(int n, int loop)
{
    g_SaveData.m_bStageBgmLoop = loop;
    PlayBgm(4, n);
}

void cStageServices::ForgetRunning(const cChara& chara, int firstFlow, bool self)
{
    if (self && m_lpCurChara == &chara) m_lpCurChara = nullptr;
    for (std::size_t i = static_cast<std::size_t>(std::max(firstFlow, 0)); i < chara.m_RunningFlows.size(); ++i) {
        const cRunningFlow& flow = chara.m_RunningFlows[i];
        if (m_lpCurFlow == &flow) m_lpCurFlow = nullptr;
        for (const cFlowCommandEntry& entry : flow.m_Entries) {
            if (m_lpCurEntry == &entry) m_lpCurEntry = nullptr;
        }
    }
}
