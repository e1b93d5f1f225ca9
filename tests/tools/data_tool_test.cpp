// quillbramwood-data run as a program: round trips, listings and its failures.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/data/database_fixtures.h"
#include "tests/data/player_file_builders.h"
#include "tests/data/replay_file_builder.h"
#include "tests/data/stage_file_builder.h"
#include "tests/data/system_file_builder.h"
#include "tests/data/template_file_builder.h"
#include "tests/support/byte_builder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/temporaries.h"
#include "tests/support/whole_file.h"

namespace fs = std::filesystem;
using qbtest::BuildSystemFile;

namespace {

fs::path ToolPath()
{
    return QB_DATA_TOOL;
}

// Wraps text in single quotes for the POSIX shell that std::system starts, so spaces and non-ASCII
// paths reach the tool as one argument each. An embedded quote becomes '\'' (close, escaped quote,
// reopen), so it's turns into 'it'\''s'.
std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The outcome of one tool run. status stays -1 unless the tool exited normally. out and err hold
// the whole standard output and standard error.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

class DataTool : public testing::Test {
protected:
    // Runs the tool once through the shell and returns its exit status and both streams. Each run
    // overwrites the same stdout and stderr files in the temporary folder, so a result must be
    // read from the returned ToolRun before the next call.
    ToolRun Run(const std::vector<std::string>& args)
    {
        std::string command = Quote(ToolPath().string());
        for (const std::string& arg : args) command += " " + Quote(arg);
        // Standard input comes from /dev/null, so a tool that tried to read input would see end of
        // file instead of waiting forever.
        command += " >" + Quote(Path("stdout")) + " 2>" + Quote(Path("stderr")) + " </dev/null";
        const int raw = std::system(command.c_str());
        ToolRun run;
        // A death by signal, or a wait status that is not a normal exit, gives -1, which can never
        // match the expected 0, 1 or 2.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = m_Folder.ReadFile("stdout");
        run.err = m_Folder.ReadFile("stderr");
        return run;
    }
    std::string Path(const std::string& relative) const { return (m_Folder.Path() / relative).string(); }

    // A game folder whose BGM database holds count entries and the other nine their entry 0
    // alone (a list without it is damaged).
    std::string MakeGame(const std::string& name, std::uint32_t count)
    {
        // The names are indexed by database number and the loop stops at DATABASE_BGM, so this
        // order must follow the database numbering up to the BGM file, as kDatabaseKinds does.
        const char* const files[] = {"AnimeSet", "Anime", "Bmp_CharaExc", "SwordType", "Effect",
                                     "CharaEffect", "ScrEffect", "Picture", "Sound"};
        for (int file = 0; file < DATABASE_BGM; ++file)
            m_Folder.WriteFile(name + "/data/database/" + files[file] + ".dat", qbtest::DistinctDatabaseFile(file, 1));
        qbtest::cByteBuilder bgm;
        // Writes version 692, then the entry count, then two zero 32-bit values per entry. For
        // count 20 that is 8 + 20 × 8 = 168 bytes.
        bgm.U32(692).U32(count);
        for (std::uint32_t i = 0; i < count; ++i) bgm.I32(0).I32(0);
        m_Folder.WriteFile(name + "/data/database/Bgm.dat", bgm.Str());
        return Path(name);
    }

