#pragma once
// The run-time tables a stage's state holds (cStageState::Tables), derived from its databases:
// one animation pattern per animation and per effect, and a normal and a reversed playback
// template per chara effect and screen effect. Running animations and effects copy from them.
#include "objects/effect_playback.h"
#include "objects/frame_animator.h"
#include "shell/safe_container.h"

class cStageState;

// Builds every table of `state` from its databases, after their reverse lists are filled.
void BuildDatabaseWorkingTables(const cStageState& state);
