#pragma once
// Notes a record writes for whoever debugs a maker's tool. The data layer only hands them on:
// the program shows them as its debugging error box (while the error-check log is on); where
// no program has taken them, as in the data tools, they are lines of the error-check log.
#include "shell/log.h"

using DebugNoteSink = void (*)(const char* text);
void SetDebugNoteSink(DebugNoteSink sink);
void DebugNoteF(const char* format, ...) QB_PRINTF(1, 2);
