#pragma once
// The start-up's check of the standard pictures the game will load later.

// Reads and checks every standard picture that a screen or a stage of this game loads and
// cannot do without (header, sizes, the length of the pixel data), as the data files are
// checked at their load: a picture cut short is refused here, with a box naming it and why,
// instead of closing the game when a screen or a stage first loads it. The world map's
// pictures are checked only when the title offers the story. False after the box.
bool CheckStandardPictures();
