// The start conditions of flows: variable comparisons, status conditions, the chara's switches
// and states, and distances to player 1 or the target.
#include "flow/conditions.h"

#include "data/flow_data.h"
#include "data/role_accessors.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "flow/status_condition.h"
#include "flow/status_ops.h"
#include "objects/chara.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"

namespace {

// Kinds run from 1; kind 0 or anything past 7 falls to the default in CheckCondition and never
// holds.
enum CONDITIONKIND {
    CONDITION_COMMON_VARIABLE = 1,
    CONDITION_STAGE_VARIABLE,
    CONDITION_CHARA_VARIABLE,
    CONDITION_STATUS,
    CONDITION_SWITCH,
    CONDITION_STATE,
    CONDITION_DISTANCE,
};

// Subject 0 the chara itself, 1 its target (none without one).
cChara* SubjectOf(cChara& chara, int subject)
{
    // Any subject other than 1 means the chara itself; a chara without a target yields null, and
    // every caller then answers false.
    return (subject == 1) ? chara.Target() : &chara;
}

// An inclusive pair of coordinates, in dots, on one axis.
struct SPAN {
    int nLow;
    int nHigh;
};

// The span the chara reaches on one axis from its centre: a side that is widened reaches half
// its drawn size plus the distance further.
SPAN ReachOf(int start, int size, int distance, bool widenLow, bool widenHigh)
{
    // Example: start 100, size 32, distance 48 gives half 16, centre 116 and reach 64, so both
    // sides widened give [52, 180] and only the high side gives [116, 180]; a side not widened
    // stays at the centre.
    const int half = size / 2;
    const int centre = WrapAdd(start, half);
    const int reach = WrapAdd(half, distance);
    return {widenLow ? WrapSub(centre, reach) : centre, widenHigh ? WrapAdd(centre, reach) : centre};
}

// Whether the span overlaps the reference's extent [low, high], narrowed by its draw offset.
bool Overlaps(SPAN span, int low, int high, int offset)
{
    // Example: extent [200, 240] with offset 8 is narrowed to [208, 232]; the span [116, 180] then
    // fails, since 208 > 180.
    return span.nLow <= WrapSub(high, offset) && WrapAdd(low, offset) <= span.nHigh;
}

}  // namespace

bool CheckFlowConditions(cRunningFlow& flow, cChara& chara)
{
    // A running flow without a record has nothing to check and passes.
    if (!flow.Flow()) return true;
    cFlowData& record = *flow.Flow();
    if (record.m_Conditions.empty()) return true;
    // Once held, a check-once flow skips its list, so random operands are not drawn again; a later
    // failure never clears the flag.
    if (record.m_bCheckOnce && flow.m_bConditionsHeld) return true;
    if (!CheckConditionList(record.m_Conditions, record.m_nConditionRule, chara)) return false;
    flow.m_bConditionsHeld = 1;
    return true;
}

bool CheckConditionList(cSafeVector<cConditionData>& conditions, int mode, cChara& chara)
{
    if (conditions.empty()) return true;
    if (mode == 0) {
        for (cConditionData& condition : conditions) {
            if (!CheckCondition(condition, chara)) return false;
        }
        return true;
    }
    if (mode == 1) {
        for (cConditionData& condition : conditions) {
            if (CheckCondition(condition, chara)) return true;
        }
    }
    // Reached by mode 1 when no condition holds, and by every other mode.
    return false;
}

// Kinds 1 to 3 compare a saved common variable, a stage variable or the chara's own variable with
// the operand by the operator.
bool CheckCondition(cConditionData& condition, cChara& chara)
{
    switch (condition.m_nKind) {
        case CONDITION_COMMON_VARIABLE:
            return CompareByOperator(chara.World().SaveData().m_Variables.At(condition.m_nVariable), condition.m_nOperand,
                                     condition.m_nOperator);
        case CONDITION_STAGE_VARIABLE:
            return CompareByOperator(chara.World().StageVar(condition.m_nVariable), condition.m_nOperand,
                                     condition.m_nOperator);
        case CONDITION_CHARA_VARIABLE:
            return CompareByOperator(chara.Variable(condition.m_nVariable), condition.m_nOperand,
                                     condition.m_nOperator);
        case CONDITION_STATUS:
            return EvalStatusCondition(condition, chara);
        case CONDITION_SWITCH:
            return TestValueCondition(chara, condition);
        case CONDITION_STATE:
            return TestStateCondition(chara, condition);
        case CONDITION_DISTANCE:
            return TestPositionCondition(chara, condition);
        default:
            return false;
    }
}

