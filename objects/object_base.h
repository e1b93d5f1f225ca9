#pragma once
// The base of every run-time object of a stage (charas, items, shots and swords): position and
// bounds in stage pixels, the block cells under them, velocities, the drawing geometry with its
// animator, sizes at scale 1 and at the object's scale, and the clamps and screen tests against
// the stage's camera (the scroll axes of the world the object lives in).
#include <cstdint>

#include "data/stage_geometry.h"
#include "objects/frame_animator.h"
#include "objects/object_types.h"

class cFlowCommandEntry;
class cOutOfRangeData;
class cStageWorld;

// The hit modes of the stage's block grid, read by cell index. An index outside the grid goes
// through the checked access (reported, element 0 used); any index inside reads that cell.
class cBlockHitSource {
public:
    virtual ~cBlockHitSource() = default;
    // The hit mode of cell `cell` asked with pass-through layer `layer`: 0 passable, 1 solid,
    // 2 deadly.
    virtual int HitModeAt(int cell, int layer) const = 0;
    // The grid's row shift: the cell of column c and row r is c + (r << shift).
    virtual int RowShift() const = 0;
    // Whether the cell index lands inside the grid; a test that may ask cells far outside it
    // (a shot wider than the stage) asks only those that do.
    virtual bool HasCell(int) const { return true; }
};

// The cell index of stage block column `column` and row `row` (block units, margins included).
int BlockCellIndex(int column, int row, int shift);
// The block cell of a stage coordinate: trunc(c) >> 5, negative coordinates giving negative cells.
int BlockCellOf(double coordinate);

// Edge codes of ClampX / ClampY mode 2 and 1.
constexpr int kEdgeInside = 0;
constexpr int kEdgeOutsideScroll = 1;          // ClampY: above the scroll limits
constexpr int kEdgeOutsidePlayfield = 2;       // ClampY: above the playfield
constexpr int kEdgeStage = 3;                  // clamped to the stage; ClampY: at its top
constexpr int kEdgeBelowScroll = 4;
constexpr int kEdgeBelowPlayfield = 5;
constexpr int kEdgeStageBottom = 6;

// What MoveX and MoveY hand the play frame beyond the edge codes: a chara pushed back at the
// stage's side (MoveX), or flying at the stage's edge (MoveY), is erased; a walker that fell
// below the playfield dies.
constexpr int kMoveOffStageX = 4;
constexpr int kMoveFellOut = 7;
constexpr int kMoveOffStageY = 8;

// Counts, on this thread, of the moves of objects' bounds and hit boxes by kind of object: an
// index of the play layer that filed them compares a count with the one it last saw to know
// whether anything it holds may have moved, without looking at every object.
enum MOVEKIND : std::uint8_t { MOVEKIND_NONE, MOVEKIND_CHARA, MOVEKIND_BLOCK_CHARA, MOVEKINDS };
extern thread_local std::uint64_t t_nBoundsMoves[MOVEKINDS];

// The lifetime of an object that does not run out.
constexpr int kUnlimitedLife = 2147483647;

class cGameObject {
public:
    cGameObject() = default;
    cGameObject(const cGameObject&) = default;
    cGameObject& operator=(const cGameObject&) = default;
    virtual ~cGameObject() = default;

    virtual void Assign(const cGameObject& source);
    // Scales are integers, 1 the normal size; a scale below 1 counts as 1.
    virtual void SetScale(int newScale, int oldScale);
    virtual void ScaleBoxes(int newScale);
    virtual void AdjustYForScale(int newScale, int oldScale);
    // Cold: only items keep these empty versions, so a clamp, which runs for every moving chara
    // and shot, must not be compiled around a guess that they are the ones called.
    [[gnu::cold]] virtual void UpdateBoxesX();
    [[gnu::cold]] virtual void UpdateBoxesY();
    virtual void SetCenter(int x, int y);
    virtual void SnapCenter(int x, int y, cFlowCommandEntry& state);
    virtual void SetCenterX(int x);
    virtual void SnapCenterX(int x, cFlowCommandEntry& state);
    virtual void SetCenterY(int y);
    virtual void SnapCenterY(int y, cFlowCommandEntry& state);

