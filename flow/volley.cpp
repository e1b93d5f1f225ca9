// A volley's repetitions, its aim, the summons' set-up and the object each placement makes.
// Halving an integer is an arithmetic shift; "div" in the angle formulas is a division in
// doubles, and angles stay doubles until a velocity is computed from them.
#include "flow/volley.h"

#include <cstdlib>

#include "data/command_data.h"
#include "data/command_info.h"
#include "data/move_shot_labels.h"
#include "data/palette_data.h"
#include "data/role_accessors.h"
#include "data/stage_data.h"
#include "flow/running_flow.h"
#include "objects/chara.h"
#include "objects/chara_movement.h"
#include "objects/shot.h"
#include "objects/stage_world.h"
#include "objects/trajectory.h"
#include "shell/game_arithmetic.h"

namespace {

// Turns GameAtan2's radians into degrees for the aim angles below.
constexpr double kDegreesPerRadian = 57.29577951308232;

// A summon's palette: 0 the common one, 1 the stage's; another value has none.
template <class T>
const T* PaletteEntry(int palette, int index, const cSafeVector<T>& common, const cSafeVector<T>& stage)
{
    // Palette 0 reads the common list, 1 the stage's; any other palette or an index outside the
    // list gives null, and the summon functions then return without placing anything.
    const cSafeVector<T>* list = (palette == 0) ? &common : (palette == 1) ? &stage : nullptr;
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return &(*list)[static_cast<std::size_t>(index)];
}

// The record of a summon: speed 1, the summoned thing's size, the offsets of index 0.
SPAWNPARAM SummonRecord(cChara& owner, const cEdShot& def, int size, const cRunningFlow* flow)
{
    SPAWNPARAM spawn;
    spawn.speed = 1.0;
    spawn.width = spawn.height = size;
    spawn.direction = VolleyDirectionCode(owner, def, flow);
    spawn.offsetX = def.OffsetX(0, owner.Direction());
    spawn.offsetY = def.OffsetY(0, owner.Direction());
    // The owner's screen rectangle is refreshed for any owner here, whereas a shot volley
    // refreshes it only for kind 1 charas.
    owner.UpdateScreenRect();
    return spawn;
}

}  // namespace

int VolleyDirectionCode(const cChara& owner, const cEdShot& def, const cRunningFlow* flow)
{
    const bool right = owner.Direction() == 1;
    switch (def.m_nDirection) {
    // Choice 0 gives the facing side (3 when facing right, 2 otherwise) and 1 the opposite; 4
    // gives 7 when facing right and 6 otherwise, 5 the reverse.
    case 0: return right ? 3 : 2;
    case 1: return right ? 2 : 3;
    case 2: return 2;
    case 3: return 3;
    case 4: return right ? 7 : 6;
    case 5: return right ? 6 : 7;
    case 12: {
        // Without a running flow the start key is taken as 0.
        const int key = flow ? flow->m_nStartKey : 0;
        return DirectionFromChoice(key, right ? 1 : 0);
    }
    default: return def.m_nDirection;   // 6 to 11 name their code; above 12 none the tables have
    }
}

int VolleyBaseAngle(int code)
{
    // Indexed by direction code: 2 gives 0, 3 gives 180, 6 gives 90, 7 gives 270, 8 to 11 give 45,
    // 315, 135 and 225; every other entry is 0.
    static constexpr int kBaseAngles[14] = {0, 0, 0, 180, 0, 0, 90, 270, 45, 315, 135, 225, 0, 0};
    return (code >= 0 && code < 14) ? kBaseAngles[code] : 0;
}

