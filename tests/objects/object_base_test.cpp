/*
 * Exercises cGameObject on the small view stage: the clamp modes and their report codes, the block
 * span, SetScale, the screen rectangle and view tests, the stage and overlap tests, block lookups
 * through a cBlockHitSource, and the out-of-range rule. Each case sets m_dX or m_dY by hand and
 * then calls ClampX or ClampY, with mode 3 where no clamp is wanted. Only then does it read
 * m_dRight, m_dBottom, m_BlockSpan or any test built on them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/stage_elements.h"
#include "objects/object_base.h"
#include "shell/safe_container.h"
#include "tests/stage/small_stage.h"

namespace {

// In InitCommon, the eighth and ninth arguments are draw offsets, the tenth and eleventh the box
// size, and the twelfth and thirteenth the draw size, as the SetScale test reads them back. Box
// gives zero offsets and the same size to both.
cGameObject Box(int width, int height)
{
    cGameObject object;
    qbtest::PlaceInSmallWorld(object);
    object.InitCommon(1, 1, 1, 0, 0, nullptr, 0, 0, 0, width, height, width, height, 1, 0, 0);
    return object;
}

}  // namespace

TEST(ObjectClamp, HorizontalModesClampAndReportEachLimit)
{
    qbtest::cSmallViewStage view;
    // For a 32-wide box, mode 0 clamps x to the inner band 384..1248 and reports 0. Mode 1 clamps
    // to the playfield 320..1568 and reports 1 only between the two bands. Mode 2 clamps to the
    // stage 0..1888, reporting 1 in that band, 2 outside the playfield and 3 when it had to clamp;
    // e.g. 1889 becomes 1888 with code 3. Modes 3 and -1 change nothing.
    struct Case { int mode; double x; double expectedX; int code; } cases[] = {
        {0, 383, 384, 0}, {0, 384, 384, 0}, {0, 1248, 1248, 0}, {0, 1249, 1248, 0},
        {1, 319, 320, 0},                  // clamped to the playfield: 0, not 1
        {1, 320, 320, 1}, {1, 383, 383, 1}, {1, 384, 384, 0}, {1, 1248, 1248, 0}, {1, 1249, 1249, 1},
        {1, 1568, 1568, 1}, {1, 1569, 1568, 0},
        {2, -1, 0, 3}, {2, 0, 0, 2}, {2, 319, 319, 2}, {2, 320, 320, 1}, {2, 384, 384, 0},
        {2, 1248, 1248, 0}, {2, 1249, 1249, 1}, {2, 1568, 1568, 1}, {2, 1569, 1569, 2},
        {2, 1888, 1888, 2}, {2, 1889, 1888, 3},
        {2, 1910, 1888, 3},                // 10 pixels from the stage's right edge
        {3, -5, -5, 0}, {-1, 5000, 5000, 0},
    };
    for (const auto& c : cases) {
        cGameObject object = Box(32, 32);
        qbtest::PlaceInSmallWorld(object);
        object.m_dX = c.x;
        EXPECT_EQ(object.ClampX(c.mode), c.code) << c.mode << " " << c.x;
        EXPECT_EQ(object.m_dX, c.expectedX) << c.mode << " " << c.x;
        EXPECT_EQ(object.m_dRight, c.expectedX + 31) << c.mode << " " << c.x;
    }
}

TEST(ObjectClamp, VerticalModesReportTopAndBottomApart)
{
    qbtest::cSmallViewStage view;
    // The vertical bands are 352..768 inner, 320..928 playfield and 0..1248 stage. Above the inner
    // band the codes are 1, 2 and 3 as horizontally; below it they are 4, 5 and 6, e.g. mode 2 at
    // 1249 is clamped to 1248 with code 6. Mode 1 reports 0 once it clamps, and mode 7 changes
    // nothing.
    struct Case { int mode; double y; double expectedY; int code; } cases[] = {
        {0, 300, 352, 0}, {0, 400, 400, 0}, {0, 769, 768, 0},
        {1, 319, 320, 0}, {1, 929, 928, 0}, {1, 340, 340, 1}, {1, 768, 768, 0}, {1, 769, 769, 4},
        {1, 400, 400, 0},
        {2, -1, 0, 3}, {2, 1248, 1248, 5}, {2, 1249, 1248, 6}, {2, 100, 100, 2}, {2, 929, 929, 5},
        {2, 340, 340, 1}, {2, 769, 769, 4}, {2, 400, 400, 0}, {7, -40, -40, 0},
    };
    for (const auto& c : cases) {
        cGameObject object = Box(32, 32);
        qbtest::PlaceInSmallWorld(object);
        object.m_dY = c.y;
        EXPECT_EQ(object.ClampY(c.mode), c.code) << c.mode << " " << c.y;
        EXPECT_EQ(object.m_dY, c.expectedY) << c.mode << " " << c.y;
        EXPECT_EQ(object.m_dBottom, c.expectedY + 31) << c.mode << " " << c.y;
    }
}

TEST(ObjectClamp, BlockSpanTruncatesThenShiftsArithmetically)
{
    qbtest::cSmallViewStage view;
    // Left is trunc(x) >> 5 and right is trunc(x + 31) >> 5, so 31.9 gives 0 and trunc(62.9) = 62
    // >> 5 = 1.
    struct Case { double x; int left; int right; } cases[] = {
        {-33, -2, -1},   // trunc(-33) >> 5 = -2; right -2 >> 5 = -1
        {-0.5, 0, 0},    // trunc toward zero first
        {31.9, 0, 1}, {64, 2, 2},
    };
    for (const auto& c : cases) {
        cGameObject object = Box(32, 32);
        qbtest::PlaceInSmallWorld(object);
        object.m_dX = c.x;
        object.ClampX(3);
        EXPECT_EQ(object.m_BlockSpan.left, c.left) << c.x;
        EXPECT_EQ(object.m_BlockSpan.right, c.right) << c.x;
    }
}

TEST(ObjectScale, SetScaleResizesAndKeepsTheHorizontalCentre)
{
    qbtest::cSmallViewStage view;
    // SetScale(to, from) multiplies the unscaled sizes (box 20 x 10, offsets 4 and 6, drawing 32 x
    // 32) by the new scale and moves x left by (to - from) * 10 so the box centre stays put. For
    // example, 1 to 3 gives width 60 and x 480, with the centre still at 510. y never moves.
    struct Case { int from; int to; double x; int width; int drawOffsetX; int drawWidth; } cases[] = {
        {1, 2, 490, 40, 8, 64},    // x moves left by (2 - 1) * (20 / 2)
        {1, 1, 500, 20, 4, 32},    // no change at all
        {1, 3, 480, 60, 12, 96},
        {2, 1, 510, 20, 4, 32},
        {1, 0, 500, 20, 4, 32},    // a scale of 0 is read as 1
        {2, -3, 510, 20, 4, 32},
    };
    for (const auto& c : cases) {
        cGameObject object;
        qbtest::PlaceInSmallWorld(object);
        object.InitCommon(1, 1, 1, 0, 0, nullptr, 0, 4, 6, 20, 10, 32, 32, 1, 0, 0);
        object.SetScale(c.from, 1);   // start from the scaled state
        object.m_dX = 500;
        object.m_dY = 500;
        object.SetScale(c.to, c.from);
        EXPECT_EQ(object.m_dX, c.x) << c.from << "->" << c.to;
        EXPECT_EQ(object.m_dY, 500) << c.from << "->" << c.to;
        EXPECT_EQ(object.m_nWidth, c.width) << c.from << "->" << c.to;
        EXPECT_EQ(object.m_nHeight, c.width / 2) << c.from << "->" << c.to;
        EXPECT_EQ(object.m_nDrawOffsetX, c.drawOffsetX) << c.from << "->" << c.to;
        EXPECT_EQ(object.m_nDrawOffsetY, c.drawOffsetX * 3 / 2) << c.from << "->" << c.to;
        EXPECT_EQ(object.m_nDrawWidth, c.drawWidth) << c.from << "->" << c.to;
        EXPECT_EQ(object.m_nDrawHeight, c.drawWidth) << c.from << "->" << c.to;
    }
}

TEST(ObjectScreen, ScreenRectangleAndViewTests)
{
    qbtest::cSmallViewStage view;
    view.World().ScrollX().m_dPos = 400.75;   // truncated to 400 for the rectangle
    view.World().ScrollY().m_dPos = 352;
    cGameObject object;
    qbtest::PlaceInSmallWorld(object);
    object.InitCommon(1, 1, 1, 0, 0, nullptr, 0, 4, 8, 32, 32, 40, 48, 1, 0, 0);
    object.m_dX = 410.5;
    object.m_dY = 360;
    object.ClampX(3);
    object.ClampY(3);
    object.UpdateScreenRect();
    EXPECT_EQ(object.m_ScreenRect.left, 6);     // trunc(410.5 - 4 - 400)
    // Left is trunc(410.5 - 4 - 400) = 6 and right is 6 + 40 - 1; top is 360 - 8 - 352 = 0 and
    // bottom is 48 - 1. The rectangle is therefore the 40 x 48 drawing, not the 32 x 32 box.
    EXPECT_EQ(object.m_ScreenRect.right, 45);
    EXPECT_EQ(object.m_ScreenRect.top, 0);
    EXPECT_EQ(object.m_ScreenRect.bottom, 47);

    // The screen shows x in [400.75, 1040.75) and y in [352, 832).
    struct Case { double x; double y; int horizontal; int vertical; } cases[] = {
        {369.75, 400, 1, 1},    // the right edge 400.75 touches the screen's left edge
        {369.5, 400, 0, 1},
        {1040.5, 400, 1, 1},
        {1040.75, 400, 0, 1},
        {500, 320, 1, 0},       // bottom 351
        {500, 321, 1, 1},
        {500, 831, 1, 1},
        {500, 832, 1, 0},
    };
    // IsOnScreen compares the box x..x + 31 with the camera's unrounded 400.75, edges included.
    // IsInView(1, 0) follows only the vertical result and IsInView(0, 1) only the horizontal, so a
    // 1 leaves that axis out and (1, 1) passes everywhere.
    for (const auto& c : cases) {
        object.m_dX = c.x;
        object.m_dY = c.y;
        object.ClampX(3);
        object.ClampY(3);
        EXPECT_EQ(object.IsOnScreen(), c.horizontal && c.vertical) << c.x << "," << c.y;
        EXPECT_EQ(object.IsInView(1, 0), c.vertical) << c.x << "," << c.y;
        EXPECT_EQ(object.IsInView(0, 1), c.horizontal) << c.x << "," << c.y;
        EXPECT_EQ(object.IsInView(1, 1), 1);
    }
}

TEST(ObjectScreen, InsideStageAndOverlapTestsIncludeTheirEdges)
{
    qbtest::cSmallViewStage view;
    cGameObject object = Box(32, 32);
    qbtest::PlaceInSmallWorld(object);
    struct Case { double x; double y; int inStage; int inField; } cases[] = {
        {0, 0, 1, 0}, {-0.5, 0, 0, 0}, {1888, 1248, 1, 0}, {1889, 0, 0, 0},
        {320, 320, 1, 1}, {1568, 928, 1, 1}, {1568.5, 928, 1, 1}, {1569, 928, 1, 0}, {319.9, 500, 1, 0},
    };
    // IsInsideStage(1) keeps x in 0..1888 and y in 0..1248. IsInsideStage(0) is the playfield,
    // where x 1568.5 still passes but 319.9 and 1569 do not.
    for (const auto& c : cases) {
        object.m_dX = c.x;
        object.m_dY = c.y;
        object.ClampX(3);
        object.ClampY(3);
        EXPECT_EQ(object.IsInsideStage(1), c.inStage) << c.x << "," << c.y;
        EXPECT_EQ(object.IsInsideStage(0), c.inField) << c.x << "," << c.y;
    }
    // At (100, 100) the box covers 100..131 on both axes, so a rectangle starting at 131 or ending
    // at 100 overlaps, while one past those by a fraction does not.
    object.m_dX = 100;
    object.m_dY = 100;
    object.ClampX(3);
    object.ClampY(3);
    EXPECT_EQ(object.OverlapsRect(131, 131, 200, 200), 1);   // corner to corner
    EXPECT_EQ(object.OverlapsRect(131.5, 100, 200, 200), 0);
    EXPECT_EQ(object.OverlapsRect(0, 0, 100, 100), 1);
    EXPECT_EQ(object.OverlapsRect(0, 0, 99.9, 200), 0);

    const DBLRECT a{0, 0, 10, 10};
    EXPECT_TRUE(a.Intersects(DBLRECT{10, 10, 20, 20}));   // one shared corner
    EXPECT_TRUE(a.Intersects(DBLRECT{10, 0, 20, 10}));    // one shared edge
    EXPECT_FALSE(a.Intersects(DBLRECT{10.5, 0, 20, 10}));
}

TEST(ObjectBase, MoveTypesFacingAndCommonSetUp)
{
    struct Case { int type; int flying; int collision; } cases[] = {
        {0, 0, 1}, {1, 1, 0}, {2, 1, 1}, {3, 1, 2}, {4, 1, 2}, {-1, 1, 2},   // others keep the last
    };
    cGameObject object;
    qbtest::PlaceInSmallWorld(object);
    for (const auto& c : cases) {
        object.SetMoveType(c.type);
        EXPECT_EQ(object.Flying(), c.flying) << c.type;
        EXPECT_EQ(object.Collision(), c.collision) << c.type;
    }
    // Any non-zero direction gives sign +1; only 0 gives -1.
    for (int direction : {1, 2, -1, 0}) {
        object.Face(direction);
        EXPECT_EQ(object.FacingSign(), direction != 0 ? 1 : -1) << direction;
    }
    // Velocity and activity are set first so InitCommon is seen clearing them. Its last argument
    // lands in m_sCopyIndex, and life starts at INT_MAX.
    object.SetVelocityX(3);
    object.Activate(object.OnScreen());
    object.InitCommon(7, 1, 2, 3, 4, g_ItemAnimePatterns, 0, 1, 2, 3, 4, 5, 6, 1, 2, 5);
    EXPECT_EQ(object.Life(), 2147483647);
    EXPECT_EQ(object.VX(), 0);
    EXPECT_EQ(object.Active(), 0);
    EXPECT_EQ(object.Flying(), 1);
    EXPECT_EQ(object.m_sCopyIndex, 5);
    EXPECT_EQ(object.m_Animator.m_Patterns.size(), 1u);
}

namespace {

// A grid of 4 rows of 8 cells (row shift 3) whose cells hold hit modes; a cell with layer
// `passLayer` is passable for objects of that layer.
class FakeGrid : public cBlockHitSource {
public:
    // The 32 zeros are the 4 rows of 8 cells that row shift 3 implies. Every lookup is logged in
    // m_Asked, which is mutable because HitModeAt is const.
    FakeGrid() : m_Cells(32, 0) {}
    int HitModeAt(int cell, int layer) const override
    {
        m_Asked.push_back(cell);
        const int mode = m_Cells.At(cell);
        return (layer == m_nPassLayer) ? 0 : mode;
    }
    int RowShift() const override { return 3; }

    cSafeVector<int> m_Cells;
    int m_nPassLayer = 5;
    mutable std::vector<int> m_Asked;
};

}  // namespace

TEST(ObjectBlocks, CornersAreLookedUpInOrderAndAnIndexInsideTheGridReadsThatCell)
{
    qbtest::cSmallViewStage view;
    cGameObject object = Box(40, 40);
    qbtest::PlaceInSmallWorld(object);
    // The 40-pixel box at (32, 32) ends at 71, so it spans columns and rows 1..2. With 8 cells to
    // a row its corners are 9, 10, 17 and 18, asked column by column, top first. Cell 18 set to 2
    // puts the object inside a block until its pass layer matches the grid's 5.
    object.m_dX = 32;   // columns 1..2
    object.m_dY = 32;   // rows 1..2
    object.ClampX(3);
    object.ClampY(3);
    FakeGrid grid;
    EXPECT_EQ(object.IsInsideBlock(grid), 0);
    EXPECT_EQ(grid.m_Asked, (std::vector<int>{9, 17, 10, 18}));

    grid.m_Cells[18] = 2;
    grid.m_Asked.clear();
    EXPECT_EQ(object.IsInsideBlock(grid), 1);
    object.m_nPassLayer = 5;
    EXPECT_EQ(object.IsInsideBlock(grid), 0);

    // Column 8 is past the row pitch: it reads cell 0 of the next row, as the grid defines it.
    EXPECT_EQ(BlockCellIndex(8, 1, 3), 16);
    // The index is (row << shift) + column with no range check, so column -1 of row 1 is cell 7 of
    // row 0.
    EXPECT_EQ(BlockCellIndex(-1, 1, 3), 7);
    EXPECT_EQ(BlockCellIndex(-1, 0, 3), -1);   // outside the grid: the checked access judges it
}

TEST(ObjectArea, OutOfRangeRuleTestsEachEnabledSideThenTheStageEdge)
{
    qbtest::cSmallViewStage view;
    view.World().ScrollX().m_dPos = 640;   // the screen shows x 640 .. 1279, y 400 .. 879
    view.World().ScrollY().m_dPos = 400;
    cOutOfRangeData all;
    all.m_bLeft = all.m_bRight = all.m_bTop = all.m_bBottom = 1;
    all.m_nLeftMargin = 2;     // out once right <= 640 - 64
    all.m_nRightMargin = 1;    // out once x >= 640 + 32 + 640
    all.m_nTopMargin = 0;      // out once bottom <= 400
    all.m_nBottomMargin = 3;   // out once y >= 400 + 96 + 480
    const cOutOfRangeData none;
    // Margins count 32-pixel blocks. The left and top rules test the box's right and bottom edges
    // (x + 31, y + 31), the others x and y, so x 545 is out while 545.5 is not. Touching the
    // stage's edge counts as out even with no side enabled.
    struct Case { double x; double y; int onScreen; int outAll; int outNone; } cases[] = {
        {545, 600, 0, 1, 0},     // right 576
        {545.5, 600, 0, 0, 0},
        {1311.5, 600, 0, 0, 0}, {1312, 600, 0, 1, 0},
        {800, 369, 0, 1, 0},     // bottom 400
        {800, 369.5, 0, 0, 0},
        {800, 975.5, 0, 0, 0}, {800, 976, 0, 1, 0},
        {0, 600, 0, 1, 1},       // the stage's left edge, whatever the sides
        {0, 600, 1, 0, 0},       // never out while on the screen
        {1888, 600, 0, 1, 1},    // right 1919 = stage width - 1
        {800, 0, 0, 1, 1}, {800, 1248, 0, 1, 1}, {800, 1247, 0, 1, 0},
    };
    for (const auto& c : cases) {
        cGameObject object = Box(32, 32);
        qbtest::PlaceInSmallWorld(object);
        object.m_dX = c.x;
        object.m_dY = c.y;
        object.ClampX(3);
        object.ClampY(3);
        object.Activate(c.onScreen);
        EXPECT_EQ(object.IsOutOfArea(all), c.outAll) << c.x << "," << c.y;
        EXPECT_EQ(object.IsOutOfArea(none), c.outNone) << c.x << "," << c.y;
    }
}
