#pragma once
// The cached glyphs of one text drawn as a batch under Direct3D: the cells are gathered while
// the text is walked and copied at its end straight from the glyph sheets into the render
// target, the pixels the device would draw for the same keyed blits. A text's cells lie on
// its pitch and never overlap, so the order of the copies does not matter. Whatever the
// copy cannot draw the same way (a draw colour or an operation of its own, a 16-bit target,
// a lost device, a cell with translucent texels) goes through DDBltFast as before.
#include <cstdint>
#include <vector>
#include "graphics/surface_data.h"

class cFastFont;

// What is known of a cell of a glyph sheet, taken again when the sheet's texels change: the
// rectangle of its drawn texels (alpha 255), and whether every texel is drawn or keyed
// (alpha 0 or 255), the condition for copying it by hand.
struct GLYPHINK {
    std::uint64_t nGeneration = ~std::uint64_t{0};
    int left = 0, top = 0, right = 0, bottom = 0;  // in the cell; empty when left >= right
    bool bCopyable = false;
};

class cGlyphRun {
public:
    // lpDst: the destination after the back-buffer redirection and mirror resolution.
    explicit cGlyphRun(DDSURFACEDATA* lpDst);
    cGlyphRun(const cGlyphRun&) = delete;
    cGlyphRun& operator=(const cGlyphRun&) = delete;

    // Takes the sheet cell with its top-left at (sx, sy) for (x, y) of the destination.
    void Add(cFastFont& sheet, int nCell, int sx, int sy, int x, int y);
    // Copies the cells gathered (the rest are blitted); the run is empty after.
    void Draw();

private:
    struct CELL {
        cFastFont* sheet;
        int nCell, sx, sy, x, y;
    };
    bool CopyCell(const CELL& cell);

    DDSURFACEDATA* m_lpDst;
    std::vector<CELL>& m_Cells;
};
