#include "platform/os/instance_lock.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <link.h>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "platform/os/text.h"

namespace plat {

namespace {

// The session's runtime folder, which the system makes for this user alone; null when unset
// or relative (the XDG rules call a relative one invalid: taken from the working folder, it
// would give each game folder a lock of its own).
const char* SessionRuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return (runtime && runtime[0] == '/') ? runtime : nullptr;
}

std::string SystemError(const std::string& path) { return path + ": " + std::strerror(errno); }

// Carried by every build of the runtime, in a section of its own that the restart reads from a
// holder's executable: a game started from an older build (rebuilt and replaced since) or from
// another copy is a runtime of this program as much as this one.
const char kRuntimeMarkSection[] = ".quillbramwood";
[[gnu::used, gnu::section(".quillbramwood")]] const char kRuntimeMark[] = "Quillbramwood runtime";

// Bounds on what is read from another program's file before it is known to be ours.
constexpr std::size_t kMaxSections = 1 << 16;
constexpr std::size_t kMaxSectionNames = 1 << 20;

bool ReadAt(int fd, void* into, std::size_t size, std::uint64_t at)
{
    return ::pread(fd, into, size, static_cast<off_t>(at)) == static_cast<ssize_t>(size);
}

// Whether the executable (an open file) is an ELF file of this machine's class whose section of
// the mark's name holds the mark.
bool CarriesRuntimeMark(int fd)
{
    ElfW(Ehdr) header{};
    if (!ReadAt(fd, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
        header.e_shentsize != sizeof(ElfW(Shdr)) || header.e_shnum == 0 || header.e_shnum > kMaxSections ||
        header.e_shstrndx >= header.e_shnum)
        return false;
    std::vector<ElfW(Shdr)> sections(header.e_shnum);
    if (!ReadAt(fd, sections.data(), sections.size() * sizeof(ElfW(Shdr)), header.e_shoff)) return false;
    const ElfW(Shdr)& nameSection = sections[header.e_shstrndx];
    if (nameSection.sh_size == 0 || nameSection.sh_size > kMaxSectionNames) return false;
    std::string names(nameSection.sh_size, '\0');
    if (!ReadAt(fd, names.data(), names.size(), nameSection.sh_offset)) return false;
    for (const ElfW(Shdr)& section : sections) {
        if (section.sh_name >= names.size() || std::strcmp(names.c_str() + section.sh_name, kRuntimeMarkSection) != 0 ||
            section.sh_size != sizeof kRuntimeMark)
            continue;
        char mark[sizeof kRuntimeMark];
        return ReadAt(fd, mark, sizeof mark, section.sh_offset) && std::memcmp(mark, kRuntimeMark, sizeof mark) == 0;
    }
    return false;
}

// Whether the process runs a build of this program: the same executable file as this one, or
// one that carries the runtime's mark (the file it was started from, even if replaced since).
bool RunsThisProgram(pid_t pid)
{
    const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    struct stat theirs{}, ours{};
    if (::stat(exe.c_str(), &theirs) != 0) return false;
    if (::stat("/proc/self/exe", &ours) == 0 && theirs.st_dev == ours.st_dev && theirs.st_ino == ours.st_ino) return true;
    const int fd = ::open(exe.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool marked = CarriesRuntimeMark(fd);
    ::close(fd);
    return marked;
}

// The descriptors of the lock files this process holds open (-1: a free place). A child forked
// without an exec (a library's helper process) would share each one's open file, and with it the
// flock, for as long as it lives, after the game itself is gone: the next start would find it
// running. Before anything else the child points them at /dev/null (O_CLOEXEC covers an exec
// only), so that its copy of the lock, should it release it, touches no file of another's.
std::atomic<int> s_LockFds[8] = {-1, -1, -1, -1, -1, -1, -1, -1};

void LetGoOfLockFilesInChild()
{
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    for (std::atomic<int>& place : s_LockFds) {
        const int fd = place.load();
        if (fd < 0) continue;
        if (null < 0 || ::dup3(null, fd, O_CLOEXEC) < 0) ::close(fd);
    }
    if (null >= 0) ::close(null);
}

void NoteLockFile(int fd)
{
    static std::once_flag registered;
    std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, LetGoOfLockFilesInChild); });
    for (std::atomic<int>& place : s_LockFds) {
        int free = -1;
        if (place.compare_exchange_strong(free, fd)) return;
    }
}

void ForgetLockFile(int fd)
{
    for (std::atomic<int>& place : s_LockFds) {
        int held = fd;
        if (place.compare_exchange_strong(held, -1)) return;
    }
}

}  // namespace

std::string cInstanceLock::Folder()
{
    if (const char* runtime = SessionRuntimeFolder()) return runtime;
    const char* temporary = std::getenv("TMPDIR");
    const std::string base = (temporary && *temporary) ? temporary : "/tmp";
    return base + "/quillbramwood-" + std::to_string(::geteuid());
}

