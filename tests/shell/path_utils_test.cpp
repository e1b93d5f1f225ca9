/*
 * Checks the path helpers on the program's backslash paths held in CP932: cutting off the
 * directory, and finding, changing, removing or numbering the extension into a MAX_PATH output.
 * Inside a temporary working folder it then finds the highest numbered file and turns paths
 * relative or absolute. The char-buffer functions and their std::string Str forms are run on the
 * same cases. On a false return GetExtension, InsertNumberSuffix and FindHighestNumberedFile leave
 * the output untouched, while ChangeExtension still copies the name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/os/files.h"
#include "shell/path_utils.h"
#include "tests/support/cp932_printer.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using qbtest::Cp932;

namespace {

// A MAX_PATH buffer holding text, as the program keeps its paths.
struct cPathBuffer {
    // strncpy stops at MAX_PATH - 1 bytes and the zeroed array supplies the terminator, so even an
    // over-long text leaves a terminated buffer.
    explicit cPathBuffer(const char* text) { std::strncpy(chars, text, MAX_PATH - 1); }
    char chars[MAX_PATH] = {};
};

// The program's form of an ASCII Linux path, written out here as the reference.
std::string ProgramForm(const fs::path& native)
{
    std::string text = native.string();
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

}  // namespace

TEST(StripDirectory, CutsAtEitherSeparatorAndKeepsDoubleByteCharactersWhoseSecondByteIsABackslash)
{
    // The name starts after the last slash or backslash that is a separator; a 0x5C byte that is
    // the second half of a double-byte character is not one, so character starts must be tracked
    // from the front. A trailing separator gives an empty name.
    struct Case { const char* path; const char* name; } cases[] = {
        {"bmp\\Title.bmp", "Title.bmp"},
        {"bmp\\表示.bmp", "表示.bmp"},   // second byte of 表 is 0x5C
        {"ソ\\a.bmp", "a.bmp"},
        {"京\\a.bmp", "a.bmp"},          // 京 is 8B 9E: its trail byte is also a lead byte
        {"予能\\表", "表"},
        {"Title.bmp", "Title.bmp"},
        {"表", "表"},
        {"\\root.txt", "root.txt"},
        {"a\\b\\", ""},
        {"data/stg4/Meadow.stg4_001", "Meadow.stg4_001"},   // named on the command line
        {"data\\stg4/Meadow.stg4", "Meadow.stg4"},
        {"data/stg4\\表.stg4", "表.stg4"},
        {"ソ/a", "a"},
    };
    for (const auto& c : cases) {
        // The string_view form returns the name, and the buffer form rewrites the buffer in place;
        // both must agree.
        EXPECT_EQ(Cp932(StripDirectory(std::string_view(c.path))), Cp932(c.name));
        cPathBuffer buffer(c.path);
        StripDirectory(buffer.chars);
        EXPECT_EQ(Cp932(buffer.chars), Cp932(c.name));
    }
}

TEST(ChangeExtension, ReplacesTheTextAfterTheLastDot)
{
    // The last dot anywhere counts, even inside a directory, so dir.d\file becomes dir.x. A null
    // extension drops the dot too, and without a dot the result is false but the name is still
    // copied out.
    struct Case { const char* name; const char* ext; bool ok; const char* out; } cases[] = {
        {"a.b.c", "x", true, "a.b.x"},
        {"abc", "x", false, "abc"},
        {"x.stg4_100", "stg4", true, "x.stg4"},
        {"bgm\\曲.ogg", "mid", true, "bgm\\曲.mid"},
        {"a.txt", nullptr, true, "a"},
        {"dir.d\\file", "x", true, "dir.x"},   // the last dot counts wherever it is
        {"a.", "x", true, "a.x"},
    };
    for (const auto& c : cases) {
        char out[MAX_PATH] = "unchanged";
        EXPECT_EQ(ChangeExtension(out, c.name, c.ext), c.ok) << c.name;
        EXPECT_EQ(Cp932(out), Cp932(c.out));
    }
    // Input and output may be the same buffer.
    cPathBuffer same("stage.stg4_001");
    EXPECT_TRUE(ChangeExtension(same.chars, same.chars, "rkg"));
    EXPECT_STREQ(same.chars, "stage.rkg");
}

TEST(StripExtension, CutsAtTheLastDot)
{
    // Cuts at the last dot, so .hidden becomes empty; without a dot the text stays and the result
    // is false.
    struct Case { const char* path; bool ok; const char* out; } cases[] = {
        {"a.b.c", true, "a.b"},
        {"data\\x.stg4_100", true, "data\\x"},
        {"abc", false, "abc"},
        {".hidden", true, ""},
        {"表.txt", true, "表"},
    };
    for (const auto& c : cases) {
        cPathBuffer buffer(c.path);
        EXPECT_EQ(StripExtension(buffer.chars), c.ok) << c.path;
        EXPECT_EQ(Cp932(buffer.chars), Cp932(c.out));
        std::string text = c.path;
        EXPECT_EQ(StripExtensionStr(text), c.ok) << c.path;
        EXPECT_EQ(Cp932(text), Cp932(c.out));
    }
}

TEST(GetExtension, TakesTheTextAfterTheLastDot)
{
    // A name ending in a dot has an empty extension and still returns true.
    struct Case { const char* name; bool ok; const char* out; } cases[] = {
        {"bgm\\a.ogg", true, "ogg"},
        {"bgm\\a.b.MID", true, "MID"},
        {"a.", true, ""},
        {"noext", false, "unchanged"},
    };
    for (const auto& c : cases) {
        char out[MAX_PATH] = "unchanged";
        EXPECT_EQ(GetExtension(out, c.name), c.ok) << c.name;
        EXPECT_STREQ(out, c.out);
    }
}

TEST(InsertNumberSuffix, PutsTwoDigitsBeforeTheExtension)
{
    // The two numbers become one digit each after an underscore before the last dot: 0 and 8 give
    // _08, and in 表.a.b the suffix lands before .b.
    struct Case { const char* name; int a; int b; bool ok; const char* out; } cases[] = {
        {"x.ext", 1, 2, true, "x_12.ext"},
        {"user_data\\rpl4\\stage.rpl4", 0, 8, true, "user_data\\rpl4\\stage_08.rpl4"},
        {"表.a.b", 8, 8, true, "表.a_88.b"},
        {"abc", 1, 2, false, "unchanged"},
    };
    for (const auto& c : cases) {
        char out[MAX_PATH] = "unchanged";
        EXPECT_EQ(InsertNumberSuffix(out, c.name, c.a, c.b), c.ok) << c.name;
        EXPECT_EQ(Cp932(out), Cp932(c.out));
    }
}

TEST(PathUtilities, RefuseResultsLongerThanAPathBuffer)
{
    // longName is MAX_PATH - 1 characters, the most a buffer holds with its terminator: .stg4 for
    // .b, or a three-character suffix, adds 3 and is refused with out untouched, while .c keeps
    // the length and fits.
    const std::string longName = std::string(MAX_PATH - 3, 'a') + ".b";
    char out[MAX_PATH] = "unchanged";
    EXPECT_FALSE(ChangeExtension(out, longName.c_str(), "stg4"));
    EXPECT_FALSE(InsertNumberSuffix(out, longName.c_str(), 1, 2));
    EXPECT_STREQ(out, "unchanged");
    EXPECT_TRUE(ChangeExtension(out, longName.c_str(), "c"));
    EXPECT_EQ(std::string(out), longName.substr(0, longName.size() - 1) + "c");
}

class cPathFilesTest : public testing::Test {
protected:
    // Relative names in the tests below resolve against this temporary folder, made the working
    // folder for each test.
    void SetUp() override { m_Folder.ChangeInto(); }
    qbtest::cTempFolder m_Folder;
};

TEST_F(cPathFilesTest, FindHighestNumberedFileTakesTheHighestSuffix)
{
    m_Folder.WriteFile("stg/x.stg4_001", "1");
    m_Folder.WriteFile("stg/x.stg4_100", "100");
    m_Folder.WriteFile("stg/x.stg4_abc", "");
    m_Folder.WriteFile(u8"stg/表.stg4_007", "7");
    // The name's extension is replaced by ext and the highest numeric suffix on disk is chosen:
    // _100 beats _001 and _abc does not win. Matching ignores case, but the result keeps the
    // name's own stem and the given ext; no dot, or no matching file, gives false.
    struct Case { const char* name; const char* ext; bool ok; const char* out; } cases[] = {
        {"stg\\x.stg4_001", "stg4", true, "stg\\x.stg4_100"},
        {"stg\\x.stg4", "stg4", true, "stg\\x.stg4_100"},
        {"stg\\x.dat", "stg4", true, "stg\\x.stg4_100"},
        {"STG\\X.STG4", "stg4", true, "STG\\X.stg4_100"},
        {"stg\\表", "stg4", false, "unchanged"},       // no dot: the name stays "stg\表"
        {"stg\\表.x", "stg4", true, "stg\\表.stg4_007"},
        {"stg\\y.stg4", "stg4", false, "unchanged"},
    };
    for (const auto& c : cases) {
        char out[MAX_PATH] = "unchanged";
        EXPECT_EQ(FindHighestNumberedFile(out, c.name, c.ext), c.ok) << c.name;
        EXPECT_EQ(Cp932(out), Cp932(c.out));
    }
    std::string stage = "stg\\x";
    // The Str form reads its name from the same string it writes to.
    EXPECT_FALSE(FindHighestNumberedFileStr(stage, stage.c_str(), "stg4"));
    EXPECT_EQ(stage, "stg\\x");
    stage = "stg\\x.stg4";
    EXPECT_TRUE(FindHighestNumberedFileStr(stage, stage.c_str(), "stg4"));
    EXPECT_EQ(stage, "stg\\x.stg4_100");
}

TEST_F(cPathFilesTest, MakeRelativePathStepsFromTheWorkingFolder)
{
    const std::string here = ProgramForm(m_Folder.Path());
    const std::string parent = ProgramForm(m_Folder.Path().parent_path());
    // A path under the working folder gains a leading .\, one under its parent steps up with ..\,
    // and a relative path comes back as it is with true.
    struct Case { std::string path; const char* relative; } cases[] = {
        {here + "\\a.stg4_100", ".\\a.stg4_100"},
        {here + "\\data\\stg4\\表.stg4_000", ".\\data\\stg4\\表.stg4_000"},
        {parent + "\\other\\b.txt", "..\\other\\b.txt"},
        {"data\\x", "data\\x"},   // already relative
    };
    for (const auto& c : cases) {
        cPathBuffer buffer(c.path.c_str());
        EXPECT_TRUE(MakeRelativePath(buffer.chars)) << c.path;
        EXPECT_EQ(Cp932(buffer.chars), Cp932(c.relative));
        std::string text = c.path;
        EXPECT_TRUE(MakeRelativePathStr(text)) << c.path;
        EXPECT_EQ(Cp932(text), Cp932(c.relative));
    }
    // One backslash plus MAX_PATH letters is more than a buffer holds, so even the string form
    // refuses it.
    std::string tooLong = "\\" + std::string(MAX_PATH, 'a');
    EXPECT_FALSE(MakeRelativePathStr(tooLong));
}

TEST_F(cPathFilesTest, MakeAbsolutePathResolvesAgainstTheWorkingFolder)
{
    const std::string here = ProgramForm(m_Folder.Path());
    // Relative paths are joined to the working folder with . and .. resolved; a path starting with
    // a backslash is kept.
    struct Case { const char* path; std::string absolute; } cases[] = {
        {"Report_Game.txt", here + "\\Report_Game.txt"},
        {"default\\", here + "\\default\\"},   // the trailing backslash stays
        {".\\data\\..\\bmp\\表.bmp", here + "\\bmp\\表.bmp"},
        {"\\abs\\x", "\\abs\\x"},
    };
    for (const auto& c : cases) {
        cPathBuffer buffer(c.path);
        EXPECT_TRUE(MakeAbsolutePath(buffer.chars)) << c.path;
        EXPECT_EQ(Cp932(buffer.chars), Cp932(c.absolute));
    }
}

TEST_F(cPathFilesTest, PathsStayAsTheyWereWhenTheWorkingFolderHasNoCp932Form)
{
    // This folder has no CP932 form, so both conversions return false and leave the text as it
    // was.
    fs::create_directory(m_Folder.Path() / u8"é");
    fs::current_path(m_Folder.Path() / u8"é");
    cPathBuffer absolute("\\x\\a.txt");
    EXPECT_FALSE(MakeRelativePath(absolute.chars));
    EXPECT_STREQ(absolute.chars, "\\x\\a.txt");
    cPathBuffer relative("a.txt");
    EXPECT_FALSE(MakeAbsolutePath(relative.chars));
    EXPECT_STREQ(relative.chars, "a.txt");
    // The working folder is process-wide; stepping back out keeps later tests from starting inside
    // it.
    fs::current_path(m_Folder.Path());
}
