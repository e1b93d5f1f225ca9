// A stage's objects read the databases and the tables of the state they are handed, never the
// program's own: a stage played against records of its own plays them.
#include <gtest/gtest.h>

#include "data/database.h"
#include "data/palette_data.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "data/world_map_data.h"
#include "graphics/font.h"
#include "objects/block_grid.h"
#include "objects/chara_animation.h"
#include "objects/database_working_tables.h"
#include "objects/effect_instance.h"
#include "objects/effect_playback.h"
#include "objects/hero.h"
#include "objects/image_source.h"
#include "objects/stage_state.h"
#include "objects/stage_surfaces.h"

namespace {

// A state of its own: databases, tables and records that no other code sees. Its entries differ
// from any the program's databases hold, so that a read of the program's shows.
struct cOwnStageState {
    cDatabase database;
    cSystemData system;
    cPaletteData palette;
    cWorldMapData worldMap;
    cSaveData save;
    cStageData stage;
    cSafeVector<cHero> heroes;
    cBlockGrid blocks;
    cStageState::PATTERNS animePatterns;
    cStageState::PATTERNS effectPatterns;
    cStageState::TEMPLATELIST charaEffects, charaEffectsReverse, screenEffects, screenEffectsReverse;
    // Members are built in declaration order, so every member state refers to already exists when
    // state is constructed.
    cStageState state{database, system, palette, worldMap, save, stage, heroes, blocks,
                      {animePatterns, effectPatterns, charaEffects, charaEffectsReverse, screenEffects,
                       screenEffectsReverse}};

