/*
 * Checks how a cChara's list of running animations is controlled by the flow that started them and
 * drawn through CurrentFrame. StopAnimation, FinishAnimation and ResumeAnimation act only on
 * entries whose nOwner matches the flow. Finishing removes entries whose nPlay + nCommandFrames −
 * 1 is below 0, computed with 32-bit wraparound, and marks the others stopped. The play tests
 * install patterns in g_AnimePatterns and place the chara in a world, then read one frame per
 * CurrentFrame call. A paused call (argument 1) shows a frame without counting down.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "app/game_wide_objects.h"
#include "objects/chara.h"
#include "objects/database_working_tables.h"
#include "tests/stage/small_world.h"
#include "tests/support/restore.h"

namespace {

// Pairs an animation number with its stopped flag, so whole lists compare with == and print
// through the operator below.
struct SHOWN {
    int nAnime;
    int bStopped;

    bool operator==(const SHOWN&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SHOWN& s)
{
    return out << "(" << s.nAnime << (s.bStopped ? " stopped" : "") << ")";
}

// Animations 1 and 3 of flow 5 (1 still playing, 3 played out), 2 of flow 6 (played out).
void StartThree(cChara& chara)
{
    // Played-out test values: animation 1 has 10 + 0 − 1 = 9 and still plays, animation 2 has −30
    // + 6 − 1 = −25, and animation 3 has −6 + 6 − 1 = −1.
    chara.m_Animations.clear();
    chara.m_Animations.push_back({.nAnime = 1, .nOwner = 5, .nPlay = 10, .nCommandFrames = 0});
    chara.m_Animations.push_back({.nAnime = 2, .nOwner = 6, .nPlay = -30, .nCommandFrames = 6});
    chara.m_Animations.push_back({.nAnime = 3, .nOwner = 5, .nPlay = -6, .nCommandFrames = 6});
}

std::vector<SHOWN> Shown(const cChara& chara)
{
    std::vector<SHOWN> shown;
    for (const cCharaAnimation& a : chara.m_Animations) shown.push_back({a.nAnime, a.bStopped});
    return shown;
}

TEST(CharaAnimationControl, AFlowStopsFinishesAndResumesOnlyTheAnimationsItStarted)
{
    cChara chara;
    StartThree(chara);
    // Stopping flow 5 removes both of its entries, whatever their frames, and leaves flow 6's.
    chara.StopAnimation(5);
    EXPECT_EQ(Shown(chara), (std::vector<SHOWN>{{2, 0}}));

    // Frames to play + command frames - 1 below 0 has played out and goes.
    StartThree(chara);
    // Animation 3 is played out and goes, animation 1 stays marked stopped, and flow 6's
    // played-out animation 2 is untouched.
    chara.FinishAnimation(5);
    EXPECT_EQ(Shown(chara), (std::vector<SHOWN>{{1, 1}, {2, 0}}));
    chara.ResumeAnimation(5);
    EXPECT_EQ(Shown(chara), (std::vector<SHOWN>{{1, 0}, {2, 0}}));

    // An unknown flow touches nothing.
    StartThree(chara);
    chara.FinishAnimation(7);
    chara.StopAnimation(7);
    EXPECT_EQ(Shown(chara), (std::vector<SHOWN>{{1, 0}, {2, 0}, {3, 0}}));
}

TEST(CharaAnimationControl, FinishingTestsTheFramesLeftAsA32BitSum)
{
    cChara chara;
    cCharaAnimation a;
    a.nOwner = 5;
    a.nPlay = INT_MAX;
    a.nCommandFrames = 2;   // the sum wraps negative: played out
    chara.m_Animations.push_back(a);
    a.nPlay = INT_MIN;
    a.nCommandFrames = 0;   // minus 1 wraps to INT_MAX: still playing
    chara.m_Animations.push_back(a);
    // INT_MAX + 2 − 1 wraps negative, so the first entry goes. INT_MIN + 0 − 1 wraps to INT_MAX,
    // so the second stays and is stopped.
    chara.FinishAnimation(5);
    ASSERT_EQ(chara.m_Animations.size(), 1u);
    EXPECT_EQ(chara.m_Animations.front().nPlay, INT_MIN);
    EXPECT_EQ(chara.m_Animations.front().bStopped, 1);
}

}  // namespace

namespace {

// Animation 1: frame 5 for 2 ticks, frame 6 locked for 3, frame 7 for 2, then its end.
class CharaAnimationPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_AnimePatterns.assign(2, {});
        // Pattern 1 lists its frames with their tick counts and ends with kAnimeEnd; pattern 0
        // stays empty.
        g_AnimePatterns[1] = {{5, 2, 0}, {6, 3, 1}, {7, 2, 0}, {kAnimeEnd, 0, 0}};
    }
    // The frames drawn on `draws` unpaused draws of the chara.
    static std::vector<int> Frames(cChara& chara, int draws)
    {
        std::vector<int> frames;
        for (int i = 0; i < draws; ++i) frames.push_back(chara.CurrentFrame(0));
        return frames;
    }
    qbtest::cRestore<cSafeVector<cSafeVector<ANIMEFRAME>>> m_Patterns{g_AnimePatterns};
};

TEST_F(CharaAnimationPlay, ACommandAnimationPlaysItsPatternAndGoesAtItsEnd)
{
    cChara chara;   // its own animator has no pattern: frame 0
    chara.PlaceIn(qbtest::UnstagedWorld());   // its world holds the patterns
    chara.m_Animations.push_back({.nAnime = 1, .nOwner = 5});
    // Once the pattern reaches kAnimeEnd the entry is removed, and the chara's own frame 0 is
    // drawn.
    EXPECT_EQ(Frames(chara, 8), (std::vector<int>{5, 6, 6, 6, 7, 7, 0, 0}));
    EXPECT_TRUE(chara.m_Animations.empty());
}

TEST_F(CharaAnimationPlay, AScheduledAnimationSkipsItsLeadInAndHoldsItsPoseForTheCommand)
{
    cChara chara;
    chara.PlaceIn(qbtest::UnstagedWorld());
    chara.m_Animations.push_back({.nAnime = 1, .nOwner = 5, .bScheduled = 1, .nPlay = 1, .nCommandFrames = 4, .nSkip = 2,
                                  .bHold = 1});
    // Two ticks skipped: the locked frame is reached, and lasts 3 + 4 - 1 ticks.
    EXPECT_EQ(Frames(chara, 9), (std::vector<int>{6, 6, 6, 6, 6, 7, 7, 0, 0}));
}

TEST_F(CharaAnimationPlay, PausedDrawsNeitherTickNorCountDown)
{
    cChara chara;
    chara.PlaceIn(qbtest::UnstagedWorld());
    // The first unpaused draw shows frame 5 and counts nPlay from 3 to 2. The two paused draws
    // change neither, and the next unpaused draw moves on to frame 6.
    chara.m_Animations.push_back({.nAnime = 1, .nOwner = 5, .bScheduled = 1, .nPlay = 3});
    EXPECT_EQ(chara.CurrentFrame(0), 5);
    EXPECT_EQ(chara.CurrentFrame(1), 5);
    EXPECT_EQ(chara.CurrentFrame(1), 5);
    EXPECT_EQ(chara.m_Animations.front().nPlay, 2);
    EXPECT_EQ(chara.CurrentFrame(0), 6);
}

TEST_F(CharaAnimationPlay, TheScheduledAnimationWithFewestFramesLeftIsDrawn)
{
    g_AnimePatterns.resize(4);
    // Each of these patterns is one 100-tick frame followed by a restart, so animation 2 always
    // shows 20 and animation 3 shows 30.
    g_AnimePatterns[2] = {{20, 100, 0}, {kAnimeRestart, 0, 0}};
    g_AnimePatterns[3] = {{30, 100, 0}, {kAnimeRestart, 0, 0}};
    struct Case {
        const char* what;
        std::vector<cCharaAnimation> running;
        int frame;
    } cases[] = {
        {"fewer frames left wins", {{.nAnime = 2, .bScheduled = 1, .nPlay = 11}, {.nAnime = 3, .bScheduled = 1, .nPlay = 4}}, 30},
        {"a command's animation only while nothing else is chosen",
         {{.nAnime = 3}, {.nAnime = 2, .bScheduled = 1, .nPlay = 50}}, 20},
        {"a scheduled one keeps its choice against a later command's", {{.nAnime = 2, .bScheduled = 1, .nPlay = 50}, {.nAnime = 3}}, 20},
        {"a stopped one is never drawn", {{.nAnime = 2, .bScheduled = 1, .nPlay = 2, .bStopped = 1}, {.nAnime = 3, .bScheduled = 1, .nPlay = 9}}, 30},
        {"once two have run out, later ones that ran out more recently",
         {{.nAnime = 2, .bScheduled = 1, .nPlay = -4}, {.nAnime = 2, .bScheduled = 1, .nPlay = -3}, {.nAnime = 3, .bScheduled = 1, .nPlay = -1}},
         30},
        {"once two have run out, later ones that ran out earlier are passed over",
         {{.nAnime = 2, .bScheduled = 1, .nPlay = -4}, {.nAnime = 2, .bScheduled = 1, .nPlay = 0}, {.nAnime = 3, .bScheduled = 1, .nPlay = -1}},
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cChara chara;
        chara.PlaceIn(qbtest::UnstagedWorld());
        for (const cCharaAnimation& a : c.running) chara.m_Animations.push_back(a);
        // A paused draw is used so no counting alters the choice. In the first case, nPlay 4 is
        // below 11, so animation 3's frame 30 is drawn.
        EXPECT_EQ(chara.CurrentFrame(1), c.frame);
    }
}

}  // namespace
