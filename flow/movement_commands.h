#pragma once
// The movement commands (kinds 2 to 10) and the initialisers that prepare their entries when a
// chara's flows are built.
class cChara;
class cFlowCommandEntry;
class cFlowContext;
class cRunningFlow;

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
// DIRECTION_DOWN_RIGHT except the facing-dependent ones. The input direction takes the key that
// started `flow` (none: no flow is running).
int ResolveMoveDirection(const cChara& chara, int choice, const cRunningFlow* flow);

void InitMoveStraight(cFlowCommandEntry& entry, cChara& chara, int direction);
void InitMoveTiming(cFlowCommandEntry& entry, cChara& chara, int direction);
void InitMoveCircle(cFlowCommandEntry& entry, cChara& chara, int direction);
void InitMoveCharge(cFlowCommandEntry& entry, cChara& chara, int direction);
void InitMoveHoming(cFlowCommandEntry& entry, cChara& chara, int direction);
void InitJump(cFlowCommandEntry& entry, cChara& chara, int direction);

void FlowCmdMoveStraight(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry);
void FlowCmdMoveGroundTurn(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry);
void FlowCmdMoveCircle(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry);
void FlowCmdMoveCharge(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry);
void FlowCmdMoveHoming(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry);
void FlowCmdMoveAvoidOffscreen(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry);
void FlowCmdDisableMove(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry);
void FlowCmdTurn(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry);
void FlowCmdJump(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry);
