// Whole-file operations: the durable replace, the one-write append and the file size.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/file_ops.h"
#include "platform/os/files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/temporaries.h"

namespace {

class FileOps : public testing::Test {
protected:
    void SetUp() override
    {
        m_Folder.ChangeInto();
        plat::FlushPathCache();
    }
    qbtest::cTempFolder m_Folder;
};

}  // namespace

TEST_F(FileOps, AReplaceTakesEffectOnlyWhenCommitted)
{
    m_Folder.WriteFile(u8"セーブ.dat", "old");
    plat::FlushPathCache();
    {
        plat::cDurableFile file;
        ASSERT_TRUE(file.Open("セーブ.dat"));
        const std::vector<std::string> made = qbtest::SaveTemporariesUnder(m_Folder.Path());
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].rfind(u8"セーブ.dat", 0), 0u) << made[0];
    }   // dropped without a commit
    EXPECT_EQ(m_Folder.ReadFile(u8"セーブ.dat"), "old");
    EXPECT_TRUE(qbtest::SaveTemporariesUnder(m_Folder.Path()).empty());

    plat::cDurableFile file;
    ASSERT_TRUE(file.Open("セーブ.dat"));
    EXPECT_TRUE(file.Commit("new"));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(m_Folder.ReadFile(u8"セーブ.dat"), "new");
    EXPECT_TRUE(qbtest::SaveTemporariesUnder(m_Folder.Path()).empty());
    EXPECT_FALSE(file.Commit("again"));   // one commit per open

    for (const char* bad : {"", "missing\\folder\\x.dat"}) {
        plat::cDurableFile refused;
        EXPECT_FALSE(refused.Open(bad)) << bad;
        EXPECT_FALSE(refused.Commit("x")) << bad;
    }
}

TEST_F(FileOps, AppendNeedsTheFileUnlessItTruncates)
{
    EXPECT_FALSE(plat::AppendToFile("log.txt", "a\n", plat::APPEND_EXISTING));
    EXPECT_FALSE(m_Folder.Exists("log.txt"));
    EXPECT_TRUE(plat::AppendToFile("log.txt", "a\n", plat::APPEND_TRUNCATE));
    EXPECT_TRUE(plat::AppendToFile("LOG.TXT", "b\n", plat::APPEND_EXISTING));
    EXPECT_EQ(m_Folder.ReadFile("log.txt"), "a\nb\n");
    EXPECT_TRUE(plat::AppendToFile("log.txt", "", plat::APPEND_TRUNCATE));
    EXPECT_EQ(m_Folder.ReadFile("log.txt"), "");
    EXPECT_FALSE(plat::AppendToFile("", "x", plat::APPEND_TRUNCATE));
}

TEST_F(FileOps, FileSizeOfAnOpenFile)
{
    m_Folder.WriteFile("five.bin", "12345");
    plat::FlushPathCache();
    std::unique_ptr<FILE, int (*)(FILE*)> file(plat::OpenFile("five.bin", "rb"), &std::fclose);
    ASSERT_TRUE(file);
    EXPECT_EQ(plat::FileSize(file.get()), 5);
    EXPECT_EQ(plat::FileSize(nullptr), -1);
}

namespace {

// Runs an open that could wait on the named pipe at fifo, bounded: past the bound the pipe's
// other end is opened once, so that the waiting open returns and the test fails instead of
// hanging.
template <typename Open>
bool RunWithoutWaitingOnPipe(const std::filesystem::path& fifo, Open open, bool& waited)
{
    auto result = std::async(std::launch::async, open);
    waited = result.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    if (waited) {
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        const bool value = result.get();
        if (reader >= 0) ::close(reader);
        if (writer >= 0) ::close(writer);
        return value;
    }
    return result.get();
}

}  // namespace

