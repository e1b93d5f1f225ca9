#pragma once
// Writing of record files: the image is built in memory, version word first, and reaches the
// disk only whole. The file is replaced all or nothing: a temporary beside it is written and synced,
// renamed over the old file, and the folder synced, so a crash mid-save loses nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Held by pointer, so that what includes the record classes does not depend on the
// durable-file class.
namespace plat {
class cDurableFile;
}

class cDataWriter {
public:
    // An image in memory that starts with the version word g_nDataVersion.
    cDataWriter();
    ~cDataWriter();
    cDataWriter(const cDataWriter&) = delete;
    cDataWriter& operator=(const cDataWriter&) = delete;

    void WriteBytes(const void* bytes, std::size_t n) { m_Image.append(static_cast<const char*>(bytes), n); }
    void WriteInt32(std::int32_t value);
    // One string in the single-string encoding: length + 1, then the text and its NUL.
    void WriteString(const std::string& text);

    const std::string& Image() const { return m_Image; }

private:
    friend bool OpenDataFileWrite(const char* path, cDataWriter& writer);
    friend bool CloseDataFile(cDataWriter& writer);

    std::string m_Image;
    std::unique_ptr<plat::cDurableFile> m_File;   // made by OpenDataFileWrite
};

// Starts a file image for path and creates its temporary, so that a file that cannot be created
// fails here. False when it cannot be created (a null or empty path never can).
bool OpenDataFileWrite(const char* path, cDataWriter& writer);
// Writes the image into the temporary, syncs it, renames it over path and syncs the folder.
// False when any step fails; the file at path is then as it was and the temporary is removed.
bool CloseDataFile(cDataWriter& writer);

// One string in the single-string encoding (tails). The text is cut at an embedded NUL.
void WriteDataString(cDataWriter& writer, std::string& text);
