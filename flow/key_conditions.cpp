/*
 * Matches a flow's key conditions against the per-key run histories in the input. Each of the keys
 * has a cursor (a run index and the frames into that run). The cursor starts at the present and is
 * moved back by the duration each matched condition reports. MatchKeyConditions therefore tests
 * the last condition first and walks the sequence backward in time, trying up to the flow's slack
 * in extra frames between two conditions. CheckKeyConditions wraps that match in an edge gate
 * whose state is kept on the running flow.
 */
#include "flow/key_conditions.h"

#include <algorithm>

#include "data/command_info.h"
#include "data/flow_data.h"
#include "data/role_accessors.h"
#include "objects/chara.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"
#include "shell/input.h"

namespace {

// The oldest run index the ring keeps; cursors never move past it.
constexpr int kOldestRun = INPUT_RING - 1;

// Run `run` of key `key`'s history in the input.
const KEYSAMPLE& RunOf(const cInput& input, int key, int run)
{
    // Keys below INPUT_DIRECTION_LOGS read the direction logs; the rest read the button logs,
    // counted from 0 after the shift.
    const cSafeVector<KEYSAMPLE>& history =
        (key < INPUT_DIRECTION_LOGS) ? input.m_DirectionKeyLog.At(key) : input.m_ButtonKeyLog.At(key - INPUT_DIRECTION_LOGS);
    return history.At(run);
}

// Left and right swap, and so do the diagonals; up and down stay.
int MirroredKey(int key)
{
    switch (key) {
        case 1: return 2;
        case 2: return 1;
        case 5: return 7;
        case 7: return 5;
        case 6: return 8;
        case 8: return 6;
        default: return key;
    }
}

void MoveBack(const cInput& input, KEYCURSOR& cursor, int key, int frames)
{
    // Going back eats into the current run; while held is negative the cursor steps to older runs,
    // adding each one's length. Example: held 3, back 5, run 1 lasting 10: held -2, then run 1
    // with held 8. At the oldest run held may stay at 0 or below.
    cursor.nHeld = WrapSub(cursor.nHeld, frames);
    while (cursor.nHeld < 0 && cursor.nRun < kOldestRun) {
        ++cursor.nRun;
        cursor.nHeld = WrapAdd(cursor.nHeld, RunOf(input, key, cursor.nRun).nFrames);
    }
    // Held 0 is the last frame of the older run.
    if (cursor.nHeld == 0 && cursor.nRun < kOldestRun) {
        ++cursor.nRun;
        cursor.nHeld = RunOf(input, key, cursor.nRun).nFrames;
    }
}

// Forward in time: each run left behind takes its length off, so that held stays the time since
// the newer run began; the newest run is never left.
void MoveForward(const cInput& input, KEYCURSOR& cursor, int key, int frames)
{
    cursor.nHeld = WrapAdd(cursor.nHeld, frames);
    // Example: in run 1 at held 8 with run 1 lasting 10, forward 5 gives 13 > 10, so the cursor
    // lands in run 0 at held 3.
    while (cursor.nRun > 0 && cursor.nHeld > RunOf(input, key, cursor.nRun).nFrames) {
        cursor.nHeld = WrapSub(cursor.nHeld, RunOf(input, key, cursor.nRun).nFrames);
        --cursor.nRun;
    }
}

// Whether one key passes at its cursor; its held time goes to `held`.
bool KeyPasses(const cInput& input, const cKeyConditionData& condition, int state, const KEYCURSOR& cursor, int key, int& held)
{
    const KEYSAMPLE& run = RunOf(input, key, cursor.nRun);
    held = cursor.nHeld;
    // State 1 needs the key pressed in this run: at least one frame with the any-duration switch,
    // else held within min and max inclusive.
    if (state == 1) {
        if (!run.nPressed) return false;
        if (condition.m_bAnyDuration) return held >= 1;
        return held >= condition.m_nMinFrames && held <= condition.m_nMaxFrames;
    }
    // State 2 needs a released run at least one frame in; any other state fails.
    return state == 2 && !run.nPressed && held >= 1;
}

}  // namespace

void ResetKeyCursors(const cInput& input, KEYCURSORS& cursors)
{
    for (int key = 0; key < cKeyConditionData::kKeys; ++key)
        cursors[static_cast<std::size_t>(key)] = {0, RunOf(input, key, 0).nFrames};
}

void UpdateKeyCounters(const cInput& input, KEYCURSORS& cursors, int frames)
{
    for (int key = 0; key < cKeyConditionData::kKeys; ++key) {
        KEYCURSOR& cursor = cursors[static_cast<std::size_t>(key)];
        if (frames < 0) {
            // Negated with WrapSub so MoveBack always gets a positive count.
            MoveBack(input, cursor, key, WrapSub(0, frames));
        } else {
            MoveForward(input, cursor, key, frames);
        }
    }
}

