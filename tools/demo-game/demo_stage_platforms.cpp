// The third stage: a pit the hero crosses on a moving platform, then a block that hurts and a
// block that gives an item whose actions raise the score and play a sound; the goal at its end.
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

constexpr int kGroundRow = 13;
// The pit spans columns 4 to 7; the platform starts at its left end, level with the ground, and
// glides to its right end and back, a second each way (1.6 pixels a frame).
constexpr int kPitFrom = 4;
constexpr int kPitTo = 7;
// The layout's own gap of the first stretch, which this stage fills.
constexpr int kLayoutGap = 9;
constexpr int kHurtColumn = 11;
constexpr int kGiftColumn = 12;

cItemData BlockItem(const char* name, cCommandData action, int sound)
{
    cItemData item;
    item.m_strName = name;
    item.m_nImageNumber = 1;
    item.m_nSound = static_cast<std::int16_t>(sound);
    item.m_Actions.push_back(action);
    return item;
}

}  // namespace

void AddPlatformsStage(DEMOGAME& game)
{
    const DEMOSTAGELAYOUT layout{40, DEMO_BGM_OGG, "背景その1.bmp", 12, 3, 2, 0, true};
    cStageData stage = DemoStageLayout(layout);

    // The pit goes and the layout's gap beyond it is filled, so the hero lands on solid ground.
    std::erase_if(stage.m_Blocks, [](const cBlockData& block) {
        return block.m_nColumn >= kPitFrom && block.m_nColumn <= kPitTo && block.m_nRow >= kGroundRow;
    });
    for (const cBlockData& ground : std::vector<cBlockData>(stage.m_Blocks)) {
        if (ground.m_nColumn != kPitTo + 1 || ground.m_nRow < kGroundRow) continue;
        cBlockData filled = ground;
        filled.m_nColumn = kLayoutGap;
        stage.m_Blocks.push_back(filled);
    }

    const int hurtItem = static_cast<int>(stage.m_PaletteItems.size());
    stage.m_PaletteItems.push_back(
        BlockItem("とげ", DemoItemStatusAction(kDemoOfTheChara, kDemoStatusHp, kDemoSubtract, 1), DEMO_SOUND_HIT));
    // The gift heals, scores and chimes.
    cItemData gift = BlockItem("ごほうび", DemoItemStatusAction(kDemoOfTheChara, kDemoStatusHp, kDemoAdd, 1), DEMO_SOUND_COIN);
    gift.m_Actions.push_back(DemoItemStatusAction(kDemoSystemValue, kDemoSystemScore, kDemoAdd, 500));
    gift.m_Actions.push_back(DemoItemCommand(COMMAND_SOUND, {DEMO_SOUND_COIN}));
    const int giftItem = static_cast<int>(stage.m_PaletteItems.size());
    stage.m_PaletteItems.push_back(gift);

    for (cBlockData& block : stage.m_Blocks) {
        if (block.m_nRow != kGroundRow) continue;
        if (block.m_nColumn == kHurtColumn) block = DemoBlockWithItem(block, hurtItem);
        if (block.m_nColumn == kGiftColumn) block = DemoBlockWithItem(block, giftItem);
    }

    const int platformIndex = static_cast<int>(stage.m_PaletteCharas.size());
    stage.m_PaletteCharas.push_back(DemoPlatform());
    stage.m_Charas.push_back(DemoPlacedChara(stage, platformIndex, kPitFrom, kGroundRow));

    DemoAddGoal(stage, stage.m_nWidth - 1);

    game.stages.push_back({"data\\stg4\\Platforms.stg4_001", "リフト", stage});
}
