/*
 * Implements the arithmetic shared by the status command and flow conditions, with every 32-bit
 * sum, difference, product, quotient and remainder going through the Wrap helpers. ApplyInWidth is
 * the one core behind the three ApplyOperation forms. ExecCmdStatusOperation fixes its operand
 * from parameter 6 first, then chooses by parameters 0 and 3 between a flow variable, a system
 * value and a status of the chara or its target, and returns 0 on every path.
 */
#include "flow/status_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/command_data.h"
#include "data/condition_data.h"
#include "data/role_accessors.h"
#include "flow/flow_context.h"
#include "objects/chara.h"
#include "objects/stage_world.h"
#include "objects/status_values.h"
#include "shell/game_arithmetic.h"

namespace {

// The operation on a value of the width of T: the operand cut to it, every result stored in
// it (wrapping), then the clamp.
template <class T>
int ApplyInWidth(T& v, int a, int op, int low, int high)
{
    // Narrowed to T first: for an 8-bit field an operand of 200 becomes -56 before any operation.
    const int operand = static_cast<T>(a);
    // Held as int, so add and subtract wrap at 32 bits here and only narrow when stored below.
    int x = v;
    switch (op) {
    case 0: x = operand; break;
    case 1: x = WrapAdd(x, operand); break;
    case 2: x = WrapSub(x, operand); break;
    case 3: {
        // Saturation is judged on the product as the width holds it.
        const int product = static_cast<T>(WrapMul(x, operand));
        // Example at 8 bits with high 100: x 20 times operand 10 is 200, cut to -56; the signs
        // agree but the product is negative, so x becomes high, not -56.
        const bool sameSign = (x >= 0) == (operand >= 0);
        if (sameSign && product < 0) x = high;
        else if (!sameSign && product > 0) x = low;
        else x = product;
        break;
    }
    case 4:
        if (operand != 0) x = WrapDiv(x, operand);
        break;
    case 5:
        if (operand != 0) x = WrapMod(x, operand);
        break;
    case 6: x = PercentRound(x, operand); break;
    default: break;
    }
    // The narrowing wraps: 8-bit 100 + 100 stores -56, and that wrapped value is what the clamp
    // sees and what is returned; with low 0 the field then holds 0.
    v = static_cast<T>(x);
    const int before = v;
    int clamped = before;
    ClampValue(clamped, low, high);
    v = static_cast<T>(clamped);
    return before;
}

// Applies the operation to a status field of any width with the status list's range.
void ApplyToField(const STATUSFIELD& field, int a, int op, int status)
{
    int low = 0;
    int high = 0;
    StatusRange(status, low, high);
    if (field.nWidth == 8) {
        std::int8_t v = static_cast<std::int8_t>(field.Read());
        ApplyOperation8(v, a, op, low, high);
        field.Write(v);
    } else if (field.nWidth == 16) {
        std::int16_t v = static_cast<std::int16_t>(field.Read());
        ApplyOperation16(v, a, op, low, high);
        field.Write(v);
    } else {
        int v = field.Read();
        ApplyOperation(v, a, op, low, high);
        field.Write(v);
    }
}

// The value is narrowed to the field's width before the multiply; a is used as given.
int PercentInWidth(int value, int a, int width)
{
    if (width == 8) return PercentRound8(value, a);
    if (width == 16) return PercentRound16(value, a);
    return PercentRound(value, a);
}

// The condition's operand, or its percentage of base clamped to low..high.
int ConditionPercentOperand(const cConditionData& condition, int (*percent)(int, int), int base, int low, int high)
{
    int operand = condition.m_nOperand;
    // Without the percent flag the operand is returned as stored, unclamped.
    if (condition.m_bPercent == 0) return operand;
    // Base comes first: base 200 with operand 25 gives 50, which is then clamped.
    operand = percent(base, operand);
    return ClampValue(operand, low, high);
}

}  // namespace

int RandomOperand(int lo, int hi)
{
    // Drawn before the bounds are looked at, so every call advances rand exactly once.
    const int r = rand();
    // Example lo 3, hi 7: width 5, r mod 5 is 0..4, result 3..7. With lo INT_MIN and hi INT_MAX,
    // hi - lo wraps to -1 and the width to 0.
    const int width = WrapAdd(WrapSub(hi, lo), 1);
    if (width == 0) return WrapAdd(lo, r);
    return WrapAdd(lo, WrapMod(r, width));
}

int ClampValue(int& value, int low, int high)
{
    if (value < low) value = low;
    else if (value > high) value = high;
    return value;
}

