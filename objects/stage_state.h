#pragma once
// What a running stage is played with beyond its own lists: the program-wide records it reads
// and writes (the databases, the system record, the common palette, the world map, the progress
// record), the stage record, and what lives as long as a stage (the heroes, the block grid, the
// animation patterns and effect templates derived from the databases). A stage is built with
// one and hands it down with its world (objects/stage_world.h), so that objects/ and flow/ name
// none of these as a global: a test can play a stage against records of its own.
#include "shell/safe_container.h"

class cBlockGrid;
class cDatabase;
class cEffectPlayback;
class cHero;
class cPaletteData;
class cSaveData;
class cStageData;
class cSystemData;
class cWorldMapData;
struct ANIMEFRAME;

class cStageState {
public:
    using PATTERNS = cSafeVector<cSafeVector<ANIMEFRAME>>;
    using TEMPLATELIST = cSafeVector<cEffectPlayback>;

    // The run-time tables derived from the databases (objects/database_working_tables.h).
    struct TABLES {
        PATTERNS& animePatterns;
        PATTERNS& effectPatterns;
        TEMPLATELIST& charaEffects;
        TEMPLATELIST& charaEffectsReverse;
        TEMPLATELIST& screenEffects;
        TEMPLATELIST& screenEffectsReverse;
    };

    constexpr cStageState(cDatabase& database, cSystemData& system, cPaletteData& commonPalette,
                          cWorldMapData& worldMap, cSaveData& save, cStageData& stage, cSafeVector<cHero>& heroes,
                          cBlockGrid& blocks, const TABLES& tables)
        : m_Database(database), m_SystemData(system), m_CommonPalette(commonPalette), m_WorldMap(worldMap),
          m_SaveData(save), m_StageData(stage), m_Heroes(heroes), m_BlockGrid(blocks), m_Tables(tables)
    {
    }

    cDatabase& Database() const { return m_Database; }
    cSystemData& SystemData() const { return m_SystemData; }
    cPaletteData& CommonPalette() const { return m_CommonPalette; }
    cWorldMapData& WorldMap() const { return m_WorldMap; }
    // The progress record: score, lives, common variables, the world map's position.
    cSaveData& SaveData() const { return m_SaveData; }
    cStageData& StageData() const { return m_StageData; }
    // The heroes (element 0 is player 1), which outlive each stage.
    cSafeVector<cHero>& Heroes() const { return m_Heroes; }
    cBlockGrid& BlockGrid() const { return m_BlockGrid; }
    const TABLES& Tables() const { return m_Tables; }

private:
    cDatabase& m_Database;
    cSystemData& m_SystemData;
    cPaletteData& m_CommonPalette;
    cWorldMapData& m_WorldMap;
    cSaveData& m_SaveData;
    cStageData& m_StageData;
    cSafeVector<cHero>& m_Heroes;
    cBlockGrid& m_BlockGrid;
    TABLES m_Tables;
};

// The program's own: its records and tables, defined with them (app/game_wide_objects.cpp).
// Only what builds a stage names it; the floors are handed it.
extern const cStageState g_GameStageState;
