#include "play/play_stage_access.h"

#include <cstdlib>
#include <utility>

#include "flow/item_actions.h"
#include "graphics/standard_surfaces.h"
#include "play/modal_loop.h"
#include "play/play_scene.h"
#include "play/stage_pictures.h"
#include "shell/log.h"

namespace {

cPlayScene& Whole(cPlayStageAccess& stage) { return static_cast<cPlayScene&>(stage); }
const cPlayScene& Whole(const cPlayStageAccess& stage) { return static_cast<const cPlayScene&>(stage); }

} // namespace

cPlayStageAccess::~cPlayStageAccess()
{
    for (cHero& hero : Player) {
        if (hero.HasWorld() && &hero.World() == this) hero.m_lpWorld = nullptr;
    }
}

void cPlayStageAccess::ClearPictures() { Whole(*this).m_StagePictures.ClearPictures(); }
int cPlayStageAccess::FindPicture(int idNumber) const { return Whole(*this).m_StagePictures.FindPicture(idNumber); }
void cPlayStageAccess::RemovePicture(int index) { Whole(*this).m_StagePictures.RemovePicture(index); }
DDSURFACEDATA* cPlayStageAccess::LoadPictureSurface(int position, const char* file, int memType)
{
    return Whole(*this).m_StagePictures.LoadPictureSurface(position, file, memType);
}
int cPlayStageAccess::InsertPicture(int position, cPicture picture)
{
    return Whole(*this).m_StagePictures.InsertPicture(position, std::move(picture));
}
void cPlayStageAccess::RemovePictureBySerial(int serial) { Whole(*this).m_StagePictures.RemovePictureBySerial(serial); }
void cPlayStageAccess::BuildSightMask()
{
    Whole(*this).m_StagePictures.BuildSightMask(&g_StdSurface[kSightMask], &g_StdSurface[kSightHole]);
}

cEffectPlayback& cPlayStageAccess::ScreenEffect() { return Whole(*this).m_ScreenEffect; }
void cPlayStageAccess::SetScreenColor(int red, int green, int blue, int strength, int restore, int tenths, int mode,
                                      int repeats)
{
    Whole(*this).m_ScreenColor.Set(red, green, blue, strength, restore, tenths, mode, repeats);
}
cTimeLimit& cPlayStageAccess::TimeLimit() { return *Whole(*this).m_lpTimeLimit; }
const cTimeLimit& cPlayStageAccess::TimeLimit() const { return *Whole(*this).m_lpTimeLimit; }
void cPlayStageAccess::RequestNextStage(int stage) { Whole(*this).m_StageClear.m_nNextStage = stage; }
void cPlayStageAccess::WaitInModalLoop() { RunModalLoop(Whole(*this)); }