bool TestKeyConditionKeys(const cInput& input, const cKeyConditionData& condition, const KEYCURSORS& cursors,
                          bool facingLeft, int& duration)
{
    // Mirroring needs the facing-relative flag equal to 1 and a left-facing chara, and applies
    // only to keys 1 to 8.
    const bool mirror = condition.m_bFacingRelative == 1 && facingLeft;
    int passing = 0;
    int failing = 0;
    int shortest = 0;
    int longest = 0;
    for (int i = 0; i < cKeyConditionData::kKeys; ++i) {
        const int state = condition.KeyState(i);
        if (state == 0) continue;
        const int key = (mirror && i >= 1 && i <= 8) ? MirroredKey(i) : i;
        int held = 0;
        if (!KeyPasses(input, condition, state, cursors[static_cast<std::size_t>(key)], key, held)) {
            ++failing;
            continue;
        }
        // Only passing keys set shortest and longest; a failing key leaves them as they were.
        shortest = (passing == 0) ? held : std::min(shortest, held);
        longest = (passing == 0) ? held : std::max(longest, held);
        ++passing;
    }
    // Rule 0 needs every set key to pass (no set keys at all passes, with duration 0), rule 1 any
    // one key and rule 2 exactly one. An unknown rule fails and leaves duration unchanged.
    switch (condition.m_nKeyRule) {
        case 0:
            duration = shortest;
            return failing == 0;
        case 1:
            duration = longest;
            return passing >= 1;
        case 2:
            duration = shortest;
            return passing == 1;
        default:
            return false;
    }
}

bool MatchKeyConditions(const cInput& input, const cChara& chara, const cSafeVector<cKeyConditionData*>& keys,
                        int tolerance)
{
    const int count = static_cast<int>(keys.size());
    // An empty list always matches.
    if (count == 0) return true;
    const bool facingLeft = chara.Direction() == 0;
    const auto matches = [&](int i, const KEYCURSORS& at, int& duration) {
        const cKeyConditionData* condition = keys.At(i);
        return condition && TestKeyConditionKeys(input, *condition, at, facingLeft, duration);
    };

    KEYCURSORS cursors;
    ResetKeyCursors(input, cursors);
    int duration = 0;
    // The last condition must hold at the present. Each earlier one is then tested after every
    // cursor moves back by the duration the later one reported: if condition 2 held for 4 frames,
    // condition 1 is tested 4 frames back, where condition 2 began.
    if (!matches(count - 1, cursors, duration)) return false;
    for (int i = count - 1; i > 0; --i) {
        UpdateKeyCounters(input, cursors, WrapSub(0, duration));
        if (matches(i - 1, cursors, duration)) continue;
        if (tolerance == 0) return false;
        int back = 0;
        bool found = false;
        // Slack: one frame further back at a time, up to tolerance frames. The first match's
        // duration drives the next step back.
        while (back < tolerance) {
            UpdateKeyCounters(input, cursors, -1);
            ++back;
            if (matches(i - 1, cursors, duration)) {
                found = true;
                break;
            }
        }
        if (found) continue;
        // One frame late: taken when the later condition does not also hold there, unless the
        // lenient switch takes it anyway.
        UpdateKeyCounters(input, cursors, back + 1);
        int earlier = 0;
        if (!matches(i - 1, cursors, earlier)) return false;
        // The later condition is retested at the same cursors; `later` only receives its duration.
        int later = duration;
        if (!LenientKeySwitch(chara.World().SystemData()) && matches(i, cursors, later)) return false;
        duration = earlier;
    }
    return true;
}

bool CheckKeyConditions(const cInput& input, cChara& chara, cRunningFlow& flow)
{
    // No key conditions or no flow record leaves the gate open.
    if (flow.m_KeyConditions.empty() || !flow.Flow()) return true;
    const cFlowData& record = *flow.Flow();
    // The slack is read as a signed byte.
    const bool matched = MatchKeyConditions(input, chara, flow.m_KeyConditions, static_cast<std::int8_t>(record.m_nKeySlack));
    if (record.m_bKeyRepeat) return matched;
    if (!matched) {
        // Clearing the flag lets the next match open the gate again.
        flow.m_bKeyMatched = 0;
        return false;
    }
    if (flow.m_bKeyMatched) {
        // Still held since the flow last opened: the gate stays shut, and the flow's group
        // counts as busy for the rest of this update.
        const int group = flow.Group();
        // Only trigger-always flows with a non-zero group mark their group.
        if (record.m_nTrigger == TRIGGER_ALWAYS && group != 0) {
            chara.MarkGroupBusy(group);
        }
        return false;
    }
    flow.m_bKeyMatched = 1;
    return true;
}
