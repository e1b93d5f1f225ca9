/*
 * Checks that a shot's block test asks each cell's condition in turn. It counts the calls of a
 * condition that draws from rand and never holds, and checks that rand's sequence moved on by
 * exactly that many draws.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/block_data.h"
#include "objects/shot.h"
#include "objects/spawn_param.h"
#include "tests/stage/stage_fixture.h"

namespace {

int s_nConditionDraws = 0;

// A block condition that, like a random-chance condition, draws a number every time it is
// asked, and never holds.
struct cDrawingCondition final : cBlockConditionTest {
    bool Holds(cBlockData&) override
    {
        ++s_nConditionDraws;
        // This draw is what the test measures: each call moves rand's sequence one step.
        rand();
        return false;
    }
} s_DrawingCondition;

class ShotBlockTest : public qbtest::cStageTest {
protected:
    ShotBlockTest()
    {
        g_StageData.SetSpeedLevel(1);
        Scene().PlaceChara(1, 1, CharaTemplate(), nullptr);
        // Every cell holds a solid block that is there only under a condition.
        for (cBlockCell& cell : g_BlockGrid.m_Cells) {
            cell.m_nHitMode = 1;
            cell.m_Conditions.resize(1);
        }
        // Installed here and removed again in the destructor, so the condition lasts only for the
        // test.
        SetBlockConditionTest(&s_DrawingCondition);
    }
    ~ShotBlockTest() override { SetBlockConditionTest(nullptr); }
};

TEST_F(ShotBlockTest, TheBlockTestDrawsOneNumberForEachCellItAsksInItsOrder)
{
    struct Case { int width, height, scale, draws; } cases[] = {
        {16, 64, 1, 4}, {48, 48, 1, 9}, {33, 100, 1, 10}, {16, 16, 2, 4},
    };
    for (const auto& c : cases) {
        cEdShot def;
        SPAWNPARAM spawn;
        spawn.x = 400;
        spawn.y = 400;
        cShot shot;
        shot.InitFromTemplate(1, Scene().m_Charas.back(), kShotObjectShot, def, spawn);
        shot.m_nBaseWidth = c.width;
        shot.m_nBaseHeight = c.height;
        shot.m_nWidth = c.width * c.scale;
        shot.m_nHeight = c.height * c.scale;
        shot.ClampX();
        shot.ClampY(2);
        // Records the value rand gives after exactly c.draws draws from seed 77, then reseeds so
        // HitsBlock starts from the same point. The final rand is expected to match when HitsBlock
        // drew exactly that many.
        srand(77);
        for (int i = 0; i < c.draws; ++i) rand();
        const int after = rand();
        srand(77);
        s_nConditionDraws = 0;
        // Since the condition never holds, no cell counts as solid, so the shot hits nothing.
        EXPECT_EQ(shot.HitsBlock(), 0);
        EXPECT_EQ(s_nConditionDraws, c.draws) << c.width << "x" << c.height << " scale " << c.scale;
        EXPECT_EQ(rand(), after) << c.width << "x" << c.height << " scale " << c.scale;
    }
}

}  // namespace
