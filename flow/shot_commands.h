/*
 * Declares the handlers of the shot, sword and three summon commands; each takes the running flow
 * context, the acting chara and the command entry being run.
 */
#pragma once
// The shot, sword and summon commands (kinds 11 to 15).
class cChara;
class cFlowCommandEntry;
class cFlowContext;

void FlowCmdShot(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry);
void FlowCmdSword(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry);
void FlowCmdSummonBlock(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry);
void FlowCmdSummonChara(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry);
void FlowCmdSummonItem(cFlowContext& context, cChara& chara, cFlowCommandEntry& entry);
