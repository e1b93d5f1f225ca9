/*
 * Carries out one action line of a case against a cExprStage and turns what it did into one result
 * line. RunAction takes a snapshot of the stage's named values and the generator state, and
 * Perform then dispatches on the first word: raw code bytes, an expression text, a status
 * condition or status command, or the compare, percent and apply helpers at 8, 16 or 32 bits.
 * RunAction then lists each value that changed, the boxes caught, the close requests posted and
 * the generator draws used. StartCapture must run once before any action, because it links
 * CaptureBox and s_Boxes and makes the window that s_hWnd names.
 */
#include "tools/quillbramwood-expr/expr_actions.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "data/command_data.h"
#include "data/condition_data.h"
#include "flow/expression.h"
#include "flow/status_condition.h"
#include "flow/status_ops.h"
#include "platform/os/message_box.h"
#include "platform/os/messages.h"
#include "platform/os/random.h"
#include "platform/os/text.h"
#include "shell/error_box.h"
#include "shell/safe_container.h"
#include "shell/shared_flags.h"
#include "tools/quillbramwood-expr/expr_stage.h"

namespace {

// These are the kind numbers written into the records that statuscond and statusop build, and the
// exact count of numbers a statusop line must give.
constexpr int kStatusCommandKind = 22;
constexpr int kStatusConditionKind = 4;
constexpr int kStatusParams = 18;
// This bounds the walk in DrawsBetween. When `after` is not reached within it, the count reported
// is kMaxDraws itself.
constexpr unsigned int kMaxDraws = 1000000;

// Holds the texts of the boxes shown during the current action, in order. CaptureBox fills it and
// RunAction clears it.
std::vector<std::string> s_Boxes;
// This is the window made by StartCapture. StopRequests counts only the WM_CLOSE messages
// addressed to it.
HWND s_hWnd = nullptr;

bool AlwaysCapture() { return true; }

// Returns IDOK, so code that waits on the box's answer goes on as if OK was pressed.
int CaptureBox(const char* text, const char* /*caption*/, UINT /*type*/)
{
    // One case line a result: a box's line breaks are written as \n.
    std::string box;
    for (char c : plat::Cp932ToUtf8(text)) box += (c == '\n') ? std::string("\\n") : std::string(1, c);
    s_Boxes.push_back(box);
    return IDOK;
}

// Drains the thread's whole queue with PM_REMOVE and counts only WM_CLOSE messages for s_hWnd;
// every other message is dropped without being dispatched. It is called before an action to clear
// leftovers and after it to count that action's closes.
int StopRequests()
{
    int closes = 0;
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_CLOSE && msg.hwnd == s_hWnd) ++closes;
    return closes;
}

// The number of draws that lead the generator from `before` to `after`.
unsigned int DrawsBetween(unsigned int before, unsigned int after)
{
    // The unsigned multiply and add wrap modulo 2^32. Example: when before equals after the answer
    // is 0; when after is one step past before, n=0 misses, the state steps once, and n=1 returns
    // 1.
    unsigned int state = before;
    for (unsigned int n = 0; n < kMaxDraws; ++n) {
        if (state == after) return n;
        state = state * 214013u + 2531011u;
    }
    return kMaxDraws;
}

// Base 0 accepts decimal, 0x hex and leading-0 octal. Values from INT_MIN up to UINT_MAX are kept
// by bit pattern, so 4294967295 or 0xFFFFFFFF gives -1. Empty text and trailing characters fail.
bool ParseInt(const std::string& text, int& value)
{
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || parsed < -2147483648LL || parsed > 4294967295LL) return false;
    value = static_cast<int>(static_cast<unsigned int>(parsed));
    return true;
}

// On a bad word it returns false, and the values before that word stay pushed.
bool ParseInts(const std::vector<std::string>& words, std::size_t from, std::vector<int>& values)
{
    for (std::size_t i = from; i < words.size(); ++i) {
        int value = 0;
        if (!ParseInt(words[i], value)) return false;
        values.push_back(value);
    }
    return true;
}

// Spaces are dropped first, so "0a 1B" and "0a1b" both give two bytes. An odd digit count fails,
// and each pair must parse wholly in base 16.
bool ParseHex(const std::string& hex, std::string& bytes)
{
    std::string digits;
    for (char c : hex)
        if (c != ' ') digits += c;
    if (digits.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = digits.substr(i, 2);
        const long value = std::strtol(pair.c_str(), &end, 16);
        if (*end != '\0') return false;
        bytes += static_cast<char>(value);
    }
    return true;
}

