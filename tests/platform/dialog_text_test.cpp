// The lines a dialog's or box's static text is drawn in: English breaks at spaces, paths after
// their separators, Japanese between characters (but not inside a bracketed note, before
// closing punctuation or after an opening bracket).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialog_internal.h"
#include "platform/video/font_face.h"
#include "tests/support/cp932_printer.h"

namespace {

TEST(DialogText, EnglishBreaksAtSpacesPathsAtSeparatorsAndJapaneseBetweenCharacters)
{
    // The boxes' face: 9 points at 96 dots per inch.
    auto face = plat::cGlyphFace::Open("ＭＳ Ｐゴシック", -12, 0);
    ASSERT_NE(face, nullptr);
    auto width = [&](const char* text) { return face->TextWidth(text, -1); };
    // Each width is that of the first line expected (and a pixel): the next character of the
    // text no longer fits there.
    struct Case { const char* text; const char* fits; std::vector<std::string> lines; } cases[] = {
        {"Running this program now. Restart?", "Running this program", {"Running this program", "now. Restart?"}},
        {"has no CP932 form", "has no CP932 fo", {"has no CP932", "form"}},
        {"Nothing to do", "Nothing t", {"Nothing", "to do"}},
        // The space that does not fit ends the line.
        {"Nothing to do", "Nothing", {"Nothing", "to do"}},
        // A word wider than the line breaks where it must.
        {"Nothing", "Noth", {"Noth", "ing"}},
        {"ゲームを開始します", "ゲームを", {"ゲームを", "開始しま", "す"}},
        {"登録名(3文字まで)", "登録名(3文", {"登録名", "(3文字まで)"}},
        {"     Name", "     Name", {"     Name"}},
        // A path breaks after a separator, never inside a name.
        {"探したファイル：data/stg4/Nothing.stg4_000", "探したファイル：data/stg4/Not",
         {"探したファイル：data/stg4/", "Nothing.stg4_000"}},
        {"data\\stg4\\NAME.stg4", "data\\stg4\\NAME.st", {"data\\stg4\\", "NAME.stg4"}},
        {"指定します：data", "指定します：da", {"指定します：", "data"}},
        // Past a note, the Japanese text breaks as late as it can.
        {"番号（_NNN）を除いた", "番号（_NNN）を除", {"番号（_NNN）を除", "いた"}},
        // Closing punctuation never begins a line.
        {"読み込みます。", "読み込みます", {"読み込みま", "す。"}},
        {"one\ntwo three", "two thre", {"one", "two", "three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(plat::WrapDialogLines(face.get(), c.text, width(c.fits) + 1), c.lines);
    }
}

}  // namespace
