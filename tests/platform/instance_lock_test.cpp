#include "platform/os/instance_lock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_folder.h"

namespace {

// An environment variable set (or unset, for null) for the test's duration.
class cLockTestVariable {
public:
    cLockTestVariable(const char* name, const char* value) : m_strName(name)
    {
        const char* previous = std::getenv(name);
        m_bHadPrevious = previous != nullptr;
        if (previous) m_strPrevious = previous;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~cLockTestVariable()
    {
        if (m_bHadPrevious) setenv(m_strName.c_str(), m_strPrevious.c_str(), 1);
        else unsetenv(m_strName.c_str());
    }
    cLockTestVariable(const cLockTestVariable&) = delete;
    cLockTestVariable& operator=(const cLockTestVariable&) = delete;

private:
    std::string m_strName;
    std::string m_strPrevious;
    bool m_bHadPrevious = false;
};

// Lock files go to a runtime folder of the test's own.
class InstanceLock : public ::testing::Test {
protected:
    qbtest::cTempFolder m_Folder;
    cLockTestVariable m_Runtime{"XDG_RUNTIME_DIR", m_Folder.Path().c_str()};
};

TEST_F(InstanceLock, TheFirstTakesItAndWritesItsProcessId)
{
    plat::cInstanceLock first("ゲーム");
    ASSERT_TRUE(first.TryAcquire());
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(first.OwnerPid(), getpid());
    EXPECT_EQ(plat::cInstanceLock::Folder(), m_Folder.Path().string());

    plat::cInstanceLock second("ゲーム");
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_EQ(second.OwnerPid(), getpid());

    // Another name is another lock.
    plat::cInstanceLock other("other");
    EXPECT_TRUE(other.TryAcquire());

    first.Release();
    EXPECT_TRUE(second.TryAcquire());
}

// A process forked without an exec by the lock's holder (a library's helper process) would share
// the lock file's descriptor, and with it the lock, for as long as it lives: once the holder is
// gone, the lock is free while that process lives on.
TEST_F(InstanceLock, AProcessForkedByTheHolderDoesNotKeepTheLock)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        plat::cInstanceLock lock("ゲーム");
        if (!lock.TryAcquire()) _exit(1);
        // The helper says it runs once its fork has returned in it.
        if (fork() == 0) {
            const pid_t helper = getpid();
            if (write(ready[1], &helper, sizeof helper) != sizeof helper) _exit(1);
            for (;;) pause();
        }
        for (;;) pause();
    }
    close(ready[1]);
    pid_t helper = 0;
    const bool told = read(ready[0], &helper, sizeof helper) == sizeof helper;
    close(ready[0]);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    ASSERT_TRUE(told && helper > 0) << "the holder did not take the lock";

    plat::cInstanceLock next("ゲーム");
    EXPECT_TRUE(next.TryAcquire()) << "the helper keeps the lock";
    EXPECT_EQ(kill(helper, 0), 0) << "the helper did not live on";
    kill(helper, SIGKILL);
}

TEST_F(InstanceLock, ALockWhoseOwnerIsGoneIsFree)
{
    // A lock file left with the id of a process that no longer holds it.
    m_Folder.WriteFile(u8"Quillbramwood-ゲーム.lock", "999999\n");
    plat::cInstanceLock lock("ゲーム");
    EXPECT_TRUE(lock.TryAcquire());
    EXPECT_EQ(lock.OwnerPid(), getpid());
}

TEST_F(InstanceLock, TakingOverEndsTheOwnerAndWritesTheNewId)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    plat::cInstanceLock owner("ゲーム");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const char answer = owner.TryAcquire() ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    ASSERT_EQ(answer, 'y');

    plat::cInstanceLock taker("ゲーム");
    EXPECT_FALSE(taker.TryAcquire());
    EXPECT_EQ(taker.OwnerPid(), child);
    EXPECT_EQ(taker.EndOwnerAndTakeOver(500), plat::cInstanceLock::EndResult::Ended);
    EXPECT_TRUE(taker.Held());
    EXPECT_EQ(taker.OwnerPid(), getpid());

    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    // A third start finds the new owner.
    plat::cInstanceLock third("ゲーム");
    EXPECT_FALSE(third.TryAcquire());
    EXPECT_EQ(third.OwnerPid(), getpid());
}

