/*
 * Tests the flow handlers for shot, sword and summon commands by calling each one directly with a
 * fixture chara and a single command entry. The fixture sets speed level 2 (two sub-steps a
 * frame), empties the shot lists, places one chara and defines four identical sword types. Helpers
 * then add a shot part or a summon part to the shared command, or change its kind. Changing the
 * kind rebinds the entry, so SetKind must come before the handler is called. Each test steps a
 * handler, then reads the shot count, the summons asked of the stage, the entry's step counter and
 * the sounds the request log holds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/command_data.h"
#include "data/command_info.h"
#include "data/database.h"
#include "flow/running_flow.h"
#include "flow/shot_commands.h"
#include "objects/shot.h"
#include "tests/stage/small_stage.h"

namespace {

// A stage chara at screen (100, 200), 32 x 32, running shot, sword and summon commands at two
// sub-steps per frame; four sword types of two frames, 20 x 10 and 30 x 6.
class ShotCommands : public qbtest::cSmallStageTest {
protected:
    ShotCommands()
    {
        g_StageData.SetSpeedLevel(2);
        World().ShotLists().Reset(8);
        m_Owner = &m_Stage.AddChara(1, 1, CharaTemplate());
        m_Owner->m_nDrawOffsetX = m_Owner->m_nDrawOffsetY = 0;
        m_Owner->m_nDrawWidth = m_Owner->m_nDrawHeight = 32;
        // World coordinates. The sword tests add 320 to the screen position given above, so the
        // screen offset is 320 on each axis.
        m_Owner->m_dX = 420;
        m_Owner->m_dY = 520;
        m_Owner->Face(1);
        m_Owner->Activate(1);
        m_Owner->m_nPassLayer = 1;
        g_Database.m_SwordTypes.resize(4);
        for (cSwordTypeData& type : g_Database.m_SwordTypes) {
            type.m_Frames.resize(2);
            type.m_Frames[0].m_nWidth = 20;
            type.m_Frames[0].m_nHeight = 10;
            // A duration of 1 tenth lasts 12 sub-steps at this speed. Frame 1's 0 lasts a single
            // sub-step, after which the swing ends.
            type.m_Frames[0].m_nDuration = 1;
            type.m_Frames[1].m_nWidth = 30;
            type.m_Frames[1].m_nHeight = 6;
            type.m_Frames[1].m_nDuration = 0;
            // Frame 1's placement is the one the follow test expects directly above the owner,
            // centred across it.
            type.m_Frames[1].m_nPlacement = 2;
        }
        m_Command.m_nSound = 5;
        // Binds the entry once here, so that every handler finds a command even in a test that
        // never calls SetKind.
        m_Entry.Bind(&m_Command);
    }

    void WithShotPart()
    {
        cEdShot::Create(m_Command.m_pShot);
        m_Command.m_pShot->m_nFormationCount = 1;
        m_Command.m_pShot->m_nSpeed = 10;
    }
    std::size_t ShotCount() { return World().ShotLists().m_Shots.size(); }
    // A summon of one thing in front of the chara: entry 0 of the common palette's charas or
    // items, entry 1 of its blocks (solid, picture 7), toggled.
    void WithSummonPart(int kind)
    {
        SetKind(kind);
        WithShotPart();
        // Blocks use entry 1 because the block palette's entry 0 is a default block. Charas and
        // items each have only entry 0.
        m_Command.m_pShot->m_nSummonIndex = (kind == COMMAND_BLOCK_SUMMON) ? 1 : 0;
        m_Command.m_pShot->m_nBlockSummonMode = 2;
        g_CommonPalette.m_Charas.assign(1, CharaTemplate());
        g_CommonPalette.m_Items.assign(1, ItemTemplate());
        // Resizing to one and then pushing makes the solid block entry 1, giving a palette of two
        // blocks.
        g_CommonPalette.m_Blocks.resize(1);
        g_CommonPalette.m_Blocks.push_back(SolidBlock(7));
    }
    // What the summons have asked the stage to place.
    std::size_t SummonedCount() { return World().m_Summons.size(); }

    // The command's kind, bound again as a flow binds its finished commands.
    void SetKind(int kind)
    {
        m_Command.m_nKind = static_cast<std::int8_t>(kind);
        m_Entry.Bind(&m_Command);
    }

    cStageChara* m_Owner = nullptr;
    cCommandData m_Command;
    cFlowCommandEntry m_Entry;
    qbtest::cRequestLog m_Requests;
};

TEST_F(ShotCommands, AShotCommandFiresAtItsFirstStepAndEveryTenthOfASecond)
{
    SetKind(COMMAND_SHOT);
    WithShotPart();
    std::vector<std::size_t> counts;
    for (int step = 0; step < 25; ++step) {
        // The step counter lives in the entry and each call advances it. A shot fires at counter 0
        // and then every 12 steps, so 25 calls fire after steps 0, 12 and 24.
        FlowCmdShot(qbtest::SmallWorldFlows(), *m_Owner, m_Entry);
        counts.push_back(ShotCount());
    }
    EXPECT_EQ(counts[0], 1u);
    EXPECT_EQ(counts[11], 1u);
    EXPECT_EQ(counts[12], 2u);
    EXPECT_EQ(counts[24], 3u);
    // One sound request per shot fired, so there are three sounds for three shots.
    EXPECT_EQ(qbtest::cRequestLog::s_Sounds, (std::vector<int>{21, 21, 21}));
}

TEST_F(ShotCommands, ACommandWithoutAShotPartFiresNothingButSoundsAndCounts)
{
    using Handler = void (*)(cFlowContext&, cChara&, cFlowCommandEntry&);
    struct Case { int kind; Handler handler; } cases[] = {
        {COMMAND_SHOT, FlowCmdShot},
        {COMMAND_SWORD, FlowCmdSword},
        {COMMAND_BLOCK_SUMMON, FlowCmdSummonBlock},
        {COMMAND_CHARA_SUMMON, FlowCmdSummonChara},
        {COMMAND_ITEM_SUMMON, FlowCmdSummonItem},
    };
    for (const auto& c : cases) {
        qbtest::cRequestLog requests;
        SetKind(c.kind);
        m_Command.m_pShot.reset();
        // The fixture's single entry is shared by all cases, so the counter is reset to make each
        // case its own first step.
        m_Entry.m_nStepCounter = 0;
        c.handler(qbtest::SmallWorldFlows(), *m_Owner, m_Entry);
        EXPECT_EQ(ShotCount(), 0u) << c.kind;
        EXPECT_EQ(m_Entry.m_nStepCounter, 1) << c.kind;
        EXPECT_EQ(qbtest::cRequestLog::s_Sounds, (std::vector<int>{21})) << c.kind;
    }
}

using CommandHandler = void (*)(cFlowContext&, cChara&, cFlowCommandEntry&);
struct SUMMONHANDLER { int kind; CommandHandler handler; };
constexpr SUMMONHANDLER kSummonHandlers[] = {
    {COMMAND_CHARA_SUMMON, FlowCmdSummonChara},
    {COMMAND_ITEM_SUMMON, FlowCmdSummonItem},
    {COMMAND_BLOCK_SUMMON, FlowCmdSummonBlock},
};

TEST_F(ShotCommands, SummonCommandsSummonAtTheirFirstStepAndEveryTenthOfASecond)
{
    // A tenth of a second is 12 steps at two sub-steps a frame: what is asked for after steps
    // 0, 11, 12, 23 and 24. Each toggle summon of blocks starts with no cell switched, so that
    // it may switch every cell once.
    const std::vector<std::size_t> counted = {1, 1, 2, 2, 3};
    for (const SUMMONHANDLER& c : kSummonHandlers) {
        // A log per case. The check below expects s_Sounds to hold only this case's requests.
        qbtest::cRequestLog requests;
        WithSummonPart(c.kind);
        World().m_Summons.clear();
        World().m_nToggleStarts = 0;
        // The fixture is shared by all three handlers, so the summons, toggle starts and step
        // counter are cleared before each one.
        m_Entry.m_nStepCounter = 0;
        std::vector<std::size_t> placed;
        for (int step = 0; step < 25; ++step) {
            c.handler(qbtest::SmallWorldFlows(), *m_Owner, m_Entry);
            // Samples the count after steps 0, 11, 12, 23 and 24. The summons come at 0, 12 and
            // 24, giving 1, 1, 2, 2, 3.
            if (step == 0 || step == 11 || step == 12 || step == 23 || step == 24) placed.push_back(SummonedCount());
        }
        EXPECT_EQ(placed, counted) << c.kind;
        // Only block summons start a toggle, once for each of their three summons.
        EXPECT_EQ(World().m_nToggleStarts, c.kind == COMMAND_BLOCK_SUMMON ? 3 : 0) << c.kind;
        EXPECT_EQ(qbtest::cRequestLog::s_Sounds, (std::vector<int>{21, 21, 21})) << c.kind;
    }
}

TEST_F(ShotCommands, ASummonOfAnEntryBeyondThePaletteSoundsAndPlacesNothing)
{
    for (const SUMMONHANDLER& c : kSummonHandlers) {
        qbtest::cRequestLog requests;
        WithSummonPart(c.kind);
        // Index 2 lies beyond every palette here: one chara, one item and two blocks.
        m_Command.m_pShot->m_nSummonIndex = 2;
        m_Entry.m_nStepCounter = 0;
        c.handler(qbtest::SmallWorldFlows(), *m_Owner, m_Entry);
        EXPECT_EQ(SummonedCount(), 0u) << c.kind;
        EXPECT_EQ(m_Entry.m_nStepCounter, 1) << c.kind;
        EXPECT_EQ(qbtest::cRequestLog::s_Sounds, (std::vector<int>{21})) << c.kind;
    }
}

TEST_F(ShotCommands, AnOffScreenCharaFiresSilentlyWhenTheSoundIsForTheScreenOnly)
{
    SetKind(COMMAND_SHOT);
    m_Command.m_bSoundOnScreenOnly = 1;
    // Deactivating the owner takes it off the screen, so a sound meant for the screen only is
    // dropped while the shot still fires.
    m_Owner->Activate(0);
    WithShotPart();
    FlowCmdShot(qbtest::SmallWorldFlows(), *m_Owner, m_Entry);
    EXPECT_EQ(ShotCount(), 1u);
    EXPECT_TRUE(qbtest::cRequestLog::s_Sounds.empty());
}

TEST_F(ShotCommands, ASwordSwingsOncePerRunEntersItsLayerAndAimsAtNothing)
{
    SetKind(COMMAND_SWORD);
    WithShotPart();
    m_Command.m_pShot->m_nTrajectory = 3;   // sword type 3, which as a trajectory would aim
    m_Owner->AimAt(&m_Player);
    // Five tenths of a second at 12 steps each. The counter reaches 60, yet the sword is created
    // only once in the run.
    for (int step = 0; step < 5 * 12; ++step) FlowCmdSword(qbtest::SmallWorldFlows(), *m_Owner, m_Entry);
    ASSERT_EQ(ShotCount(), 1u);
    cShot& sword = World().ShotLists().m_Shots.front();
    EXPECT_FALSE(sword.IsShot());
    EXPECT_EQ(sword.Target(), nullptr);
    EXPECT_EQ(sword.m_nWidth, 20);
    // Layer 1 is the owner's pass layer, set in the fixture.
    ASSERT_EQ(World().ShotLists().m_ShotLayers.At(1).size(), 1u);
    EXPECT_EQ(World().ShotLists().m_ShotLayers.At(1).front(), &sword);
    EXPECT_EQ(m_Entry.m_nStepCounter, 60);
}

TEST_F(ShotCommands, ASwordFollowsItsOwnerFrameByFrameAndEnds)
{
    SetKind(COMMAND_SWORD);
    WithShotPart();
    FlowCmdSword(qbtest::SmallWorldFlows(), *m_Owner, m_Entry);
    cShot& sword = World().ShotLists().m_Shots.front();
    // Frame 0: in front of an owner facing right, for 1 tenth of a second (12 sub-steps).
    for (int step = 0; step < 12; ++step) {
        ASSERT_EQ(sword.Update(), 0) << step;
        // x is the owner's right edge, 100 + 32. y centres the 10-high frame on the 32-high owner,
        // 200 + 16 - 5.
        EXPECT_DOUBLE_EQ(sword.m_dX, 320 + 131 + 1);
        EXPECT_DOUBLE_EQ(sword.m_dY, 320 + 200 + 16 - 5);
    }
    // The 13th update moves to frame 1 and still reports the sword alive.
    ASSERT_EQ(sword.Update(), 0);
    // Frame 1: above, 30 x 6, for one sub-step, at whose end the swing ends.
    EXPECT_EQ(sword.Update(), 1);
    EXPECT_EQ(sword.m_nWidth, 30);
    // Centred horizontally on the owner (100 + 16 - 30 / 2), with the 6-high frame resting
    // directly on the owner's top edge.
    EXPECT_DOUBLE_EQ(sword.m_dX, 320 + 100 + 16 - 15);
    EXPECT_DOUBLE_EQ(sword.m_dY, 320 + 200 - 6);
}

TEST_F(ShotCommands, ASwordWhoseOwnerIsGoneEnds)
{
    SetKind(COMMAND_SWORD);
    WithShotPart();
    FlowCmdSword(qbtest::SmallWorldFlows(), *m_Owner, m_Entry);
    cShot& sword = World().ShotLists().m_Shots.front();
    ASSERT_EQ(sword.Update(), 0);
    // Removes the last chara in the list, which the test treats as the owner the sword follows.
    World().Charas().pop_back();
    EXPECT_EQ(sword.Update(), 1);
}

}  // namespace
