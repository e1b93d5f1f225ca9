// Files that cannot be used, met by the real executable: each report line and box names the
// system's reason and shows a path of this machine with "/", and one failure gives one box.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/game_process.h"
#include "tests/support/demo_game.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The keys that open the title's third item, "チャレンジ", and choose its first stage.
constexpr const char* kFirstChallenge = "keys 30 DOWN\nkeys 31\nkeys 32 DOWN\nkeys 33\nkeys 40 Z\nkeys 41\nkeys 70 Z\nkeys 71\n";
// The keys that open the title's second item, "つづきから", and choose its first slot.
constexpr const char* kFirstSlot = "keys 30 DOWN\nkeys 31\nkeys 40 Z\nkeys 41\nkeys 70 Z\nkeys 71\n";

// Counts matches by restarting the search one past each hit, so overlapping ones count too: "aaa"
// holds "aa" twice, at 0 and at 1.
std::size_t OccurrencesOf(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// m_Runtime is handed to each cGameProcess; m_Work holds the demo game, the run script and the
// files a run leaves, stderr.txt and Report_Game.txt.
class FailureReasonsRun : public ::testing::Test {
protected:
    qbtest::cTempFolder m_Runtime;
    qbtest::cTempFolder m_Work;
};

TEST_F(FailureReasonsRun, EachFailedReadOrWriteSaysWhyInOneBoxAndItsReportLine)
{
    const fs::path game = m_Work.Path() / "game";
    const std::string meadow = "data/stg4/Meadow.stg4";
    // One unusable file per case: spoil damages the freshly written demo, arguments and script
    // drive the run, and status is the exit status the run must end with.
    struct Case {
        const char* name;
        std::function<void()> spoil;     // run on the demo as written
        std::vector<std::string> arguments;
        std::string script;
        int status;
        std::vector<std::string> box;    // the one box on standard error holds each of these
        const char* reportLine;          // in Report_Game.txt; null: none asked
    };
    // Shared by the three picture cases, which start the Meadow stage and meet the unusable
    // picture there.
    const std::string close60 = "clock virtual\nclose 60\n";
    const Case cases[] = {
        {"a missing picture", [&] { fs::remove(game / "bmp" / "Block.bmp"); }, {meadow}, close60, 1,
         {u8"Block.bmp の読み込みに失敗！", u8"ファイルがありません (no such file)"}, "LoadImage Err bmp\\Block.bmp : no such file"},
        {"a picture that is a folder",
         [&] {
             // The picture is replaced by a folder of the same name, so the path exists but cannot
             // be read as a file.
             fs::remove(game / "bmp" / "Block.bmp");
             fs::create_directory(game / "bmp" / "Block.bmp");
         },
         {meadow}, close60, 1, {u8"(a folder, not a regular file)"}, "LoadImage Err bmp\\Block.bmp : a folder, not a regular file"},
        {"a picture that is a named pipe",
         [&] {
             fs::remove(game / "bmp" / "Block.bmp");
             // A fatal assertion here only leaves the lambda; the failure is still recorded and
             // the case still runs.
             ASSERT_EQ(mkfifo((game / "bmp" / "Block.bmp").c_str(), 0600), 0);
         },
         {meadow}, close60, 1, {u8"(not a regular file)"}, "LoadImage Err bmp\\Block.bmp : not a regular file"},
        {"a replay saved where its folder is a file",
         [&] {
             // rpl4 becomes a plain file, so the dialog's answer user_data/rpl4/x.rpl4_692 has a
             // file where its folder should be and the save fails, yet the run still ends with 0.
             fs::remove_all(game / "user_data" / "rpl4");
             m_Work.WriteFile("game/user_data/rpl4", "not a folder");
         },
         {meadow}, "clock virtual\ndialog user_data/rpl4/x.rpl4_692\nkeys 200 F1\nkeys 201\nclose 260\n", 0,
         {(game / "user_data" / "rpl4" / "x.rpl4_692").string() + u8" の保存に失敗しました！",
          u8"(a folder of its path is not a folder)"},
         "x.rpl4_692 : the replay file cannot be created: a folder of its path is not a folder"},
        {"a damaged challenge stage: its one box",
         [&] {
             // Each regular stage file is cut to 40 bytes and subfolders are skipped; this case
             // asks for no report line.
             for (const auto& entry : fs::directory_iterator(game / "data" / "stg4"))
                 if (entry.is_regular_file()) fs::resize_file(entry.path(), 40);
         },
         {}, std::string("clock virtual\n") + kFirstChallenge + "close 120\n", 0, {u8"ステージファイル"}, nullptr},
        {"a damaged story slot: its box names the slot and where it was kept",
         [&] { m_Work.WriteFile("game/user_data/story/Story01.dat", "damaged"); }, {},
         std::string("clock virtual\n") + kFirstSlot + "close 120\n", 0,
         {u8"スロット 01 のセーブデータ user_data/story/Story01.dat が破損しています！",
          u8"user_data/story/Story01.dat.bad として残しました。"},
         "; the file is kept as user_data/story/Story01.dat.bad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a newly written demo, so one case's damage never reaches the next;
        // rpl4 is made before spoil runs, and only the replay case undoes it.
        fs::remove_all(game);
        ASSERT_TRUE(qbtest::WriteDemoGame(game));
        fs::create_directories(game / "user_data" / "rpl4");
        c.spoil();
        m_Work.WriteFile("run.txt", c.script);
        qbtest::cGameProcess process(m_Runtime, game, {"QUILLBRAMWOOD_SCRIPT=" + (m_Work.Path() / "run.txt").string()},
                                     c.arguments);
        // EXPECT rather than ASSERT, so a wrong exit status still lets the box and report checks
        // below run.
        EXPECT_TRUE(process.Ends(c.status, "the run with the file that cannot be used"));
        const std::string errors = m_Work.ReadFile("game/stderr.txt");
        // A box is counted as a line starting with "[": one if the text itself starts with it
        // (rfind at position 0 is a prefix test) plus one for each "\n["; "[a]\nx\n[b]" counts 2.
        const std::size_t boxes = (errors.rfind("[", 0) == 0 ? 1 : 0) + OccurrencesOf(errors, "\n[");
        EXPECT_EQ(boxes, 1u) << errors;
        // Each fragment need only appear somewhere in standard error; their order is not checked.
        for (const std::string& part : c.box) EXPECT_NE(errors.find(part), std::string::npos) << part << "\n" << errors;
        // A null reportLine skips reading Report_Game.txt.
        if (c.reportLine) {
            const std::string report = m_Work.ReadFile("game/Report_Game.txt");
            EXPECT_NE(report.find(c.reportLine), std::string::npos) << report;
        }
    }
}

}  // namespace
