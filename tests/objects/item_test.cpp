/*
 * Checks that cItem::InitFromDefinition takes a definition's serial, image and giant scale, and
 * that PlaceAtBlock then sizes the item and puts it on its block's floor. A carried item (third
 * argument 1) is instead set up active and flying at scale one.
 */
#include "objects/item.h"

#include <gtest/gtest.h>

#include "data/stage_data.h"
#include "tests/stage/small_stage.h"

namespace {

class ItemTest : public ::testing::Test {
protected:
    ItemTest() { g_StageData.Reset(); }   // item box 28 x 28

    static cItemData Template(int scale)
    {
        cItemData definition;
        definition.Reset();
        definition.m_nImageNumber = 3;
        definition.m_nGiantScale = static_cast<BYTE>(scale);
        return definition;
    }

    qbtest::cSmallViewStage m_View;
};

TEST_F(ItemTest, APlacedItemIsCentredInItsCellAndGrowsUpwardFromItsFloor)
{
    // At scale 2 the 28-pixel box becomes 56, so y = 16 * 32 + 4 - 30 puts the bottom at y + 55 =
    // 16 * 32 + 29. That is the same floor line as at scale 1, where y + 27 reaches it.
    struct Case { int scale; double x; double y; int width; double bottom; } cases[] = {
        {0, 15 * 32 + 2 + 0.5, 16 * 32 + 2, 28, 16 * 32 + 29},   // scale 0 counts as 1
        {1, 15 * 32 + 2 + 0.5, 16 * 32 + 2, 28, 16 * 32 + 29},
        {2, 15 * 32 + 4 + 0.5 - 14, 16 * 32 + 4 - 30, 56, 16 * 32 + 29},
    };
    for (const auto& c : cases) {
        cItemData definition = Template(c.scale);
        cItem item;
        qbtest::PlaceInSmallWorld(item);
        item.InitFromDefinition(5, definition, 0, g_StageData);
        item.PlaceAtBlock(5, 6);
        // The definition passed in reads 1 afterwards when it held 0.
        EXPECT_EQ(definition.m_nGiantScale, c.scale == 0 ? 1 : c.scale);
        EXPECT_EQ(item.m_nSerial, 5);
        EXPECT_EQ(item.Image(), 3);
        EXPECT_EQ(item.Active(), 0);
        EXPECT_DOUBLE_EQ(item.m_dX, c.x) << c.scale;
        EXPECT_DOUBLE_EQ(item.m_dY, c.y) << c.scale;
        EXPECT_EQ(item.m_nWidth, c.width) << c.scale;
        EXPECT_DOUBLE_EQ(item.m_dBottom, c.bottom) << c.scale;
    }
}

TEST_F(ItemTest, ACarriedItemIsActiveAtOnceAndKeepsScaleOne)
{
    cItemData definition = Template(3);
    cItem item;
    qbtest::PlaceInSmallWorld(item);
    // The template's scale 3 is not applied here: the box stays 28 wide and the drawing 32 wide
    // with a draw offset of 2.
    item.InitFromDefinition(0, definition, 1, g_StageData);
    EXPECT_EQ(item.Active(), 1);
    EXPECT_EQ(item.m_nWidth, 28);
    EXPECT_EQ(item.m_nDrawWidth, 32);
    EXPECT_EQ(item.m_nDrawOffsetX, 2);
    EXPECT_EQ(item.Flying(), 1);
    EXPECT_EQ(item.Collision(), 0);
}

}  // namespace
