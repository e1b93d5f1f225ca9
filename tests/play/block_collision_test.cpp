/*
 * Checks how the play scene keeps charas out of blocks: CollideX, CollideY and CollideYBoth push a
 * chara out and set its contact flags, floor cell and started triggers, or return 2 where the case
 * says the chara dies. Each table case builds a fresh cBlockStage, draws text rows of blocks from
 * block (10, 10), sets up one chara with its velocity and runs one of those calls. Further tests
 * pin down the probes beneath them: which cell FindBlockOnLine and FindFloorBlock pick, how
 * ProbeDown counts airborne sub-steps into the falling flag, and how ClampToScreenY pushes a chara
 * up at the bottom of an auto-scrolled screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "objects/hero.h"
#include "shell/game_arithmetic.h"
#include "tests/play/block_stage.h"

namespace {

// Picks which scene method a table case runs, so one table covers sideways, vertical and
// both-sides collisions.
enum Call { kCollideX, kCollideY, kCollideYBoth };


// The grid is drawn from block (10, 10), that is from stage pixel (320, 320).
struct CollisionCase {
    const char* name;
    // Rows of blocks, '#' solid, 'X' deadly and '.' empty, each string one block row of 32 pixels.
    std::initializer_list<const char*> grid;
    double x, y;
    int width, height, scale;
    double vx, vy;
    // In these cases kind 0 is the hero and 1 another chara; landWhileRising sets the global
    // landing switch.
    int kind, moveType, landWhileRising;
    Call call;
    double expectX, expectY;
    int left, right, up, down;
    // -2 skips the floor-cell check altogether, as in the both-sides cases.
    int floorColumn, floorRow;   // -1: no floor block
    // 0 when the chara lives, 2 where a deadly block, or a solid wall met by a chara of collision
    // mode 2, kills it.
    int result;
    std::vector<int> triggers;   // the block triggers raised, each shown once, in trigger order
};

}  // namespace

TEST(BlockCollision, PushesOutStopsLandsAndKillsAsTheTableSays)
{
    // In the second case the right edge 364.7 + 20 - 1 = 383.7 lies in column 11 (pixels 352 to
    // 383), so the chara moves back until its right edge is 351.7, just short of the block, giving
    // x 332.7.
    const CollisionCase cases[] = {
        {"left edge on a block line moves a whole block", {"#..."}, 320.0, 320, 20, 30, 1, -1, 0, 1, 0, 0,
         kCollideX, 352.0, 320, 1, 0, 0, 0, -1, -1, 0, {9, 10, 11}},
        {"right edge 383.7 moves to 351.7", {".#"}, 364.7, 320, 20, 30, 1, 1, 0, 1, 0, 0, kCollideX, 332.7, 320,
         0, 1, 0, 0, -1, -1, 0, {9, 10, 12}},
        {"a deadly wall stops another chara", {".X"}, 364.7, 320, 20, 30, 1, 1, 0, 1, 0, 0, kCollideX, 332.7,
         320, 0, 1, 0, 0, -1, -1, 0, {9, 10, 12}},
        {"a deadly wall kills the hero", {".X"}, 364.7, 320, 20, 30, 1, 1, 0, 0, 0, 0, kCollideX, 364.7, 320, 0,
         0, 0, 0, -1, -1, 2, {}},
        {"a flyer of collision mode 2 dies on a solid wall", {".#"}, 364.7, 320, 20, 30, 1, 1, 0, 1, 3, 0,
         kCollideX, 364.7, 320, 0, 0, 0, 0, -1, -1, 2, {}},
        {"a flyer through blocks is never tested", {"##"}, 330, 320, 20, 30, 1, 1, 1, 1, 1, 0, kCollideX, 330,
         320, 0, 0, 0, 0, -1, -1, 0, {}},
        {"a falling chara lands on the block line", {"..", "##"}, 340, 323, 20, 30, 1, 0, 1, 1, 0, 0, kCollideY,
         340, 322, 0, 0, 0, 1, 10, 11, 0, {9, 13, 15}},
        {"the hero standing on deadly over solid is killed", {"..", "X#"}, 340, 323, 20, 30, 1, 0, 1, 0, 0, 0,
         kCollideY, 340, 323, 0, 0, 0, 0, 10, 11, 2, {}},
        {"rising with the switch off passes the floor", {"..", "##"}, 340, 323, 20, 30, 1, 0, -1, 1, 0, 0,
         kCollideY, 340, 323, 0, 0, 0, 0, 10, 11, 0, {}},
        {"rising with the switch on lands", {"..", "##"}, 340, 323, 20, 30, 1, 0, -1, 1, 0, 1, kCollideY, 340,
         322, 0, 0, 0, 1, 10, 11, 0, {9, 13, 15}},
        {"a ceiling stops a rising chara", {"##", ".."}, 340, 350, 20, 30, 1, 0, -1, 1, 0, 0, kCollideY, 340,
         352, 0, 0, 1, 0, -1, -1, 0, {9, 13, 14}},
        {"both sides: a rising chara skips the ceiling", {"##", "..", "##"}, 340, 340, 20, 60, 1, 0, -1, 1, 0, 0,
         kCollideYBoth, 340, 340, 0, 0, 0, 0, -2, -2, 0, {}},
        {"both sides: floor, then ceiling", {"##", "..", "##"}, 340, 340, 20, 60, 1, 0, 0, 1, 0, 0,
         kCollideYBoth, 340, 352, 0, 0, 1, 1, 10, 12, 0, {9, 13, 14, 15}},   // landing, then the ceiling
        {"scale 2 probes the wall at three points", {"..", "#.", ".."}, 330, 321, 16, 32, 2, -1, 0, 1, 0, 0,
         kCollideX, 352, 321, 1, 0, 0, 0, -1, -1, 0, {9, 10, 11}},
    };
    for (const CollisionCase& c : cases) {
        cBlockStage stage;
        cBlockStage::DrawBlocks(c.grid);
        // The landing switch is global, so each case sets it before the collision runs; only with
        // it on does a rising chara land.
        g_SystemData.m_bLandingSwitch = c.landWhileRising;
        cStageChara chara;
        qbtest::PlaceInRunningStage(chara);
        cBlockStage::SetUpChara(chara, c.x, c.y, c.width, c.height, c.kind, c.moveType, c.scale);
        chara.SetVelocityX(c.vx);
        chara.SetVelocityY(c.vy);
        // A nonzero horizontal inertia lets the check below see a side contact clear it to 0.
        chara.SetInertia(2, chara.InertiaY());
        // The floor cell starts empty, so a non-null one afterwards can only come from the
        // collision call.
        chara.SetFloorCell(nullptr);
        int result = -1;
        switch (c.call) {
        case kCollideX: result = stage.Scene().CollideX(chara); break;
        case kCollideY: result = stage.Scene().CollideY(chara); break;
        case kCollideYBoth: result = stage.Scene().CollideYBoth(chara); break;
        }
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_DOUBLE_EQ(chara.m_dX, c.expectX) << c.name;
        EXPECT_DOUBLE_EQ(chara.m_dY, c.expectY) << c.name;
        // The right edge must follow the pushed x: after the first case 352 + 20 x 1 - 1 = 371.
        EXPECT_DOUBLE_EQ(chara.m_dRight, c.expectX + c.width * c.scale - 1) << c.name;
        EXPECT_EQ(chara.ContactLeft(), c.left) << c.name;
        EXPECT_EQ(chara.ContactRight(), c.right) << c.name;
        EXPECT_EQ(chara.ContactUp(), c.up) << c.name;
        EXPECT_EQ(chara.ContactDown(), c.down) << c.name;
        if (c.floorColumn >= 0) {
            EXPECT_EQ(chara.FloorCell(), &cBlockStage::CellAt(c.floorColumn, c.floorRow)) << c.name;
        } else if (c.floorColumn == -1) {
            EXPECT_EQ(chara.FloorCell(), nullptr) << c.name;
        }
        if (c.left || c.right) {
            EXPECT_EQ(chara.InertiaX(), 0) << c.name;
        }
        EXPECT_EQ(cBlockStage::StartedTriggers(chara), c.triggers) << c.name;
    }
}

TEST(BlockCollision, LineProbesPreferHigherModesThenTheMiddleOrTheTop)
{
    cBlockStage stage;
    cStageChara chara;
    qbtest::PlaceInRunningStage(chara);
    // Scale 2 with 16 x 32 unscaled: points 15 apart across, 31 apart down.
    cBlockStage::SetUpChara(chara, 330, 330, 16, 32, 1, 0, 2);
    cPlayScene& scene = stage.Scene();
    struct Case {
        const char* name;
        std::initializer_list<const char*> grid;
        int x1, y1, x2, y2;
        int column, row;
    } cases[] = {
        // Horizontal points 330, 345, 360 (columns 10, 10, 11), middle (330 + 361) >> 1 = 345.
        {"equal modes: nearest the middle", {"##"}, 330, 330, 361, 330, 10, 10},
        {"equal passable modes: nearest the middle", {".."}, 330, 330, 361, 330, 10, 10},
        {"a higher mode wins over the middle", {".#"}, 330, 330, 361, 330, 11, 10},
        {"deadly wins over solid", {"#X"}, 330, 330, 361, 330, 11, 10},
        // Vertical points 321, 352, 383 (rows 10, 11, 11); 384 is not probed.
        {"equal modes: the topmost", {"#", "#", "#"}, 330, 321, 330, 384, 10, 10},
        {"the last point stops short of the far edge", {".", ".", "#"}, 330, 321, 330, 384, 10, 10},
        {"a higher mode lower down wins", {".", "#", "."}, 330, 321, 330, 384, 10, 11},
        {"neither line: cell 0", {"#"}, 330, 321, 340, 384, -1, -1},
    };
    for (const Case& c : cases) {
        // Rebuilding the grid before each draw starts every case from the same grid, so blocks
        // from an earlier case don't carry over.
        g_BlockGrid.Build(cBlockStage::kWidth, cBlockStage::kHeight);
        cBlockStage::DrawBlocks(c.grid);
        // Column -1 marks the diagonal case, where FindBlockOnLine reads neither a horizontal nor
        // a vertical line and gives cell 0.
        const int expected = (c.column < 0) ? 0 : cBlockStage::Cell(c.column, c.row);
        EXPECT_EQ(scene.FindBlockOnLine(chara, c.x1, c.y1, c.x2, c.y2), expected) << c.name;
    }
}

TEST(BlockCollision, FloorProbeSpreadsItsPointsAndEndsOnTheRightEdge)
{
    cBlockStage stage;
    cStageChara chara;
    qbtest::PlaceInRunningStage(chara);
    // Scale 3: five points over a width of 60, step 15: 330, 345, 360, 375 and the right edge 389.
    cBlockStage::SetUpChara(chara, 330, 300, 20, 10, 0, 0, 3);
    ASSERT_DOUBLE_EQ(chara.m_dRight, 389);
    // The bottom is 300 + 10 x 3 - 1 = 329, and 329 >> 5 = 10, so the probe reads block row 10,
    // where DrawBlocks puts its first row.
    ASSERT_EQ(TruncToInt(chara.m_dBottom) >> 5, 10);
    cBlockStage::DrawBlocks({"..#"});   // column 12 holds only the right edge 389
    EXPECT_EQ(stage.Scene().FindFloorBlock(chara), cBlockStage::Cell(12, 10));
    cBlockStage::DrawBlocks({"#.#"});   // equal modes: 345 is the solid point nearest the middle 359
    EXPECT_EQ(stage.Scene().FindFloorBlock(chara), cBlockStage::Cell(10, 10));
}

TEST(BlockCollision, FloorProbeOfAScaleBelowOneReturnsCellZeroInsteadOfDividingByZero)
{
    cBlockStage stage;
    cStageChara chara;
    qbtest::PlaceInRunningStage(chara);
    // Scale 0 leaves zero width to spread the floor points over; the probe must return 0 rather
    // than divide by it.
    cBlockStage::SetUpChara(chara, 330, 300, 20, 10, 0, 0, 0);
    cBlockStage::DrawBlocks({"##"});
    EXPECT_EQ(stage.Scene().FindFloorBlock(chara), 0);
}

TEST(BlockCollision, AirborneSubStepsBeyondTheThresholdSetTheFallingFlag)
{
    cBlockStage stage(2);   // b = 2: the threshold is 16 sub-steps
    cStageChara walker;
    qbtest::PlaceInRunningStage(walker);
    cBlockStage::SetUpChara(walker, 330, 330, 20, 30, 1);
    // With no blocks beneath, every probe is a sub-step in the air; fifteen stay one short of the
    // threshold.
    for (int i = 1; i <= 15; ++i) stage.Scene().ProbeDown(walker);
    EXPECT_EQ(walker.Airborne(), 15);
    EXPECT_EQ(walker.Falling(), 0);
    stage.Scene().ProbeDown(walker);
    EXPECT_EQ(walker.Falling(), 1);

    for (int riding : {1, 0}) {
        cHero hero;
        qbtest::PlaceInRunningStage(hero);
        cBlockStage::SetUpChara(hero, 330, 330, 20, 30, 0);
        // A mounted hero never gets the falling flag, while a hero on foot gets it together with
        // m_bJumpReady set again.
        if (riding) hero.Mount();
        hero.m_bJumpReady = 0;
        for (int i = 0; i < 16; ++i) stage.Scene().ProbeDown(hero);
        EXPECT_EQ(hero.Falling(), riding ? 0 : 1) << riding;
        EXPECT_EQ(hero.m_bJumpReady, riding ? 0 : 1) << riding;
    }

    // Landing clears both.
    cBlockStage::DrawBlocks({"##"}, 10, 11);
    // The blocks lie at column 10, row 11, from pixel y 352, so the walker at y 340 with height 30
    // reaches into them with its bottom at 369.
    walker.m_dY = 340;
    walker.ClampY(2);
    walker.SetVelocityY(1);
    stage.Scene().ProbeDown(walker);
    EXPECT_EQ(walker.Falling(), 0);
    EXPECT_EQ(walker.Airborne(), 0);
}

TEST(BlockCollision, ScreenBottomPushKillsAWalkingPlayerOnly)
{
    cBlockStage stage;
    // With automatic vertical scrolling at 320 the screen ends at 320 + 480 = 800, while a hero at
    // y 790 with height 30 reaches 819, below it.
    stage.Scene().ScrollY().m_bAuto = 1;
    stage.Scene().ScrollY().m_dPos = 320;
    for (int flying : {0, 1}) {
        cHero hero;
        qbtest::PlaceInRunningStage(hero);
        cBlockStage::SetUpChara(hero, 400, 790, 20, 30, 0, flying ? 2 : 0);
        hero.m_nDrawOffsetY = 2;
        // Both the walker and the flyer (move type 2) are pushed up and touch down, but only the
        // walker's result is 2, its death.
        EXPECT_EQ(stage.Scene().ClampToScreenY(hero, stage.Scene().ScrollY()), flying ? 0 : 2) << flying;
        EXPECT_EQ(hero.ContactDown(), 1) << flying;
        // The pushed y is 769, leaving the bottom edge at 798, inside the screen.
        EXPECT_DOUBLE_EQ(hero.m_dY, 320 + 480 - 30 - 1) << flying;
    }
}
