#pragma once
// Building a running flow's schedule of command animations, beside the running flow itself.
#include "objects/running_flow.h"

// The animations the flow's commands name, each timed so that its lead-in (the frames before
// its first locked frame) ends as its command starts; a lead-in longer than the time before
// the command starts with the flow, its first frames skipped.
void BuildAnimeSchedule(cRunningFlow& flow, int subSteps);
