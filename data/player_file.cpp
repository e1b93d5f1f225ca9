#include "data/player_file.h"

#include <filesystem>
#include <string>

#include "platform/os/file_errors.h"
#include "platform/os/file_ops.h"
#include "platform/os/files.h"
#include "shell/log.h"

namespace {

constexpr int kMaxDamagedCopies = 99;

// The name a damaged file is kept under: "path.bad", or, when that one is taken by an
// earlier damaged copy, the first free "path.badN" from N = 2. Empty when all are taken.
std::string FreeDamagedCopyName(const char* path)
{
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        std::string aside = std::string(path) + ".bad";
        if (n > 1) aside += std::to_string(n);
        if (GetFileAttributesA(aside.c_str()) == INVALID_FILE_ATTRIBUTES) return aside;
    }
    return {};
}

}  // namespace

PLAYERFILELOAD LoadPlayerFile(cDataRecord& record, const char* path)
{
    if (!path || !*path) return PLAYERFILE_MISSING;
    cDataReader reader;
    if (!OpenDataFileRead(path, reader)) return PLAYERFILE_MISSING;
    const std::string shown = plat::MachinePathForPlayer(path);
    if (record.LoadFrom(reader)) {
        if (reader.Remaining() > 0)
            ReportLog("%s : %zu bytes after the last value were not read", shown.c_str(), reader.Remaining());
        return PLAYERFILE_LOADED;
    }
    const std::string aside = FreeDamagedCopyName(path);
    const std::string asideShown = plat::MachinePathForPlayer(aside);
    if (aside.empty())
        ReportLog("%s : %s; it could not be kept aside: %d damaged copies are kept already", shown.c_str(),
                  reader.Error().c_str(), kMaxDamagedCopies);
    else if (MoveFileA(path, aside.c_str()))
        ReportLog("%s : %s; the file is kept as %s", shown.c_str(), reader.Error().c_str(), asideShown.c_str());
    else
        ReportLog("%s : %s; it could not be kept aside as %s", shown.c_str(), reader.Error().c_str(), asideShown.c_str());
    return PLAYERFILE_DAMAGED;
}

namespace {

// Deeper than the folders the game makes under user_data.
constexpr int kMaxTemporaryDepth = 8;

int RemoveTemporariesIn(const std::filesystem::path& folder, int depth)
{
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        // Links are never followed: a link named like a temporary is removed itself.
        const fs::file_status status = it->symlink_status(error);
        if (error) break;
        if (fs::is_directory(status)) {
            if (depth < kMaxTemporaryDepth) removed += RemoveTemporariesIn(it->path(), depth + 1);
            continue;
        }
        std::string target;
        if (!plat::IsDurableTemporaryName(it->path().filename().string(), &target)) continue;
        if (plat::RemoveAbandonedTemporary(it->path().string()) != plat::TEMPORARY_REMOVED) continue;
        // The temporary's own name has no CP932 form: the report names the file it was saving.
        std::string shown;
        if (!plat::ToProgramPath("/" + target, shown)) shown = "\\(a name without a CP932 form)";
        ReportLog("user_data : removed the temporary of %s, left by a save that was cut short",
                  plat::MachinePathForPlayer(shown.c_str() + 1).c_str());
        ++removed;
    }
    return removed;
}

}  // namespace

int RemoveStaleTemporaries()
{
    const std::string native = plat::NativePath("user_data");
    return native.empty() ? 0 : RemoveTemporariesIn(native, 0);
}
