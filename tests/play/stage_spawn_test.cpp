/*
 * Tests how the play scene brings charas, items and blocks onto the stage and takes charas off
 * again. Each test works on the fixture's Scene() and on the globals g_StageData and g_BlockGrid.
 * It then checks the chara list, the serial counters, the layer lists, the player's list of charas
 * aiming at it and the grid cells. Charas come in by PlaceChara at a stage column and row, or by
 * SummonChara at a pixel position. Blocks come in by SummonBlock in one of the three modes a
 * command's m_nBlockSummonMode selects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/shot_part.h"
#include "objects/block_grid.h"
#include "play/play_scene.h"
#include "tests/stage/stage_fixture.h"

namespace {

// Returns the serials in list order, so a test can compare them with a consecutive sequence.
std::vector<int> Serials(const cCharaList& charas)
{
    std::vector<int> serials;
    for (const cStageChara& chara : charas) serials.push_back(chara.m_nSerial);
    return serials;
}

// Sets nothing but the block mode. The tests use 0 to place a block, 1 to erase the cell and 2 to
// toggle it.
cEdShot SummonCommand(int blockMode = 0)
{
    cEdShot command;
    command.m_nBlockSummonMode = static_cast<std::int8_t>(blockMode);
    return command;
}

using StageSpawn = qbtest::cStageTest;

// The dropped copy must not use up a serial: the next chara placed still gets the number right
// after the kept copies.
TEST_F(StageSpawn, CopiesPlacedPartlyOutsideTheStageAreDroppedAndSerialsStayConsecutive)
{
    cCharaData placement = CharaTemplate();
    placement.m_nCopies = 2;              // three copies, 170 pixels apart to the left
    placement.m_nCopyXStep = -170;
    // The placed x includes a ten-cell margin, the same one the home-point test shows (column 2
    // gives 12 × 32). The copies step left from the first one: 328.5, then 158.5, then -11.5,
    // which is dropped.
    Scene().PlaceChara(0, 0, placement, nullptr);
    // Copy 2 would start at x = 328.5 - 340 < 0, outside the stage.
    ASSERT_EQ(Scene().m_Charas.size(), 2u);
    EXPECT_DOUBLE_EQ(Scene().m_Charas.front().m_dX, 328.5);
    EXPECT_DOUBLE_EQ(Scene().m_Charas.back().m_dX, 158.5);

    // If the dropped copy had taken a serial, this chara would be 3 and the counter 4.
    Scene().PlaceChara(4, 2, CharaTemplate(), nullptr);
    EXPECT_EQ(Serials(Scene().m_Charas), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Scene().m_nCharaSerial, 3);
}

// Erasing the summoned chara undoes every part of the summon: its serial, its place in layer 3 and
// its entry in the player's list.
TEST_F(StageSpawn, ASummonIntoASolidBlockIsErasedAndItsSerialReused)
{
    // Assigns through the cBlockData base, so only the block fields of the cell are replaced.
    static_cast<cBlockData&>(CellAt(12, 12)) = SolidBlock();
    const cEdShot command = SummonCommand();
    // The arguments are the pixel position, the pass layer (3) and the direction (0), as the next
    // test's checks on these fields show.
    Scene().SummonChara(12 * 32, 12 * 32, 3, 0, command, CharaTemplate());
    EXPECT_TRUE(Scene().m_Charas.empty());
    EXPECT_EQ(Scene().m_nCharaSerial, 0);
    EXPECT_TRUE(Scene().m_CharaLayers.At(3).empty());
    EXPECT_TRUE(m_Player.TargetedBy().empty());

    // Two cells to the right is empty, so this chara stays and gets serial 0 again.
    Scene().SummonChara(14 * 32, 12 * 32, 3, 0, command, CharaTemplate());
    ASSERT_EQ(Scene().m_Charas.size(), 1u);
    EXPECT_EQ(Scene().m_Charas.front().m_nSerial, 0);
    EXPECT_EQ(Scene().m_nCharaSerial, 1);
}

// Each new summon goes to the front of the layer's list, so the chara summoned second comes first
// in layer 3.
TEST_F(StageSpawn, SummonedCharasGoToTheFrontOfTheirLayerWithTheCommandsLifetime)
{
    cEdShot command = SummonCommand();
    command.m_bRangeLimit = 1;
    command.m_nRange = 5;   // tenths of a second: 5 x 6 frames x 10 sub-steps
    // Life is 5 × 6 × 10 = 300. A command without a range limit gives the largest int instead
    // (second chara).
    Scene().SummonChara(12 * 32, 12 * 32, 3, 1, command, CharaTemplate());
    Scene().SummonChara(14 * 32, 12 * 32, 3, 0, SummonCommand(), CharaTemplate());
    ASSERT_EQ(Scene().m_Charas.size(), 2u);
    const cStageChara& first = Scene().m_Charas.front();
    const cStageChara& second = Scene().m_Charas.back();
    EXPECT_EQ(first.Life(), 300);
    EXPECT_EQ(second.Life(), 2147483647);
    EXPECT_EQ(first.Direction(), 1);
    EXPECT_EQ(first.m_nPassLayer, 3);
    // The list holds non-const pointers, while the references above are const.
    EXPECT_EQ(Scene().m_CharaLayers.At(3), (cSafeList<cChara*>{const_cast<cStageChara*>(&second),
                                                               const_cast<cStageChara*>(&first)}));
    // Bounds from the position and the drawing offsets (8, 8 for a 16 x 24 bottom-aligned chara).
    EXPECT_DOUBLE_EQ(first.m_dX, 392);
    EXPECT_DOUBLE_EQ(first.m_dY, 392);
    // Right and bottom are inclusive: 392 + 16 − 1 = 407 and 392 + 24 − 1 = 415.
    EXPECT_DOUBLE_EQ(first.m_dRight, 407);
    EXPECT_DOUBLE_EQ(first.m_dBottom, 415);
}

TEST_F(StageSpawn, HomePointsAreTheCellCentreWhenPlacedAndThePositionPlus336WhenSummoned)
{
    Scene().PlaceChara(2, 3, CharaTemplate(), nullptr);
    Scene().SummonChara(400.25, 420.5, 0, 0, SummonCommand(), CharaTemplate());
    ASSERT_EQ(Scene().m_Charas.size(), 2u);
    EXPECT_DOUBLE_EQ(Scene().m_Charas.front().HomeX(), 400);   // (12 x 32) | 16
    EXPECT_DOUBLE_EQ(Scene().m_Charas.front().HomeY(), 432);   // (13 x 32) | 16
    // A summoned home point is the position plus 336, and the fraction is kept: 400.25 + 336 =
    // 736.25 and 420.5 + 336 = 756.5.
    EXPECT_DOUBLE_EQ(Scene().m_Charas.back().HomeX(), 736.25);
    EXPECT_DOUBLE_EQ(Scene().m_Charas.back().HomeY(), 756.5);
}

// The player's list must hold the address of each element of m_Charas, not of a temporary that was
// later copied into the list.
TEST_F(StageSpawn, ACharaIsBuiltInItsListNodeSoThePlayersListHoldsItsRealAddress)
{
    Scene().PlaceChara(1, 1, CharaTemplate(), nullptr);
    Scene().SummonChara(14 * 32, 12 * 32, 0, 0, SummonCommand(), CharaTemplate());
    ASSERT_EQ(Scene().m_Charas.size(), 2u);
    std::vector<cChara*> expected;
    for (cStageChara& chara : Scene().m_Charas) {
        EXPECT_EQ(chara.Target(), &m_Player);
        expected.push_back(&chara);
    }
    // Both the order and the addresses must match the chara list.
    EXPECT_EQ(std::vector<cChara*>(m_Player.TargetedBy().begin(), m_Player.TargetedBy().end()), expected);
}

// Sets up one reference of each kind to the first chara: another chara's target, a layer entry and
// the flow context's current chara. After the unlink, none of them may remain.
TEST_F(StageSpawn, UnlinkCharaDropsEveryReferenceToTheChara)
{
    Scene().PlaceChara(1, 1, CharaTemplate(), nullptr);
    Scene().PlaceChara(3, 1, CharaTemplate(), nullptr);
    cStageChara& gone = Scene().m_Charas.front();
    cStageChara& kept = Scene().m_Charas.back();
    // The kept chara now aims at the other chara rather than the player. So the player's list
    // should end up empty, once the unlinked chara's own entry is gone.
    kept.AimAt(&gone);
    Scene().m_CharaLayers.At(0).push_back(&gone);
    Scene().m_CharaLayers.At(0).push_back(&kept);
    Scene().FlowContext().RunChara(&gone);

    // UnlinkChara returns the iterator to the element after the one removed.
    const auto next = Scene().UnlinkChara(Scene().m_Charas.begin());
    EXPECT_EQ(&*next, &kept);
    EXPECT_EQ(Scene().m_Charas.size(), 1u);
    EXPECT_EQ(kept.Target(), nullptr);
    EXPECT_EQ(Scene().m_CharaLayers.At(0), cSafeList<cChara*>{&kept});
    EXPECT_EQ(Scene().FlowContext().CurChara(), nullptr);
    EXPECT_EQ(std::vector<cChara*>(m_Player.TargetedBy().begin(), m_Player.TargetedBy().end()),
              std::vector<cChara*>{});
}

// Of the three chara entries, only the two that are not operator 0 become stage charas. The
// carrier's item goes with it and takes item serial 0. The only item left for the grid is number 0
// of the stage's item list, and it takes serial 1.
TEST_F(StageSpawn, StageObjectsPlaceCarriedItemsWithTheirCharaAndTheRestOnTheGrid)
{
    g_StageData.m_Items.assign(2, ItemTemplate());
    g_StageData.m_Items[0].m_nColumn = 5;
    g_StageData.m_Items[0].m_nRow = 6;
    cCharaData hero = CharaTemplate();
    hero.m_nOperator = 0;
    cCharaData carrier = CharaTemplate();
    carrier.m_nHeldItem = 1;
    carrier.m_nColumn = 2;
    cCharaData plain = CharaTemplate();
    plain.m_nHeldItem = -1;
    plain.m_nColumn = 4;
    g_StageData.m_Charas.assign({hero, carrier, plain});

    Scene().PlaceStageObjects();
    ASSERT_EQ(Scene().m_Charas.size(), 2u);
    const cStageChara& first = Scene().m_Charas.front();
    EXPECT_EQ(first.m_nSerial, 0);
    EXPECT_EQ(first.m_HeldItem.Active(), 1);
    EXPECT_EQ(first.m_HeldItem.m_nSerial, 0);
    EXPECT_EQ(first.m_HeldItem.Image(), 1);
    EXPECT_EQ(Scene().m_Charas.back().m_HeldItem.Active(), 0);
    ASSERT_EQ(Scene().m_Items.size(), 1u);
    const cItem& item = Scene().m_Items.front();
    EXPECT_EQ(item.m_nSerial, 1);
    // 28 x 28 box centred in the cell of column 5, row 6.
    EXPECT_DOUBLE_EQ(item.m_dX, 15 * 32 + 2 + 0.5);
    EXPECT_DOUBLE_EQ(item.m_dY, 16 * 32 + 2);
    EXPECT_EQ(Scene().m_nItemSerial, 2);
}

// The column changes between 15.4 and 15.5 and again between 47.4 and 47.5. Each boundary lies
// half a block past a cell edge.
TEST_F(StageSpawn, ABlockSummonRoundsToTheNearestCellAtHalfABlock)
{
    struct Case { double x; int column; } cases[] = {{15.4, 0}, {15.5, 1}, {47.4, 1}, {47.5, 2}};
    for (const auto& c : cases) {
        // The grid is rebuilt for each case, so a case never sees an earlier case's block.
        g_BlockGrid.Build(kWidth, kHeight);
        Scene().SummonBlock(c.x, 400, 0, SummonCommand(0), SolidBlock(9));
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(CellAt(column, 13).m_nImageNumber, column == c.column ? 9 : 0) << c.x << " column " << column;
    }
}

TEST_F(StageSpawn, ABlockSummonOutsideTheGridPlacesNothing)
{
    // An index inside the cells is the cell the grid's arithmetic names, even from a column
    // beyond a row's end; only indices outside every cell are refused.
    struct Case { double x; double y; } cases[] = {
        {-1e5, 400}, {400, -100}, {400, 40 * 32}, {1e12, 400}, {std::nan(""), 400}};
    for (const auto& c : cases) {
        // The grid is not rebuilt between cases, so a block wrongly placed by any case would also
        // fail every later check.
        Scene().SummonBlock(c.x, c.y, 0, SummonCommand(0), SolidBlock(9));
        for (const cBlockCell& cell : g_BlockGrid.m_Cells) ASSERT_EQ(cell.m_nImageNumber, 0) << c.x << ", " << c.y;
    }
}

// Toggled cells are recorded for the length of a command. Later hits on the same cell in that
// command leave it alone, and clearing the record lets the next command flip it back to empty.
TEST_F(StageSpawn, ThreeTogglePositionsInOneCellFlipItOnceAndTheNextCommandFlipsItBack)
{
    const cEdShot toggle = SummonCommand(2);
    Scene().m_ToggledCells.clear();
    // All three x positions round to column 12, so one command hits the same cell three times.
    for (double x : {374.0, 384.0, 394.0}) Scene().SummonBlock(x, 384, 0, toggle, SolidBlock(9));
    EXPECT_EQ(CellAt(12, 12).m_nImageNumber, 9);
    EXPECT_EQ(Scene().m_ToggledCells.size(), 1u);

    Scene().m_ToggledCells.clear();
    Scene().SummonBlock(384, 384, 0, toggle, SolidBlock(9));
    EXPECT_EQ(CellAt(12, 12).m_nImageNumber, 0);
    EXPECT_EQ(CellAt(12, 12).m_nHitMode, 0);
}

// In erase mode the summoned block is ignored. The cell becomes empty, and even its m_byOwn byte
// is reset to 0.
TEST_F(StageSpawn, EraseModeEmptiesTheCellWithTheCommonEmptyBlock)
{
    static_cast<cBlockData&>(CellAt(12, 12)) = SolidBlock(4);
    CellAt(12, 12).m_byOwn = 7;
    Scene().SummonBlock(384, 384, 0, SummonCommand(1), SolidBlock(9));
    EXPECT_EQ(CellAt(12, 12).m_nImageNumber, 0);
    EXPECT_EQ(CellAt(12, 12).m_nHitMode, 0);
    EXPECT_EQ(CellAt(12, 12).m_byOwn, 0);
}

// Every case marks the cell fixed. m_bSummonSwitch decides whether that alone protects it, or
// whether it also needs a block that is shown.
TEST_F(StageSpawn, ProtectedCellsAreLeftAsTheyAre)
{
    struct Case { int strict; int shownNumber; bool changed; } cases[] = {
        {1, 0, false},   // strict: the protection byte alone protects
        {1, 4, false},
        {0, 0, true},    // lenient: only a shown block protects its cell
        {0, 4, false},
    };
    for (const auto& c : cases) {
        // The grid is rebuilt so that each case starts from an empty cell 12, 12.
        g_BlockGrid.Build(kWidth, kHeight);
        g_SystemData.m_bSummonSwitch = c.strict;
        cBlockCell& cell = CellAt(12, 12);
        cell.m_nImageNumber = static_cast<std::int16_t>(c.shownNumber);
        cell.m_bFixed = 1;
        Scene().SummonBlock(384, 384, 0, SummonCommand(0), SolidBlock(9));
        EXPECT_EQ(cell.m_nImageNumber == 9, c.changed) << c.strict << " " << c.shownNumber;
    }
}

// Without the cancel option, a block placed over an active chara still lands and gives the chara a
// crush grace of 2. With m_nShotSetting55 set, the toggle is cancelled: nothing in the cell
// changes, and the cell is not recorded as toggled.
TEST_F(StageSpawn, APlacementOverACharaIsCancelledByItsOptionAndACancelledToggleIsNotRecorded)
{
    Scene().SummonChara(12 * 32, 12 * 32, 0, 0, SummonCommand(), CharaTemplate());
    cStageChara& caught = Scene().m_Charas.front();
    caught.Activate(caught.OnScreen());

    Scene().SummonBlock(384, 384, 0, SummonCommand(0), SolidBlock(9));
    EXPECT_EQ(CellAt(12, 12).m_nImageNumber, 9);
    EXPECT_EQ(caught.CrushGrace(), 2);

    // Empties cell 12, 12 again so the cancelled toggle can be seen to leave it empty.
    g_BlockGrid.Build(kWidth, kHeight);
    CellAt(12, 12).m_byOwn = 5;
    cEdShot cancel = SummonCommand(2);
    cancel.m_nShotSetting55 = 1;
    Scene().m_ToggledCells.clear();
    Scene().SummonBlock(384, 384, 0, cancel, SolidBlock(9));
    EXPECT_EQ(CellAt(12, 12).m_nImageNumber, 0);
    EXPECT_EQ(CellAt(12, 12).m_byOwn, 5);
    EXPECT_TRUE(Scene().m_ToggledCells.empty());

    // The option against players does not protect charas.
    cancel.m_nShotSetting55 = 0;
    cancel.m_nShotSetting54 = 1;
    // m_ToggledCells is not cleared here, but it is still empty because the cancelled toggle left
    // nothing in it.
    Scene().SummonBlock(384, 384, 0, cancel, SolidBlock(9));
    EXPECT_EQ(CellAt(12, 12).m_nImageNumber, 9);
    EXPECT_EQ(Scene().m_ToggledCells.size(), 1u);
}

// The row pitch is the first power of two above width + 19: 1 + 19 = 20 gives 32, 13 + 19 = 32
// gives 64, and 45 + 19 = 64 gives 128. A grid has the stage height plus 20 rows.
TEST_F(StageSpawn, GridRowsAreThePowerOfTwoAboveWidthPlus19AndPlacedBlocksFindTheirCells)
{
    struct Case { int width; int pitch; } cases[] = {{1, 32}, {12, 32}, {13, 64}, {45, 128}};
    for (const auto& c : cases) {
        ASSERT_TRUE(g_BlockGrid.Build(c.width, 2));
        EXPECT_EQ(g_BlockGrid.m_nWidth, c.pitch) << c.width;
        // A height of 2 gives 22 rows, so there are 22 × pitch cells.
        EXPECT_EQ(g_BlockGrid.m_Cells.size(), static_cast<std::size_t>(22 * c.pitch)) << c.width;
    }
    // A size the grid refuses makes Build return false and leaves no cells.
    EXPECT_FALSE(g_BlockGrid.Build(1 << 20, 1 << 10));
    EXPECT_TRUE(g_BlockGrid.m_Cells.empty());

    g_BlockGrid.Build(kWidth, kHeight);
    cBlockData inside = SolidBlock(3);
    inside.m_nColumn = 12;
    inside.m_nRow = 14;
    cBlockData below = SolidBlock(5);
    below.m_nRow = 40;         // past the last row: reported, and cell 0 keeps its block
    cBlockData above = SolidBlock(6);
    above.m_nRow = -30;
    g_StageData.m_Blocks.assign({inside, below, above});
    g_BlockGrid.PlaceStageBlocks(g_StageData);
    EXPECT_EQ(CellAt(22, 24).m_nImageNumber, 3);
    // kWidth gives a pitch of 64, so CellAt(22, 24) is the flat index 22 + 24 × 64. Stage column
    // 12 and row 14 are shifted by the ten-cell margin.
    EXPECT_EQ(g_BlockGrid.m_Cells[22 + 24 * 64].m_nImageNumber, 3);
    int placed = 0;
    // Only the block inside the grid may show. The one below and the one above place nothing, and
    // cell 0 is left empty.
    for (const cBlockCell& cell : g_BlockGrid.m_Cells) placed += cell.m_nImageNumber != 0;
    EXPECT_EQ(placed, 1);
}

}  // namespace