    // Sets the object up: sizes and drawing geometry at scale 1, unlimited lifetime, the
    // animator from a pattern table (null: none) started at `pattern`, no motion, not active.
    void InitCommon(int serial, int kind, int classification, int passLayer, int image,
                    const int* const* patterns, int pattern, int drawOffsetX, int drawOffsetY,
                    int width, int height, int drawWidth, int drawHeight, int direction,
                    int moveType, int copyIndex);
    // 0 walking, 1 flying through blocks, 2 flying with collision, 3 flying, killed by solid
    // blocks; other values change nothing.
    void SetMoveType(int type);
    void AdjustForScale(int newScale, int oldScale);
    void AdjustXForScale(int newScale, int oldScale);

    int ClampX(int mode);
    int ClampY(int mode);
    void UpdateScreenRect();
    int IsOnScreen() const;
    // IsOnScreen with the camera's scroll position (sx, sy) given: a pass over a stage's crowd
    // reads it once, where each object's own stage pointer lies a cache line after its bounds.
    int IsOnScreenAt(double sx, double sy) const
    {
        return (m_dRight >= sx && m_dX < sx + kScreenWidth && m_dBottom >= sy && m_dY < sy + kScreenHeight) ? 1 : 0;
    }
    int IsInView(int ignoreX, int ignoreY) const;
    int IsInsideStage(int mode) const;
    int OverlapsRect(double left, double top, double right, double bottom) const;
    int IsInsideBlock(const cBlockHitSource& grid) const;
    // 1 when the object has left the area the stage's out-of-range rule keeps (an object on
    // the screen never has), or touches the stage's outer edge.
    int IsOutOfArea(const cOutOfRangeData& rule) const;
    int FacingSign() const { return (m_nDirection != 0) ? 1 : -1; }

    // The stage the object lives in, handed down by the stage that places it (a copy lives
    // where its source lives). Asked only of an object placed in a stage: without one the
    // process stops.
    cStageWorld& World() const
    {
        if (!m_lpWorld) [[unlikely]] NoWorld();
        return *m_lpWorld;
    }
    void PlaceIn(cStageWorld& world) { m_lpWorld = &world; }
    bool HasWorld() const { return m_lpWorld != nullptr; }

    // The bounds move as one: every writer of the position outside a clamp keeps the right
    // and bottom edges in step through these.
    DBLRECT Bounds() const { return DBLRECT{m_dX, m_dY, m_dRight, m_dBottom}; }
    void SetBounds(const DBLRECT& bounds)
    {
        NoteMove();
        m_dX = bounds.left;
        m_dY = bounds.top;
        m_dRight = bounds.right;
        m_dBottom = bounds.bottom;
    }
    // Top-left at (x, y), right and bottom from the scaled size.
    void PlaceBounds(double x, double y)
    {
        NoteMove();
        m_dX = x;
        m_dY = y;
        m_dRight = m_dX + m_nWidth - 1;
        m_dBottom = m_dY + m_nHeight - 1;
    }
    void MoveBounds(double dx, double dy)
    {
        NoteMove();
        m_dX += dx;
        m_dRight += dx;
        m_dY += dy;
        m_dBottom += dy;
    }

    // What follows a write of the position on one axis: the far edge, the hit boxes and the
    // cells, for a chara the clamp against the stage (and the hero's camera). The clamp's edge
    // code is returned.
    // Cold for the reason UpdateBoxesX is.
    [[gnu::cold]] virtual int OnMovedX() { return 0; }
    [[gnu::cold]] virtual int OnMovedY() { return 0; }
    // The one way to move the position along one axis outside a clamp: the left (top) edge set,
    // then what follows it.
    int MoveToX(double x)
    {
        m_dX = x;
        return OnMovedX();
    }
    int MoveToY(double y)
    {
        m_dY = y;
        return OnMovedY();
    }

