#include "session/stage_load.h"

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "data/stage_read.h"
#include "platform/os/file_errors.h"
#include "platform/os/messages.h"
#include "platform/os/threads.h"
#include "shell/error_box.h"
#include "shell/log.h"
#include "shell/safe_container.h"
#include "shell/shared_flags.h"
#include "shell/thread.h"

namespace {

constexpr const char* kDamagedText = "ステージファイル %s が破損しています！%s";
constexpr const char* kReadFailedText = "ステージファイル %s の読み込みに失敗しました！\n%s";
constexpr const char* kNoHeroText = "主人公が配置されていないのでプレイできません！";

// One load on thStageLoad: set up by LoadStage before the thread starts, filled by the
// thread, taken by LoadStage once the thread has ended. The thread never touches g_StageData,
// so a load that is stopped or fails leaves it as it was.
struct STAGELOADJOB {
    std::mutex lock;   // orders the thread's result before the caller's look at it
    std::string path;
    int addExtension = 0;
    std::optional<cReadResult<cStageData>> read;
};
STAGELOADJOB s_StageLoad;
bool s_bLoadSaidWhy = false;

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

// The box that says why a stage cannot be played. A damaged file's box names the field a
// check refused; what the reader met is in the report.
void SayWhyStageFails(const READPROBLEM& problem)
{
    const std::string shown = plat::PathForPlayer(problem.file);
    switch (problem.kind) {
    case READFAILURE_DAMAGED: ErrorBoxF(kDamagedText, shown.c_str(), ""); break;
    case READFAILURE_REFUSED: ErrorBoxF(kDamagedText, shown.c_str(), ("\n" + problem.why).c_str()); break;
    case READFAILURE_UNPLAYABLE: ErrorBoxF("%s", kNoHeroText); break;
    default: ErrorBoxF(kReadFailedText, shown.c_str(), problem.why.c_str()); break;
    }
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
    s_StageLoad.read.emplace(ReadStage(s_StageLoad.path, s_StageLoad.addExtension));
    return *s_StageLoad.read ? 1 : 0;
}

bool LoadStageSaidWhy() { return s_bLoadSaidWhy; }

bool CheckStageFileEnd(const char* path)
{
    const cReadResult<cStageData> read = ReadStage(path ? path : "", 0);
    const READFAILURE kind = read.Problem().kind;
    if (kind != READFAILURE_DAMAGED && kind != READFAILURE_REFUSED) return true;
    SayWhyStageFails(read.Problem());
    CloseMainWindow();
    return false;
}

bool LoadStage(const char* name, int addExtension, cStageData* output, bool closeOnBadFile)
{
    s_bLoadSaidWhy = false;
    if (!name) return false;
    const std::string path = FindStageFile(name, addExtension);
    if (path.empty()) {
        if (closeOnBadFile) MarkRunFailed();
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(s_StageLoad.lock);
        s_StageLoad.path = path;
        s_StageLoad.addExtension = addExtension;
        s_StageLoad.read.reset();
    }
    if (!RunLoadThread()) return false;
    s_bLoadSaidWhy = true;

    std::optional<cReadResult<cStageData>> read;
    {
        std::lock_guard<std::mutex> lock(s_StageLoad.lock);
        read = std::move(s_StageLoad.read);
        s_StageLoad.read.reset();
    }
    if (!read || !*read) {
        // A thread that did not start read nothing: as a file whose contents cannot be read.
        const READPROBLEM problem =
            read ? read->Problem() : READPROBLEM{READFAILURE_CANNOTOPEN, path, plat::FileErrorReasonForBox(0)};
        SayWhyStageFails(problem);
        // A damaged or unplayable stage closes the program here; for a file that cannot be
        // read the caller closes.
        if (closeOnBadFile && problem.kind == READFAILURE_CANNOTOPEN) MarkRunFailed();
        else if (closeOnBadFile) CloseMainWindow();
        return false;
    }
    g_StageData = std::move(**read);
    SetDataInUse(path);
    if (output && output != &g_StageData) CopyStageSettings(g_StageData, *output);
    return true;
}
