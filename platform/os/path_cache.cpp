#include "platform/os/path_cache.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/os/file_stamp.h"
#include "platform/os/files.h"
#include "platform/os/lookup_batch.h"
#include "platform/os/text.h"

namespace {

using plat::cFileStamp;

std::string FoldAsciiCase(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// The folded form of a name looked for, in a buffer of the thread's own: every look-up folds the
// name it is asked for, and a name past the small string's room would take an allocation.
const std::string& FoldedForLookup(std::string_view name)
{
    thread_local std::string folded;
    folded.assign(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// The names in one folder, found by their ASCII-folded form. Names that differ only in case
// (possible on Linux) are kept sorted so that the choice among them does not change.
class cListing {
public:
    // The name on disk for a wanted name: the same spelling when it exists, else the first
    // that differs only in case.
    const std::string* Find(std::string_view name) const
    {
        const auto it = m_ByFolded.find(FoldedForLookup(name));
        if (it == m_ByFolded.end()) return nullptr;
        for (const std::string& candidate : it->second)
            if (candidate == name) return &candidate;
        return &it->second.front();
    }

    void Add(const std::string& name)
    {
        std::vector<std::string>& names = m_ByFolded[FoldAsciiCase(name)];
        const auto at = std::lower_bound(names.begin(), names.end(), name);
        if (at == names.end() || *at != name) names.insert(at, name);
    }

    void Remove(const std::string& name)
    {
        const auto it = m_ByFolded.find(FoldAsciiCase(name));
        if (it == m_ByFolded.end()) return;
        std::erase(it->second, name);
        if (it->second.empty()) m_ByFolded.erase(it);
    }

private:
    std::unordered_map<std::string, std::vector<std::string>> m_ByFolded;
};

std::atomic<std::uint64_t> s_nListingsRead{0};
std::atomic<std::uint64_t> s_nStampsChecked{0};

// The look-up runs (cLookupBatch) open on this thread: the working folder read at the first
// relative path inside the outermost one, and the run's number, which a listing checked against
// the disk inside it keeps.
std::atomic<std::uint64_t> s_nBatchesOpened{0};
std::atomic<std::uint64_t> s_nWorkingFolderChanges{0};
struct cThreadBatch {
    int nDepth = 0;
    std::uint64_t nBatch = 0;
    std::string strFolder;
    std::uint64_t nFolderChanges = 0;   // s_nWorkingFolderChanges when strFolder was read
};
thread_local cThreadBatch t_Batch;

// A folder's listing with the stamp the folder had when it was read. Timestamps are coarse
// (a clock tick; two seconds on FAT), so a name made in the same tick as an earlier change
// may leave the time as it was: the stamp vouches for the listing only when the folder had
// not changed for longer than that when the listing was read.
struct cFolderListing {
    cListing listing;
    cFileStamp stamp;
    bool bStampVouches = false;
    std::uint64_t nCheckedInBatch = 0;   // the look-up run it was read or checked in, 0 none
};

constexpr time_t kCoarsestTimestamp = 2;

// Reads a folder; nothing when it cannot be opened, with bGone set when it no longer exists.
std::optional<cFolderListing> ReadListing(const std::string& folder, bool& bGone)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), &closedir);
    bGone = !dir && (errno == ENOENT || errno == ENOTDIR);
    if (!dir) return std::nullopt;
    s_nListingsRead.fetch_add(1, std::memory_order_relaxed);
    cFolderListing read;
    // Taken before the names: a change while they are read leaves a stamp that differs later.
    struct stat st;
    if (fstat(dirfd(dir.get()), &st) == 0) {
        read.stamp = cFileStamp(st);
        read.bStampVouches = st.st_mtim.tv_sec + kCoarsestTimestamp < now.tv_sec;
    }
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") read.listing.Add(std::string(name));
    }
    return read;
}

// Whether a folder is as it was when its listing was read, by its stamp alone. Inside a look-up
// run, a listing read or checked earlier in the same run answers for it without a system call.
bool Unchanged(const std::string& folder, cFolderListing& read)
{
    if (t_Batch.nBatch != 0 && read.nCheckedInBatch == t_Batch.nBatch) return true;
    s_nStampsChecked.fetch_add(1, std::memory_order_relaxed);
    struct stat st;
    const bool unchanged = read.bStampVouches && stat(folder.c_str(), &st) == 0 && cFileStamp(st) == read.stamp;
    if (unchanged) read.nCheckedInBatch = t_Batch.nBatch;
    return unchanged;
}

// The working folder, read once for a look-up run unless the program changed it since.
const std::string& WorkingFolder(std::string& scratch)
{
    if (t_Batch.nDepth == 0) return scratch = plat::CurrentNativeFolder();
    const std::uint64_t changes = s_nWorkingFolderChanges.load(std::memory_order_acquire);
    if (t_Batch.strFolder.empty() || t_Batch.nFolderChanges != changes) {
        t_Batch.strFolder = plat::CurrentNativeFolder();
        t_Batch.nFolderChanges = changes;
    }
    return t_Batch.strFolder;
}

