// The flow operation, the stage clear, the warp and the target setting.
#include "flow/control_commands.h"

#include <cstdint>

#include "data/command_data.h"
#include "data/command_info.h"
#include "data/move_part.h"
#include "data/save_data.h"
#include "data/world_map_data.h"
#include "flow/flow_context.h"
#include "flow/movement_commands.h"
#include "flow/running_flow.h"
#include "objects/chara.h"
#include "objects/chara_search.h"
#include "objects/stage_result.h"
#include "objects/stage_control.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"

namespace {

// The operation code, read from parameter 0 of the flow operation command.
enum FLOWOPERATION {
    FLOWOP_START = 0,
    FLOWOP_END = 1,
    FLOWOP_PAUSE = 2,
    FLOWOP_RESUME = 3,
    FLOWOP_DELETE = 4,
    FLOWOP_STOP_FOREVER = 5,
};

// Which flows an operation concerns, read from parameter 1.
enum FLOWOPTARGET {
    FLOWTARGET_THIS = 0,
    FLOWTARGET_OTHERS = 1,
    FLOWTARGET_BY_ID = 2,
};

// Outside a flow, running is null: "this" then matches no flow and "others" matches all of them.
// By ID, a flow without a record or with ID 0 never matches.
bool FlowConcerned(const cRunningFlow& flow, const cRunningFlow* running, int target, int id)
{
    switch (target) {
    case FLOWTARGET_THIS: return &flow == running;
    case FLOWTARGET_OTHERS: return &flow != running;
    case FLOWTARGET_BY_ID: {
        const int flowId = flow.Flow() ? flow.Flow()->m_nId : 0;
        return flowId != 0 && flowId == id;
    }
    default: return false;
    }
}

void OperateOnFlow(cFlowContext& context, cChara& chara, cRunningFlow& flow, int operation)
{
    switch (operation) {
    case FLOWOP_START:
        // A stage-start flow runs only inside its own start: one still running is starting now,
        // and starting it again from its own commands would never end.
        if (flow.Trigger() == TRIGGER_BEFORE_STAGE && flow.m_bRunning && !flow.m_Entries.empty()) return;
        // The flow is stopped before it is started again.
        flow.Stop(chara);
        StartFlow(context, flow, chara);
        chara.StopAnimation(flow.m_nSerial);
        break;
    case FLOWOP_END:
        flow.Stop(chara);
        chara.StopAnimation(flow.m_nSerial);
        break;
    case FLOWOP_PAUSE:
        flow.Pause();
        chara.FinishAnimation(flow.m_nSerial);
        break;
    case FLOWOP_RESUME:
        flow.Resume();
        chara.ResumeAnimation(flow.m_nSerial);
        // Resume leaves m_bAbort as it was.
        return;   // the flow goes on with its next entries
    case FLOWOP_DELETE:
        // Delete only marks the flow and asks the chara to remove it; it is not erased from the
        // list here.
        flow.m_bDeleted = 1;
        chara.RequestFlowRemoval();
        break;
    case FLOWOP_STOP_FOREVER:
        flow.StopForever(chara);
        chara.StopAnimation(flow.m_nSerial);
        break;
    default: return;
    }
    // Set for start, end, pause, delete and stop-forever; resume and unknown codes return before
    // this line.
    flow.m_bAbort = 1;
}

// 1/√2: each axis of a diagonal moves d/√2, so the whole step is still d.
constexpr double kQ = 0.7071067811865476;

void ShiftX(cChara& chara, double dx)
{
    chara.MoveToX(chara.m_dX + dx);
}

void ShiftY(cChara& chara, double dy)
{
    chara.MoveToY(chara.m_dY + dy);
}

// Moves the chara by d dots along direction code `code` (2 left, 3 right, 6 up, 7 down, 8 to 11
// the diagonals).
void WarpByDirection(cChara& chara, int code, int distance)
{
    // In doubles: the wrapped distance may be INT_MIN, whose negation has no int.
    const double d = distance;
    // Example: d = 160 moves about 113.14 dots on each axis of a diagonal.
    const double q = kQ * d;
    switch (code) {
    case DIRECTION_LEFT: ShiftX(chara, -d); break;
    case DIRECTION_RIGHT: ShiftX(chara, d); break;
    case DIRECTION_UP: ShiftY(chara, -d); break;
    case DIRECTION_DOWN: ShiftY(chara, d); break;
    case DIRECTION_UP_LEFT: ShiftX(chara, -q); ShiftY(chara, -q); break;
    case DIRECTION_DOWN_LEFT: ShiftX(chara, -q); ShiftY(chara, q); break;
    case DIRECTION_UP_RIGHT: ShiftX(chara, q); ShiftY(chara, -q); break;
    case DIRECTION_DOWN_RIGHT: ShiftX(chara, q); ShiftY(chara, q); break;
    // Unknown direction codes leave the chara where it is.
    default: break;
    }
}

// The chara's drawn centre onto the target's.
void CentreOnTarget(cChara& chara, const cChara& target)
{
    // Example: target at x 100 with draw offset 0 and draw width 64 has its centre at 132; a chara
    // with offset 0 and width 32 goes to x 116.
    chara.MoveToX(target.m_dX - target.m_nDrawOffsetX + target.m_nDrawWidth / 2 + chara.m_nDrawOffsetX -
                  chara.m_nDrawWidth / 2);
    chara.MoveToY(target.m_dY - target.m_nDrawOffsetY + target.m_nDrawHeight / 2 + chara.m_nDrawOffsetY -
                  chara.m_nDrawHeight / 2);
}

void WarpToPoint(cChara& chara, const cEdMove& move)
{
    // Blocks are 32 dots: block 3, dot 5 gives 101, or -101 when mirrored.
    int X = WrapAdd(WrapMul(move.m_nTargetBlockX, 32), move.m_nTargetDotX);
    int Y = WrapAdd(WrapMul(move.m_nTargetBlockY, 32), move.m_nTargetDotY);
    // Mirroring applies only while the chara's direction is not 0.
    if (chara.Direction() != 0) {
        if (move.m_bMirrorTargetX) X = WrapSub(0, X);
        if (move.m_bMirrorTargetY) Y = WrapSub(0, Y);
    }
    // Coordinates 0 shift by the offset; 1 places the chara at the block, then shifts by the raw
    // dots, unmirrored; 2 places it at the offset from the scroll position, past its draw offset.
    switch (move.m_nCoordinates) {
    case 0:
        ShiftX(chara, X);
        ShiftY(chara, Y);
        break;
    case 1:
        chara.PlaceAtBlockX(move.m_nTargetBlockX);
        chara.PlaceAtBlockY(move.m_nTargetBlockY);
        ShiftX(chara, move.m_nTargetDotX);
        ShiftY(chara, move.m_nTargetDotY);
        break;
    case 2: {
        const cStageWorld& scene = chara.World();
        const double scrollX = scene.ScrollX().m_dPos;
        const double scrollY = scene.ScrollY().m_dPos;
        chara.MoveToX(chara.m_nDrawOffsetX + scrollX + X);
        chara.MoveToY(chara.m_nDrawOffsetY + scrollY + Y);
        break;
    }
    default: break;
    }
}

// The nearest chara to the point in the layer, or with `allLayers` the nearest of the layers'
// nearest (the earlier layer on a tie).
cChara* NearestInLayers(cStageWorld& scene, int layer, int allLayers, int x, int y, int mode,
                        const CHARAFILTER& filter)
{
    if (!allLayers) return FindNearestChara(x, y, scene.CharaLayers().At(layer), mode, filter);
    cChara* best = nullptr;
    int bestDistance = 0;
    for (cSafeList<cChara*>& list : scene.CharaLayers()) {
        // Empty layers are skipped before any search.
        if (list.empty()) continue;
        cChara* found = FindNearestChara(x, y, list, mode, filter);
        if (!found) continue;
        const int distance = ScreenCentreDistance(*found, x, y);
        if (!best || distance < bestDistance) {
            best = found;
            bestDistance = distance;
        }
    }
    return best;
}

cChara* FirstInLayers(cStageWorld& scene, int layer, int allLayers, const CHARAFILTER& filter)
{
    // Searches the layers in order and returns the first match, or null when none matches.
    if (!allLayers) return FindFirstChara(scene.CharaLayers().At(layer), filter);
    for (cSafeList<cChara*>& list : scene.CharaLayers()) {
        if (cChara* found = FindFirstChara(list, filter)) return found;
    }
    return nullptr;
}

}  // namespace

