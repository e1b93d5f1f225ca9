#pragma once
// Matching key conditions against a player's key histories, in the input the stage hands its
// flows (player 1's): each of the 19 keys has a cursor that walks back (and forward) through
// its runs of held and released frames.
#include <array>

#include "data/condition_data.h"
#include "shell/safe_container.h"

class cChara;
class cInput;
class cRunningFlow;

// Where a key's cursor stands: in run nRun of its history (0 the newest), nHeld frames into it.
struct KEYCURSOR {
    int nRun = 0;
    int nHeld = 0;
};
using KEYCURSORS = std::array<KEYCURSOR, cKeyConditionData::kKeys>;

// Every cursor at the present: run 0, as long as run 0 has lasted.
void ResetKeyCursors(const cInput& input, KEYCURSORS& cursors);
// Moves every cursor by `frames`: back in time when negative, forward when positive.
void UpdateKeyCounters(const cInput& input, KEYCURSORS& cursors, int frames);
// Whether the keys of `condition` pass at the cursors, by its mode; `duration` receives how
// long the passing keys had been in their state. Direction keys are mirrored when the
// condition asks for it and `facingLeft` is set.
bool TestKeyConditionKeys(const cInput& input, const cKeyConditionData& condition, const KEYCURSORS& cursors,
                          bool facingLeft, int& duration);

// The key gate of a flow of the chara: without the repeat switch it opens only when the keys
// start to match.
bool CheckKeyConditions(const cInput& input, cChara& chara, cRunningFlow& flow);
// Whether the recent input ends in the sequence of key conditions, with up to `tolerance`
// frames of anything between two of them, for the chara's facing.
bool MatchKeyConditions(const cInput& input, const cChara& chara, const cSafeVector<cKeyConditionData*>& keys,
                        int tolerance);
