// The program-wide objects of the game layer, in the order of start-up. They use no other
// program-wide object while they are built or torn down (see program_wide_objects.cpp).
#include "app/game_wide_objects.h"
#include "data/database.h"
#include "data/palette_data.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "data/world_map_data.h"
#include "objects/block_grid.h"
#include "objects/hero.h"
#include "objects/stage_state.h"
#include "session/menu_cursor.h"

// The menus' cursor: one zeroed entry.
cMenuCursor g_MenuCursor;

cSafeVector<cSafeVector<ANIMEFRAME>> g_AnimePatterns;
cSafeVector<cSafeVector<ANIMEFRAME>> g_EffectPatterns;
cSafeVector<cEffectPlayback> g_ScrEffectTemplates;
cSafeVector<cEffectPlayback> g_ScrEffectTemplatesReverse;
cSafeVector<cEffectPlayback> g_CharaEffectTemplates;
cSafeVector<cEffectPlayback> g_CharaEffectTemplatesReverse;

// The stage's run-time containers, empty until a stage is set up: the heroes (element 0 is
// player 1) and the block grid.
cSafeVector<cHero> Player;
cBlockGrid g_BlockGrid;

// What each stage the program plays is built with: the records above and the data records
// (data_wide_objects.cpp). References alone, bound before any code runs.
const cStageState g_GameStageState(g_Database, g_SystemData, g_CommonPalette, g_WorldMapData, g_SaveData, g_StageData,
                                   Player, g_BlockGrid,
                                   {g_AnimePatterns, g_EffectPatterns, g_CharaEffectTemplates,
                                    g_CharaEffectTemplatesReverse, g_ScrEffectTemplates, g_ScrEffectTemplatesReverse});
