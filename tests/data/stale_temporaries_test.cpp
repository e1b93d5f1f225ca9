// The temporary files that saves cut short by a crash or a kill leave behind: removed at start,
// whatever they are, without following a link, and named in the report.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "data/player_file.h"
#include "platform/os/files.h"
#include "shell/log.h"
#include "tests/support/temp_folder.h"

TEST(StaleTemporaries, EveryTemporaryUnderUserDataGoesAndNothingElse)
{
    namespace fs = std::filesystem;
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    ASSERT_TRUE(OpenReportFile("Report_Game.txt"));
    folder.WriteFile("victim.txt", "not the game's");
    folder.WriteFile("Story04.dat.tmp", "outside user_data: not the game's to remove");
    struct Case { const char* path; bool removed; } cases[] = {
        {"user_data/story/Story04.dat.tmp", true},
        {"user_data/rpl4/death.rpl4_692.tmp", true},
        {"user_data/Option.dat.TMP", true},
        {"user_data/link.dat.tmp", true},          // a link to victim.txt: the link goes, not the file
        {"user_data/pipe.dat.tmp", true},          // a named pipe
        {"user_data/story/Story04.dat", false},
        {"user_data/rpl4/death.rpl4_692", false},
        {"user_data/notes.tmpl", false},
        {"user_data/.tmp", false},
    };
    for (const Case& c : cases) {
        const std::string path = c.path;
        if (path.find("link") != std::string::npos) {
            fs::create_symlink(folder.Path() / "victim.txt", folder.Path() / path);
        } else if (path.find("pipe") != std::string::npos) {
            ASSERT_EQ(mkfifo((folder.Path() / path).c_str(), 0600), 0);
        } else {
            folder.WriteFile(path, "x");
        }
    }
    plat::FlushPathCache();
    EXPECT_EQ(RemoveStaleTemporaries(), 5);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(folder.Path() / c.path)), !c.removed) << c.path;
    EXPECT_EQ(folder.ReadFile("victim.txt"), "not the game's");
    EXPECT_TRUE(folder.Exists("Story04.dat.tmp"));
    const std::string report = folder.ReadFile("Report_Game.txt");
    EXPECT_NE(report.find("user_data : removed death.rpl4_692.tmp, left by a save that was cut short"), std::string::npos)
        << report;
    EXPECT_EQ(RemoveStaleTemporaries(), 0);
}
