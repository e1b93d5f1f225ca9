#include "app/program_hooks.h"

#include "app/layer_hooks.h"
#include "app/scene_factory.h"
#include "data/block_data.h"
#include "play/block_draw.h"
#include "session/game_manager.h"

void RegisterProgramHooks()
{
    RegisterLayerHooks();
    SetBlockPicture(DrawBlockPicture);
    SetSceneFactory(MakeScene);
}
