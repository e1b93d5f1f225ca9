// The input record: direction numbers, its state at start, key repeat, triggers and histories.
#include "shell/input.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/shell/input_fixture.h"

using qbtest::StartedInput;

// Exercises the parts of cInput that work on the record after polling: DirectionNumber, the state
// at construction, ApplyRepeat on the direction word, TriggerButtons on the button word, the run
// rings read through StateAgo, and the per-key histories. Ring 0 follows the direction word and
// ring 1 the button word. Each ring slot is a run of one word with its frame count, and StateAgo
// expands the runs so age 0 is the newest frame. The per-key histories hold 32 samples of pressed
// state and frame count, newest first, and a copied record keeps its own rings and histories.
TEST(DirectionNumber, FollowsTheTableWithLeftAndUpWinning)
{
    // With left 1, right 2, up 4 and down 8 the numbers follow a keypad with up on 2: none 5, left
    // 4, up-left 1, down-right 9. Left beats right and up beats down, so 3 gives 4, 15 gives 1 and
    // 11 (left, right, down) gives 7.
    struct Case { WORD word; int number; } cases[] = {
        {0, 5}, {1, 4}, {2, 6}, {4, 2}, {8, 8}, {5, 1}, {9, 7}, {6, 3}, {10, 9},
        {3, 4}, {12, 2}, {15, 1}, {14, 3}, {11, 7},
    };
    for (const auto& c : cases) EXPECT_EQ(DirectionNumber(c.word), c.number) << c.word;
}

TEST(Input, StartsEmpty)
{
    const cInput input;
    EXPECT_EQ(input.m_wDirection, 0);
    EXPECT_EQ(input.m_wButton, 0);
    EXPECT_EQ(input.m_nDirection, 5);
    // Ten direction histories, 0 for none up to 9 for any, and nine button histories, 0 for none
    // then buttons 1 to 8, each filled with 32 samples of {0, 0}.
    ASSERT_EQ(input.m_DirectionKeyLog.size(), 10u);
    ASSERT_EQ(input.m_ButtonKeyLog.size(), 9u);
    for (const auto* logs : {&input.m_DirectionKeyLog, &input.m_ButtonKeyLog}) {
        for (const auto& history : *logs) {
            ASSERT_EQ(history.size(), 32u);
            for (const auto& s : history) EXPECT_TRUE(s.nPressed == 0 && s.nFrames == 0);
        }
    }
    for (int ring = 0; ring < 2; ++ring) {
        EXPECT_EQ(input.m_nStateRingPos[ring], 0);
        EXPECT_EQ(input.StateAgo(ring, 0), 0);
    }
    // One retry counter for each of eight joysticks, all 0, so a fresh record waits on none.
    for (int j = 0; j < 8; ++j) EXPECT_EQ(input.m_nJoystickRetry[j], 0);
}


TEST(InputRepeat, HeldDirectionsRepeatAfterTheDelayAtTheIntervalPerAxis)
{
    // Right held from frame 0, up added on frame 20.
    cInput input = StartedInput();
    std::string right, up;
    // A held direction passes on its first frame, again 18 frames later and then every 6: right
    // shows on 0, 18, 24 and so on. Up, added on frame 20, counts separately on its own axis and
    // passes on 20, 38 and 44 while right goes on.
    for (int frame = 0; frame < 46; ++frame) {
        input.m_wDirection = frame >= 20 ? DIR_RIGHT | DIR_UP : DIR_RIGHT;
        input.m_nDirection = DirectionNumber(input.m_wDirection);
        input.ApplyRepeat();
        if (input.m_wDirection & DIR_RIGHT) right += std::to_string(frame) + ' ';
        if (input.m_wDirection & DIR_UP) up += std::to_string(frame) + ' ';
        EXPECT_EQ(input.m_nDirection, frame >= 20 ? 3 : 6) << frame;   // the number is not filtered
    }
    EXPECT_EQ(right, "0 18 24 30 36 42 ");
    EXPECT_EQ(up, "20 38 44 ");
}

TEST(InputRepeat, ReleasingAndPressingAgainPassesAtOnce)
{
    cInput input = StartedInput();
    // Switching from left to right on frame 4 is a new press and passes at once, whereas the held
    // left of frame 1 is dropped inside the delay.
    const WORD held[] = {DIR_LEFT, DIR_LEFT, 0, DIR_LEFT, DIR_RIGHT, DIR_RIGHT};
    const WORD reported[] = {DIR_LEFT, 0, 0, DIR_LEFT, DIR_RIGHT, 0};
    for (int frame = 0; frame < 6; ++frame) {
        input.m_wDirection = held[frame];
        input.ApplyRepeat();
        EXPECT_EQ(input.m_wDirection, reported[frame]) << frame;
    }
}

