#pragma once
// The upgrades of commands read from older files, one function a kind, named in its kind's row
// of g_CommandInfo. A function applies to its kind under the numbering the command's
// m_bItemAction selects; some steps are for flow commands only.
#include <cstdint>

class cCommandData;

void UpgradeStageClear(cCommandData& command, std::uint32_t version);
void UpgradeBgm(cCommandData& command, std::uint32_t version);
void UpgradeStatus(cCommandData& command, std::uint32_t version);
void UpgradeStatus2(cCommandData& command, std::uint32_t version);
void UpgradeSetTarget(cCommandData& command, std::uint32_t version);
void UpgradePicture(cCommandData& command, std::uint32_t version);
void UpgradeEffectCommand(cCommandData& command, std::uint32_t version);   // chara and screen effects
void UpgradeSummon(cCommandData& command, std::uint32_t version);          // chara and item summons
void UpgradeFlowOperation(cCommandData& command, std::uint32_t version);
void UpgradeChangeGraphic(cCommandData& command, std::uint32_t version);
void UpgradeShot(cCommandData& command, std::uint32_t version);
void UpgradeChargeMove(cCommandData& command, std::uint32_t version);
void UpgradeMessage(cCommandData& command, std::uint32_t version);
