/*
 * Fills a stage state's run-time tables from its database. Animation and effect patterns are built
 * first. Then every chara effect and screen effect gets a normal and a reversed playback template,
 * each made by that playback's own init method with the database passed in.
 */
#include "objects/database_working_tables.h"

#include "data/database_tables.h"
#include "objects/stage_state.h"

void BuildDatabaseWorkingTables(const cStageState& state)
{
    cDatabase& database = state.Database();
    const cStageState::TABLES& tables = state.Tables();
    BuildAnimeTables(database, tables.animePatterns);
    BuildEffectTables(database, tables.effectPatterns);
    InitCharaEffectSlots(database, tables.charaEffects, tables.charaEffectsReverse,
                         [&database](cEffectPlayback& playback, int id, int reversed) {
                             playback.InitCharaEffectTemplate(database, id, reversed);
                         });
    InitScreenEffectSlots(database, tables.screenEffects, tables.screenEffectsReverse,
                          [&database](cEffectPlayback& playback, int id, int reversed) {
                              playback.InitScreenEffectTemplate(database, id, reversed);
                          });
}