std::string ParentOf(const std::string& native)
{
    const std::size_t slash = native.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : native.substr(0, slash);
}

// How many leading parts of an absolute path are the folders of `working` (the working folder,
// as the system spells it), all of them or none.
std::size_t PartsOfWorkingFolder(const plat::cProgramPathViews& path, const std::string& working)
{
    thread_local std::string t_Utf8;
    std::size_t part = 0;
    for (std::size_t pos = 1; pos < working.size();) {
        std::size_t slash = working.find('/', pos);
        if (slash == std::string::npos) slash = working.size();
        const std::string_view folder(working.data() + pos, slash - pos);
        pos = slash + 1;
        if (folder.empty()) continue;
        if (part >= path.parts.size()) return 0;
        std::string_view name = path.parts[part];
        if (!plat::IsAscii(name)) {
            if (!plat::Cp932ToUtf8Strict(name, t_Utf8)) return 0;
            name = t_Utf8;
        }
        if (name != folder) return 0;
        ++part;
    }
    return part;
}

// Missing: the name is not in the folder as listed; Unlisted: the folder cannot be listed
// (the name may still open).
enum class eLookup { Found, Missing, Unlisted, FolderGone };

// Listings of the folders the runtime has looked into, keyed by their Linux path. Several
// threads open files, so every access holds the mutex (listing a folder too, which is rare).
class cPathCache {
public:
    // `onDisk` gets the name as the folder spells it when it is there.
    eLookup Lookup(const std::string& folder, std::string_view name, std::string& onDisk)
    {
        std::lock_guard lock(m_Mutex);
        auto it = m_Listings.find(folder);
        const bool fresh = it == m_Listings.end();
        bool bGone = false;
        if (fresh) {
            std::optional<cFolderListing> listing = ReadListing(folder, bGone);
            if (!listing) return bGone ? eLookup::FolderGone : eLookup::Unlisted;
            listing->nCheckedInBatch = t_Batch.nBatch;
            it = m_Listings.emplace(folder, std::move(*listing)).first;
        }
        if (FindIn(it->second.listing, name, onDisk)) return eLookup::Found;
        // Something else may have made the name since the listing was read; a folder whose
        // stamp vouches that nothing changed is not read again for each name it lacks.
        if (fresh || Unchanged(folder, it->second)) return eLookup::Missing;
        std::optional<cFolderListing> listing = ReadListing(folder, bGone);
        if (!listing) {
            m_Listings.erase(it);
            return bGone ? eLookup::FolderGone : eLookup::Unlisted;
        }
        it->second = std::move(*listing);
        it->second.nCheckedInBatch = t_Batch.nBatch;
        return FindIn(it->second.listing, name, onDisk) ? eLookup::Found : eLookup::Missing;
    }

    // Brings the listing of the parent up to date with the disk for this one name; a name
    // that is gone takes the listings of anything below it along.
    void Note(const std::string& native)
    {
        const std::string parent = ParentOf(native);
        if (parent.empty() || parent == native) return;
        const std::string name = native.substr(native.rfind('/') + 1);
        struct stat st;
        const bool exists = lstat(native.c_str(), &st) == 0;
        std::lock_guard lock(m_Mutex);
        if (const auto it = m_Listings.find(parent); it != m_Listings.end()) {
            if (exists)
                it->second.listing.Add(name);
            else
                it->second.listing.Remove(name);
        }
        if (!exists) {
            const std::string below = native + '/';
            std::erase_if(m_Listings, [&](const auto& entry) {
                return entry.first == native || entry.first.starts_with(below);
            });
        }
    }

    // Forgets the listings of every folder above a path.
    void ForgetAncestors(const std::string& native)
    {
        std::lock_guard lock(m_Mutex);
        for (std::string folder = ParentOf(native); !folder.empty(); folder = ParentOf(folder)) {
            m_Listings.erase(folder);
            if (folder == "/") break;
        }
    }

    void Flush()
    {
        std::lock_guard lock(m_Mutex);
        m_Listings.clear();
    }

private:
    static bool FindIn(const cListing& listing, std::string_view name, std::string& onDisk)
    {
        const std::string* found = listing.Find(name);
        if (found) onDisk = *found;
        return found != nullptr;
    }

    std::mutex m_Mutex;
    std::unordered_map<std::string, cFolderListing> m_Listings;
};

// Never destroyed: files are still opened by the destructors of program-wide objects.
cPathCache& Cache()
{
    static cPathCache& cache = *new cPathCache;
    return cache;
}

