#include "flow/command_table.h"

#include <algorithm>
#include <type_traits>

#include "data/command_data.h"
#include "data/stage_data.h"
#include "flow/control_commands.h"
#include "flow/flow_context.h"
#include "flow/media_commands.h"
#include "flow/movement_commands.h"
#include "flow/running_flow.h"
#include "objects/chara.h"
#include "objects/stage_world.h"
#include "flow/shot_commands.h"
#include "flow/status_ops.h"
#include "objects/stage_control.h"
#include "shell/game_arithmetic.h"
#include "shell/kind_table.h"

namespace {

// Kinds 0 and 1: the entry's time is all they do.
void FlowCmdNone(cFlowContext&, cChara&, cFlowCommandEntry&) {}

// Kinds 17 to 36 run command functions of (chara, command record), which item actions share;
// those that ask the context take it first.
template <auto Function>
void RunCommandFunction(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry)
{
    if constexpr (std::is_invocable_v<decltype(Function), cFlowContext&, cChara&, cCommandData&>)
        Function(context, chara, *entry.Command());
    else
        Function(chara, *entry.Command());
}

void FlowWrapStageClear(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry)
{
    const int result = ExecCmdStageClear(context, chara, *entry.Command());
    context.Control().SetResult(result);
}

void FlowWrapMessage(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry)
{
    const cRunningFlow* flow = context.CurFlow();
    const int chain = flow ? flow->m_bMessageChain : 0;
    ExecCmdMessage(context, chara, *entry.Command(), chain);
}

void FlowWrapStatusOperation(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry)
{
    ExecCmdStatusOperation(context, chara, *entry.Command());
}

void FlowWrapPlaySound(cFlowContext&, cChara& chara, cFlowCommandEntry& entry)
{
    ExecCmdPlaySound(*entry.Command(), chara);
}

void FlowWrapPlayBgm(cFlowContext&, cChara& chara, cFlowCommandEntry& entry)
{
    ExecCmdPlayBgm(*entry.Command(), chara);
}

// Each kind's handler, and its initialiser when the entry needs state before its first step.
// A handler written as nullptr stops the compile, as a row's does in the table.
struct FLOWCOMMAND {
    FlowCommandFunc run;
    FlowCommandInitFunc init;

    consteval FLOWCOMMAND(FlowCommandFunc handler, FlowCommandInitFunc initialiser = nullptr)
        : run(handler), init(initialiser) {}
    consteval FLOWCOMMAND(std::nullptr_t, FlowCommandInitFunc = nullptr) : run(), init() { kind_table_detail::NoHandler(true); }
};

// One row per kind, named by its kind: a kind without its row does not compile.
constexpr std::array<FLOWCOMMAND, COMMAND_KINDS> kFlowCommands = KindTable<FLOWCOMMAND, COMMAND_KINDS>({
    {COMMAND_NONE, {FlowCmdNone}},
    {COMMAND_WAIT, {FlowCmdNone}},
    {COMMAND_STRAIGHT_MOVE, {FlowCmdMoveStraight, InitMoveStraight}},
    {COMMAND_GROUND_TURN_MOVE, {FlowCmdMoveGroundTurn, InitMoveTiming}},
    {COMMAND_CIRCLE_MOVE, {FlowCmdMoveCircle, InitMoveCircle}},
    {COMMAND_CHARGE_MOVE, {FlowCmdMoveCharge, InitMoveCharge}},
    {COMMAND_HOMING_MOVE, {FlowCmdMoveHoming, InitMoveHoming}},
    {COMMAND_AVOID_OFFSCREEN_MOVE, {FlowCmdMoveAvoidOffscreen, InitMoveTiming}},   // timed like the ground-turn move
    {COMMAND_CANCEL_MOVE, {FlowCmdDisableMove}},
    {COMMAND_TURN, {FlowCmdTurn}},
    {COMMAND_JUMP, {FlowCmdJump, InitJump}},
    {COMMAND_SHOT, {FlowCmdShot}},
    {COMMAND_SWORD, {FlowCmdSword}},
    {COMMAND_BLOCK_SUMMON, {FlowCmdSummonBlock}},
    {COMMAND_CHARA_SUMMON, {FlowCmdSummonChara}},
    {COMMAND_ITEM_SUMMON, {FlowCmdSummonItem}},
    {COMMAND_FLOW_OPERATION, {FlowCmdFlowOperation}},
    {COMMAND_STAGE_CLEAR, {FlowWrapStageClear}},
    {COMMAND_GAME_WAIT, {RunCommandFunction<ExecCmdGameWait>}},
    {COMMAND_MESSAGE, {FlowWrapMessage}},
    {COMMAND_WARP, {RunCommandFunction<ExecCmdWarp>}},
    {COMMAND_SET_TARGET, {RunCommandFunction<ExecCmdSetTarget>}},
    {COMMAND_STATUS, {FlowWrapStatusOperation}},
    {COMMAND_STATUS2, {RunCommandFunction<ExecCmdStatusOperation2>}},
    {COMMAND_GET_ITEM, {RunCommandFunction<ExecCmdGetItem>}},
    {COMMAND_CHANGE_GRAPHIC, {RunCommandFunction<ExecCmdChangeGraphic>}},
    {COMMAND_CHANGE_ANIMESET, {RunCommandFunction<ExecCmdChangeAnimeSet>}},
    {COMMAND_ANIME, {RunCommandFunction<ExecCmdRunAnime>}},
    {COMMAND_EFFECT, {RunCommandFunction<ExecCmdRunEffect>}},
    {COMMAND_CHARA_EFFECT, {RunCommandFunction<ExecCmdRunCharaEffect>}},
    {COMMAND_SCREEN_EFFECT, {RunCommandFunction<ExecCmdRunScreenEffect>}},
    {COMMAND_PICTURE, {RunCommandFunction<ExecCmdShowPicture>}},
    {COMMAND_SCREEN_COLOR, {RunCommandFunction<ExecCmdChangeScreenColor>}},
    {COMMAND_BACKGROUND, {RunCommandFunction<ExecCmdChangeBackground>}},
    {COMMAND_SOUND, {FlowWrapPlaySound}},
    {COMMAND_BGM, {FlowWrapPlayBgm}},
    {COMMAND_CODE, {RunCommandFunction<ExecCmdRunCode>}},
});

}  // namespace

FlowCommandFunc FlowCommandOf(int kind)
{
    if (kind < 0 || kind >= COMMAND_KINDS) return FlowCmdNone;
    return kFlowCommands[static_cast<std::size_t>(kind)].run;
}

FlowCommandInitFunc FlowCommandInitOf(int kind)
{
    if (kind < 0 || kind >= COMMAND_KINDS) return nullptr;
    return kFlowCommands[static_cast<std::size_t>(kind)].init;
}

void DispatchFlowCommand(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry)
{
    if (!entry.Command()) return;
    FlowCommandOf(entry.Kind())(context, chara, entry);
}

int StepsPerTenth(const cStageData& stage)
{
    return stage.m_nSubSteps6;
}

bool TenthSecondDue(const cFlowCommandEntry& entry)
{
    return entry.m_nStepCounter == 0;
}

void CountTenthSecondStep(const cChara& chara, cFlowCommandEntry& entry)
{
    entry.m_nStepCounter = WrapAdd(entry.m_nStepCounter, 1);
    if (entry.m_nStepCounter >= StepsPerTenth(chara.World().StageData())) entry.m_nStepCounter = 0;
}