// A file named as the temporaries of older saves were ("NAME.tmp") may be a player's: a save
// leaves whatever is there alone, never follows or waits on it, and writes its own temporary.
TEST_F(FileOps, ASaveLeavesWhatIsAtTheOldTemporaryNameAlone)
{
    namespace fs = std::filesystem;
    m_Folder.WriteFile("victim.txt", "not the game's");
    m_Folder.WriteFile("user_data/keep.txt", "");
    const fs::path old = m_Folder.Path() / "user_data" / "Option.dat.tmp";
    struct Case {
        const char* name;
        void (*make)(const fs::path& at);
    } cases[] = {
        {"a link to a file outside", [](const fs::path& t) { fs::create_symlink("../victim.txt", t); }},
        {"a named pipe", [](const fs::path& t) { ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0); }},
        {"a player's file", [](const fs::path& t) { std::ofstream(t) << "the player's"; }},
        {"a folder", [](const fs::path& t) { fs::create_directories(t / "inside"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(old);
        m_Folder.WriteFile("user_data/Option.dat", "old");
        c.make(old);
        const fs::file_status before = fs::symlink_status(old);
        plat::FlushPathCache();
        bool waited = false;
        plat::cDurableFile file;
        const bool opened = RunWithoutWaitingOnPipe(old, [&] { return file.Open("user_data\\Option.dat"); }, waited);
        EXPECT_FALSE(waited) << "the open waited on what was at the old temporary name";
        ASSERT_TRUE(opened);
        EXPECT_TRUE(file.Commit("new"));
        EXPECT_EQ(m_Folder.ReadFile("victim.txt"), "not the game's");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(m_Folder.Path() / "user_data" / "Option.dat")));
        EXPECT_EQ(m_Folder.ReadFile("user_data/Option.dat"), "new");
        EXPECT_EQ(fs::symlink_status(old).type(), before.type());
        if (fs::is_regular_file(before)) {
            EXPECT_EQ(m_Folder.ReadFile("user_data/Option.dat.tmp"), "the player's");
        }
        EXPECT_TRUE(qbtest::SaveTemporariesUnder(m_Folder.Path()).empty());
    }
}

// A save's temporary has a name that no program path reaches (no CP932 form), so neither the
// game nor a player can name a file like it.
TEST_F(FileOps, ASavesTemporaryHasANameNoProgramPathCanTake)
{
    m_Folder.WriteFile("Option.dat", "old");
    plat::FlushPathCache();
    plat::cDurableFile file;
    ASSERT_TRUE(file.Open("Option.dat"));
    const std::vector<std::string> made = qbtest::SaveTemporariesUnder(m_Folder.Path());
    ASSERT_EQ(made.size(), 1u);
    std::string target, program;
    EXPECT_TRUE(plat::IsDurableTemporaryName(made[0], &target));
    EXPECT_EQ(target, "Option.dat");
    EXPECT_FALSE(plat::ToProgramPath((m_Folder.Path() / made[0]).string(), program)) << program;
    for (const char* name : {"Option.dat.tmp", "best-run.tmp", "Option.dat", "x0123456789abcdef"})
        EXPECT_FALSE(plat::IsDurableTemporaryName(name)) << name;
}

