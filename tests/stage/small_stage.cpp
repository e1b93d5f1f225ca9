/*
 * Keeps a stack of living small stages: each constructor makes itself current and remembers the
 * one before, and each destructor restores it. CurrentSmallWorld and SmallWorldFlows read the
 * innermost stage and fall back to the unstaged world when none lives, so nested stages must end
 * in reverse order of making.
 */
#include "tests/stage/small_stage.h"

#include "data/stage_geometry.h"

namespace qbtest {

namespace {

// The innermost small stage living now.
cSmallStage* s_lpCurrent = nullptr;

// The centre of a block cell (margins excluded) in stage pixels, a placed chara's home point.
double CellCentre(int block) { return (block + kMarginBlocks) * kCell + 16; }

}  // namespace

cSmallStage::cSmallStage(int width, int height) : cStageRecords(width, height), m_lpOuter(s_lpCurrent)
{
    s_lpCurrent = this;
}

// Puts back the stage that was current when this one was made.
cSmallStage::~cSmallStage() { s_lpCurrent = m_lpOuter; }

cHero& cSmallStage::AddPlayerOne()
{
    cHero& hero = NewPlayerOne(m_World);
    m_World.m_lpPlayerOne = &hero;
    return hero;
}

cStageChara& cSmallStage::AddChara(int column, int row, const cCharaData& definition)
{
    cStageChara& chara = m_World.Charas().emplace_back();
    cCharaData copy = definition;
    // Each chara gets the next serial of this stage, starting from 0. It is spawned at its cell's
    // centre before being placed on its block.
    chara.Spawn(m_World, m_nCharaSerial++, copy, nullptr, CellCentre(column), CellCentre(row), 0);
    chara.PlaceAtBlock(column, row);
    chara.UpdateScreenRect();
    return chara;
}

cSmallViewStage::cSmallViewStage() : cSmallStage(40, 20)
{
    SetUpCamera();
    LimitToView(World());
}

cSmallStageTest::cSmallStageTest() { m_Stage.SetUpForObjects(World()); }

cSmallWorld& CurrentSmallWorld() { return s_lpCurrent ? s_lpCurrent->World() : UnstagedWorld(); }

cFlowContext& SmallWorldFlows()
{
    if (s_lpCurrent) return s_lpCurrent->World().FlowContext();
    cFlowContext& unstaged = UnstagedWorld().FlowContext();
    // Ended on every call so that a run left by an earlier test does not carry over.
    unstaged.EndRun();
    return unstaged;
}

}  // namespace qbtest
