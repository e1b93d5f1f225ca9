#include "data/stage_loader.h"

#include <memory>
#include <mutex>
#include <string>

#include "data/data_paths.h"
#include "data/value_repairs.h"
#include "platform/os/file_errors.h"
#include "platform/os/messages.h"
#include "platform/os/threads.h"
#include "shell/error_box.h"
#include "shell/shared_flags.h"
#include "shell/log.h"
#include "shell/path_utils.h"
#include "shell/thread.h"

namespace {

constexpr const char* kDamagedText = "ステージファイル %s が破損しています！%s";
constexpr const char* kReadFailedText = "ステージファイル %s の読み込みに失敗しました！\n%s";
constexpr const char* kNoHeroText = "主人公が配置されていないのでプレイできません！";

enum STAGEREAD { STAGEREAD_NOFILE, STAGEREAD_DAMAGED, STAGEREAD_DONE };

// One load on thStageLoad: set up by LoadStage before the thread starts, filled by the
// thread, taken by LoadStage once the thread has ended. The thread never touches g_StageData,
// so a load that is stopped or fails leaves it as it was.
struct STAGELOADJOB {
    std::mutex lock;   // orders the thread's results before the caller's look at them
    std::string path;
    std::unique_ptr<cStageData> staged;
    STAGEREAD outcome = STAGEREAD_NOFILE;
    int nFileError = 0;   // the system's reason when the file could not be opened
    std::string why;      // the field a load-time index check refused, else empty
};
STAGELOADJOB s_StageLoad;
bool s_bLoadSaidWhy = false;

// Reads path into a new stage (so nothing of another stage stays in values an older file
// lacks): the outcome, the file's version word in version, and, when a load-time index check
// refused it, the field in why.
STAGEREAD ReadStageFile(const char* path, cStageData& staged, DWORD& version, std::string& why)
{
    cDataReader reader;
    if (!OpenDataFileRead(path, reader)) {
        ReportLog("%s : the stage file cannot be opened: %s", plat::PathForPlayer(path).c_str(), plat::LastFileProblem().c_str());
        return STAGEREAD_NOFILE;
    }
    version = reader.Version();
    cRepairReport repairs(plat::PathForPlayer(path));
    if (!staged.LoadFrom(reader)) {
        ReportLog("%s : %s", plat::PathForPlayer(path).c_str(), reader.Error().c_str());
        return STAGEREAD_DAMAGED;
    }
    // A file read whole can still hold an index its play would stop on: damaged too.
    if (staged.CheckPlacedIndices(why)) {
        repairs.Commit();
        return STAGEREAD_DONE;
    }
    ReportLog("%s : %s", plat::PathForPlayer(path).c_str(), why.c_str());
    return STAGEREAD_DAMAGED;
}

// A stage the run cannot go on without could not be loaded: the program ends with status 1,
// whoever posts the close. Once the close sequence runs, it is what ends the program.
void MarkRunFailed()
{
    if (!g_bClosing.load()) g_bRunFailed.store(1);
}

void CloseMainWindow()
{
    MarkRunFailed();
    PostMessageA(g_hWnd.load(), WM_CLOSE, 0, 0);
}


// Runs thStageLoad and serves the calling thread's messages until it has ended. False when a
// WM_QUIT came first: the read is stopped and the quit is posted again for the caller's loop.
bool RunLoadThread()
{
    if (!thStageLoad.Start(StageLoadThreadProc, nullptr)) return true;
    const HANDLE thread = thStageLoad.m_hThread.load();
    bool stopped = false;
    // Messages first: a quit already queued stops the load whatever the thread has done.
    for (;;) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                EcLogF("msg.message == WM_QUIT");
                g_bStageReadStop.store(true);
                thStageLoad.WaitEnd();   // the read is bounded by the file and checks the stop
                g_bStageReadStop.store(false);
                PostQuitMessage(static_cast<int>(msg.wParam));
                stopped = true;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        if (WaitForSingleObject(thread, 1) != WAIT_TIMEOUT) break;
    }
    if (!stopped) thStageLoad.WaitEnd();
    return !stopped;
}

}  // namespace

