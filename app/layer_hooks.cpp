#include "app/layer_hooks.h"

#include "graphics/dialog_mode.h"
#include "graphics/display_report.h"
#include "graphics/draw_device.h"
#include "graphics/font.h"
#include "graphics/present.h"
#include "graphics/restore.h"
#include "shell/error_box.h"
#include "shell/system_report.h"
#include "shell/timing.h"

void RegisterLayerHooks()
{
    SetPaceFrameHooks(DDPacesInPresent, DDDrawPaceOverlay);
    SetFullScreenBox(DDIsFullScreen, DDMesBox);
    SetDisplayReportProvider(DDFillDisplayReport);
    DDSetFontRestoreHooks(LoseFontDevices, RestoreFontSheets);
    RegisterDataLayerHooks();
}
