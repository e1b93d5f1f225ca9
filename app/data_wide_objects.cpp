// The program-wide data records, in the order of start-up: every program takes this unit, and
// the data tools take nothing else, so that they link none of the layers that draw, play sound
// or open windows. The records' constructors and destructors touch only their own members, so
// they may be built and destroyed in any order against the other units' objects (see
// program_wide_objects.cpp).
#include "data/database.h"
#include "data/option_data.h"
#include "data/palette_data.h"
#include "data/ranking_data.h"
#include "data/replay_data.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "data/world_map_data.h"

cPaletteData g_CommonPalette;
cSystemData g_SystemData;
cDatabase g_Database;

cStageData g_StageData;
cStageData g_StageBackup;

cWorldMapData g_WorldMapData;

cSaveData g_SaveData;

cOptionData g_OptionData;

cSafeVector<cSaveSlotInfo> g_SaveSlots(kSaveSlots);

cRankingData g_RankingData;
