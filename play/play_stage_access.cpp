#include "play/play_stage_access.h"

#include "data/save_data.h"
#include "play/play_scene.h"
#include "shell/game_requests.h"

namespace {

cPlayScene& Whole(cPlayStageAccess& stage) { return static_cast<cPlayScene&>(stage); }
const cPlayScene& Whole(const cPlayStageAccess& stage) { return static_cast<const cPlayScene&>(stage); }

} // namespace

cPlayStageAccess* PlayStage() { return g_lpPlayScene.load(std::memory_order_relaxed); }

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
