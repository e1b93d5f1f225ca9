#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "play/play_stage_access.h"
#include "tests/stage/stage_fixture.h"

// Objects and flows reach the stage by reference: the published scene while one runs, and a
// stopped process (not a write through a null pointer) when a fault leaves none.
TEST(PlayStageAccess, ObjectsReachThePublishedStageAndStopTheProcessWithoutOne)
{
    {
        qbtest::cStageFixture stage;
        EXPECT_EQ(&Stage(), static_cast<cPlayStageAccess*>(&stage.Scene()));
    }
    ASSERT_EQ(PlayStage(), nullptr);
    // The test binary runs threads of its own: the child starts afresh rather than forked.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Stopped on purpose: a write through null would end by SIGSEGV instead.
    EXPECT_EXIT(Stage().MarkStatusChanged(), testing::KilledBySignal(SIGABRT), "");
    GTEST_FLAG_SET(death_test_style, style);
}