    // Holds every input, output, game folder and captured stream of one test, and goes away with
    // the fixture.
    qbtest::cTempFolder m_Folder;
};

// Counts only newline characters, so a last line without its '\n' is not counted. A check for
// exactly one line therefore also requires that trailing newline.
int CountLines(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST_F(DataTool, ARoundTripOfACurrentFileIsByteIdentical)
{
    // A missing tool build fails here with its path, instead of showing up as odd statuses in
    // every later check.
    ASSERT_TRUE(fs::exists(ToolPath())) << ToolPath();
    const std::string file = BuildSystemFile(qbtest::DistinctSystemValues(), 692).bytes;
    // The input folder and file names are non-ASCII, so quoting and path handling are exercised
    // along with the round trip.
    m_Folder.WriteFile(u8"入力/システム.dat", file);
    const ToolRun run = Run({"roundtrip", "system", Path(u8"入力/システム.dat"), Path("out.dat"), "--game", MakeGame("game", 20)});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(m_Folder.ReadFile("out.dat"), file);
    // Writing the output must leave no save temporaries anywhere under the folder.
    EXPECT_TRUE(qbtest::SaveTemporariesUnder(m_Folder.Path()).empty());
}

TEST_F(DataTool, OlderFilesAreWrittenAtTheCurrentVersion)
{
    m_Folder.WriteFile("old.dat", BuildSystemFile(qbtest::DistinctSystemValues(), 691).bytes);
    // Here --game comes before the positional arguments, while the first test puts it after them,
    // so option order is free.
    const ToolRun run = Run({"roundtrip", "system", "--game", MakeGame("game", 20), Path("old.dat"), Path("new.dat")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(m_Folder.ReadFile("new.dat"), BuildSystemFile(qbtest::DistinctSystemValues(), 692).bytes);
}

TEST_F(DataTool, ScreenBgmIsCheckedAgainstTheGamesBgmDatabaseOrTheDefaultList)
{
    qbtest::SystemFileValues values = qbtest::DistinctSystemValues();
    m_Folder.WriteFile("in.dat", BuildSystemFile(values, 692).bytes);
    // The values' screen BGM is 11, 12, 13, 14, and each entry must be below the list's count or
    // it is written as 0. With no game, the default list has 2 entries, so all four become 0. With
    // 13 records, 13 and 14 drop to 0. With 15 records, all four stay.
    struct Case { bool game; std::uint32_t records; std::vector<std::int32_t> bgm; } cases[] = {
        {false, 0, {0, 0, 0, 0}},          // the default list has 2 entries
        {true, 13, {11, 12, 0, 0}},
        {true, 15, {11, 12, 13, 14}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"roundtrip", "system", Path("in.dat"), Path("out.dat")};
        if (c.game) {
            args.push_back("--game");
            // Each case gets its own game folder, named by its record count, so no case reads an
            // earlier case's Bgm.dat.
            args.push_back(MakeGame("game" + std::to_string(c.records), c.records));
        }
        const ToolRun run = Run(args);
        ASSERT_EQ(run.status, 0) << run.err;
        qbtest::SystemFileValues expected = values;
        expected.m_ScreenBgm = c.bgm;
        EXPECT_EQ(m_Folder.ReadFile("out.dat"), BuildSystemFile(expected, 692).bytes) << c.records;
    }
}

TEST_F(DataTool, ADamagedFileFailsWithOneLineAndNoOutput)
{
    const std::string file = BuildSystemFile(qbtest::DistinctSystemValues(), 692).bytes;
    // Half the file is cut away, so reading must fail before the last value.
    m_Folder.WriteFile("short.dat", file.substr(0, file.size() / 2));
    m_Folder.WriteFile("kept.dat", "what was there");
    // One output is absent and one already holds text. A failed read must neither create the first
    // nor touch the second.
    for (const char* out : {"none.dat", "kept.dat"}) {
        const ToolRun run = Run({"roundtrip", "system", Path("short.dat"), Path(out)});
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(CountLines(run.err), 1) << run.err;
        // rfind with position 0 only matches at the start, so this checks that the line begins
        // with the tool's name.
        EXPECT_EQ(run.err.rfind("quillbramwood-data: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("short.dat"), std::string::npos) << run.err;
        EXPECT_TRUE(qbtest::SaveTemporariesUnder(m_Folder.Path()).empty());
    }
    EXPECT_FALSE(m_Folder.Exists("none.dat"));
    EXPECT_EQ(m_Folder.ReadFile("kept.dat"), "what was there");

    const ToolRun dump = Run({"dump", "system", Path("short.dat")});
    EXPECT_NE(dump.status, 0);
    // A failing dump prints nothing on standard output, not even the fields read before the
    // damage.
    EXPECT_EQ(dump.out, "");
    EXPECT_EQ(CountLines(dump.err), 1) << dump.err;
}

TEST_F(DataTool, BytesAfterTheLastValueAreLeftOutAndNamedOnStandardError)
{
    const std::string file = BuildSystemFile(qbtest::DistinctSystemValues(), 692).bytes;
    m_Folder.WriteFile("plain.dat", file);
    // Sixteen extra bytes follow the last value. The round trip must still succeed, give the same
    // output as the plain file, and report the count on one line.
    m_Folder.WriteFile("longer.dat", file + std::string(16, '\xA5'));
    const std::string game = MakeGame("game", 20);
    const ToolRun plain = Run({"roundtrip", "system", Path("plain.dat"), Path("plain.out"), "--game", game});
    const ToolRun longer = Run({"roundtrip", "system", Path("longer.dat"), Path("longer.out"), "--game", game});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(longer.status, 0) << longer.err;
    // Only the longer file earns the warning; a file that ends exactly at its last value runs
    // silently.
    EXPECT_EQ(plain.err, "");
    EXPECT_EQ(m_Folder.ReadFile("longer.out"), m_Folder.ReadFile("plain.out"));
    EXPECT_EQ(CountLines(longer.err), 1) << longer.err;
    EXPECT_NE(longer.err.find("longer.dat: 16 bytes after the last value"), std::string::npos) << longer.err;
}

TEST_F(DataTool, DumpPrintsEveryFieldOnALineOfItsOwn)
{
    m_Folder.WriteFile("in.dat", BuildSystemFile(qbtest::DistinctSystemValues(), 692).bytes);
    const ToolRun run = Run({"dump", "system", Path("in.dat"), "--game", MakeGame("game", 20)});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line : {u8"m_strTitle = \"ゲーム題名 Title\"", "m_nExtraLifeScore = 1001", "m_byTransB = 163",
                             "m_CarryFlags.count = 25", "m_CarryFlags[24] = 56", u8"m_StatusItems[4].m_strLabel = \"状態4\"",
                             "m_ModeResults[3].m_ValueFlags[4] = 101", u8"m_Texts[27] = \"文27\"",
                             u8"m_SoundFiles[16] = \"wave\\\\音16.wav\"", "m_ScreenBgm[3] = 14",
                             u8"m_BootOptions[9].m_strValue = \"値9\"", "m_nAutoDepthDD = 1038"}) {
        EXPECT_NE(run.out.find(std::string(line) + "\n"), std::string::npos) << line;
    }
    std::istringstream lines(run.out);
    // Each line is a field path of members and indexes, optionally ending in .count, then " = "
    // and either an integer or a quoted string. Any other line fails the match.
    const std::regex field(R"(^m_\w+(\[\d+\](\.m_\w+)*)*(\.count)? = (-?\d+|".*")$)");
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) EXPECT_TRUE(std::regex_match(line, field)) << line;
    // The 41 scalars and the title, the lengths of the 15 lists and of the 4 value-flag lists,
    // and the elements.
    const int elements = 25 + 25 + 5 * 7 + 7 * 2 + 4 * 2 + 6 * 2 + 4 + 4 + 4 + 4 * (1 + 5) + 17 + 4 + 4 + 28 + 10 * 4;
    // The element sum is 248, so the dump must print 42 + 15 + 4 + 248 = 309 lines in all.
    EXPECT_EQ(count, 42 + 15 + 4 + elements);
}

// The listing the hand-kept dump of the System record printed for this file, member by
// member in declaration order; the dump built from the record's tables prints it unchanged.
TEST_F(DataTool, TheSystemDumpPrintsWhatTheHandKeptListPrinted)
{
    m_Folder.WriteFile("in.dat", BuildSystemFile(qbtest::DistinctSystemValues(), 692).bytes);
    const ToolRun run = Run({"dump", "system", Path("in.dat"), "--game", MakeGame("game", 20)});
    ASSERT_EQ(run.status, 0) << run.err;
    // The expected listing is kept as a text file in the tools' test data.
    const std::string expected = qbtest::ReadWholeFile(fs::path(QB_TOOLS_TEST_DATA) / "system_dump_expected.txt");
    // An empty expected text would let an empty dump pass, so it is refused before the comparison.
    ASSERT_FALSE(expected.empty()) << QB_TOOLS_TEST_DATA;
    EXPECT_EQ(run.out, expected);
}

TEST_F(DataTool, UsageErrorsAndMissingGameDataAreReported)
{
    m_Folder.WriteFile("in.dat", BuildSystemFile(qbtest::DefaultSystemValues(), 692).bytes);
    // Status 2 is used for wrong or incomplete arguments, and status 1 for inputs, game folders or
    // outputs that cannot be read or made.
    struct Case { std::vector<std::string> args; int status; } cases[] = {
        {{}, 2},
        {{"convert", "system", Path("in.dat")}, 2},
        {{"dump", "nosuchkind", Path("in.dat")}, 2},
        {{"roundtrip", "system", Path("in.dat")}, 2},
        {{"dump", "system", Path("in.dat"), "--game"}, 2},
        {{"dump", "system", Path("missing.dat")}, 1},
        {{"dump", "system", Path("in.dat"), "--game", Path("no-game")}, 1},
        {{"dump", "system", Path("in.dat"), "--game", Path("in.dat")}, 1},
        {{"dump", "system", Path("no-game")}, 1},                                   // IN is a folder
        {{"roundtrip", "system", Path("in.dat"), Path("missing/out.dat")}, 1},      // OUT cannot be made
        {{"roundtrip", "system", Path("in.dat"), Path("no-game")}, 1},              // a folder stands there
        {{"roundtrip", "window", Path("in.dat"), Path("out.dat")}, 1},              // not a Window.dat
    };
    // The empty folder serves three cases: as a game without data, as an input that is a folder,
    // and as an output path a folder already occupies.
    fs::create_directories(m_Folder.Path() / "no-game");
    for (const Case& c : cases) {
        const ToolRun run = Run(c.args);
        EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.args);
        EXPECT_GE(CountLines(run.err), 1);
        // No failing case may print anything on standard output.
        EXPECT_EQ(run.out, "");
    }
    // Failed runs create no folders and leave no output file. The folder standing at an output
    // path must survive as a folder.
    EXPECT_FALSE(m_Folder.Exists("missing"));
    EXPECT_FALSE(m_Folder.Exists("out.dat"));
    EXPECT_TRUE(fs::is_directory(m_Folder.Path() / "no-game"));
}

namespace {

// The database kinds of the tool by DATABASEFILE.
const char* const kDatabaseKinds[] = {"animeset", "anime", "bmpcharaexc", "swordtype", "effect",
                                      "charaeffect", "screffect", "picture", "sound", "bgm"};

// A database image as start-up leaves it: entry 0 of the chara and screen effects has kind 0.
// That kind is the first block of the first body, after the version, the entry count and the
// block count.
std::string AsStartUpReadsIt(int file, std::string image)
{
    // Version, entry count and block count take 4 bytes each, so bytes 12 to 15 are entry 0's
    // kind. They become four zero bytes for the chara and screen effect files alone.
    if (file == DATABASE_CHARAEFFECT || file == DATABASE_SCREFFECT) image.replace(12, 4, std::string(4, '\0'));
    return image;
}

}  // namespace

TEST_F(DataTool, EveryDatabaseFileWithDistinctValuesRoundTripsByteIdentical)
{
    // A game with 3 BGM entries, matching the 3 entries of each distinct database, so both runs
    // can expect the same bytes.
    const std::string game = MakeGame("game", 3);
    for (int file = 0; file < DATABASE_FILES; ++file) {
        const std::string image = qbtest::DistinctDatabaseFile(file, 3);
        m_Folder.WriteFile("in.dat", image);
        for (bool withGame : {false, true}) {
            std::vector<std::string> args = {"roundtrip", kDatabaseKinds[file], Path("in.dat"), Path("out.dat")};
            if (withGame) args.insert(args.end(), {"--game", game});
            const ToolRun run = Run(args);
            ASSERT_EQ(run.status, 0) << kDatabaseKinds[file] << run.err;
            // Output must match the input byte for byte, except that entry 0 of the two effect
            // databases reads with kind 0.
            EXPECT_EQ(m_Folder.ReadFile("out.dat"), AsStartUpReadsIt(file, image)) << kDatabaseKinds[file];
        }
        // An older file is written at the current version, with what the upgrade gives.
        m_Folder.WriteFile("old.dat", qbtest::DistinctDatabaseFile(file, 3, 150));
        // Version 150 input; its output must carry the current version and be a fixed point.
        ASSERT_EQ(Run({"roundtrip", kDatabaseKinds[file], Path("old.dat"), Path("new.dat")}).status, 0);
        const std::string current = m_Folder.ReadFile("new.dat");
        // The first four bytes are the little-endian version, 0x02B4, that is 692.
        EXPECT_EQ(current.substr(0, 4), std::string("\xB4\x02\0\0", 4)) << kDatabaseKinds[file];
        ASSERT_EQ(Run({"roundtrip", kDatabaseKinds[file], Path("new.dat"), Path("again.dat")}).status, 0);
        // A second round trip of the upgraded file changes nothing, so the upgrade's output is
        // itself a current, stable file.
        EXPECT_EQ(m_Folder.ReadFile("again.dat"), current) << kDatabaseKinds[file];
    }
}

TEST_F(DataTool, NewWritesTheDefaultListOfEachDatabase)
{
    using qbtest::cDatabaseFileBuilder;
    qbtest::AnimeSetValues set{"", 4, 8, 0, {}};
    // Each of the four slots has an empty flag set and a single frame entry.
    for (const char* name : {"立ち", "立ち移動", "飛行", "飛行移動"}) set.slots.push_back({name, 0, 1, 0, {{0, 1, 0}}});
    qbtest::SwordFrameValues swordFrame;
    swordFrame.v[2] = 1;  // flip x
    swordFrame.v[9] = 1;  // duration
    // Builds a file of two entries by adding the same entry twice. The first parameter is not
    // used, and every call passes 0.
    auto twice = [](std::uint32_t, auto add) {
        cDatabaseFileBuilder b(692, 2);
        add(b);
        add(b);
        return b.Str();
    };
    // Indexed by database number, in the same order as kDatabaseKinds.
    const std::string expected[] = {
        cDatabaseFileBuilder(692, 1).AnimeSet(set).Str(),
        cDatabaseFileBuilder(692, 2).Anime({"なし", 0, 1, 0, {{0, 1, 0}}}).Anime({"アクションA", 0, 1, 0, {{0, 1, 0}}}).Str(),
        twice(0, [](cDatabaseFileBuilder& b) { b.BmpCharaExc({"", 0, "", 0, 0}); }),
        cDatabaseFileBuilder(692, 1).SwordType({"", 0, "", "", {swordFrame}}).Str(),
        twice(0, [](cDatabaseFileBuilder& b) { b.Effect({"", 0, "", 32, 32, 0, {}}); }),
        twice(0, [](cDatabaseFileBuilder& b) { b.EffectKind({"", 0, {}}); }),
        twice(0, [](cDatabaseFileBuilder& b) { b.EffectKind({"", 0, {}}); }),
        twice(0, [](cDatabaseFileBuilder& b) { b.FileEntry({"", 0, ""}); }),
        twice(0, [](cDatabaseFileBuilder& b) { b.FileEntry({"", 0, ""}); }),
        twice(0, [](cDatabaseFileBuilder& b) { b.FileEntry({"", 0, ""}); }),
    };
    for (int file = 0; file < DATABASE_FILES; ++file) {
        const ToolRun run = Run({"new", kDatabaseKinds[file], Path(u8"新/既定.dat")});
        // The first run must fail with status 1, because the output's folder does not exist yet.
        EXPECT_EQ(run.status, 1) << kDatabaseKinds[file];  // the folder does not exist
        fs::create_directories(m_Folder.Path() / u8"新");
        const ToolRun made = Run({"new", kDatabaseKinds[file], Path(u8"新/既定.dat")});
        ASSERT_EQ(made.status, 0) << kDatabaseKinds[file] << made.err;
        EXPECT_EQ(m_Folder.ReadFile(u8"新/既定.dat"), expected[file]) << kDatabaseKinds[file];
        // The folder is removed again so that the next kind's first run also meets a missing
        // folder.
        fs::remove_all(m_Folder.Path() / u8"新");
    }
    // Only what the runtime makes when the file is missing (and a new System data).
    EXPECT_EQ(Run({"new", "window", Path("window.dat")}).status, 2);
    EXPECT_EQ(Run({"new", "bgm"}).status, 2);
    EXPECT_FALSE(m_Folder.Exists("window.dat"));
}

TEST_F(DataTool, NewSystemWritesANewSystemDataThatTheRuntimeReadsWithItsDefaults)
{
    const ToolRun made = Run({"new", "system", Path(u8"新/System.dat")});
    EXPECT_EQ(made.status, 1) << "the folder does not exist";
    fs::create_directories(m_Folder.Path() / u8"新");
    const ToolRun run = Run({"new", "system", Path(u8"新/System.dat")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The new file must match the builder's default System values at the current version.
    EXPECT_EQ(m_Folder.ReadFile(u8"新/System.dat"), BuildSystemFile(qbtest::DefaultSystemValues(), 692).bytes);
    // The options' rows are named for what they edit.
    const ToolRun dump = Run({"dump", "system", Path(u8"新/System.dat")});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find(u8"m_OptionMenu[0].m_strLabel = \"ウインドウの色\""), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find(u8"m_OptionMenu[5].m_strLabel = \"もどる\""), std::string::npos) << dump.out;
}

TEST_F(DataTool, DatabaseDumpsListEveryEntryAndADamagedFileFails)
{
    m_Folder.WriteFile("in.dat", qbtest::DistinctDatabaseFile(DATABASE_SWORDTYPE, 2));
    const ToolRun run = Run({"dump", "swordtype", Path("in.dat")});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line : {"m_SwordTypes.count = 2", u8"m_SwordTypes[0].m_strName = \"剣1000\"",
                             "m_SwordTypes[0].m_nReserved = 1001", "m_SwordTypes[1].m_Frames.count = 2",
                             "m_SwordTypes[1].m_Frames[1].m_nDuration = 1047"}) {
        EXPECT_NE(run.out.find(std::string(line) + "\n"), std::string::npos) << line;
    }
    // One line for the list count, then each of the two sword types prints 5 lines plus 10 for
    // each of its 2 frames: 1 + 2 × (5 + 2 × 10) = 51.
    EXPECT_EQ(CountLines(run.out), 1 + 2 * (5 + 2 * 10));

    std::string damaged = qbtest::DistinctDatabaseFile(DATABASE_SWORDTYPE, 2);
    // Cutting the last 3 bytes leaves the final value incomplete.
    damaged.resize(damaged.size() - 3);
    m_Folder.WriteFile("bad.dat", damaged);
    const ToolRun bad = Run({"roundtrip", "swordtype", Path("bad.dat"), Path("out.dat")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(CountLines(bad.err), 1);
    // The failed round trip leaves no output file.
    EXPECT_FALSE(m_Folder.Exists("out.dat"));
}

TEST_F(DataTool, EffectDatabasesAreReadAsStartUpReadsThemWithEntryZerosKindNone)
{
    struct Case { int file; const char* list; } cases[] = {
        {DATABASE_CHARAEFFECT, "m_CharaEffects"},
        {DATABASE_SCREFFECT, "m_ScrEffects"},
    };
    for (const Case& c : cases) {
        // Entry 0's kind is 1 + 1001 % 13 = 1, entry 1's 1 + 1008 % 13 = 8.
        const std::string image = qbtest::DistinctDatabaseFile(c.file, 2);
        m_Folder.WriteFile("in.dat", image);
        const ToolRun dump = Run({"dump", kDatabaseKinds[c.file], Path("in.dat")});
        ASSERT_EQ(dump.status, 0) << dump.err;
        // Entry 0 has kind 1 in the file but is listed with kind 0, while entry 1 keeps its 8.
        EXPECT_NE(dump.out.find(std::string(c.list) + "[0].m_nKind = 0\n"), std::string::npos) << c.list;
        EXPECT_NE(dump.out.find(std::string(c.list) + "[1].m_nKind = 8\n"), std::string::npos) << c.list;
        ASSERT_EQ(Run({"roundtrip", kDatabaseKinds[c.file], Path("in.dat"), Path("out.dat")}).status, 0);
        EXPECT_EQ(m_Folder.ReadFile("out.dat"), AsStartUpReadsIt(c.file, image)) << c.list;
        // The output differs from the input only because entry 0's kind was rewritten. If the
        // input were written back unchanged, this check would fail.
        EXPECT_NE(m_Folder.ReadFile("out.dat"), image) << c.list;
    }
}

TEST_F(DataTool, PlayerFilesAndTheWorldMapRoundTripByteIdenticalAndNewWritesTheirDefaults)
{
    struct Case { const char* kind; std::string file; std::string made; } cases[] = {
        {"save", "", ""},  // empty: what `new` writes
        {"challenge", "", ""},
        {"worldmap", qbtest::BuildWorldMapFile(qbtest::DistinctWorldMap()), ""},
        {"option", qbtest::BuildOptionFile(23, 0, 10, 3, "名前"), qbtest::BuildOptionFile(0, 1, 7, 0, "aaa")},
        {"ranking", qbtest::BuildRankingFile(qbtest::DistinctRankingTables()), ""},
    };
    // The ranking that new writes: five tables with default fields, where table 2 alone has
    // largerWins 0.
    std::vector<qbtest::RankingTableFields> emptyTables(5);
    emptyTables[2].largerWins = 0;
    cases[4].made = qbtest::BuildRankingFile(emptyTables);
    for (const Case& c : cases) {
        // An empty file in a case means the input is the tool's own new file of that kind.
        if (c.file.empty()) {
            ASSERT_EQ(Run({"new", c.kind, Path("in.dat")}).status, 0) << c.kind;
        } else {
            m_Folder.WriteFile("in.dat", c.file);
        }
        const std::string in = m_Folder.ReadFile("in.dat");
        const ToolRun run = Run({"roundtrip", c.kind, Path("in.dat"), Path("out.dat")});
        EXPECT_EQ(run.status, 0) << c.kind << run.err;
        EXPECT_TRUE(m_Folder.ReadFile("out.dat") == in) << c.kind;
        const ToolRun made = Run({"new", c.kind, Path("new.dat")});
        ASSERT_EQ(made.status, 0) << c.kind << made.err;
        // Where no expected image is given, the new file must still be made and dumped without
        // error.
        if (!c.made.empty()) {
            EXPECT_EQ(m_Folder.ReadFile("new.dat"), c.made) << c.kind;
        }
        const ToolRun dump = Run({"dump", c.kind, Path("new.dat")});
        EXPECT_EQ(dump.status, 0) << c.kind << dump.err;
    }
    // The expected images themselves are fixed in size: 36 bytes for the option file, 2096 for the
    // ranking.
    EXPECT_EQ(cases[3].made.size(), 36u);
    EXPECT_EQ(cases[4].made.size(), 2096u);
    // The new world map is the editor's new map: 20 x 15 at pitch 32.
    ASSERT_EQ(Run({"new", "worldmap", Path("map.dat")}).status, 0);
    const ToolRun dump = Run({"dump", "worldmap", Path("map.dat")});
    EXPECT_NE(dump.out.find("nWidth = 20"), std::string::npos) << dump.out.substr(0, 300);
    EXPECT_NE(dump.out.find("nPitch = 32"), std::string::npos);
}

TEST_F(DataTool, APaletteWithDistinctValuesRoundTripsByteIdentical)
{
    const std::string game = MakeGame("game", 3);
    // The game folder gets a System.dat, because with --game a palette also reads the game's
    // System data.
    m_Folder.WriteFile("game/data/System.dat", BuildSystemFile(qbtest::DefaultSystemValues(), 692).bytes);
    const std::string image = qbtest::DistinctPaletteImage();
    m_Folder.WriteFile(u8"入力/共通.cplt4", image);
    for (bool withGame : {false, true}) {
        std::vector<std::string> args = {"roundtrip", "palette", Path(u8"入力/共通.cplt4"), Path("out.cplt4")};
        if (withGame) args.insert(args.end(), {"--game", game});
        const ToolRun run = Run(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(m_Folder.ReadFile("out.cplt4"), image) << withGame;
    }
    // --game needs the game's System data too.
    fs::remove(m_Folder.Path() / "game/data/System.dat");
    // Without that System.dat, the same dump with --game fails with status 1.
    EXPECT_EQ(Run({"dump", "palette", Path(u8"入力/共通.cplt4"), "--game", game}).status, 1);
}

TEST_F(DataTool, PaletteFlowsForTestPlayAreKeptOnlyForTheEditorOrByTheSystemData)
{
    m_Folder.WriteFile("in.cplt4", qbtest::DistinctPaletteImage(true));
    // The palette's chara 1 holds a test-play flow and a plain one. Only a plain read with keep 0
    // drops the marked flow, leaving 1; the editor switch, the System data's keep flag, or both
    // keep 2.
    struct Case { bool editor; int keep; const char* flows; } cases[] = {
        {false, 0, "m_Charas[1].m_Flows.count = 1\n"},
        {true, 0, "m_Charas[1].m_Flows.count = 2\n"},
        {false, 1, "m_Charas[1].m_Flows.count = 2\n"},
        {true, 1, "m_Charas[1].m_Flows.count = 2\n"},
    };
    for (const Case& c : cases) {
        // One game folder per keep value. Both editor cases write the same System data to it
        // again.
        const std::string game = MakeGame("game" + std::to_string(c.keep), 3);
        qbtest::SystemFileValues system = qbtest::DefaultSystemValues();
        system.m_bKeepMarkedFlows = c.keep;
        m_Folder.WriteFile("game" + std::to_string(c.keep) + "/data/System.dat", BuildSystemFile(system, 692).bytes);
        std::vector<std::string> args = {"dump", "palette", Path("in.cplt4"), "--game", game};
        if (c.editor) args.push_back("--editor");
        const ToolRun run = Run(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(c.flows), std::string::npos) << c.editor << c.keep;
    }
}

TEST_F(DataTool, NewPaletteHoldsTwoEmptyTemplatesInEachList)
{
    const ToolRun run = Run({"new", "palette", Path("CommonPalette.cplt4")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(m_Folder.ReadFile("CommonPalette.cplt4"),
              qbtest::PaletteImage(692, {qbtest::Empty(11), qbtest::Empty(11)}, {qbtest::Empty(37), qbtest::Empty(37)},
                                   {qbtest::Empty(13), qbtest::Empty(13)}));
}

namespace {

// A stage whose hero has a test-play flow and a plain one.
std::string StageWithTestPlayFlow()
{
    qbtest::STAGEFILE stage = qbtest::PlayableStage();
    qbtest::FLOWBODY marked;
    // The marked flow comes first in chara 0's lists, and the plain one follows.
    marked.testPlayOnly = 1;
    marked.commands = {qbtest::CommandBody({})};
    qbtest::FLOWBODY plain;
    plain.commands = {qbtest::CommandBody({})};
    stage.placed[qbtest::KIND_CHARA][0].lists = {qbtest::FlowBody(692, marked), qbtest::FlowBody(692, plain)};
    return qbtest::StageImage(692, stage).bytes;
}

}  // namespace

TEST_F(DataTool, AStageWithDistinctValuesRoundTripsByteIdentical)
{
    // A game with 30 BGM entries, so the stage's BGM is read as stored rather than reset.
    const std::string game = MakeGame("game", 30);
    m_Folder.WriteFile("game/data/System.dat", BuildSystemFile(qbtest::DefaultSystemValues(), 692).bytes);
    // The game also gets an empty common palette, in the format the builder writes at version 692.
    m_Folder.WriteFile("game/data/CommonPalette.cplt4", qbtest::PaletteImage(692, {}, {}, {}));
    const std::string file = qbtest::StageImage(692, qbtest::DistinctStage()).bytes;
    m_Folder.WriteFile(u8"ステージ.stg4_000", file);
    const ToolRun run = Run({"roundtrip", "stage", Path(u8"ステージ.stg4_000"), Path("out.stg4_000"), "--game", game});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(m_Folder.ReadFile("out.stg4_000"), file);
    const ToolRun dump = Run({"dump", "stage", Path("out.stg4_000"), "--game", game});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(dump.out.find("m_nCharaInvincible = 1098"), std::string::npos);
    // Without the game its BGM is unknown, and without its System data nothing is read.
    EXPECT_EQ(Run({"roundtrip", "stage", Path(u8"ステージ.stg4_000"), Path("default.stg4_000")}).status, 0);
    // Without the game, the round trip still succeeds, but its output differs from the input.
    EXPECT_NE(m_Folder.ReadFile("default.stg4_000"), file);
    // This game has databases but no System.dat, so the dump fails with status 1 and names the
    // missing file.
    const ToolRun missing = Run({"dump", "stage", Path(u8"ステージ.stg4_000"), "--game", MakeGame("nosystem", 3)});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("System.dat"), std::string::npos) << missing.err;
}

TEST_F(DataTool, AStageDropsTestPlayFlowsUnlessTheEditorOrTheKeepSwitchKeepsThem)
{
    m_Folder.WriteFile("in.stg4_000", StageWithTestPlayFlow());
    std::string games[2];
    // Two games, "drop" with keep 0 and "keep" with keep 1, each with its own System data and an
    // empty palette.
    for (int keep = 0; keep < 2; ++keep) {
        const std::string name = keep ? "keep" : "drop";
        games[keep] = MakeGame(name, 3);
        qbtest::SystemFileValues system = qbtest::DefaultSystemValues();
        system.m_bKeepMarkedFlows = keep;
        m_Folder.WriteFile(name + "/data/System.dat", BuildSystemFile(system, 692).bytes);
        m_Folder.WriteFile(name + "/data/CommonPalette.cplt4", qbtest::PaletteImage(692, {}, {}, {}));
    }
    // The flow count left after the round trip: 1 with no options or with the drop game alone, and
    // 2 with --editor, the keep game, or the drop game plus --editor.
    struct Case { std::vector<std::string> options; int flows; } cases[] = {
        {{}, 1}, {{"--editor"}, 2}, {{"--game", games[1]}, 2}, {{"--game", games[0]}, 1}, {{"--game", games[0], "--editor"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"roundtrip", "stage", Path("in.stg4_000"), Path("out.stg4_000")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun run = Run(args);
        ASSERT_EQ(run.status, 0) << run.err;
        // The dump itself reads with --editor, so it shows every flow the round trip wrote, rather
        // than dropping marked ones again.
        const ToolRun dump = Run({"dump", "stage", Path("out.stg4_000"), "--editor"});
        ASSERT_EQ(dump.status, 0) << dump.err;
        EXPECT_NE(dump.out.find("m_Charas[0].m_Flows.count = " + std::to_string(c.flows)), std::string::npos)
            << testing::PrintToString(c.options);
    }
}

TEST_F(DataTool, ReplaysDumpTheirStreamsRoundTripAndNewWritesAnEmptyOne)
{
    ASSERT_EQ(Run({"new", "replay", Path("new.rpl4_692")}).status, 0);
    const std::string made = m_Folder.ReadFile("new.rpl4_692");
    ASSERT_EQ(Run({"roundtrip", "replay", Path("new.rpl4_692"), Path("new2.rpl4_692")}).status, 0);
    // A new replay must survive its own round trip byte for byte.
    EXPECT_TRUE(m_Folder.ReadFile("new2.rpl4_692") == made);

    // A seed of -9, two direction values, one direction run, two button values and one button run.
    // The dump checks below pick one value from each.
    qbtest::REPLAYSTREAMS streams{-9, {6, 4}, {1}, {90, 2}, {92}};
    m_Folder.WriteFile("in.rpl4_692", qbtest::ReplayImage(692, qbtest::PlayableStage(), streams, qbtest::SaveFields()));
    const ToolRun run = Run({"roundtrip", "replay", Path("in.rpl4_692"), Path("out.rpl4_692")});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(Run({"roundtrip", "replay", Path("out.rpl4_692"), Path("again.rpl4_692")}).status, 0);
    // The first round trip may normalise the built image, but a second must change nothing.
    EXPECT_TRUE(m_Folder.ReadFile("again.rpl4_692") == m_Folder.ReadFile("out.rpl4_692"));
    const ToolRun dump = Run({"dump", "replay", Path("out.rpl4_692")});
    ASSERT_EQ(dump.status, 0) << dump.err;
    for (const char* line : {"m_nSeed = -9\n", "m_DirectionValues.count = 2\n", "m_DirectionValues[1] = 4\n",
                             "m_DirectionRuns[0] = 90\n", "m_ButtonRuns[0] = 92\n"})
        EXPECT_NE(dump.out.find(line), std::string::npos) << line;

    // A cut file is refused.
    m_Folder.WriteFile("cut.rpl4_692", m_Folder.ReadFile("out.rpl4_692").substr(0, 200));
    // The replay is cut to its first 200 bytes, and the dump must fail with a nonzero status.
    EXPECT_NE(Run({"dump", "replay", Path("cut.rpl4_692")}).status, 0);
}
