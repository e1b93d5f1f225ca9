/*
 * Maps a scene type to a new scene built over the shared inputs. Nothrow new makes a failed
 * allocation return null, as an unknown type does.
 */
#include "app/scene_factory.h"

#include <new>

#include "objects/stage_state.h"
#include "play/play_scene.h"
#include "scenes/option_scene.h"
#include "scenes/stage_select_scene.h"
#include "scenes/story_menu_scene.h"
#include "scenes/title_scene.h"
#include "scenes/world_map_scene.h"

cScene* MakeScene(int type, cSafeVector<cInput>& inputs)
{
    switch (type) {
    case SCENE_TITLE: return new (std::nothrow) cTitleScene(inputs);
    case SCENE_WORLDMAP: return new (std::nothrow) cWorldMapScene(inputs);
    case SCENE_STORYMENU: return new (std::nothrow) cStoryMenuScene(inputs);
    case SCENE_STAGESELECT: return new (std::nothrow) cStageSelectScene(inputs);
    // Only the play scene also takes the game's stage state.
    case SCENE_PLAY: return new (std::nothrow) cPlayScene(inputs, g_GameStageState);
    case SCENE_OPTION: return new (std::nothrow) cOptionScene(inputs);
    default: return nullptr;
    }
}
