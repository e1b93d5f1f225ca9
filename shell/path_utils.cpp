/*
 * Path helpers slice text with std::string_view and write into MAX_PATH buffers only through
 * CopyToPath, which refuses a result of 260 bytes or more and leaves the buffer as it was.
 * Relative and absolute forms come from the Windows path functions against the working folder. The
 * last '.' is found with a plain byte search, the last separator with one that skips second bytes
 * of double-byte characters. MakeRelativePathStr and FindHighestNumberedFileStr run the buffer
 * form in a local buffer and assign back only on success.
 */
#include "shell/path_utils.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/os/files.h"
#include "platform/os/text.h"
#include "shell/format.h"

namespace {

// The text of an in-place buffer, never read past its MAX_PATH bytes.
std::string_view BufferText(const char* path)
{
    // strnlen stops at MAX_PATH, so an unterminated buffer gives a 260-byte view instead of a read
    // past its end.
    return std::string_view(path, strnlen(path, MAX_PATH));
}

// Copies text and its NUL into a MAX_PATH buffer; false, the buffer untouched, when it does
// not fit. The text may lie in the buffer itself.
bool CopyToPath(char* out, std::string_view text)
{
    // The NUL needs a byte too: 259 bytes of text fit, 260 are refused.
    if (text.size() >= MAX_PATH) return false;
    // memmove, not memcpy, because StripDirectory passes a view into the same buffer.
    std::memmove(out, text.data(), text.size());
    out[text.size()] = '\0';
    return true;
}

// name with the text after its last '.' replaced by ext, or cut before the '.' when ext is
// null; nothing when name has no '.'.
std::optional<std::string> WithExtension(std::string_view name, const char* ext)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    // With ext the dot is kept: "a.b.txt" and "dat" give "a.b.dat"; a null ext gives "a.b".
    std::string result(name.substr(0, ext ? dot + 1 : dot));
    if (ext) result += ext;
    return result;
}

}  // namespace

bool MakeRelativePath(char path[MAX_PATH])
{
    if (!path) return false;
    if (PathIsRelativeA(path)) return true;
    char folder[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, folder);
    // A buffer too small makes GetCurrentDirectoryA return the size it needs, which is MAX_PATH or
    // more, so both tests are needed.
    if (length == 0 || length >= MAX_PATH) return false;
    char relative[MAX_PATH];
    if (!PathRelativePathToA(relative, folder, FILE_ATTRIBUTE_DIRECTORY, path, FILE_ATTRIBUTE_NORMAL)) return false;
    return CopyToPath(path, relative);
}

bool MakeRelativePathStr(std::string& path)
{
    char buffer[MAX_PATH];
    // A string of 260 bytes or more fails at the copy, before any path call.
    if (!CopyToPath(buffer, path) || !MakeRelativePath(buffer)) return false;
    path = buffer;
    return true;
}

bool MakeAbsolutePath(char path[MAX_PATH])
{
    if (!path) return false;
    if (!PathIsRelativeA(path)) return true;
    char full[MAX_PATH];
    // As with GetCurrentDirectoryA, a result too long comes back as its needed size, MAX_PATH or
    // more.
    const DWORD length = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH) return false;
    return CopyToPath(path, full);
}

namespace {

// The last folder separator: '\\' (never the second byte of a double-byte character) or '/',
// which a name given on the command line may hold and which no CP932 byte pair contains.
std::size_t LastSeparator(std::string_view path)
{
    const std::size_t backslash = plat::FindLastSingleByte(path, '\\');
    const std::size_t slash = path.rfind('/');
    if (backslash == std::string_view::npos) return slash;
    if (slash == std::string_view::npos) return backslash;
    // With both present the later wins: in "a/b\c" the cut is at the backslash.
    return std::max(backslash, slash);
}

}  // namespace

void StripDirectory(char path[MAX_PATH])
{
    if (!path) return;
    const std::string_view text = BufferText(path);
    const std::size_t separator = LastSeparator(text);
    // The name after the separator is moved to the start of the same buffer.
    if (separator != std::string_view::npos) CopyToPath(path, text.substr(separator + 1));
}

std::string StripDirectory(std::string_view path)
{
    const std::size_t separator = LastSeparator(path);
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

bool ChangeExtension(char out[MAX_PATH], const char* name, const char* ext)
{
    if (!out || !name) return false;
    const std::optional<std::string> changed = WithExtension(name, ext);
    if (!changed) {
        // Without a dot, out still receives name when it fits, but the result is false.
        CopyToPath(out, name);
        return false;
    }
    return CopyToPath(out, *changed);
}

bool StripExtension(char path[MAX_PATH])
{
    if (!path) return false;
    const std::size_t dot = BufferText(path).rfind('.');
    if (dot == std::string_view::npos) return false;
    path[dot] = '\0';
    return true;
}

bool StripExtensionStr(std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    path.erase(dot);
    return true;
}

bool GetExtension(char* out, const char* name)
{
    if (!out || !name) return false;
    const std::string_view text = name;
    const std::size_t dot = text.rfind('.');
    // "a.tar.gz" gives "gz"; "name." gives an empty text and true.
    return dot != std::string_view::npos && CopyToPath(out, text.substr(dot + 1));
}

bool InsertNumberSuffix(char* out, const char* name, int a, int b)
{
    if (!out || !name) return false;
    const std::string_view text = name;
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string result(text.substr(0, dot));
    // Each number is printed in full, so "x.ext" with 12 and 3 gives "x_123.ext".
    AppendFormatString(result, "_%d%d", a, b);
    result += text.substr(dot);
    return CopyToPath(out, result);
}

bool FindHighestNumberedFile(char out[MAX_PATH], const char* name, const char* ext)
{
    if (!out || !name) return false;
    const std::string base = WithExtension(name, ext).value_or(name);
    std::string candidate;
    // Counting down makes the first hit the highest; 100 prints as "_100", 7 as "_007". With none
    // present, all 1000 names are asked.
    for (int number = 999; number >= 0; --number) {
        FormatString(candidate, "%s_%d%d%d", base.c_str(), number / 100, number / 10 % 10, number % 10);
        // Any existing entry counts, a folder included.
        if (GetFileAttributesA(candidate.c_str()) != INVALID_FILE_ATTRIBUTES) return CopyToPath(out, candidate);
    }
    return false;
}

bool FindHighestNumberedFileStr(std::string& out, const char* name, const char* ext)
{
    char found[MAX_PATH];
    if (!FindHighestNumberedFile(found, name, ext)) return false;
    out = found;
    return true;
}

std::string GameFolderUtf8()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    // A working folder that cannot be read gives "." rather than an empty name.
    return error ? std::string(".") : folder.string();
}

std::string GameFolderCp932()
{
    const std::string folder = GameFolderUtf8();
    std::string converted;
    // When conversion fails, the UTF-8 text is returned as it is.
    return plat::Utf8ToCp932(folder, converted) ? converted : folder;
}
