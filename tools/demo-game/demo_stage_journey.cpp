// The story's journey: a stage that can be cleared and that shows on one walk most of what the
// other stages show one at a time. A sign greets the hero with a message that waits for the
// decide key; a pit follows that the hero crosses on a moving platform (or falls into); beyond
// it a walker to fight with the sword or a volley, two gems that score 500 each (together they
// reach the story's extra-life step), the second shaking the screen, and the goal, a block that
// clears the stage. It comes after the boss stage, whose database entries it uses.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/command_info.h"
#include "tools/demo-game/demo_content.h"
#include "tools/demo-game/demo_database.h"
#include "tools/demo-game/demo_stage_layout.h"
#include "tools/demo-game/demo_stage_pieces.h"
#include "tools/demo-game/demo_templates.h"

namespace {

constexpr int kJourneyWidth = 40;
constexpr int kGroundRow = 13;
constexpr int kStandRow = kGroundRow - 1;
constexpr int kSignColumn = 1;
// The pit spans columns 4 to 7, as the platform stage's does; the platform starts at its left
// end, level with the ground.
constexpr int kPitFrom = 4;
constexpr int kPitTo = 7;
constexpr int kGemColumns[] = {19, 20};
constexpr int kGemScore = 500;
constexpr int kGoalColumn = 24;
// The boss stage's landing shake: entry 1 of the screen effects.
constexpr int kShake = 1;
constexpr int kResultKinds = 5;

cCharaData Sign()
{
    cCharaData sign = DemoSign();
    cFlowData greet;
    greet.m_nTrigger = TRIGGER_ALWAYS;
    greet.m_Commands.push_back(DemoMessage("旅のはじまり！ Zキーで進もう", kDemoMessageUntilKey, 0, 1));
    greet.m_Commands.push_back(DemoStopThisFlowForever());
    sign.m_Flows.push_back(greet);
    return sign;
}

cItemData Gem(bool shakes)
{
    cItemData gem = DemoCoin();
    gem.m_strName = shakes ? "ゆれる宝石" : "宝石";
    gem.m_Actions.push_back(DemoItemStatusAction(kDemoSystemValue, kDemoSystemScore, kDemoAdd, kGemScore));
    if (shakes) gem.m_Actions.push_back(DemoItemCommand(COMMAND_SCREEN_EFFECT, {kShake, 0, 0}));
    return gem;
}

}  // namespace

void AddJourneyStage(DEMOGAME& game)
{
    const DEMOSTAGELAYOUT layout{kJourneyWidth, DEMO_BGM_OGG, "背景その1.bmp", 12, 2, 2, 0, false};
    cStageData stage = DemoStageLayout(layout);
    // The layout's gaps are filled and the pit dug.
    DemoFillGroundGaps(stage);
    std::erase_if(stage.m_Blocks, [](const cBlockData& block) {
        return block.m_nColumn >= kPitFrom && block.m_nColumn <= kPitTo && block.m_nRow >= kGroundRow;
    });
    // Every result of a clear enters the story's rankings.
    stage.m_ResultFlags.assign(kResultKinds, 1);

    const int signIndex = static_cast<int>(stage.m_PaletteCharas.size());
    stage.m_PaletteCharas.push_back(Sign());
    stage.m_Charas.push_back(DemoPlacedChara(stage, signIndex, kSignColumn, kStandRow));
    const int platformIndex = static_cast<int>(stage.m_PaletteCharas.size());
    stage.m_PaletteCharas.push_back(DemoPlatform());
    stage.m_Charas.push_back(DemoPlacedChara(stage, platformIndex, kPitFrom, kGroundRow));

    const int gemIndex = static_cast<int>(stage.m_PaletteItems.size());
    stage.m_PaletteItems.push_back(Gem(false));
    stage.m_PaletteItems.push_back(Gem(true));
    for (int i = 0; i < 2; ++i)
        stage.m_Items.push_back(DemoPlaced(stage.m_PaletteItems[static_cast<std::size_t>(gemIndex + i)], kGemColumns[i],
                                           kStandRow, gemIndex + i));

    DemoAddGoal(stage, kGoalColumn);

    game.stages.push_back({kDemoJourneyStage, "旅", stage});
}