std::int8_t ClampChar(std::int8_t& value, std::int8_t low, std::int8_t high)
{
    if (value < low) value = low;
    else if (value > high) value = high;
    return value;
}

bool CompareByOperator(int a, int b, int op)
{
    switch (op) {
    case 0: return a == b;
    case 1: return a != b;
    case 2: return a >= b;
    case 3: return a <= b;
    case 4: return a > b;
    case 5: return a < b;
    // |INT_MIN| wraps to INT_MIN, whose remainder is 0 for exactly the divisors of 2^31.
    case 6: return b == 0 || WrapMod(WrapAbs(a), b) == 0;
    // The exact negation of operator 6: for a -9 and b 4, |a| is 9 and 9 mod 4 is 1, so 7 holds
    // and 6 does not.
    case 7: return b != 0 && WrapMod(WrapAbs(a), b) != 0;
    default: return false;
    }
}

bool CompareByOperator8(int a, int b, int op)
{
    // Both are narrowed before comparing: a 300 becomes 44 at 8 bits, so it equals b 44 under
    // operator 0.
    return CompareByOperator(static_cast<std::int8_t>(a), static_cast<std::int8_t>(b), op);
}

bool CompareByOperator16(int a, int b, int op)
{
    return CompareByOperator(static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), op);
}

int PercentRound(int a, int b)
{
    // The product wraps in 32 bits before becoming a double: 150 times 33 is 4950, times 0.01 is
    // 49.5, rounded to 50, and -49.5 rounds to -50.
    const double percent = static_cast<double>(WrapMul(a, b)) * 0.01;
    return TruncToInt(std::round(percent));
}

int PercentRound8(int a, int b)
{
    return PercentRound(static_cast<std::int8_t>(a), b);
}

int PercentRound16(int a, int b)
{
    return PercentRound(static_cast<std::int16_t>(a), b);
}

int ApplyOperation(int& v, int a, int op, int low, int high)
{
    // An int32_t makes ApplyInWidth's T 32 bits, so its final store does not narrow.
    std::int32_t value = v;
    const int before = ApplyInWidth(value, a, op, low, high);
    v = value;
    return before;
}

int ApplyOperation8(std::int8_t& v, int a, int op, int low, int high)
{
    return ApplyInWidth(v, a, op, low, high);
}

int ApplyOperation16(std::int16_t& v, int a, int op, int low, int high)
{
    return ApplyInWidth(v, a, op, low, high);
}

bool ComparePercentInt(int value, int base, const cConditionData& condition, int low, int high)
{
    return CompareByOperator(value, ConditionPercentOperand(condition, PercentRound, base, low, high),
                             condition.m_nOperator);
}

bool ComparePercentShort(int value, int base, const cConditionData& condition, int low, int high)
{
    return CompareByOperator16(value, ConditionPercentOperand(condition, PercentRound16, base, low, high),
                               condition.m_nOperator);
}

