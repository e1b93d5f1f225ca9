/*
 * Wraps the common open and save choosers. FileDialogRecord fills the request. While a chooser is
 * open, cBlackEntryZero turns entry 0 of a palette-indexed display black and afterwards puts it
 * back from g_DisplayPalette. OpenFileDialog clears the caller's buffer and, when asked, turns the
 * buffer's null-separated answer into full paths through AppendChosenFiles. OpenFileRequestDialog
 * builds a one-entry filter from a semicolon-separated list of extensions.
 */
#include "app/file_dialogs.h"

#include <cstring>

#include "graphics/device.h"
#include "graphics/draw_device.h"
#include "graphics/palette.h"
#include "shell/system_report.h"

namespace {

// Entry 0 of the display palette black while the chooser is open.
class cBlackEntryZero {
public:
    // m_bOn first says whether the device is palette-indexed and then whether entry 0 was really
    // set; only then does the destructor restore it.
    explicit cBlackEntryZero(OPENFILENAMEA& ofn) : m_bOn(DDDevice().PaletteIndexed())
    {
        if (!m_bOn) return;
        const PALETTEENTRY black{0, 0, 0, 0};
        m_bOn = DDDevice().SetPaletteEntries(0, 1, &black);
        // The hook is added only when entry 0 was changed and the system is version 6.0 or later.
        if (m_bOn && IsWindowsVersionAtLeast(6, 0)) {
            ofn.Flags |= OFN_ENABLEHOOK;
            ofn.lpfnHook = FileDialogHookProc;
        }
    }
    ~cBlackEntryZero()
    {
        if (m_bOn) DDDevice().SetPaletteEntries(0, 1, &g_DisplayPalette[0]);
    }
    cBlackEntryZero(const cBlackEntryZero&) = delete;
    cBlackEntryZero& operator=(const cBlackEntryZero&) = delete;

private:
    bool m_bOn;
};

}  // namespace

// Returning 0 for every message leaves each one to the chooser's own handling.
INT_PTR FileDialogHookProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

// A single string in the buffer is a full path; with more, the first is the folder and the rest
// are names in it. For example, "C:\d", "a.txt", "b.txt" gives "C:\d\a.txt" and "C:\d\b.txt".
void AppendChosenFiles(const char* buffer, std::size_t size, cSafeVector<std::string>& results)
{
    std::vector<std::string> parts;
    for (std::size_t at = 0; at < size && buffer[at];) {
        // strnlen is bounded by what is left of the buffer, so a last string without a terminator
        // stops at the buffer's end; adding length + 1 steps past the null.
        const std::size_t length = strnlen(buffer + at, size - at);
        parts.emplace_back(buffer + at, length);
        at += length + 1;
    }
    if (parts.empty()) return;
    if (parts.size() == 1) {
        results.push_back(parts.front());
        return;
    }
    for (std::size_t i = 1; i < parts.size(); ++i) results.push_back(parts.front() + "\\" + parts[i]);
}

namespace {

OPENFILENAMEA FileDialogRecord(HWND owner, char* buffer, DWORD size, const char* initialDir, const char* title,
                               const char* filter, const char* defExt, DWORD flags)
{
    // Zeroing the record leaves every field not set below null or 0.
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = size;
    ofn.nMaxFileTitle = MAX_PATH;
    ofn.lpstrInitialDir = initialDir;
    ofn.lpstrTitle = title;
    ofn.Flags = flags;
    ofn.lpstrDefExt = defExt;
    return ofn;
}

}  // namespace

bool OpenFileDialog(HWND owner, char* buffer, int size, const char* initialDir, const char* title, const char* filter,
                    const char* defExt, int multiSelect, cSafeVector<std::string>* results)
{
    if (!buffer || size <= 0) return false;
    // The clear means no earlier text is offered as a name, and it gives the list scan its
    // terminators.
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    DWORD flags = OFN_EXPLORER | OFN_NONETWORKBUTTON | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (multiSelect) flags |= OFN_ALLOWMULTISELECT;
    OPENFILENAMEA ofn = FileDialogRecord(owner, buffer, static_cast<DWORD>(size), initialDir, title, filter, defExt, flags);
    BOOL chosen;
    {
        cBlackEntryZero black(ofn);
        chosen = GetOpenFileNameA(&ofn);
    }
    if (!chosen) return false;
    if (results) AppendChosenFiles(buffer, static_cast<std::size_t>(size), *results);
    return true;
}

bool SaveFileDialog(HWND owner, char* buffer, const char* initialDir, const char* title, const char* filter,
                    const char* defExt, int keepName)
{
    if (!buffer) return false;
    // A nonzero keepName keeps the buffer's text as the suggested name; the buffer must hold
    // MAX_PATH bytes.
    if (!keepName) std::memset(buffer, 0, MAX_PATH);
    OPENFILENAMEA ofn = FileDialogRecord(owner, buffer, MAX_PATH, initialDir, title, filter, defExt,
                                         OFN_EXPLORER | OFN_NONETWORKBUTTON | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT |
                                             OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    cBlackEntryZero black(ofn);
    return GetSaveFileNameA(&ofn) != FALSE;
}

bool OpenFileRequestDialog(HWND owner, char path[MAX_PATH], const char* folder, const char* title,
                           const char* filterLabel, const char* pattern)
{
    const std::string extensions = pattern ? pattern : "";
    std::string patterns;
    // Running to start equal to the size takes the part after the last ';'. Empty parts are
    // skipped, so "bmp;;png" and "bmp;png" both give "*.bmp;*.png", and a null pattern gives an
    // empty list.
    for (std::size_t start = 0; start <= extensions.size();) {
        std::size_t end = extensions.find(';', start);
        if (end == std::string::npos) end = extensions.size();
        if (end > start) patterns += (patterns.empty() ? "*." : ";*.") + extensions.substr(start, end - start);
        start = end + 1;
    }
    std::string filter = filterLabel ? filterLabel : "";
    // The filter is the label, a null, the patterns and two nulls; std::string keeps the embedded
    // nulls.
    filter += '\0';
    filter += patterns;
    filter += '\0';
    filter += '\0';
    return OpenFileDialog(owner, path, MAX_PATH, folder, title, filter.c_str(), pattern, 0, nullptr);
}
