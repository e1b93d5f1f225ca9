#pragma once
// Finding a chara of a stage by its serial number, as messages and shots name them.
class cChara;
class cStageWorld;

// Player charas first, in order, then the stage's charas in order; null when none has it.
cChara* FindCharaBySerial(cStageWorld& world, int serial);
