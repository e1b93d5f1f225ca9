#pragma once
// The standard surfaces: 71 records and their descriptions, loaded by index.
#include "graphics/surface_data.h"

constexpr int kStdSurfaceCount = 71;

extern DDSURFACEDATA g_StdSurface[kStdSurfaceCount];
extern SURFACEINFO g_SurfaceInfo[kStdSurfaceCount];

// The standard surfaces the code names; the description table gives each one's file.
constexpr int kDebugSheet = 1;          // "bmp\Debug.bmp"
constexpr int kBlockSheet = 2;          // "bmp\Block.bmp", 3 its mirror
constexpr int kFirstCharaSheet = 4;     // "bmp\Character1.bmp" to 8, each followed by its mirror
constexpr int kItemSheet = 40;          // "bmp\Item.bmp", 41 its mirror
constexpr int kMarkSheet = 43;          // "bmp\Mark.bmp", 44 its mirror
constexpr int kStatusPicture = 46;      // "bmp\StatusWindow.bmp"
constexpr int kAccessoryPicture = 49;   // "bmp\Accessory.bmp"
constexpr int kWordPicture = 51;        // "bmp\Word.bmp"
constexpr int kBackgroundSlot = 55;     // the first of the stage's background pictures
constexpr int kBackgroundSlots = 8;
constexpr int kShotSheet = 63;          // the shot cells facing one way, 64 the other
// From a chara or shot sheet to its copy for per-pixel effects.
constexpr int kEffectCopyOffset = 18;
constexpr int kWorkPicture = 67;        // a 640 x 480 work surface
// The effects' work surfaces: 65 and 66 the screen's capture, 67 and 68 work pictures, 69 the
// staging surface and 70 the large work surface (1024 x 1024 each).
constexpr int kEffectWorkSurfaces[] = {65, 66, 67, 68, 69, 70};
