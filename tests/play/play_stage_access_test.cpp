#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "objects/hero.h"
#include "objects/stage_chara.h"
#include "play/play_stage_access.h"
#include "tests/stage/stage_fixture.h"

// Objects reach the stage that placed them, and a stopped process (not a write through a null
// pointer) when a fault leaves them none. The heroes outlive the stage and leave it with it.
TEST(PlayStageAccess, ObjectsReachTheStageThatPlacedThemAndStopTheProcessWithoutOne)
{
    {
        qbtest::cStageFixture stage;
        cHero& hero = stage.AddPlayerOne();
        hero.PlaceIn(stage.Scene());
        {
            // A stage chara goes with its stage, never after it.
            cStageChara chara;
            chara.PlaceIn(stage.Scene());
            EXPECT_EQ(&chara.World(), static_cast<cStageWorld*>(&stage.Scene()));
        }
        EXPECT_EQ(&hero.World(), static_cast<cStageWorld*>(&stage.Scene()));
        stage.NewScene();
        EXPECT_FALSE(hero.HasWorld()) << "a hero kept the address of a stage that has gone";
    }
    cStageChara loose;
    // The test binary runs threads of its own: the child starts afresh rather than forked.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Stopped on purpose: a write through null would end by SIGSEGV instead.
    EXPECT_EXIT(loose.World().MarkStatusChanged(), testing::KilledBySignal(SIGABRT), "");
    GTEST_FLAG_SET(death_test_style, style);
}
