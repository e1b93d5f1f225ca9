/*
 * Writes the report file and the error-check log through plat::AppendToFile with a stored path on
 * every call, each file under its own mutex, so a line is written whole while that lock is held.
 * The report path and the set of lines already reported share one mutex; the error-check path and
 * its truncate-first flag share the other. The on/off switch is an atomic read before any lock,
 * and text is formatted before locking.
 */
#include "shell/log.h"

#include <atomic>
#include <cstdarg>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/os/file_ops.h"
#include "platform/os/messages.h"
#include "shell/error_box.h"
#include "shell/format.h"

namespace {

struct cLogFile {
    std::mutex mutex;
    std::string strPath;
};

cLogFile s_ReportFile;
std::unordered_set<std::string> s_ReportedOnce;   // guarded by s_ReportFile.mutex
cLogFile s_EcLogFile;
std::atomic<bool> s_bEcEnabled{false};
bool s_bEcOpened = false;   // guarded by s_EcLogFile.mutex

bool AppendReport(const std::string& text)
{
    std::lock_guard lock(s_ReportFile.mutex);
    return plat::AppendToFile(s_ReportFile.strPath.c_str(), text, plat::APPEND_EXISTING);
}

// Formats without a size limit: the text is measured first, so nothing is cut or overrun.
std::string VFormat(const char* format, va_list args)
{
    std::string out;
    VFormatString(out, format, args);
    return out;
}

// The report line, then the same text to the error-check log.
bool EchoLine(const std::string& text)
{
    // Only the report's result is returned, since EcLogString reports nothing back.
    const bool written = AppendReport(text + '\n');
    EcLogString(text);
    return written;
}

}  // namespace

bool OpenReportFile(const char* path, std::string* refusal)
{
    if (!path) return false;
    std::lock_guard lock(s_ReportFile.mutex);
    // The empty truncating append must succeed before the path is kept, so a path that cannot be
    // written never replaces the previous one.
    if (!plat::AppendToFile(path, std::string_view(), plat::APPEND_TRUNCATE, refusal)) return false;
    s_ReportFile.strPath = path;
    s_ReportedOnce.clear();
    return true;
}

bool FirstInReport(const std::string& line)
{
    std::lock_guard lock(s_ReportFile.mutex);
    // insert yields true only for text not yet in the set, so a second call with the same line
    // gives false.
    return s_ReportedOnce.insert(line).second;
}

bool ReportAppendRaw(const std::string& text) { return AppendReport(text); }

bool ReportLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = VFormat(format, args);
    va_end(args);
    line += '\n';
    return AppendReport(line);
}

bool ReportLogEcho(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = VFormat(format, args);
    va_end(args);
    return EchoLine(text);
}

bool ReportLogBox(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = VFormat(format, args);
    va_end(args);
    const bool written = EchoLine(text);
    // The box follows only a line that reached the report.
    if (written) ErrorBox(text.c_str());
    return written;
}

void SetEcLogFile(int enabled, const char* path)
{
    std::lock_guard lock(s_EcLogFile.mutex);
    s_EcLogFile.strPath = path ? path : "";
    // Reset so that the next line truncates again, even under a path already written.
    s_bEcOpened = false;
    s_bEcEnabled.store(enabled != 0);
}

bool IsEcLogEnabled() { return s_bEcEnabled.load(); }

void EcLogString(const std::string& text)
{
    if (!s_bEcEnabled.load()) return;
    std::lock_guard lock(s_EcLogFile.mutex);
    // The first line of the run starts the file afresh; later lines append.
    const plat::APPENDMODE mode = s_bEcOpened ? plat::APPEND_EXISTING : plat::APPEND_TRUNCATE;
    // Set before the write, so a failed first write is reported once and later lines append,
    // failing without a word.
    s_bEcOpened = true;
    std::string refusal;
    // A log that is not written says so once in the report, instead of stopping silently.
    if (!plat::AppendToFile(s_EcLogFile.strPath.c_str(), text + '\n', mode, &refusal) && mode == plat::APPEND_TRUNCATE)
        AppendReport(s_EcLogFile.strPath + " : the error-check log is not written: " + refusal + "\n");
}

void EcLog(const char* text) { EcLogString(text ? text : ""); }

void EcLogF(const char* format, ...)
{
    // Tested before formatting so that a disabled log spends nothing on it.
    if (!s_bEcEnabled.load()) return;
    va_list args;
    va_start(args, format);
    const std::string text = VFormat(format, args);
    va_end(args);
    EcLogString(text);
}

void EcLogFatal(HWND hWnd, const char* format, ...)
{
    if (s_bEcEnabled.load()) {
        va_list args;
        va_start(args, format);
        const std::string text = VFormat(format, args);
        va_end(args);
        EcLogString(text);
    }
    PostMessageA(hWnd, WM_CLOSE, 0, 0);
}
