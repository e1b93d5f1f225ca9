// The per-pixel effects through the runtime's own entry points on surfaces made under DDInit
// (headless), each beside a straightforward per-pixel version of the same effect written here
// in the plainest form, run in the same program so that each ratio comes from one run:
// a full-screen blur of radius 4 and the lens, rotation and fade under DirectDraw at 32 bits,
// and the screen colour under Direct3D at 32 bits. The screen rotation of the stage is drawn
// by each device as the stage draws it, so that the devices compare in one run; and every
// effect the stage uses is drawn in every mode that can draw it (`EffectModes_*`), on the same
// surfaces with the same arguments, so that no mode costs more than another of its depth. The
// first frame of each effect in a fresh process (`FirstUse_*`) is timed apart, against a
// later frame of the same process.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include "app/start_up_screen.h"
#include "data/database.h"
#include "graphics/blit.h"
#include "graphics/blur.h"
#include "graphics/device.h"
#include "graphics/effect_blit.h"
#include "graphics/fill.h"
#include "graphics/lens.h"
#include "graphics/palette.h"
#include "graphics/mosaic.h"
#include "graphics/rotate.h"
#include "graphics/screen_color.h"
#include "graphics/surface.h"
#include "graphics/surface_lock.h"
#include "graphics/standard_surfaces.h"
#include "objects/database_working_tables.h"
#include "objects/image_source.h"
#include "objects/stage_chara.h"
#include "objects/stage_state.h"
#include "platform/video/vector_way.h"

