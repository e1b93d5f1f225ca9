/*
 * Keeps, per thread, the errno of the last file open or save and an optional note on what an
 * opened file held, and turns them into English or Japanese-with-English reasons from a fixed
 * table, falling back to strerror. NoteFileError clears any contents note, so a reader must call
 * NoteFileContents after the open has noted its result. Program paths are also rewritten with "/"
 * for the player.
 */
#include "platform/os/file_errors.h"

#include <cerrno>
#include <cstring>

#include "platform/os/text.h"

namespace plat {
namespace {

// Thread-local, so a failure on one thread never gives another thread's report its reason.
thread_local int t_nLastFileError = 0;
thread_local const char* t_szContentsEnglish = nullptr;
thread_local const char* t_szContentsJapanese = nullptr;

struct cReason {
    int error;
    const char* english;
    const char* japanese;
};

// EINVAL is what OpenRegularFile gives a named pipe or a device.
const cReason s_Reasons[] = {
    {ENOENT, "no such file", "ファイルがありません"},
    {ENOTDIR, "a folder of its path is not a folder", "途中のフォルダがフォルダではありません"},
    {EACCES, "permission denied", "アクセスが許可されていません"},
    {EPERM, "permission denied", "アクセスが許可されていません"},
    {ENOSPC, "no space left on the disk", "ディスクの空きがありません"},
    {EDQUOT, "no space left on the disk (quota)", "ディスクの空きがありません（容量制限）"},
    {EROFS, "read-only file system", "読み込み専用のファイルシステムです"},
    {EISDIR, "a folder, not a regular file", "フォルダです（通常のファイルではありません）"},
    {EINVAL, "not a regular file", "通常のファイルではありません"},
    {ENAMETOOLONG, "name too long", "名前が長すぎます"},
    {EIO, "input/output error", "入出力エラーです"},
    {EMFILE, "too many open files", "開いているファイルが多すぎます"},
};

// Linear search with the first match winning; an errno not in the table, such as EBUSY, gives null
// and callers fall back to strerror.
const cReason* Find(int error)
{
    for (const cReason& reason : s_Reasons)
        if (reason.error == error) return &reason;
    return nullptr;
}

}  // namespace

int LastFileError() { return t_nLastFileError; }

void NoteFileError(int error)
{
    t_nLastFileError = error;
    t_szContentsEnglish = t_szContentsJapanese = nullptr;
}

void NoteFileContents(const char* english, const char* japanese)
{
    t_szContentsEnglish = english;
    t_szContentsJapanese = japanese;
}

std::string FileErrorReason(int error)
{
    if (error == 0) return "its contents cannot be read";
    if (const cReason* reason = Find(error)) return reason->english;
    return std::strerror(error);
}

std::string FileErrorReasonForBox(int error)
{
    if (error == 0) return "内容が読み込めません (its contents cannot be read)";
    const cReason* reason = Find(error);
    if (!reason) return FileErrorReason(error);
    return std::string(reason->japanese) + " (" + reason->english + ")";
}

std::string LastFileProblem()
{
    // The contents note is used only when the open itself succeeded; a nonzero errno always wins
    // over it.
    if (t_nLastFileError == 0 && t_szContentsEnglish) return t_szContentsEnglish;
    return FileErrorReason(t_nLastFileError);
}

std::string LastFileProblemForBox()
{
    if (t_nLastFileError == 0 && t_szContentsEnglish)
        return std::string(t_szContentsJapanese) + " (" + t_szContentsEnglish + ")";
    return FileErrorReasonForBox(t_nLastFileError);
}

std::string PathForPlayer(const std::string& programPath)
{
    // Only a path starting with a backslash is rewritten; "data\stg4\Meadow.stg4" comes back
    // unchanged.
    if (programPath.empty() || programPath[0] != '\\') return programPath;
    return MachinePathForPlayer(programPath);
}

std::string MachinePathForPlayer(const std::string& programPath)
{
    std::string shown = programPath;
    for (std::size_t i = 0; i < shown.size();) {
        const std::size_t n = Cp932CharLength(shown, i);
        // Only a one-byte character is turned into "/", so a 0x5C byte inside a longer CP932
        // character stays as it is.
        if (n == 1 && shown[i] == '\\') shown[i] = '/';
        i += n;
    }
    return shown;
}

}  // namespace plat
