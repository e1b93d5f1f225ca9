#include "app/program_hooks.h"

#include "app/layer_hooks.h"
#include "app/scene_factory.h"
#include "data/block_data.h"
#include "data/database.h"
#include "play/block_draw.h"
#include "play/stage_pictures.h"
#include "session/game_manager.h"

namespace {

// A block's picture wherever a record draws one (the stage, the editor's previews), from the
// program's surfaces.
void DrawProgramBlockPicture(cBlockData& block, DDSURFACEDATA* target, int x, int y)
{
    DrawBlockPicture(ProgramStageSurfaces(g_Database), block, target, x, y);
}

}  // namespace

void RegisterProgramHooks()
{
    RegisterLayerHooks();
    SetBlockPicture(DrawProgramBlockPicture);
    SetSceneFactory(MakeScene);
}