namespace {

constexpr int kW = 640, kH = 480;
constexpr DWORD kClearColour = 16;
constexpr int kBlurRadius = 4, kLensRadius = 120, kLensDepth = 80, kAngle = 45;

std::uint32_t PicturePixel(int x, int y) { return static_cast<std::uint32_t>((x * 3) << 16 ^ (y * 5) << 8 ^ (x + y)) & 0xFFFFFFu; }

// The graphics device of one back end with a screen-size picture and a target.
class cScene {
public:
    // A scene of its own, for a process that keeps it until it ends.
    static cScene& Fresh(BOOL direct3D, int bpp) { return *new cScene(direct3D, bpp); }
    static cScene& Get(BOOL direct3D, int bpp = 32)
    {
        static cScene* scene = nullptr;
        if (scene && (scene->m_bDirect3D != direct3D || scene->m_nBpp != bpp)) {
            delete scene;
            scene = nullptr;
        }
        if (!scene) scene = new cScene(direct3D, bpp);
        return *scene;
    }
    DDSURFACEDATA picture{}, target{};
    // The stage's work picture: a render-target texture under Direct3D, a keyed surface in
    // system memory under DirectDraw.
    DDSURFACEDATA work{};

private:
    cScene(BOOL direct3D, int bpp) : m_bDirect3D(direct3D), m_nBpp(bpp)
    {
        // The screen effects clear to palette colour 16, which a game's palette holds as a colour.
        g_Palette[kClearColour] = PALETTEENTRY{40, 80, 120, 0};
        DDInit(direct3D, nullptr, kW, kH, bpp, FALSE, direct3D ? 1 : 0, 1, 60, FALSE, nullptr, nullptr, 0, 0);
        g_dwColorKey = 0xFF00FF;
        DDCreateSurface(&picture, kW, kH, FALSE, 1, DTMEMORYTYPE_SYSTEM, nullptr, FALSE);
        DDCreateSurface(&target, kW, kH, FALSE, 1, DTMEMORYTYPE_SYSTEM, nullptr, FALSE);
        DDCreateSurface(&work, kW, kH, TRUE, direct3D ? 0 : 1, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE);
        for (DDSURFACEDATA* sd : {&picture, &target, &g_BackBuffer, &g_DDWork}) {
            cSurfaceLock lock;
            if (!lock.Lock(sd)) continue;
            const int bytes = lock.m_nBytesPerPixel;
            for (int y = 0; y < lock.Locked()->nHeight; ++y)
                for (int x = 0; x < lock.Locked()->nWidth; ++x) {
                    const std::uint32_t p = 0xFF000000u | PicturePixel(x, y);
                    std::memcpy(lock.PixelAddress(x, y), &p, static_cast<std::size_t>(bytes));
                }
        }
        if (direct3D) DDSetVirBackBuffer(TRUE);
    }
    ~cScene()
    {
        if (m_bDirect3D) DDSetVirBackBuffer(FALSE);
        DDReleaseSurface(&picture);
        DDReleaseSurface(&target);
        DDReleaseSurface(&work);
        DDUninit();
    }
    BOOL m_bDirect3D;
    int m_nBpp;
};

// Both records locked for a straightforward version: 32-bit pixels by row.
struct cLocked {
    cSurfaceLock dst, src;
    cLocked(DDSURFACEDATA* d, DDSURFACEDATA* s)
    {
        dst.Lock(d);
        src.Lock(s);
    }
    std::uint32_t* Out(int y) { return reinterpret_cast<std::uint32_t*>(dst.PixelAddress(0, y)); }
    const std::uint32_t* In(int y) { return reinterpret_cast<const std::uint32_t*>(src.PixelAddress(0, y)); }
};

// --- blur of radius 4 over the whole screen ----------------------------------------------

void Blur_DDBltBlur(benchmark::State& state)
{
    cScene& scene = cScene::Get(FALSE);
    for (auto _ : state) DDBltBlur(&scene.target, 0, 0, kW, kH, kBlurRadius, kBlurRadius, &scene.picture, 0, 0, 0);
}
BENCHMARK(Blur_DDBltBlur)->Unit(benchmark::kMicrosecond);

void Blur_Straightforward(benchmark::State& state)
{
    cScene& scene = cScene::Get(FALSE);
    for (auto _ : state) {
        cLocked l(&scene.target, &scene.picture);
        for (int r = 0; r < kH; ++r)
            for (int c = 0; c < kW; ++c) {
                int sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -kBlurRadius; dy < kBlurRadius; ++dy)
                    for (int dx = -kBlurRadius; dx < kBlurRadius; ++dx) {
                        if (c + dx < 0 || c + dx >= kW || r + dy < 0 || r + dy >= kH) continue;
                        const std::uint32_t p = l.In(r + dy)[c + dx];
                        for (int k = 0; k < 3; ++k) sum[k] += static_cast<int>((p >> (8 * k)) & 0xFF);
                        ++count;
                    }
                BYTE* out = reinterpret_cast<BYTE*>(l.Out(r) + c);
                for (int k = 0; k < 3; ++k) out[k] = static_cast<BYTE>(sum[k] / count);
            }
        benchmark::DoNotOptimize(l.Out(0));
    }
}
BENCHMARK(Blur_Straightforward)->Unit(benchmark::kMicrosecond);

// --- lens of radius 120 and depth 80 ------------------------------------------------------

void Lens_DDBltLens(benchmark::State& state)
{
    cScene& scene = cScene::Get(FALSE);
    for (auto _ : state) DDBltLens(&scene.target, 320, 240, kLensRadius, kLensDepth, &scene.picture, 320, 240, 0, FALSE);
}
BENCHMARK(Lens_DDBltLens)->Unit(benchmark::kMicrosecond);

void Lens_Straightforward(benchmark::State& state)
{
    cScene& scene = cScene::Get(FALSE);
    const int R = static_cast<int>(std::sqrt(static_cast<double>(kLensRadius * kLensRadius + kLensDepth * kLensDepth)));
    for (auto _ : state) {
        cLocked l(&scene.target, &scene.picture);
        for (int dy = -kLensRadius; dy <= kLensRadius; ++dy)
            for (int dx = -kLensRadius; dx <= kLensRadius; ++dx) {
                const int X = 320 + dx, Y = 240 + dy;
                if (X < 0 || Y < 0 || X >= kW || Y >= kH) continue;
                const int rho2 = dx * dx + dy * dy;
                if (rho2 > kLensRadius * kLensRadius) continue;
                const double Z = std::sqrt(static_cast<double>(R * R - rho2));
                const int ox = Z == 0 ? dx : static_cast<int>(static_cast<double>(dx * kLensDepth) / Z + 0.5);
                const int oy = Z == 0 ? dy : static_cast<int>(static_cast<double>(dy * kLensDepth) / Z + 0.5);
                const int SX = 320 + ox, SY = 240 + oy;
                if (SX < 0 || SY < 0 || SX >= kW || SY >= kH) continue;
                const std::uint32_t p = l.In(SY)[SX];
                if (p == g_dwColorKey) continue;
                l.Out(Y)[X] = p;
            }
        benchmark::DoNotOptimize(l.Out(0));
    }
}
BENCHMARK(Lens_Straightforward)->Unit(benchmark::kMicrosecond);