// Parameters 0 to 2 are the operation, the target and the ID. Every concerned flow on the chara
// takes the operation, and the context's flow and entry are restored after each one.
void FlowCmdFlowOperation(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry)
{
    if (!entry.Command()) return;
    const cSafeVector<std::int32_t>& params = entry.Command()->m_Params;
    const int operation = params.At(0);
    const int target = params.At(1);
    const int id = params.At(2);
    cRunningFlow* running = context.CurFlow();
    cFlowCommandEntry* runningEntry = context.CurEntry();
    // By index: a flow started here runs commands of its own, which must not leave this walk
    // holding a stale element.
    for (std::size_t i = 0; i < chara.RunningFlows().size(); ++i) {
        cRunningFlow& flow = chara.RunningFlows()[i];
        if (!FlowConcerned(flow, running, target, id)) continue;
        OperateOnFlow(context, chara, flow, operation);
        // A flow of the stage-start trigger runs its commands as it starts, taking the
        // context's current flow and entry: the rest of this step belongs to the flow that
        // runs it.
        context.RunFlow(running);
        context.RunEntry(runningEntry);
    }
}

// Parameter 0 picks the next stage: 0 the series number + 1, 1 parameter 1, 2 zero, and any other
// leaves the request as it was. Parameter 2 moves the map position, and parameter 5 sets or clears
// the follow-up.
int ExecCmdStageClear(cFlowContext& context, cChara& chara, cCommandData& command)
{
    const cSafeVector<std::int32_t>& params = command.m_Params;
    cStageControl& control = context.Control();
    cSaveData& progress = chara.World().SaveData();
    const cWorldMapData& map = chara.World().WorldMap();
    switch (params.At(0)) {
    case 0: control.RequestNextStage(WrapAdd(progress.m_nSeriesNumber, 1)); break;
    case 1: control.RequestNextStage(params.At(1)); break;
    case 2: control.RequestNextStage(0); break;
    default: break;
    }
    if (params.At(2)) {
        const int x = params.At(3);
        const int y = params.At(4);
        // Only the high end is clamped: on a map 10 wide, x 12 becomes 9, and negative values pass
        // as given.
        progress.m_nMapX = (x >= map.m_nWidth) ? WrapSub(map.m_nWidth, 1) : x;
        progress.m_nMapY = (y >= map.m_nHeight) ? WrapSub(map.m_nHeight, 1) : y;
        progress.m_nMapState = 0;
    }
    if (params.At(5)) {
        progress.m_bFollowUp = 1;
        progress.m_nFollowUpA = params.At(6);
        progress.m_nFollowUpB = params.At(7);
        int facing = params.At(8);
        // Facing 2 takes player 1's current direction, or 0 without a player.
        if (facing == 2) {
            const cChara* player = chara.World().PlayerOne();
            facing = player ? player->Direction() : 0;
        }
        progress.m_nFollowUpC = facing;
    } else {
        progress.m_bFollowUp = 0;
    }
    // Returned whatever the parameters are.
    return kStageCleared;
}

