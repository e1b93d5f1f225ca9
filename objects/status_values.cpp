/*
 * Maps status and system indices to the memory they name, and to the width and clamp that value is
 * handled with. Chara statuses come back as pointer-and-width pairs, read and written at that
 * width; system values come back as plain int pointers into the time limit, the stage record or
 * the progress record. ReadStatusOperand turns either kind into an operand. The After functions
 * and NoteHpChange carry what a caller owes after writing a field.
 */
#include "objects/status_values.h"

#include "data/role_accessors.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "graphics/standard_surfaces.h"
#include "objects/chara.h"
#include "objects/chara_movement.h"
#include "objects/stage_screen.h"
#include "objects/stage_world.h"
#include "objects/time_limit.h"

namespace {

// The width passed must match the field's real type, since Read and Write cast the pointer by it.
STATUSFIELD Field8(void* field) { return STATUSFIELD{field, 8}; }
STATUSFIELD Field16(void* field) { return STATUSFIELD{field, 16}; }
STATUSFIELD Field32(void* field) { return STATUSFIELD{field, 32}; }

struct STATUSRULE {
    int nWidth;
    int nLow;
    int nHigh;
};

// One row per STATUSINDEX, in the same order: the working width and the clamp. For example, sight
// is handled in 8 bits and clamped to 0 to 40.
constexpr STATUSRULE kStatusRules[kStatusCount] = {
    {32, -999999, 999999},  // chara variable
    {32, 0, 999999},        // HP, before the chara's own clamp
    {32, 0, 999999},        // SP
    {32, 0, 999999},        // maximum HP
    {32, 0, 999999},        // maximum SP
    {8, 0, 99},             // chara ID
    {8, 0, 7},              // Z order
    {16, 0, 119},           // mark
    {8, 0, 40},             // sight
    {32, -999999, 999999},  // body-attack power
    {8, -20, 20},           // body-attack impact
    {32, 0, 999999},        // defence
    {8, 0, 20},             // impact resistance
    {16, 0, 200},           // ease of stopping
    {32, -999999, 999999},  // score for a defeat
};

// Indexed by SYSTEMINDEX: time, horizontal and vertical scroll speed, score, lives.
constexpr int kSystemLow[kSystemCount] = {0, -480, -480, 0, 0};
constexpr int kSystemHigh[kSystemCount] = {999, 480, 480, 999999, 99};

}  // namespace

int STATUSFIELD::Read() const
{
    if (!lpField) return 0;
    if (nWidth == 8) return *static_cast<const std::int8_t*>(lpField);
    if (nWidth == 16) return *static_cast<const std::int16_t*>(lpField);
    return *static_cast<const std::int32_t*>(lpField);
}

void STATUSFIELD::Write(int value) const
{
    if (!lpField) return;
    // The value is truncated to the width, so writing 200 to an 8-bit field stores -56, and Read
    // then returns -56.
    if (nWidth == 8) *static_cast<std::int8_t*>(lpField) = static_cast<std::int8_t>(value);
    else if (nWidth == 16) *static_cast<std::int16_t*>(lpField) = static_cast<std::int16_t>(value);
    else *static_cast<std::int32_t*>(lpField) = value;
}

STATUSFIELD CharaStatusField(cChara& chara, int status, int variable)
{
    cCharaData& def = chara.m_Def;
    switch (status) {
    // Only status 0 uses `variable`, and it goes through the checked At access. Statuses from
    // maximum HP on live in the chara's m_Def, not in the chara itself.
    case STATUS_VARIABLE: return Field32(&chara.m_Vars.At(variable));
    case STATUS_HP: return Field32(&chara.m_nHp);
    case STATUS_SP: return Field32(&chara.m_nSp);
    case STATUS_MAXHP: return Field32(&def.m_nMaxHp);
    case STATUS_MAXSP: return Field32(&def.m_nMaxSp);
    case STATUS_CHARAID: return Field8(&def.m_nCharaId);
    case STATUS_Z: return Field8(&def.m_nZ);
    case STATUS_MARK: return Field16(&def.m_nMark);
    case STATUS_SIGHT: return Field8(&def.m_nSightRange);
    case STATUS_POWER: return Field32(&def.m_nBodyAttack);
    case STATUS_IMPACT: return Field8(&def.m_nBodyImpact);
    case STATUS_DEFENCE: return Field32(&def.m_nDefence);
    case STATUS_IMPACTRESIST: return Field8(&def.m_nImpactResistance);
    case STATUS_STOP: return Field16(&def.m_nEaseOfStopping);
    case STATUS_SCORE: return Field32(&def.m_nScore);
    default: return STATUSFIELD{};
    }
}

