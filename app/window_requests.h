#pragma once
// What the main window's requests call: the display's dialog mode and the device reset (the
// graphics layer's), the file dialogs, the name-entry dialog, free play and the replay files,
// and the BGM file names of the Bgm database. Held in one table so that a test of the window's
// request handling can put a recorder in place of any of them.
#include "platform/os/windows_types.h"

class cReplays;

struct cRequestActions {
    // The display's dialog mode around a dialog (on 1, off 0).
    void (*setDialogMode)(int on);
    // Runs the name-entry dialog modally.
    void (*nameDialog)();
    // An open-file dialog; true with the chosen path, false when cancelled.
    bool (*openFileDialog)(HWND owner, char path[MAX_PATH], const char* folder, const char* title,
                           const char* filterLabel, const char* pattern);
    // Free play of a stage file; 0 when it cannot be loaded (the loader has reported why).
    int (*startFreePlay)(const char* path, int resolve);
    // Loads a replay file into the replays' current record and the stage records; 0 on
    // failure, after its own box (the menu stays).
    int (*loadReplay)(cReplays& replays, const char* path);
    // The replay save dialog; true with the path, false when cancelled.
    bool (*replaySaveDialog)(char path[MAX_PATH], const char* defaultName);
    // Writes the replay being recorded (0) or the previous one (1); 0 on failure, after its
    // own box (play goes on).
    int (*saveReplay)(const cReplays& replays, const char* path, int previous);
    // The BGM file name of a Bgm database entry, through the list's checked access (an entry
    // outside the list is reported, closes the program and gives entry 0); null: no database.
    const char* (*bgmFileName)(int entry);
    // Stores the stage BGM number in the progress record and reads its loop flag.
    void (*setStageBgm)(int number);
    int (*stageBgmLoop)();
    // Resets the Direct3D device and re-creates every surface.
    void (*restoreDevice)();
};

extern cRequestActions g_RequestActions;

// The program's own actions (tests put them back after replacing some).
cRequestActions DefaultRequestActions();