// The temporary's mark and random part (19 bytes) must not make a name that can be saved too long:
// up to the file system's 255 bytes, the temporary keeps what fits of the name, and the sweep
// still tells it and names the start of the file it was saving.
TEST_F(FileOps, ANameUpToTheLongestASystemTakesStillSaves)
{
    std::string katakana;   // ソ: 2 bytes in CP932, 3 in UTF-8, its second byte a backslash
    for (int i = 0; i < 85; ++i) katakana += u8"ソ";
    struct Case { std::string utf8; bool shortened; } cases[] = {
        {std::string(236, 'a'), false},    // with the 19 bytes, the longest kept whole
        {std::string(237, 'b'), true},
        {std::string(250, 'c'), true},
        {std::string(255, 'd'), true},
        {u8"e" + katakana.substr(3), true},  // 253 bytes: cut where a character starts
        {katakana, true},                    // 255 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8.size());
        std::string program;
        ASSERT_TRUE(plat::ToProgramPath((m_Folder.Path() / c.utf8).string(), program));
        plat::cDurableFile file;
        ASSERT_TRUE(file.Open(program.c_str()));
        const std::vector<std::string> made = qbtest::SaveTemporariesUnder(m_Folder.Path());
        ASSERT_EQ(made.size(), 1u);
        EXPECT_LE(made[0].size(), 255u);
        std::string target;
        EXPECT_TRUE(plat::IsDurableTemporaryName(made[0], &target));
        if (c.shortened) {
            ASSERT_GT(target.size(), 200u);
            EXPECT_EQ(target.substr(target.size() - 3), u8"…");
            EXPECT_EQ(c.utf8.rfind(target.substr(0, target.size() - 3), 0), 0u) << target;
            EXPECT_TRUE(plat::ToProgramPath("/" + target, program)) << "not cut where a character starts";
        } else {
            EXPECT_EQ(target, c.utf8);
        }
        EXPECT_TRUE(file.Commit("saved"));
        EXPECT_EQ(m_Folder.ReadFile(c.utf8), "saved");
        EXPECT_TRUE(qbtest::SaveTemporariesUnder(m_Folder.Path()).empty());
    }
}

// The report's append never waits on a named pipe, with or without a reader.
TEST_F(FileOps, AppendRefusesANamedPipeWithoutWaiting)
{
    namespace fs = std::filesystem;
    const fs::path fifo = m_Folder.Path() / "Report_Game.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    plat::FlushPathCache();
    for (plat::APPENDMODE mode : {plat::APPEND_TRUNCATE, plat::APPEND_EXISTING}) {
        bool waited = false;
        const bool appended = RunWithoutWaitingOnPipe(
            fifo, [&] { return plat::AppendToFile("Report_Game.txt", "line\n", mode); }, waited);
        EXPECT_FALSE(waited) << mode;
        EXPECT_FALSE(appended) << mode;
    }
    // With a reader at the pipe's other end the open would succeed: still refused.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    errno = 0;
    EXPECT_FALSE(plat::AppendToFile("Report_Game.txt", "line\n", plat::APPEND_EXISTING));
    EXPECT_EQ(errno, EINVAL);
    char byte;
    EXPECT_LE(::read(reader, &byte, 1), 0);   // nothing was written into it
    ::close(reader);
}

// A log linked to /dev/null is silenced, not refused; what can block the writer or is no file
// is refused with a reason that names what it is.
TEST_F(FileOps, AppendWritesIntoACharacterDeviceAndNamesWhatItRefuses)
{
    namespace fs = std::filesystem;
    fs::create_symlink("/dev/null", m_Folder.Path() / "null.txt");
    ASSERT_EQ(::mkfifo((m_Folder.Path() / "pipe.txt").c_str(), 0600), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (m_Folder.Path() / "socket.txt").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    fs::create_directory(m_Folder.Path() / "folder.txt");
    plat::FlushPathCache();
    struct Case { const char* name; bool appended; const char* reason; } cases[] = {
        {"null.txt", true, ""},
        {"pipe.txt", false, "a named pipe, not a file"},
        {"socket.txt", false, "a socket, not a file"},
        {"folder.txt", false, "a folder, not a file"},
    };
    for (const Case& c : cases)
        for (plat::APPENDMODE mode : {plat::APPEND_TRUNCATE, plat::APPEND_EXISTING}) {
            std::string reason;
            EXPECT_EQ(plat::AppendToFile(c.name, "line\n", mode, &reason), c.appended) << c.name << " " << mode;
            EXPECT_EQ(reason, c.reason) << c.name << " " << mode;
        }
    EXPECT_TRUE(fs::is_symlink(m_Folder.Path() / "null.txt")) << "the link is left as it was";
    ::close(listener);
}
