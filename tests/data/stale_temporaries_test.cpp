// The temporary files that saves cut short by a crash or a kill leave behind: removed at start,
// whatever they are, without following a link, and named in the report. Only a save's own
// temporaries go: a player's file named like one (a replay saved as "best-run.tmp") stays, and
// so does a temporary that a running save still writes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "data/player_file.h"
#include "platform/os/file_ops.h"
#include "platform/os/files.h"
#include "shell/log.h"
#include "tests/support/temp_folder.h"

namespace {

// The name a save's temporary for the file has (U+29D7 and 16 hexadecimal digits).
std::string TemporaryOf(const std::string& path) { return path + u8"\u29D7" + "0123456789abcdef"; }

}  // namespace

TEST(StaleTemporaries, OnlyTemporariesNoSaveHoldsGoAndNoPlayersFile)
{
    namespace fs = std::filesystem;
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    ASSERT_TRUE(OpenReportFile("Report_Game.txt"));
    folder.WriteFile("victim.txt", "not the game's");
    folder.WriteFile(TemporaryOf("Story04.dat"), "outside user_data: not the game's to remove");
    enum eMake { MAKE_FILE, MAKE_LINK, MAKE_PIPE };
    struct Case { std::string path; eMake make; bool removed; } cases[] = {
        {TemporaryOf("user_data/story/Story04.dat"), MAKE_FILE, true},
        {TemporaryOf("user_data/rpl4/death.rpl4_692"), MAKE_FILE, true},
        {TemporaryOf("user_data/link.dat"), MAKE_LINK, true},   // a link to victim.txt: the link goes, not the file
        {TemporaryOf("user_data/pipe.dat"), MAKE_PIPE, true},
        {"user_data/rpl4/best-run.tmp", MAKE_FILE, false},      // the player's replays and files
        {"user_data/Option.dat.TMP", MAKE_FILE, false},
        {"user_data/story/Story04.dat", MAKE_FILE, false},
        {"user_data/rpl4/death.rpl4_692", MAKE_FILE, false},
        {"user_data/notes" + std::string(u8"\u29D7") + "draft", MAKE_FILE, false},
    };
    for (const Case& c : cases) {
        if (c.make == MAKE_LINK) fs::create_symlink(folder.Path() / "victim.txt", folder.Path() / c.path);
        else if (c.make == MAKE_PIPE) ASSERT_EQ(mkfifo((folder.Path() / c.path).c_str(), 0600), 0);
        else folder.WriteFile(c.path, "x");
    }
    plat::FlushPathCache();
    // A save under way (of this game or of another sharing the folder: the lock is the same).
    plat::cDurableFile saving;
    ASSERT_TRUE(saving.Open("user_data\\rpl4\\Meadow_00.rpl4_692"));
    EXPECT_EQ(RemoveStaleTemporaries(), 4);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(folder.Path() / c.path)), !c.removed) << c.path;
    EXPECT_EQ(folder.ReadFile("victim.txt"), "not the game's");
    EXPECT_TRUE(folder.Exists(TemporaryOf("Story04.dat")));
    EXPECT_TRUE(saving.Commit("replay"));
    EXPECT_EQ(folder.ReadFile("user_data/rpl4/Meadow_00.rpl4_692"), "replay");
    const std::string report = folder.ReadFile("Report_Game.txt");
    EXPECT_NE(report.find("user_data : removed the temporary of death.rpl4_692, left by a save that was cut short"),
              std::string::npos)
        << report;
    EXPECT_EQ(RemoveStaleTemporaries(), 0);
}
