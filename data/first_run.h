#pragma once
// The first run of a game: "data\" made as a copy of "default\". Whether to make it is the
// player's to say: the start-up asks (app/first_run.h).

// Where a game's data stands at its start.
enum FIRSTRUN {
    FIRSTRUN_DATA_EXISTS,    // "data\" exists: nothing to make
    FIRSTRUN_CAN_COPY,       // only "default\" exists: "data\" can be made from it
    FIRSTRUN_NOTHING,        // neither exists
};
FIRSTRUN FindFirstRun();

// Copies "default\" into "data\": 1 when every file was copied, 0 otherwise, with a report
// line. All or nothing: the copy is made in a temporary folder that becomes "data\" only once
// every file is copied and on disk.
int CopyDefaultData();
