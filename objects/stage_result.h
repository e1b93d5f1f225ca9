#pragma once
// What a step of stage play hands back to the play frame: the play goes on, the stage is
// cleared, or the chara tested (for the player's tests: the player) is killed. A chara's defeat,
// an item's actions, a flow's stage-clear and item commands, the block and crush tests and the
// stage's own result (m_nResult) all speak in these numbers, so they stay plain ints.
constexpr int kPlayGoesOn = 0;
constexpr int kStageCleared = 1;
constexpr int kKilled = 2;