int StatusWidth(int status)
{
    return (status >= 0 && status < kStatusCount) ? kStatusRules[status].nWidth : 32;
}

void StatusRange(int status, int& low, int& high)
{
    // An index outside the list takes the chara variable's clamp, -999999 to 999999.
    if (status < 0 || status >= kStatusCount) status = STATUS_VARIABLE;
    low = kStatusRules[status].nLow;
    high = kStatusRules[status].nHigh;
}

int* SystemValueField(cStageWorld& world, int index)
{
    switch (index) {
    case SYSTEM_TIME: return &world.TimeLimit().m_nTimeLeft;
    case SYSTEM_SCROLLX: return &world.StageData().m_nAutoScrollSpeedX;
    case SYSTEM_SCROLLY: return &world.StageData().m_nAutoScrollSpeedY;
    case SYSTEM_SCORE: return &world.SaveData().m_nScore;
    case SYSTEM_LIVES: return &world.SaveData().m_nLives;
    default: return nullptr;
    }
}

void SystemRange(int index, int& low, int& high)
{
    // An index outside the list takes the time's clamp, 0 to 999.
    if (index < 0 || index >= kSystemCount) index = SYSTEM_TIME;
    low = kSystemLow[index];
    high = kSystemHigh[index];
}

bool LivesUnlimited(const cSaveData& progress)
{
    return progress.m_nLives == kUnlimitedLives;
}

bool ReadStatusOperand(cChara& chara, int object, int index, int variable, int& value)
{
    value = 0;
    // A system operand always succeeds, even for an unknown index, which reads 0.
    if (object == 2) {
        if (index == SYSTEM_TIME) {
            const cTimeLimit& limit = chara.World().TimeLimit();
            // Without a limit the stored time is 999, but the operand reads 0.
            if (limit.m_bNoTimeLimit == 0) value = limit.m_nTimeLeft;
        } else if (index == SYSTEM_LIVES) {
            const cSaveData& progress = chara.World().SaveData();
            if (!LivesUnlimited(progress)) value = progress.m_nLives;
        } else if (const int* field = SystemValueField(chara.World(), index)) {
            value = *field;
        }
        return true;
    }
    // Object 1 reads the target; any other object reads the chara itself.
    cChara* owner = (object == 1) ? chara.Target() : &chara;
    if (!owner) return false;
    // An unknown status index gets a null field, which reads 0 and still returns true.
    if (index == STATUS_SIGHT && !IsHero(*owner)) return false;
    value = CharaStatusField(*owner, index, variable).Read();
    return true;
}

int* VariableField(cStageWorld& world, int kind, int index)
{
    if (kind == 0) return &world.SaveData().m_Variables.At(index);
    if (kind == 1) return &world.StageVar(index);
    return nullptr;
}

bool IsHero(const cChara& chara)
{
    // A stage has one player, so the heroes are player 1.
    return chara.HasWorld() && &chara == chara.World().PlayerOne();
}

void AfterSightChange(cChara& chara, cStageScreen& screen)
{
    chara.UpdateSightRadius();
    // The darkness mask is rebuilt only when the changed chara is player 1.
    if (IsHero(chara)) screen.BuildSightMask();
}

void AfterStopChange(cChara& chara)
{
    chara.UpdateDeceleration(CurrentStageSpeed(chara.World().StageData()));
}

void AfterScrollSpeedChange(cStageWorld& scene, int axis)
{
    const cStageData& stage = scene.StageData();
    // Any axis other than 0 restarts the vertical scroll.
    if (axis == 0) scene.ScrollX().SetAutoScroll(stage.m_bAutoScrollX, stage.m_nAutoScrollSpeedX, stage.m_dSubSteps);
    else scene.ScrollY().SetAutoScroll(stage.m_bAutoScrollY, stage.m_nAutoScrollSpeedY, stage.m_dSubSteps);
}

void NoteHpChange(const cChara& changed, const cChara& running)
{
    // A chara changing its own HP, or a chara left above 0, marks nothing; HP of exactly 0 does
    // mark.
    if (&changed == &running || changed.Hp() > 0) return;
    running.World().MarkStatusChanged();
}
