#pragma once
// The one stage of the play tests: the stage's records (tests/stage/stage_records.h), the
// stage-play scene published as g_lpPlayScene, and player 1 when a test asks for it. Each test
// changes what it needs on top.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/block_data.h"
#include "data/chara_data.h"
#include "data/database.h"
#include "data/item_data.h"
#include "data/palette_data.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "objects/block_grid.h"
#include "objects/hero.h"
#include "play/modal_loop.h"
#include "play/play_scene.h"
#include "session/game_manager.h"
#include "shell/game_requests.h"
#include "shell/input.h"
#include "shell/shared_flags.h"
#include "tests/stage/small_world.h"
#include "tests/stage/stage_records.h"
#include "tests/support/restore.h"

namespace qbtest {

// An object made by a test, placed in the stage-play scene published at the time (none: in the
// small world of no stage), as the stage places the objects it makes.
inline void PlaceInRunningStage(cGameObject& object)
{
    if (cPlayScene* scene = g_lpPlayScene.load()) object.PlaceIn(*scene);
    else object.PlaceIn(UnstagedWorld());
}

// The context the flows of the stage-play scene published at the time are run with, which a
// test hands to the commands it runs itself; none published: one that runs nothing.
inline cFlowContext& StageFlows()
{
    if (cPlayScene* scene = g_lpPlayScene.load()) return scene->FlowContext();
    static cNoStageControl noControl;
    static cNoStageScreen noScreen;
    static cFlowContext unstaged(noControl, noScreen);
    unstaged.EndRun();
    return unstaged;
}

// The stage's records (tests/stage/stage_records.h) played by a stage-play scene.
class cStageFixture : public cStageRecords {
public:
    // The stage's records, and a new scene published.
    explicit cStageFixture(int width = 13, int height = 15);
    ~cStageFixture();

    // A new scene published as g_lpPlayScene in place of the one before, its set-up not run.
    cPlayScene& NewScene();
    // A new scene over the committed stage record, its set-up run as a stage entered, in the
    // state given.
    cPlayScene& PlayingScene(int state = PLAYSTATE_PLAY);
    cPlayScene& Scene() { return *m_Scene; }
    const cPlayScene& Scene() const { return *m_Scene; }
    // The players' inputs every scene of the fixture is made with, as the game manager's are.
    cSafeVector<cInput>& Inputs() { return m_Inputs; }

    // The camera over the whole stage with its margins, as the set-up gives it.
    void SetUpCamera() { cStageRecords::SetUpCamera(*m_Scene); }
    // Player 1: a hero with its definition reset and serial kPlayerOneSerial, the scene's player one.
    cHero& AddPlayerOne();

private:
    cSafeVector<cInput> m_Inputs = cSafeVector<cInput>(1);
    std::unique_ptr<cPlayScene> m_Scene;
};

// The stage of 40 x 20 blocks whose camera the objects under test read. Horizontal: stage
// [0, 1920), playfield [320, 1600), scroll limits [384, 1280). Vertical: stage [0, 1280),
// playfield [320, 960), scroll limits [352, 800).
class cViewStage : public cStageFixture {
public:
    cViewStage();
};

// The fixture as the base of a TEST_F suite, for the tests of a running stage's objects: the
// stage at speed level 10 with its camera at the top-left of the playfield, an empty block grid,
// one passable block in the common palette, summons not switched, and player 1.
class cStageTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 13;
    static constexpr int kHeight = 15;

    cStageTest();

    cPlayScene& Scene() { return m_Stage.Scene(); }

    static cCharaData CharaTemplate() { return StageCharaTemplate(); }
    static cItemData ItemTemplate() { return StageItemTemplate(); }
    static cBlockData SolidBlock(int number = 1) { return SolidBlockTemplate(number); }
    static cBlockCell& CellAt(int column, int row) { return cStageFixture::CellAt(column, row); }

    cStageFixture m_Stage{kWidth, kHeight};
    cHero& m_Player{m_Stage.AddPlayerOne()};
};

// While it lives, a command's wait returns at once and leaves the wait it set as it was: for
// tests of what a command hands the loop (the loop's own tests run it on its thread).
class cNoModalLoops {
public:
    cNoModalLoops() { SetModalLoopStandIn([](cPlayScene&, MODALLOOP) {}); }
    ~cNoModalLoops() { SetModalLoopStandIn(nullptr); }
    cNoModalLoops(const cNoModalLoops&) = delete;
    cNoModalLoops& operator=(const cNoModalLoops&) = delete;
};

}  // namespace qbtest
