/*
 * Tests the play scene's activation pass, which wakes charas and makes charas, items and block
 * cells present, and the condition tests behind it. The fixture adds flying charas with wake
 * switches, or one chara, one item and one block cell that share a single condition. Tests then
 * run UpdateCharaActivation, UpdateActivation, DrawBlocks, IsInSolid or Draw and read the awake,
 * active, on-screen and appeared flags and each cell's m_byOwn latch. The random tests seed with
 * srand and compare plat::RandomState before and after. ActivationDrawsBetween counts how many
 * generator draws a call took, and a cDrawSandbox must put both the generator and the latches back
 * as they were.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "data/condition_data.h"
#include "graphics/device.h"
#include "objects/item.h"
#include "platform/os/random.h"
#include "play/draw_sandbox.h"
#include "play/play_scene.h"
#include "shell/input.h"
#include "tests/stage/stage_fixture.h"

namespace {

// Stage variables are reset before each test, so conditions on stage variable 0 start from the
// same value every time.
class CharaActivation : public qbtest::cStageTest {
protected:
    // A flying chara (the airborne rule of walkers stays out of the way) with wake switch
    // `wakeSwitch` (-1 none), placed at block (column, 0) and then moved to stage x `x`.
    cStageChara& Add(double x, int wakeSwitch, int keepAwake = 0)
    {
        cCharaData definition = CharaTemplate();
        definition.m_nFlying = 1;
        // The group switch is switched on only for a wake switch of 0 or more. For -1 it is off
        // and its number is 0.
        definition.m_bGroupSwitch = wakeSwitch >= 0 ? 1 : 0;
        definition.m_nGroupSwitch = static_cast<std::int16_t>(wakeSwitch >= 0 ? wakeSwitch : 0);
        definition.m_nActivation = static_cast<BYTE>(keepAwake);
        // The chara is placed at block (0, 0) and then taken from the back of the list, so it is
        // the one just placed.
        Scene().PlaceChara(0, 0, definition, nullptr);
        cStageChara& chara = Scene().m_Charas.back();
        MoveTo(chara, x);
        return chara;
    }
    // Moves the right edge by the same amount as x, so the width is kept. For example, x 0 and
    // right 32, moved to 400, gives right 432.
    static void MoveTo(cGameObject& object, double x)
    {
        object.m_dRight += x - object.m_dX;
        object.m_dX = x;
    }

    // Kinds, value sources and operators of the condition records used here.
    enum { KIND_STAGE_VARIABLE = 2, KIND_CHARA_VARIABLE = 3, KIND_STATUS = 4, OPERATOR_EQUAL = 0, OPERATOR_AT_LEAST = 2 };

    // Variable `variable` (of the stage, or of the subject chara) equals `value`.
    static cConditionData VariableIs(int kind, int variable, int value)
    {
        cConditionData condition;
        condition.m_nKind = static_cast<std::int8_t>(kind);
        condition.m_nVariable = static_cast<std::int16_t>(variable);
        condition.m_nOperand = value;
        condition.m_nOperator = OPERATOR_EQUAL;
        return condition;
    }
    // Stage variable 0 is at least a random number from 0 to 9: one draw each test.
    static cConditionData StageVariableAtLeastRandom()
    {
        // Both the value and the operand come from source 1: stage variable 0 against a random
        // number from 0 to 9. With stage variable 0 set to 9 the test holds for every draw, yet it
        // still takes exactly one draw, and that draw is what the random tests count.
        cConditionData condition;
        condition.m_nKind = KIND_STATUS;
        condition.m_nValueSource = 1;
        condition.m_nVariableScope = 1;
        condition.m_nVariable = 0;
        condition.m_nOperandSource = 1;
        condition.m_nRandomMin = 0;
        condition.m_nRandomMax = 9;
        condition.m_nOperator = OPERATOR_AT_LEAST;
        return condition;
    }

    // A chara, an item and a block cell in view, each carrying `condition` and the switch.
    struct CARRIERS {
        cStageChara* lpChara;
        cItem* lpItem;
        cBlockCell* lpCell;
        // The grid index of the cell, which HitModeAt uses in BlockPresent.
        int nCell;
    };
    // The chara goes to block (0, 0) and the item to block (2, 0), and the cell is made solid at
    // (14, 12). All three get the same condition and check-once setting.
    CARRIERS AddCarriers(const cConditionData& condition, int checkOnce)
    {
        cCharaData chara = CharaTemplate();
        chara.m_nFlying = 1;
        chara.m_Conditions.assign(1, condition);
        chara.m_bCheckOnce = static_cast<BYTE>(checkOnce);
        Scene().PlaceChara(0, 0, chara, nullptr);
        cItemData item = ItemTemplate();
        item.m_Conditions.assign(1, condition);
        item.m_bCheckOnce = static_cast<BYTE>(checkOnce);
        Scene().PlaceItem(2, 0, item);
        const int column = 14;   // stage block 4, margins included
        const int row = 12;
        cBlockCell& cell = CellAt(column, row);
        // Only the cBlockData part is assigned from SolidBlock, so the fields that belong to the
        // cell alone are kept. Conditions, check-once and the latch are then set after it, so
        // SolidBlock cannot overwrite them.
        static_cast<cBlockData&>(cell) = SolidBlock();
        cell.m_Conditions.assign(1, condition);
        cell.m_bCheckOnce = static_cast<BYTE>(checkOnce);
        // The latch starts cleared, so any 1 seen later was set by the pass under test.
        cell.m_byOwn = 0;
        return {&Scene().m_Charas.back(), &Scene().m_Items.back(), &cell,
                static_cast<int>(g_BlockGrid.CellIndex(column, row))};
    }
    // Present: a chara or item active, a block solid for the objects of layer 0.
    static int BlockPresent(const CARRIERS& c) { return g_BlockGrid.HitModeAt(c.nCell, 0) != 0 ? 1 : 0; }

    void SetUp() override { Scene().ResetStageVars(); }
};

// The camera shows stage x 320 to 959.
constexpr double kInView = 400;
// Past stage x 959, the right edge of the view.
constexpr double kOutOfView = 1000;

TEST_F(CharaActivation, ACharaInViewWakesEveryCharaSharingItsSwitchWhateverTheirOrder)
{
    // "before" is added ahead of the chara in view, so the test shows that waking does not depend
    // on list order.
    cStageChara& before = Add(kOutOfView, 5);
    cStageChara& seen = Add(kInView, 5);
    cStageChara& other = Add(kOutOfView, 6);
    cStageChara& none = Add(kOutOfView, -1);
    Scene().UpdateCharaActivation();
    EXPECT_EQ(seen.m_bAwake, 1);
    EXPECT_EQ(before.m_bAwake, 1);
    EXPECT_EQ(before.m_bInView, 0);
    EXPECT_EQ(other.m_bAwake, 0);
    EXPECT_EQ(none.m_bAwake, 0);
    // The table entry for switch 5 is set by the chara in view. Switch 6 has no chara in view, so
    // its entry stays 0.
    EXPECT_EQ(Scene().m_ActivityTable.At(5), 1);
    EXPECT_EQ(Scene().m_ActivityTable.At(6), 0);

    // The table is rebuilt every pass: once the chara in view leaves it, the other sleeps.
    MoveTo(seen, kOutOfView);
    Scene().UpdateCharaActivation();
    EXPECT_EQ(seen.m_bAwake, 0);
    EXPECT_EQ(before.m_bAwake, 0);
}

TEST_F(CharaActivation, KeepAwakeCharasStayAwakeOutOfViewOnceWoken)
{
    // keepAwake 1 keeps a chara awake only once it has been woken. "never" starts out of view and
    // so stays asleep.
    cStageChara& kept = Add(kInView, -1, 1);
    cStageChara& plain = Add(kInView, -1, 0);
    cStageChara& never = Add(kOutOfView, -1, 1);
    Scene().UpdateCharaActivation();
    MoveTo(kept, kOutOfView);
    MoveTo(plain, kOutOfView);
    Scene().UpdateCharaActivation();
    EXPECT_EQ(kept.m_bAwake, 1);
    EXPECT_EQ(plain.m_bAwake, 0);
    EXPECT_EQ(never.m_bAwake, 0);
}

TEST_F(CharaActivation, WalkingCharasStayAwakeWhileRisingOrFallingAfterWaking)
{
    // A walker from the template, not a flying chara, so the airborne rule applies to it.
    Scene().PlaceChara(0, 0, CharaTemplate(), nullptr);
    cStageChara& walker = Scene().m_Charas.back();
    walker.Land(false);
    MoveTo(walker, kOutOfView);
    Scene().UpdateCharaActivation();
    EXPECT_EQ(walker.m_bAwake, 0);
    walker.RiseInJump();        // a jump wakes it even before it was ever seen
    Scene().UpdateCharaActivation();
    EXPECT_EQ(walker.m_bAwake, 1);
    walker.Land(false);
    walker.StartFalling();      // and, woken once, a fall keeps it awake
    Scene().UpdateCharaActivation();
    EXPECT_EQ(walker.m_bAwake, 1);
    walker.Land(false);
    Scene().UpdateCharaActivation();
    EXPECT_EQ(walker.m_bAwake, 0);
}

TEST_F(CharaActivation, AWakeSwitchBeyondTheTableGoesThroughTheCheckedAccess)
{
    // Switch 75 lies beyond the 60 entries of the table. The test expects the write to land on
    // entry 0 and still wake both sharers.
    cStageChara& seen = Add(kInView, 75);
    cStageChara& sharer = Add(kOutOfView, 75);
    Scene().UpdateCharaActivation();
    EXPECT_EQ(Scene().m_ActivityTable.size(), 60u);
    EXPECT_EQ(Scene().m_ActivityTable.At(0), 1);   // the checked access's element
    EXPECT_EQ(seen.m_bAwake, 1);
    EXPECT_EQ(sharer.m_bAwake, 1);
}

TEST_F(CharaActivation, CheckOnceKeepsAnObjectPresentOnceItsConditionsHeldAndOnlyThen)
{
    for (int checkOnce : {0, 1}) {
        // The lists are cleared for each check-once setting, so the second round does not also see
        // the first round's chara and item.
        Scene().m_Charas.clear();
        Scene().m_Items.clear();
        const CARRIERS c = AddCarriers(VariableIs(KIND_STAGE_VARIABLE, 0, 1), checkOnce);
        Scene().StageVar(0) = 0;
        Scene().UpdateActivation();
        EXPECT_EQ(c.lpChara->Active(), 0) << checkOnce;
        EXPECT_EQ(c.lpChara->m_bAwake, 0) << checkOnce;
        EXPECT_EQ(c.lpItem->Active(), 0) << checkOnce;
        EXPECT_EQ(BlockPresent(c), 0) << "an absent block is passable; check-once " << checkOnce;

        // Holding once sets every latch, with or without check-once.
        Scene().StageVar(0) = 1;
        Scene().UpdateActivation();
        EXPECT_EQ(c.lpChara->Active(), 1) << checkOnce;
        EXPECT_EQ(c.lpChara->OnScreen(), 1) << checkOnce;
        EXPECT_EQ(c.lpItem->Active(), 1) << checkOnce;
        EXPECT_EQ(c.lpItem->OnScreen(), 1) << checkOnce;
        EXPECT_EQ(BlockPresent(c), 1) << checkOnce;
        EXPECT_EQ(c.lpChara->Appeared(), 1) << checkOnce;
        EXPECT_EQ(c.lpItem->Appeared(), 1) << checkOnce;
        EXPECT_EQ(c.lpCell->m_byOwn, 1) << checkOnce;

        // Once they stop holding, only check-once keeps the objects.
        Scene().StageVar(0) = 0;
        Scene().UpdateActivation();
        EXPECT_EQ(c.lpChara->Active(), checkOnce);
        EXPECT_EQ(c.lpChara->OnScreen(), checkOnce);
        EXPECT_EQ(c.lpItem->Active(), checkOnce);
        EXPECT_EQ(c.lpItem->OnScreen(), checkOnce);
        EXPECT_EQ(BlockPresent(c), checkOnce);
        EXPECT_EQ(c.lpChara->Appeared(), 1) << "never cleared; check-once " << checkOnce;
        EXPECT_EQ(c.lpCell->m_byOwn, 1) << checkOnce;
    }
}

TEST_F(CharaActivation, CharaConditionsTestTheCharaWhileBlockAndItemConditionsTestPlayerOne)
{
    const CARRIERS c = AddCarriers(VariableIs(KIND_CHARA_VARIABLE, 0, 1), 0);
    // Player one gets as many variables as the chara, so variable 0 exists for the item and block
    // conditions.
    m_Player.ResetVariables(c.lpChara->Variables().size());
    c.lpChara->SetVariable(0, 1);
    Scene().UpdateActivation();
    EXPECT_EQ(c.lpChara->Active(), 1);
    EXPECT_EQ(c.lpItem->Active(), 0);
    EXPECT_EQ(BlockPresent(c), 0);

    c.lpChara->SetVariable(0, 0);
    m_Player.SetVariable(0, 1);
    Scene().UpdateActivation();
    EXPECT_EQ(c.lpChara->Active(), 0);
    EXPECT_EQ(c.lpItem->Active(), 1);
    EXPECT_EQ(BlockPresent(c), 1);
}

TEST_F(CharaActivation, PlayerOneAndShotsAreAlwaysActiveAndObjectsTestTheirView)
{
    // Player one is deactivated and moved out of view, yet the pass must still make it active and
    // on screen.
    m_Player.Deactivate();
    MoveTo(m_Player, kOutOfView);
    cShot& seen = Scene().ShotLists().m_Shots.emplace_back();
    qbtest::PlaceInRunningStage(seen);
    MoveTo(seen, kInView);
    seen.m_dY = 400;
    seen.m_dBottom = 410;
    // "away" is a copy of "seen", so the two shots differ only in x.
    cShot& away = Scene().ShotLists().m_Shots.emplace_back(seen);
    MoveTo(away, kOutOfView);
    Scene().PlaceItem(0, 0, ItemTemplate());
    cItem& item = Scene().m_Items.back();
    MoveTo(item, kOutOfView);
    Scene().UpdateActivation();
    EXPECT_EQ(m_Player.Active(), 1);
    EXPECT_EQ(m_Player.OnScreen(), 1) << "player 1 counts as on screen wherever it is";
    EXPECT_EQ(seen.Active(), 1);
    EXPECT_EQ(seen.OnScreen(), 1);
    EXPECT_EQ(away.Active(), 1);
    EXPECT_EQ(away.OnScreen(), 0);
    EXPECT_EQ(item.Active(), 1);
    EXPECT_EQ(item.OnScreen(), 0);
}

TEST_F(CharaActivation, ADrawOutsideThePlayFrameLeavesTheGeneratorAndTheLatchesAsTheyWere)
{
    const CARRIERS c = AddCarriers(StageVariableAtLeastRandom(), 1);
    Scene().StageVar(0) = 9;
    // A fixed seed, so the state can be compared after the condition tests draw.
    srand(12345);
    const unsigned int seed = plat::RandomState();
    {
        cDrawSandbox sandbox;
        // Inside the sandbox, all three carriers test their conditions and draw random operands.
        // When the sandbox goes out of scope, the generator state and every latch must be back as
        // before.
        EXPECT_EQ(Scene().CheckBlockConditions(*c.lpCell), 1);
        EXPECT_EQ(Scene().CheckCharaConditions(*c.lpChara), 1);
        EXPECT_EQ(Scene().CheckItemConditions(*c.lpItem), 1);
        EXPECT_NE(plat::RandomState(), seed) << "the tests drew their random operands";
    }
    EXPECT_EQ(plat::RandomState(), seed);
    EXPECT_EQ(c.lpCell->m_byOwn, 0);
    EXPECT_EQ(c.lpChara->Appeared(), 0);
    EXPECT_EQ(c.lpItem->Appeared(), 0);

    // The READY, pause and modal-loop draws go through the sandbox.
    Scene().m_nState = PLAYSTATE_READY;
    // In the READY state this draw must neither move the generator nor set the latch.
    Scene().Draw(0, 1, 0, 1);
    EXPECT_EQ(plat::RandomState(), seed);
    EXPECT_EQ(c.lpCell->m_byOwn, 0);

    // The play frame's own test draws and latches.
    EXPECT_EQ(Scene().CheckBlockConditions(*c.lpCell), 1);
    EXPECT_NE(plat::RandomState(), seed);
    EXPECT_EQ(c.lpCell->m_byOwn, 1);
}

TEST_F(CharaActivation, BeingDrawnByThePlayFrameWhileItsConditionsHoldKeepsACheckOnceBlockForGood)
{
    const CARRIERS c = AddCarriers(VariableIs(KIND_STAGE_VARIABLE, 0, 1), 1);
    Scene().m_nState = PLAYSTATE_PLAY;
    Scene().StageVar(0) = 1;
    // With these arguments the draw sets no latch. The next call, with the other arguments, sets
    // it, and after that the block stays present even though stage variable 0 is back at 0.
    Scene().Draw(0, 1, 0, 1);
    EXPECT_EQ(c.lpCell->m_byOwn, 0) << "a draw outside the play frame sets no latch";
    Scene().Draw(1, 0, 1, 1);
    EXPECT_EQ(c.lpCell->m_byOwn, 1);
    Scene().StageVar(0) = 0;
    EXPECT_EQ(BlockPresent(c), 1);
}

const cBlockData* s_lpDrawnBlock = nullptr;
// Stands in for the block picture function and keeps the last block passed to it.
void RecordBlockDrawn(cBlockData& block, DDSURFACEDATA*, int, int) { s_lpDrawnBlock = &block; }

TEST_F(CharaActivation, ACheckOnceBlockThatAppearedStaysDrawnByTheDrawsOutsideThePlayFrame)
{
    const CARRIERS c = AddCarriers(VariableIs(KIND_STAGE_VARIABLE, 0, 1), 1);
    c.lpCell->m_nImageNumber = 1;
    Scene().m_nState = PLAYSTATE_PLAY;
    Scene().StageVar(0) = 1;
    Scene().Draw(1, 0, 1, 1);
    ASSERT_EQ(c.lpCell->m_byOwn, 1);
    Scene().StageVar(0) = 0;
    Scene().m_nState = PLAYSTATE_READY;
    s_lpDrawnBlock = nullptr;
    // The previous picture function is put back right after the draw, so later tests draw as
    // usual.
    const BLOCKPICTURE previous = SetBlockPicture(RecordBlockDrawn);
    Scene().Draw(0, 1, 0, 1);
    SetBlockPicture(previous);
    EXPECT_EQ(s_lpDrawnBlock, static_cast<const cBlockData*>(c.lpCell)) << "its latch holds in the READY draw too";
}

// How many draws of the generator lead from one state to another (-1: more than 20).
int ActivationDrawsBetween(unsigned int before, unsigned int after)
{
    // Steps `before` one draw at a time with the multiply-add shown, for up to 20 draws, and
    // returns how many draws it took to reach `after`. It returns 0 when the two states are
    // already equal.
    for (int draws = 0; draws <= 20; ++draws, before = before * 214013u + 2531011u)
        if (before == after) return draws;
    return -1;
}

TEST_F(CharaActivation, TheBlockDrawTestsAHiddenBlocksConditionsBeforeItsHiddenByte)
{
    // A hidden check-once block whose conditions hold: the play frame's draw takes the random
    // operand and latches the block, and still draws nothing.
    const CARRIERS c = AddCarriers(StageVariableAtLeastRandom(), 1);
    c.lpCell->m_bHidden = 1;
    Scene().StageVar(0) = 9;
    Scene().m_nState = PLAYSTATE_PLAY;
    srand(12345);
    const unsigned int before = plat::RandomState();
    s_lpDrawnBlock = nullptr;
    const BLOCKPICTURE previous = SetBlockPicture(RecordBlockDrawn);
    Scene().DrawBlocks(&g_BackBuffer, 0);
    SetBlockPicture(previous);
    // Exactly one draw: the hidden block's conditions are tested once, before its hidden byte
    // stops the picture.
    EXPECT_EQ(ActivationDrawsBetween(before, plat::RandomState()), 1);
    EXPECT_EQ(c.lpCell->m_byOwn, 1);
    EXPECT_EQ(s_lpDrawnBlock, nullptr);
}

TEST_F(CharaActivation, TheInsideTestAsksAllFourCornersAndThenTheCellTheyChose)
{
    // Four solid cells under the chara, each testing a random operand whenever it is asked.
    Scene().StageVar(0) = 9;
    for (int column : {14, 15}) {
        for (int row : {12, 13}) {
            cBlockCell& cell = CellAt(column, row);
            static_cast<cBlockData&>(cell) = SolidBlock();
            cell.m_Conditions.assign(1, StageVariableAtLeastRandom());
        }
    }
    Scene().PlaceChara(0, 0, CharaTemplate(), nullptr);
    cStageChara& chara = Scene().m_Charas.back();
    // The chara's span covers columns 14 and 15 and rows 12 and 13, the four cells set up above.
    chara.m_BlockSpan.left = 14;
    chara.m_BlockSpan.right = 15;
    chara.m_BlockSpan.top = 12;
    chara.m_BlockSpan.bottom = 13;
    srand(12345);
    const unsigned int before = plat::RandomState();
    EXPECT_EQ(Scene().IsInSolid(chara), 1);
    // Five draws: one for each of the four corners, then one more when the chosen cell is asked
    // again.
    EXPECT_EQ(ActivationDrawsBetween(before, plat::RandomState()), 5);
}

TEST(BlockConditionTest, BlockRecordsTestTheirConditionsOnlyWhileAStageSceneLives)
{
    cBlockData block;
    block.m_nImageNumber = 1;
    block.m_nHitMode = 1;
    cConditionData condition;
    // Stage variable 0 is compared with operand 1 for equality.
    condition.m_nKind = 2;   // stage variable 0 is 1: it is 0
    condition.m_nOperand = 1;
    block.m_Conditions.assign(1, condition);
    {
        cChara player;
        cSafeVector<cInput> inputs(1);
        // A scene of its own with one input and a player one, built apart from the fixture. It is
        // published through g_lpPlayScene only between the next checks, and it is destroyed at the
        // closing brace.
        auto scene = std::make_unique<cPlayScene>(inputs, g_GameStageState);
        player.PlaceIn(*scene);
        scene->m_lpPlayerOne = &player;
        scene->ResetStageVars();
        EXPECT_EQ(block.GetHitMode(0), 0) << "a scene tests its blocks before it is published";
        g_lpPlayScene = scene.get();
        EXPECT_EQ(block.GetHitMode(0), 0);
        g_lpPlayScene = nullptr;
        EXPECT_EQ(block.GetHitMode(0), 0) << "and while it lives, published or not";
    }
    // With the scene destroyed and unpublished, the same block reports its solid hit mode 1.
    EXPECT_EQ(block.GetHitMode(0), 1) << "without a stage, conditions count as holding";
}

}  // namespace