    // Counts a move of the bounds or the hit boxes for the object's kind. Every writer of the
    // position ends in a clamp or one of the bounds' setters above, which call it.
    void NoteMove()
    {
        if (m_byMoveKind != MOVEKIND_NONE) ++t_nBoundsMoves[m_byMoveKind];
    }

    // Movement rules that need the stage's speed settings take them as arguments.
    void ApplyGravity(double gravity);
    int LimitSpeedX(int mode, double limit);
    int LimitSpeedY(int mode, double limit);
    void Decelerate(double& speed, int enabled) const;

    // Motion: the velocity in pixels per sub-step, the inertia that drifts on after a push and
    // the deceleration that wears it down, the flight and how a flyer meets blocks.
    double VX() const { return m_dVX; }
    double VY() const { return m_dVY; }
    void SetVelocity(double vx, double vy)
    {
        m_dVX = vx;
        m_dVY = vy;
    }
    void SetVelocityX(double vx) { m_dVX = vx; }
    void SetVelocityY(double vy) { m_dVY = vy; }
    void AddVelocity(double dx, double dy)
    {
        m_dVX += dx;
        m_dVY += dy;
    }
    double InertiaX() const { return m_dInertiaX; }
    double InertiaY() const { return m_dInertiaY; }
    void SetInertia(double ix, double iy)
    {
        m_dInertiaX = ix;
        m_dInertiaY = iy;
    }
    // A wall, a floor or a ceiling ends the drift along its axis.
    void StopInertiaX() { m_dInertiaX = 0; }
    void StopInertiaY() { m_dInertiaY = 0; }
    // A push on the inertia (dx, dy, pixels per sub-step): against the drift it counts
    // `turnFactor` times, along it it stops that axis's deceleration; the inertia stays within
    // -limit..limit.
    void PushInertia(double dx, double dy, double turnFactor, double limit);
    // The step the inertia loses each sub-step, and on which axes it does.
    double Deceleration() const { return m_dDecel; }
    int DeceleratesX() const { return m_bDecelX; }
    int DeceleratesY() const { return m_bDecelY; }
    void SetDeceleration(double step) { m_dDecel = step; }
    int Flying() const { return m_bFlying; }
    // A flyer ignores gravity (a falling trajectory gives a shot to it once it turns).
    void SetFlying(int flying) { m_bFlying = flying; }
    // 0 through blocks, 1 normal, 2 solid blocks kill flyers.
    int Collision() const { return m_byCollision; }

    // Activity: whether the object takes part in this sub-step, and whether it is on the screen.
    int Active() const { return m_bActive; }
    int OnScreen() const { return m_bOnScreen; }
    void Activate(int onScreen)
    {
        m_bActive = 1;
        m_bOnScreen = onScreen;
    }
    void Deactivate()
    {
        m_bActive = 0;
        m_bOnScreen = 0;
    }
    // The lifetime in sub-steps (kUnlimitedLife: none).
    int Life() const { return m_nLife; }
    void LimitLife(int steps) { m_nLife = steps; }
    // One sub-step of a limited lifetime gone: true when it has run out.
    bool LifeRunsOut() { return m_nLife != kUnlimitedLife && --m_nLife < 0; }

    // The facing: 1 right, 0 left.
    int Direction() const { return m_nDirection; }
    void Face(int direction) { m_nDirection = direction; }