// The record fields of a status condition by name.
bool SetConditionField(cConditionData& c, const std::string& name, int v)
{
    // Each value is narrowed by static_cast to its field's type without a range check, so
    // var=70000 is stored as 4464.
    if (name == "compare") c.m_nValueSource = static_cast<BYTE>(v);
    else if (name == "scope") c.m_nVariableScope = static_cast<BYTE>(v);
    else if (name == "holder") c.m_nHolder = static_cast<BYTE>(v);
    else if (name == "item") c.m_nItem = static_cast<BYTE>(v);
    else if (name == "var") c.m_nVariable = static_cast<std::int16_t>(v);
    else if (name == "osrc") c.m_nOperandSource = static_cast<BYTE>(v);
    else if (name == "operand") c.m_nOperand = v;
    else if (name == "rmin") c.m_nRandomMin = v;
    else if (name == "rmax") c.m_nRandomMax = v;
    else if (name == "oholder") c.m_nOperandHolder = static_cast<BYTE>(v);
    else if (name == "oitem") c.m_nOperandItem = static_cast<BYTE>(v);
    else if (name == "oscope") c.m_nOperandScope = static_cast<BYTE>(v);
    else if (name == "ovar") c.m_nOperandVariable = static_cast<std::int16_t>(v);
    else if (name == "op") c.m_nOperator = static_cast<std::int8_t>(v);
    else if (name == "percent") c.m_bPercent = static_cast<BYTE>(v);
    else return false;
    return true;
}

// The width argument of the arithmetic actions: 32 when absent.
bool Width(const std::vector<int>& args, std::size_t count, int& width)
{
    // `count` is how many numbers the action needs, and one more number is the width. For compare,
    // {5,3,0} gives width 32, {5,3,0,8} gives 8, and both {5,3,0,12} and {5,3} fail.
    width = 32;
    if (args.size() == count + 1) width = args[count];
    return (args.size() == count || args.size() == count + 1) && (width == 8 || width == 16 || width == 32);
}

// The value of the action; `extra` gathers what it changed beyond the stage.
bool Perform(cExprStage& stage, const std::vector<std::string>& words, const std::string& rest, int& value,
             std::string& extra, std::string& error)
{
    const std::string& action = words[0];
    if (action == "code") {
        std::string code;
        // `rest` is the line after the action word, so the hex bytes may be spaced.
        if (!ParseHex(rest, code)) return error = "code: hex bytes expected", false;
        value = RunCode(code, stage.Running(), stage.Screen());
        return true;
    }
    if (action == "expr") {
        std::string text;
        // The evaluator gets the text in CP932. A line with a character that CP932 lacks is an
        // error.
        if (!plat::Utf8ToCp932(rest, text)) return error = "expr: text without a CP932 form", false;
        g_bCodeError = 0;
        value = EvalExpression(text, stage.Running(), stage.Screen());
        return true;
    }
    if (action == "statuscond") {
        cConditionData condition;
        // The condition starts from its defaults with only the kind set. Each NAME=VALUE word then
        // sets one field, and a later word for the same name wins.
        condition.m_nKind = kStatusConditionKind;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::size_t eq = words[i].find('=');
            int v = 0;
            if (eq == std::string::npos || !ParseInt(words[i].substr(eq + 1), v) ||
                !SetConditionField(condition, words[i].substr(0, eq), v))
                return error = "statuscond: bad field " + words[i], false;
        }
        // The condition is not part of the stage, so Snapshot cannot see it. If evaluation changes
        // m_nOperand, the change is reported through extra as cond.operand:OLD->NEW.
        const int before = condition.m_nOperand;
        value = EvalStatusCondition(condition, stage.Running()) ? 1 : 0;
        if (condition.m_nOperand != before)
            extra = "cond.operand:" + std::to_string(before) + "->" + std::to_string(condition.m_nOperand);
        return true;
    }
    std::vector<int> args;
    // All the remaining actions take plain numbers. An unknown action followed by non-number words
    // fails here with "numbers expected" instead of "unknown action".
    if (!ParseInts(words, 1, args)) return error = action + ": numbers expected", false;
    int width = 32;
    if (action == "statusop") {
        if (args.size() != kStatusParams) return error = "statusop: 18 parameters expected", false;
        cCommandData command;
        command.m_nKind = kStatusCommandKind;
        command.m_Params.assign(args.begin(), args.end());
        value = ExecCmdStatusOperation(stage.Context(), stage.Running(), command);
        return true;
    }
    if (action == "compare") {
        if (!Width(args, 3, width)) return error = "compare A B OP [WIDTH]", false;
        const bool result = (width == 8)    ? CompareByOperator8(args[0], args[1], args[2])
                            : (width == 16) ? CompareByOperator16(args[0], args[1], args[2])
                                            : CompareByOperator(args[0], args[1], args[2]);
        value = result ? 1 : 0;
        return true;
    }
    if (action == "percent") {
        if (!Width(args, 2, width)) return error = "percent A B [WIDTH]", false;
        value = (width == 8)    ? PercentRound8(args[0], args[1])
                : (width == 16) ? PercentRound16(args[0], args[1])
                                : PercentRound(args[0], args[1]);
        return true;
    }
    // The value is cut to the chosen width before the call, so "apply 300 ... 8" starts from 44.
    // value is v after the helper changed it, and the helper's return value is listed as before:.
    if (action == "apply") {
        if (!Width(args, 5, width)) return error = "apply V A OP LOW HIGH [WIDTH]", false;
        int before = 0;
        if (width == 8) {
            std::int8_t v = static_cast<std::int8_t>(args[0]);
            before = ApplyOperation8(v, args[1], args[2], args[3], args[4]);
            value = v;
        } else if (width == 16) {
            std::int16_t v = static_cast<std::int16_t>(args[0]);
            before = ApplyOperation16(v, args[1], args[2], args[3], args[4]);
            value = v;
        } else {
            int v = args[0];
            before = ApplyOperation(v, args[1], args[2], args[3], args[4]);
            value = v;
        }
        extra = "before:" + std::to_string(before);
        return true;
    }
    error = "unknown action " + action;
    return false;
}

}  // namespace

