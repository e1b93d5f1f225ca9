#include "app/start_up_pictures.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "data/game_modes.h"
#include "data/system_data.h"
#include "data/world_map_data.h"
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

// Whether the picture can be read; an optional one may be absent too (its load says so in the
// report), but one that is there must be whole. Else the line and the box the picture's load
// would give, now at the start.
bool CheckPicture(const char* file, bool optional)
{
    if (plat::CheckBmpFile(file)) return true;
    if (optional && plat::LastFileError() == ENOENT) return true;
    ReportLogEcho("LoadImage Err %s : %s", file, plat::LastFileProblem().c_str());
    ErrorBoxF("%s の読み込みに失敗！\n%s", file, plat::LastFileProblemForBox().c_str());
    return false;
}

}  // namespace

bool CheckStandardPictures()
{
    const bool story = TitleOffersTheStory();
    std::vector<std::string> checked;
    for (int i = 0; i < kStdSurfaceCount; ++i) {
        const SURFACEINFO& info = g_SurfaceInfo[i];
        if (i == kPalettePicture || info.szFileName[0] == '\0' || std::strcmp(info.szFileName, "E") == 0) continue;
        // Pictures whose files the data names: the world map's and the stage's backgrounds.
        if (i == kWorldBackPicture || (i >= kBackgroundSlot && i < kBackgroundSlot + kBackgroundSlots)) continue;
        if (!story && (i == kWorldChipPicture || i == kWorldEventPicture)) continue;
        // The title draws its menu from its picture only when the System data asks for it.
        if (i == kGameModePicture && !g_SystemData.m_bMenuPictures) continue;
        // A sheet and its mirror name one file.
        if (std::find(checked.begin(), checked.end(), info.szFileName) != checked.end()) continue;
        checked.emplace_back(info.szFileName);
        if (!CheckPicture(info.szFileName, info.bOptional != 0)) return false;
    }
    return true;
}

bool CheckWorldMapPicture()
{
    const std::string& file = g_WorldMapData.m_strPicture;
    return !TitleOffersTheStory() || file.empty() || CheckPicture(file.c_str(), g_SurfaceInfo[kWorldBackPicture].bOptional != 0);
}
