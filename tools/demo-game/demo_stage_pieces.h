#pragma once
// Pieces that more than one of the demo's stages place: messages, item actions, the moving
// platform, the goal and the unseen marker that acts when the hero touches it.
#include <cstdint>
#include <vector>

#include "data/chara_data.h"
#include "data/command_data.h"
#include "data/item_data.h"
#include "data/stage_data.h"

// The message's display modes: until the decide key, or for a time.
inline constexpr int kDemoMessageUntilKey = 0;
inline constexpr int kDemoMessageTimed = 2;

// What an item's status action changes: the chara's own HP, or the game's score (a system value),
// and how.
inline constexpr int kDemoOfTheChara = 0;
inline constexpr int kDemoSystemValue = 2;
inline constexpr int kDemoStatusHp = 1;
inline constexpr int kDemoSystemScore = 3;
inline constexpr int kDemoAdd = 1;
inline constexpr int kDemoSubtract = 2;

// A flow command of `kind` with these parameters, taking no time.
cCommandData DemoCommandWith(int kind, const std::vector<std::int32_t>& params);
// A flow's last command: it runs once, however often its trigger is raised again.
cCommandData DemoStopThisFlowForever();
// A message above its own chara, kept on the screen and drawn on the window picture; `wait`
// holds the flow until it ends.
cCommandData DemoMessage(const char* text, int displayMode, int tenths, int wait);
// The status action of an item on `status` of the chara that takes it (kDemoOfTheChara) or on
// the system value (kDemoSystemValue), shown as it changes.
cCommandData DemoItemStatusAction(int whose, int status, int operation, int amount);
// An item action that runs flow command `kind` with these parameters.
cCommandData DemoItemCommand(int kind, const std::vector<std::int32_t>& params);
// A block-like chara that flies through blocks, a second right and a second back, 1.6 pixels a
// frame, so that the hero can ride it over a pit three blocks wide.
cCharaData DemoPlatform();
// An item whose action clears the stage ("次のステージへ": the next part of a series, if any).
cItemData DemoGoal();
// The goal's flag in place of the top block of `column`: the item of a goal added to the stage
// palette, which the hero takes by touching the block.
void DemoAddGoal(cStageData& stage, int column);
// The flow command that clears the stage and with it the world ("ワールドクリア"): no part and no
// stage follows.
cCommandData DemoWorldClear();
// The sign of the village: a chara that nothing hurts and that faces one way; its flows are the
// stage's.
cCharaData DemoSign();
// An unseen chara that the hero's touch cannot hurt: its touch runs `commands` once.
cCharaData DemoMarker(const std::vector<cCommandData>& commands);
// A template of the stage's palette placed at (column, row).
cCharaData DemoPlacedChara(const cStageData& stage, int paletteIndex, int column, int row);
// The block gives the item of the stage palette at `paletteIndex` when the hero touches it.
cBlockData DemoBlockWithItem(cBlockData block, int paletteIndex);
// The block that holds the goal item at that palette index, drawn as the goal's flag.
cBlockData DemoGoalBlock(cBlockData block, int paletteIndex);
// The layout's gaps in the ground are filled: the hero walks the whole stage on solid ground.
void DemoFillGroundGaps(cStageData& stage);
