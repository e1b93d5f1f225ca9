#pragma once
// The layout the demo's stages share: ground along the bottom with gaps, a few ledges, the hero
// at the left, walkers and coins along the way.
#include <cstdint>

#include "data/stage_data.h"

struct DEMOSTAGELAYOUT {
    int width;               // in blocks
    int bgm;                 // entry of the BGM database
    const char* background;  // the picture of background layer 0
    int ledgeBlock;          // the ledges' cell of the block sheet
    int walkerSheet;         // the walkers' chara sheet
    int walkers;
    int timeLimit;           // seconds, 0 for none
    bool stageCaption;       // STAGE and its number before READY
};

cStageData DemoStageLayout(const DEMOSTAGELAYOUT& layout);

// A copy of a template of the stage palette (at paletteIndex) placed at (column, row), inheriting
// from it.
template <class T>
T DemoPlaced(const T& from, int column, int row, int paletteIndex)
{
    T placed = from;
    placed.m_nColumn = static_cast<std::int16_t>(column);
    placed.m_nRow = static_cast<std::int16_t>(row);
    placed.m_nInheritSource = 2;  // the stage palette
    placed.m_nInheritIndex = static_cast<std::int16_t>(paletteIndex);
    return placed;
}
