#pragma once
// The status, graphics and media commands (kinds 23 to 36; also item actions 8 to 21).
class cChara;
class cCommandData;
class cFlowContext;

void ExecCmdStatusOperation2(cChara& chara, cCommandData& command);
void ExecCmdGetItem(cFlowContext& context, cChara& chara, cCommandData& command);
void ExecCmdChangeGraphic(cChara& chara, cCommandData& command);
void ExecCmdChangeAnimeSet(cChara& chara, cCommandData& command);
// The animation belongs to the context's running flow (none: to no flow).
void ExecCmdRunAnime(cFlowContext& context, cChara& chara, cCommandData& command);
void ExecCmdRunEffect(cFlowContext& context, cChara& chara, cCommandData& command);
void ExecCmdRunCharaEffect(cChara& chara, cCommandData& command);
void ExecCmdRunScreenEffect(cFlowContext& context, cChara& chara, cCommandData& command);
void ExecCmdShowPicture(cFlowContext& context, cChara& chara, cCommandData& command);
void ExecCmdChangeScreenColor(cFlowContext& context, cChara& chara, cCommandData& command);
void ExecCmdChangeBackground(cChara& chara, cCommandData& command);
void ExecCmdPlaySound(cCommandData& command, cChara& chara);
void ExecCmdPlayBgm(cCommandData& command, cChara& chara);
void ExecCmdRunCode(cFlowContext& context, cChara& chara, cCommandData& command);
