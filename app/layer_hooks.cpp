/*
 * Links the lower layers at start-up by handing each one functions from another. Frame pacing and
 * full-screen boxes go to the draw device, fonts join device restores, debugging notes become
 * error boxes, and the BMP reader checks picture files.
 */
#include "app/layer_hooks.h"

#include "data/debug_notes.h"
#include "data/index_checks.h"
#include "graphics/dialog_mode.h"
#include "graphics/display_report.h"
#include "graphics/draw_device.h"
#include "graphics/font.h"
#include "graphics/present.h"
#include "graphics/restore.h"
#include "platform/video/bmp_reader.h"
#include "shell/error_box.h"
#include "shell/system_report.h"
#include "shell/timing.h"

void RegisterLayerHooks()
{
    SetPaceFrameHooks(DDPacesInPresent, DDDrawPaceOverlay);
    SetFullScreenBox(DDIsFullScreen, DDMesBox);
    SetDisplayReportProvider(DDFillDisplayReport);
    DDSetFontRestoreHooks(LoseFontDevices, RestoreFontSheets);
    SetDebugNoteSink([](const char* text) { DebugErrorBoxF("%s", text); });
    SetPictureFileCheck([](const char* file) { return plat::CheckBmpFile(file); });
    // The data layer's part is the same call the data tools make on their own.
    RegisterDataLayerHooks();
}
