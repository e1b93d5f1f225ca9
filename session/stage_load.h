#pragma once
// Loading a stage for play: its file is read and checked on thStageLoad while the caller's
// thread keeps serving its messages, then taken into g_StageData; or a box says why it cannot
// be played, and the run goes on or ends as the caller needs.
#include "data/stage_data.h"

// Reads the stage name (with addExtension: its highest-numbered "stg4_NNN" file, else name
// itself) into g_StageData and copies its settings into output when output is given. True on
// success. False silently when no numbered file exists; false after a message box when the
// file cannot be read, is damaged or has no hero. closeOnBadFile says that the run cannot go on
// without the stage (one named at start or chosen for free play, a world-map stage that opens
// by itself): every failure then marks the run failed (g_bRunFailed, unless the program is
// closing already), and a damaged or hero-less file also closes the program here; the caller
// closes it for the others. Without it a menu that offers the stage only declines it. A WM_QUIT
// that arrives meanwhile stops the read, is posted again and marks nothing. g_StageData changes
// only when the stage was read whole and can be played.
bool LoadStage(const char* name, int addExtension, cStageData* output, bool closeOnBadFile = true);
// Whether the last LoadStage that failed said why in a box of its own (a caller's box would be
// a second one for the same stage): false when no numbered file existed or the read was stopped.
bool LoadStageSaidWhy();

// False (after its message box and WM_CLOSE, with the run marked failed) when a stage file of
// version 174 or later does not end its read on the end mark: a damaged or cut file. A file
// that cannot be opened, or an older one, passes.
bool CheckStageFileEnd(const char* path);

// The body of thStageLoad: reads and checks the file LoadStage set up, for LoadStage to take
// once the thread has ended. 1 when the stage can be played.
unsigned StageLoadThreadProc(void* arg);
