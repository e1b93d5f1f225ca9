#pragma once
// Presentation of finished frames. The drawing thread hands its back buffer over, converted
// to ARGB, and waits only until the window thread has taken it; the window thread then
// uploads it into an SDL streaming texture of the main window and presents it (on the
// vertical blank when asked), while the drawing thread goes on. Without an SDL window
// (headless) a null presenter keeps the frame. The last frame is always kept, so that a test
// or the harness can save it as PNG or hash it.
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/video/pixel_format.h"

// The cursor's display count over the main window: shown while it is 0 or more. Returns the
// new count.
int ShowCursor(BOOL bShow);

namespace plat {

struct cFrame {
    int nWidth = 0;
    int nHeight = 0;
    // Top-down. Alpha 255 in every frame read back (LastFrame); a frame kept from 32-bit pixels
    // holds their fourth byte as it came, which the screen does not show.
    std::vector<std::uint32_t> argb;
};

// Hands over a frame of any surface format (palette: 256 entries of 0x00RRGGBB, for 8-bit
// frames). Returns once the window thread has taken the frame, before it is presented; a
// frame the same as the one the window shows is kept but not handed over again. Returns the
// frame kept (null for no frame): 32-bit pixels (A8R8G8B8, X8R8G8B8) are kept byte for byte,
// so that a surface that showed them can take them back from it.
std::shared_ptr<const cFrame> PresentFrame(const BYTE* pixels, int width, int height, int pitch, D3DFORMAT format,
                                           const std::uint32_t* palette = nullptr);
// PresentFrame of 32-bit pixels, except that pixels the same byte for byte as the last frame,
// while it is still the frame counted as `generation` (LastFrameGeneration), are neither
// handed over nor counted: a surface presented again unchanged changes nothing.
std::shared_ptr<const cFrame> PresentFrameUnlessKept(const BYTE* pixels, int width, int height, int pitch,
                                                     D3DFORMAT format, std::uint64_t generation);

// Runs `hook` once, on the drawing thread, after the next frame handed over (or kept, headless)
// has been taken: what the start-up leaves until its first frame is out. Null forgets it.
void SetFirstFrameHook(void (*hook)());

// Whether SDL presents on the vertical blank (frames are paced by the runtime all the same).
void SetPresentVSync(bool vsync);
// Full screen: SDL desktop full screen with the frame scaled to the screen at a 640×480
// logical size (the cursor hidden); off: the window as it is. Runs on the window thread.
void SetPresentFullScreen(bool fullScreen);
bool IsPresentFullScreen();

// The last frame handed over (empty before the first).
cFrame LastFrame();
// Shows the last frame handed over again (the window was uncovered): the window thread
// repaints from it and never from a surface that a drawing thread may be drawing into.
void ShowLastFrameAgain();
// The display palette changed: a last frame of palette indices takes the new colours (an open
// dialog draws over it again); other frames stay as they are.
void RepaletteLastFrame(const std::uint32_t* palette);
// Counts the changes of the last frame (a new frame, new colours).
std::uint64_t LastFrameGeneration();
// Window thread: shows a frame made from the last one with something drawn over it (an open
// dialog). The last frame stays as it was; the next frame handed over replaces what is shown.
void PresentOverFrame(const cFrame& frame);
// Saves it as PNG (program path); false when there is none or the file cannot be written.
bool SaveLastFrameAsPng(const char* path);
// 64-bit FNV-1a of width, height and the ARGB pixels; 0 when there is no frame.
std::uint64_t HashLastFrame();
// Forgets the last frame and drops the SDL texture (the window went away; tests).
void ResetPresenter();

}  // namespace plat
