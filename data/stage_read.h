#pragma once
// Finding a stage's file and reading it: the stage read and checked, or why it cannot be
// played. The read touches no program-wide stage, so it may run on any thread; what follows
// a failure (a box, a close, a menu that declines) is the caller's to decide.
#include <string>

#include "data/read_result.h"
#include "data/stage_data.h"

// The file a stage name stands for, relative to the working folder: with addExtension its
// highest-numbered "stg4_NNN" file (empty when none exists), else the name itself.
std::string FindStageFile(const char* name, int addExtension);

// Reads the stage file at path into a new stage and checks it: the stage, with path and
// addExtension kept in it and marked loaded, or why it cannot be played:
// - READFAILURE_CANNOTOPEN: the file cannot be opened (why: the system's reason), or a file
//   older than the end mark is cut short, malformed or refused (why: that its contents cannot
//   be read): such a file cannot be told from one that could not be read;
// - READFAILURE_DAMAGED: a later file is cut short or malformed (why: what the read met and
//   where);
// - READFAILURE_REFUSED: a later file holds an index its play would stop on (why: the field);
// - READFAILURE_UNPLAYABLE: no hero is placed.
// A read stopped through g_bStageReadStop fails as damaged. Every problem but the hero's has
// its report line.
cReadResult<cStageData> ReadStage(const std::string& path, int addExtension);
