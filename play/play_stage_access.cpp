#include "play/play_stage_access.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "data/save_data.h"
#include "objects/chara.h"
#include "play/play_scene.h"
#include "shell/game_requests.h"
#include "shell/log.h"

namespace {

cPlayScene& Whole(cPlayStageAccess& stage) { return static_cast<cPlayScene&>(stage); }
const cPlayScene& Whole(const cPlayStageAccess& stage) { return static_cast<const cPlayScene&>(stage); }

} // namespace

cPlayStageAccess* PlayStage() { return g_lpPlayScene.load(std::memory_order_relaxed); }

cPlayStageAccess& Stage()
{
    cPlayStageAccess* stage = PlayStage();
    // A fault of the program, not of a game: stopped here rather than written through.
    if (!stage) [[unlikely]] {
        ReportLog("an object or a flow ran with no stage");
        std::abort();
    }
    return *stage;
}

cStagePictures& cPlayStageAccess::StagePictures() { return Whole(*this).m_StagePictures; }
cScreenEffect& cPlayStageAccess::ScreenEffect() { return Whole(*this).m_ScreenEffect; }
cScreenColor& cPlayStageAccess::ScreenColor() { return Whole(*this).m_ScreenColor; }
cTimeLimit& cPlayStageAccess::TimeLimit() { return *Whole(*this).m_lpTimeLimit; }
const cTimeLimit& cPlayStageAccess::TimeLimit() const { return *Whole(*this).m_lpTimeLimit; }
cStageClear& cPlayStageAccess::StageClear() { return Whole(*this).m_StageClear; }
void cPlayStageAccess::RequestStageBgm(int n, int loop)
{
    g_SaveData.m_bStageBgmLoop = loop;
    PlayBgm(4, n);
}

void cPlayStageAccess::WaitInModalLoop() { RunModalLoop(Whole(*this)); }

void cPlayStageAccess::ForgetRunning(const cChara& chara, int firstFlow, bool self)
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
