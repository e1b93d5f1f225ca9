#pragma once
// The run-time tables derived from the databases, defined with the game layer's other
// program-wide objects (app/game_wide_objects.cpp). Only what builds a stage names them: the
// stage is handed them in its state (cStageState::Tables).
#include "objects/effect_playback.h"
#include "objects/frame_animator.h"
#include "shell/safe_container.h"

extern cSafeVector<cSafeVector<ANIMEFRAME>> g_AnimePatterns;
extern cSafeVector<cSafeVector<ANIMEFRAME>> g_EffectPatterns;
extern cSafeVector<cEffectPlayback> g_ScrEffectTemplates;
extern cSafeVector<cEffectPlayback> g_ScrEffectTemplatesReverse;
extern cSafeVector<cEffectPlayback> g_CharaEffectTemplates;
extern cSafeVector<cEffectPlayback> g_CharaEffectTemplatesReverse;
