#include "platform/video/presenter.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include "platform/os/messages.h"
#include "platform/os/page_prefault.h"
#include "platform/os/timer.h"
#include "platform/video/pixel_rows.h"
#include "platform/video/png_writer.h"
#include "platform/ui/sdl_window.h"
#include "platform/ui/window.h"

namespace plat {
namespace {

using FramePtr = std::shared_ptr<const cFrame>;

// The pixel memory of a frame nobody holds any more, kept for the next picture: a new block's
// pages are zeroed and faulted in anew. Defined before every frame holder, so that it outlives
// them at the program's end.
std::mutex s_SpareLock;
std::vector<std::uint32_t> s_SparePixels;   // guarded by s_SpareLock

// A frame that gives its pixel memory back once its last holder lets go of it, on whichever
// thread that is. The holders' count is released and acquired as it falls, so every read of
// the frame comes before its destructor, and the lock orders that before the next writes.
struct cRecycledFrame {
    cFrame frame;
    cRecycledFrame() = default;
    cRecycledFrame(const cRecycledFrame&) = delete;
    cRecycledFrame& operator=(const cRecycledFrame&) = delete;
    ~cRecycledFrame()
    {
        std::lock_guard lock(s_SpareLock);
        if (frame.argb.capacity() > s_SparePixels.capacity()) s_SparePixels.swap(frame.argb);
    }
};

std::vector<std::uint32_t> TakeSparePixels()
{
    std::lock_guard lock(s_SpareLock);
    return std::exchange(s_SparePixels, {});
}

std::mutex s_FrameLock;
// The last frame is shared with the hand-off instead of copied: frames are never changed
// once made.
FramePtr s_LastFrame;
bool s_bVSync = false;
// The last frame's palette indices while it is an 8-bit frame (empty otherwise), so that a
// palette change made while a dialog shows over it still shows; with the colours its kept
// frame shows, and the ones the display palette has now when they differ. New colours are
// taken into the kept frame only when someone reads it: a text drawn through a palette of
// its own swaps the palette in and back, which leaves the frame's colours as they were.
using IndicesPtr = std::shared_ptr<BYTE[]>;  // never changed once made
struct cIndexedFrame {
    int nWidth = 0, nHeight = 0;
    IndicesPtr indices;  // rows of nWidth; the drawing thread that made them compares with them
    std::array<std::uint32_t, 256> shown{};
    std::array<std::uint32_t, 256> pending{};
    bool bPending = false;
};
cIndexedFrame s_LastIndexed;
// A wake of the window thread for new colours was posted and nobody has read the frame
// since: another would find nothing new to draw.
bool s_bColoursNoticed = false;

std::array<std::uint32_t, 256> Colours(const std::uint32_t* palette)
{
    std::array<std::uint32_t, 256> colours{};
    if (palette)
        for (int i = 0; i < 256; ++i) colours[i] = palette[i] & 0xFFFFFFu;
    return colours;
}
// The frame the window shows (set on the window thread), so that a drawing thread does not
// hand over the frame on show again: an idle screen then wakes no other thread.
FramePtr s_OnWindow;
std::uint64_t s_nFrameGeneration = 0;
bool s_bFullScreen = false;

// The palette indices of the last 8-bit frame that a drawing thread handed over, as they
// came (shared with the kept indexed frame), and the frame made from them while it lives.
struct cRawFrame {
    std::weak_ptr<const cFrame> made;
    int nWidth = 0, nHeight = 0;
    std::array<std::uint32_t, 256> colours{};
    IndicesPtr indices;

