#pragma once
// Inside the files layer: program paths taken apart, and their mapping to Linux paths
// through the cache of folder listings. The rest of the program uses platform/files.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A program path in components (CP932), split at '\' and '/' that are not the second byte
// of a double-byte character.
struct cProgramPath {
    bool bAbsolute = false;           // starts with a separator
    bool bTrailingSeparator = false;  // ends with one (a folder, "data\")
    std::vector<std::string> parts;
};
cProgramPath SplitProgramPath(std::string_view path);

// The same split as views into the path, for the look-ups of every open: `parts` keeps its
// room from one call to the next, so a split takes no allocation.
struct cProgramPathViews {
    bool bAbsolute = false;
    bool bTrailingSeparator = false;
    std::vector<std::string_view> parts;
};
void SplitProgramPath(std::string_view path, cProgramPathViews& out);

// Drops "." and takes ".." back a component. A ".." with nothing before it is kept when
// keepLeadingParent is set (a relative path going above its folder) and dropped otherwise
// (nothing is above the root).
void NormaliseParts(std::vector<std::string>& parts, bool keepLeadingParent);
void NormaliseParts(std::vector<std::string_view>& parts, bool keepLeadingParent);

// The working folder as a Linux path; empty when it cannot be read.
std::string CurrentNativeFolder();
// The working folder in the program's form ("\home\ann\game"); false when it cannot be read
// or has no CP932 form.
bool CurrentProgramFolder(std::string& out);

struct cResolvedPath {
    std::string native;   // the Linux path; empty when the program path cannot be converted
    bool bFound = false;  // the path exists on disk under this name (as far as the listings know)
    // A folder of the path was listed, as it stands, without the next component: opening the
    // path would fail.
    bool bListedMissing = false;
};
// Maps a program path to the Linux path: every component is matched without regard to ASCII
// case against the cached listing of its folder; missing components keep their spelling.
cResolvedPath ResolvePath(const char* path);
// The same into `resolved`, whose native path keeps its room: the opens of a run of look-ups
// (thousands of missing sounds) take no allocation for their paths.
void ResolvePath(const char* path, cResolvedPath& resolved);

// How many times a folder's names have been read from the disk, for the tests that check that
// names a folder lacks do not read it again.
std::uint64_t FolderListingsRead();
// The program changed its working folder: look-up runs read it again.
void NoteWorkingFolderChanged();

// How many times a folder's stamp was compared with the disk for a name its listing lacks.
std::uint64_t FolderStampsChecked();

}  // namespace plat
