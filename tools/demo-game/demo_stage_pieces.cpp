/*
 * Builds the shared pieces the demo stages are made from: command builders (plain parameter lists,
 * messages, item actions, stopping a flow, clearing the world), chara templates for a platform, a
 * sign and an invisible marker, the goal item and its block, and a pass that fills gaps in the
 * ground. Item actions reuse the plain command builder, then set m_bItemAction and store the kind
 * less kItemActionCommandOffset. Placed charas are copies of the palette template as it stands at
 * the call, so callers change templates first and place afterwards. DemoAddGoal rewrites a block
 * already laid, so it runs after the layout's blocks exist.
 */
#include "tools/demo-game/demo_stage_pieces.h"

#include <cstddef>

#include "data/command_info.h"
#include "data/role_accessors.h"
#include "tools/demo-game/demo_content.h"
#include "tools/demo-game/demo_database.h"
#include "tools/demo-game/demo_stage_layout.h"
#include "tools/demo-game/demo_templates.h"

namespace {

// The top row of the two ground rows that DemoStageLayout lays (13 and 14 of 15);
// DemoFillGroundGaps counts any block at this row or below as ground.
constexpr int kGroundRow = 13;

// The message's placement above its own chara and its parameter count.
constexpr int kAboveSelf = 1;
constexpr int kMessageParams = 17;
constexpr int kStatusParams = 18;
// The platform's glide: a second each way at 1.6 pixels a frame, and the straight move's
// directions.
constexpr int kPlatformTenths = 10;
constexpr int kPlatformSpeed = 16;
constexpr int kMoveLeft = 2;
constexpr int kMoveRight = 3;
// Flow operations and the stage-clear command's parameters.
constexpr int kStopForever = 5;
constexpr int kThisFlow = 0;
constexpr int kStageClearParams = 9;
constexpr int kToTheNextPart = 0;
constexpr int kWorldCleared = 2;

// Both glides share kPlatformTenths and kPlatformSpeed, so the move back covers the same distance
// as the move out and the platform swings between its placed spot and a point to its right.
cCommandData Glide(int direction)
{
    cCommandData move = DemoCommand(COMMAND_STRAIGHT_MOVE, kPlatformTenths);
    cEdMove::Create(move.m_pMove);
    move.m_pMove->m_nDirection = static_cast<BYTE>(direction);
    move.m_pMove->m_nSpeed = kPlatformSpeed;
    return move;
}

}  // namespace

// m_Params ends up exactly as long as the list, whatever length DemoCommand gave it.
cCommandData DemoCommandWith(int kind, const std::vector<std::int32_t>& params)
{
    cCommandData command = DemoCommand(kind, 0);
    command.m_Params.resize(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) command.m_Params[i] = params[i];
    return command;
}

// Operation kStopForever on kThisFlow: put last in a flow, it lets the flow's commands run only
// once.
cCommandData DemoStopThisFlowForever() { return DemoCommandWith(COMMAND_FLOW_OPERATION, {kStopForever, kThisFlow, 0}); }

cCommandData DemoMessage(const char* text, int displayMode, int tenths, int wait)
{
    cCommandData message = DemoCommand(COMMAND_MESSAGE, 0);
    message.m_Params.resize(kMessageParams);
    message.m_Params[0] = kAboveSelf;
    message.m_Params[5] = 1;   // kept on the screen
    message.m_Params[6] = displayMode;
    message.m_Params[7] = tenths;
    message.m_Params[8] = wait;
    message.m_Params[14] = 1;  // drawn on the window picture
    message.m_strCode = text;
    return message;
}

cCommandData DemoItemStatusAction(int whose, int status, int operation, int amount)
{
    cCommandData action;
    action.m_bItemAction = 1;
    // Stored relative to the item-action offset, as DemoItemCommand also does for any other kind.
    action.m_nKind = static_cast<std::int8_t>(COMMAND_STATUS - kItemActionCommandOffset);
    action.m_Params.resize(kStatusParams);
    action.m_Params[3] = whose;
    action.m_Params[4] = status;
    action.m_Params[5] = operation;
    action.m_Params[7] = amount;
    action.m_Params[16] = 1;   // the change is shown
    return action;
}

cCommandData DemoItemCommand(int kind, const std::vector<std::int32_t>& params)
{
    cCommandData action = DemoCommandWith(kind, params);
    action.m_bItemAction = 1;
    action.m_nKind = static_cast<std::int8_t>(kind - kItemActionCommandOffset);
    return action;
}

cCharaData DemoPlatform()
{
    cCharaData platform;
    platform.m_strName = "リフト";
    platform.m_nImageNumber = 15 * 2 + 2;   // row 2 of the third sheet: the lift's own picture
    platform.m_nOperator = 1;
    platform.m_bWholeCellBoxes = 1;
    platform.m_nMaxHp = 1;
    platform.m_nHeldItem = -1;
    platform.m_bFixedFacing = 1;
    SetCharaMoveType(platform, 1);
    cFlowData glide;
    glide.m_nTrigger = TRIGGER_ALWAYS;
    glide.m_Commands.push_back(Glide(kMoveRight));
    glide.m_Commands.push_back(Glide(kMoveLeft));
    platform.m_Flows.push_back(glide);
    return platform;
}

