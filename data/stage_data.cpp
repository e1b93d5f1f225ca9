/*
 * Read resets the record, reads the body against this record's palette, and refuses bad sizes,
 * speed levels or a missing end mark. It then fixes up older files and normalises. Writes
 * normalise and end with the end mark, and WriteWithSettings joins another record's settings with
 * this record's objects, working in copies. SetSpeedLevel derives the sub-step values that play
 * uses, and CopyStageSettings copies settings without objects.
 */
#include "data/stage_data.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "data/database.h"
#include "data/index_checks.h"
#include "data/role_accessors.h"
#include "data/stage_geometry.h"
#include "data/value_repairs.h"
#include "shell/format.h"
#include "shell/game_arithmetic.h"

std::atomic<bool> g_bStageReadStop{false};

namespace {

constexpr int kResultSwitches = 5;

// value = min(value, limit), where limit may lie below the int range; said as a repair.
void LimitTo(int& value, std::int64_t limit)
{
    // Example: a stage 10 blocks wide gives a left limit of -10, so a left value of 5 becomes -10
    // and is noted as a repair.
    if (value <= limit) return;
    NoteRepair(REPAIR_SCROLL_LIMIT, value);
    value = static_cast<int>(std::max<std::int64_t>(limit, INT_MIN));
}

}  // namespace

// Each palette list starts with its single entry 0, there is one background, all five result
// switches are on, and out-of-range rules 4 and 5 get their own starting values.
cStageData::cStageData()
{
    m_PaletteBlocks.resize(1);
    m_PaletteCharas.resize(1);
    m_PaletteItems.resize(1);
    m_Backgrounds.resize(1);
    m_ResultFlags.assign(kResultSwitches, 1);
    m_OutOfRange[3] = cOutOfRangeData(1, 0, 0, 0, 0);
    m_OutOfRange[4] = cOutOfRangeData(1, 10, 10, 10, 10);
}

void cStageData::Reset()
{
    // The members initialise to a new stage; what files do not store is kept.
    std::string path = std::move(m_strPath);
    const int addExtension = m_bAddExtension;
    const int loaded = m_bLoaded;
    *this = cStageData();
    m_strPath = std::move(path);
    m_bAddExtension = addExtension;
    m_bLoaded = loaded;
}

TEMPLATELISTS cStageData::PaletteLists() const
{
    return ListsOf(m_PaletteBlocks, m_PaletteCharas, m_PaletteItems);
}

TEMPLATESOURCES cStageData::Sources() const
{
    return TEMPLATESOURCES{CurrentTemplateSources().common, PaletteLists()};
}

void cStageData::Read(cDataReader& reader)
{
    const DWORD version = reader.Version();
    // Nothing of a stage read before may stay in values an older file lacks.
    Reset();
    {
        // Templates refer to this record's palette, not to the stage it will replace.
        cTemplateSourceScope scope(Sources());
        cDataRecord::Read(reader);
    }
    if (reader.Failed()) return;
    // The sizes and the speed level are checked before the end mark and before any derived value
    // is built. Example: 5000 x 5000 is 25,000,000 cells, more than 16,777,216, so the read fails.
    // The product is taken in 64 bits so that large sides cannot overflow.
    if (m_nWidth <= 0 || m_nHeight <= 0 ||
        static_cast<std::int64_t>(m_nWidth) * m_nHeight > kMaxStageCells) {
        std::string why;
        FormatString(why, "a stage of %d x %d blocks", m_nWidth, m_nHeight);
        reader.Fail(why);
        return;
    }
    if (SubStepsOfLevel(m_nSpeedLevel) > kMaxSubSteps) {
        std::string why;
        FormatString(why, "speed level %d gives more than %d sub-steps a frame", m_nSpeedLevel, kMaxSubSteps);
        reader.Fail(why);
        return;
    }
    std::int32_t mark = 0;
    // Files of version 174 and later must end on the mark; version 173 reads it only when four
    // bytes remain, and earlier files have none.
    if (version >= kStageEndMarkCheckedVersion) {
        if (!reader.ReadInt32(mark) || mark != kStageEndMark) {
            reader.Fail("the stage does not end on its end mark");
            return;
        }
    } else if (version >= 173 && reader.Remaining() >= 4) {
        // Read, never checked: a file of this version is read whole without it too.
        reader.ReadInt32(mark);
    }
    ResetFirstTemplates(m_PaletteBlocks, m_PaletteCharas, m_PaletteItems);
    Upgrade(version);
    Normalize();
}

// What files older than this program's version lack or stored differently, in the order the
// format grew. version is the file's.
void cStageData::Upgrade(DWORD version)
{
    if (version < 155) {
        m_nHeroBox2FlyW = m_nHeroBox2W;
        m_nHeroBox2FlyH = m_nHeroBox2H;
        m_nCharaBox2FlyW = m_nCharaBox2W;
        m_nCharaBox2FlyH = m_nCharaBox2H;
        m_nHeroBox2Align = m_nHeroBox2FlyAlign = 0;
        m_nCharaBox2Align = m_nCharaBox2FlyAlign = 0;
    }
    if (version < 166) m_bBgmLoop = 1;
    // Files before 181 get five switches with entries 3 and 4 off, even when the stored list
    // already held them.
    if (version < 181) {
        m_ResultFlags.resize(kResultSwitches, 0);
        m_ResultFlags[3] = m_ResultFlags[4] = 0;
    } else if (m_ResultFlags.size() < kResultSwitches) {
        // Every result value needs its switch; a longer list is kept as the file gave it.
        m_ResultFlags.resize(kResultSwitches, 0);
    }
    if (version < 183) m_bPlaySwitch = 1;
    if (version < 184) m_bClearAutoAdvance = 0;
    if (version < 199) m_bBgmKeep = 0;
    if (version < 200) {
        m_nHeroBodyW = 16;
        m_nHeroBodyH = 24;
        m_nHeroBodyFlyW = 16;
        m_nHeroBodyFlyH = 16;
        m_nHeroBodyAlign = 1;
        m_nHeroBodyFlyAlign = 0;
        m_nHeroBodyShow = 0;
        m_nHeroBodyColor = 5;
        m_nCharaBodyW = 16;
        m_nCharaBodyH = 30;
        m_nCharaBodyFlyW = 16;
        m_nCharaBodyFlyH = 30;
        m_nCharaBodyAlign = 1;
        m_nCharaBodyFlyAlign = 1;
    }
    if (version < 225) m_bStartSignSmall = 0;
}

