#pragma once
// Inside the pixel pipeline of our Direct3D device: whole rows of texels shaded by texture
// stage 0 and blended into a target row, each step one loop over the row that the compiler
// vectorises. The rectangle path and the span path of turned and scaled triangles draw
// through them, with the arithmetic of the per-pixel steps, so that every path agrees.
#include <vector>
#include "platform/video/d3d9_raster_ops.h"

namespace plat {

// What a texture row's alphas are, noted once per content of the texture: every pixel 255,
// every pixel 0, or none between (keyed pictures).
constexpr BYTE kRowOpaque = 1, kRowClear = 2, kRowKeyed = 4;

// Stage 0 with one vertex colour is a function of each texel channel alone: four tables.
struct cShadeTables {
    bool bIdentity = true;
    // The drawing thread's tables, built for the last state and colour: valid until its next
    // Build.
    const BYTE (*abTable)[256] = nullptr;

    bool bColorIdentity = true;
    bool bAlphaIdentity = true;
    DWORD dwAlphaFactor = 0;  // non-zero: alpha = texel alpha modulated by it, colour as it is
    bool bAlphaConstant = false;  // every texel takes the same alpha (abTable[3][0])
    // With bAlphaConstant, that alpha: kept beside the key of the tables, which each draw reads
    // anyway, where the tables themselves may have left the cache since they were built.
    BYTE byConstantAlpha = 0;

    // The tables of stage 0 for a vertex colour.
    void Build(const cRasterState& s, DWORD diffuse);
    // n texels shaded.
    void Apply(const DWORD* in, DWORD* out, int n) const;
};

// A row written whole (X8R8G8B8 without its alpha byte).
template <bool kX8>
void CopyRow32(const DWORD* __restrict src, DWORD* __restrict dst, int n);
// Every pixel of the row with one alpha between 0 and 255.
template <bool kX8>
void BlendRowConstant(const DWORD* __restrict src, DWORD* __restrict dst, int n, DWORD alpha);
// One row of shaded ARGB pixels into a 32-bit target row with source alpha over its inverse;
// kinds: what is known of the row's alphas (0: nothing). True when every pixel was written
// whole, so that the row does not depend on the target.
template <bool kX8>
bool BlendRow32(const DWORD* __restrict src, DWORD* __restrict dst, int n, BYTE kinds);
// Any other target format, or blend factors other than source alpha over its inverse.
bool BlendRowGeneral(const cRasterState& s, const DWORD* src, BYTE* dst, int n);
// Into a 16-bit target row, source alpha over its inverse or no blend; `under` is a scratch
// row of n pixels.
bool BlendRow16(D3DFORMAT format, bool blend, const DWORD* src, BYTE* dst, int n, BYTE kinds, DWORD* under);
// Rows top to bottom − 1 of n pixels from `left`, every one shaded as `src` (a stage that takes
// no texel shades every pixel alike): written, or blended by source alpha over its inverse,
// without shading each pixel again. False, having drawn nothing, for a target format or blend
// that takes the general path.
bool DrawOneColourRows(const cRasterState& s, DWORD src, int left, int top, int bottom, int n);
// One colour of alpha 1 to 254 blended over n pixels of a row of a 16-bit or 32-bit format,
// as DrawOneColourRows blends it row by row.
void BlendColourRow(D3DFORMAT format, BYTE* row, int n, DWORD src, DWORD alpha);
// Scratch row `which` (0 to 3) of the drawing thread, at least n pixels long.
std::vector<DWORD>& Scratch(int which, int n);

}  // namespace plat
