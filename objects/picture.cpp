/*
 * Counts a timed picture's frames down and draws the picture from its surface onto the target. It
 * is drawn at its stage position less the camera's truncated scroll, or, when fixed to the screen,
 * at the screen position of its first draw. Init sets every field and clears the latch. Draw
 * returns 1 only when a timed picture's frames are used up, which is the stage's cue to remove it.
 */
#include "objects/picture.h"

#include "graphics/blit.h"
#include "objects/stage_world.h"
#include "shell/game_arithmetic.h"

namespace {

constexpr DWORD kPictureTransparent = 1;
constexpr int kTimedDisplay = 2;

}  // namespace

void cPicture::Init(int id, double x, double y, int width, int height, int screenFixed, int layer, int zoom,
                    int displayMode, int frames, int timerRunsWhilePaused, int hasId, int idNumber)
{
    m_nId = static_cast<std::int16_t>(id);
    m_dX = x;
    m_dY = y;
    m_nWidth = width;
    m_nHeight = height;
    m_bScreenFixed = screenFixed;
    m_nLayer = layer;
    // Any zoom other than 100 takes the stretching blit.
    m_bScaled = (zoom == 100) ? 0 : 1;
    m_nDisplayMode = displayMode;
    m_nFramesLeft = frames;
    m_bTimerRunsWhilePaused = timerRunsWhilePaused;
    m_bHasId = hasId;
    m_nIdNumber = idNumber;
    m_bLatched = 0;
}

int cPicture::Draw(DDSURFACEDATA* target, DDSURFACEDATA* surface, int paused, const cStageWorld& world)
{
    if (m_nDisplayMode == kTimedDisplay && (m_bTimerRunsWhilePaused || !paused)) {
        // A picture of N frames is drawn N times: frames 3 draws at 2, 1 and 0, and the fourth
        // draw returns 1.
        m_nFramesLeft = WrapSub(m_nFramesLeft, 1);
        if (m_nFramesLeft < 0) return 1;
    }
    // Each value is truncated before the subtraction.
    const cStageWorld& scene = world;
    const int scrollX = TruncToInt(scene.ScrollX().m_dPos);
    const int scrollY = TruncToInt(scene.ScrollY().m_dPos);
    int px = WrapSub(TruncToInt(m_dX), scrollX);
    int py = WrapSub(TruncToInt(m_dY), scrollY);
    // The latch is taken at the first draw, so later scrolling leaves the picture where it first
    // appeared.
    if (m_bScreenFixed) {
        if (!m_bLatched) {
            m_bLatched = 1;
            m_nLatchedX = px;
            m_nLatchedY = py;
        }
        px = m_nLatchedX;
        py = m_nLatchedY;
    }
    // The countdown and the latch still run without a surface.
    if (!surface) return 0;
    // The scaled blit stretches the whole surface to width by height. The unscaled one copies the
    // surface's top-left width by height.
    if (m_bScaled) DDBlt(target, px, py, m_nWidth, m_nHeight, surface, 0, 0, surface->nWidth, surface->nHeight, kPictureTransparent);
    else DDBltFast(target, px, py, m_nWidth, m_nHeight, surface, 0, 0, kPictureTransparent);
    return 0;
}
