#pragma once
// The start-up's check of the standard pictures the game will load later.

// Reads and checks every standard picture that a screen or a stage of this game loads (header,
// sizes, the length of the pixel data), as the data files are checked at their load: a picture
// cut short is refused here, with a box naming it and why, instead of closing the game when a
// screen or a stage first loads it. An optional picture (Character2.bmp to Character8.bmp,
// GameMode.bmp) may be absent, but one that is there is checked too. The title menu's picture is
// checked only when the System data draws the menu from it. The world map's pictures
// are checked only when the title offers the story; the stage's backgrounds where the stage is
// loaded. False after the box.
bool CheckStandardPictures();

// The same check of the world map's own background picture, which the loaded world map names
// (optional too), when the title offers the story. False after the box.
bool CheckWorldMapPicture();