TEST(InputRepeat, AZeroIntervalNeverRepeats)
{
    cInput input;
    // With an interval of 0 the first press passes and no later frame does.
    input.SetRepeat(2, 0);
    for (int frame = 0; frame < 10; ++frame) {
        input.m_wDirection = DIR_DOWN;
        input.ApplyRepeat();
        EXPECT_EQ(input.m_wDirection, frame == 0 ? DIR_DOWN : 0) << frame;
    }
}

TEST(InputTrigger, APressPassesOnceUntilEveryMaskedButtonIsReleased)
{
    struct Step { WORD held; WORD passed; };
    // A masked button passes only on a press made after a frame with every masked button up, while
    // bits outside the mask pass on every frame held. In mask 15, 4 pressed under a held 8 gives
    // 0, and 1 after a frame of only 16 passes. Mask 0 acts as 255, so 64 taking over from 128 on
    // one frame waits for a frame with nothing.
    struct Case { const char* what; WORD mask; std::vector<Step> steps; } cases[] = {
        {"button 1 held for 5 frames", 3, {{1, 1}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}},
        {"button 2 pressed while 1 is held", 3, {{1, 1}, {3, 0}, {3, 0}, {2, 0}, {0, 0}, {2, 2}}},
        {"release, then a new press", 3, {{1, 1}, {0, 0}, {1, 1}, {0, 0}, {2, 2}}},
        {"two buttons on the same frame pass together", 3, {{3, 3}, {3, 0}, {0, 0}}},
        {"buttons outside the mask pass", 3, {{5, 5}, {5, 4}, {4, 4}, {6, 6}, {6, 4}}},
        {"mask 15", 15, {{8, 8}, {12, 0}, {16, 16}, {1, 1}}},
        {"mask 0 is all eight", 0, {{128, 128}, {128, 0}, {64, 0}, {0, 0}, {64, 64}}},
    };
    for (const auto& c : cases) {
        cInput input = StartedInput();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            input.m_wButton = c.steps[i].held;
            input.TriggerButtons(c.mask);
            EXPECT_EQ(input.m_wButton, c.steps[i].passed) << c.what << ", frame " << i;
        }
    }
}

TEST(InputHistory, StateAgoGivesTheWordOfEarlierFrames)
{
    cInput input;
    input.ClearHistory();
    const WORD buttons[] = {0, 0, 1};
    for (WORD b : buttons) {
        input.m_wButton = b;
        input.RecordHistory();
    }
    EXPECT_EQ(input.StateAgo(1, 0), 1);
    EXPECT_EQ(input.StateAgo(1, 1), 0);
    EXPECT_EQ(input.StateAgo(1, 2), 0);

    // Direction runs 2 (3 frames), 8 (1 frame), 1 (2 frames).
    input.ClearHistory();
    // Six frames make three runs; StateAgo walks back through the run lengths, so ages 0 and 1
    // fall in the run of 1, age 2 in the run of 8, and ages 3 to 5 in the run of 2.
    const WORD directions[] = {2, 2, 2, 8, 1, 1};
    for (WORD d : directions) {
        input.m_wDirection = d;
        input.RecordHistory();
    }
    const WORD expected[] = {1, 1, 8, 2, 2, 2};
    for (int n = 0; n < 6; ++n) EXPECT_EQ(input.StateAgo(0, n), expected[n]) << n;
}

TEST(InputHistory, TheRingsKeepTheLast32Runs)
{
    cInput input;
    input.ClearHistory();
    for (int frame = 0; frame < 40; ++frame) {
        // Forty distinct words make forty runs: the position wraps to 40 % 32 = 8 and only the
        // newest 32 remain, so age n reads word 40 - n.
        input.m_wButton = static_cast<WORD>(frame + 1);   // a new run every frame
        input.RecordHistory();
    }
    EXPECT_EQ(input.m_nStateRingPos[1], 40 % 32);
    for (int n = 0; n < 32; ++n) EXPECT_EQ(input.StateAgo(1, n), 40 - n) << n;
}

