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
#include "flow/shot_commands.h"
#include "flow/status_ops.h"
#include "objects/chara.h"
#include "objects/hero.h"
#include "objects/stage_control.h"
#include "objects/stage_result.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"
#include "shell/kind_table.h"

namespace {

// Kinds 0 and 1: the entry's time is all they do.
void FlowCmdNone(cFlowContext&, cChara&, cFlowCommandEntry&) {}

// Calls a command function of kinds 17 to 36, which flow commands and item actions share, with
// the arguments it takes of (context, chara, command record).
template <auto Function>
void CallCommandFunction(cFlowContext& context, cChara& chara, cCommandData& command)
{
    using F = decltype(Function);
    if constexpr (std::is_invocable_v<F, cFlowContext&, cChara&, cCommandData&>)
        Function(context, chara, command);
    else if constexpr (std::is_invocable_v<F, cChara&, cCommandData&>)
        Function(chara, command);
    else if constexpr (std::is_invocable_v<F, cCommandData&, cChara&>)
        Function(command, chara);
    else
        Function(command);
}

template <auto Function>
void RunCommandFunction(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry)
{
    CallCommandFunction<Function>(context, chara, *entry.Command());
}

// As an item action, the command runs on the hero and the list goes on.
template <auto Function>
int RunItemActionFunction(cFlowContext& context, cHero& hero, cCommandData& action)
{
    CallCommandFunction<Function>(context, hero, action);
    return kPlayGoesOn;
}

void FlowWrapStageClear(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry)
{
    const int result = ExecCmdStageClear(context, chara, *entry.Command());
    context.Control().SetResult(result);
}

int ItemActionStageClear(cFlowContext& context, cHero& hero, cCommandData& action)
{
    ExecCmdStageClear(context, hero, action);
    return kStageCleared;
}

void FlowWrapMessage(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry)
{
    const cRunningFlow* flow = context.CurFlow();
    const int chain = flow ? flow->m_bMessageChain : 0;
    ExecCmdMessage(context, chara, *entry.Command(), chain);
}

int ItemActionMessage(cFlowContext& context, cHero& hero, cCommandData& action)
{
    // Only the first message of a list is shown without waiting for the one before.
    cStageWorld& scene = hero.World();
    ExecCmdMessage(context, hero, action, scene.ItemActionOnce());
    scene.MarkItemActionShown();
    return kPlayGoesOn;
}

// Each kind's handler, its initialiser when the entry needs state before its first step, and
// the handler of the item action that runs the kind (kinds from COMMAND_STAGE_CLEAR on). A
// handler written as nullptr stops the compile, as a row's does in the table.
struct FLOWCOMMAND {
    FlowCommandFunc run;
    FlowCommandInitFunc init = nullptr;
    ItemActionFunc item = nullptr;
    bool bRunByItemAction = false;   // item is set: checked at compile time below

    consteval FLOWCOMMAND(FlowCommandFunc handler, FlowCommandInitFunc initialiser = nullptr)
        : run(handler), init(initialiser) {}
    consteval FLOWCOMMAND(FlowCommandFunc handler, ItemActionFunc itemHandler)
        : run(handler), item(itemHandler), bRunByItemAction(true) {}
    consteval FLOWCOMMAND(std::nullptr_t, FlowCommandInitFunc = nullptr) : run() { kind_table_detail::NoHandler(true); }
};

// The row of a kind that a command function runs, as a flow command and as an item action.
template <auto Function>
consteval FLOWCOMMAND RunByCommandFunction()
{
    return {RunCommandFunction<Function>, RunItemActionFunction<Function>};
}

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
    {COMMAND_STAGE_CLEAR, {FlowWrapStageClear, ItemActionStageClear}},
    {COMMAND_GAME_WAIT, RunByCommandFunction<ExecCmdGameWait>()},
    {COMMAND_MESSAGE, {FlowWrapMessage, ItemActionMessage}},
    {COMMAND_WARP, RunByCommandFunction<ExecCmdWarp>()},
    {COMMAND_SET_TARGET, RunByCommandFunction<ExecCmdSetTarget>()},
    {COMMAND_STATUS, RunByCommandFunction<ExecCmdStatusOperation>()},
    {COMMAND_STATUS2, RunByCommandFunction<ExecCmdStatusOperation2>()},
    {COMMAND_GET_ITEM, RunByCommandFunction<ExecCmdGetItem>()},
    {COMMAND_CHANGE_GRAPHIC, RunByCommandFunction<ExecCmdChangeGraphic>()},
    {COMMAND_CHANGE_ANIMESET, RunByCommandFunction<ExecCmdChangeAnimeSet>()},
    {COMMAND_ANIME, RunByCommandFunction<ExecCmdRunAnime>()},
    {COMMAND_EFFECT, RunByCommandFunction<ExecCmdRunEffect>()},
    {COMMAND_CHARA_EFFECT, RunByCommandFunction<ExecCmdRunCharaEffect>()},
    {COMMAND_SCREEN_EFFECT, RunByCommandFunction<ExecCmdRunScreenEffect>()},
    {COMMAND_PICTURE, RunByCommandFunction<ExecCmdShowPicture>()},
    {COMMAND_SCREEN_COLOR, RunByCommandFunction<ExecCmdChangeScreenColor>()},
    {COMMAND_BACKGROUND, RunByCommandFunction<ExecCmdChangeBackground>()},
    {COMMAND_SOUND, RunByCommandFunction<ExecCmdPlaySound>()},
    {COMMAND_BGM, RunByCommandFunction<ExecCmdPlayBgm>()},
    {COMMAND_CODE, RunByCommandFunction<ExecCmdRunCode>()},
});

// Item action k from 2 on runs the command of kind k + kItemActionCommandOffset: exactly those
// kinds have an item handler.
consteval bool ItemActionsRunTheirKinds()
{
    for (int kind = 0; kind < COMMAND_KINDS; ++kind) {
        const bool runByItemAction = kind >= ITEMACTION_FIRST_COMMAND + kItemActionCommandOffset &&
                                     kind < ITEMACTION_KINDS + kItemActionCommandOffset;
        if (kFlowCommands[static_cast<std::size_t>(kind)].bRunByItemAction != runByItemAction) return false;
    }
    return true;
}
static_assert(ItemActionsRunTheirKinds(), "a kind an item action runs lacks its item handler, or another has one");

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

ItemActionFunc ItemActionOf(int kind)
{
    if (kind < 0 || kind >= COMMAND_KINDS) return nullptr;
    return kFlowCommands[static_cast<std::size_t>(kind)].item;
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
