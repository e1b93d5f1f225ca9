#include <gtest/gtest.h>

#include <string>

#include "tests/support/command_run.h"

namespace {

// Compiles the fixture of a three-kind table with one case's macro and extra flags, for syntax
// only.
qbtest::COMMANDRUN CompileKindTableFixture(const std::string& macro, const std::string& flags)
{
    return qbtest::RunCommand(std::string("'") + QB_CXX_COMPILER + "' -std=c++20 -fsyntax-only " + flags + " -I'" +
                              QB_SOURCE_DIR + "' -D" + macro + " '" + QB_SOURCE_DIR +
                              "/tests/shell/fixtures/kind_table_rows.cpp'");
}

}  // namespace

TEST(KindTable, ATableThatLosesDoublesOrEmptiesARowDoesNotCompile)
{
    struct Case { const char* macro; const char* fault; } cases[] = {
        {"WHOLE_TABLE", nullptr},   // the control: the same table with every row compiles
        {"LOSE_A_ROW", "AKindHasNoRow"},
        {"DOUBLE_A_ROW", "AKindHasTwoRows"},
        {"ROW_OUTSIDE_THE_KINDS", "ARowsKindIsOutsideTheTable"},
        {"EMPTY_ROW", "ARowHasNoHandler"},
    };
    // The sanitizer build's checks of null pointers keep a function's address from being
    // compared with null at compile time: the tables must build there too.
    for (const char* flags : {"", "-fsanitize=address,undefined"}) {
        for (const Case& c : cases) {
            const qbtest::COMMANDRUN run = CompileKindTableFixture(c.macro, flags);
            if (!c.fault) {
                EXPECT_EQ(run.status, 0) << c.macro << " " << flags << "\n" << run.output;
                continue;
            }
            EXPECT_NE(run.status, 0) << c.macro << " " << flags;
            EXPECT_NE(run.output.find(c.fault), std::string::npos) << c.macro << " " << flags << "\n" << run.output;
        }
    }
}
