#pragma once
// The movement commands (kinds 2 to 10) and the initialisers that prepare their entries when a
// chara's flows are built.
class cChara;
class cFlowCommandEntry;

// The direction list of the movement and shot parts. The choices from DIRECTION_LEFT on are also
// the codes a choice resolves to; forward, back and their vertical forms depend on the facing, and
// the input direction on the key that started the running flow.
enum MOVEDIRECTION {
    DIRECTION_FORWARD,
    DIRECTION_BACK,
    DIRECTION_LEFT,
    DIRECTION_RIGHT,
    DIRECTION_FORWARD_Y,
    DIRECTION_BACK_Y,
    DIRECTION_UP,
    DIRECTION_DOWN,
    DIRECTION_UP_LEFT,
    DIRECTION_DOWN_LEFT,
    DIRECTION_UP_RIGHT,
    DIRECTION_DOWN_RIGHT,
    DIRECTION_INPUT
};

// A direction choice made absolute by the chara's facing: one of the codes from DIRECTION_LEFT to
// DIRECTION_DOWN_RIGHT except the facing-dependent ones.
int ResolveMoveDirection(const cChara& chara, int choice);

void InitMoveStraight(cFlowCommandEntry& entry, cChara& chara, int direction);
void InitMoveTiming(cFlowCommandEntry& entry, cChara& chara, int direction);
void InitMoveCircle(cFlowCommandEntry& entry, cChara& chara, int direction);
void InitMoveCharge(cFlowCommandEntry& entry, cChara& chara, int direction);
void InitMoveHoming(cFlowCommandEntry& entry, cChara& chara, int direction);
void InitJump(cFlowCommandEntry& entry, cChara& chara, int direction);

void FlowCmdMoveStraight(cChara& chara, cFlowCommandEntry& entry);
void FlowCmdMoveGroundTurn(cChara& chara, cFlowCommandEntry& entry);
void FlowCmdMoveCircle(cChara& chara, cFlowCommandEntry& entry);
void FlowCmdMoveCharge(cChara& chara, cFlowCommandEntry& entry);
void FlowCmdMoveHoming(cChara& chara, cFlowCommandEntry& entry);
void FlowCmdMoveAvoidOffscreen(cChara& chara, cFlowCommandEntry& entry);
void FlowCmdDisableMove(cChara& chara, cFlowCommandEntry& entry);
void FlowCmdTurn(cChara& chara, cFlowCommandEntry& entry);
void FlowCmdJump(cChara& chara, cFlowCommandEntry& entry);
