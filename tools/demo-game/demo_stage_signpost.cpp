// A village stage with a sign that greets the hero: a message that waits for the decide key and
// a second one chained to it, then one that shows for three seconds while the game runs on. The
// sign sways on a flow of its own, which the greeting pauses for a second and resumes. The goal
// lies at the village's end.
#include <cstdint>

#include "data/command_info.h"
#include "tools/demo-game/demo_content.h"
#include "tools/demo-game/demo_database.h"
#include "tools/demo-game/demo_stage_layout.h"
#include "tools/demo-game/demo_stage_pieces.h"
#include "tools/demo-game/demo_templates.h"

namespace {

constexpr int kSignColumn = 6;
constexpr int kSignRow = 12;
constexpr int kSwayFlowId = 5;
// Flow operations and their targets.
constexpr int kPause = 2;
constexpr int kResume = 3;
constexpr int kById = 2;

cCommandData FlowOperation(int operation, int target, int id)
{
    cCommandData command = DemoCommand(COMMAND_FLOW_OPERATION, 0);
    command.m_Params.resize(3);
    command.m_Params[0] = operation;
    command.m_Params[1] = target;
    command.m_Params[2] = id;
    return command;
}

cCommandData Turn(int facing, int tenths)
{
    cCommandData turn = DemoCommand(COMMAND_TURN, tenths);
    turn.m_Params.resize(1);
    turn.m_Params[0] = facing;
    return turn;
}

cCharaData Sign()
{
    cCharaData sign = DemoSign();

    cFlowData greet;
    greet.m_nTrigger = TRIGGER_ALWAYS;
    greet.m_Commands.push_back(DemoMessage("ようこそ！ Zキーで進もう", kDemoMessageUntilKey, 0, 1));
    greet.m_Commands.push_back(DemoMessage("村はこの先だよ", kDemoMessageUntilKey, 0, 1));
    greet.m_Commands.push_back(DemoMessage("よい旅を！", kDemoMessageTimed, 30, 0));
    greet.m_Commands.push_back(FlowOperation(kPause, kById, kSwayFlowId));
    cCommandData rest = DemoCommand(COMMAND_GAME_WAIT, 0);
    rest.m_Params.resize(1);
    rest.m_Params[0] = 10;
    greet.m_Commands.push_back(rest);
    greet.m_Commands.push_back(FlowOperation(kResume, kById, kSwayFlowId));
    greet.m_Commands.push_back(DemoStopThisFlowForever());
    sign.m_Flows.push_back(greet);

    cFlowData sway;
    sway.m_nId = kSwayFlowId;
    sway.m_nTrigger = TRIGGER_ALWAYS;
    sway.m_Commands.push_back(Turn(0, 5));
    sway.m_Commands.push_back(Turn(1, 5));
    sign.m_Flows.push_back(sway);
    return sign;
}

}  // namespace

void AddSignpostStage(DEMOGAME& game)
{
    const DEMOSTAGELAYOUT layout{40, DEMO_BGM_OGG, "背景その1.bmp", 12, 2, 2, 0, true};
    cStageData stage = DemoStageLayout(layout);

    const int signIndex = static_cast<int>(stage.m_PaletteCharas.size());
    stage.m_PaletteCharas.push_back(Sign());
    stage.m_Charas.push_back(DemoPlacedChara(stage, signIndex, kSignColumn, kSignRow));

    DemoAddGoal(stage, stage.m_nWidth - 1);

    game.stages.push_back({"data\\stg4\\Signpost.stg4_001", "看板", stage});
}