// This must run before the first RunAction. It sends full-screen boxes to CaptureBox and makes one
// window that both s_hWnd and g_hWnd name, so code that posts to g_hWnd reaches the queue
// StopRequests watches.
void StartCapture()
{
    SetFullScreenBox(AlwaysCapture, CaptureBox);
    s_hWnd = plat::CreateWindowHandle(DefWindowProcA);
    g_hWnd = s_hWnd;
}

// On success `result` reads "result V error E changed [...] boxes [...] stop N seed 0x... draws
// D". On failure only `error` is set and `result` keeps its old text.
bool RunAction(cExprStage& stage, const std::vector<std::string>& words, const std::string& rest, std::string& result,
               std::string& error)
{
    const auto before = stage.Snapshot();
    const unsigned int seedBefore = plat::RandomState();
    s_Boxes.clear();
    ResetBadIndexClose();   // each action's close on a bad index shows its own box
    // Discards close requests left over from earlier lines, so the later count belongs to this
    // action alone.
    StopRequests();
    g_bCodeError = 0;
    int value = 0;
    std::string extra;
    if (!Perform(stage, words, rest, value, extra, error)) return false;
    const auto after = stage.Snapshot();
    const unsigned int seedAfter = plat::RandomState();

    std::string changed = extra;
    // Values are compared by name. A name listed only after the action, such as tg.* or pl.*
    // entries, shows "-" as its old text. Names that vanish are not reported.
    std::map<std::string, std::string> old(before.begin(), before.end());
    for (const auto& [name, text] : after) {
        const auto it = old.find(name);
        const std::string previous = (it == old.end()) ? "-" : it->second;
        if (previous == text) continue;
        if (!changed.empty()) changed += ' ';
        changed += name + ":" + previous + "->" + text;
    }
    std::string boxes;
    for (const std::string& box : s_Boxes) boxes += (boxes.empty() ? "\"" : " \"") + box + "\"";
    char tail[80];
    // This second StopRequests call counts the closes the action posted.
    std::snprintf(tail, sizeof tail, " stop %d seed 0x%08x draws %u", StopRequests(), seedAfter,
                  DrawsBetween(seedBefore, seedAfter));
    result = "result " + std::to_string(value) + " error " + std::to_string(g_bCodeError) + " changed [" + changed +
             "] boxes [" + boxes + "]" + tail;
    return true;
}