int ExecCmdStatusOperation(cFlowContext& context, cChara& chara, cCommandData& command)
{
    cSafeVector<std::int32_t>& p = command.m_Params;
    const int op = p.At(5);

    // The operand first: its random draw is made even when the command then does nothing.
    int a = 0;
    // Parameter 6 picks the source: 0 the constant in 7, 1 a draw between 8 and 9, 2 a status
    // read, 3 a variable; any other leaves 0.
    switch (p.At(6)) {
    case 0: a = p.At(7); break;
    case 1: {
        // The bounds are ordered here, unlike the condition path: 9 and 2 give a draw in 2..9.
        const int lo = std::min(p.At(8), p.At(9));
        const int hi = std::max(p.At(8), p.At(9));
        a = RandomOperand(lo, hi);
        break;
    }
    case 2:
        // Only a failed status read ends the command before anything changes.
        if (!ReadStatusOperand(chara, p.At(12), p.At(13), p.At(11), a)) return 0;
        break;
    case 3:
        if (const int* variable = VariableField(chara.World(), p.At(10), p.At(11))) a = *variable;
        break;
    default: break;
    }

    const int percentMode = p.At(14);
    // Parameter 0 of 1 works on a flow variable clamped to plus or minus 999999; any value other
    // than 0 or 1 does nothing.
    if (p.At(0) == 1) {
        int* variable = VariableField(chara.World(), p.At(1), p.At(2));
        if (!variable) return 0;
        // Percent of the variable's own value: 200 with operand 25 makes the operand 50.
        if (percentMode != 0) a = PercentRound(*variable, a);
        ApplyOperation(*variable, a, op, -999999, 999999);
        return 0;
    }
    if (p.At(0) != 0) return 0;

    if (p.At(3) == 2) {
        const int index = p.At(4);
        int* value = SystemValueField(chara.World(), index);
        if (!value) return 0;
        if (index == SYSTEM_LIVES && LivesUnlimited(chara.World().SaveData())) return 0;
        if (percentMode != 0) a = PercentRound(*value, a);
        int low = 0;
        int high = 0;
        SystemRange(index, low, high);
        ApplyOperation(*value, a, op, low, high);
        // A scroll speed change needs the world's follow-up for that axis, 0 for x and 1 for y.
        if (index == SYSTEM_SCROLLX) AfterScrollSpeedChange(chara.World(), 0);
        if (index == SYSTEM_SCROLLY) AfterScrollSpeedChange(chara.World(), 1);
        return 0;
    }

    // Parameter 3 of 1 works on the target; any value other than 1 or 2 works on the chara itself.
    cChara* target = (p.At(3) == 1) ? chara.Target() : &chara;
    if (!target) return 0;
    // With parameter 17 set, a target whose definition has invincibility is left alone.
    if (p.At(17) != 0 && CharaInvincibility(target->m_Def) != 0) return 0;
    const int status = p.At(4);
    switch (status) {
    case STATUS_HP:
    case STATUS_SP: {
        const bool hp = status == STATUS_HP;
        const int current = hp ? target->Hp() : target->Sp();
        const int maximum = hp ? CharaMaxHp(target->m_Def) : CharaMaxSp(target->m_Def);
        int t = current;
        // Parameter 14 is not read here; parameter 15 picks the operand: 0 as is, 1 that percent
        // of the maximum, 2 that percent of the current value. Maximum 500, operand 10, add,
        // choice 1 adds 50; any other choice leaves t, a change of 0.
        switch (p.At(15)) {
        case 0: ApplyOperation(t, a, op, 0, 999999); break;
        case 1: ApplyOperation(t, PercentRound(maximum, a), op, 0, 999999); break;
        case 2: ApplyOperation(t, PercentRound(current, a), op, 0, 999999); break;
        default: break;
        }
        const int show = p.At(16) == 1 ? 1 : 0;
        if (hp) {
            // The result goes in as the difference from the current value: 80 becoming 130 passes
            // 50.
            target->AddHp(WrapSub(t, current), 1, show);
            NoteHpChange(*target, chara);
        } else {
            target->AddSp(WrapSub(t, current), show);
        }
        return 0;
    }
    case STATUS_MAXHP:
    case STATUS_MAXSP: {
        const bool hp = status == STATUS_MAXHP;
        // A reference into the definition, so the maximum changes in place.
        int& maximum = hp ? target->m_Def.m_nMaxHp : target->m_Def.m_nMaxSp;
        if (percentMode != 0) a = PercentRound(maximum, a);
        ApplyOperation(maximum, a, op, 0, 999999);
        // A current value above the new maximum is cut to it: maximum lowered from 100 to 60 with
        // HP 80 sets HP 60.
        if (hp && target->Hp() > maximum) target->SetHp(maximum);
        if (!hp && target->Sp() > maximum) target->SetSp(maximum);
        if (hp) NoteHpChange(*target, chara);
        return 0;
    }
    case STATUS_SIGHT:
        if (!IsHero(*target)) return 0;
        [[fallthrough]];
    case STATUS_VARIABLE:
    case STATUS_CHARAID:
    case STATUS_Z:
    case STATUS_MARK:
    case STATUS_POWER:
    case STATUS_IMPACT:
    case STATUS_DEFENCE:
    case STATUS_IMPACTRESIST:
    case STATUS_STOP:
    case STATUS_SCORE: {
        const STATUSFIELD field = CharaStatusField(*target, status, p.At(2));
        // The operand is narrowed to the field's width before the percent and the operation.
        if (field.nWidth == 8) a = static_cast<std::int8_t>(a);
        if (field.nWidth == 16) a = static_cast<std::int16_t>(a);
        if (percentMode != 0) a = PercentInWidth(field.Read(), a, field.nWidth);
        ApplyToField(field, a, op, status);
        if (status == STATUS_STOP) AfterStopChange(*target);
        if (status == STATUS_SIGHT) AfterSightChange(*target, context.Screen());
        return 0;
    }
    default: return 0;
    }
}
