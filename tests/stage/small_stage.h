#pragma once
// The stage of the object and flow tests: the stage's records (tests/stage/stage_records.h)
// played in a small world (tests/stage/small_world.h), with no stage-play scene behind it.
// While one lives, the objects a test makes are placed in its world (PlaceInSmallWorld) and the
// commands it runs itself run with its world's flows (SmallWorldFlows).
#include <gtest/gtest.h>

#include "data/item_data.h"
#include "objects/stage_chara.h"
#include "tests/stage/small_world.h"
#include "tests/stage/stage_records.h"

namespace qbtest {

class cSmallStage : public cStageRecords {
public:
    // The stage's records and its world, which becomes the small stage's world of the tests.
    explicit cSmallStage(int width = 13, int height = 15);
    ~cSmallStage();

    cSmallWorld& World() { return m_World; }
    const cSmallWorld& World() const { return m_World; }
    // The players' inputs the world's flows read.
    cSafeVector<cInput>& Inputs() { return m_World.Inputs(); }

    // The camera over the whole stage with its margins, as the set-up gives it.
    void SetUpCamera() { cStageRecords::SetUpCamera(m_World); }
    // Player 1: a hero with its definition reset and serial kPlayerOneSerial, the world's player one.
    cHero& AddPlayerOne();
    // A stage chara of `definition` spawned in the world at block (column, row), margins
    // excluded, at the end of its charas.
    cStageChara& AddChara(int column, int row, const cCharaData& definition);

private:
    cSmallWorld m_World;
    cSmallStage* m_lpOuter;
    int m_nCharaSerial = 0;
};

// The stage of 40 x 20 blocks whose camera the objects under test read. Horizontal: stage
// [0, 1920), playfield [320, 1600), scroll limits [384, 1280). Vertical: stage [0, 1280),
// playfield [320, 960), scroll limits [352, 800).
class cSmallViewStage : public cSmallStage {
public:
    cSmallViewStage();
};

// The small stage as the base of a TEST_F suite, for the tests of a running stage's objects:
// the stage at speed level 10 with its camera at the top-left of the playfield, an empty block
// grid, one passable block in the common palette, summons not switched, and player 1.
class cSmallStageTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 13;
    static constexpr int kHeight = 15;

    cSmallStageTest();

    cSmallWorld& World() { return m_Stage.World(); }

    static cCharaData CharaTemplate() { return StageCharaTemplate(); }
    static cItemData ItemTemplate() { return StageItemTemplate(); }
    static cBlockData SolidBlock(int number = 1) { return SolidBlockTemplate(number); }
    static cBlockCell& CellAt(int column, int row) { return cStageRecords::CellAt(column, row); }

    cSmallStage m_Stage{kWidth, kHeight};
    cHero& m_Player{m_Stage.AddPlayerOne()};
};

// The world of the small stage living now (the innermost), or the small world of no stage.
cSmallWorld& CurrentSmallWorld();

// An object made by a test, placed in the current small world, as a stage places the objects it
// makes.
inline void PlaceInSmallWorld(cGameObject& object) { object.PlaceIn(CurrentSmallWorld()); }

// The context the current small world's flows are run with, which a test hands to the commands
// it runs itself; in the small world of no stage, one that is running nothing.
cFlowContext& SmallWorldFlows();

}  // namespace qbtest
