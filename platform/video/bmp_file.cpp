// Bitmap files read from disk, checked at once and decoded when their pixels are wanted.
#include "platform/video/bmp_reader.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include "platform/os/file_errors.h"
#include "platform/os/file_stamp.h"
#include "platform/os/files.h"

namespace plat {
namespace {

constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

// A file changed this close to the moment it was read may change again without its times
// moving (the kernel stamps files from a coarse clock): it is compared byte for byte instead.
constexpr time_t kRacySeconds = 2;

// The files read before: a picture is often opened for its size and at once again for its
// pixels (the palette picture five times at start), a stage's sheets once as standard pictures
// and again as a database's, and a file whose identity is the one it had when read is not read
// again while its picture lives. The last file read is held until given out once more, a small
// one (a palette picture) until another is read; the others only by those who hold them, so
// that they hold no memory for long.
constexpr std::size_t kHeldBytes = 65536;
struct cKnownFile {
    cFileStamp identity;
    bool bRacy = true;
    std::weak_ptr<const cBmpFile> file;
};
// Pictures whose size was asked for ahead of their load (KeepBmpFileForLoad), held until they
// are opened again; the oldest goes when more are kept.
constexpr std::size_t kKeptForLoad = 16;
struct cReadFiles {
    std::mutex lock;
    std::shared_ptr<const cBmpFile> last;
    std::vector<cKnownFile> known;  // one a file, while its picture lives
    std::vector<std::shared_ptr<const cBmpFile>> keptForLoad;

    // Under the lock: the picture is given out again, so a hold for its load ends; it is then
    // held as a picture just read is (its load may open it twice: for its size, then its pixels).
    void GivenOut(const std::shared_ptr<const cBmpFile>& file)
    {
        if (std::erase(keptForLoad, file)) last = file;
    }

    // Under the lock: the picture of a file with this identity read before and alive.
    std::shared_ptr<const cBmpFile> Find(const cFileStamp& identity, bool& racy)
    {
        for (const cKnownFile& k : known)
            if (k.identity == identity) {
                racy = k.bRacy;
                return k.file.lock();
            }
        return nullptr;
    }
    void Note(const cFileStamp& identity, bool racy, const std::shared_ptr<const cBmpFile>& file)
    {
        std::erase_if(known, [&](const cKnownFile& k) {
            return k.file.expired() || (k.identity.device == identity.device && k.identity.node == identity.node);
        });
        known.push_back(cKnownFile{identity, racy, file});
    }
};
cReadFiles s_ReadFiles;
std::atomic<std::uint64_t> s_nPicturesRead{0};

enum class cRead { kFailed, kRead, kSame };

cRead ReadFailed(std::string* error, const char* reason)
{
    if (error) *error = reason;
    return cRead::kFailed;
}

// Reads an open file whole into `bytes`. When `previous` has the file's size, the file is
// read in pieces and compared as it comes, so that the same bytes again are not copied
// anywhere (kSame).
cRead ReadWholeFile(FILE* file, const struct stat* status, const cFileBytes* previous, cFileBytes& bytes, std::string* error)
{
    const bool sized = status && status->st_size > 0 && static_cast<std::size_t>(status->st_size) <= kMaxFileBytes;
    std::size_t used = 0, n;
    if (sized && previous && previous->size() == static_cast<std::size_t>(status->st_size)) {
        BYTE piece[16384];
        bool same = true;
        while (same && (n = std::fread(piece, 1, sizeof piece, file)) > 0) {
            same = used + n <= previous->size() && std::equal(piece, piece + n, previous->begin() + used);
            if (!same) {
                // Not the same after all: keep what was read and read the rest below.
                bytes.resize(std::max(used + n, previous->size()) + 1);
                std::copy_n(previous->begin(), used, bytes.begin());
                std::copy_n(piece, n, bytes.begin() + used);
            }
            used += n;
        }
        if (same && used == previous->size()) return cRead::kSame;
        if (same) {
            bytes.assign(previous->begin(), previous->begin() + used);  // cut short since its size was read
            return cRead::kRead;
        }
    } else {
        // Read straight into one buffer, sized for the whole file where its size is known (one
        // byte more, so that its end is seen without growing), still read to its end.
        bytes.resize(sized ? static_cast<std::size_t>(status->st_size) + 1 : 65536);
    }
    while ((n = std::fread(bytes.data() + used, 1, bytes.size() - used, file)) > 0) {
        used += n;
        if (used > kMaxFileBytes) return ReadFailed(error, "file too large");
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    }
    bytes.resize(used);
    return cRead::kRead;
}

using cOpenFile = std::unique_ptr<FILE, int (*)(FILE*)>;

cOpenFile Open(const char* path, std::string* error)
{
    cOpenFile file(path && *path ? OpenRegularFile(path) : nullptr, &std::fclose);
    if (!file) ReadFailed(error, path && *path ? "cannot open file" : "no file name");
    return file;
}

// The reasons CheckBmp gives, in Japanese too, for the box that names a picture it refused.
struct cBmpReason {
    const char* english;
    const char* japanese;
};
constexpr cBmpReason kBmpReasons[] = {
    {"not a bitmap file", "ビットマップファイルではありません"},
    {"unknown bitmap header", "ビットマップのヘッダーの種類が不明です"},
    {"bitmap header cut short", "ビットマップのヘッダーが途中で切れています"},
    {"bitmap planes not 1", "ビットマップのプレーン数が 1 ではありません"},
    {"bit fields cut short", "ビットフィールドが途中で切れています"},
    {"bad bit fields", "ビットフィールドが正しくありません"},
    {"bitmap size out of range", "ビットマップの大きさが範囲外です"},
    {"unsupported bitmap compression", "対応していない圧縮形式です"},
    {"unsupported bits per pixel", "対応していない色数です"},
    {"compressed bitmaps cannot be top-down", "圧縮されたビットマップは上下を逆にできません"},
    {"colour table cut short", "カラーテーブルが途中で切れています"},
    {"pixel data missing", "画素データがありません"},
    {"pixel data cut short", "画素データが途中で切れています"},
    {"compressed pixels end early", "圧縮された画素データが途中で切れています"},
};

// Checks a file's bytes; what a refused file holds is noted for the box that names it.
bool CheckBytes(const cFileBytes& bytes, cBmpHeader& header, std::string* error)
{
    std::string reason;
    if (CheckBmp(bytes.data(), bytes.size(), header, &reason)) return true;
    // A picture saved as PNG under a bitmap's name: the maker is told what to convert.
    static constexpr char kPngSignature[] = "\x89PNG\r\n\x1A\n";
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) {
        NoteFileContents("a PNG picture, not a Windows bitmap", "PNG の画像です（Windows のビットマップではありません）");
    } else {
        for (const cBmpReason& known : kBmpReasons)
            if (reason == known.english) NoteFileContents(known.english, known.japanese);
    }
    if (error) *error = std::move(reason);
    return false;
}

}  // namespace

