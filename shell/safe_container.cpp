#include "shell/safe_container.h"

#include <atomic>
#include <mutex>
#include <string>

#include "platform/os/messages.h"
#include "shell/error_box.h"
#include "shell/format.h"
#include "shell/log.h"
#include "shell/shared_flags.h"

namespace {

std::mutex s_DataInUseLock;
std::string s_strDataInUse;   // guarded by s_DataInUseLock
std::atomic<bool> s_bCloseSaid{false};

std::string DataInUse()
{
    std::lock_guard lock(s_DataInUseLock);
    return s_strDataInUse.empty() ? std::string("不明") : s_strDataInUse;
}

}  // namespace

void SetDataInUse(const std::string& name)
{
    std::lock_guard lock(s_DataInUseLock);
    s_strDataInUse = name;
}

void ResetBadIndexClose() { s_bCloseSaid.store(false); }

namespace safe_container_detail {

void ReportBadIndex(char kind, int index, std::size_t length, std::size_t elementSize)
{
    std::string text;
    FormatString(text, kind == 'L' ? "err L[%d] ( %d , %d )" : "err V[%d] ( %d , %d )", index,
                 static_cast<int>(length), static_cast<int>(elementSize));
    EcLog(text.c_str());
    ReportLog("%s", text.c_str());
    // The program stops on damaged data: that is a failure, said once in a box naming the
    // data in use, and the process ends with status 1 (unless it was closing already).
    if (!g_bClosing.load()) {
        g_bRunFailed.store(1);
        if (!s_bCloseSaid.exchange(true)) {
            ErrorBoxF("データに範囲外の番号があるため、ゲームを終了します。\n使用中のデータ：%s\n%s\n\n"
                      "The game stops: the data in use holds a number outside its list.",
                      DataInUse().c_str(), text.c_str());
        }
    }
    PostMessageA(g_hWnd.load(), WM_CLOSE, 0, 0);
}

}  // namespace safe_container_detail
