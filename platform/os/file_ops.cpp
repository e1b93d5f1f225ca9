#include "platform/os/file_ops.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/os/file_errors.h"
#include "platform/os/files.h"

namespace fs = std::filesystem;

namespace plat {

namespace {

// The byte count after which commits fail (FailCommitsAfter); negative: they do not.
std::atomic<std::int64_t> s_nFailCommitsAfter{-1};
std::atomic<COMMITOBSERVER> s_CommitObserver{nullptr};

// Writes the bytes, or only their first part when commits are made to fail after it.
bool WriteCommitBytes(FILE* file, std::string_view bytes)
{
    const std::int64_t limit = s_nFailCommitsAfter.load();
    if (limit >= 0 && static_cast<std::uint64_t>(limit) < bytes.size()) {
        std::fwrite(bytes.data(), 1, static_cast<std::size_t>(limit), file);
        errno = ENOSPC;
        return false;
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Deeper than any game's data: a folder linked into itself stops here.
constexpr int kMaxFolderDepth = 64;

// Syncs a file or (with O_DIRECTORY) a folder by its native path.
bool SyncPath(const fs::path& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return (::close(fd) == 0) && synced;
}

bool SyncFolderOf(const std::string& native)
{
    fs::path folder = fs::path(native).parent_path();
    if (folder.empty()) folder = ".";
    return SyncPath(folder, O_RDONLY | O_DIRECTORY);
}

// What an append refuses to write into, as a reason: anything that can block the writer or is
// no file; empty for a regular file and a character device (/dev/null, a terminal).
std::string RefusedKind(mode_t mode)
{
    if (S_ISREG(mode) || S_ISCHR(mode)) return {};
    if (S_ISFIFO(mode)) return "a named pipe, not a file";
    if (S_ISSOCK(mode)) return "a socket, not a file";
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISBLK(mode)) return "a block device, not a file";
    return "not a file";
}

// What a link points to, as it is written in the link.
std::string LinkTarget(const std::string& native)
{
    std::error_code error;
    const fs::path target = fs::read_symlink(native, error);
    return error ? std::string("a place that cannot be read") : target.string();
}

bool CopyFileSynced(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    return fs::copy_file(from, to, fs::copy_options::none, error) && SyncPath(to, O_RDONLY);
}

// Copies the folder tree from into the new folder to.
bool CopyTree(const fs::path& from, const fs::path& to, int depth)
{
    std::error_code error;
    if (depth > kMaxFolderDepth || !fs::create_directory(to, error)) return false;
    fs::directory_iterator it(from, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path target = to / it->path().filename();
        const fs::file_status status = it->status(error);
        if (error) return false;
        if (fs::is_directory(status)) {
            if (!CopyTree(it->path(), target, depth + 1)) return false;
        } else if (!fs::is_regular_file(status) || !CopyFileSynced(it->path(), target)) {
            return false;
        }
    }
    return !error && SyncPath(to, O_RDONLY | O_DIRECTORY);
}

// Between a save's target name and the temporary's random part. U+29D7 has no CP932 form, so no
// name the program makes (every one is CP932) or a player types can end like a temporary's.
constexpr std::string_view kTemporaryMark = "\xE2\xA7\x97";
// In its place when the target's name was shortened to leave room for the mark and the random
// part within the file system's limit on a name (U+29D6, with no CP932 form either).
constexpr std::string_view kShortenedTemporaryMark = "\xE2\xA7\x96";
constexpr std::size_t kTemporaryRandomDigits = 16;
// What a shortened target's name ends with when a temporary names it (in a report).
constexpr std::string_view kShortenedEnd = "\xE2\x80\xA6";

std::string RandomHex()
{
    thread_local std::mt19937_64 generator{std::random_device{}()};
    char digits[kTemporaryRandomDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(generator()));
    return digits;
}

// The Linux path of a new temporary beside the target's. The target's own name may take the
// whole of the file system's limit on a name (any name that can be saved must save): the
// temporary then keeps as much of it as fits, cut where a character starts.
std::string TemporaryPath(const std::string& native)
{
    const std::size_t nameAt = native.rfind('/') + 1;   // npos + 1 is 0: no folder
    const std::size_t suffix = kTemporaryMark.size() + kTemporaryRandomDigits;
    std::size_t keep = native.size() - nameAt;
    std::string_view mark = kTemporaryMark;
    if (keep + suffix > NAME_MAX) {
        keep = NAME_MAX - suffix;
        while (keep > 0 && (static_cast<unsigned char>(native[nameAt + keep]) & 0xC0) == 0x80) --keep;
        mark = kShortenedTemporaryMark;
    }
    return native.substr(0, nameAt + keep) + std::string(mark) + RandomHex();
}

// Whether the open file is still the one at the native path: a start's sweep may have removed it
// between its creation and its lock.
bool StillNamed(int fd, const std::string& native)
{
    struct stat opened, named;
    return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(native.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

bool IsDurableTemporaryName(std::string_view nativeName, std::string* target)
{
    for (const std::string_view kind : {kTemporaryMark, kShortenedTemporaryMark}) {
        const std::size_t mark = nativeName.rfind(kind);
        if (mark == std::string_view::npos || mark == 0) continue;
        const std::string_view digits = nativeName.substr(mark + kind.size());
        if (digits.size() != kTemporaryRandomDigits ||
            digits.find_first_not_of("0123456789abcdef") != std::string_view::npos)
            continue;
        if (target) {
            *target = nativeName.substr(0, mark);
            if (kind == kShortenedTemporaryMark) *target += kShortenedEnd;
        }
        return true;
    }
    return false;
}

eTEMPORARYSWEEP RemoveAbandonedTemporary(const std::string& native)
{
    // Never through a link, never waiting on a pipe: opened only to take its lock (for writing
    // where it may be, since a lock emulated over a network file system wants that).
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(native.c_str(), O_RDWR | kFlags);
    if (fd < 0 && errno == EACCES) fd = ::open(native.c_str(), O_RDONLY | kFlags);
    if (fd < 0) {
        // A link (or anything that cannot be opened) under a temporary's name holds no save.
        if (errno == ELOOP && ::unlink(native.c_str()) == 0) {
            NotePathChanged(native);
            return TEMPORARY_REMOVED;
        }
        return TEMPORARY_KEPT;
    }
    eTEMPORARYSWEEP result = TEMPORARY_IN_USE;
    // A running save holds its temporary's lock until the rename: then it is left alone.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        result = TEMPORARY_KEPT;
        if (StillNamed(fd, native) && ::unlink(native.c_str()) == 0) {
            NotePathChanged(native);
            result = TEMPORARY_REMOVED;
        }
    }
    ::close(fd);
    return result;
}

bool cDurableFile::Open(const char* path)
{
    Abandon();
    if (!path || !*path) return false;
    m_strPath = path;
    m_strNative = NativePath(path);
    if (m_strNative.empty()) {
        NoteFileError(EINVAL);
        return false;
    }
    // A name of its own, made anew and locked: a start's sweep removes only temporaries nobody
    // holds, and another game saving the same file writes its own.
    for (int attempt = 0; attempt < 8; ++attempt) {
        m_strTempNative = TemporaryPath(m_strNative);
        const int fd = ::open(m_strTempNative.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            NoteFileError(errno);
            return false;
        }
        // A sweep that took it in the moment before the lock removes it: another name is made.
        // Where the file system has no locks, the save goes on unlocked (and no sweep removes it).
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if ((!locked && errno == EWOULDBLOCK) || !StillNamed(fd, m_strTempNative)) {
            ::close(fd);
            continue;
        }
        NotePathChanged(m_strTempNative);
        m_lpFile = ::fdopen(fd, "wb");
        if (!m_lpFile) {
            NoteFileError(errno);
            ::unlink(m_strTempNative.c_str());
            ::close(fd);
            NotePathChanged(m_strTempNative);
            return false;
        }
        NoteFileError(0);
        return true;
    }
    NoteFileError(EEXIST);
    return false;
}

bool cDurableFile::Commit(std::string_view bytes)
{
    if (!m_lpFile) return false;
    FILE* file = m_lpFile;
    m_lpFile = nullptr;
    bool written = WriteCommitBytes(file, bytes) && std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
    // Renamed while still locked, so that no sweep takes it in between.
    if (written) written = ::rename(m_strTempNative.c_str(), m_strNative.c_str()) == 0;
    int error = written ? 0 : errno;
    if (!written) ::unlink(m_strTempNative.c_str());
    NotePathChanged(m_strTempNative);
    if (written) NotePathChanged(m_strNative);
    std::fclose(file);   // flushed and synced already: closing can lose nothing
    if (!written) {
        NoteFileError(error != 0 ? error : EIO);
        return false;
    }
    // The new file is in place; a folder that cannot be synced leaves it there but is
    // reported, since the rename may not survive a crash.
    if (COMMITOBSERVER observer = s_CommitObserver.load()) observer(m_strPath.c_str());
    const bool synced = SyncFolderOf(m_strNative);
    NoteFileError(synced ? 0 : errno);
    return synced;
}

void cDurableFile::Abandon()
{
    if (!m_lpFile) return;
    ::unlink(m_strTempNative.c_str());
    NotePathChanged(m_strTempNative);
    std::fclose(m_lpFile);
    m_lpFile = nullptr;
}

void SetCommitObserver(COMMITOBSERVER observer) { s_CommitObserver.store(observer); }

void FailCommitsAfter(std::int64_t bytes)
{
    s_nFailCommitsAfter.store(bytes);
}

bool CopyFolderWhole(const char* from, const char* to)
{
    const std::string source = NativePath(from);
    const std::string target = NativePath(to);
    if (source.empty() || target.empty()) return false;
    const fs::path temporary = target + ".copying";
    std::error_code error;
    fs::remove_all(temporary, error);  // left by a copy that was cut short
    bool copied = CopyTree(source, temporary, 0);
    if (copied) {
        fs::rename(temporary, target, error);
        copied = !error;
    }
    if (copied) SyncFolderOf(target);
    else fs::remove_all(temporary, error);
    NotePathChanged(temporary.string());
    NotePathChanged(target);
    return copied;
}

bool AppendToFile(const char* path, std::string_view text, APPENDMODE mode, std::string* refusal)
{
    auto refuse = [refusal](const std::string& why) {
        if (refusal) *refusal = why;
        return false;
    };
    if (!path || !*path) return refuse("no file name");
    const std::string native = NativePath(path);
    if (native.empty()) return refuse("the name has no file name form");
    const int createFlags = mode == APPEND_TRUNCATE ? (O_CREAT | O_TRUNC) : 0;
    // Opened without blocking, and used only when it is a regular file or a character device
    // (/dev/null, a terminal): a named pipe would hold the caller for ever.
    const int fd = ::open(native.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | createFlags, 0644);
    if (fd < 0) {
        const int error = errno;
        struct stat info;
        // A pipe without a reader, a socket or a folder fails the open: named by its kind.
        const std::string kind = ::stat(native.c_str(), &info) == 0 ? RefusedKind(info.st_mode) : std::string();
        if (!kind.empty()) refuse(kind);
        else if (::lstat(native.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            // The folder may well be writable: what fails is the file the link points to.
            refuse(std::string(kLinkRefusal) + LinkTarget(native) + ", which cannot be " +
                   (mode == APPEND_TRUNCATE ? "made or opened" : "opened") + " (" + std::strerror(error) + ")");
        else refuse(std::strerror(error));
        errno = error;
        return false;
    }
    struct stat info;
    int error = 0;
    std::string why;
    if (::fstat(fd, &info) != 0) error = errno;
    else if (!(why = RefusedKind(info.st_mode)).empty()) error = EINVAL;
    else if (::fcntl(fd, F_SETFL, O_APPEND) != 0) error = errno;
    if (error != 0) {
        ::close(fd);
        refuse(why.empty() ? std::string(std::strerror(error)) : why);
        errno = error;
        return false;
    }
    if (mode == APPEND_TRUNCATE && S_ISREG(info.st_mode)) NotePathChanged(native);
    std::size_t done = 0;
    bool written = true;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            written = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && written) {
        error = errno;
        written = false;
    }
    if (!written) {
        refuse(std::strerror(error));
        errno = error;
    }
    return written;
}

std::int64_t FileSize(FILE* file)
{
    struct stat info;
    if (!file || ::fstat(fileno(file), &info) != 0) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

}  // namespace plat
