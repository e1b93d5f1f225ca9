// The harness trace line: outside a stage the fields that exist without a play scene, in the
// order docs/developing.md gives; in a stage those of the scene it is handed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/random.h"
#include "play/play_scene.h"
#include "play/stage_trace.h"
#include "session/game_manager.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/restore.h"

TEST(StageTrace, OutsideAStageHoldsTheFrameTheSceneTheSeedAndTheSounds)
{
    ASSERT_EQ(g_lpPlayScene.load(), nullptr);
    char seed[16];
    std::snprintf(seed, sizeof seed, "%08x", plat::RandomState());
    const std::string prefix = "frame=7 scene=" + std::to_string(g_GameManager.m_nScene) + " state=- seed=" + seed;
    // BGM requests are a stage's field: a line without one leaves them out.
    EXPECT_EQ(StageTraceLine(nullptr, 7, {3, 12}, {{4, 2}}), prefix + " se=3,12");
    EXPECT_EQ(StageTraceLine(nullptr, 7, {}, {}), prefix + " se=-");
}

TEST(StageTrace, AStageLineTracesTheSceneItIsHandedWhetherOrNotItIsPublished)
{
    qbtest::cStageFixture stage;
    stage.Commit();
    cPlayScene& scene = stage.PlayingScene();
    qbtest::cRestore<std::atomic<cPlayScene*>> published{g_lpPlayScene};
    g_lpPlayScene = nullptr;
    const std::string line = StageTraceLine(&scene, 7, {}, {});
    for (const char* field : {" state=", " x=", " hash="}) EXPECT_NE(line.find(field), std::string::npos) << field << " in " << line;
    EXPECT_EQ(StageTraceLine(nullptr, 7, {}, {}).find(" hash="), std::string::npos);
}
