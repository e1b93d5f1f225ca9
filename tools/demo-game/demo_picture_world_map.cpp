// The world map's chips, event marks and background.
#include "tools/demo-game/demo_canvas.h"
#include "tools/demo-game/demo_content.h"

namespace {

std::string WorldChips()
{
    cDemoCanvas canvas(5 * kCell, 5 * kCell);
    for (int k = 0; k < 25; ++k) {
        const int x = k % 5 * kCell, y = k / 5 * kCell;
        canvas.Fill(x, y, kCell, kCell, Cube(k % 3, 2 + k % 4, k % 2));
        canvas.Frame(x, y, kCell, kCell, Grey(10));
    }
    return canvas.File();
}

// The event marks: a stage that asks by itself and one that waits for the decide key, each
// open and cleared (a flag planted on it), in rows 0 and 1; a barrier of stones in row 2.
std::string WorldEvents()
{
    cDemoCanvas canvas(5 * kCell, 3 * kCell);
    DrawDiscs(canvas, 2 * kCell, kCell, 7);
    for (int row = 0; row < 2; ++row) {
        const int x = kCell, y = row * kCell;
        canvas.Fill(x + 18, y + 4, 2, 24, Grey(4));
        canvas.Fill(x + 20, y + 4, 10, 8, Cube(5, 0, 0));
    }
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 3; ++row)
            for (int stone = 0; stone < 3 - row % 2; ++stone) {
                const int x = column * kCell + (row % 2 ? 6 : 1) + stone * 10, y = 2 * kCell + 4 + row * 9;
                canvas.Fill(x, y, 9, 8, Grey(14));
                canvas.Frame(x, y, 9, 8, Grey(4));
            }
    return canvas.File();
}

}  // namespace

void AddWorldMapPictures(DEMOGAME& game)
{
    game.files.push_back({"bmp\\WorldMapChip.bmp", WorldChips()});
    game.files.push_back({"bmp\\WorldEvent.bmp", WorldEvents()});
    game.files.push_back({"bmp\\WorldBack.bmp", Landscape(0)});
}
