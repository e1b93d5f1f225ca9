// A ridge in two parts, a numbered series: the first part's goal clears it on to the second,
// which the game loads without leaving the stage; only the second is ranked. The goal is a
// block at the end of the ground that gives an item whose action clears the stage.
#include "tools/demo-game/demo_content.h"
#include "tools/demo-game/demo_database.h"
#include "tools/demo-game/demo_stage_layout.h"
#include "tools/demo-game/demo_stage_pieces.h"

namespace {

constexpr int kRidgeWidth = 40;
// The last ground column, whose top block gives the goal.
constexpr int kGoalColumn = kRidgeWidth - 1;

// A part of the ridge: the shared layout with the goal under its last ground column.
cStageData RidgePart(const char* background, int walkers)
{
    const DEMOSTAGELAYOUT layout{kRidgeWidth, DEMO_BGM_OGG, background, 12, 2, walkers, 0, true};
    cStageData stage = DemoStageLayout(layout);
    DemoAddGoal(stage, kGoalColumn);
    return stage;
}

}  // namespace

void AddSeriesStages(DEMOGAME& game)
{
    game.stages.push_back({"data\\stg4\\Ridge-1.stg4_001", "尾根", RidgePart("背景その1.bmp", 2)});
    game.laterParts.push_back({"data\\stg4\\Ridge-2.stg4_001", "尾根", RidgePart("背景その1.bmp", 3)});
}