    // Whether `kept` is the frame made from these indices, in these colours.
    bool Describes(const FramePtr& kept, int width, int height, const std::uint32_t* palette) const
    {
        return indices && made.lock() == kept && nWidth == width && nHeight == height && colours == Colours(palette);
    }
    // Notes the indices of `frame`.
    void Take(const FramePtr& frame, int width, int height, IndicesPtr taken, const std::uint32_t* palette)
    {
        indices = std::move(taken);
        made = frame;
        nWidth = width;
        nHeight = height;
        colours = Colours(palette);
    }
};

// What the window thread keeps between frames; touched only there.
struct cSdlOutput {
    SDL_Window* window = nullptr;
    Uint32 nWindowId = 0;                    // never reused, unlike the window's address
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int nTextureWidth = 0, nTextureHeight = 0;
    bool bVSync = false;
    std::shared_ptr<const cFrame> lpShown;   // the last frame handed to the window
};
cSdlOutput s_Output;

// Whether `window` is the one the output was made for: a window made after the old one was
// destroyed can have its address, and the old renderer and texture went with the old window.
bool IsOutputWindow(SDL_Window* window)
{
    return window && s_Output.window == window && s_Output.nWindowId == SDL_GetWindowID(window);
}

// Where the window was before the program itself made it cover the screen.
struct cPlacedFullScreen {
    bool bPlaced = false;
    SDL_Rect windowed{};
};
cPlacedFullScreen s_Placed;

// Window thread: what s_Output.lpShown holds, for the drawing threads to see.
void SetOnWindow(FramePtr frame)
{
    std::lock_guard lock(s_FrameLock);
    s_OnWindow = std::move(frame);
}

void ForgetOutput()
{
    if (s_Output.texture && IsOutputWindow(MainSdlWindow())) SDL_DestroyTexture(s_Output.texture);
    s_Output = cSdlOutput{};
    s_Placed = cPlacedFullScreen{};
    SetOnWindow(nullptr);
}

// Window thread: the renderer of the current window, made on first use.
SDL_Renderer* Renderer(SDL_Window* window, bool vsync)
{
    if (!IsOutputWindow(window)) {
        s_Output = cSdlOutput{};
        SetOnWindow(nullptr);
        s_Output.window = window;
        s_Output.nWindowId = SDL_GetWindowID(window);
    }
    if (!s_Output.renderer) {
        s_Output.renderer = SDL_GetRenderer(window);
        if (!s_Output.renderer) s_Output.renderer = SDL_CreateRenderer(window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        if (!s_Output.renderer) return nullptr;
        SDL_RenderSetVSync(s_Output.renderer, vsync ? 1 : 0);
        s_Output.bVSync = vsync;
    } else if (s_Output.bVSync != vsync) {
        SDL_RenderSetVSync(s_Output.renderer, vsync ? 1 : 0);
        s_Output.bVSync = vsync;
    }
    return s_Output.renderer;
}

void UploadAndPresent(const cFrame& frame, bool vsync)
{
    SDL_Window* window = MainSdlWindow();
    if (!window || frame.argb.empty()) return;
    SDL_Renderer* renderer = Renderer(window, vsync);
    if (!renderer) return;
    if (!s_Output.texture || s_Output.nTextureWidth != frame.nWidth || s_Output.nTextureHeight != frame.nHeight) {
        if (s_Output.texture) SDL_DestroyTexture(s_Output.texture);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        // The fourth byte of a kept 32-bit frame is not alpha: the texture's format leaves it out.
        s_Output.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame.nWidth,
                                             frame.nHeight);
        s_Output.nTextureWidth = frame.nWidth;
        s_Output.nTextureHeight = frame.nHeight;
        if (!s_Output.texture) return;
        SDL_SetTextureBlendMode(s_Output.texture, SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(s_Output.texture, nullptr, frame.argb.data(), frame.nWidth * 4);
    SDL_RenderSetLogicalSize(renderer, frame.nWidth, frame.nHeight);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, s_Output.texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

// A frame the same as the one on show is not uploaded and presented again: an idle screen then
// costs next to nothing, which matters most where the display is drawn in software.
void PresentIfChanged(const FramePtr& frame, bool vsync)
{
    const FramePtr& shown = s_Output.lpShown;
    if (shown && IsOutputWindow(MainSdlWindow()) &&
        (shown == frame || (shown->nWidth == frame->nWidth && shown->nHeight == frame->nHeight && shown->argb == frame->argb)))
        return;
    UploadAndPresent(*frame, vsync);
    s_Output.lpShown = frame;
    SetOnWindow(frame);
}


// Without a window manager nobody carries out SDL's full-screen request: the window stays as
// it was while SDL draws for the whole screen, its corner cut out. The program then covers the
// screen with the window itself, and puts it back when full screen ends.
void PlaceFullScreenWindow(SDL_Window* window, bool fullScreen)
{
    if (fullScreen) {
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
        if (!s_Placed.bPlaced) {
            SDL_GetWindowPosition(window, &s_Placed.windowed.x, &s_Placed.windowed.y);
            SDL_GetWindowSize(window, &s_Placed.windowed.w, &s_Placed.windowed.h);
        }
        s_Placed.bPlaced = true;
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        SDL_RaiseWindow(window);
    } else if (s_Placed.bPlaced) {
        s_Placed.bPlaced = false;
        SDL_SetWindowSize(window, s_Placed.windowed.w, s_Placed.windowed.h);
        SDL_SetWindowPosition(window, s_Placed.windowed.x, s_Placed.windowed.y);
    }
}

void ApplyFullScreen(bool fullScreen)
{
    SDL_Window* window = MainSdlWindow();
    if (!window) return;
    if (NoWindowManagerRuns() || s_Placed.bPlaced) PlaceFullScreenWindow(window, fullScreen);
    else SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_ShowCursor(fullScreen ? SDL_DISABLE : SDL_ENABLE);
}

// The hand-over of frames to the window thread. A carrier thread of our own carries the
// call there, so that the drawing thread waits only for the frame to be taken, not for the
// upload and the present (which may wait for the vertical blank).
class cHandOff {
public:
    ~cHandOff()
    {
        {
            std::lock_guard lock(m_Lock);
            m_bStop = true;
        }
        m_Changed.notify_all();
        if (m_Carrier.joinable()) m_Carrier.join();
    }

    void Hand(FramePtr frame, bool vsync)
    {
        std::unique_lock lock(m_Lock);
        if (m_bStop) return;
        if (!m_Carrier.joinable()) m_Carrier = std::thread([this] { Carry(); });
        m_Pending = std::move(frame);
        m_bPendingVSync = vsync;
        m_bPending = true;
        const std::uint64_t ticket = ++m_nHanded;
        m_Changed.notify_all();
        m_Changed.wait(lock, [&] { return m_nTaken >= ticket || m_bStop; });
    }

private:
    void Carry()
    {
        std::unique_lock lock(m_Lock);
        for (;;) {
            m_Changed.wait(lock, [&] { return m_bPending || m_bStop; });
            if (m_bStop) return;
            lock.unlock();
            const bool ran = RunOnWindowThread([this] {
                FramePtr frame;
                bool vsync;
                {
                    std::lock_guard taking(m_Lock);
                    frame = std::move(m_Pending);
                    vsync = m_bPendingVSync;
                    m_bPending = false;
                    m_nTaken = m_nHanded;
                }
                m_Changed.notify_all();
                if (frame) PresentIfChanged(frame, vsync);
            });
            lock.lock();
            if (!ran) {
                // The window thread is gone or closing: the frame is dropped, never waited for.
                m_bPending = false;
                m_nTaken = m_nHanded;
                m_Changed.notify_all();
            }
        }
    }

    std::mutex m_Lock;
    std::condition_variable m_Changed;
    FramePtr m_Pending;
    bool m_bPendingVSync = false;
    bool m_bPending = false;
    bool m_bStop = false;
    std::uint64_t m_nHanded = 0, m_nTaken = 0;
    std::thread m_Carrier;
};

cHandOff s_HandOff;
int s_nCursorCount = 0;

// 32-bit pixels are kept as they came: compared and copied as plain memory, at the speed of a
// copy, and a surface that showed them can be written again from the kept frame.
bool KeptAsItCame(D3DFORMAT format) { return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8; }

// Every frame read back shows alpha 255, whatever its fourth byte was.
constexpr std::uint32_t kOpaque = 0xFF000000u;

// unlessKept: the frame generation under which pixels the same as the last frame are not
// presented again (null: always presented).
FramePtr Present(const BYTE* pixels, int width, int height, int pitch, D3DFORMAT format, const std::uint32_t* palette,
                 const std::uint64_t* unlessKept)
{
    if (!pixels || width <= 0 || height <= 0) return nullptr;
    // A row of the drawing thread's, kept between frames.
    thread_local std::vector<std::uint32_t> row;
    FramePtr last;
    bool shown;
    std::uint64_t lastGeneration;
    {
        std::lock_guard lock(s_FrameLock);
        last = s_LastFrame;
        shown = last && last == s_OnWindow;
        lastGeneration = s_nFrameGeneration;
    }
    const std::size_t w = static_cast<std::size_t>(width);
    // 8-bit pixels through a table of the screen's colours of the palette, made once a frame.
    std::array<std::uint32_t, 256> screenColours{};
    if (format == D3DFMT_P8)
        for (int i = 0; i < 256; ++i) screenColours[i] = 0xFF000000u | (palette ? palette[i] & 0xFFFFFFu : 0);
    auto convert = [&](int y, std::uint32_t* out) {
        ConvertRowToScreenArgb(format, pixels + static_cast<std::ptrdiff_t>(y) * pitch, width, out, palette);
    };
    // Row by row against the last frame while they agree; the picture is written only from the
    // first row that differs. A 32-bit row is compared as it came, byte for byte; an 8-bit
    // frame by its indices, while the kept frame is the one made from the indices this thread
    // handed over last in the same colours; a 16-bit row converted into a row that stays in
    // the cache.
    thread_local cRawFrame raw;
    const bool sameSize = last && last->nWidth == width && last->nHeight == height;
    const bool rawKept = format == D3DFMT_P8 && sameSize && raw.Describes(last, width, height, palette);
    int y = 0;
    bool rowHeld = false;  // `row` holds row y converted
    if (rawKept) {
        while (y < height && std::memcmp(pixels + static_cast<std::ptrdiff_t>(y) * pitch, raw.indices.get() + y * w, w) == 0) ++y;
    } else if (sameSize && KeptAsItCame(format)) {
        while (y < height && std::memcmp(pixels + static_cast<std::ptrdiff_t>(y) * pitch, last->argb.data() + y * w, w * 4) == 0) ++y;
        if (y == height && unlessKept && *unlessKept == lastGeneration) return last;
    } else if (sameSize) {
        row.resize(w);
        for (; y < height; ++y) {
            convert(y, row.data());
            if (std::memcmp(row.data(), last->argb.data() + y * w, w * 4) != 0) {
                rowHeld = true;
                break;
            }
        }
    }
    const int firstChanged = y;
    // An 8-bit frame's indices as they are kept, unless the kept ones are the same: the rows
    // converted are copied by the conversion, where they are at hand, the others here.
    IndicesPtr indices;
    if (format == D3DFMT_P8 && !(rawKept && firstChanged == height))
        indices = std::make_shared_for_overwrite<BYTE[]>(w * static_cast<std::size_t>(height));
    int copied = 0;  // rows of `indices` written
    auto copyIndices = [&](int to) {
        for (; copied < to; ++copied) std::memcpy(indices.get() + copied * w, pixels + static_cast<std::ptrdiff_t>(copied) * pitch, w);
    };
    FramePtr frame;
    if (sameSize && y == height) {
        frame = std::move(last);
    } else {
        // A frame the same as the one kept before takes no fresh memory: a new one takes the
        // memory a replaced frame gave back.
        std::vector<std::uint32_t> picture = TakeSparePixels();
        if (picture.capacity() < w * static_cast<std::size_t>(height)) {
            picture = {};
            picture.reserve(w * static_cast<std::size_t>(height));
            PrefaultForWriting(picture.data(), picture.capacity() * sizeof(std::uint32_t));
        }
        if (KeptAsItCame(format)) {
            // The picture grows by the rows copied into it: a fresh block is not zeroed first.
            picture.clear();
            auto append = [&picture](const void* from, std::size_t count) {
                const auto* first = static_cast<const std::uint32_t*>(from);
                picture.insert(picture.end(), first, first + count);
            };
            if (y > 0) append(last->argb.data(), y * w);
            const BYTE* from = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
            if (pitch == width * 4) {
                append(from, (height - y) * w);
            } else {
                for (; y < height; ++y, from += pitch) append(from, w);
            }
        } else {
            picture.resize(w * static_cast<std::size_t>(height));
            if (y > 0) std::copy_n(last->argb.data(), y * w, picture.data());
            if (rowHeld) {
                std::copy_n(row.data(), w, picture.data() + y * w);
                ++y;
            }
            if (format == D3DFMT_P8 && y < height) {
                copyIndices(y);
                ConvertRowsThroughTable(pixels + static_cast<std::ptrdiff_t>(y) * pitch, pitch, width, height - y,
                                        screenColours.data(), picture.data() + y * w, indices.get() + y * w);
                copied = height;
            } else
                for (; y < height; ++y) convert(y, picture.data() + y * w);
        }
        auto made = std::make_shared<cRecycledFrame>();
        made->frame.nWidth = width;
        made->frame.nHeight = height;
        made->frame.argb.swap(picture);
        frame = FramePtr(made, &made->frame);
        shown = false;
    }
    last.reset();
    cIndexedFrame indexed;
    if (format == D3DFMT_P8) {
        if (indices) {
            copyIndices(height);
            raw.Take(frame, width, height, std::move(indices), palette);
        } else {
            raw.made = frame;
        }
        indexed.nWidth = width;
        indexed.nHeight = height;
        indexed.indices = raw.indices;
        indexed.shown = Colours(palette);
    }
    bool vsync;
    FramePtr replaced;
    {
        std::lock_guard lock(s_FrameLock);
        replaced = std::exchange(s_LastFrame, frame);
        s_LastIndexed = std::move(indexed);
        ++s_nFrameGeneration;
        // Under a virtual clock nothing waits on wall time, the display's vertical blank included.
        vsync = s_bVSync && !ClockIsVirtual();
    }
    // Held nowhere else, the replaced frame gives its memory back now; else its last holder does.
    replaced.reset();
    // Headless: the kept frame is all there is (the dummy driver's window shows nothing).
    if (!MainSdlWindow() || IsHeadless()) return frame;
    // On show already: the window thread would find nothing to do.
    if (shown) return frame;
    if (IsWindowThread()) {
        PresentIfChanged(frame, vsync);
        return frame;
    }
    s_HandOff.Hand(frame, vsync);
    return frame;
}

std::atomic<void (*)()> s_FirstFrameHook{nullptr};

// After a frame was handed over or kept.
FramePtr RunFirstFrameHook(FramePtr frame)
{
    if (frame && s_FirstFrameHook.load(std::memory_order_relaxed))
        if (void (*hook)() = s_FirstFrameHook.exchange(nullptr)) hook();
    return frame;
}

}  // namespace

FramePtr PresentFrame(const BYTE* pixels, int width, int height, int pitch, D3DFORMAT format, const std::uint32_t* palette)
{
    return RunFirstFrameHook(Present(pixels, width, height, pitch, format, palette, nullptr));
}

FramePtr PresentFrameUnlessKept(const BYTE* pixels, int width, int height, int pitch, D3DFORMAT format,
                                std::uint64_t generation)
{
    return RunFirstFrameHook(Present(pixels, width, height, pitch, format, nullptr, &generation));
}

void SetFirstFrameHook(void (*hook)()) { s_FirstFrameHook.store(hook); }

}  // namespace plat

int ShowCursor(BOOL bShow)
{
    int count;
    {
        std::lock_guard lock(plat::s_FrameLock);
        count = plat::s_nCursorCount += bShow ? 1 : -1;
    }
    if (plat::MainSdlWindow())
        plat::RunOnWindowThread([count] { SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE); });
    return count;
}

namespace plat {

void SetPresentVSync(bool vsync)
{
    std::lock_guard lock(s_FrameLock);
    s_bVSync = vsync;
}

void SetPresentFullScreen(bool fullScreen)
{
    {
        std::lock_guard lock(s_FrameLock);
        if (s_bFullScreen == fullScreen) return;
        s_bFullScreen = fullScreen;
    }
    if (MainSdlWindow()) RunOnWindowThread([fullScreen] { ApplyFullScreen(fullScreen); });
}

bool IsPresentFullScreen()
{
    std::lock_guard lock(s_FrameLock);
    return s_bFullScreen;
}

namespace {

// Under s_FrameLock: the kept 8-bit frame converted again when the display palette's colours
// changed since it was made.
void TakePendingColours()
{
    cIndexedFrame& indexed = s_LastIndexed;
    if (!indexed.bPending) return;
    indexed.bPending = false;
    indexed.shown = indexed.pending;
    auto made = std::make_shared<cFrame>();
    made->nWidth = indexed.nWidth;
    made->nHeight = indexed.nHeight;
    made->argb.resize(static_cast<std::size_t>(indexed.nWidth) * indexed.nHeight);
    for (int y = 0; y < made->nHeight; ++y)
        ConvertRowToScreenArgb(D3DFMT_P8, indexed.indices.get() + static_cast<std::size_t>(y) * made->nWidth, made->nWidth,
                               made->argb.data() + static_cast<std::size_t>(y) * made->nWidth, indexed.shown.data());
    s_LastFrame = std::move(made);
}

FramePtr LastFramePtr()
{
    std::lock_guard lock(s_FrameLock);
    TakePendingColours();
    s_bColoursNoticed = false;
    return s_LastFrame;
}

}  // namespace

cFrame LastFrame()
{
    FramePtr kept = LastFramePtr();
    if (!kept) return {};
    cFrame frame{kept->nWidth, kept->nHeight, std::vector<std::uint32_t>(kept->argb.size())};
    std::transform(kept->argb.begin(), kept->argb.end(), frame.argb.begin(), [](std::uint32_t p) { return p | kOpaque; });
    return frame;
}

void ShowLastFrameAgain()
{
    FramePtr frame = LastFramePtr();
    if (!frame || !MainSdlWindow()) return;
    bool vsync;
    {
        std::lock_guard lock(s_FrameLock);
        vsync = s_bVSync;
    }
    // Shown even when it is the frame on show: the window's contents were lost.
    RunOnWindowThread([&frame, vsync] { UploadAndPresent(*frame, vsync); });
}

void RepaletteLastFrame(const std::uint32_t* palette)
{
    if (!palette) return;
    {
        std::lock_guard lock(s_FrameLock);
        cIndexedFrame& indexed = s_LastIndexed;
        if (!indexed.indices) return;
        const std::array<std::uint32_t, 256> colours = Colours(palette);
        if (colours == (indexed.bPending ? indexed.pending : indexed.shown)) return;
        indexed.bPending = colours != indexed.shown;
        indexed.pending = colours;
        ++s_nFrameGeneration;
        if (s_bColoursNoticed) return;
        s_bColoursNoticed = true;
    }
    // Wakes the window thread, whose open dialog then draws over the new colours.
    if (HWND main = MainWindowHandle()) PostMessageA(main, WM_NULL, 0, 0);
}

std::uint64_t LastFrameGeneration()
{
    std::lock_guard lock(s_FrameLock);
    return s_nFrameGeneration;
}

void PresentOverFrame(const cFrame& frame)
{
    if (!MainSdlWindow() || IsHeadless() || !IsWindowThread()) return;
    bool vsync;
    {
        std::lock_guard lock(s_FrameLock);
        vsync = s_bVSync && !ClockIsVirtual();
    }
    UploadAndPresent(frame, vsync);
    s_Output.lpShown.reset();
    SetOnWindow(nullptr);
}

bool SaveLastFrameAsPng(const char* path)
{
    FramePtr kept = LastFramePtr();
    if (!kept || kept->argb.empty()) return false;
    return WritePngFile(path, kept->nWidth, kept->nHeight, kept->argb.data());
}

std::uint64_t HashLastFrame()
{
    FramePtr kept = LastFramePtr();
    if (!kept || kept->argb.empty()) return 0;
    const cFrame& frame = *kept;
    std::uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (v >> (8 * i)) & 0xFF;
            hash *= 0x100000001b3ull;
        }
    };
    mix(static_cast<std::uint32_t>(frame.nWidth));
    mix(static_cast<std::uint32_t>(frame.nHeight));
    for (std::uint32_t p : frame.argb) mix(p | kOpaque);
    return hash;
}

void ResetPresenter()
{
    {
        std::lock_guard lock(s_FrameLock);
        s_LastFrame.reset();
        s_OnWindow.reset();
        s_LastIndexed = cIndexedFrame{};
        ++s_nFrameGeneration;
        s_bFullScreen = false;
    }
    RunOnWindowThread([] { ForgetOutput(); });
}

}  // namespace plat