void ExecCmdWarp(cFlowContext& context, cChara& chara, cCommandData& command)
{
    // Without a move record, or in mode 1 without a target, nothing moves.
    const cEdMove* move = command.m_pMove.get();
    if (!move) return;
    const cChara* target = chara.Target();
    if (move->m_nMode == 1 && !target) return;

    // Saved so that a warp into a place the chara may not be can be undone.
    const DBLRECT saved = chara.Bounds();
    chara.ReleaseScreenPin();
    // Half-blocks to dots: per-factor 2, copy index 3 and distance 1 give 7, that is 112 dots.
    const int d = WrapMul(WrapAdd(WrapMul(move->m_nDistancePerFactor, chara.m_sCopyIndex), move->m_nDistance), 16);
    switch (move->m_nMode) {
    // Mode 0 resolves the direction from the chara itself; mode 1 resolves it from the target,
    // then moves from the target's centre.
    case 0: WarpByDirection(chara, ResolveMoveDirection(chara, move->m_nDirection, context.CurFlow()), d); break;
    case 1: {
        const int code = ResolveMoveDirection(*target, move->m_nDirection, context.CurFlow());
        CentreOnTarget(chara, *target);
        WarpByDirection(chara, code, d);
        break;
    }
    case 2: WarpToPoint(chara, *move); break;
    default: break;
    }

    chara.UpdateScreenRect();
    // Outside the stage or inside a solid, the saved bounds come back, the moves are reported Y
    // first, then X, and the rectangle is refreshed.
    if (!chara.IsInsideStage(0) || chara.World().IsInSolid(chara)) {
        chara.SetBounds(saved);
        chara.OnMovedY();
        chara.OnMovedX();
        chara.UpdateScreenRect();
    } else if (chara.Flying() == 0) {
        // A warp that stands, for a chara that does not fly, clears its vertical speed.
        chara.SetVelocityY(0);
    }
    if (move->m_nMode == 2 && move->m_nCoordinates == 2) {
        // Drawn at that screen point for the rest of the frame, even where it could not go.
        chara.PinToScreen();
    }
}

void ExecCmdSetTarget(cChara& chara, cCommandData& command)
{
    const cSafeVector<std::int32_t>& params = command.m_Params;
    // The old registration is dropped before any new target is chosen.
    chara.UnregisterFromTarget();
    CHARAFILTER filter;
    filter.bById = params.At(8);
    // Only the low 8 bits count: 300 becomes 44.
    filter.nId = static_cast<std::uint8_t>(params.At(9));
    filter.bExcludeSerial = params.At(4);
    filter.nSerial = chara.m_nSerial;
    filter.bExcludeInvincible1 = params.At(5);
    filter.bExcludeInvincible2 = params.At(6);
    filter.bExcludeBlock = params.At(7);
    const int layer = params.At(1);
    const int allLayers = params.At(2);
    cStageWorld& scene = chara.World();

    cChara* target = nullptr;
    // 0 picks player 1, 1 the chara itself, 2 the nearest to its drawn centre by the search mode
    // in parameter 3, and 3 the first match; any other value passes null to AimAt.
    switch (params.At(0)) {
    case 0: target = chara.World().PlayerOne(); break;
    case 1: target = &chara; break;
    case 2: {
        // Uses the screen rectangle as last updated; it is not refreshed here.
        const int x = WrapAdd(chara.m_ScreenRect.left, chara.m_nDrawWidth / 2);
        const int y = WrapAdd(chara.m_ScreenRect.top, chara.m_nDrawHeight / 2);
        target = NearestInLayers(scene, layer, allLayers, x, y, params.At(3), filter);
        break;
    }
    case 3: target = FirstInLayers(scene, layer, allLayers, filter); break;
    default: break;
    }
    chara.AimAt(target);
}
