// Bitmap files read from disk, checked at once and decoded when their pixels are wanted.
#include "platform/video/bmp_reader.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include "platform/os/files.h"

namespace plat {
namespace {

constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

// The last file opened: a picture is often opened for its size and at once again for its
// pixels, and reading the file again to compare costs far less than checking and decoding it.
// Given out once, then let go, so that it holds no memory for long.
struct cLastFile {
    std::mutex lock;
    std::shared_ptr<const cBmpFile> file;
};
cLastFile s_LastFile;

enum class cRead { kFailed, kRead, kSame };

cRead ReadFailed(std::string* error, const char* reason)
{
    if (error) *error = reason;
    return cRead::kFailed;
}

// Reads a file whole into `bytes`. When `previous` has the file's size, the file is read in
// pieces and compared as it comes, so that the same bytes again are not copied anywhere (kSame).
cRead ReadWholeFile(const char* path, const cFileBytes* previous, cFileBytes& bytes, std::string* error)
{
    if (!path || !*path) return ReadFailed(error, "no file name");
    std::unique_ptr<FILE, int (*)(FILE*)> file(OpenRegularFile(path), &std::fclose);
    if (!file) return ReadFailed(error, "cannot open file");
    struct stat status {};
    const bool sized = fstat(fileno(file.get()), &status) == 0 && status.st_size > 0 &&
                       static_cast<std::size_t>(status.st_size) <= kMaxFileBytes;
    std::size_t used = 0, n;
    if (sized && previous && previous->size() == static_cast<std::size_t>(status.st_size)) {
        BYTE piece[16384];
        bool same = true;
        while (same && (n = std::fread(piece, 1, sizeof piece, file.get())) > 0) {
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
        bytes.resize(sized ? static_cast<std::size_t>(status.st_size) + 1 : 65536);
    }
    while ((n = std::fread(bytes.data() + used, 1, bytes.size() - used, file.get())) > 0) {
        used += n;
        if (used > kMaxFileBytes) return ReadFailed(error, "file too large");
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    }
    bytes.resize(used);
    return cRead::kRead;
}

}  // namespace

const cBmpImage& cBmpFile::Image() const
{
    std::call_once(m_Decoded, [this] { DecodeBmp(m_Header, m_Bytes.data(), m_Image); });
    return m_Image;
}

std::shared_ptr<const cBmpFile> OpenBmpFile(const char* path, std::string* error)
{
    std::shared_ptr<const cBmpFile> last;
    {
        std::lock_guard lock(s_LastFile.lock);
        last = s_LastFile.file;
    }
    cFileBytes bytes;
    const cRead read = ReadWholeFile(path, last ? &last->Bytes() : nullptr, bytes, error);
    if (read == cRead::kFailed) return nullptr;
    if (read == cRead::kSame) {
        std::lock_guard lock(s_LastFile.lock);
        if (s_LastFile.file == last) s_LastFile.file.reset();
        return last;
    }
    last.reset();
    cBmpHeader header;
    if (!CheckBmp(bytes.data(), bytes.size(), header, error)) return nullptr;
    auto file = std::make_shared<const cBmpFile>(std::move(bytes), std::move(header));
    std::lock_guard lock(s_LastFile.lock);
    s_LastFile.file = file;
    return file;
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
    return ReadWholeFile(path, nullptr, bytes, error) == cRead::kRead && ReadBmp(bytes.data(), bytes.size(), image, error);
}

}  // namespace plat