TEST(InputHistory, RunsStopGrowingAtTheLargestInt)
{
    cInput input;
    input.ClearHistory();
    input.m_wDirection = 4;
    input.RecordHistory();
    // The current run is forced to INT_MAX; recording the same word again extends that run and
    // must not overflow it, and RecordKey keeps the same ceiling on a per-key sample.
    input.m_StateRing[0][input.m_nStateRingPos[0]].nFrames = INT_MAX;
    input.RecordHistory();
    EXPECT_EQ(input.m_StateRing[0][input.m_nStateRingPos[0]].nFrames, INT_MAX);

    cSafeVector<KEYSAMPLE> history(32, KEYSAMPLE{1, INT_MAX});
    cInput::RecordKey(history, 1, 1, true);
    EXPECT_EQ(history[0].nFrames, INT_MAX);
}

TEST(InputHistory, PerKeyHistoriesRecordPressesNewestFirst)
{
    cInput input;
    // Frames: up-left twice, then nothing, then button 2 with up-left once more.
    struct Frame { WORD direction, buttons; } frames[] = {{5, 0}, {5, 0}, {0, 0}, {5, 2}};
    for (const auto& f : frames) {
        input.m_wDirection = f.direction;
        input.m_wButton = f.buttons;
        input.RecordKeyHistories();
    }
    using Samples = std::vector<std::pair<int, int>>;
    auto newest = [](const cSafeVector<KEYSAMPLE>& h, int n) {
        Samples s;
        for (int i = 0; i < n; ++i) s.push_back({h[i].nPressed, h[i].nFrames});
        return s;
    };
    // Up-left (history 5): pressed 1, released 1, pressed 2, then the initial {0, 0}.
    EXPECT_EQ(newest(input.m_DirectionKeyLog[5], 4), (Samples{{1, 1}, {0, 1}, {1, 2}, {0, 0}}));
    // Any direction (history 9) in bit mode: the same.
    EXPECT_EQ(newest(input.m_DirectionKeyLog[9], 4), (Samples{{1, 1}, {0, 1}, {1, 2}, {0, 0}}));
    // Left alone (history 1) is an equality test: never pressed.
    EXPECT_EQ(newest(input.m_DirectionKeyLog[1], 2), (Samples{{0, 4}, {0, 0}}));
    // No direction (history 0): pressed on frame 3 only.
    EXPECT_EQ(newest(input.m_DirectionKeyLog[0], 4), (Samples{{0, 1}, {1, 1}, {0, 2}, {0, 0}}));
    // No button (button history 0): pressed for three frames, then released.
    EXPECT_EQ(newest(input.m_ButtonKeyLog[0], 3), (Samples{{0, 1}, {1, 3}, {0, 0}}));
    // Button history 2 follows value 2: released for the first three frames, pressed on the
    // fourth.
    EXPECT_EQ(newest(input.m_ButtonKeyLog[2], 2), (Samples{{1, 1}, {0, 3}}));
    EXPECT_EQ(newest(input.m_ButtonKeyLog[1], 1), (Samples{{0, 4}}));
    for (const auto* logs : {&input.m_DirectionKeyLog, &input.m_ButtonKeyLog}) {
        for (const auto& h : *logs) EXPECT_EQ(h.size(), 32u);
    }

    // Many changes: the history stays 32 samples long, the oldest dropped.
    for (int frame = 0; frame < 100; ++frame) {
        // Alternating 0 and 1 flips button 1 every frame; the history stays at 32 samples, and odd
        // frame 99 leaves it pressed.
        input.m_wButton = frame % 2;
        input.RecordKeyHistories();
    }
    EXPECT_EQ(input.m_ButtonKeyLog[1].size(), 32u);
    EXPECT_EQ(input.m_ButtonKeyLog[1][0].nPressed, 1);

    // ResetKeyHistories returns each history to 32 samples with {0, 0} newest, as at construction.
    input.ResetKeyHistories();
    for (const auto& h : input.m_ButtonKeyLog) {
        ASSERT_EQ(h.size(), 32u);
        EXPECT_EQ(h[0].nPressed, 0);
        EXPECT_EQ(h[0].nFrames, 0);
    }
}

TEST(InputHistory, ACopyCarriesTheHistories)
{
    cInput input;
    input.m_wButton = 8;
    input.RecordHistory();
    input.RecordKeyHistories();
    // Button word 8 is bit 3, which button history 4 follows; the copy still has it after the
    // original's rings and histories are cleared.
    cInput copy = input;
    input.ClearHistory();
    input.ResetKeyHistories();
    EXPECT_EQ(copy.StateAgo(1, 0), 8);
    EXPECT_EQ(copy.m_ButtonKeyLog[4][0].nPressed, 1);
}
