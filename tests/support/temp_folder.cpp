/*
 * Makes a fresh folder under the system temporary folder, reads and writes files in it by relative
 * path, and can make it the working folder; the destructor goes back and removes the tree,
 * ignoring errors. Each change flushes the platform's path cache.
 */
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "platform/os/files.h"

namespace fs = std::filesystem;

namespace qbtest {

cTempFolder::cTempFolder()
{
    // mkdtemp fills in the XXXXXX in place, so afterwards the string names the made folder.
    std::string pattern = (fs::temp_directory_path() / "qbtest-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_Path = pattern;
}

cTempFolder::~cTempFolder()
{
    if (!m_PreviousWorkingFolder.empty()) {
        std::error_code ignored;
        fs::current_path(m_PreviousWorkingFolder, ignored);
    }
    std::error_code ignored;
    fs::remove_all(m_Path, ignored);
    plat::FlushPathCache();
}

void cTempFolder::ChangeInto()
{
    // Only the first call saves the folder to return to, so the destructor goes back to where the
    // test began.
    if (m_PreviousWorkingFolder.empty()) m_PreviousWorkingFolder = fs::current_path();
    fs::current_path(m_Path);
    plat::FlushPathCache();
}

void cTempFolder::WriteFile(const std::string& relativeUtf8, const std::string& bytes) const
{
    fs::path full = m_Path / fs::path(relativeUtf8);
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    plat::FlushPathCache();
}

std::string cTempFolder::ReadFile(const std::string& relativeUtf8) const
{
    return ReadWholeFile(m_Path / fs::path(relativeUtf8));
}

bool cTempFolder::Exists(const std::string& relativeUtf8) const
{
    return fs::exists(m_Path / fs::path(relativeUtf8));
}

}  // namespace qbtest