int VolleyAimAngle(int x, int y, const cChara& owner, const cEdShot& def, SPAWNPARAM& spawn)
{
    const cChara* target = owner.Target();
    // With no target the aim follows the facing: 180 when facing right, 0 otherwise.
    if (!target) return owner.Direction() == 1 ? 180 : 0;
    const cStageWorld& scene = owner.World();
    const double sx = scene.ScrollX().m_dPos;
    const double sy = scene.ScrollY().m_dPos;
    const APPROACHSCROLL scroll = CurrentApproachScroll(scene);
    const bool screenMoves = scroll.dSx != 0 || scroll.dSy != 0;
    double angle = 0;
    // The approach is solved only when the screen moves, the part does not follow the scroll and
    // the target is scroll-relative; otherwise the aim is straight at the target's position.
    if (screenMoves && def.m_bScrollFollow == 0 && target->ScrollRelative() != 0) {
        const STAGESPEED speed = CurrentStageSpeed(scene.StageData());
        cEdShot copy = def;
        cShot probe;
        // A probe built from a copy of the part lets the solver see the shot as it would be
        // spawned without touching def.
        probe.InitFromTemplate(0, owner, kShotObjectShot, copy, spawn);
        // Speed of this repetition over the stage's steps: speed 30, step 5 and index 2 give 4.0
        // before the division.
        const double v = (def.m_nSpeed + def.m_nSpeedStep * spawn.index) * 0.1 / speed.dSteps;
        double vx = 0;
        double vy = 0;
        int direction = 0;
        // The spawn point is turned into screen coordinates by subtracting the truncated scroll,
        // to match the target's screen centre.
        SolveApproachVelocity(vx, vy, direction, &probe, WrapSub(x, TruncToInt(sx)), WrapSub(y, TruncToInt(sy)),
                              ScreenCentreX(*target), ScreenCentreY(*target), v, probe.ScrollRelative(), 1, 0, scroll);
        // No 0.5 is added here, so this angle truncates; spawn.speed becomes the solved velocity's
        // length times the steps, undoing the division above.
        angle = GameAtan2(vy, vx) * kDegreesPerRadian + 180;
        spawn.speed = GameSqrt(vx * vx + vy * vy) * speed.dSteps;
    } else {
        const int tx = WrapAdd(TruncToInt(sx), ScreenCentreX(*target));
        const int ty = WrapAdd(TruncToInt(sy), ScreenCentreY(*target));
        // The target's centre is moved into stage coordinates above; atan2 plus 180 lies in
        // 0..360, and the 0.5 makes the truncation round, so 44.6 becomes 45.
        angle = GameAtan2(WrapSub(ty, y), WrapSub(tx, x)) * kDegreesPerRadian + 180 + 0.5;
    }
    return TruncToInt(angle);
}

void FireShotVolley(cShotLists& shots, cChara& owner, cFlowCommandEntry& entry, cEdShot& def,
                    const cRunningFlow* flow)
{
    // One record for the whole volley, cleared once: each formation sets what it reads.
    SPAWNPARAM spawn;
    // Sixteen units per size step: size 2 gives 32 by 32.
    spawn.width = spawn.height = WrapMul(16, def.m_nSize);
    spawn.direction = VolleyDirectionCode(owner, def, flow);
    if (owner.m_nKind == 1) owner.UpdateScreenRect();
    if (owner.Target() && owner.Target()->m_nKind == 1) owner.Target()->UpdateScreenRect();

    const int repetitions = def.m_nRepeat + 1;
    for (int i = 0; i < repetitions; ++i) {
        spawn.index = static_cast<std::int16_t>(i);
        // The speed grows by a step per repetition, added, not multiplied: its bits are those
        // of the running sum.
        if (i == 0) spawn.speed = def.m_nSpeed * 0.1;
        else spawn.speed += def.m_nSpeedStep * 0.1;
        // The angle grows linearly: angle 10 and step 15 give 40 at repetition 2, and mirroring
        // for a right-facing owner then makes it 320.
        int angle = WrapAdd(def.m_nAngle, WrapMul(def.m_nAngleStep, i));
        if (def.m_bMirrorAngle && owner.Direction() == 1) angle = WrapSub(360, angle);
        if (def.m_nSpread != 0) {
            const int s = def.m_nSpread;
            // Spread s adds rand mod (2s + 1) minus s, so s 10 adds -10..10; rand is drawn once
            // per repetition, and only when the spread is nonzero.
            angle = WrapAdd(angle, WrapSub(WrapMod(rand(), WrapAdd(WrapMul(2, s), 1)), s));
        }
        spawn.angle = angle;
        spawn.range = WrapAdd(def.m_nRange, WrapMul(def.m_nRangeStep, i));
        spawn.life = WrapAdd(def.m_nLife, WrapMul(def.m_nLifeStep, i));
        spawn.offsetX = def.OffsetX(i, owner.Direction());
        spawn.offsetY = def.OffsetY(i, owner.Direction());
        // Any field the formation writes and this loop does not reset carries over to the next
        // repetition.
        RunFormation(&shots, owner, entry, def, spawn);
    }
}

