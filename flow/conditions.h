#pragma once
// The start conditions of flows (flow/conditions.cpp), which the appearance conditions of the
// stage's blocks, items and charas share.
#include "shell/safe_container.h"

class cChara;
class cConditionData;
class cRunningFlow;

// True when the flow's start conditions hold for the chara (an empty list holds); a flow that
// checks once keeps the answer once they held.
bool CheckFlowConditions(cRunningFlow& flow, cChara& chara);
// Mode 0: every condition holds, 1: at least one; an empty list holds, another mode never.
// Each stops at the first condition that decides, so later random operands are not drawn.
bool CheckConditionList(cSafeVector<cConditionData>& conditions, int mode, cChara& chara);
bool CheckCondition(cConditionData& condition, cChara& chara);
// Start conditions of kinds 5 (switches), 6 (facing, standing, on screen) and 7 (distance),
// tested for the chara whose flow would start.
bool TestValueCondition(cChara& chara, const cConditionData& condition);
bool TestStateCondition(cChara& chara, const cConditionData& condition);
bool TestPositionCondition(cChara& chara, const cConditionData& condition);