    cOwnStageState()
    {
        // Three entries with only index 2 filled: reading index 2 shows this state's values, and
        // default entries stand at 0 and 1.
        database.m_Animes.assign(3, cAnimeData{});
        database.m_Animes[2].m_Frames.assign(2, cAnimeFrameData{});
        database.m_Animes[2].m_Frames[0].m_nFrame = 41;
        database.m_Animes[2].m_Frames[0].m_nDuration = 3;
        database.m_Animes[2].m_Frames[1].m_nFrame = 42;
        database.m_Effects.assign(3, cEffectData{});
        database.m_Effects[2].m_nWidth = 77;
        database.m_Effects[2].m_nHeight = 55;
        database.m_Effects[2].m_Frames.assign(1, cEffectFrameData{});
        database.m_Effects[2].m_Frames[0].m_nFrame = 9;
        database.m_Effects[2].m_Frames[0].m_nDuration = 1;
        database.m_CharaEffects.assign(3, cCharaEffectData{});
        database.m_CharaEffects[2].m_nKind = 1;
        database.m_CharaEffects[2].m_nParams[0] = 1;   // a tenth of a second
        database.m_CharaEffects[2].m_nParams[1] = 10;
        database.m_CharaEffects[2].m_nParams[2] = 70;
        database.m_ScrEffects.assign(3, cScrEffectData{});
        database.m_ScrEffects[2].m_nKind = 4;
        database.m_ScrEffects[2].m_nParams[0] = 2;
        database.m_ScrEffects[2].m_nParams[1] = 30;
        database.m_ScrEffects[2].m_nParams[2] = 90;
        database.m_BmpCharaExcs.assign(3, cBmpCharaExcData{});
        database.FillReverseLists();
        // Fills the pattern and template vectors declared above through the state's references.
        BuildDatabaseWorkingTables(state);
    }
};

TEST(StageStateTables, TheTablesAreBuiltIntoTheStateFromItsOwnDatabases)
{
    cOwnStageState own;
    ASSERT_EQ(own.animePatterns.size(), 3u);
    EXPECT_EQ(own.animePatterns[2].front().frame, 41);
    ASSERT_EQ(own.effectPatterns.size(), 3u);
    EXPECT_EQ(own.effectPatterns[2].front().frame, 9);
    ASSERT_EQ(own.charaEffects.size(), 3u);
    // 70 is the third parameter of chara effect 2, and the reversed template takes 10, the second.
    EXPECT_EQ(own.charaEffects[2].m_nTo, 70);
    ASSERT_EQ(own.charaEffectsReverse.size(), 3u);
    EXPECT_EQ(own.charaEffectsReverse[2].m_nTo, 10);
    ASSERT_EQ(own.screenEffects.size(), 3u);
    EXPECT_EQ(own.screenEffects[2].m_dValue, 30.0);
}

TEST(StageStateTables, WhatAStageStartsPlaysTheEntriesOfItsState)
{
    cOwnStageState own;
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas below capture nothing, so each converts to it.
        int (*read)(const cStageState& state);
        int expected;
    } cases[] = {
        {"a chara effect starts from the state's template",
         [](const cStageState& state) {
             cEffectPlayback playback;
             playback.StartCharaEffect(state, 2, 0, 0);
             return playback.m_nTo;
         },
         70},
        {"a reversed chara effect from the state's reversed template",
         [](const cStageState& state) {
             cEffectPlayback playback;
             playback.StartCharaEffect(state, 2, 1, 0);
             return playback.m_nTo;
         },
         10},
        {"a chara effect's end turns a round trip with the state's templates",
         [](const cStageState& state) {
             cEffectPlayback playback;
             playback.StartCharaEffect(state, 2, 2, 0);
             // Mode 2 is a round trip. After seven steps the end has been reached and the target
             // turns to the reversed template's 10.
             for (int step = 0; step < 7; ++step) playback.StepCharaEffect(state);
             return playback.m_nTo;
         },
         10},
        {"a screen effect starts from the state's template",
         [](const cStageState& state) {
             cEffectPlayback playback;
             playback.StartScreenEffect(state, 2, 0, 0);
             return static_cast<int>(playback.m_dValue);
         },
         30},
        {"a screen effect's entry is the state's",
         [](const cStageState& state) {
             cEffectPlayback playback;
             playback.StartScreenEffect(state, 2, 0, 0);
             return playback.ScrEntry(state.Database()).m_nParams[2];
         },
         90},
        {"an effect placed takes its entry's size from the state",
         [](const cStageState& state) {
             // The placement's size matches the entry's 77 × 55, so the effect is expected
             // unscaled; -1 shows a scaled one.
             const cEffectInstance effect(state, EFFECTPLACEMENT{2, 0, 0, 77, 55, 0});
             return effect.m_bScaled == 0 ? EffectEntry(state.Database(), 2).m_nWidth : -1;
         },
         77},
        {"an effect placed plays the state's pattern",
         [](const cStageState& state) {
             cEffectInstance effect(state, EFFECTPLACEMENT{2, 0, 0, 77, 55, 0});
             return effect.m_Animator.CurrentFrame();
         },
         9},
        {"a command animation plays the state's pattern",
         [](const cStageState& state) {
             cCharaAnimation animation;
             animation.nAnime = 2;
             animation.Begin(state.Tables().animePatterns);
             return animation.animator.CurrentFrame();
         },
         41},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(own.state), c.expected) << c.what;
}

TEST(StageStateTables, ImageSelectionReadsTheCharaPictureDescriptionsOfTheSurfacesItIsHanded)
{
    cOwnStageState own;
    DDSURFACEDATA standard[1] = {};
    cSafeVector<DDSURFACEDATA> pictures;
    cSafeList<DDSURFACEDATA> texts;
    cSafeList<SURFACEINFO> textInfo;
    cFont font;
    // The same empty vector fills the three picture slots; only the chara picture descriptions are
    // the state's own.
    const cStageSurfaces surfaces(standard, pictures, own.database.m_BmpCharaExcs, pictures, pictures, texts, textInfo,
                                  font);
    // Compared by address: the sheets must point at this database's vector, not at a copy or the
    // program's.
    EXPECT_EQ(StageImageSheets(surfaces).lpBitmaps, &own.database.m_BmpCharaExcs);
}

}  // namespace
