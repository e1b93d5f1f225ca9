#pragma once
// A stage named by a name that matches no numbered stage file (on the command line, in
// System.ini or at a world-map point): one message for all of them, in a box, the report and
// on standard error, naming the files looked for and how a stage is named.
#include <string>

// The files looked for are NAME.stg4_000 .. NAME.stg4_999 (the name's extension made "stg4");
// a name that exists without a numbered file (a folder, a file of another kind) is said to be
// no stage. `after`: what the program does next, in English, for standard error ("" for
// nothing).
void ReportStageNotFound(const char* name, const char* after);
// The same, with what was wrong with the name said in place of the files looked for.
void ReportStageNotFound(const char* name, const std::string& why, const std::string& whyUtf8, const char* after);
