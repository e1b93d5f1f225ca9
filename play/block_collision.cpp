// Charas against the stage's block grid after they moved: the probes along their edges, the
// push-outs, the contact flags, the floor block, the block triggers and deaths by blocks.
#include "play/block_collision.h"

#include "data/command_info.h"
#include "data/role_accessors.h"
#include "data/stage_geometry.h"
#include "objects/block_grid.h"
#include "objects/chara.h"
#include "objects/hero.h"
#include "objects/scroll_axis.h"
#include "objects/stage_result.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"

// Charas that fly through blocks are never tested against them.
bool SkipsBlocks(const cChara& chara)
{
    return chara.Flying() != 0 && chara.Collision() == 0;
}

namespace {

constexpr int kNoMode = -1;

// A flying chara of collision mode 2 dies on any solid or deadly block.
bool DiesOnBlocks(const cChara& chara)
{
    return chara.Flying() != 0 && chara.Collision() == 2;
}

// Whether a chara lands on the floor it touches: not while it rises, unless the system says so.
bool MayLand(const cChara& chara)
{
    return LandWhileRisingSwitch(chara.World().SystemData()) != 0 || chara.Flying() != 0 || chara.VY() >= 0;
}

int CellOf(int column, int row)
{
    return BlockCellIndex(column, row, g_BlockGrid.m_nShift);
}

int ModeOf(int cell, const cChara& chara)
{
    return g_BlockGrid.HitModeAt(cell, chara.m_nPassLayer);
}

// None for a cell outside the grid, which holds no block (its hit mode is 0).
const cBlockData* CellPointer(int cell)
{
    return g_BlockGrid.HasCell(cell) ? &g_BlockGrid.At(cell) : nullptr;
}

// The best of the points of a horizontal line at `row`: the highest mode, then the point
// nearest `middle`, the earlier on a tie.
class cLineChoice {
public:
    cLineChoice(int row, int middle) : m_nRow(row), m_nMiddle(middle) {}
    void Offer(int x, const cChara& chara)
    {
        const int cell = CellOf(x >> 5, m_nRow);
        const int mode = ModeOf(cell, chara);
        const int distance = WrapAbs(WrapSub(x, m_nMiddle));
        if (mode > m_nMode || (mode == m_nMode && distance < m_nDistance)) {
            m_nMode = mode;
            m_nDistance = distance;
            m_nCell = cell;
        }
    }
    int Cell() const { return m_nCell; }

private:
    int m_nRow;
    int m_nMiddle;
    int m_nMode = kNoMode;
    int m_nDistance = 0;
    int m_nCell = 0;
};

}  // namespace

int cBlockCollision::FindBlockOnLine(const cChara& chara, int x1, int y1, int x2, int y2)
{
    const int n = WrapAdd(chara.Scale(), 1);
    if (x1 == x2) {
        // The topmost point wins among equal modes.
        const int column = x1 >> 5;
        const int step = WrapSub(chara.m_nBaseHeight, 1);
        int best = kNoMode;
        int result = 0;
        int y = y1;
        for (int i = 0; i < n; ++i, y = WrapAdd(y, step)) {
            const int cell = CellOf(column, y >> 5);
            const int mode = ModeOf(cell, chara);
            if (mode > best) {
                best = mode;
                result = cell;
            }
        }
        return result;
    }
    if (y1 != y2) return 0;
    cLineChoice choice(y1 >> 5, (x1 + x2) >> 1);
    const int step = WrapSub(chara.m_nBaseWidth, 1);
    int x = x1;
    for (int i = 0; i < n; ++i, x = WrapAdd(x, step)) choice.Offer(x, chara);
    return choice.Cell();
}

int cBlockCollision::FindFloorBlock(const cChara& chara)
{
    // The stored scale: one below 1 (never set up through a spawn) probes no floor rather
    // than divide by zero.
    const int scale = CharaStoredScale(chara.m_Def);
    const int n = WrapAdd(scale, (scale % 2 == 0) ? 1 : 2);
    if (n < 2) return 0;
    const int left = TruncToInt(chara.m_dX);
    const int right = TruncToInt(chara.m_dRight);
    const int step = WrapDiv(chara.m_nWidth, n - 1);
    cLineChoice choice(TruncToInt(chara.m_dBottom) >> 5, (left + right) >> 1);
    int x = left;
    for (int i = 0; i < n; ++i, x = WrapAdd(x, step)) choice.Offer((i == n - 1) ? right : x, chara);
    return choice.Cell();
}

