/*
 * Evaluates a code text by rewriting, then reducing: EvalExpression scans for a "(" that begins a
 * token, replaces that group or rand call with its decimal value, and rescans from that token
 * until none is left, then hands the flat text to EvalFlatExpression. Groups and arguments are
 * evaluated by recursion, bounded by a thread-local depth counter. RunCode clears the shared error
 * flag, evaluates, and shows the HP and SP gauges for whatever changed.
 */
#include "flow/expression.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "flow/status_ops.h"
#include "objects/chara.h"
#include "shell/error_box.h"
#include "shell/game_arithmetic.h"
#include "shell/log.h"
#include "shell/string_utils.h"

const char* const g_CodeFunctions[kCodeFunctionCount] = {"rand"};
const char* const g_CodeOperators[kCodeOperatorCount] = {"=", "+", "-", "*", "/", "%"};
// Indexed like g_CodeOperators: "*", "/" and "%" reduce first, then "+" and "-", and "=" last.
const int g_CodePrecedence[kCodeOperatorCount] = {2, 1, 1, 0, 0, 0};
const char* const g_CodeObjects[kCodeObjectCount] = {"my", "tg", "pl", "sys"};
const char* const g_CodeVariables[kCodeVariableCount] = {"C", "S"};
const char* const g_CodeStatusNames[kCodeStatusCount] = {
    "v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "hp", "sp", "mhp",
    "msp", "cid", "z", "mark", "sight", "power", "imp", "def", "impd", "stop", "getsc",
};
const char* const g_CodeSystemNames[kCodeSystemCount] = {"time", "scrlx", "scrly", "score", "life"};

int g_bCodeError = 0;

namespace {

constexpr std::size_t kNone = std::string::npos;
// The deepest nesting a text of 5119 bytes can hold. Texts are never cut, so a longer one could
// otherwise nest deep enough to exhaust the stack.
constexpr int kMaxNesting = 2560;

// Per thread, so evaluations on different threads count their depth separately.
thread_local int t_nNesting = 0;

// Counts the nesting of EvalExpression calls on this thread.
class cNestingLevel {
public:
    cNestingLevel() { ++t_nNesting; }
    // Runs on every return, so a level that fails or ends early still gives its count back.
    ~cNestingLevel() { --t_nNesting; }
    cNestingLevel(const cNestingLevel&) = delete;
    cNestingLevel& operator=(const cNestingLevel&) = delete;
};

// The ")" that closes a "(" whose inside starts at `from`, or kNone.
std::size_t FindPartner(const std::string& s, std::size_t from, std::size_t length)
{
    // level counts the "(" opened since from, and the first ")" met at level 0 is the partner; in
    // "a(b)c)" the inner pair raises and lowers it, and the last ")" returns.
    int level = 0;
    for (std::size_t p = from; p < length; ++p) {
        if (s[p] == '(') {
            ++level;
        } else if (s[p] == ')') {
            if (level == 0) return p;
            --level;
        }
    }
    return kNone;
}

}  // namespace

int CodeAtoi(const char* text)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // The cap keeps long digit runs from overflowing; negated it is exactly INT_MIN, so
        // "-99999999999" gives INT_MIN and "99999999999" gives INT_MAX.
        if (value > 2147483648LL) value = 2147483648LL;  // enough to saturate either way
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int RunCode(const std::string& code, cChara& chara, cStageScreen& screen)
{
    g_bCodeError = 0;
    // Read before evaluating, so each gauge gets the new value minus the old.
    const int hp = chara.Hp();
    const int sp = chara.Sp();
    EvalExpression(code, chara, screen);
    // Assignments made before the error stay written, but no gauge shows them.
    if (g_bCodeError != 0) return 0;
    if (chara.Hp() != hp) chara.ShowHpGauge(WrapSub(chara.Hp(), hp));
    if (chara.Sp() != sp) chara.ShowSpGauge(WrapSub(chara.Sp(), sp));
    return 1;
}

int EvalExpression(const std::string& text, cChara& chara, cStageScreen& screen)
{
    // The guard is made before the check, so depth is tested after the increment.
    const cNestingLevel nesting;
    if (t_nNesting > kMaxNesting) {
        ReportLog("code nested deeper than %d levels", kMaxNesting);
        return CodeFailure();
    }
    std::string s = text;
    std::size_t tokenStart = 0;
    std::size_t g = 0;
    for (;;) {
        // Recomputed on each pass because every rewrite changes the text.
        const std::size_t length = static_cast<std::size_t>(SyncStringLength(s));
        if (g >= length) return EvalFlatExpression(s, chara, screen);
        if (s[g] == ' ') {
            // A space starts a new token; only a "(" at a token start, or right after "rand", is
            // rewritten.
            tokenStart = g + 1;
            ++g;
            continue;
        }
        if (s[g] != '(') {
            ++g;
            continue;
        }
        const std::size_t partner = FindPartner(s, g + 1, length);
        if (partner == kNone) {
            ErrorBoxF("\")\"が見つかりません！");
            return CodeFailure();
        }
        // A group is evaluated on its own and replaced by its value, and scanning resumes at the
        // token start: "(1 + 2) * 3" becomes "3 * 3".
        if (g == tokenStart) {
            // An error inside the group leaves 0 in its place and the flag set.
            const int value = EvalExpression(s.substr(g + 1, partner - g - 1), chara, screen);
            s = s.substr(0, tokenStart) + std::to_string(value) + s.substr(partner + 1);
            g = tokenStart;
            continue;
        }
        // Only a call that begins its token is one: in 2*rand(1,6) the "(" stays, and the
        // token reads as the number 2.
        const std::string name = s.substr(tokenStart, g - tokenStart);
        // Any other name before "(" stays in the text, and the scan moves on.
        if (name != g_CodeFunctions[0]) {
            ++g;
            continue;
        }
        std::vector<int> args;
        std::string arg;
        int level = 0;
        std::size_t close = kNone;
        // Arguments split at "," and ")" at depth 0; an empty one, as in rand(1,,6), is dropped
        // rather than counted.
        for (std::size_t p = g + 1; p < length && close == kNone; ++p) {
            const char c = s[p];
            if ((c == ',' || c == ')') && level == 0) {
                if (!arg.empty()) args.push_back(EvalExpression(arg, chara, screen));
                arg.clear();
                if (c == ')') close = p;
                continue;
            }
            if (c == '(') ++level;
            if (c == ')') --level;
            arg += c;
        }
        if (close == kNone) {
            ErrorBoxF("関数 %s で\")\"が見つかりません！", name.c_str());
            return CodeFailure();
        }
        // Every argument has already been evaluated, with its assignments, before its count is
        // checked.
        if (args.size() != 2) {
            ErrorBoxF("関数 %s の引数が不正です！", name.c_str());
            return CodeFailure();
        }
        // Either order works: rand(6,1) draws like rand(1,6).
        const int lo = (args[0] < args[1]) ? args[0] : args[1];
        const int hi = (args[0] < args[1]) ? args[1] : args[0];
        const int value = RandomOperand(lo, hi);
        s = s.substr(0, tokenStart) + std::to_string(value) + s.substr(close + 1);
        g = tokenStart;
    }
}