// A chara's lens whose offset is 30,000: a disc of radius 42,500 whose centre and source centre
// lie 30,000 dots off the screen, so that it covers the whole screen and takes no pixel. It
// should cost no more than the lens on the screen above.
void Lens_FarOffTheScreen(benchmark::State& state)
{
    cScene& scene = cScene::Get(FALSE);
    for (auto _ : state) DDBltLens(&scene.target, 30320, 240, 42500, kLensDepth, &scene.picture, 30320, 240, 0, FALSE);
}
BENCHMARK(Lens_FarOffTheScreen)->Unit(benchmark::kMicrosecond);

// --- the whole screen turned by 45 degrees about its centre --------------------------------

void Rotate_DDBltRotate(benchmark::State& state)
{
    cScene& scene = cScene::Get(FALSE);
    for (auto _ : state) DDBltRotate(&scene.target, 320, 240, kW, kH, 320, 240, kAngle, &scene.picture, 0, 0, 1);
}
BENCHMARK(Rotate_DDBltRotate)->Unit(benchmark::kMicrosecond);

void Rotate_Straightforward(benchmark::State& state)
{
    cScene& scene = cScene::Get(FALSE);
    const double t = kAngle * 0.017453292519943278;
    const int s = static_cast<int>(std::sin(t) * 1024), c = static_cast<int>(std::cos(t) * 1024);
    const int s2 = static_cast<int>(std::sin(-t) * 1024), c2 = static_cast<int>(std::cos(-t) * 1024);
    const int px = 320, py = 240;
    for (auto _ : state) {
        cLocked l(&scene.target, &scene.picture);
        int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
        for (int cx : {0, kW - 1})
            for (int cy : {0, kH - 1}) {
                const int X = (((cx - px) * c - (cy - py) * s) >> 10) + px, Y = (((cx - px) * s + (cy - py) * c) >> 10) + py;
                minX = std::min(minX, X), maxX = std::max(maxX, X), minY = std::min(minY, Y), maxY = std::max(maxY, Y);
            }
        for (int Y = minY - 2; Y < maxY + 2; ++Y)
            for (int X = minX - 2; X < maxX + 2; ++X) {
                const int DX = X - px + 320, DY = Y - py + 240;
                if (DX < 0 || DY < 0 || DX >= kW || DY >= kH) continue;
                const int u = px + ((c2 * (X - px) - s2 * (Y - py)) >> 10), v = py + ((s2 * (X - px) + c2 * (Y - py)) >> 10);
                if (u < 0 || v < 0 || u >= kW || v >= kH) continue;
                const std::uint32_t p = l.In(v)[u];
                if (p == g_dwColorKey) continue;
                l.Out(DY)[DX] = p;
            }
        benchmark::DoNotOptimize(l.Out(0));
    }
}
BENCHMARK(Rotate_Straightforward)->Unit(benchmark::kMicrosecond);

// --- the stage's screen rotation, drawn by each device ------------------------------------
// What the stage draws each frame of its rotation effect: the finished picture captured into
// the work picture, the screen cleared, the picture drawn back turned by 45 degrees about the
// screen's centre with its texture alpha ignored.

// The stage's frame of a screen effect around `draw`.
template <class DRAW>
void ScreenEffectFrame(cScene& scene, DRAW draw)
{
    DDBltFast(&scene.work, 0, 0, kW, kH, &g_BackBuffer, 0, 0, 0);
    DDFillRectPal(&g_BackBuffer, 0, 0, kW, kH, kClearColour);
    DDSetAlphaOp(D3DTOP_DISABLE);
    draw();
    DDResetAlphaOp();
    DDEndScene();
}

