/*
 * Returns 1 when data already exists; it asks the player only when default data can be copied, and
 * any other state gives 0.
 */
#include "app/first_run.h"

#include "data/first_run.h"
#include "platform/os/message_box.h"

int CreateDefaultData(HWND owner)
{
    const FIRSTRUN state = FindFirstRun();
    if (state != FIRSTRUN_CAN_COPY) return state == FIRSTRUN_DATA_EXISTS ? 1 : 0;
    if (MessageBoxA(owner, "データが存在しません！デフォルトデータを作成しますか？\n", "デフォルトデータ作成の確認",
                    MB_YESNO) != IDYES) {
        return 0;
    }
    return CopyDefaultData();
}