bool TestValueCondition(cChara& chara, const cConditionData& condition)
{
    int value = 0;
    // Holder 2 reads the stage's auto-scroll flags (items 0 and 1); holders 0 and 1 read the
    // subject's definition, items 1 to 6, so item 0 never holds there.
    if (condition.m_nHolder == 2) {
        switch (condition.m_nItem) {
            case 0: value = chara.World().StageData().m_bAutoScrollX; break;
            case 1: value = chara.World().StageData().m_bAutoScrollY; break;
            default: return false;
        }
    } else {
        const cChara* subject = SubjectOf(chara, condition.m_nHolder);
        if (!subject) return false;
        const cCharaData& definition = subject->m_Def;
        switch (condition.m_nItem) {
            case 1: value = definition.m_bTransparent; break;
            case 2: value = definition.m_bFixedFacing; break;
            case 3: value = definition.m_nFlying; break;
            case 4: value = definition.m_nInvincible; break;
            case 5: value = definition.m_nGiantScale; break;
            case 6: value = definition.m_bSyncAutoScroll; break;
            default: return false;
        }
    }
    // The value is compared with m_nVariable, not m_nOperand as the variable conditions do.
    return CompareByOperator(value, condition.m_nVariable, condition.m_nOperator);
}

bool TestStateCondition(cChara& chara, const cConditionData& condition)
{
    const cChara* subject = SubjectOf(chara, condition.m_nHolder);
    if (!subject) return false;
    bool result = false;
    switch (condition.m_nItem) {
        case 0: result = subject->Direction() == 0; break;
        case 1: result = subject->Direction() == 1; break;
        case 2:
            // Standing: not flying, and either riding or neither falling nor rising in a jump.
            result = !subject->Flying() && (subject->Riding() || (!subject->Falling() && !subject->JumpRise()));
            break;
        // Kind 0 answers through IsOnScreen, every other kind through OnScreen.
        case 3: result = (subject->m_nKind == 0) ? subject->IsOnScreen() != 0 : subject->OnScreen() != 0; break;
        default: return false;
    }
    // Operator 1 negates; any other operator keeps the result, unlike the distance test, where
    // other operators fail.
    return (condition.m_nOperator == 1) ? !result : result;
}

bool TestPositionCondition(cChara& chara, const cConditionData& condition)
{
    // Holder 1 measures from the target, any other holder from player 1.
    const cChara* reference = (condition.m_nHolder == 1) ? chara.Target() : chara.World().PlayerOne();
    if (!reference) return false;
    // Half-blocks to dots, wrapping as the 32-bit product does.
    const int distance = WrapMul(condition.m_nOperand, 16);
    // Only the chara's own rectangle is refreshed; the reference's is read as last updated.
    chara.UpdateScreenRect();
    const INTRECT& own = chara.m_ScreenRect;
    const INTRECT& other = reference->m_ScreenRect;
    const bool left = chara.Direction() == 0;
    bool result = false;
    switch (condition.m_nArea) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: {
            // Modes 3 to 5 are 0 to 2 on the vertical axis, where facing left looks up.
            const bool vertical = condition.m_nArea >= 3;
            const int sides = vertical ? condition.m_nArea - 3 : condition.m_nArea;
            // Example: area 4 is vertical with sides 1, the front; facing left widens only the low
            // side, the one above.
            const bool front = sides == 1;
            const bool back = sides == 2;
            const bool widenLow = sides == 0 || (front && left) || (back && !left);
            const bool widenHigh = sides == 0 || (front && !left) || (back && left);
            if (vertical) {
                const SPAN span = ReachOf(own.top, chara.m_nDrawHeight, distance, widenLow, widenHigh);
                result = Overlaps(span, other.top, other.bottom, reference->m_nDrawOffsetY);
            } else {
                const SPAN span = ReachOf(own.left, chara.m_nDrawWidth, distance, widenLow, widenHigh);
                result = Overlaps(span, other.left, other.right, reference->m_nDrawOffsetX);
            }
            break;
        }
        case 6: {
            // Mode 6 measures between the centres of the collision boxes, not the drawn
            // rectangles. Example: dx 30 and dy 40 give 50, which holds for an operand of 4, since
            // 4 x 16 = 64.
            const double dx = (chara.m_dX + chara.m_nWidth / 2) - (reference->m_dX + reference->m_nWidth / 2);
            const double dy = (chara.m_dY + chara.m_nHeight / 2) - (reference->m_dY + reference->m_nHeight / 2);
            result = GameSqrt(dx * dx + dy * dy) <= distance;
            break;
        }
        default:
            return false;
    }
    // Operator 0 keeps the result, 1 negates it, and any other fails.
    switch (condition.m_nOperator) {
        case 0: return result;
        case 1: return !result;
        default: return false;
    }
}
