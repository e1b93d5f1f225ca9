#include "tests/stage/stage_fixture.h"

#include "shell/game_requests.h"

namespace qbtest {

cStageFixture::cStageFixture(int width, int height) : cStageRecords(width, height) { NewScene(); }

cStageFixture::~cStageFixture()
{
    // The scene clears g_lpPlayScene as it goes, before the guards put player 1 back.
    m_Scene.reset();
}

cPlayScene& cStageFixture::NewScene()
{
    // The old scene goes first: its destructor clears the hooks the new one sets.
    m_Scene.reset();
    m_Scene = std::make_unique<cPlayScene>(m_Inputs, g_GameStageState);
    g_lpPlayScene = m_Scene.get();
    return *m_Scene;
}

cPlayScene& cStageFixture::PlayingScene(int state)
{
    Commit();
    cPlayScene& scene = NewScene();
    scene.SetStage(0, 1);
    scene.m_nState = state;
    return scene;
}

cHero& cStageFixture::AddPlayerOne()
{
    cHero& hero = NewPlayerOne(*m_Scene);
    m_Scene->m_lpPlayerOne = &hero;
    return hero;
}

cViewStage::cViewStage() : cStageFixture(40, 20)
{
    SetUpCamera();
    LimitToView(Scene());
}

cStageTest::cStageTest() { m_Stage.SetUpForObjects(Scene()); }

}  // namespace qbtest