unsigned StageLoadThreadProc(void*)
{
    std::lock_guard<std::mutex> lock(s_StageLoad.lock);
    s_StageLoad.staged = std::make_unique<cStageData>();
    DWORD version = 0;
    s_StageLoad.why.clear();
    STAGEREAD outcome = ReadStageFile(s_StageLoad.path.c_str(), *s_StageLoad.staged, version, s_StageLoad.why);
    s_StageLoad.nFileError = outcome == STAGEREAD_NOFILE ? plat::LastFileError() : 0;
    // Before the end mark was checked, a bad file is one that cannot be read.
    if (outcome == STAGEREAD_DAMAGED && version < kStageEndMarkCheckedVersion) outcome = STAGEREAD_NOFILE;
    s_StageLoad.outcome = outcome;
    return outcome == STAGEREAD_DONE ? 1 : 0;
}

bool LoadStageSaidWhy() { return s_bLoadSaidWhy; }

bool CheckStageFileEnd(const char* path)
{
    cStageData staged;
    DWORD version = 0;
    std::string why;
    if (ReadStageFile(path, staged, version, why) != STAGEREAD_DAMAGED || version < kStageEndMarkCheckedVersion) return true;
    ErrorBoxF(kDamagedText, plat::PathForPlayer(path).c_str(), why.empty() ? "" : ("\n" + why).c_str());
    CloseMainWindow();
    return false;
}

bool LoadStage(const char* name, int addExtension, cStageData* output, bool closeOnBadFile)
{
    s_bLoadSaidWhy = false;
    if (!name) return false;
    std::string path = name;
    if (addExtension && !FindHighestNumberedFileStr(path, name, g_DataExts[1])) {
        if (closeOnBadFile) MarkRunFailed();
        return false;
    }
    MakeRelativePathStr(path);

    {
        std::lock_guard<std::mutex> lock(s_StageLoad.lock);
        s_StageLoad.path = path;
        s_StageLoad.staged.reset();
        s_StageLoad.outcome = STAGEREAD_NOFILE;
        s_StageLoad.nFileError = 0;
    }
    if (!RunLoadThread()) return false;
    s_bLoadSaidWhy = true;

    // The end mark is checked where the read ends, by the read itself, so a cut file with a
    // mark pasted at its end is damaged too.
    std::unique_ptr<cStageData> staged;
    STAGEREAD outcome;
    int fileError = 0;
    std::string why;
    {
        std::lock_guard<std::mutex> lock(s_StageLoad.lock);
        outcome = s_StageLoad.outcome;
        fileError = s_StageLoad.nFileError;
        why = s_StageLoad.why;
        staged = std::move(s_StageLoad.staged);
    }
    if (outcome == STAGEREAD_DAMAGED) {
        ErrorBoxF(kDamagedText, plat::PathForPlayer(path).c_str(), why.empty() ? "" : ("\n" + why).c_str());
        if (closeOnBadFile) CloseMainWindow();
        return false;
    }
    if (outcome != STAGEREAD_DONE || !staged) {
        ErrorBoxF(kReadFailedText, plat::PathForPlayer(path).c_str(), plat::FileErrorReasonForBox(fileError).c_str());
        if (closeOnBadFile) MarkRunFailed();   // the caller closes
        return false;
    }
    staged->m_strPath = path;
    staged->m_bAddExtension = addExtension;
    staged->m_bLoaded = 1;
    g_StageData = std::move(*staged);
    SetDataInUse(path);

    if (!g_StageData.HasHero()) {
        ErrorBoxF("%s", kNoHeroText);
        if (closeOnBadFile) CloseMainWindow();
        return false;
    }
    if (output && output != &g_StageData) CopyStageSettings(g_StageData, *output);
    return true;
}