void EffectScreenRotation(cScene& scene)
{
    ScreenEffectFrame(scene, [&] { DDBltRotate(&g_BackBuffer, kW / 2, kH / 2, kW, kH, kW / 2, kH / 2, kAngle, &scene.work, 0, 0, 0); });
}

void ScreenRotation(benchmark::State& state, BOOL direct3D, int bpp)
{
    cScene& scene = cScene::Get(direct3D, bpp);
    for (auto _ : state) EffectScreenRotation(scene);
}
void ScreenRotation_Direct3D32(benchmark::State& state) { ScreenRotation(state, TRUE, 32); }
void ScreenRotation_Direct3D16(benchmark::State& state) { ScreenRotation(state, TRUE, 16); }
void ScreenRotation_DirectDraw32(benchmark::State& state) { ScreenRotation(state, FALSE, 32); }
BENCHMARK(ScreenRotation_Direct3D32)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScreenRotation_Direct3D16)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScreenRotation_DirectDraw32)->Unit(benchmark::kMicrosecond);

// --- the fade: the saved picture pulled half way toward a colour ---------------------------

void Fade_DDFade_UnPal(benchmark::State& state)
{
    cScene::Get(FALSE);
    for (auto _ : state) DDFade_UnPal(&g_BackBuffer, 128, 40, 200, 90, &g_DDWork);
}
BENCHMARK(Fade_DDFade_UnPal)->Unit(benchmark::kMicrosecond);

// The same step at 16 bits, which moves half the bytes.
void Fade_DDFade_UnPal_DirectDraw16(benchmark::State& state)
{
    cScene::Get(FALSE, 16);
    for (auto _ : state) DDFade_UnPal(&g_BackBuffer, 128, 40, 200, 90, &g_DDWork);
}
BENCHMARK(Fade_DDFade_UnPal_DirectDraw16)->Unit(benchmark::kMicrosecond);

void Fade_Straightforward(benchmark::State& state)
{
    cScene::Get(FALSE);
    const int w = 128, colour[3] = {90, 200, 40};  // blue, green, red
    for (auto _ : state) {
        cLocked l(&g_BackBuffer, &g_DDWork);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const BYTE* in = reinterpret_cast<const BYTE*>(l.In(y) + x);
                BYTE* out = reinterpret_cast<BYTE*>(l.Out(y) + x);
                for (int k = 0; k < 3; ++k) out[k] = static_cast<BYTE>((colour[k] * (256 - w) + w * in[k]) >> 8);
            }
        benchmark::DoNotOptimize(l.Out(0));
    }
}
BENCHMARK(Fade_Straightforward)->Unit(benchmark::kMicrosecond);

// --- the screen colour under Direct3D: the screen multiplied by a colour at alpha 155 ----

void ChangeColor_DDChangeColor(benchmark::State& state)
{
    cScene::Get(TRUE);
    for (auto _ : state) {
        DDChangeColor(&g_BackBuffer, 0, 0, kW, kH, 100, 255, 160, 80);
        DDEndScene();
    }
}
BENCHMARK(ChangeColor_DDChangeColor)->Unit(benchmark::kMicrosecond);

void ChangeColor_Straightforward(benchmark::State& state)
{
    cScene::Get(TRUE);
    const std::uint32_t color = 155u << 24 | 255u << 16 | 160u << 8 | 80u;
    for (auto _ : state) {
        cSurfaceLock lock;
        lock.Lock(&g_BackBuffer);
        for (int y = 0; y < kH; ++y) {
            std::uint32_t* row = reinterpret_cast<std::uint32_t*>(lock.PixelAddress(0, y));
            for (int x = 0; x < kW; ++x) {
                const std::uint32_t p = row[x];
                std::uint32_t shaded = 0, out = 0;
                for (int k = 0; k < 4; ++k)
                    shaded |= ((((p >> (8 * k)) & 0xFF) * ((color >> (8 * k)) & 0xFF) + 127) / 255) << (8 * k);
                const std::uint32_t a = shaded >> 24;
                for (int k = 0; k < 4; ++k)
                    out |= ((((shaded >> (8 * k)) & 0xFF) * a + ((p >> (8 * k)) & 0xFF) * (255 - a) + 127) / 255) << (8 * k);
                row[x] = out;
            }
        }
        benchmark::DoNotOptimize(lock.m_lpBits);
    }
}
BENCHMARK(ChangeColor_Straightforward)->Unit(benchmark::kMicrosecond);

