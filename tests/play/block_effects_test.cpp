/*
 * Tests the play scene's per-sub-step block effects and block items on a hero standing on one
 * solid block. Each case builds a fresh EffectStand (a block stage at a given sub-step count with
 * player one grounded on cell (12, 12)), writes the effect or item fields into that cell, then
 * calls ApplyBlockEffect or ApplyBlockItemEffect once per sub-step and records the hero's
 * velocity, inertia and flags. Sound requests logged by cRequestLog show when a spring fired or an
 * item was given. The last test checks that Spawn clears the effect and cool-down state those
 * calls leave on the hero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/stage_data.h"
#include "objects/hero.h"
#include "shell/input.h"
#include "tests/play/block_stage.h"

namespace {

using qbtest::cRequestLog;

// Player 1 standing on block (12, 12), which carries the effect.
struct EffectStand {
    // `stage` is declared before `hero`, so it is built first and AddPlayerOne can hand back a
    // hero that already lives in it; swapping the two members would bind the reference through an
    // unbuilt stage.
    explicit EffectStand(int subSteps) : stage(subSteps), hero(stage.AddPlayerOne())
    {
        // A single '#' makes only cell (12, 12) solid, with image number 1, so every effect field
        // the tests set lands on the hero's floor.
        cBlockStage::DrawBlocks({"#"}, 12, 12);
        // Standing on the cell, remembering it as the floor and landing, in that order, leaves the
        // hero grounded on this block before any test sets its effect fields.
        hero.StandOnCell(&cBlockStage::CellAt(12, 12));
        hero.RememberFloorCell();
        hero.Land(false);
    }
    cBlockCell& Cell() { return cBlockStage::CellAt(12, 12); }

    cBlockStage stage;
    cHero& hero;
};

// The number of sub-steps a case runs is the length of vxAfter, which may be longer than subSteps
// so that the table also shows what happens once an effect runs out. hitMode 0 stands for a block
// whose conditions fail.
struct EffectCase {
    const char* name;
    int subSteps;
    int kind, value, hitMode, flying;
    double vx, inertiaX, vy;      // velocity x and inertia x are set afresh before every sub-step
    std::vector<double> vxAfter;  // after each sub-step
    std::vector<double> vyAfter;
    std::vector<double> inertiaAfter;
};

}  // namespace

// Each sub-step starts from the same velocity x, as the hero's update gives it; velocity y
// carries over, so the nudge at the end of an effect shows.
TEST(BlockEffects, ActFromTheirFirstSubStepForOneFrameAsTheTableSays)
{
    // First row traced: at 2 sub-steps, conveyor right (kind 5, value 10) sets velocity x to 0 +
    // 0.5 in each call and inertia to 0. After the second call the effect ends and velocity y is
    // nudged from 0 to 1. The third call starts it again. With 4 sub-steps the step is 0.25 and
    // the nudge comes after the fourth call.
    const EffectCase cases[] = {
        {"a conveyor right at b = 2 adds 0.5 twice, then starts again", 2, 5, 10, 1, 0, 0, -1, 0,
         {0.5, 0.5, 0.5}, {0, 1, 1}, {0, 0, 0}},
        {"a conveyor right keeps a positive inertia", 1, 5, 10, 1, 0, 0, 2, 0, {1, 1}, {1, 2}, {2, 2}},
        {"a conveyor left at b = 1 takes 1 every sub-step", 1, 4, 10, 1, 0, 1, 2, 0, {0, 0}, {1, 2}, {0, 0}},
        {"a conveyor left at b = 4 takes 0.25", 4, 4, 10, 1, 0, 0, -2, 0, {-0.25, -0.25, -0.25, -0.25, -0.25},
         {0, 0, 0, 1, 1}, {-2, -2, -2, -2, -2}},
        {"a speed block of 50 halves velocity x in every sub-step", 4, 3, 50, 1, 0, 2, 0, 0, {1, 1, 1, 1, 1},
         {0, 0, 0, 1, 1}, {0, 0, 0, 0, 0}},
        {"rising at the end of an effect is not nudged", 2, 3, 200, 1, 0, 1, 0, -3, {2, 2}, {-3, -3}, {0, 0}},
        {"a block whose conditions fail does nothing", 2, 5, 10, 0, 0, 0, -1, 0, {0, 0}, {0, 0}, {-1, -1}},
        {"a flying hero is never affected", 2, 5, 10, 1, 1, 0, -1, 0, {0, 0}, {0, 0}, {-1, -1}},
        {"a kind outside 1 to 5 does nothing", 1, 6, 10, 1, 0, 0, -1, 0, {0, 0}, {0, 0}, {-1, -1}},
        {"a kind byte of 0xFF is -1 and does nothing", 1, 255, 10, 1, 0, 0, -1, 0, {0}, {0}, {-1}},
    };
    // A fresh stand per case, so a case does not begin with the running effect or velocity that an
    // earlier case left behind.
    for (const EffectCase& c : cases) {
        EffectStand stand(c.subSteps);
        stand.Cell().m_nEffect = static_cast<BYTE>(c.kind);
        stand.Cell().m_nEffectValue = c.value;
        stand.Cell().m_nHitMode = c.hitMode;
        cHero& hero = stand.hero;
        hero.SetFlying(c.flying);
        hero.SetVelocityY(c.vy);
        std::vector<double> vx;
        std::vector<double> vy;
        std::vector<double> inertia;
        // Before each call, velocity x and inertia x are reset to the case's values and inertia y
        // is kept, as the hero's own update would do. Velocity y is set once, so any nudge carries
        // over into the next calls.
        for (std::size_t step = 0; step < c.vxAfter.size(); ++step) {
            hero.SetVelocityX(c.vx);
            hero.SetInertia(c.inertiaX, hero.InertiaY());
            EXPECT_EQ(stand.stage.Scene().ApplyBlockEffect(hero), 0) << c.name;
            vx.push_back(hero.VX());
            vy.push_back(hero.VY());
            inertia.push_back(hero.InertiaX());
        }
        EXPECT_EQ(vx, c.vxAfter) << c.name;
        EXPECT_EQ(vy, c.vyAfter) << c.name;
        EXPECT_EQ(inertia, c.inertiaAfter) << c.name;
    }
}

// The same spring for 1, 2 and 4 sub-steps: the jump speed, hold and single sound must not depend
// on the sub-step count.
TEST(BlockEffects, ASpringJumpsItsHeightOnceWithItsSound)
{
    for (int subSteps : {1, 2, 4}) {
        EffectStand stand(subSteps);
        stand.Cell().m_nEffect = 1;
        stand.Cell().m_nEffectValue = 0x104;   // the low byte: 4 half-blocks
        cHero& hero = stand.hero;
        cRequestLog requests;
        ASSERT_EQ(stand.stage.Scene().ApplyBlockEffect(hero), 0);
        // The expected jump comes from the same speed helpers for a height of 4 half-blocks, so
        // the test follows the current stage speed rather than fixed numbers.
        const STAGESPEED speed = CurrentStageSpeed(g_StageData);
        const double jump = JumpSpeedForHeightHbl(4, 0, speed);
        EXPECT_LT(jump, 0) << subSteps;
        EXPECT_DOUBLE_EQ(hero.VY(), jump) << subSteps;
        EXPECT_EQ(hero.m_nJumpHold, StepsToApex(jump, speed)) << subSteps;
        EXPECT_EQ(hero.JumpUsed(), 1);
        EXPECT_EQ(hero.JumpRise(), 1);
        EXPECT_EQ(hero.m_bJumpReady, 0);
        EXPECT_EQ(cRequestLog::s_Sounds, std::vector<int>{10}) << subSteps;
        // In the air the next sub-step finds no floor.
        hero.SetFloorCell(nullptr);
        stand.stage.Scene().ApplyBlockEffect(hero);
        EXPECT_EQ(cRequestLog::s_Sounds.size(), 1u) << subSteps;
    }
}

// Each case starts with the no-jump flag set. Only a start of an effect changes it: kind 2 keeps
// it at 1, and any other kind, a plain block included, clears it. A failed block or an effect
// already running leaves it as it was.
TEST(BlockEffects, KindTwoSetsTheNoJumpFlagAndEveryOtherStartClearsIt)
{
    struct Case {
        int kind, hitMode, running;
        int noJump;
    } cases[] = {
        {2, 1, 0, 1},
        {3, 1, 0, 0},
        {0, 1, 0, 0},   // a plain block ends it too
        {0, 0, 0, 1},   // a block whose conditions fail starts nothing
        {0, 1, 1, 1},   // while an effect runs, nothing starts
    };
    for (const Case& c : cases) {
        EffectStand stand(2);
        stand.Cell().m_nEffect = static_cast<BYTE>(c.kind);
        stand.Cell().m_nHitMode = c.hitMode;
        stand.hero.m_bNoJump = 1;
        stand.hero.m_nBlockEffectSteps = c.running;
        stand.stage.Scene().ApplyBlockEffect(stand.hero);
        EXPECT_EQ(stand.hero.m_bNoJump, c.noJump) << c.kind << " " << c.hitMode << " " << c.running;
    }
}

namespace {

// An item in the common palette whose pickup plays database sound 3 (request 19).
void PutBlockItem(EffectStand& stand, int picture = 1)
{
    // The item is Reset first so that only the picture and sound differ from the defaults.
    // Clearing the palette makes index 0 this item, which the cell then points at.
    cItemData item;
    item.Reset();
    item.m_nImageNumber = static_cast<std::int16_t>(picture);
    item.m_nSound = 3;
    g_CommonPalette.m_Items.clear();
    g_CommonPalette.m_Items.push_back(item);
    stand.Cell().m_nItemSource = 1;
    stand.Cell().m_nItemIndex = 0;
}

struct BlockItemCase {
    const char* name;
    int subSteps, hitMode, flying, picture;
    // How many sub-steps the case runs.
    int steps;
    int falling;                      // the falling flag through every sub-step
    int newCellAt;                    // the sub-step (from 1) at which the hero steps on another cell
    std::vector<int> appliedAt;       // sub-steps (from 1) in which the item was applied
};

}  // namespace

// The first row traced: at 1 sub-step the item comes on arrival in sub-step 1 and then every 60
// sub-steps, so in 125 steps it comes at 1, 61 and 121. At 2 sub-steps the gap is 120.
TEST(BlockItems, AreGivenOnArrivalEverySecondAndOnANewCellAsTheTableSays)
{
    const BlockItemCase cases[] = {
        {"standing still at b = 1 gives it every 60 sub-steps", 1, 1, 0, 1, 125, 0, 0, {1, 61, 121}},
        {"standing still at b = 2 gives it every 120 sub-steps", 2, 1, 0, 1, 245, 0, 0, {1, 121, 241}},
        {"stepping onto another cell gives it in the next sub-step", 1, 1, 0, 1, 30, 0, 10, {1, 11}},
        {"while falling the cool-down does not hold", 1, 1, 0, 1, 3, 1, 0, {1, 2, 3}},
        {"a block whose conditions fail gives nothing", 1, 0, 0, 1, 70, 0, 0, {}},
        {"a flying hero gets nothing", 1, 1, 1, 1, 70, 0, 0, {}},
        {"an item without a picture gives nothing but still cools down", 1, 1, 0, 0, 70, 0, 0, {}},
    };
    for (const BlockItemCase& c : cases) {
        EffectStand stand(c.subSteps);
        stand.Cell().m_nHitMode = c.hitMode;
        PutBlockItem(stand, c.picture);
        cHero& hero = stand.hero;
        hero.SetFlying(c.flying);
        hero.SetHp(10);
        cBlockCell& otherCell = cBlockStage::CellAt(13, 12);
        cRequestLog requests;
        std::vector<int> applied;
        for (int step = 1; step <= c.steps; ++step) {
            // Falling state, velocity y and the remembered floor are set afresh each sub-step, so
            // only the cool-down counter carries state between calls.
            if (c.falling) hero.StartFalling();
            else hero.Land(false);
            hero.SetVelocityY(0);
            hero.RememberFloorCell();
            // At newCellAt the hero stands on cell (13, 12) while its floor cell stays (12, 12),
            // so the cell it stands on differs from the cell it remembered.
            if (step == c.newCellAt) {
                // Landed on the other block while the floor probe still finds this one.
                const cBlockData* floor = hero.FloorCell();
                hero.StandOnCell(&otherCell);
                hero.SetFloorCell(floor);
            }
            const std::size_t before = cRequestLog::s_Sounds.size();
            ASSERT_EQ(stand.stage.Scene().ApplyBlockItemEffect(hero), 0) << c.name;
            // A new sound request during the call means the item was given in this sub-step.
            if (cRequestLog::s_Sounds.size() != before) applied.push_back(step);
            if (step == c.newCellAt) {
                // Stepping onto the new cell resets the cool-down to 0 and sets velocity y to 1.
                EXPECT_EQ(hero.m_nBlockItemCooldown, 0) << c.name;
                EXPECT_DOUBLE_EQ(hero.VY(), 1) << c.name;
            }
        }
        EXPECT_EQ(applied, c.appliedAt) << c.name;
        // An item with picture 0 gives nothing, yet the cool-down still starts counting.
        if (c.picture == 0) {
            EXPECT_GT(hero.m_nBlockItemCooldown, 0) << c.name;
        }
    }
}

TEST(BlockItems, SpawnClearsTheCoolDownAndTheRunningEffect)
{
    // A retry or a replay after earlier play must not inherit a cool-down it never recorded.
    cBlockStage stage;
    cHero hero;
    hero.m_nBlockItemCooldown = 37;
    hero.m_nBlockEffectKind = 5;
    hero.m_dBlockEffectValue = 0.5;
    hero.m_nBlockEffectSteps = 1;
    hero.m_bNoJump = 1;
    cCharaData placement;
    placement.Reset();
    // Spawn runs on the scene that g_lpPlayScene currently points at, loaded from the atomic.
    hero.Spawn(*g_lpPlayScene.load(), 1, placement, 0, 0);
    EXPECT_EQ(hero.m_nBlockItemCooldown, 0);
    EXPECT_EQ(hero.m_nBlockEffectKind, 0);
    EXPECT_EQ(hero.m_dBlockEffectValue, 0);
    EXPECT_EQ(hero.m_nBlockEffectSteps, 0);
    EXPECT_EQ(hero.m_bNoJump, 0);
}