int cBlockCollision::FindBlockAtCorners(int left, int top, int right, int bottom, int layer)
{
    const int corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    int best = kNoMode;
    int result = 0;
    for (const auto& corner : corners) {
        const int cell = CellOf(corner[0], corner[1]);
        const int mode = g_BlockGrid.HitModeAt(cell, layer);
        if (mode > best) {
            best = mode;
            result = cell;
        }
    }
    return result;
}

namespace {

// kPlayGoesOn when the block stops the chara, kKilled when it kills it, -1 when it does not
// touch it.
int WallVerdict(const cChara& chara, int mode)
{
    if (mode == 1) return DiesOnBlocks(chara) ? kKilled : kPlayGoesOn;
    if (mode == 2) return (chara.m_nKind != 1 || DiesOnBlocks(chara)) ? kKilled : kPlayGoesOn;
    return -1;
}

}  // namespace

namespace {

// The wall probe of one side (0 left, 1 right) along the vertical line of that edge.
int ProbeWall(cBlockCollision& collision, cChara& chara, int side)
{
    if (SkipsBlocks(chara)) return kPlayGoesOn;
    const int edge = TruncToInt(side == 0 ? chara.m_dX : chara.m_dRight);
    const int cell = collision.FindBlockOnLine(chara, edge, TruncToInt(chara.m_dY), edge, TruncToInt(chara.m_dBottom));
    const int verdict = WallVerdict(chara, ModeOf(cell, chara));
    if (verdict != kPlayGoesOn) return (verdict == kKilled) ? kKilled : kPlayGoesOn;
    chara.StopInertiaX();
    chara.TouchWall(side);
    // A left edge on a block line moves a whole block.
    if (side == 0) chara.MoveToX(chara.m_dX + WrapSub(kCell, WrapMod(edge, kCell)));
    else chara.MoveToX(chara.m_dX - WrapAdd(WrapMod(edge, kCell), 1));
    chara.RaiseTrigger(TRIGGER_HIT_BLOCK);
    chara.RaiseTrigger(TRIGGER_BLOCK_LEFT_RIGHT);
    chara.RaiseTrigger(side == 0 ? TRIGGER_BLOCK_LEFT : TRIGGER_BLOCK_RIGHT);
    return kPlayGoesOn;
}

}  // namespace

int cBlockCollision::ProbeLeft(cChara& chara) { return ProbeWall(*this, chara, 0); }

int cBlockCollision::ProbeRight(cChara& chara) { return ProbeWall(*this, chara, 1); }

int cBlockCollision::ProbeUp(cChara& chara)
{
    if (SkipsBlocks(chara)) return kPlayGoesOn;
    const int y = TruncToInt(chara.m_dY);
    const int cell = FindBlockOnLine(chara, TruncToInt(chara.m_dX), y, TruncToInt(chara.m_dRight), y);
    const int verdict = WallVerdict(chara, ModeOf(cell, chara));
    if (verdict == kKilled) return kKilled;
    if (verdict == 0) chara.HitCeiling();
    return kPlayGoesOn;
}

int cBlockCollision::ProbeDown(cChara& chara)
{
    if (SkipsBlocks(chara)) return kPlayGoesOn;
    const int y = TruncToInt(chara.m_dBottom);
    const int cell = FindBlockOnLine(chara, TruncToInt(chara.m_dX), y, TruncToInt(chara.m_dRight), y);
    chara.SetFloorCell(CellPointer(cell));
    const int mode = ModeOf(cell, chara);
    if (mode == 1) {
        if (DiesOnBlocks(chara)) return kKilled;
        if (MayLand(chara)) {
            chara.StandOnCell(chara.m_nKind == 0 ? CellPointer(FindFloorBlock(chara)) : chara.FloorCell());
            chara.LandOnFloor();
        }
        return kPlayGoesOn;
    }
    if (mode == 2) {
        chara.StandOnCell(chara.FloorCell());
        if (chara.m_nKind != 1 || DiesOnBlocks(chara)) return kKilled;
        if (MayLand(chara)) chara.LandOnFloor();
        return kPlayGoesOn;
    }
    if (chara.LeaveFloor() >= CurrentStageSpeed(chara.World().StageData()).nFallLimit) {
        if (chara.m_nKind == 0) {
            // A riding hero stands on its ride, not in the air.
            if (chara.Riding() == 0) {
                if (auto* hero = dynamic_cast<cHero*>(&chara)) hero->m_bJumpReady = 1;
                chara.StartFalling();
            }
        } else {
            chara.StartFalling();
        }
    }
    return kPlayGoesOn;
}