// --- a whole-surface fill against one a row smaller ----------------------------------------
// The screen effects clear the whole screen to palette colour 16 every frame: that fill should
// cost what one of a row less does.

void FillScreen(benchmark::State& state, int bpp, int rows)
{
    cScene::Get(FALSE, bpp);
    for (auto _ : state) DDFillRectPal(&g_BackBuffer, 0, 0, kW, rows, kClearColour);
}
void Fill_WholeSurface_DirectDraw16(benchmark::State& state) { FillScreen(state, 16, kH); }
void Fill_AllButOneRow_DirectDraw16(benchmark::State& state) { FillScreen(state, 16, kH - 1); }
void Fill_WholeSurface_DirectDraw8(benchmark::State& state) { FillScreen(state, 8, kH); }
void Fill_AllButOneRow_DirectDraw8(benchmark::State& state) { FillScreen(state, 8, kH - 1); }
BENCHMARK(Fill_WholeSurface_DirectDraw16)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fill_AllButOneRow_DirectDraw16)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fill_WholeSurface_DirectDraw8)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fill_AllButOneRow_DirectDraw8)->Unit(benchmark::kMicrosecond);

// --- every effect the stage uses, in every mode that draws it ------------------------------
// The pixel effects go from the picture to the target, as the chara effects draw them; the
// screen effects capture the finished picture into the work picture, clear the screen and draw
// the picture back, as the stage draws them. One fade step a pass, the fade stepping three
// degrees each (so that a pass also bears its share of saving the picture at a fade's start).

struct MODE {
    const char* name;
    BOOL direct3D;
    int bpp;
};
constexpr MODE kModes[] = {
    {"Direct3D32", TRUE, 32}, {"Direct3D16", TRUE, 16}, {"DirectDraw32", FALSE, 32}, {"DirectDraw16", FALSE, 16}, {"DirectDraw8", FALSE, 8},
};

void EffectFade(cScene&)
{
    DDFadeOut(g_DisplayPalette, 0, 255, 0, 0, 0, 3.0, g_Palette, 0);
    if (lpDTCon) DDEndScene();
}
void EffectBlur(cScene& scene) { DDBltBlur(&scene.target, 0, 0, kW, kH, kBlurRadius, kBlurRadius, &scene.picture, 0, 0, 0); }
void EffectLens(cScene& scene) { DDBltLens(&scene.target, 320, 240, kLensRadius, kLensDepth, &scene.picture, 320, 240, 0, FALSE); }
void EffectRotate(cScene& scene) { DDBltRotate(&scene.target, 320, 240, kW, kH, 320, 240, kAngle, &scene.picture, 0, 0, 1); }
// Under Direct3D the screen multiplied by a colour; at 8 bits the palette pulled toward it.
void EffectScreenColour(cScene&)
{
    if (lpDTCon) {
        DDChangeColor(&g_BackBuffer, 0, 0, kW, kH, 100, 255, 160, 80);
        DDEndScene();
        return;
    }
    DDBlendPalette(g_DisplayPalette, 0, 255, 100, 255, 160, 80, g_Palette);
    if (g_lpDDPalette) g_lpDDPalette->SetEntries(0, 0, 256, g_DisplayPalette);
}
void EffectMosaic(cScene& scene)
{
    ScreenEffectFrame(scene, [&] { DDBltMosaic(&g_BackBuffer, 0, 0, kW, kH, 8, &scene.work, 0, 0, 0); });
}
void EffectWave(cScene& scene)
{
    ScreenEffectFrame(scene, [&] { DDBltWave(&g_BackBuffer, 0, 0, kW, kH, 3, 16.0, 30, 2, &scene.work, 0, 0, 0, FALSE); });
}
void EffectCircle(cScene& scene)
{
    ScreenEffectFrame(scene, [&] { DDBltCircle(&g_BackBuffer, 320, 240, 320, 240, 200, 2, &scene.work, 320, 240, 0); });
}

