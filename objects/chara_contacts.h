#pragma once
// A chara's contact and ride state: what it touches after the sub-step's moves, the floor under
// it, how long it has been off the floor, its jump, the block-like chara it rides, and its bounds
// at the start of the sub-step. The block collision and the riding pass write it, the chara's
// own landing, ceiling, jump and ride code too, each through one of the operations below; the
// rest of the game reads it.
#include "objects/object_types.h"
#include "shell/game_arithmetic.h"

class cBlockData;

// The four sides a chara touches something on.
enum CONTACTSIDE { CONTACT_LEFT, CONTACT_RIGHT, CONTACT_UP, CONTACT_DOWN };

class cCharaContacts {
public:
    // Sub-steps a chara may be squeezed without dying after it changed its move type or the
    // player appeared.
    static constexpr int kCrushGraceSteps = 2;

    int ContactLeft() const { return m_bContactLeft; }
    int ContactRight() const { return m_bContactRight; }
    int ContactUp() const { return m_bContactUp; }
    int ContactDown() const { return m_bContactDown; }
    // The side (0 left, 1 right) of the last block wall the chara met; -1 before any.
    int WallSide() const { return m_nWallSide; }
    // The block under the feet (none while in the air), the one it last landed on, and the one
    // it stood on the sub-step before (the hero's, for the block items).
    const cBlockData* FloorCell() const { return m_lpFloorCell; }
    const cBlockData* FloorCell2() const { return m_lpFloorCell2; }
    const cBlockData* PrevFloorCell() const { return m_lpPrevFloorCell; }
    // Sub-steps without a floor under the feet.
    int Airborne() const { return m_nAirborne; }
    int Falling() const { return m_bFalling; }
    int CeilingStop() const { return m_bCeilingStop; }
    int JumpUsed() const { return m_bJumpUsed; }
    int JumpRise() const { return m_bJumpRise; }
    int CrushGrace() const { return m_nCrushGrace; }
    // Pushed off its ride (or by a block-like chara it does not ride) since the ground turn last
    // looked.
    int LeftRide() const { return m_bLeftRide; }
    int Riding() const { return m_bRiding; }
    int RideSerial() const { return m_nRideSerial; }
    // The ridden chara's bounds when last seen, to follow its moves.
    const DBLRECT& RideRect() const { return m_RideRect; }
    const DBLRECT& SavedBounds() const { return m_SavedBounds; }

    // The state of a chara just set up: in the air, falling, no contact, no ride. The saved
    // bounds stay.
    void ResetContacts()
    {
        const DBLRECT saved = m_SavedBounds;
        *this = cCharaContacts{};
        m_SavedBounds = saved;
    }

    // Contacts.
    void ClearContactFlags() { m_bContactLeft = m_bContactRight = m_bContactUp = m_bContactDown = 0; }
    void Touch(CONTACTSIDE side) { Flag(side) = 1; }
    void Untouch(CONTACTSIDE side) { Flag(side) = 0; }
    // A block wall on side 0 (left) or 1 (right).
    void TouchWall(int side)
    {
        Flag(side == 0 ? CONTACT_LEFT : CONTACT_RIGHT) = 1;
        m_nWallSide = side;
    }

    // The floor.
    void SetFloorCell(const cBlockData* cell) { m_lpFloorCell = cell; }
    // Landing on a block cell: both the floor and the landing block.
    void StandOnCell(const cBlockData* cell) { m_lpFloorCell = m_lpFloorCell2 = cell; }
    // The hero's floor of this sub-step becomes the one the next compares with.
    void RememberFloorCell() { m_lpPrevFloorCell = m_lpFloorCell2; }
    // No floor under the feet for one more sub-step; the count so far.
    int LeaveFloor()
    {
        m_lpFloorCell = nullptr;
        m_nAirborne = WrapAdd(m_nAirborne, 1);
        return m_nAirborne;
    }
    // Standing on a ride counts as standing.
    void StandOnRide() { m_nAirborne = 0; }
    void StartFalling() { m_bFalling = 1; }
    // On a floor or a ride: no longer in the air, falling or jumping; the ceiling stop ends
    // when asked (the other charas' landings).
    void Land(bool endCeilingStop)
    {
        m_nAirborne = 0;
        m_bFalling = 0;
        m_bJumpRise = 0;
        m_bJumpUsed = 0;
        if (endCeilingStop) m_bCeilingStop = 0;
    }

    // The jump.
    void UseJump() { m_bJumpUsed = 1; }
    void RiseInJump() { m_bJumpRise = 1; }
    // A jump started (by a command or a spring): rising, and used up.
    void StartJumpRise()
    {
        m_bJumpRise = 1;
        m_bJumpUsed = 1;
    }
    // Stopped by a ceiling: the jump is over and may not start again until the stop ends.
    void StopJumpAtCeiling()
    {
        StartJumpRise();
        m_bCeilingStop = 1;
    }
    void EndCeilingStop() { m_bCeilingStop = 0; }

    void StartCrushGrace() { m_nCrushGrace = kCrushGraceSteps; }
    void TickCrushGrace()
    {
        if (m_nCrushGrace > 0) --m_nCrushGrace;
    }

    // The ride.
    // The block-like chara with serial `serial` and bounds `bounds` is the one ridden (or to be
    // ridden once the chara lands).
    void TakeRide(int serial, const DBLRECT& bounds)
    {
        m_nRideSerial = serial;
        m_RideRect = bounds;
    }
    void Mount() { m_bRiding = 1; }
    // Off the ride; `pushedOff` tells the ground turn so.
    void LeaveRide(bool pushedOff)
    {
        m_bRiding = 0;
        if (pushedOff) m_bLeftRide = 1;
    }
    void SetLeftRide() { m_bLeftRide = 1; }
    void ClearLeftRide() { m_bLeftRide = 0; }

    // The bounds at the start of the sub-step (the chara's SavePosition and RestorePosition).
    void SaveBounds(const DBLRECT& bounds) { m_SavedBounds = bounds; }

private:
    int& Flag(CONTACTSIDE side)
    {
        switch (side) {
        case CONTACT_LEFT: return m_bContactLeft;
        case CONTACT_RIGHT: return m_bContactRight;
        case CONTACT_UP: return m_bContactUp;
        default: return m_bContactDown;
        }
    }

    int m_nWallSide = -1;
    int m_bFalling = 1;
    int m_bJumpUsed = 0;
    int m_bJumpRise = 0;
    int m_bCeilingStop = 0;
    int m_nAirborne = 0;
    const cBlockData* m_lpFloorCell = nullptr;
    const cBlockData* m_lpFloorCell2 = nullptr;
    const cBlockData* m_lpPrevFloorCell = nullptr;
    int m_nCrushGrace = 0;
    int m_bContactLeft = 0;
    int m_bContactRight = 0;
    int m_bContactUp = 0;
    int m_bContactDown = 0;
    int m_bLeftRide = 0;
    int m_bRiding = 0;
    int m_nRideSerial = 0;
    DBLRECT m_RideRect;
    DBLRECT m_SavedBounds;
};
