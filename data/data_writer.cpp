/*
 * Builds a record file's image in memory, as little-endian 32-bit words and length-prefixed
 * strings, and hands it whole to a durable file at close. Opening clears the image and restarts it
 * with the version word, so that word appears once. Closing commits only when an open made the
 * file.
 */
#include "data/data_writer.h"

#include <cstring>

#include "data/data_version.h"
#include "platform/os/file_ops.h"

cDataWriter::cDataWriter()
{
    WriteInt32(static_cast<std::int32_t>(g_nDataVersion));
}

cDataWriter::~cDataWriter() = default;

void cDataWriter::WriteInt32(std::int32_t value)
{
    std::uint32_t v = static_cast<std::uint32_t>(value);
    // Little-endian whatever the host: 0x01020304 becomes the bytes 04 03 02 01.
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    m_Image.append(bytes, 4);
}

void cDataWriter::WriteString(const std::string& text)
{
    // strlen rather than size(): the text ends at its first embedded NUL.
    std::size_t length = std::strlen(text.c_str());
    WriteInt32(static_cast<std::int32_t>(length + 1));
    // "abc" gives the word 4, then a, b, c and NUL; an empty string gives only the word 1, with no
    // byte after it.
    if (length) m_Image.append(text.c_str(), length + 1);
}

bool OpenDataFileWrite(const char* path, cDataWriter& writer)
{
    // A writer opened before keeps its durable file after Abandon on it; a first open makes one.
    if (writer.m_File) writer.m_File->Abandon();
    else writer.m_File = std::make_unique<plat::cDurableFile>();
    writer.m_Image.clear();
    writer.WriteInt32(static_cast<std::int32_t>(g_nDataVersion));
    return writer.m_File->Open(path);
}

bool CloseDataFile(cDataWriter& writer)
{
    // A writer that was never opened has no file to put in place.
    return writer.m_File && writer.m_File->Commit(writer.m_Image);
}

void WriteDataString(cDataWriter& writer, std::string& text)
{
    text.resize(std::strlen(text.c_str()));
    writer.WriteString(text);
}