namespace {

// A child process, ended and reaped with the test. Hold: it takes the lock (its own open file),
// writes its id and, with another program, runs /bin/sleep still holding it. It is ready only
// once /bin/sleep runs: a taker that looked before the exec would see this program.
class cLockChild {
public:
    enum eKind { IDLE, HOLDER, HOLDER_OF_ANOTHER_PROGRAM };
    explicit cLockChild(eKind kind)
    {
        const std::string path = plat::cInstanceLock::Folder() + u8"/Quillbramwood-ゲーム.lock";
        int ready[2];
        if (pipe(ready) != 0) return;
        m_Pid = fork();
        if (m_Pid != 0) {
            // Once the child holds what it should, it says so; the one of another program by
            // closing the pipe as its exec succeeds, so that it runs that program by then.
            close(ready[1]);
            char byte = 0;
            const ssize_t got = m_Pid > 0 ? read(ready[0], &byte, 1) : -1;
            m_bReady = kind == HOLDER_OF_ANOTHER_PROGRAM ? got == 0 : (got == 1 && byte == 'y');
            close(ready[0]);
            return;
        }
        close(ready[0]);
        if (kind == HOLDER) {
            plat::cInstanceLock lock("ゲーム");
            if (!lock.TryAcquire() || write(ready[1], "y", 1) != 1) _exit(1);
            for (;;) pause();
        }
        if (kind == HOLDER_OF_ANOTHER_PROGRAM) {
            const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
            const std::string pid = std::to_string(getpid()) + "\n";
            if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 && ftruncate(fd, 0) == 0 &&
                pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size()) &&
                fcntl(ready[1], F_SETFD, FD_CLOEXEC) == 0)
                execl("/bin/sleep", "sleep", "600", static_cast<char*>(nullptr));
            [[maybe_unused]] const ssize_t said = write(ready[1], "n", 1);
            _exit(1);
        }
        if (write(ready[1], "y", 1) != 1) _exit(1);
        for (;;) pause();
    }
    ~cLockChild()
    {
        if (m_Pid <= 0) return;
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
    }
    cLockChild(const cLockChild&) = delete;
    cLockChild& operator=(const cLockChild&) = delete;
    pid_t Pid() const { return m_Pid; }
    bool Ready() const { return m_bReady; }
    bool Alive() const { return waitpid(m_Pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_Pid = -1;
    bool m_bReady = false;
};

// Writes the id into the lock file as a holder would (without taking the lock).
void NameInLockFile(pid_t pid)
{
    std::ofstream(plat::cInstanceLock::Folder() + u8"/Quillbramwood-ゲーム.lock") << pid << "\n";
}

}  // namespace

// The restart after Yes ends only the process that still holds the lock and runs this program:
// the id in the file may by now name any process of the user.
TEST_F(InstanceLock, TheRestartEndsNoProcessButTheHolderRunningThisProgram)
{
    using EndResult = plat::cInstanceLock::EndResult;
    struct Case {
        const char* what;
        cLockChild::eKind holder;   // IDLE: the lock is free
        bool namesIdle;             // the file names an idle process of this program instead
        EndResult result;
        bool taken;
    } cases[] = {
        {"the game ended while the question was open", cLockChild::IDLE, true, EndResult::NoOwner, true},
        {"the file names a process that does not hold the lock", cLockChild::HOLDER, true, EndResult::CannotEnd, false},
        {"the holder runs another program", cLockChild::HOLDER_OF_ANOTHER_PROGRAM, false, EndResult::CannotEnd, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cLockChild idle(cLockChild::IDLE);
        ASSERT_TRUE(idle.Ready());
        std::optional<cLockChild> holder;
        if (c.holder != cLockChild::IDLE) {
            holder.emplace(c.holder);
            ASSERT_TRUE(holder->Ready()) << "the holder did not take the lock";
        }
        plat::cInstanceLock taker("ゲーム");
        if (c.namesIdle) NameInLockFile(idle.Pid());
        EXPECT_EQ(taker.EndOwnerAndTakeOver(100), c.result);
        EXPECT_EQ(taker.Held(), c.taken);
        EXPECT_TRUE(idle.Alive());
        if (holder) {
            EXPECT_TRUE(holder->Alive());
        }
    }
}

TEST_F(InstanceLock, ALockFileThatCannotBeOpenedIsAProblemNotAnotherInstance)
{
    std::filesystem::create_directory(m_Folder.Path() / u8"Quillbramwood-ゲーム.lock");
    plat::cInstanceLock lock("ゲーム");
    EXPECT_FALSE(lock.TryAcquire());
    EXPECT_FALSE(lock.Held());
    EXPECT_NE(lock.Problem().find(u8"Quillbramwood-ゲーム.lock"), std::string::npos) << lock.Problem();
}

// No session folder: the temporary folder is shared with every user of the machine, as /tmp is.
class InstanceLockWithoutSession : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(chmod(m_Shared.Path().c_str(), 01777), 0); }
    std::filesystem::path OwnFolder() const
    {
        return m_Shared.Path() / ("quillbramwood-" + std::to_string(geteuid()));
    }
    qbtest::cTempFolder m_Shared;
    cLockTestVariable m_Runtime{"XDG_RUNTIME_DIR", nullptr};
    cLockTestVariable m_Temporary{"TMPDIR", m_Shared.Path().c_str()};
};

