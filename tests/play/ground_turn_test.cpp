#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/move_part.h"
#include "flow/movement_commands.h"
#include "shell/game_arithmetic.h"
#include "tests/play/block_stage.h"

namespace {

// The entry of a ground-turn command at speed 2 whose movement part keeps the animation.
struct cGroundTurnStep {
    cGroundTurnStep()
    {
        command.m_pMove = std::make_shared<cEdMove>();
        command.m_pMove->m_bKeepAnime = 1;
        entry.Bind(&command);
        entry.m_dSpeed = 2;
    }
    cGroundTurnStep(const cGroundTurnStep&) = delete;
    cGroundTurnStep& operator=(const cGroundTurnStep&) = delete;

    cCommandData command;
    cFlowCommandEntry entry;
};

}  // namespace

TEST(GroundTurnMove, AWalkerTurnsBackOnTheStepItsRightEdgeLeavesTheGround)
{
    cBlockStage stage;
    cBlockStage::DrawBlocks({"##."}, 10, 11);   // ground under columns 10 and 11 only
    cStageChara chara;
    qbtest::PlaceInRunningStage(chara);
    cBlockStage::SetUpChara(chara, 360, 322, 20, 30, 1);
    cGroundTurnStep command;

    double x = 360;
    int turnStep = 0;
    for (int step = 1; step <= 6; ++step) {
        // The step on which the right edge is first over the empty column turns the walker;
        // it still moves forward on that step.
        const bool turns = turnStep == 0 && (TruncToInt(x + 19) >> 5) == 12;
        if (turns) turnStep = step;
        chara.SetVelocityX(0);
        FlowCmdMoveGroundTurn(qbtest::StageFlows(), chara, command.entry);
        EXPECT_EQ(chara.Direction(), turnStep != 0 ? 0 : 1) << step;
        EXPECT_DOUBLE_EQ(chara.VX(), (turnStep != 0 && !turns) ? -2 : 2) << step;
        x += chara.VX();
        chara.m_dX = x;
        chara.ClampX(2);
    }
    EXPECT_EQ(turnStep, 4);   // right edges 379, 381, 383, then 385
}

TEST(GroundTurnMove, AWalkerThatLeftARideTurnsBackCarriedByHowFarItsRideMoved)
{
    // facingRight: before the step; moved: the ridden chara's x minus the x the ride last saw
    // (no value: that chara is gone). Speed 2: the turned walker's own velocity is -2 or 2, the
    // ride's move counted twice when it went against the old facing.
    struct Case { bool facingRight; std::optional<double> moved; double vx; } cases[] = {
        {true, -3, 2 * -3.0 + -2}, {true, 3, -2 + 3.0}, {true, 0, -2},
        {false, 3, 2 * 3.0 + 2}, {false, -3, 2 - 3.0}, {true, std::nullopt, -2},
    };
    for (const Case& c : cases) {
        cBlockStage stage;
        cStageChara& ridden = stage.Scene().m_Charas.emplace_back();
        qbtest::PlaceInRunningStage(ridden);
        cBlockStage::SetUpChara(ridden, 400, 352, 32, 16, 1, 2, 1, 21);
        cStageChara chara;
        qbtest::PlaceInRunningStage(chara);
        cBlockStage::SetUpChara(chara, 360, 322, 20, 30, 1);
        chara.Face(c.facingRight ? 1 : 0);
        chara.SetLeftRide();
        chara.TakeRide(c.moved ? 21 : 22, DBLRECT{400 - c.moved.value_or(0), 352, 431, 367});
        cGroundTurnStep command;
        chara.SetVelocityX(0);
        FlowCmdMoveGroundTurn(qbtest::StageFlows(), chara, command.entry);
        const std::string label = std::to_string(c.facingRight) + " " + std::to_string(c.moved.value_or(99));
        EXPECT_EQ(chara.Direction(), c.facingRight ? 0 : 1) << label;
        EXPECT_DOUBLE_EQ(chara.VX(), c.vx) << label;
        EXPECT_EQ(chara.LeftRide(), 0) << label;
    }
}
