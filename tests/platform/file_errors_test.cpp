// Why a file could not be opened or saved, as the reports and boxes say it, and paths of this
// machine as the player sees them.
#include "platform/os/file_errors.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/os/file_ops.h"
#include "platform/os/files.h"
#include "platform/video/gdi.h"
#include "tests/support/cp932_printer.h"
#include "tests/support/temp_folder.h"

namespace {

class FileErrors : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Everything here uses relative program paths, so the folder is entered first and each
        // case resolves inside it.
        m_Folder.ChangeInto();
        // Three bytes of text make data/Block.bmp a regular file that opens but cannot be read as
        // a bitmap, while bmp\\Block.bmp stays missing for the "no such file" cases.
        m_Folder.WriteFile("data/Block.bmp", "bmp");
        // The explicit length of 16 keeps the embedded zero bytes that a C string would cut off;
        // the loader reports these bytes as a PNG picture, not a Windows bitmap.
        m_Folder.WriteFile("data/Photo.bmp", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16));
        // A folder carrying a file's name, so an open finds something that exists but is not a
        // regular file.
        std::filesystem::create_directories(m_Folder.Path() / "bmp" / "Folder.bmp");
        ASSERT_EQ(mkfifo((m_Folder.Path() / "bmp" / "Pipe.bmp").c_str(), 0600), 0);
        m_Folder.WriteFile("user_data/rpl4", "a file where a folder should be");
        // Called once every file above exists, so that program paths are resolved against them.
        plat::FlushPathCache();
    }
    // Sets commits back to -1 after each test, the value the disk-full case also restores right
    // after its own commit.
    void TearDown() override { plat::FailCommitsAfter(-1); }

    qbtest::cTempFolder m_Folder;
};

TEST_F(FileErrors, AFailedOpenOrSaveNamesTheSystemsReasonAndASuccessClearsIt)
{
    // Each step fails (or, with no reason, succeeds); its reason is the thread's last one.
    struct Case {
        const char* name;
        std::function<bool()> step;   // true when it succeeded
        const char* reason;
    } cases[] = {
        {"a missing file", [] { return plat::OpenRegularFile("bmp\\Block.bmp") != nullptr; }, "no such file"},
        {"a folder", [] { return plat::OpenRegularFile("bmp\\Folder.bmp") != nullptr; }, "a folder, not a regular file"},
        {"a named pipe", [] { return plat::OpenRegularFile("bmp\\Pipe.bmp") != nullptr; }, "not a regular file"},
        {"a save under a file taken for a folder",
         [] {
             plat::cDurableFile file;
             return file.Open("user_data\\rpl4\\a.rpl4_692");
         },
         "a folder of its path is not a folder"},
        {"a save into a missing folder",
         [] {
             plat::cDurableFile file;
             return file.Open("user_data\\nowhere\\a.rpl4_692");
         },
         "no such file"},
        {"a save that fills the disk",
         [] {
             plat::cDurableFile file;
             plat::FailCommitsAfter(2);
             // The && skips the commit when the open fails, so the expected "no space" reason can
             // only come from the commit itself.
             const bool committed = file.Open("user_data\\Window.dat") && file.Commit("four");
             // Reset before returning, so that later cases commit normally.
             plat::FailCommitsAfter(-1);
             return committed;
         },
         "no space left on the disk"},
        {"a file that opens: its contents are what failed",
         [] {
             // This open succeeds, so the expected reason shows that a later contents failure, not
             // the open, left the last problem.
             std::FILE* file = plat::OpenRegularFile("data\\Block.bmp");
             if (file) std::fclose(file);
             return false;
         },
         "its contents cannot be read"},
        {"a PNG picture saved under a bitmap's name", [] { return LoadImageA(nullptr, "data\\Photo.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE) != nullptr; },
         "a PNG picture, not a Windows bitmap"},
        {"a bitmap that cannot be read: the reader's reason", [] { return LoadImageA(nullptr, "data\\Block.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE) != nullptr; },
         "not a bitmap file"},
        {"a missing picture after the PNG", [] {
             // The PNG's failure is left first, and the next expectation then shows that the
             // missing file's reason replaces it.
             if (HANDLE png = LoadImageA(nullptr, "data\\Photo.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)) DeleteObject(png);
             return LoadImageA(nullptr, "bmp\\Block.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE) != nullptr;
         },
         "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A stale reason noted before every step, so a case passes only if its own step leaves the
        // reason it expects.
        plat::NoteFileError(EIO);   // a reason left by an earlier failure
        EXPECT_FALSE(c.step());
        EXPECT_EQ(plat::LastFileProblem(), c.reason);
    }
    // Maps an errno value directly to its text, with no failed call in between.
    EXPECT_EQ(plat::FileErrorReason(EACCES), "permission denied");
    EXPECT_EQ(qbtest::Cp932(plat::FileErrorReasonForBox(ENOENT)), qbtest::Cp932("ファイルがありません (no such file)"));
    // Leaves the PNG failure as the last problem for the box form checked next.
    EXPECT_EQ(LoadImageA(nullptr, "data\\Photo.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(qbtest::Cp932(plat::LastFileProblemForBox()),
              qbtest::Cp932("PNG の画像です（Windows のビットマップではありません） (a PNG picture, not a Windows bitmap)"));
}

// Absolute paths get slashes in both forms, while the game's relative names stay as written for
// PathForPlayer and get slashes only from MachinePathForPlayer.
TEST_F(FileErrors, APathOfThisMachineIsShownWithSlashesAndTheGamesOwnNamesAsWritten)
{
    // `machine`: as a file the runtime names itself (a story slot, its damaged copy).
    struct Case { const char* program; const char* shown; const char* machine; } cases[] = {
        {"\\tmp\\game\\user_data\\rpl4", "/tmp/game/user_data/rpl4", "/tmp/game/user_data/rpl4"},
        {"\\", "/", "/"},
        {"data\\stg4\\Meadow.stg4", "data\\stg4\\Meadow.stg4", "data/stg4/Meadow.stg4"},   // the game's own name
        {"user_data\\story\\Story03.dat.bad", "user_data\\story\\Story03.dat.bad", "user_data/story/Story03.dat.bad"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::PathForPlayer(c.program), c.shown) << c.program;
        EXPECT_EQ(plat::MachinePathForPlayer(c.program), c.machine) << c.program;
    }
    // The second byte of 表 and ソ is a backslash: it stays.
    EXPECT_EQ(qbtest::Cp932(plat::PathForPlayer("\\home\\表\\ソ\\a.rpl4")), qbtest::Cp932("/home/表/ソ/a.rpl4"));
    // A relative path: only its separators become slashes, and both two-byte characters come
    // through whole.
    EXPECT_EQ(qbtest::Cp932(plat::MachinePathForPlayer("user_data\\表\\ソ.dat")), qbtest::Cp932("user_data/表/ソ.dat"));
}

}  // namespace
