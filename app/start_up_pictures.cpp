#include "app/start_up_pictures.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/game_modes.h"
#include "data/system_data.h"
#include "graphics/standard_surfaces.h"
#include "platform/os/file_errors.h"
#include "platform/video/bmp_reader.h"
#include "scenes/menu_drawing.h"
#include "scenes/menu_items.h"
#include "scenes/title_scene.h"
#include "shell/error_box.h"
#include "shell/log.h"

namespace {

constexpr int kPalettePicture = 0;   // read by the screen's start itself, where its mode needs it

// Whether the title offers a story (a new one or a saved one), which walks the world map.
bool TitleOffersTheStory()
{
    int items[cTitleScene::kMaxItems];
    const int count = CollectEnabledItems(g_SystemData.m_TitleMenu, cTitleScene::kMaxItems, items, GAMEMODE_NEWSTORY);
    return std::any_of(items, items + count, [](int item) { return item == GAMEMODE_NEWSTORY || item == GAMEMODE_CONTINUE; });
}

}  // namespace

bool CheckStandardPictures()
{
    const bool story = TitleOffersTheStory();
    std::vector<std::string> checked;
    for (int i = 0; i < kStdSurfaceCount; ++i) {
        const SURFACEINFO& info = g_SurfaceInfo[i];
        if (i == kPalettePicture || info.bOptional || info.szFileName[0] == '\0' || std::strcmp(info.szFileName, "E") == 0)
            continue;
        if (!story && (i == kWorldChipPicture || i == kWorldEventPicture)) continue;
        // A sheet and its mirror name one file.
        if (std::find(checked.begin(), checked.end(), info.szFileName) != checked.end()) continue;
        checked.emplace_back(info.szFileName);
        if (plat::CheckBmpFile(info.szFileName)) continue;
        // The line and the box the picture's load would give, now at the start.
        ReportLogEcho("LoadImage Err %s : %s", info.szFileName, plat::LastFileProblem().c_str());
        ErrorBoxF("%s の読み込みに失敗！\n%s", info.szFileName, plat::LastFileProblemForBox().c_str());
        return false;
    }
    return true;
}
