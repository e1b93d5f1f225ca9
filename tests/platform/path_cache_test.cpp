// The listings of the path layer and names a folder lacks: a folder that did not change is not
// read again for each missing name, and one that changed is.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/os/files.h"
#include "platform/os/lookup_batch.h"
#include "platform/os/path_cache.h"
#include "tests/support/temp_folder.h"

namespace {

// The folder's modification time set ten minutes back, as a game's folders are older than its
// start (a folder changed in the last two seconds is read again on a miss whatever its stamp).
void AgeFolder(const std::filesystem::path& folder)
{
    timespec times[2]{};
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - 600;
    ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0) << errno;
}

bool Opens(const std::string& path)
{
    FILE* file = plat::OpenRegularFile(path.c_str());
    if (file) std::fclose(file);
    return file != nullptr;
}

TEST(PathCache, NamesAnUnchangedFolderLacksAreLookedUpWithoutReadingItAgain)
{
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    folder.WriteFile("wave/Jump.wav", "jump");
    AgeFolder(folder.Path() / "wave");
    ASSERT_TRUE(Opens("wave\\jump.WAV"));
    const std::uint64_t listed = plat::FolderListingsRead();
    for (int i = 0; i < 100; ++i) {
        errno = 0;
        EXPECT_FALSE(Opens("wave\\missing" + std::to_string(i) + ".wav"));
        EXPECT_EQ(errno, ENOENT);
    }
    EXPECT_EQ(plat::FolderListingsRead(), listed);
    // A name made behind the runtime's back changes the folder: the next miss reads it again.
    std::ofstream(folder.Path() / "wave/Late.wav") << "late";
    EXPECT_TRUE(Opens("wave\\LATE.wav"));
    EXPECT_EQ(plat::FolderListingsRead(), listed + 1);
}

TEST(PathCache, AFolderChangedJustBeforeItWasListedIsReadAgainOnAMiss)
{
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    folder.WriteFile("wave/Jump.wav", "jump");
    ASSERT_TRUE(Opens("wave\\Jump.wav"));
    const std::uint64_t listed = plat::FolderListingsRead();
    EXPECT_FALSE(Opens("wave\\missing.wav"));
    EXPECT_FALSE(Opens("wave\\missing.wav"));
    EXPECT_EQ(plat::FolderListingsRead(), listed + 2);
}

TEST(PathCache, ALookupRunChecksAFolderOnceForTheNamesItLacksAndSeesWhatTheRuntimeMakes)
{
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    folder.WriteFile("wave/Jump.wav", "jump");
    AgeFolder(folder.Path() / "wave");
    ASSERT_TRUE(Opens("wave\\Jump.wav"));
    {
        plat::cLookupBatch run;
        const std::uint64_t checked = plat::FolderStampsChecked();
        for (int i = 0; i < 100; ++i) EXPECT_FALSE(Opens("wave\\missing" + std::to_string(i) + ".wav"));
        EXPECT_LE(plat::FolderStampsChecked(), checked + 1);
        // What the runtime makes inside the run is in its listings.
        FILE* made = plat::OpenFile("wave\\Made.wav", "w");
        ASSERT_NE(made, nullptr);
        std::fclose(made);
        EXPECT_TRUE(Opens("wave\\made.wav"));
    }
    // Out of the run, a name made behind the runtime's back is found again.
    AgeFolder(folder.Path() / "wave");
    ASSERT_FALSE(Opens("wave\\Late.wav"));
    std::ofstream(folder.Path() / "wave/Late.wav") << "late";
    EXPECT_TRUE(Opens("wave\\Late.wav"));
}

TEST(PathCache, ALookupRunFollowsTheWorkingFolderTheProgramChangesTo)
{
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    folder.WriteFile("a/only_a.txt", "a");
    folder.WriteFile("b/only_b.txt", "b");
    plat::cLookupBatch run;
    EXPECT_TRUE(Opens("a\\only_a.txt"));
    ASSERT_TRUE(SetCurrentDirectoryA("b"));
    EXPECT_TRUE(Opens("only_b.txt"));
    EXPECT_FALSE(Opens("a\\only_a.txt"));
    ASSERT_TRUE(SetCurrentDirectoryA(".."));
    EXPECT_TRUE(Opens("a\\only_a.txt"));
}

TEST(PathCache, AnAbsolutePathInsideTheWorkingFolderListsNoFolderAboveIt)
{
    qbtest::cTempFolder folder;
    folder.ChangeInto();
    folder.WriteFile("wave/Jump.wav", "jump");
    std::string working;
    ASSERT_TRUE(plat::CurrentProgramFolder(working));
    ASSERT_GT(std::count(working.begin(), working.end(), '\\'), 1) << working;
    plat::FlushPathCache();
    const std::uint64_t listed = plat::FolderListingsRead();
    EXPECT_TRUE(Opens(working + "\\wave\\jump.WAV"));
    // The working folder and the file's folder; none above them.
    EXPECT_EQ(plat::FolderListingsRead(), listed + 2);
    // The working folder spelled in other letters is still looked up folder by folder.
    std::string otherCase = working;
    for (char& c : otherCase)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (otherCase != working) {
        EXPECT_TRUE(Opens(otherCase + "\\wave\\jump.WAV")) << otherCase;
    }
}

}  // namespace
