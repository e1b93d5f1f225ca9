#pragma once
// A block's 32 x 32 picture at (x, y), from the sheets of `surfaces`: what the block records'
// picture hook draws with the program's surfaces (registered at start-up).
#include "graphics/surface_data.h"

class cBlockData;
class cStageSurfaces;

void DrawBlockPicture(const cStageSurfaces& surfaces, cBlockData& block, DDSURFACEDATA* target, int x, int y);
