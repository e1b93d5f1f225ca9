// The references of command records: the repairs at read, the template checks against the
// palettes and the values the index checks take, each by what the kind's row of g_CommandInfo
// says of its kind.
#include "data/command_references.h"

#include "data/command_data.h"
#include "data/command_info.h"
#include "data/database.h"
#include "data/flow_data.h"
#include "data/value_repairs.h"

namespace {

// Whether an index into a list of count entries is out of range; negative ones are, as in an
// unsigned compare.
bool OutOfRange(int index, std::size_t count)
{
    return static_cast<unsigned>(index) >= count;
}

// An index out of range becomes the replacement, said in the report.
template <class V>
void RepairOutOfRange(V& index, std::size_t count, int replacement, REPAIRFIELD field)
{
    if (!OutOfRange(index, count)) return;
    NoteRepair(field, index);
    index = static_cast<V>(replacement);
}

// The first parameter names an entry of a database file: one out of range becomes the first
// real entry, or "none" when the database has no real entry.
void RepairFirstParamEntry(cCommandData& command, int file)
{
    const int firstEntry = g_Database.Count(file) >= 2 ? 1 : 0;
    RepairOutOfRange(command.m_Params[0], g_Database.Count(file), firstEntry, REPAIR_COMMAND_ENTRY);
}

}  // namespace

void RepairSwordType(cCommandData& command)
{
    if (command.m_bItemAction || !command.m_pShot) return;
    RepairOutOfRange(command.m_pShot->m_nTrajectory, g_Database.Count(DATABASE_SWORDTYPE), 0, REPAIR_SWORD_TYPE);
    if (g_Database.m_SwordTypes.empty()) return;
    // 16-bit sum of the frame durations, held at 9999 once it gets there.
    std::int16_t time = 0;
    for (const cSwordFrameData& frame : g_Database.m_SwordTypes.At(command.m_pShot->m_nTrajectory).m_Frames) {
        time = static_cast<std::int16_t>(time + frame.m_nDuration);
        if (time >= 9999) time = 9999;
    }
    command.m_nTime = time;
}

void RepairAnimeSetChange(cCommandData& command)
{
    RepairOutOfRange(command.m_Params[0], g_Database.Count(DATABASE_ANIMESET), 0, REPAIR_CHANGE_ANIMESET);
}

void RepairAnimeEntry(cCommandData& command) { RepairFirstParamEntry(command, DATABASE_ANIME); }
void RepairEffectEntry(cCommandData& command) { RepairFirstParamEntry(command, DATABASE_EFFECT); }
void RepairCharaEffectEntry(cCommandData& command) { RepairFirstParamEntry(command, DATABASE_CHARAEFFECT); }
void RepairScreenEffectEntry(cCommandData& command) { RepairFirstParamEntry(command, DATABASE_SCREFFECT); }
void RepairPictureEntry(cCommandData& command) { RepairFirstParamEntry(command, DATABASE_PICTURE); }
void RepairSoundEntry(cCommandData& command) { RepairFirstParamEntry(command, DATABASE_SOUND); }
void RepairBgmEntry(cCommandData& command) { RepairFirstParamEntry(command, DATABASE_BGM); }

std::int64_t SwordTypeOf(const cCommandData& command)
{
    return command.m_pShot ? command.m_pShot->m_nTrajectory : kNoCheckedIndex;
}

std::int64_t AnimeSetChangeOf(const cCommandData& command)
{
    return command.m_Params.empty() ? kNoCheckedIndex : static_cast<std::int16_t>(command.m_Params[0]);
}

std::int64_t SummonLayerOf(const cCommandData& command)
{
    return command.m_pShot && command.m_pShot->m_nForceRule == 2 ? command.m_pShot->m_nForce : kNoCheckedIndex;
}

std::int64_t PictureOf(const cCommandData& command)
{
    return command.m_Params.empty() || command.m_Params[0] == 0 ? kNoCheckedIndex
                                                                : static_cast<std::int16_t>(command.m_Params[0]);
}

void cCommandData::Validate()
{
    RepairOutOfRange(m_nAnime, g_Database.Count(DATABASE_ANIME), 0, REPAIR_COMMAND_ANIME);
    RepairOutOfRange(m_nSound, g_Database.Count(DATABASE_SOUND), 0, REPAIR_COMMAND_SOUND);

    // A kind outside its table is kept as read, parameters and all; it is never run.
    if (const COMMANDINFO* info = FindCommandInfo(m_bItemAction, m_nKind)) {
        m_Params.resize(static_cast<std::size_t>(info->count), 0);
        if (info->repair) info->repair(*this);
    }
    for (cFlowData& flow : m_Flows) flow.Validate();
}

void cCommandData::CheckTemplateRefs(const PALETTECOUNTS& common, const PALETTECOUNTS& stage)
{
    const COMMANDINFO* info = FindCommandInfo(m_bItemAction, m_nKind);
    const NAMEDTEMPLATE ref = info ? info->namedTemplate : NAMEDTEMPLATE_NONE;
    if (!m_bItemAction && m_pShot) {
        cEdShot& shot = *m_pShot;
        if (ref == NAMEDTEMPLATE_LEFT_ITEM) {
            if ((shot.m_nItemSource == 1 && OutOfRange(shot.m_nItemIndex, common.items)) ||
                (shot.m_nItemSource == 2 && OutOfRange(shot.m_nItemIndex, stage.items))) {
                NoteRepair(REPAIR_SHOT_ITEM, shot.m_nItemIndex);
                shot.m_nItemSource = 0;
                shot.m_nItemIndex = 0;
            }
        }
        std::size_t PALETTECOUNTS::*summoned = nullptr;
        if (ref == NAMEDTEMPLATE_SUMMONED_BLOCK) summoned = &PALETTECOUNTS::blocks;
        if (ref == NAMEDTEMPLATE_SUMMONED_CHARA) summoned = &PALETTECOUNTS::charas;
        if (ref == NAMEDTEMPLATE_SUMMONED_ITEM) summoned = &PALETTECOUNTS::items;
        if (summoned && (shot.m_nSummonPalette == 0 || shot.m_nSummonPalette == 1)) {
            const PALETTECOUNTS& palette = shot.m_nSummonPalette == 0 ? common : stage;
            RepairOutOfRange(shot.m_nSummonIndex, palette.*summoned, 1, REPAIR_SUMMON_TEMPLATE);
        }
    }
    if (ref == NAMEDTEMPLATE_GOTTEN_ITEM && m_Params.size() >= 2 && (m_Params[0] == 0 || m_Params[0] == 1)) {
        const PALETTECOUNTS& palette = m_Params[0] == 0 ? common : stage;
        RepairOutOfRange(m_Params[1], palette.items, 1, REPAIR_GET_ITEM);
    }
    for (cFlowData& flow : m_Flows) flow.CheckTemplateRefs(common, stage);
}