cItemData DemoGoal()
{
    // Only the first parameter differs between the two stage-clear commands: kToTheNextPart here,
    // kWorldCleared in DemoWorldClear.
    std::vector<std::int32_t> params(kStageClearParams, 0);
    params[0] = kToTheNextPart;
    cItemData goal;
    goal.m_strName = "ゴール";
    goal.m_nImageNumber = 1;
    goal.m_nSound = DEMO_SOUND_COIN;
    goal.m_Actions.push_back(DemoItemCommand(COMMAND_STAGE_CLEAR, params));
    return goal;
}

// The goal item is appended to the palette even when the column holds no block, so in that case
// the item goes unused.
void DemoAddGoal(cStageData& stage, int column)
{
    const int goal = static_cast<int>(stage.m_PaletteItems.size());
    stage.m_PaletteItems.push_back(DemoGoal());
    cBlockData* top = nullptr;
    // Keeps the block with the smallest row, the topmost; for a plain layout column that is the
    // ground block at row 13, e.g. column 39 of a 40-wide stage, since 39 % 13 is 0 and not the
    // gap.
    for (cBlockData& block : stage.m_Blocks)
        if (block.m_nColumn == column && (!top || block.m_nRow < top->m_nRow)) top = &block;
    if (top) *top = DemoGoalBlock(*top, goal);
}

cCommandData DemoWorldClear()
{
    std::vector<std::int32_t> params(kStageClearParams, 0);
    params[0] = kWorldCleared;
    return DemoCommandWith(COMMAND_STAGE_CLEAR, params);
}

cCharaData DemoSign()
{
    cCharaData sign;
    sign.m_strName = "看板";
    sign.m_nImageNumber = 7 * 15 + 1;   // the eighth sheet holds the sign
    sign.m_nOperator = 1;
    sign.m_nMaxHp = 1;
    sign.m_nInvincible = 1;
    sign.m_nHeldItem = -1;
    sign.m_bFixedFacing = 1;
    return sign;
}

// The touch flow runs the given commands, then stops itself, so each marker acts on the first
// touch only.
cCharaData DemoMarker(const std::vector<cCommandData>& commands)
{
    cCharaData marker;
    marker.m_strName = "境目";
    marker.m_nImageNumber = 3 * 15 + 1;
    marker.m_nOperator = 1;
    SetCharaLayer(marker, kDemoEnemyLayer);
    SetCharaInvisible(marker, 1);
    SetCharaInvincibility(marker, 1);
    SetCharaMoveType(marker, 1);        // it stays where it is placed
    marker.m_nMaxHp = 1;
    marker.m_nBodyAttack = 0;
    marker.m_nHeldItem = -1;
    marker.m_bFixedFacing = 1;

    cFlowData touched;
    touched.m_nTrigger = TRIGGER_HIT_CHARA;
    for (const cCommandData& command : commands) touched.m_Commands.push_back(command);
    touched.m_Commands.push_back(DemoStopThisFlowForever());
    marker.m_Flows.push_back(touched);
    return marker;
}

cCharaData DemoPlacedChara(const cStageData& stage, int paletteIndex, int column, int row)
{
    return DemoPlaced(stage.m_PaletteCharas[static_cast<std::size_t>(paletteIndex)], column, row, paletteIndex);
}

cBlockData DemoBlockWithItem(cBlockData block, int paletteIndex)
{
    block.m_nItemSource = 2;   // the stage palette
    block.m_nItemIndex = static_cast<std::int16_t>(paletteIndex);
    return block;
}

cBlockData DemoGoalBlock(cBlockData block, int paletteIndex)
{
    block = DemoBlockWithItem(block, paletteIndex);
    block.m_nImageNumber = static_cast<std::int16_t>(kDemoGoalBlock);
    return block;
}

void DemoFillGroundGaps(cStageData& stage)
{
    // solid marks the columns with ground; the first two ground blocks found become the pattern.
    // The layout lays row 13 and then row 14 for each column, so these are one column's two ground
    // blocks.
    std::vector<bool> solid(static_cast<std::size_t>(stage.m_nWidth), false);
    std::vector<cBlockData> ground;
    for (const cBlockData& block : stage.m_Blocks) {
        if (block.m_nRow < kGroundRow) continue;
        solid[static_cast<std::size_t>(block.m_nColumn)] = true;
        if (ground.size() < 2) ground.push_back(block);
    }
    // Each empty column gets a copy of both pattern blocks. With a width of 40 the layout leaves
    // gaps at columns 9, 22 and 35 (35 < 40 - 4), and all three are filled. If the stage has no
    // ground block, nothing is added.
    for (int column = 0; column < stage.m_nWidth; ++column) {
        if (solid[static_cast<std::size_t>(column)]) continue;
        for (cBlockData filled : ground) {
            filled.m_nColumn = static_cast<std::int16_t>(column);
            stage.m_Blocks.push_back(filled);
        }
    }
}
