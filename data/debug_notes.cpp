/*
 * Formats a debug note and hands it to the installed sink, or to the error-check log when none is
 * set. The sink is held atomically.
 */
#include "data/debug_notes.h"

#include <atomic>
#include <cstdarg>
#include <string>

#include "shell/format.h"

namespace {

std::atomic<DebugNoteSink> s_Sink{nullptr};

}  // namespace

void SetDebugNoteSink(DebugNoteSink sink) { s_Sink.store(sink); }

void DebugNoteF(const char* format, ...)
{
    std::string text;
    va_list args;
    va_start(args, format);
    VAppendFormatString(text, format, args);
    va_end(args);
    if (const DebugNoteSink sink = s_Sink.load()) {
        sink(text.c_str());
        return;
    }
    // The text goes through "%s", so a '%' in a note is printed as it is.
    EcLogF("%s", text.c_str());
}
