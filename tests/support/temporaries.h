#pragma once
// The temporaries of saves (durable replaces) found under a folder: what a save that ended,
// committed or not, must not leave behind.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/file_ops.h"

namespace qbtest {

// The paths (relative to the folder) of every save's temporary under it, links included.
inline std::vector<std::string> SaveTemporariesUnder(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (plat::IsDurableTemporaryName(it->path().filename().string()))
            found.push_back(fs::relative(it->path(), folder).string());
    return found;
}

}  // namespace qbtest
