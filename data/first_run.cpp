/*
 * Sorts a game's start by which of the data and default folders exist, and copies default into
 * data when asked.
 */
#include "data/first_run.h"

#include "data/data_paths.h"
#include "platform/os/file_ops.h"
#include "platform/os/files.h"
#include "shell/log.h"

FIRSTRUN FindFirstRun()
{
    // When data exists, default is not looked at.
    if (PathIsDirectoryA(g_DataPaths[DATAPATH_DATA])) return FIRSTRUN_DATA_EXISTS;
    return PathIsDirectoryA(g_DataPaths[DATAPATH_DEFAULT]) ? FIRSTRUN_CAN_COPY : FIRSTRUN_NOTHING;
}

int CopyDefaultData()
{
    if (plat::CopyFolderWhole("default", "data")) return 1;
    ReportLog("%s", "default -> data : copy failed");
    return 0;
}
