#pragma once
// SDL's own message box, which MessageBoxA asks for while nothing better can show a box.

namespace plat {

// A program-wide object of this type lets SDL show the program's boxes from its first box on
// (the game's first ones come before its window and its start-up). The tools that only convert
// data files take none, so they link no SDL.
struct cSdlMessageBoxes {
    cSdlMessageBoxes();
};

}  // namespace plat