void SummonCharaVolley(cChara& owner, cFlowCommandEntry& entry, cEdShot& def, const cRunningFlow* flow)
{
    const cCharaData* chara = PaletteEntry(def.m_nSummonPalette, def.m_nSummonIndex, owner.World().CommonPalette().m_Charas,
                                           owner.World().StageData().m_PaletteCharas);
    // Only a chara template of kind 1 is summoned; its size is its stored scale times 32.
    if (!chara || CharaKind(*chara) != 1) return;
    SPAWNPARAM spawn = SummonRecord(owner, def, WrapMul(CharaStoredScale(*chara), 32), flow);
    RunFormation(nullptr, owner, entry, def, spawn);
}

void SummonItemVolley(cChara& owner, cFlowCommandEntry& entry, cEdShot& def, const cRunningFlow* flow)
{
    const cItemData* item = PaletteEntry(def.m_nSummonPalette, def.m_nSummonIndex, owner.World().CommonPalette().m_Items,
                                         owner.World().StageData().m_PaletteItems);
    if (!item) return;
    // The item's size is its giant scale times 32.
    SPAWNPARAM spawn = SummonRecord(owner, def, WrapMul(item->m_nGiantScale, 32), flow);
    RunFormation(nullptr, owner, entry, def, spawn);
}

void SummonBlockVolley(cChara& owner, cFlowCommandEntry& entry, cEdShot& def, const cRunningFlow* flow)
{
    const cBlockData* block = PaletteEntry(def.m_nSummonPalette, def.m_nSummonIndex, owner.World().CommonPalette().m_Blocks,
                                           owner.World().StageData().m_PaletteBlocks);
    if (!block) return;
    SPAWNPARAM spawn = SummonRecord(owner, def, 32, flow);
    // Each toggle summon may switch every cell once.
    if (SummonBlockMode(def) == 2) {
        owner.World().ClearToggledCells();
    }
    RunFormation(nullptr, owner, entry, def, spawn);
}

void SpawnVolleyObject(cShotLists* shots, SPAWNPARAM& spawn, cChara& owner, cFlowCommandEntry& entry, cEdShot& def)
{
    cStageWorld& scene = owner.World();
    switch (entry.Kind()) {
    case COMMAND_SHOT: {
        // A summon passes no list, so a shot command reached that way places nothing.
        if (!shots) return;
        cShot shot;
        // The list's serial numbers the shot, then advances with wrapping.
        shot.InitFromTemplate(shots->m_nShotSerial, owner, kShotObjectShot, def, spawn);
        cShot& listed = shots->Append(shot);
        shots->m_nShotSerial = WrapAdd(shots->m_nShotSerial, 1);
        // Only shots that home on or aim at the target keep it; the stage clears it on the
        // listed copy when that chara leaves.
        const int trajectory = listed.Settings().m_nTrajectory;
        if (trajectory != kTrajectoryAimTarget && trajectory != kTrajectoryHomeTarget) listed.DropTarget();
        return;
    }
    case COMMAND_BLOCK_SUMMON: {
        const cSafeVector<cBlockData>& list =
            (def.m_nSummonPalette == 0) ? scene.CommonPalette().m_Blocks : scene.StageData().m_PaletteBlocks;
        scene.SummonBlock(spawn.x, spawn.y, owner.Direction(), def, list.At(def.m_nSummonIndex));
        return;
    }
    case COMMAND_CHARA_SUMMON: {
        const cSafeVector<cCharaData>& list =
            (def.m_nSummonPalette == 0) ? scene.CommonPalette().m_Charas : scene.StageData().m_PaletteCharas;
        const cCharaData& chara = list.At(def.m_nSummonIndex);
        int facing = owner.Direction();
        // A reversed summon faces opposite to the owner.
        if (def.m_bSummonReversed) facing = (facing == 1) ? 0 : 1;
        // "使用者と同じ" the owner's layer, "番号で指定" the part's number; any other choice
        // takes the chara template's, as choice 0 does.
        int layer = CharaLayer(chara);
        if (def.m_nForceRule == 1) layer = owner.m_nPassLayer;
        else if (def.m_nForceRule == 2) layer = def.m_nForce;
        scene.SummonChara(spawn.x, spawn.y, layer, facing, def, chara);
        return;
    }
    case COMMAND_ITEM_SUMMON: {
        const cSafeVector<cItemData>& list =
            (def.m_nSummonPalette == 0) ? scene.CommonPalette().m_Items : scene.StageData().m_PaletteItems;
        scene.SummonItem(spawn.x, spawn.y, owner.Direction(), def, list.At(def.m_nSummonIndex));
        return;
    }
    // Any other command kind places nothing.
    default:
        return;
    }
}
