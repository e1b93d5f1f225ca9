/*
 * Tests of the hero on a block stage: its spawn sizes, self-targeting, falling and landing, jumps,
 * riding, the camera, its screen rectangle, speed blocks and the order of its box overlays. Each
 * test builds a cBlockStage, spawns the hero through SpawnHero or Spawn, then drives it step by
 * step with FallStep or MoveX and CollideX. After each step it checks the hero against a reference
 * that the test computes itself, so a failure names the first frame that differs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/condition_data.h"
#include "data/role_accessors.h"
#include "flow/expression.h"
#include "objects/hero.h"
#include "shell/game_arithmetic.h"
#include "shell/input.h"
#include "tests/play/block_stage.h"

namespace {

// The hero's jump start speed for a height in pixels, from the jump's rule: the root of
// (8h + g) g for the stage's gravity per sub-step, lowered for the hero by the base gravity.
double ReferenceJumpSpeed(double height, int steps, double baseGravity)
{
    // The gravity of one sub-step is the base gravity divided by the square of the step count: one
    // step at 0.4 gives g = 0.4.
    const double g = baseGravity / (static_cast<double>(steps) * steps);
    // Upward speed is negative. For h = 32, g = 0.4: sqrt(256.4 * 0.4) ≈ 10.127, (-0.4 - 10.127) *
    // 0.5 ≈ -5.264, times 0.98 ≈ -5.158.
    return (-g - std::sqrt((8 * height + g) * g)) * 0.5 * (0.99 - baseGravity * 0.025);
}


// A hero of the stage's default walking bounds (16 x 24, bottom-aligned) spawned at block
// (column, row), margins excluded.
void SpawnHero(cHero& hero, int column, int row)
{
    // A fresh placement, so that only the operator and the facing set below differ from the
    // defaults.
    cCharaData placement;
    placement.Reset();
    placement.m_nOperator = 0;
    placement.m_nFacing = 1;
    hero.Spawn(*g_lpPlayScene.load(), 1, placement, 0, 0);
    // The hero is placed by block after the spawn, so the spawn's own position does not count.
    hero.PlaceAtBlock(column, row);
}

// One sub-step of the hero's vertical motion as the play frame runs it.
void FallStep(cPlayScene& scene, cHero& hero)
{
    // The same order as the play frame: contacts are cleared, gravity is added, the hero moves,
    // and then the collision pushes it back and sets this step's contacts.
    hero.ClearContactFlags();
    hero.ApplyGravity(CurrentStageSpeed(g_StageData).dGravity);
    hero.MoveY();
    scene.CollideY(hero);
}

}  // namespace

// A giant scale of 0 is stored as 1. The 16 x 24 bounds in a 32 cell give draw offsets of (32 -
// 16) / 2 = 8 and 32 - 24 = 8.
TEST(Hero, SpawnsWithTheStageBoundsAndAScaleOfAtLeastOne)
{
    cBlockStage stage;
    cHero hero;
    cCharaData placement;
    placement.Reset();
    placement.m_nGiantScale = 0;
    hero.Spawn(*g_lpPlayScene.load(), 1, placement, 0, 0);
    EXPECT_EQ(CharaStoredScale(hero.m_Def), 1);
    EXPECT_EQ(hero.m_nWidth, 16);
    EXPECT_EQ(hero.m_nHeight, 24);
    EXPECT_EQ(hero.m_nDrawOffsetX, 8);
    EXPECT_EQ(hero.m_nDrawOffsetY, 8);
    EXPECT_EQ(hero.m_bJumpReady, 1);
    EXPECT_DOUBLE_EQ(hero.m_dBlockEffectBase, 4.0);
}

TEST(Hero, ContactRangeTwoTakesTheStagesBoxOfThePlayersShots)
{
    cBlockStage stage;
    // The four shot boxes of their own sizes: the first is the one of the player's shots.
    g_StageData.m_nShotBox1W = 10;
    g_StageData.m_nShotBox1H = 12;
    g_StageData.m_nShotBox2W = 14;
    g_StageData.m_nShotBox2H = 6;
    g_StageData.m_nShotBox3W = 20;
    g_StageData.m_nShotBox3H = 8;
    cHero hero;
    cCharaData placement;
    placement.Reset();
    placement.m_nContactRange = 2;
    hero.Spawn(*g_lpPlayScene.load(), 1, placement, 0, 0);
    // Centred in the cell drawn 8 dots in: 16 - 8 - 5 and 16 - 8 - 6.
    const HITBOX& b = hero.m_BodyBox;
    EXPECT_EQ((std::vector<int>{b.nOffsetX, b.nOffsetY, b.nWidth, b.nHeight}), (std::vector<int>{3, 2, 10, 12}));
}

TEST(Hero, PlayerOneIsItsOwnTargetSoItsFlowsCanUseTheTarget)
{
    cBlockStage stage;
    // Player must hold one hero, so that player 1 exists for the target to point at.
    Player.assign(1, cHero{});
    cHero& hero = Player.At(0);
    SpawnHero(hero, 1, 1);
    // Spawning a second time must not add a second link to itself: the count below stays 1.
    SpawnHero(hero, 2, 1);   // a retry spawns it again
    EXPECT_EQ(hero.Target(), &hero);
    EXPECT_EQ(std::count(hero.TargetedBy().begin(), hero.TargetedBy().end(), &hero), 1);

    hero.SetHp(7);
    // The error flag is cleared first, so a failed lookup of tg during the evaluation shows up.
    g_bCodeError = 0;
    // HP 7 read through the target, plus 1, gives 8.
    EXPECT_EQ(EvalExpression("tg.hp + 1", hero, stage.Scene()), 8);
    EXPECT_EQ(g_bCodeError, 0);

    // Any other hero aims at player 1 as every chara does.
    cHero other;
    SpawnHero(other, 3, 1);
    EXPECT_EQ(other.Target(), &hero);
}

TEST(Hero, FallsFrameByFrameAndLandsOnTheBlockLineOnce)
{
    cBlockStage stage;
    // Five blocks from column 10 in row 16, under the hero's column 11.
    cBlockStage::DrawBlocks({"#####"}, 10, 16);
    cHero hero;
    SpawnHero(hero, 1, 1);   // block (11, 11): the floor is five rows below
    cBlockStage::WatchBlockTriggers(hero);
    double y = hero.m_dY;
    double vy = 0;
    bool landed = false;
    // The reference fall adds 0.4 per frame, capped at 6.
    for (int frame = 1; frame <= 40 && !landed; ++frame) {
        vy += 0.4;
        if (vy > 6) vy = 6;
        y += vy;
        // The hero is 24 high, so its bottom pixel is at y + 23; the hero lands once that pixel is
        // in row 16 (pixels 512 to 543).
        if ((TruncToInt(y + 23) >> 5) == 16) {
            // The hero is pulled up so that its bottom is at 511. For example, trunc(y + 23) = 515
            // gives 515 % 32 = 3, so y goes up by 4.
            y -= TruncToInt(y + 23) % 32 + 1;
            landed = true;
        }
        FallStep(stage.Scene(), hero);
        ASSERT_DOUBLE_EQ(hero.m_dY, y) << frame;
        // Block triggers 9, 13 and 15 must start only in the landing frame and never before it.
        EXPECT_EQ(cBlockStage::StartedTriggers(hero), landed ? std::vector<int>({9, 13, 15}) : std::vector<int>()) << frame;
    }
    ASSERT_TRUE(landed);
    EXPECT_DOUBLE_EQ(hero.m_dBottom, 16 * 32 - 1);
    EXPECT_EQ(hero.ContactDown(), 1);
    EXPECT_EQ(hero.VY(), 0);
    EXPECT_EQ(hero.FloorCell(), &cBlockStage::CellAt(11, 16));
}

TEST(Hero, JumpHeightFollowsTheKeyAndIsCutOnceOnAnEarlyRelease)
{
    struct Case {
        int mode;
        int heldFrames;   // mode 1: frames the key is held
    } cases[] = {{0, 0}, {1, 3}};
    for (const Case& c : cases) {
        cBlockStage stage;
        cBlockStage::DrawBlocks({"#####"}, 10, 16);
        cHero hero;
        SpawnHero(hero, 1, 5);   // just above row 16
        // The hero settles onto the floor first, so the jump starts from the ground.
        for (int i = 0; i < 5 && hero.ContactDown() == 0; ++i) FallStep(stage.Scene(), hero);
        ASSERT_EQ(hero.ContactDown(), 1);

        cCommandData command;
        command.m_Params.assign(5, 0);
        command.m_Params[0] = c.mode;
        // This parameter and the argument 2 below must both yield the speed for a 32-pixel height
        // at one sub-step and base gravity 0.4.
        command.m_Params[2] = 2;
        cFlowCommandEntry entry;
        entry.Bind(&command);
        entry.m_nDuration = 8;
        entry.m_dSpeed = JumpSpeedForHeightHbl(2, 0, CurrentStageSpeed(g_StageData));
        const double v0 = ReferenceJumpSpeed(32, 1, 0.4);
        ASSERT_DOUBLE_EQ(entry.m_dSpeed, v0);

        cKeyConditionData condition;
        condition.Init();
        condition.m_Keys[11] = 1;   // button 1 held
        cRunningFlow flow;
        flow.m_KeyConditions.push_back(&condition);
        cInput& input = g_lpPlayScene.load()->PlayerOneInput();
        // The key histories are reset, so presses from earlier cases do not count.
        input.ResetKeyHistories();

        double y = hero.m_dY;
        double vy = 0;
        for (int frame = 1; frame <= 12; ++frame) {
            input.m_ButtonKeyLog[1][0].nPressed = (frame <= c.heldFrames) ? 1 : 0;
            // The handled flag is cleared each frame so that StartJump acts again in every frame.
            hero.m_bJumpHandled = 0;
            hero.StartJump(entry, c.mode == 1 ? &flow : nullptr, g_lpPlayScene.load()->Inputs());
            if (frame == 1) vy = v0;
            // The cut happens once, in the first frame after release and only while the hero is
            // still rising. With 3 held frames: v0 + 3 * 0.4 ≈ -3.958, times 0.3 ≈ -1.187.
            if (c.mode == 1 && frame == c.heldFrames + 1 && vy < 0) vy *= 0.3;
            vy += 0.4;
            y += vy;
            FallStep(stage.Scene(), hero);
            ASSERT_DOUBLE_EQ(hero.m_dY, y) << "mode " << c.mode << " frame " << frame;
            if (c.mode == 1 && frame == c.heldFrames + 1) {
                EXPECT_EQ(hero.JumpUsed(), 1);
            }
        }
    }
}

TEST(Hero, ARidingHeroJumpsOnlyInTheLastSubStepAndAFiftiethHigher)
{
    // Built with 2, and stepped below as sub-steps 1 and 2.
    cBlockStage stage(2);
    cHero hero;
    SpawnHero(hero, 1, 5);
    hero.Mount();
    hero.Land(false);
    cCommandData command;
    command.m_Params.assign(5, 0);
    cFlowCommandEntry entry;
    entry.Bind(&command);
    entry.m_nDuration = 16;
    entry.m_dSpeed = -3;
    hero.SetVelocityY(0);
    // In sub-step 1 the call must do nothing: the speed stays 0, the hero still rides and the
    // entry has not started.
    stage.Scene().BeginSubStep(1);
    hero.StartJump(entry, nullptr, g_lpPlayScene.load()->Inputs());
    EXPECT_EQ(hero.VY(), 0);
    EXPECT_EQ(hero.Riding(), 1);
    EXPECT_EQ(entry.m_bStarted, 0);
    // The handled flag and the hold are reset so that the second call is not blocked by the first.
    hero.m_bJumpHandled = 0;
    hero.m_nJumpHold = 0;
    stage.Scene().BeginSubStep(2);
    hero.StartJump(entry, nullptr, g_lpPlayScene.load()->Inputs());
    // -3 times 1.02 as a float, widened to double, since an exact comparison is used.
    EXPECT_EQ(hero.VY(), -3 * 1.0199999809265137);
    EXPECT_EQ(hero.Riding(), 0);
    EXPECT_EQ(entry.m_bStarted, 1);
}

TEST(Hero, CameraFollowsUntilTheRightScrollLimitThenTheHeroWalksOn)
{
    cBlockStage stage;
    cHero hero;
    SpawnHero(hero, 26, 5);   // x = (36 * 32) + 8 + 0.5
    cScrollAxis& axis = stage.Scene().ScrollX();
    double x = hero.m_dX;
    ASSERT_DOUBLE_EQ(x, 1160.5);
    bool stopped = false;
    for (int frame = 1; frame <= 120; ++frame) {
        x += 4;
        // The reference hero stops at the stage's right edge: its 16-pixel body ends at pixel
        // 1599.
        if (x + 16 - 1 >= 1600) x = 1600 - 16;
        // The camera keeps the hero's centre at 320. After the first step: 1164.5 - 312 = 852.5,
        // clamped to between 320 and 1600 - 640 = 960.
        double camera = x - (320 - 16 / 2);
        if (camera < 320) camera = 320;
        else if (camera + 640 >= 1600) camera = 1600 - 640;
        hero.SetVelocityX(4);
        hero.MoveX();
        stage.Scene().CollideX(hero);
        ASSERT_DOUBLE_EQ(axis.m_dPos, camera) << frame;
        ASSERT_DOUBLE_EQ(hero.m_dX, x) << frame;
        if (camera == 960) stopped = true;
    }
    EXPECT_TRUE(stopped);
    // The hero ends at x 1584 with its right edge at 1599, and the camera stops at 960, so 1599 -
    // 960 = 639.
    EXPECT_DOUBLE_EQ(hero.m_dRight - axis.m_dPos, 639);   // at the screen's right side
}

TEST(Hero, ScreenRectangleTruncatesApartOnAnAutoScrollingAxis)
{
    cBlockStage stage;
    cHero hero;
    SpawnHero(hero, 1, 1);
    hero.m_dX = 100.2;
    hero.m_dY = 100.2;
    stage.Scene().ScrollX().m_dPos = 50.5;
    stage.Scene().ScrollY().m_dPos = 50.5;
    hero.UpdateScreenRect();
    EXPECT_EQ(hero.m_ScreenRect.left, 41);   // trunc(100.2 - 50.5 - 8)
    EXPECT_EQ(hero.m_ScreenRect.top, 41);
    stage.Scene().ScrollX().m_bAuto = 1;
    stage.Scene().ScrollY().m_bAuto = 1;
    hero.UpdateScreenRect();
    // Each value is truncated apart: 100 - 50 - 8 = 42. The right edge is 42 + 31 for the 32-pixel
    // cell.
    EXPECT_EQ(hero.m_ScreenRect.left, 42);   // 100 - 50 - 8
    EXPECT_EQ(hero.m_ScreenRect.right, 73);
    EXPECT_EQ(hero.m_ScreenRect.top, 42);
}

TEST(Hero, ASpeedBlockActsOnTheInertiaOnly)
{
    cBlockStage stage;
    cHero hero;
    SpawnHero(hero, 1, 1);
    // Base 4 over one sub-step, per 60th of a second, times (value - 1). For 1.5 this gives 4 / 60
    // * 0.5 ≈ 0.0333, added in the direction of the inertia.
    const double a = 4.0 / 1 * 0.016666666666666666 * (1.5 - 1);
    struct Case {
        double inertia, value, expect;
    } cases[] = {
        {2, 1.5, 2 + a},
        {-2, 1.5, -2 - a},
        {0.01, 0, 0},     // slowed past zero: stops
        {-0.01, 0, 0},
    };
    for (const Case& c : cases) {
        hero.m_dX = 400;
        hero.SetVelocityX(0);
        // Pushed by a movement with inertia: no deceleration in this update.
        hero.SetInertia(0, 0);
        hero.PushInertia(c.inertia, 0, 1, 1e9);
        hero.m_nBlockEffectKind = 3;
        hero.m_nBlockEffectSteps = 5;
        hero.m_dBlockEffectValue = c.value;
        hero.MoveX();
        EXPECT_DOUBLE_EQ(hero.InertiaX(), c.expect) << c.inertia << " " << c.value;
        EXPECT_DOUBLE_EQ(hero.m_dX, 400 + c.expect) << c.inertia << " " << c.value;
    }
}

TEST(Hero, OverlaysAreOrderedByAreaLargestFirstKeepingTheOrderOfEqualAreas)
{
    cBlockStage stage;
    // The areas are 1024 for the bounds (kind 0), 560 for the item box (2), 256 for the body box
    // (1) and 576 for the shot box (3), so the order is 0, 3, 2, 1.
    g_StageData.m_nHeroBodyW = 32;   // bounds
    g_StageData.m_nHeroBodyH = 32;
    g_StageData.m_nHeroBox4W = 20;   // item box
    g_StageData.m_nHeroBox4H = 28;
    g_StageData.m_nHeroBox2W = 16;   // body box
    g_StageData.m_nHeroBox2H = 16;
    g_StageData.m_nHeroBox3W = 24;   // shot box
    g_StageData.m_nHeroBox3H = 24;
    g_StageData.m_nHeroBox3Color = 2;
    cHero hero;
    SpawnHero(hero, 1, 1);
    std::vector<int> kinds;
    for (const HEROOVERLAY& overlay : hero.m_Overlays) kinds.push_back(overlay.nKind);
    EXPECT_EQ(kinds, (std::vector<int>{0, 3, 2, 1}));
    // Colour 2 becomes entry 216, and the shot box is second in the list.
    EXPECT_EQ(hero.m_Overlays[1].nColor, 216);

    // The item box and the body box now both measure 256. After SetMoveType rebuilds the list, the
    // item box must still come before the body box.
    g_StageData.m_nHeroBox4W = 16;   // the item box now as large as the body box
    g_StageData.m_nHeroBox4H = 16;
    hero.SetMoveType(0, 1);
    kinds.clear();
    for (const HEROOVERLAY& overlay : hero.m_Overlays) kinds.push_back(overlay.nKind);
    EXPECT_EQ(kinds, (std::vector<int>{0, 3, 2, 1}));
}