struct EFFECT {
    const char* name;
    void (*draw)(cScene&);
    // Every effect is drawn under Direct3D; these say which DirectDraw depths draw it.
    bool directDraw16And32, directDraw8;
};
constexpr EFFECT kEffects[] = {
    {"Fade", EffectFade, true, true},
    {"Blur", EffectBlur, true, false},  // no blur at 8 bits
    {"Lens", EffectLens, true, true},
    {"Rotate", EffectRotate, true, true},
    {"ScreenRotation", EffectScreenRotation, true, true},
    {"ScreenColour", EffectScreenColour, false, true},  // DirectDraw tints by the palette alone
    {"Mosaic", EffectMosaic, true, true},
    {"Wave", EffectWave, true, true},
    {"Circle", EffectCircle, true, true},
};

const bool kEffectModesRegistered = [] {
    for (const EFFECT& effect : kEffects)
        for (const MODE& mode : kModes) {
            const bool draws = mode.direct3D || (mode.bpp == 8 ? effect.directDraw8 : effect.directDraw16And32);
            if (!draws) continue;
            const std::string name = std::string("EffectModes_") + effect.name + "_" + mode.name;
            benchmark::RegisterBenchmark(name.c_str(), [effect, mode](benchmark::State& state) {
                cScene& scene = cScene::Get(mode.direct3D, mode.bpp);
                for (auto _ : state) effect.draw(scene);
            })->Unit(benchmark::kMicrosecond);
        }
    return true;
}();

// --- the fades in each vector way ----------------------------------------------------------
// Each way of the pixel rows forced in turn (a way this processor lacks reports an error), so
// that processors without AVX-512BW (the 16-bit look-ups by byte shuffles with AVX2 or SSSE3)
// or without any (the portable rows, computed pixel by pixel) are measured on this one: the
// DirectDraw steps at 16 and 32 bits and a pass of Direct3D 16's fade.

struct FADEWAY {
    const char* name;
    plat::eVectorWay way;
};
constexpr FADEWAY kFadeWays[] = {{"Portable", plat::eVectorWay::kPortable},
                                 {"SSSE3", plat::eVectorWay::kSsse3},
                                 {"AVX2", plat::eVectorWay::kAvx2},
                                 {"AVX512BW", plat::eVectorWay::kAvx512Bw}};

void FadeStepInWay(benchmark::State& state, BOOL direct3D, int bpp, plat::eVectorWay way)
{
    cScene& scene = cScene::Get(direct3D, bpp);
    const plat::eVectorWay widest = plat::VectorWay();
    if (!plat::ForceVectorWay(way)) {
        state.SkipWithError("this processor lacks the way");
        return;
    }
    for (auto _ : state) {
        if (direct3D) EffectFade(scene);
        else DDFade_UnPal(&g_BackBuffer, 128, 40, 200, 90, &g_DDWork);
    }
    plat::ForceVectorWay(widest);
}

