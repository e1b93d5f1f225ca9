/*
 * Checks the harness script reader. Parse takes the whole script text. On failure it returns false
 * and fills the error with the bad line's number; on success the accessors report what each
 * command set. Keys and dumps are looked up by frame through KeysFrom and DumpsAt. Box and dialog
 * answers queue and are used up one at a time by TakeBoxAnswer and TakeDialogAnswer. The last test
 * links the reader to MessageBoxA through SetActiveHarness with shown boxes off.
 */
#include "platform/harness/harness_script.h"

#include <gtest/gtest.h>

#include "platform/input/keyboard.h"
#include "platform/os/message_box.h"

namespace {

TEST(HarnessScript, ReadsEveryCommandOfTheFormat)
{
    plat::cHarnessScript script;
    std::string error;
    // The text has a full-line comment, a trailing comment, a blank line and a CRLF ending, which
    // Parse must skip or trim. Two dump lines at frame 60 add to one list rather than replace each
    // other.
    ASSERT_TRUE(script.Parse("# a test run\n"
                             "clock virtual\n"
                             "eclog on   # trace\n"
                             "\n"
                             "keys 10 RIGHT z 0x1B\n"
                             "keys 30\n"
                             "close 120\r\n"
                             "dump 60 shot60.png\n"
                             "dump 60 again.png\n"
                             "midi events.txt\n",
                             error))
        << error;
    EXPECT_TRUE(script.VirtualClock());
    ASSERT_TRUE(script.EcLog().has_value());
    EXPECT_TRUE(*script.EcLog());
    EXPECT_EQ(script.CloseFrame(), 120);

    // Each key goes through HarnessKeyFromName, so z becomes 'Z' and 0x1B becomes VK_ESCAPE. A
    // keys line with no names still registers its frame, so KeysFrom(30) gives an empty list, not
    // null. A frame no line named, such as 11, gives null.
    ASSERT_NE(script.KeysFrom(10), nullptr);
    EXPECT_EQ(*script.KeysFrom(10), (std::vector<int>{VK_RIGHT, 'Z', VK_ESCAPE}));
    ASSERT_NE(script.KeysFrom(30), nullptr);
    EXPECT_TRUE(script.KeysFrom(30)->empty());
    EXPECT_EQ(script.KeysFrom(11), nullptr);

    EXPECT_EQ(script.DumpsAt(60), (std::vector<std::string>{"shot60.png", "again.png"}));
    EXPECT_TRUE(script.DumpsAt(61).empty());
    EXPECT_EQ(script.MidiFile(), "events.txt");
}

TEST(HarnessScript, AnEmptyScriptChangesNothing)
{
    plat::cHarnessScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("", error));
    EXPECT_FALSE(script.VirtualClock());
    EXPECT_FALSE(script.EcLog().has_value());
    EXPECT_EQ(script.CloseFrame(), 0);
    EXPECT_EQ(script.MidiFile(), "");
    EXPECT_EQ(script.TakeBoxAnswer(), 0);
}

TEST(HarnessScript, RefusesABadLineAndNamesIt)
{
    struct Case { const char* text; const char* lineNumber; } cases[] = {
        {"jump 3\n", "line 1"},
        {"close 120\nclose\n", "line 2"},
        {"close 0\n", "line 1"},
        {"close -4\n", "line 1"},
        {"close 12x\n", "line 1"},
        {"keys\n", "line 1"},
        {"keys 5 NOSUCHKEY\n", "line 1"},
        {"box maybe\n", "line 1"},
        {"clock real\n", "line 1"},
        {"eclog yes\n", "line 1"},
        {"\n\ndump 4\n", "line 3"},
        {"midi\n", "line 1"},
        {"clock virtual\nmidi a.txt b.txt\n", "line 2"},
    };
    for (const auto& c : cases) {
        plat::cHarnessScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.lineNumber), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(HarnessScript, AFailedReadKeepsThePreviousScript)
{
    plat::cHarnessScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("close 7\nbox yes\n", error));
    // The first line of this text is valid, yet close stays 7 afterwards: Parse applies nothing
    // unless every line reads.
    EXPECT_FALSE(script.Parse("close 9\nnonsense\n", error));
    EXPECT_EQ(script.CloseFrame(), 7);
    EXPECT_EQ(script.TakeBoxAnswer(), IDYES);
}

TEST(HarnessScript, KeyNamesAndNumbers)
{
    // Names match in any case. Numbers, decimal or hex, must be below 0x100. F13, an empty name
    // and an unknown name such as AB all give 0.
    struct Case { const char* name; int key; } cases[] = {
        {"A", 'A'}, {"a", 'A'}, {"7", '7'}, {"F1", 0x70}, {"f12", 0x7B}, {"F13", 0},
        {"LEFT", VK_LEFT}, {"up", VK_UP}, {"ESC", VK_ESCAPE}, {"ENTER", VK_RETURN},
        {"SPACE", VK_SPACE}, {"0x25", VK_LEFT}, {"65", 'A'}, {"0x100", 0}, {"", 0}, {"AB", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::HarnessKeyFromName(c.name), c.key) << c.name;
}

TEST(HarnessScript, AnswersAreTakenInScriptOrder)
{
    plat::cHarnessScript script;
    std::string error;
    // Box and dialog answers go into separate queues, each kept in script order, and box words
    // match in any case. Dialog text is trimmed at both ends but keeps its inner spaces, and a
    // bare dialog queues an empty answer.
    ASSERT_TRUE(script.Parse("box no\ndialog  ABC  def \nbox YES\nbox ok\ndialog\n", error)) << error;
    EXPECT_EQ(script.TakeBoxAnswer(), IDNO);
    EXPECT_EQ(script.TakeBoxAnswer(), IDYES);
    EXPECT_EQ(script.TakeBoxAnswer(), IDOK);
    // An empty box queue gives 0, the value for no answer.
    EXPECT_EQ(script.TakeBoxAnswer(), 0);
    std::string answer;
    ASSERT_TRUE(script.TakeDialogAnswer(answer));
    EXPECT_EQ(answer, "ABC  def");
    ASSERT_TRUE(script.TakeDialogAnswer(answer));
    EXPECT_EQ(answer, "");
    EXPECT_FALSE(script.TakeDialogAnswer(answer));
}

TEST(HarnessScript, TheActiveScriptAnswersBoxesThatCannotBeShown)
{
    // With boxes not shown, MessageBoxA takes its answers from the active harness. The harness is
    // cleared at the end so that later tests do not read this script.
    plat::SetBoxesShown(false);
    plat::cHarnessScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("box yes\nbox no\n", error));
    plat::SetActiveHarness(&script);
    EXPECT_EQ(MessageBoxA(nullptr, "question", "caption", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "question", "caption", MB_YESNO), IDNO);
    // Answers used up: the box takes its default.
    EXPECT_EQ(MessageBoxA(nullptr, "question", "caption", MB_YESNO), IDNO);
    plat::SetActiveHarness(nullptr);
}

}  // namespace