// One pass of the mapping into `result`, whose strings keep their room. bStale is set when a
// cached name turned out to be gone from the disk (renamed or removed behind the runtime's
// back), so the caller reads the listings again.
void ResolveOnce(const plat::cProgramPathViews& path, bool& bStale, plat::cResolvedPath& result)
{
    bStale = false;
    result.bFound = false;
    result.bListedMissing = false;
    std::string& native = result.native;
    std::size_t first = 0;
    std::string scratch;
    if (path.bAbsolute) {
        // A path inside the working folder starts from it: the folders above it, one of which
        // can hold hundreds of names (/tmp, a home folder), are not listed to find it again.
        const std::string& working = WorkingFolder(scratch);
        first = working.empty() ? 0 : PartsOfWorkingFolder(path, working);
        native.assign(first > 0 ? working : std::string("/"));
    } else {
        native.assign(WorkingFolder(scratch));
        if (native.empty()) return;
        for (; first < path.parts.size() && path.parts[first] == ".."; ++first) native = ParentOf(native);
    }
    // The thread's own buffers: a part's UTF-8 form (an ASCII part is its own), and its
    // spelling on disk.
    thread_local std::string t_Utf8, t_OnDisk;
    bool bExists = true;
    bool bAnyCached = false;
    for (std::size_t i = first; i < path.parts.size(); ++i) {
        std::string_view name = path.parts[i];
        if (!plat::IsAscii(name)) {
            if (!plat::Cp932ToUtf8Strict(name, t_Utf8)) {
                native.clear();
                return;
            }
            name = t_Utf8;
        }
        if (bExists) {
            switch (Cache().Lookup(native, name, t_OnDisk)) {
            case eLookup::Found:
                bAnyCached = true;
                name = t_OnDisk;
                break;
            case eLookup::Missing:
                bExists = false;
                result.bListedMissing = true;
                break;
            case eLookup::Unlisted: bExists = false; break;
            case eLookup::FolderGone:
                bExists = false;
                bStale = bAnyCached;
                break;
            }
        }
        if (native.back() != '/') native += '/';
        native += name;
    }
    struct stat st;
    if (bExists && bAnyCached && lstat(native.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        bExists = false;
        bStale = true;
    }
    result.bFound = bExists;
    if (bExists) result.bListedMissing = false;
}

}  // namespace

namespace plat {

std::string CurrentNativeFolder()
{
    std::string buffer(256, '\0');
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    return buffer;
}

bool CurrentProgramFolder(std::string& out)
{
    return ToProgramPath(CurrentNativeFolder(), out);
}

cResolvedPath ResolvePath(const char* path)
{
    cResolvedPath result;
    ResolvePath(path, result);
    return result;
}

void ResolvePath(const char* path, cResolvedPath& resolved)
{
    resolved.native.clear();
    resolved.bFound = false;
    resolved.bListedMissing = false;
    if (!path || !*path) return;
    thread_local cProgramPathViews t_Parts;
    SplitProgramPath(path, t_Parts);
    NormaliseParts(t_Parts.parts, !t_Parts.bAbsolute);
    bool bStale = false;
    ResolveOnce(t_Parts, bStale, resolved);
    if (bStale) {
        Cache().ForgetAncestors(resolved.native);
        ResolveOnce(t_Parts, bStale, resolved);
    }
}

std::string NativePath(const char* path)
{
    return ResolvePath(path).native;
}

bool ToProgramPath(const std::string& nativePath, std::string& programPath)
{
    if (nativePath.empty() || nativePath.front() != '/') return false;
    std::string result;
    std::size_t pos = 1;
    while (pos <= nativePath.size()) {
        std::size_t slash = nativePath.find('/', pos);
        if (slash == std::string::npos) slash = nativePath.size();
        const std::string_view name(nativePath.data() + pos, slash - pos);
        pos = slash + 1;
        if (name.empty()) continue;
        // A backslash inside a Linux name, or a character that comes back as another one
        // (the yen sign becomes 0x5C), would name a different path inside the program.
        std::string cp932, back;
        if (name.find('\\') != std::string_view::npos || !Utf8ToCp932(name, cp932) ||
            !Cp932ToUtf8Strict(cp932, back) || back != name)
            return false;
        result += '\\';
        result += cp932;
    }
    programPath = result.empty() ? "\\" : result;
    return true;
}

std::uint64_t FolderListingsRead()
{
    return s_nListingsRead.load(std::memory_order_relaxed);
}

std::uint64_t FolderStampsChecked()
{
    return s_nStampsChecked.load(std::memory_order_relaxed);
}

cLookupBatch::cLookupBatch()
{
    if (t_Batch.nDepth++ == 0) t_Batch.nBatch = s_nBatchesOpened.fetch_add(1, std::memory_order_relaxed) + 1;
}

cLookupBatch::~cLookupBatch()
{
    if (--t_Batch.nDepth > 0) return;
    t_Batch.nBatch = 0;
    t_Batch.strFolder.clear();
}

void NoteWorkingFolderChanged()
{
    s_nWorkingFolderChanges.fetch_add(1, std::memory_order_release);
}

void FlushPathCache()
{
    Cache().Flush();
}

void NotePathChanged(const std::string& nativePath)
{
    Cache().Note(nativePath);
}

}  // namespace plat