int cBlockCollision::CollideX(cChara& chara)
{
    if (SkipsBlocks(chara)) return kPlayGoesOn;
    if (chara.Flying() != 0 && chara.Collision() == 1) return CollideXBoth(chara);
    if (chara.VX() > 0) {
        if (ProbeRight(chara) == kKilled) return kKilled;
        return ProbeLeft(chara);
    }
    if (ProbeLeft(chara) == kKilled) return kKilled;
    return ProbeRight(chara);
}

int cBlockCollision::CollideXBoth(cChara& chara)
{
    if (SkipsBlocks(chara)) return kPlayGoesOn;
    if (ProbeRight(chara) == kKilled) return kKilled;
    return ProbeLeft(chara);
}

int cBlockCollision::CollideY(cChara& chara)
{
    if (SkipsBlocks(chara)) return kPlayGoesOn;
    chara.SetFloorCell(nullptr);
    if (chara.Flying() != 0 && chara.Collision() == 1) {
        if (ProbeDown(chara) == kKilled) return kKilled;
        return ProbeUp(chara);
    }
    if (chara.VY() > 0) {
        if (ProbeDown(chara) == kKilled) return kKilled;
        return ProbeUp(chara);
    }
    if (ProbeUp(chara) == kKilled) return kKilled;
    return ProbeDown(chara);
}

int cBlockCollision::CollideYBoth(cChara& chara)
{
    if (SkipsBlocks(chara)) return kPlayGoesOn;
    const int y = TruncToInt(chara.m_dBottom);
    int cell = FindBlockOnLine(chara, TruncToInt(chara.m_dX), y, TruncToInt(chara.m_dRight), y);
    const int mode = ModeOf(cell, chara);
    if (mode == 1) {
        if (DiesOnBlocks(chara)) return kKilled;
        // A rising chara passes through the floor, and the ceiling is not tested then.
        if (!MayLand(chara)) return kPlayGoesOn;
        if (chara.m_nKind == 0) cell = FindFloorBlock(chara);
        chara.StandOnCell(CellPointer(cell));
        chara.LandOnFloor();
    } else if (mode == 2) {
        if (chara.m_nKind == 0) cell = FindFloorBlock(chara);
        chara.StandOnCell(CellPointer(cell));
        if (chara.m_nKind != 1 || DiesOnBlocks(chara)) return kKilled;
        if (!MayLand(chara)) return kPlayGoesOn;
        chara.LandOnFloor();
    }
    const int top = TruncToInt(chara.m_dY);
    const int ceiling = FindBlockOnLine(chara, TruncToInt(chara.m_dX), top, TruncToInt(chara.m_dRight), top);
    const int verdict = WallVerdict(chara, ModeOf(ceiling, chara));
    if (verdict == kKilled) return kKilled;
    if (verdict == 0) chara.HitCeiling();
    return kPlayGoesOn;
}

void cBlockCollision::ClampToScreenX(cHero& player, const cScrollAxis& scrollX)
{
    if (scrollX.m_bAuto == 0 && player.Flying() == 0) return;
    player.UpdateScreenRect();
    if (WrapAdd(player.m_ScreenRect.left, player.m_nDrawOffsetX) < 0) {
        player.Touch(CONTACT_LEFT);
        player.MoveToX(scrollX.m_dPos);
    } else if (WrapAdd(WrapSub(player.m_ScreenRect.right, player.m_nDrawOffsetX), 1) > 639) {
        player.Touch(CONTACT_RIGHT);
        player.MoveToX(scrollX.m_dPos + 640 - player.m_nWidth - 1);
    }
}

int cBlockCollision::ClampToScreenY(cHero& player, const cScrollAxis& scrollY)
{
    if (scrollY.m_bAuto == 0 && player.Flying() == 0) return kPlayGoesOn;
    player.UpdateScreenRect();
    if (WrapAdd(player.m_ScreenRect.top, player.m_nDrawOffsetY) < 0) {
        player.Touch(CONTACT_UP);
        player.MoveToY(scrollY.m_dPos);
    } else if (WrapAdd(WrapSub(player.m_ScreenRect.bottom, player.m_nDrawOffsetY), 1) > 479) {
        player.Touch(CONTACT_DOWN);
        player.MoveToY(scrollY.m_dPos + 480 - player.m_nHeight - 1);
        // Pushed out at the bottom of the screen: only a flyer survives that.
        if (player.Flying() == 0) return kKilled;
    }
    return kPlayGoesOn;
}
