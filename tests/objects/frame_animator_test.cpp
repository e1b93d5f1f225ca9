/*
 * Tests cFrameAnimator, which plays frames from pattern tables made of int triples: frame,
 * duration and lock. Each pattern ends in a control triple, and the table ends in a null pointer.
 * Build copies each pattern into m_Patterns, and Share plays a table kept by SharedAnimePatterns
 * instead. Tick advances the current entry and returns its frame, following hold, restart, switch
 * and end codes. SetPattern restarts a pattern, while ChangePattern keeps the current one; both
 * are refused on a locked entry unless forced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/frame_animator.h"
#include "shell/log.h"
#include "tests/support/index_reports.h"
#include "tests/support/temp_folder.h"

namespace {

// Frames returned by n ticks.
std::vector<int> TickFrames(cFrameAnimator& animator, int n)
{
    // Calls Tick n times and collects what each call returns, in order.
    std::vector<int> frames;
    for (int i = 0; i < n; ++i) frames.push_back(animator.Tick());
    return frames;
}

}  // namespace

TEST(FrameAnimator, WithoutPatternsReturnsFrameZero)
{
    cFrameAnimator animator;
    // With no patterns, both Tick and CurrentFrame return 0, and building from a null table leaves
    // the list empty.
    EXPECT_EQ(animator.Tick(), 0);
    EXPECT_EQ(animator.CurrentFrame(), 0);
    animator.Build(nullptr);
    EXPECT_TRUE(animator.m_Patterns.empty());
}

TEST(FrameAnimator, BuildCopiesEachPatternUpToItsControlEntry)
{
    cFrameAnimator animator;
    animator.Build(g_ShotAnimePatterns);
    ASSERT_EQ(animator.m_Patterns.size(), 2u);
    // Pattern 0 of the shot table holds three frames plus its end mark, kept as a fourth entry.
    EXPECT_EQ(animator.m_Patterns[0].size(), 4u);
    EXPECT_EQ(animator.m_Patterns[0][3].frame, kAnimeEnd);
    EXPECT_EQ(animator.m_Patterns[1].size(), 3u);

    animator.Build(g_ItemAnimePatterns);
    ASSERT_EQ(animator.m_Patterns.size(), 1u);
    EXPECT_EQ(animator.m_Patterns[0][0].bLock, 1);
    // The item table's first entry is locked, and after Build the animator stands in pattern 0.
    EXPECT_EQ(animator.m_nPattern, 0);
}

TEST(FrameAnimator, ControlCodesHoldRestartSwitchAndEnd)
{
    // Each entry's count starts at 0 and moves on when it reaches the duration, so the first frame
    // comes back duration - 1 times: frame 4, with duration 2, is returned once.
    const int hold[] = {4, 2, 0, 5, 2, 0, kAnimeHold, 0, 0};
    const int restart[] = {7, 1, 0, 8, 1, 0, kAnimeRestart, 0, 0};
    const int oneShot[] = {3, 1, 0, kAnimeEnd, 0, 0};
    const int* const table[] = {hold, restart, oneShot, nullptr};
    struct Case { int pattern; std::vector<int> frames; } cases[] = {
        {0, {4, 5, 5, 5, 5, 5}},          // the last real frame stays
        {1, {8, 7, 8, 7}},                // back to entry 0
        {2, {kAnimeEnd, kAnimeEnd, kAnimeEnd}},   // the end mark is returned and never passed
    };
    for (const auto& c : cases) {
        cFrameAnimator animator;
        animator.Build(table);
        animator.SetPattern(c.pattern, 1);
        EXPECT_EQ(TickFrames(animator, static_cast<int>(c.frames.size())), c.frames) << c.pattern;
    }

    // A switch continues with the named pattern from its first entry on the same tick.
    const int switchTo2[] = {1, 1, 0, kAnimeSwitch, 2, 0};
    // The switch to pattern 2 lands on frame 9 of duration 3 within the first tick, and index 2 is
    // the pattern, not the entry.
    const int target[] = {9, 3, 0, kAnimeHold, 0, 0};
    const int* const switching[] = {switchTo2, hold, target, nullptr};
    cFrameAnimator animator;
    animator.Build(switching);
    EXPECT_EQ(animator.Tick(), 9);
    EXPECT_EQ(animator.m_nPattern, 2);
    EXPECT_EQ(animator.m_nEntry, 0);
}

TEST(FrameAnimator, APatternOfItsControlEntryAloneStaysInside)
{
    const int onlyHold[] = {kAnimeHold, 0, 0};
    const int onlyRestart[] = {kAnimeRestart, 0, 0};
    const int* const table[] = {onlyHold, onlyRestart, nullptr};
    // With only a control entry, neither hold nor restart moves the entry index away from 0.
    for (int pattern = 0; pattern < 2; ++pattern) {
        cFrameAnimator animator;
        animator.Build(table);
        animator.SetPattern(pattern, 1);
        for (int i = 0; i < 3; ++i) animator.Tick();
        EXPECT_EQ(animator.m_nEntry, 0);
    }
}

TEST(FrameAnimator, SetPatternRestartsChangePatternKeepsTheCurrentOne)
{
    cFrameAnimator animator;
    animator.Build(g_ShotAnimePatterns);
    // Eight ticks of the shot's first pattern pass its first frame, which holds for 6 ticks, so
    // the current frame is 1.
    for (int i = 0; i < 8; ++i) animator.Tick();
    ASSERT_EQ(animator.CurrentFrame(), 1);
    // Changing to the pattern already playing succeeds and keeps frame 1; SetPattern on the same
    // pattern goes back to frame 0 with its tick count cleared.
    EXPECT_EQ(animator.ChangePattern(0, 0), 1);
    EXPECT_EQ(animator.CurrentFrame(), 1);
    EXPECT_EQ(animator.SetPattern(0, 0), 1);
    EXPECT_EQ(animator.CurrentFrame(), 0);
    EXPECT_EQ(animator.m_nTick, 0);
}

TEST(FrameAnimator, ALockedEntryRefusesOnlyUnforcedChanges)
{
    // The third value of each triple is the lock, so only the first entry of pattern 0 is locked.
    const int locked[] = {2, 5, 1, kAnimeRestart, 0, 1};
    const int other[] = {6, 5, 0, kAnimeRestart, 0, 0};
    const int* const table[] = {locked, other, nullptr};
    cFrameAnimator animator;
    animator.Build(table);
    // Unforced requests both return 0 and leave pattern 0 in place. Forcing the change goes
    // through and shows frame 6.
    EXPECT_EQ(animator.SetPattern(1, 0), 0);
    EXPECT_EQ(animator.ChangePattern(1, 0), 0);
    EXPECT_EQ(animator.m_nPattern, 0);
    EXPECT_EQ(animator.ChangePattern(1, 1), 1);
    EXPECT_EQ(animator.CurrentFrame(), 6);
    EXPECT_EQ(animator.SetPattern(0, 0), 1);   // entry of pattern 1 is not locked
}

TEST(FrameAnimator, ShotAndItemTablesRunAsTheObjectsExpect)
{
    cFrameAnimator shot;
    shot.Build(g_ShotAnimePatterns);
    // Pattern 0 of the shot table returns frame 0 for ticks 0-5, frame 1 for ticks 6-12 and frame
    // 2 for ticks 13-19. From tick 20 on it returns the end mark.
    std::vector<int> frames = TickFrames(shot, 22);
    EXPECT_EQ(frames[5], 0);
    EXPECT_EQ(frames[6], 1);     // 7 ticks per frame
    EXPECT_EQ(frames[20], kAnimeEnd);
    EXPECT_EQ(frames[21], kAnimeEnd);

    cFrameAnimator item;
    item.Build(g_ItemAnimePatterns);
    frames = TickFrames(item, 30);
    EXPECT_EQ(frames[13], 0);
    EXPECT_EQ(frames[14], 1);
    // The item pattern comes back to frame 0 by tick 29 without any call from outside.
    EXPECT_EQ(frames[29], 0);    // looped
}

TEST(FrameAnimator, FreePatternsEmptiesTheList)
{
    cFrameAnimator animator;
    animator.Build(g_ItemAnimePatterns);
    animator.FreePatterns();
    EXPECT_TRUE(animator.m_Patterns.empty());
    EXPECT_EQ(animator.Tick(), 0);
}

// Patterns asked to be shared are kept once for each content: any field of any entry that
// differs makes another copy.
TEST(FrameAnimator, SharedCopiesAreOneForEachContent)
{
    cFrameAnimator built;
    built.Build(g_ShotAnimePatterns);
    // Asking again for the same content returns the very same object, not a new copy.
    const cSafeVector<cSafeVector<ANIMEFRAME>>& kept = SharedAnimePatterns(built.m_Patterns);
    EXPECT_EQ(&SharedAnimePatterns(built.m_Patterns), &kept);
    struct Case { const char* change; void (*apply)(ANIMEFRAME&); } cases[] = {
        {"frame", [](ANIMEFRAME& e) { ++e.frame; }},
        {"duration", [](ANIMEFRAME& e) { ++e.duration; }},
        {"lock", [](ANIMEFRAME& e) { e.bLock ^= 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        cSafeVector<cSafeVector<ANIMEFRAME>> changed = built.m_Patterns;
        // One field of entry [1][1] is changed, and the changed table must get its own kept copy
        // carrying that change.
        c.apply(changed[1][1]);
        const cSafeVector<cSafeVector<ANIMEFRAME>>& other = SharedAnimePatterns(changed);
        EXPECT_NE(&other, &kept);
        EXPECT_EQ(other[1][1].frame, changed[1][1].frame);
        EXPECT_EQ(other[1][1].duration, changed[1][1].duration);
        EXPECT_EQ(other[1][1].bLock, changed[1][1].bLock);
    }
    // Later requests with other content leave the first kept copy as it was.
    EXPECT_EQ(kept[1][1].duration, built.m_Patterns[1][1].duration) << "the first copy is unchanged";
}

// An animator playing the shots' shared table yields what one that built its own copy does, in
// each pattern, a copy of it too; Build and FreePatterns return it to patterns of its own.
TEST(FrameAnimator, SharedPatternsPlayAsBuiltOnes)
{
    for (int pattern : {0, 1}) {
        SCOPED_TRACE(pattern);
        cFrameAnimator built;
        built.Build(g_ShotAnimePatterns);
        built.SetPattern(pattern, 1);
        cFrameAnimator shared;
        // Shared patterns go through Share, not Build, so m_Patterns stays empty while the frames
        // still play.
        shared.Share(SharedShotAnimePatterns());
        shared.SetPattern(pattern, 1);
        EXPECT_TRUE(shared.m_Patterns.empty()) << "no patterns of its own";
        const std::vector<int> expected = TickFrames(built, 40);
        // The copy is taken before either animator ticks, so both start from the same pattern and
        // entry.
        cFrameAnimator copy = shared;
        EXPECT_EQ(TickFrames(shared, 40), expected);
        EXPECT_EQ(TickFrames(copy, 40), expected);
    }
    cFrameAnimator animator;
    animator.Share(SharedShotAnimePatterns());
    // Build after Share plays the item table, whose frame 1 appears on tick 14.
    animator.Build(g_ItemAnimePatterns);
    EXPECT_EQ(TickFrames(animator, 30)[14], 1) << "the item's table, built";
    animator.Share(SharedShotAnimePatterns());
    // FreePatterns after Share drops the shared table too, so ticking returns 0 again.
    animator.FreePatterns();
    EXPECT_EQ(animator.Tick(), 0);
    EXPECT_EQ(animator.CurrentFrame(), 0);
}

TEST(FrameAnimator, ABadPatternIndexIsReportedOncePerTick)
{
    qbtest::cIndexReports reports;
    const int stepping[] = {4, 1, 0, 5, 1, 0, kAnimeRestart, 0, 0};
    const int* const table[] = {stepping, nullptr};
    cFrameAnimator animator;
    animator.Build(table);
    // Pattern 3 does not exist in this one-pattern table and is left as it is, so every tick
    // reports again. Pattern 0's durations of 1 give 5, then 4 after the restart, then 5.
    animator.m_nPattern = 3;
    // Pattern 0 stands in for it, one tick after another, with one report each.
    EXPECT_EQ(TickFrames(animator, 3), (std::vector<int>{5, 4, 5}));
    EXPECT_EQ(reports.Count(), 3);
}
