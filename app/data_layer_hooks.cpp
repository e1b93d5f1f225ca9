#include "app/layer_hooks.h"

#include "data/stage_data.h"
#include "data/template_sources.h"

void RegisterDataLayerHooks()
{
    // g_StageData's palette is the stage palette of play. Its lists are members of a
    // program-wide object, so they stay where they are whatever stage is read into it.
    SetStagePaletteLists(g_StageData.PaletteLists());
}