TEST_F(InstanceLockWithoutSession, TheLockLivesInAFolderOfTheUsersOwnNotInTheSharedOne)
{
    // Another user's lock file straight in the shared folder, which that user's mode keeps us
    // from opening (as root too, once it belongs to nobody).
    const std::filesystem::path stranger = m_Shared.Path() / u8"Quillbramwood-ゲーム.lock";
    m_Shared.WriteFile(u8"Quillbramwood-ゲーム.lock", "1\n");
    ASSERT_EQ(chmod(stranger.c_str(), 0400), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(stranger.c_str(), 65534, 65534), 0);
    }

    plat::cInstanceLock lock("ゲーム");
    ASSERT_TRUE(lock.TryAcquire()) << lock.Problem();
    EXPECT_EQ(plat::cInstanceLock::Folder(), OwnFolder().string());
    struct stat info{};
    ASSERT_EQ(lstat(OwnFolder().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, geteuid());
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(lock.OwnerPid(), getpid());
    EXPECT_TRUE(std::filesystem::exists(OwnFolder() / u8"Quillbramwood-ゲーム.lock"));
    EXPECT_EQ(m_Shared.ReadFile(u8"Quillbramwood-ゲーム.lock"), "1\n");

    // A file left by a run of ours that has ended is no lock either.
    lock.Release();
    plat::cInstanceLock next("ゲーム");
    EXPECT_TRUE(next.TryAcquire()) << next.Problem();
}

// A relative XDG_RUNTIME_DIR is no runtime folder (the XDG rules say to ignore it): taken, it
// would put the lock inside the game folder, one lock a folder instead of one a user.
TEST_F(InstanceLockWithoutSession, ARelativeRuntimeFolderIsIgnoredAndTheUsersOwnFolderTaken)
{
    qbtest::cTempFolder game;
    game.ChangeInto();
    game.WriteFile("run/kept", "");
    for (const char* relative : {"run", "./run", "run/", "", "~/run"}) {
        SCOPED_TRACE(relative);
        cLockTestVariable runtime("XDG_RUNTIME_DIR", relative);
        EXPECT_EQ(plat::cInstanceLock::Folder(), OwnFolder().string());
        plat::cInstanceLock lock("ゲーム");
        ASSERT_TRUE(lock.TryAcquire()) << lock.Problem();
        EXPECT_TRUE(std::filesystem::exists(OwnFolder() / u8"Quillbramwood-ゲーム.lock"));
        EXPECT_FALSE(std::filesystem::exists(game.Path() / "run" / u8"Quillbramwood-ゲーム.lock"));
    }
}

TEST_F(InstanceLockWithoutSession, AnOwnFolderThatOthersCouldUseIsRefusedOrClosedToThem)
{
    enum { kLink, kFile, kOpenToAll, kStrangers };
    struct Case { const char* name; int state; bool taken; } cases[] = {
        {"a link to another folder", kLink, false},
        {"a file", kFile, false},
        {"a folder of ours open to all", kOpenToAll, true},   // ours: closed to the others
        {"another user's folder", kStrangers, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.state == kStrangers && geteuid() != 0) continue;   // only root can give a folder away
        std::filesystem::remove_all(OwnFolder());
        const std::filesystem::path elsewhere = m_Shared.Path() / "elsewhere";
        std::filesystem::create_directories(elsewhere);
        if (c.state == kLink) std::filesystem::create_directory_symlink(elsewhere, OwnFolder());
        if (c.state == kFile) m_Shared.WriteFile(OwnFolder().filename().string(), "");
        if (c.state == kOpenToAll || c.state == kStrangers) {
            std::filesystem::create_directory(OwnFolder());
            ASSERT_EQ(chmod(OwnFolder().c_str(), 0777), 0);
        }
        if (c.state == kStrangers) {
            ASSERT_EQ(chown(OwnFolder().c_str(), 65534, 65534), 0);
        }

        plat::cInstanceLock lock("ゲーム");
        EXPECT_EQ(lock.TryAcquire(), c.taken) << lock.Problem();
        EXPECT_EQ(lock.Held(), c.taken);
        if (c.taken) {
            struct stat info{};
            ASSERT_EQ(stat(OwnFolder().c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0700u);
        } else {
            EXPECT_NE(lock.Problem().find(OwnFolder().string()), std::string::npos) << lock.Problem();
        }
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << "nothing is written through a link";
    }
}

}  // namespace
