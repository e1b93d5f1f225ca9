#pragma once
// The whole-program harness: the script named by QUILLBRAMWOOD_SCRIPT drives the run frame by
// frame (see platform/harness/harness_script.h for its lines), and QUILLBRAMWOOD_ECLOG=1 switches the
// error-check log on.
#include <string>

// Reads the script, if one is named, and installs its answers, clock and frame hooks. False
// with a message when the script cannot be read.
bool StartHarness(std::string& error);

// Puts the system clock and the default box answers back and drops the frame hooks, before
// the program's static objects go.
void StopHarness();

// Switches the error-check log on when the script or the environment asks for it.
void ApplyHarnessLogSwitch();

// The frame the harness has counted last (0 before the first).
int HarnessFrame();

// Says why the run ends before its first frame (No to a second start, Cancel in the
// drawing-mode dialog), for ScriptedRunStatus.
void NoteEarlyEnd(const char* why);
// A scripted run that ended before its first frame ran nothing its script could check: it
// ends with status 3 (a failure's own status is kept) and says why on standard error. Any
// other run keeps code. Call before StopHarness.
int ScriptedRunStatus(int code);

// True from the end of the frame that the script closes after: the game thread runs no frame
// from then on, whenever the window thread takes the close.
bool HarnessHoldsFrames();
