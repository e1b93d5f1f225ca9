/*
 * Builds the default name for a saved replay and runs the chooser that saves one.
 * DefaultReplayName turns a stage name into a replay file name in the replay folder, picking the
 * first numbered variant not yet on disk. ReplaySaveDialog copies that name into the caller's path
 * buffer, sets the request actions' dialog mode to 1 while the chooser is open, and returns
 * whether a file was chosen.
 */
#include "app/replay_save_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/file_dialogs.h"
#include "app/window_requests.h"
#include "platform/os/files.h"
#include "platform/os/message_box.h"
#include "shell/path_utils.h"
#include "shell/system_ini.h"

namespace {

constexpr const char* kReplayFolder = "user_data\\rpl4\\";

std::string ReplayExtension()
{
    char ext[32] = {};
    std::snprintf(ext, sizeof ext, "rpl4_%s", "692");
    return ext;
}

}  // namespace

std::string DefaultReplayName(const char* stageName)
{
    // A null or empty stage name gives an empty default, so the chooser opens with no name filled
    // in.
    if (!stageName || !*stageName) return {};
    const std::string ext = ReplayExtension();
    char renamed[MAX_PATH] = {};
    // A name without an extension takes the replay's after it.
    if (!ChangeExtension(renamed, stageName, ext.c_str()))
        std::snprintf(renamed, sizeof renamed, "%s.%s", stageName, ext.c_str());
    StripDirectory(renamed);
    // A name that does not fit a path beside the folder gets no default.
    const std::string joined = std::string(kReplayFolder) + renamed;
    if (joined.size() >= MAX_PATH) return {};
    char path[MAX_PATH] = {};
    std::memcpy(path, joined.c_str(), joined.size() + 1);
    char candidate[MAX_PATH] = {};
    // Tries up to 81 suffix pairs, i and j each from 0 to 8, and stops at the first candidate that
    // GetFileAttributesA cannot find.
    for (int i = 0; i <= 8; ++i) {
        for (int j = 0; j <= 8; ++j) {
            InsertNumberSuffix(candidate, path, i, j);
            if (GetFileAttributesA(candidate) == INVALID_FILE_ATTRIBUTES) return StripDirectory(std::string(candidate));
        }
    }
    // When every candidate exists, the last one tried (8, 8) is returned.
    return StripDirectory(std::string(candidate));
}

bool ReplaySaveDialog(char path[MAX_PATH], const char* stageName)
{
    const std::string ext = ReplayExtension();
    std::snprintf(path, MAX_PATH, "%s", DefaultReplayName(stageName).c_str());
    g_RequestActions.setDialogMode(1);
    // The filter as the chooser takes it: description, NUL, pattern, NUL.
    std::string filter = "ReplayFile ( *." + ext + " )";
    filter.push_back('\0');
    filter += "*." + ext;
    filter.push_back('\0');
    const char* title = g_SystemIni.English ? "Save replay file" : "リプレイファイルの保存";
    const bool chosen = SaveFileDialog(GetActiveWindow(), path, kReplayFolder, title, filter.c_str(), ext.c_str(), 1);
    g_RequestActions.setDialogMode(0);
    return chosen;
}