void cStageData::Write(cDataWriter& writer)
{
    Normalize();
    WriteBody(writer);
}

// settings is copied, so after the swap its own objects end up in the discarded copy, and the file
// gets settings' fields with this record's normalised objects.
void cStageData::WriteWithSettings(cDataWriter& writer, const cStageData& settings) const
{
    // A stage in play is saved mid-attempt: only the copy written is normalised.
    cStageData objects(*this);
    objects.Normalize();
    cStageData combined(settings);
    objects.SwapObjects(combined);
    combined.WriteBody(writer);
}

void cStageData::SwapObjects(cStageData& other)
{
    std::swap(other.m_PaletteBlocks, m_PaletteBlocks);
    std::swap(other.m_PaletteCharas, m_PaletteCharas);
    std::swap(other.m_PaletteItems, m_PaletteItems);
    std::swap(other.m_Blocks, m_Blocks);
    std::swap(other.m_Charas, m_Charas);
    std::swap(other.m_Items, m_Items);
}

void cStageData::WriteBody(cDataWriter& writer)
{
    // The scope makes template references resolve against this record's palette while the body is
    // written, as they do in Read.
    cTemplateSourceScope scope(Sources());
    cDataRecord::Write(writer);
    writer.WriteInt32(kStageEndMark);
}

void cStageData::Normalize()
{
    // Negative limits stay: a stage narrower than the view relies on them.
    LimitTo(m_nScrollLeft, std::int64_t{m_nWidth} - 20);
    LimitTo(m_nScrollRight, std::int64_t{m_nWidth} - 1);
    LimitTo(m_nScrollTop, std::int64_t{m_nHeight} - 15);
    LimitTo(m_nScrollBottom, std::int64_t{m_nHeight} - 1);
    SetSpeedLevel(m_nSpeedLevel);
    // The unsigned cast makes a negative index out of range as well.
    if (static_cast<DWORD>(m_nBgm) >= g_Database.m_Bgms.size()) {
        NoteRepair(REPAIR_STAGE_BGM, m_nBgm);
        m_nBgm = 0;
    }

    const TEMPLATESOURCES sources = Sources();
    NormalizePaletteLists(m_PaletteBlocks, m_PaletteCharas, m_PaletteItems, sources);
    CheckTemplateLists(m_Blocks, m_Charas, m_Items, sources);
}

void cStageData::SetSpeedLevel(int level)
{
    m_nSpeedLevel = level;
    const bool fixedLimit = level >= 11 && level <= 19;
    const int steps = SubStepsOfLevel(level);
    m_nSubSteps = steps;
    m_dSubSteps = steps;
    m_nSubSteps6 = WrapMul(6, steps);
    // The square is set before the gravity per step, which divides by it.
    m_dSubStepsSquared = m_dSubSteps * m_dSubSteps;
    m_dSpeedLimit = fixedLimit ? 60.0 : 6.0 * m_dSubSteps;
    m_nSubSteps8 = WrapMul(8, steps);
    m_dSpeedLimitPerStep = m_dSpeedLimit / m_dSubSteps;
    m_dGravityPerStep = m_dGravity / m_dSubStepsSquared;
}

int cStageData::SubStepsOfLevel(int level)
{
    // Levels 11 to 19 give 1 to 9, and any other level from 1 up gives itself; for example, 25
    // gives 25.
    return (level >= 11 && level <= 19) ? level - 10 : std::max(level, 1);
}

bool cStageData::CheckPlacedIndices(std::string& why) const
{
    return CheckStageIndices(*this, why);
}

int cStageData::FindHero() const
{
    for (std::size_t i = 0; i < m_Charas.size(); ++i) {
        const cCharaData& chara = m_Charas[i];
        // A chara with image 0 is skipped even when the player operates it.
        if (chara.m_nImageNumber != 0 && chara.m_nOperator == 0) return static_cast<int>(i);
    }
    return -1;
}

void CopyStageSettings(const cStageData& source, cStageData& output)
{
    // After CopyFrom, the lists, rules, switches and the derived six-times value are copied one by
    // one, and then the placed objects and palettes of output are emptied.
    output.CopyFrom(source);
    output.m_Backgrounds = source.m_Backgrounds;
    output.m_Texts = source.m_Texts;
    for (int i = 0; i < 5; ++i) output.m_OutOfRange[i] = source.m_OutOfRange[i];
    output.m_ResultFlags = source.m_ResultFlags;
    output.m_nSubSteps6 = source.m_nSubSteps6;
    output.m_Blocks = {};
    output.m_Charas = {};
    output.m_Items = {};
    output.m_PaletteBlocks = {};
    output.m_PaletteCharas = {};
    output.m_PaletteItems = {};
}
