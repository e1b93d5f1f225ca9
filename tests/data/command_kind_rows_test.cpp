#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_run.h"
#include "tests/support/temp_folder.h"

namespace {

// The lines of the data layer's table of command kinds, as the source holds them.
std::vector<std::string> TableSourceLines()
{
    std::ifstream in(std::string(QB_SOURCE_DIR) + "/data/command_info.cpp");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The index of the one line that holds the kind's label, or -1. The source is UTF-8, as u8
// literals are (plain ones are CP932 here).
int LineOfLabel(const std::vector<std::string>& lines, const char* label)
{
    const std::string text(label);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("\"" + text + "\"") != std::string::npos) return static_cast<int>(i);
    return -1;
}

std::string Replaced(std::string line, const std::string& from, const std::string& to)
{
    const std::size_t at = line.find(from);
    if (at != std::string::npos) line.replace(at, from.size(), to);
    return line;
}

}  // namespace

// A row of the table names its kind: rows in another order give each kind its own facts, and a
// row written under another kind, or lost, stops the compile with the fault's name, where a
// table in kind order would build with a kind's facts under its neighbour's.
TEST(CommandKindRows, RowsInAnyOrderKeepTheirFactsAndALostOrDoubledKindDoesNotCompile)
{
    const std::vector<std::string> source = TableSourceLines();
    const int turn = LineOfLabel(source, u8"向き変更");
    const int jump = LineOfLabel(source, u8"ジャンプ");
    ASSERT_GE(turn, 0);
    ASSERT_GE(jump, 0);

    struct Case {
        const char* name;
        void (*change)(std::vector<std::string>& lines, int turn, int jump);
        const char* fault;   // null: it compiles, each kind with its own facts
    } cases[] = {
        {"as written", [](std::vector<std::string>&, int, int) {}, nullptr},
        {"the turn and jump rows exchanged",
         [](std::vector<std::string>& lines, int t, int j) { std::swap(lines[t], lines[j]); }, nullptr},
        {"the jump row written under the turn's kind",
         [](std::vector<std::string>& lines, int, int j) { lines[j] = Replaced(lines[j], "COMMAND_JUMP", "COMMAND_TURN"); },
         "AKindHasTwoRows"},
        {"the turn row lost", [](std::vector<std::string>& lines, int t, int) { lines[t].clear(); }, "AKindHasNoRow"},
    };
    qbtest::cTempFolder folder;
    for (const Case& c : cases) {
        std::vector<std::string> lines = source;
        c.change(lines, turn, jump);
        std::ostringstream text;
        for (const std::string& line : lines) text << line << '\n';
        // The turn takes one parameter (its direction), the jump five.
        text << "static_assert(g_CommandInfo[COMMAND_TURN].count == 1 && g_CommandInfo[COMMAND_JUMP].count == 5);\n";
        folder.WriteFile("command_info.cpp", text.str());
        const qbtest::COMMANDRUN run =
            qbtest::RunCommand(std::string("'") + QB_CXX_COMPILER + "' -std=c++20 -fsyntax-only -I'" + QB_SOURCE_DIR +
                               "' '" + (folder.Path() / "command_info.cpp").string() + "'");
        if (!c.fault) {
            EXPECT_EQ(run.status, 0) << c.name << "\n" << run.output;
            continue;
        }
        EXPECT_NE(run.status, 0) << c.name;
        EXPECT_NE(run.output.find(c.fault), std::string::npos) << c.name << "\n" << run.output;
    }
}