const bool kFadeWaysRegistered = [] {
    for (const FADEWAY& way : kFadeWays) {
        const std::string suffix = std::string("_") + way.name;
        const plat::eVectorWay w = way.way;
        benchmark::RegisterBenchmark(("FadeWays_DDFade_UnPal_DirectDraw16" + suffix).c_str(),
                                     [w](benchmark::State& state) { FadeStepInWay(state, FALSE, 16, w); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("FadeWays_DDFade_UnPal_DirectDraw32" + suffix).c_str(),
                                     [w](benchmark::State& state) { FadeStepInWay(state, FALSE, 32, w); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("FadeWays_EffectModes_Fade_Direct3D16" + suffix).c_str(),
                                     [w](benchmark::State& state) { FadeStepInWay(state, TRUE, 16, w); })
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

// --- the first use of each effect --------------------------------------------------------
// A stage whose flow starts an effect must not drop a frame at its first use: whatever an
// effect makes or first touches (work surfaces, tables, the pages of both) is paid at the
// stage's set-up or not at all. Each sample runs in a child process, on a fresh thread of it,
// so that nothing a former sample or benchmark made is there: the device made and the stage's
// surfaces loaded and prepared as the stage's set-up does it (untimed), then the first frame
// that draws the effect is timed (the thread's CPU time), and the third (`steady_ms`).

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct FIRSTUSE {
    double firstMs = -1, steadyMs = -1;
};

// `setUp` then `frame` three times in a child process; false when the child failed.
bool FirstUseInChild(const std::function<void()>& setUp, const std::function<void()>& frame, FIRSTUSE& result)
{
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        FIRSTUSE measured;
        std::thread([&] {
            // A device the parent left up is not this sample's.
            if (lpDTCon || lpDDCon) DDUninit();
            setUp();
            for (int i = 0; i < 3; ++i) {
                const double start = ThreadCpuMs();
                frame();
                const double ms = ThreadCpuMs() - start;
                if (i == 0) measured.firstMs = ms;
                if (i == 2) measured.steadyMs = ms;
            }
        }).join();
        const bool written = write(fds[1], &measured, sizeof measured) == static_cast<ssize_t>(sizeof measured);
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    const bool read = ::read(fds[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void FirstUse(benchmark::State& state, const std::function<void()>& setUp, const std::function<void()>& frame)
{
    double first = 0, steady = 0;
    for (auto _ : state) {
        FIRSTUSE result;
        if (!FirstUseInChild(setUp, frame, result)) {
            state.SkipWithError("the child process failed");
            return;
        }
        state.SetIterationTime(result.firstMs / 1000.0);
        first += result.firstMs;
        steady += result.steadyMs;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["steady_ms"] = benchmark::Counter(steady / iterations);
    state.counters["extra_ms"] = benchmark::Counter(first / iterations - steady / iterations);
}

// The standard surfaces of a stage as its set-up loads and prepares them, with chara sheet 1
// (standard surface 4, its copies 5 and 22) holding a 32 x 32 picture at (0, 0).
void LoadStageSurfaces(BOOL direct3D, int bpp)
{
    g_Palette[kClearColour] = PALETTEENTRY{40, 80, 120, 0};
    DDInit(direct3D, nullptr, kW, kH, bpp, FALSE, direct3D ? 1 : 0, 1, 60, FALSE, g_StdSurface, g_SurfaceInfo,
           kStdSurfaceCount, 0);
    g_dwColorKey = 0xFF00FF;
    if (direct3D) LinkStandardMirrors();
    for (int i : {kFirstCharaSheet, kFirstCharaSheet + 1, kFirstCharaSheet + kEffectCopyOffset}) {
        const SURFACEINFO& info = g_SurfaceInfo[i];
        DDCreateSurface(&g_StdSurface[i], 4 * kCell, 2 * kCell, info.bTransmit, info.nMemType, info.nDTMemType,
                        info.bMirror ? &g_StdSurface[i] : nullptr, FALSE);
        cSurfaceLock lock;
        if (!lock.Lock(&g_StdSurface[i])) continue;
        for (int y = 0; y < 2 * kCell; ++y)
            for (int x = 0; x < 4 * kCell; ++x) {
                const std::uint32_t p = (x >= kCell || y >= kCell) ? g_dwColorKey : 0xFF000000u | PicturePixel(x * 7, y * 5);
                std::memcpy(lock.PixelAddress(x, y), &p, static_cast<std::size_t>(lock.m_nBytesPerPixel));
            }
    }
    int work[kStdSurfaceCount - 63];
    for (int i = 63; i < kStdSurfaceCount; ++i) work[i - 63] = i;
    DDLoadSurfaces(g_StdSurface, work, kStdSurfaceCount - 63);
    DDTakeSurfacePixels(g_StdSurface, kEffectWorkSurfaces, static_cast<int>(std::size(kEffectWorkSurfaces)));
    for (DDSURFACEDATA* sd : {&g_BackBuffer}) DDFillRectPal(sd, 0, 0, kW, kH, kClearColour);
}

// Every kind of chara effect with the parameters of the stress stage's charas.
constexpr int kCharaEffectParams[kCharaDrawEffects][5] = {
    {0, 0, 0, 0, 0},   {10, 0, 16, 0, 0},   {10, 0, 16, 4, 0},  {10, 0, 16, 4, 0},   {10, 0, 16, 2, 2},
    {10, 0, 16, 2, 2}, {10, 3, 0, 0, 0},    {10, 0, 360, 0, 0}, {10, 0, 360, 0, 0},  {10, 0, 256, 0, 0},
    {10, 32, 4, 2, 0}, {10, 32, 64, 0, 0},  {10, 100, 5, 0, 0}, {10, 1, 4, 31, 0},   {10, 9999, 0, 0, 0},
    {10, 8, 1, 0, 0},  {10, 4, 1, 0, 0},
};
constexpr const char* kCharaEffectNames[kCharaDrawEffects] = {
    "", "Burst", "SplitH", "SplitV", "WaveH", "WaveV", "Blink", "RotateA", "RotateB",
    "Turn", "Circle", "Zoom", "Lens", "Tint", "Translucent", "Mosaic", "Blur",
};

// A chara of scale 1 at (300, 220) drawn through its effect, which the frame starts.
struct CHARAONSTAGE {
    cStageChara chara;
    cImageSource source;

    explicit CHARAONSTAGE(int kind)
    {
        g_Database.m_CharaEffects.resize(2);
        g_Database.m_CharaEffects[1].m_nKind = kind;
        for (int p = 0; p < 5; ++p) g_Database.m_CharaEffects[1].m_nParams[p] = kCharaEffectParams[kind][p];
        g_Database.FillReverseLists();
        BuildDatabaseWorkingTables(g_GameStageState);
        chara.m_Def.m_nGiantScale = 1;
        chara.m_nDrawWidth = chara.m_nDrawHeight = kCell;
        chara.m_nBaseDrawWidth = chara.m_nBaseDrawHeight = kCell;
        chara.m_ScreenRect = {300, 220, 300 + kCell - 1, 220 + kCell - 1};
        source.m_Surface = {SURFACELIST_STANDARD, kFirstCharaSheet};
        source.m_EffectSurface = {SURFACELIST_STANDARD, kFirstCharaSheet + kEffectCopyOffset};
        source.m_ScaleSurface = source.m_EffectSurface;
        source.m_ScaleBackSurface = {SURFACELIST_STANDARD, kFirstCharaSheet + kEffectCopyOffset + 1};
        chara.m_DrawEffect.Start(g_GameStageState, 1, 2, 1);
    }
    void Frame()
    {
        chara.m_DrawEffect.Run(chara, &g_BackBuffer, &source, 0, 1);
        if (lpDTCon) DDEndScene();
    }
};

const bool kFirstUseRegistered = [] {
    for (const MODE& mode : kModes) {
        for (const EFFECT& effect : kEffects) {
            const bool draws = mode.direct3D || (mode.bpp == 8 ? effect.directDraw8 : effect.directDraw16And32);
            if (!draws) continue;
            const std::string name = std::string("FirstUse_") + effect.name + "_" + mode.name;
            benchmark::RegisterBenchmark(name.c_str(), [effect, mode](benchmark::State& state) {
                cScene* scene = nullptr;
                FirstUse(state, [&] {
                    scene = &cScene::Fresh(mode.direct3D, mode.bpp);
                    // The work picture's pixels taken as the stage's set-up takes its work surfaces'.
                    cSurfaceLock work;
                    work.LockToRead(&scene->work);
                }, [&] { effect.draw(*scene); });
            })->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
        }
        for (int kind = 1; kind < kCharaDrawEffects; ++kind) {
            const std::string name = std::string("FirstUse_Chara") + kCharaEffectNames[kind] + "_" + mode.name;
            benchmark::RegisterBenchmark(name.c_str(), [kind, mode](benchmark::State& state) {
                CHARAONSTAGE* stage = nullptr;
                FirstUse(state, [&] {
                    LoadStageSurfaces(mode.direct3D, mode.bpp);
                    stage = new CHARAONSTAGE(kind);
                }, [&] { stage->Frame(); });
            })->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace
