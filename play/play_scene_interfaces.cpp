// The stage's screen (the pictures flows show, the sight mask, the screen effect and colour),
// and what the scene's other parts carry out of its world and control: the time limit, the
// next stage and the modal loop.
#include <utility>

#include "graphics/standard_surfaces.h"
#include "play/modal_loop.h"
#include "play/play_scene.h"
#include "play/stage_pictures.h"

void cPlayScene::ClearPictures() { m_StagePictures.ClearPictures(); }
int cPlayScene::FindPicture(int idNumber) const { return m_StagePictures.FindPicture(idNumber); }
void cPlayScene::RemovePicture(int index) { m_StagePictures.RemovePicture(index); }
DDSURFACEDATA* cPlayScene::LoadPictureSurface(int position, const char* file, int memType)
{
    return m_StagePictures.LoadPictureSurface(position, file, memType);
}
int cPlayScene::InsertPicture(int position, cPicture picture)
{
    return m_StagePictures.InsertPicture(position, std::move(picture));
}
void cPlayScene::RemovePictureBySerial(int serial) { m_StagePictures.RemovePictureBySerial(serial); }
void cPlayScene::BuildSightMask()
{
    m_StagePictures.BuildSightMask(Surfaces().Standard(kSightMask), Surfaces().Standard(kSightHole));
}

cEffectPlayback& cPlayScene::ScreenEffect() { return m_ScreenEffect; }
void cPlayScene::SetScreenColor(int red, int green, int blue, int strength, int restore, int tenths, int mode,
                                int repeats)
{
    m_ScreenColor.Set(red, green, blue, strength, restore, tenths, mode, repeats);
}
cTimeLimit& cPlayScene::TimeLimit() { return *m_lpTimeLimit; }
const cTimeLimit& cPlayScene::TimeLimit() const { return *m_lpTimeLimit; }
void cPlayScene::RequestNextStage(int stage) { m_StageClear.m_nNextStage = stage; }
void cPlayScene::WaitInModalLoop() { RunModalLoop(*this); }