    // The picture the object is drawn from: its number and kind.
    int Image() const { return m_nImage; }
    int ImageKind() const { return m_nImageExtra; }
    void ChangeImage(int kind, int number)
    {
        m_nImageExtra = kind;
        m_nImage = number;
    }
    // Drawn where the screen is rather than where the stage is.
    int ScrollRelative() const { return m_bScrollRelative; }
    void SetScrollRelative(int relative) { m_bScrollRelative = relative; }
    // The riding index files a block-like chara's moves apart.
    void CountMovesAs(MOVEKIND kind) { m_byMoveKind = kind; }
    // The class the object was set up with (a shot takes its owner's).
    int Classification() const { return m_nClass; }
    // The latch of a check-once appearance: once its conditions held, the object stays.
    int Appeared() const { return m_byAppeared; }
    std::uint8_t& AppearanceLatch() { return m_byAppeared; }
    // The stage that placed the object is gone (the heroes outlive it).
    void LeaveWorld() { m_lpWorld = nullptr; }

    // What the passes of every sub-step read (moves, block collision, activation, contacts)
    // first, in the fewest cache lines: a pass over a crowd reads only these lines of each
    // object. The drawing geometry and the sizes at scale 1 follow.
    // The bounds and the two flags of the activation pass lie in the first cache line of an
    // object in its list node.
    double m_dX = 0;                 // top-left of the bounds, stage pixels
    double m_dY = 0;
    double m_dRight = 0;             // x + width - 1 after a clamp
    double m_dBottom = 0;
protected:
    int m_bActive = 0;
    int m_bOnScreen = 0;
    double m_dVX = 0;                // pixels per sub-step
    double m_dVY = 0;
public:
    int m_nSerial = 0;
protected:
    int m_nLife = 0;                 // sub-steps left; kUnlimitedLife is unlimited
    double m_dInertiaX = 0;
    double m_dInertiaY = 0;
public:
    INTRECT m_BlockSpan;             // cells under x, y, right, bottom
    int m_nWidth = 0;                // scaled bounds
    int m_nHeight = 0;
protected:
    int m_nDirection = 0;            // 1 right, 0 left
public:
    int m_nKind = 0;                 // 0 the hero's side, 1 the others
    int m_nPassLayer = 0;
protected:
    int m_bFlying = 0;
    std::uint8_t m_byCollision = 0;  // 0 through blocks, 1 normal, 2 solid blocks kill flyers
    // Which count of moves the object's own go to (charas; block-like ones apart, once the
    // riding index has filed them).
    MOVEKIND m_byMoveKind = MOVEKIND_NONE;
public:
    std::int16_t m_sCopyIndex = 0;
protected:
    int m_bScrollRelative = 0;
    // Every clamp asks the stage for its scroll axes: kept with the hot fields, not the drawing's.
    cStageWorld* m_lpWorld = nullptr;   // not owned
    double m_dDecel = 0;
    int m_bDecelX = 0;
    int m_bDecelY = 0;
    int m_nClass = 0;
    int m_nImage = 0;
    int m_nImageExtra = 0;
public:
    cFrameAnimator m_Animator;
    INTRECT m_ScreenRect;            // screen pixels, inclusive
    int m_nDrawOffsetX = 0;          // scaled drawing geometry
    int m_nDrawOffsetY = 0;
    int m_nDrawWidth = 0;
    int m_nDrawHeight = 0;
    int m_nBaseDrawOffsetX = 0;      // the same at scale 1
    int m_nBaseDrawOffsetY = 0;
    int m_nBaseDrawWidth = 0;
    int m_nBaseDrawHeight = 0;
    int m_nBaseWidth = 0;            // bounds at scale 1
    int m_nBaseHeight = 0;
protected:
    std::uint8_t m_byAppeared = 0;

private:
    [[noreturn, gnu::cold]] static void NoWorld();
};

// Moves value toward 0 by step, stopping at 0 when it would cross.
void StepTowardZero(double& value, double step);

// A scale as it sizes or divides: below 1 counts as 1.
constexpr int EffectiveScale(int scale)
{
    return (scale < 1) ? 1 : scale;
}
