/*
 * Rewrites the parameters and parts of commands read from older files into the current layout.
 * Each function tests the file version against thresholds in rising order. A file older than
 * several thresholds therefore passes every later step as well, so each step works on the result
 * of the earlier ones. Steps that overwrite parameters first make the list exactly the kind's
 * count, while steps that only read and adjust them pad it.
 */
#include "data/command_fixups.h"

#include "data/command_data.h"
#include "data/list_fixups.h"
#include "shell/game_arithmetic.h"
#include "shell/safe_container.h"

namespace {

// Makes the list exactly n long: new entries 0, surplus entries dropped.
void ResizeParams(cSafeVector<std::int32_t>& params, std::size_t n)
{
    params.resize(n, 0);
}

// Steps that read parameters of an older, shorter list first pad it to the kind's count, so
// that they never read past its end; a longer list is left to Validate.
void PadParams(cSafeVector<std::int32_t>& params, std::size_t n)
{
    if (params.size() < n) params.resize(n, 0);
}

// The status operation's statuses from index `from` on moved up by one.
void ShiftStatusParams(cSafeVector<std::int32_t>& p, int from)
{
    // 18 is the status command's count, so indices 12 and 13 exist before they are read.
    PadParams(p, 18);
    if (p[0] == 0 && p[3] != 2 && p[4] >= from) p[4] = WrapAdd(p[4], 1);
    if (p[6] == 2 && p[12] != 2 && p[13] >= from) p[13] = WrapAdd(p[13], 1);
}

}  // namespace

void UpgradeStageClear(cCommandData& command, std::uint32_t v)
{
    if (v < 145) ResizeParams(command.m_Params, 9);
}

void UpgradeBgm(cCommandData& command, std::uint32_t v)
{
    if (v < 166) {
        ResizeParams(command.m_Params, 2);
        command.m_Params[1] = 1;
    }
}

void UpgradeStatus(cCommandData& command, std::uint32_t v)
{
    // The shifts run in this order: a status index of 12 in a file older than 168 becomes 13 by
    // the first shift and 14 by the second.
    if (v < 168) ShiftStatusParams(command.m_Params, 10);
    if (v < 203) ShiftStatusParams(command.m_Params, 5);
}

void UpgradeStatus2(cCommandData& command, std::uint32_t v)
{
    cSafeVector<std::int32_t>& p = command.m_Params;
    if (v < 210) {
        PadParams(p, 3);
        // For example, with p[0] of 1 a value of 6 becomes 7, while 5 stays 5.
        if (p[0] != 2 && p[1] >= 6) p[1] = WrapAdd(p[1], 1);
    }
}

void UpgradeSetTarget(cCommandData& command, std::uint32_t v)
{
    if (v < 189) InsertFixed<std::int32_t>(command.m_Params, 10, 2, 0);
}

void UpgradePicture(cCommandData& command, std::uint32_t v)
{
    cSafeVector<std::int32_t>& p = command.m_Params;
    if (v < 194) InsertFixed<std::int32_t>(p, 14, 6, 1);
    if (v < 545) {
        ResizeParams(p, 14);
        p[11] = 0;
    }
    if (v < 547) {
        ResizeParams(p, 14);
        p[12] = 0;
        p[13] = 0;
    }
}

void UpgradeEffectCommand(cCommandData& command, std::uint32_t v)
{
    if (v < 195) InsertFixed<std::int32_t>(command.m_Params, 3, 1, 0);
}

void UpgradeSummon(cCommandData& command, std::uint32_t v)
{
    // Only flow commands lose their parameters; item actions keep theirs.
    if (v < 203 && !command.m_bItemAction) command.m_Params.clear();
}

void UpgradeFlowOperation(cCommandData& command, std::uint32_t v)
{
    if (v < 203 && !command.m_bItemAction) ResizeParams(command.m_Params, 3);
}

void UpgradeChangeGraphic(cCommandData& command, std::uint32_t v)
{
    cSafeVector<std::int32_t>& p = command.m_Params;
    if (v < 219) {
        PadParams(p, 3);
        // The graphic number rises by one and is held at 119: 118 becomes 119, and 119 stays 119.
        if (p[0] == 3) p[1] = p[1] >= 119 ? 119 : p[1] + 1;
    }
}

void UpgradeShot(cCommandData& command, std::uint32_t v)
{
    if (v < 220 && !command.m_bItemAction && command.m_pShot) {
        std::int16_t& graphic = command.m_pShot->m_nGraphic;
        graphic = static_cast<std::int16_t>(graphic >= 119 ? 119 : graphic + 1);
    }
}

void UpgradeChargeMove(cCommandData& command, std::uint32_t v)
{
    // Only a flow command that has a movement part is changed.
    if (v < 514 && !command.m_bItemAction && command.m_pMove) {
        command.m_pMove->m_nAngle = 0;
        command.m_pMove->m_nAnglePerFactor = 0;
        command.m_pMove->m_bMirrorAngle = 1;
    }
}

void UpgradeMessage(cCommandData& command, std::uint32_t v)
{
    cSafeVector<std::int32_t>& p = command.m_Params;
    if (v < 545) {
        ResizeParams(p, 17);
        p[10] = 1;
    }
    if (v < 546) {
        PadParams(p, 17);
        // This recomputes p[10] over the 1 set just before, so a file older than 545 ends with 1
        // for types 0 and 7 and with 0 for any other type.
        p[10] = (p[0] == 0 || p[0] == 7) ? 1 : 0;
    }
    if (v < 547) {
        ResizeParams(p, 17);
        p[11] = 0;
        p[12] = 0;
        p[13] = 0;
        p[14] = 1;
        p[15] = 0;
    }
    // Unlike the thresholds above, this one includes version 555 itself.
    if (v <= 555) {
        ResizeParams(p, 17);
        p[16] = 1;
    }
}