const cBmpImage& cBmpFile::Image() const
{
    std::call_once(m_Decoded, [this] { DecodeBmp(m_Header, m_Bytes.data(), m_Image); });
    return m_Image;
}

std::shared_ptr<const cBmpFile> OpenBmpFile(const char* path, std::string* error)
{
    cOpenFile opened = Open(path, error);
    if (!opened) return nullptr;
    struct stat status {};
    const bool stated = fstat(fileno(opened.get()), &status) == 0;
    const cFileStamp identity = stated ? cFileStamp(status) : cFileStamp();
    std::shared_ptr<const cBmpFile> last;
    {
        std::lock_guard lock(s_ReadFiles.lock);
        bool racy = true;
        std::shared_ptr<const cBmpFile> known = stated ? s_ReadFiles.Find(identity, racy) : nullptr;
        if (known && !racy) {
            if (s_ReadFiles.last == known && known->Bytes().size() > kHeldBytes) s_ReadFiles.last.reset();
            s_ReadFiles.GivenOut(known);
            return known;
        }
        // Compared byte for byte as it is read: this file as it was, or the file read last.
        last = known ? known : s_ReadFiles.last;
    }
    cFileBytes bytes;
    const cRead read = ReadWholeFile(opened.get(), stated ? &status : nullptr, last ? &last->Bytes() : nullptr, bytes, error);
    opened.reset();
    if (read == cRead::kFailed) return nullptr;
    std::shared_ptr<const cBmpFile> file;
    if (read == cRead::kSame) {
        file = std::move(last);
    } else {
        last.reset();
        cBmpHeader header;
        if (!CheckBytes(bytes, header, error)) return nullptr;
        file = std::make_shared<const cBmpFile>(std::move(bytes), std::move(header));
        s_nPicturesRead.fetch_add(1, std::memory_order_relaxed);
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::lock_guard lock(s_ReadFiles.lock);
    // Held for the next open unless it was the same bytes again, which was that open.
    s_ReadFiles.last = read == cRead::kSame && file->Bytes().size() > kHeldBytes ? nullptr : file;
    s_ReadFiles.GivenOut(file);
    if (stated)
        s_ReadFiles.Note(identity, status.st_ctim.tv_sec >= now.tv_sec - kRacySeconds || status.st_mtim.tv_sec >= now.tv_sec - kRacySeconds,
                         file);
    return file;
}

void KeepBmpFileForLoad(std::shared_ptr<const cBmpFile> file)
{
    if (!file) return;
    std::lock_guard lock(s_ReadFiles.lock);
    std::vector<std::shared_ptr<const cBmpFile>>& kept = s_ReadFiles.keptForLoad;
    std::erase(kept, file);
    if (kept.size() >= kKeptForLoad) kept.erase(kept.begin());
    kept.push_back(std::move(file));
}

std::uint64_t BmpFilesRead()
{
    return s_nPicturesRead.load(std::memory_order_relaxed);
}

namespace {

// The whole file's bytes, read past the held files: for a read whose bytes are not kept.
bool ReadFileBytes(const char* path, cFileBytes& bytes, std::string* error)
{
    cOpenFile opened = Open(path, error);
    if (!opened) return false;
    struct stat status {};
    const bool stated = fstat(fileno(opened.get()), &status) == 0;
    return ReadWholeFile(opened.get(), stated ? &status : nullptr, nullptr, bytes, error) == cRead::kRead;
}

}  // namespace

bool CheckBmpFile(const char* path, std::string* error)
{
    cFileBytes bytes;
    cBmpHeader header;
    return ReadFileBytes(path, bytes, error) && CheckBytes(bytes, header, error);
}

std::shared_ptr<const cBmpImage> ReadBmpFileShared(const char* path, std::string* error)
{
    std::shared_ptr<const cBmpFile> file = OpenBmpFile(path, error);
    if (!file) return nullptr;
    const cBmpImage& image = file->Image();
    return std::shared_ptr<const cBmpImage>(std::move(file), &image);
}

bool ReadBmpFile(const char* path, cBmpImage& image, std::string* error)
{
    cFileBytes bytes;
    return ReadFileBytes(path, bytes, error) && ReadBmp(bytes.data(), bytes.size(), image, error);
}

}  // namespace plat