// Without a session folder, ours is made in the shared temporary folder: it must be a real
// folder of this user that nobody else can write into, or another user could plant a lock
// file there (a false "already running") or a link to a file of ours.
bool cInstanceLock::PrepareFolder()
{
    if (SessionRuntimeFolder()) return true;
    const std::string folder = Folder();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        m_strProblem = SystemError(folder);
        return false;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        m_strProblem = SystemError(folder);
        return false;
    }
    struct stat info{};
    bool usable = ::fstat(fd, &info) == 0;
    if (!usable) m_strProblem = SystemError(folder);
    else if (info.st_uid != ::geteuid()) {
        m_strProblem = folder + ": the folder belongs to another user";
        usable = false;
    } else if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        m_strProblem = SystemError(folder);
        usable = false;
    }
    ::close(fd);
    return usable;
}

cInstanceLock::cInstanceLock(const char* nameCp932)
{
    m_strPath = Folder() + "/Quillbramwood-" + Cp932ToUtf8(nameCp932 ? nameCp932 : "") + ".lock";
}

cInstanceLock::~cInstanceLock() { Release(); }

bool cInstanceLock::TryLock()
{
    if (m_bHeld) return true;
    m_strProblem.clear();
    if (m_nFd < 0) {
        if (!PrepareFolder()) return false;
        m_nFd = ::open(m_strPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_nFd < 0) {
            m_strProblem = SystemError(m_strPath);
            return false;
        }
        NoteLockFile(m_nFd);
    }
    if (::flock(m_nFd, LOCK_EX | LOCK_NB) != 0) {
        // Only a lock held by another process means another instance runs.
        if (errno != EWOULDBLOCK) m_strProblem = SystemError(m_strPath);
        return false;
    }
    m_bHeld = true;
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(m_nFd, 0) == 0) {
        ssize_t written = ::pwrite(m_nFd, pid.data(), pid.size(), 0);
        (void)written;
    }
    return true;
}

bool cInstanceLock::TryAcquire() { return TryLock(); }

pid_t cInstanceLock::OwnerPid() const
{
    const int fd = ::open(m_strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buffer[32] = {};
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0) return 0;
    const long pid = std::strtol(buffer, nullptr, 10);
    return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

bool cInstanceLock::HeldBy(pid_t pid) const
{
    struct stat file{};
    if (m_nFd < 0 || ::fstat(m_nFd, &file) != 0) return false;
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10955735 0 EOF"; a waiting lock's line has "->".
    FILE* locks = std::fopen("/proc/locks", "re");
    if (!locks) return false;
    char line[256];
    bool held = false;
    while (!held && std::fgets(line, sizeof line, locks)) {
        char kind[16] = {}, mode[16] = {}, access[16] = {};
        long owner = 0;
        unsigned deviceMajor = 0, deviceMinor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(line, "%*d: %15s %15s %15s %ld %x:%x:%llu", kind, mode, access, &owner, &deviceMajor,
                        &deviceMinor, &inode) != 7)
            continue;
        held = std::strcmp(kind, "FLOCK") == 0 && owner == pid && deviceMajor == major(file.st_dev) &&
               deviceMinor == minor(file.st_dev) && inode == file.st_ino;
    }
    std::fclose(locks);
    return held;
}

cInstanceLock::EndResult cInstanceLock::EndOwner()
{
    // Free already (the running game ended while the question was open): nothing to end.
    if (TryLock()) return EndResult::NoOwner;
    if (!m_strProblem.empty()) return EndResult::CannotEnd;
    const pid_t owner = OwnerPid();
    if (owner <= 0 || owner == ::getpid()) return EndResult::CannotEnd;
    // The process is pinned first, so that the checks below and the signal are about one
    // process even if the id is given to another in between.
    const int pinned = static_cast<int>(::syscall(SYS_pidfd_open, owner, 0));
    if (pinned < 0 && errno == ESRCH) return EndResult::NoOwner;
    // Only the holder of this lock that runs a build of this program is ended: the id in the
    // file may by now belong to any process of the user.
    EndResult result = EndResult::CannotEnd;
    if (HeldBy(owner) && RunsThisProgram(owner)) {
        const int sent = pinned >= 0 ? static_cast<int>(::syscall(SYS_pidfd_send_signal, pinned, SIGKILL, nullptr, 0))
                                     : ::kill(owner, SIGKILL);
        if (sent == 0) result = EndResult::Ended;
        else if (errno == ESRCH) result = EndResult::NoOwner;
    }
    if (pinned >= 0) ::close(pinned);
    return result;
}

bool cInstanceLock::WaitToTake(int waitMilliseconds)
{
    // The kernel frees the lock once the process is wholly gone; polled within the wait.
    for (int waited = 0; !TryLock() && waited < waitMilliseconds; waited += 5) {
        timespec step{0, 5 * 1000000L};
        nanosleep(&step, nullptr);
    }
    return m_bHeld;
}

cInstanceLock::EndResult cInstanceLock::EndOwnerAndTakeOver(int waitMilliseconds)
{
    const EndResult result = EndOwner();
    if (result != EndResult::CannotEnd) WaitToTake(waitMilliseconds);
    return result;
}

void cInstanceLock::Release()
{
    if (m_nFd >= 0) {
        if (m_bHeld) {
            if (::ftruncate(m_nFd, 0) != 0) {}
            ::flock(m_nFd, LOCK_UN);
        }
        ForgetLockFile(m_nFd);
        ::close(m_nFd);
    }
    m_nFd = -1;
    m_bHeld = false;
}

}  // namespace plat
