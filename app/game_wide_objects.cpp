// The program-wide objects of the game layer, in the order of start-up. They use no other
// program-wide object while they are built or torn down (see program_wide_objects.cpp).
#include "objects/block_grid.h"
#include "objects/database_working_tables.h"
#include "objects/hero.h"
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
