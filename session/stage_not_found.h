#pragma once
// A stage named by a name that matches no numbered stage file (on the command line, in
// System.ini or at a world-map point): one message for all of them, in a box, the report and
// on standard error, naming the files looked for and how a stage is named where it was named.
#include <string>

// Where a stage was named: each place takes its own form of a path, and the message writes
// every path in that form.
enum eStagePlace {
    STAGEPLACE_COMMAND_LINE,   // data/stg4/NAME.stg4, as a shell passes it
    STAGEPLACE_SYSTEM_INI,     // FreeStage=data\stg4\NAME.stg4: a '/' starts a comment there
    STAGEPLACE_WORLD_MAP,      // a point's stage file, data\stg4\NAME.stg4 as the editor writes it
};

// The files looked for are NAME.stg4_000 .. NAME.stg4_999 (the name's extension made "stg4");
// a name that exists without a numbered file (a folder, a file of another kind) is said to be
// no stage. The box is in English when System.ini says English=1; standard error always has
// the English. `after`: what the program does next, in English, for standard error ("" for
// nothing).
void ReportStageNotFound(const char* name, eStagePlace place, const char* after);
// The same, with what was wrong with the name said in place of the files looked for, in
// Japanese and in English (CP932: the name may be part of either).
void ReportStageNotFound(const char* name, eStagePlace place, const std::string& why, const std::string& whyEnglish,
                         const char* after);
