// A crowd of walkers on moving block-like charas, played frame by frame with riding's broad
// phase and with the walk over every chara: the positions, rides, contacts, deaths and every
// trigger raised, in its order, must be the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/game_wide_objects.h"
#include "data/command_info.h"
#include "flow/triggers.h"
#include "objects/database_working_tables.h"
#include "objects/hero.h"
#include "platform/input/keyboard.h"
#include "play/contact_sweep.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/restore.h"

namespace {

constexpr int kColumns = 30;
constexpr int kFloorRow = 12;
// Directions of the movement part.
constexpr int kGoLeft = 2;
constexpr int kGoRight = 3;
constexpr int kGoUp = 6;
constexpr int kGoDown = 7;

cCommandData Command(int kind, int tenths)
{
    cCommandData command;
    command.m_nKind = static_cast<std::int8_t>(kind);
    command.m_nTime = static_cast<std::int16_t>(tenths);
    command.m_Params.assign(static_cast<std::size_t>(g_CommandInfo[kind].count), 0);
    cEdMove::Create(command.m_pMove);
    return command;
}

cCommandData Move(int direction, int tenths, int speed)
{
    cCommandData move = Command(COMMAND_STRAIGHT_MOVE, tenths);
    move.m_pMove->m_nDirection = static_cast<BYTE>(direction);
    move.m_pMove->m_nSpeed = static_cast<std::int16_t>(speed);
    return move;
}

// To and fro along one axis for ever (trigger 0).
cFlowData Patrol(int there, int back, int tenths, int speed)
{
    cFlowData flow;
    flow.m_nTrigger = TRIGGER_ALWAYS;
    flow.m_Commands.push_back(Move(there, tenths, speed));
    flow.m_Commands.push_back(Move(back, tenths, speed));
    return flow;
}

// A block-like chara that, when a chara lands on it, jumps a block in `direction` at its next
// update.
cFlowData JumpWhenRidden(int direction)
{
    cFlowData flow;
    flow.m_nTrigger = TRIGGER_RIDDEN_BY_CHARA;
    cCommandData warp = Command(COMMAND_WARP, 0);
    warp.m_pMove->m_nMode = 0;
    warp.m_pMove->m_nDirection = static_cast<BYTE>(direction);
    warp.m_pMove->m_nDistance = 1;
    flow.m_Commands.push_back(warp);
    return flow;
}

// The nearest block-like chara (layer 2) made twice as large, then back, for ever: a walker's
// flow reshapes a platform in the middle of the walkers' pass, between two walkers' looks.
cFlowData Reshape()
{
    cFlowData flow;
    flow.m_nTrigger = TRIGGER_ALWAYS;
    cCommandData target = Command(COMMAND_SET_TARGET, 0);
    target.m_Params.At(0) = 2;   // the nearest
    target.m_Params.At(1) = 2;   // in layer 2
    target.m_Params.At(3) = 1;   // of the active charas
    flow.m_Commands.push_back(target);
    for (int scale : {2, 1}) {
        cCommandData reshape = Command(COMMAND_STATUS2, 0);
        reshape.m_Params.At(0) = 1;   // the target
        reshape.m_Params.At(1) = 5;   // its scale
        reshape.m_Params.At(2) = scale;
        flow.m_Commands.push_back(reshape);
        flow.m_Commands.push_back(Command(COMMAND_WAIT, 3 + scale));
    }
    return flow;
}

cCharaData Crowd(int column, int row, bool blockLike, bool flying, cFlowData flow)
{
    cCharaData chara = qbtest::PlacedChara(column, row, false);
    chara.m_bWholeCellBoxes = blockLike ? 1 : 0;
    chara.m_nFlying = static_cast<BYTE>(flying ? 2 : 0);
    chara.m_nMaxHp = 999;
    chara.m_nGroup2Setting = static_cast<BYTE>(blockLike ? 2 : 1);
    // Awake from the start and for good, on the screen or not.
    chara.m_nScreenRange = 3;
    chara.m_nActivation = 1;
    chara.m_Flows.push_back(std::move(flow));
    return chara;
}

// Platforms gliding to and fro and up and down at several heights, some jumping away when
// ridden; walkers dropped onto them from above and pacing off their edges; walkers on the
// floor under platforms that come down on them, and between block-like charas that close in
// from both sides and from above. The hero stands clear of them, at the left.
void BuildCrowd(cStageData& stage)
{
    for (int column = 0; column < kColumns; ++column) stage.m_Blocks.push_back(qbtest::PlacedBlock(column, kFloorRow, 1));
    // The hero's ledge, under where the fixture places it.
    for (int column = 0; column < 5; ++column) stage.m_Blocks.push_back(qbtest::PlacedBlock(column, 6, 1));
    const int jumps[] = {kGoUp, kGoRight, kGoLeft, 0};
    for (int i = 0; i < 12; ++i) {
        const int column = 6 + i * 2;
        const int row = 7 + i % 4;
        const bool upright = i % 3 == 2;
        cCharaData platform = Crowd(column, row, true, true,
                                    upright ? Patrol(kGoDown, kGoUp, 6 + i % 3, 4 + i % 4) : Patrol(kGoLeft, kGoRight, 8 + i % 5, 3 + i % 5));
        if (jumps[i % 4] != 0) platform.m_Flows.push_back(JumpWhenRidden(jumps[i % 4]));
        stage.m_Charas.push_back(platform);
        // Two walkers above each platform, one pacing, one standing (and now and then
        // reshaping the platform nearest to it).
        stage.m_Charas.push_back(Crowd(column, row - 3, false, false, Patrol(kGoRight, kGoLeft, 10 + i % 4, 2 + i % 3)));
        stage.m_Charas.push_back(Crowd(column, row - 5, false, false, i % 3 == 1 ? Reshape() : cFlowData{}));
    }
    // Pressed from the sides and from above on the floor.
    for (int column : {9, 17, 25}) {
        stage.m_Charas.push_back(Crowd(column, kFloorRow - 1, false, false, cFlowData{}));
        stage.m_Charas.push_back(Crowd(column - 2, kFloorRow - 1, true, true, Patrol(kGoRight, kGoLeft, 6, 6)));
        stage.m_Charas.push_back(Crowd(column + 2, kFloorRow - 1, true, true, Patrol(kGoLeft, kGoRight, 6, 6)));
        stage.m_Charas.push_back(Crowd(column, kFloorRow - 3, true, true, Patrol(kGoDown, kGoUp, 5, 5)));
    }
}

std::vector<std::string>* s_lpTriggers = nullptr;

void NoteTrigger(const cChara& chara, int trigger)
{
    // Trigger 0 comes for every chara every sub-step: the others tell what happened.
    if (s_lpTriggers && trigger != TRIGGER_ALWAYS)
        s_lpTriggers->push_back("T" + std::to_string(trigger) + " #" + std::to_string(chara.m_nSerial));
}

std::string Describe(const cChara& chara)
{
    char line[256];
    std::snprintf(line, sizeof line, "#%d %.17g %.17g ride %d/%d contacts %d%d%d%d dead %d hp %d", chara.m_nSerial,
                  chara.m_dX, chara.m_dY, chara.Riding(), chara.RideSerial(), chara.ContactLeft(),
                  chara.ContactRight(), chara.ContactUp(), chara.ContactDown(), chara.Dead(), chara.Hp());
    return line;
}

struct CROWDRUN {
    std::vector<std::string> lines;
    int riddenFrames = 0;   // frames that ended with a chara riding
    int frames = 0;
    int riddenTriggers = 0; // rides that set a platform jumping, in its next update
    int deaths = 0;
};

CROWDRUN PlayCrowd(bool fullScan, int frames)
{
    plat::SetKeyState(VK_SPACE, false);
    qbtest::cStageFixture fixture(kColumns, 15);
    // The crushed start their defeat effect, effect 0: an empty one.
    qbtest::cRestore<cSafeVector<cEffectPlayback>> effects{g_CharaEffectTemplates};
    qbtest::cRestore<cSafeVector<cEffectPlayback>> reversed{g_CharaEffectTemplatesReverse};
    g_CharaEffectTemplates.assign(1, cEffectPlayback{});
    g_CharaEffectTemplatesReverse.assign(1, cEffectPlayback{});
    BuildCrowd(g_StageData);
    cPlayScene& scene = fixture.PlayingScene();

    CROWDRUN run;
    std::vector<std::string> triggers;
    s_lpTriggers = &triggers;
    SetTriggerObserver(NoteTrigger);
    SetContactsFullScan(fullScan);
    for (int frame = 0; frame < frames && scene.m_nState == PLAYSTATE_PLAY; ++frame) {
        scene.Run();
        run.lines.push_back("frame " + std::to_string(frame) + " state " + std::to_string(scene.m_nState));
        for (std::string& t : triggers) {
            if (t.rfind("T" + std::to_string(TRIGGER_RIDDEN_BY_CHARA) + " ", 0) == 0) ++run.riddenTriggers;
            run.lines.push_back(std::move(t));
        }
        triggers.clear();
        bool riding = false;
        run.lines.push_back(Describe(Player.At(0)));
        for (const cStageChara& chara : scene.m_Charas) {
            run.lines.push_back(Describe(chara));
            riding = riding || chara.Riding() != 0;
        }
        if (riding) ++run.riddenFrames;
        ++run.frames;
    }
    SetContactsFullScan(false);
    SetTriggerObserver(nullptr);
    s_lpTriggers = nullptr;
    run.deaths = static_cast<int>(scene.m_nDefeatsReported);
    return run;
}

TEST(RidingCrowd, TheBroadPhaseRidesPushesAndCrushesAsTheWalkOverEveryCharaDoes)
{
    constexpr int kFrames = 300;
    const CROWDRUN full = PlayCrowd(true, kFrames);
    const CROWDRUN broad = PlayCrowd(false, kFrames);
    ASSERT_EQ(broad.lines.size(), full.lines.size());
    for (std::size_t i = 0; i < full.lines.size(); ++i) ASSERT_EQ(broad.lines[i], full.lines[i]) << "line " << i;
    // The hero stood clear to the end; the crowd did ride, set platforms jumping, and was
    // crushed and shut in.
    EXPECT_EQ(full.frames, kFrames);
    EXPECT_GT(full.riddenFrames, kFrames / 2);
    EXPECT_GT(full.riddenTriggers, 10);
    EXPECT_GT(full.deaths, 5);
}

}  // namespace
