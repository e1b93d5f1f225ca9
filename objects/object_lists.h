#pragma once
// The lists that own a stage's charas and items. Each object lives in a node of its own, so it
// keeps its address from the moment it is built until it is erased: the pointers that charas,
// layers and flows keep to one another stay valid, and appending during a walk over a list
// never moves what the walk holds. The charas' nodes come from a pool that keeps them together
// in the order they were made (slot_pool.h), the order the passes walk them in.
#include <list>

#include "objects/item.h"
#include "objects/stage_chara.h"
#include "shell/slot_pool.h"

using cCharaList = std::list<cStageChara, cPoolAllocator<cStageChara>>;
using cItemList = std::list<cItem>;
