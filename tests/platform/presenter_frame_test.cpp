// The kept frame is what was handed over last, whichever row of it changed: the presenter
// compares a new frame with the last one row by row and keeps the last when nothing changed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>
#include "platform/audio/ogg_player.h"
#include "platform/video/presenter.h"

namespace {

// An X8R8G8B8 back buffer of w x h with a pitch of its own, every pixel from `seed`.
struct cBackBuffer {
    int w, h, pitch;
    std::vector<BYTE> bytes;
    cBackBuffer(int width, int height, std::uint32_t seed) : w(width), h(height), pitch(width * 4 + 8), bytes(static_cast<std::size_t>(pitch) * height)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Set(x, y, seed * 2654435761u + static_cast<std::uint32_t>(y * w + x) * 40503u);
    }
    void Set(int x, int y, std::uint32_t pixel)
    {
        for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(y) * pitch + x * 4 + i] = static_cast<BYTE>(pixel >> (8 * i));
    }
    // The frame as the screen shows it: ARGB with alpha 255, top-down.
    std::vector<std::uint32_t> Expected() const
    {
        std::vector<std::uint32_t> argb;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const BYTE* p = &bytes[static_cast<std::size_t>(y) * pitch + x * 4];
                argb.push_back(0xFF000000u | static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0]);
            }
        return argb;
    }
    // The pixels byte for byte, rows one after the other.
    std::vector<std::uint32_t> Raw() const
    {
        std::vector<std::uint32_t> raw(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) std::memcpy(&raw[static_cast<std::size_t>(y) * w], &bytes[static_cast<std::size_t>(y) * pitch], w * 4u);
        return raw;
    }
    void Present() const { plat::PresentFrame(bytes.data(), w, h, pitch, D3DFMT_X8R8G8B8); }
};

TEST(PresenterFrame, TheKeptFrameIsTheLastHandedOverWhicheverRowChanged)
{
    plat::ResetPresenter();
    cBackBuffer screen(7, 5, 1);
    struct CASE {
        const char* what;
        int x, y;  // the pixel changed before the frame is handed over (-1: none)
    };
    const CASE cases[] = {
        {"the first frame", -1, -1}, {"the same again", -1, -1}, {"the first row", 3, 0},
        {"a middle row", 0, 2},      {"the last row", 6, 4},     {"the same again", -1, -1},
    };
    std::uint32_t colour = 0x123456;
    for (const CASE& c : cases) {
        if (c.x >= 0) screen.Set(c.x, c.y, colour += 0x010101);
        const std::uint64_t generation = plat::LastFrameGeneration();
        screen.Present();
        EXPECT_GT(plat::LastFrameGeneration(), generation) << c.what;
        const plat::cFrame kept = plat::LastFrame();
        EXPECT_EQ(kept.nWidth, 7) << c.what;
        EXPECT_EQ(kept.argb, screen.Expected()) << c.what;
    }
    // Another size, then back: each is kept whole.
    for (const cBackBuffer& other : {cBackBuffer(3, 9, 2), cBackBuffer(7, 5, 3)}) {
        other.Present();
        const plat::cFrame kept = plat::LastFrame();
        EXPECT_EQ(kept.nHeight, other.h);
        EXPECT_EQ(kept.argb, other.Expected());
    }
    plat::ResetPresenter();
}

// The start-up leaves what its first frame does not need (the title song's start) until that
// frame is out: the hook runs once the next frame has been taken, once only.
std::atomic<int> g_nHookRuns{0};
std::atomic<std::uint64_t> g_nGenerationAtHook{0};

TEST(PresenterFrame, TheFirstFrameHookRunsOnceTheNextFrameIsTaken)
{
    plat::ResetPresenter();
    const cBackBuffer screen(4, 3, 5);
    g_nHookRuns = 0;
    plat::SetFirstFrameHook([] {
        g_nGenerationAtHook = plat::LastFrameGeneration();
        ++g_nHookRuns;
    });
    EXPECT_EQ(g_nHookRuns.load(), 0);
    // A call that hands over no frame (no pixels, no size) leaves the hook for the next one.
    EXPECT_EQ(plat::PresentFrame(nullptr, screen.w, screen.h, screen.pitch, D3DFMT_X8R8G8B8), nullptr);
    EXPECT_EQ(plat::PresentFrame(screen.bytes.data(), 0, screen.h, screen.pitch, D3DFMT_X8R8G8B8), nullptr);
    EXPECT_EQ(plat::PresentFrameUnlessKept(screen.bytes.data(), screen.w, -1, screen.pitch, D3DFMT_X8R8G8B8,
                                           plat::LastFrameGeneration()),
              nullptr);
    EXPECT_EQ(g_nHookRuns.load(), 0) << "no frame was taken";
    const std::uint64_t before = plat::LastFrameGeneration();
    screen.Present();
    EXPECT_EQ(g_nHookRuns.load(), 1);
    EXPECT_GT(g_nGenerationAtHook.load(), before) << "the frame was kept before the hook ran";
    screen.Present();
    EXPECT_EQ(g_nHookRuns.load(), 1);

    // As the start-up uses it: songs held until the first frame is out.
    plat::HoldSongStarts();
    plat::SetFirstFrameHook(plat::ReleaseSongStarts);
    EXPECT_TRUE(plat::SongStartsHeld());
    screen.Present();
    EXPECT_FALSE(plat::SongStartsHeld());
    plat::ResetPresenter();
}

// The pixels of a replaced frame are used again for a later one: every read of it on other
// threads (the hash, a copy for a dialog) must be over before they are written. A reader sees
// one whole frame or the other, and the thread sanitizer's build sees the order of the two.
// Frames of a real width are compared and converted a run of pixels at a time: a change in
// any pixel of a row, past the first runs too, shows, while a 32-bit frame whose only change
// is in the alpha byte that the screen does not show shows as it was.
TEST(PresenterFrame, AWideFrameShowsEveryPixelThatChangedAndNoAlphaByte)
{
    plat::ResetPresenter();
    cBackBuffer screen(200, 6, 4);
    struct CASE {
        const char* what;
        int x, y;
        std::uint32_t pixel;
        bool alphaOnly;  // the pixel's alpha byte flipped instead
    };
    const CASE cases[] = {
        {"the first frame", -1, -1, 0, false},
        {"past the first run of the first row", 130, 0, 0x00ABCDEF, false},
        {"the last pixel", 199, 5, 0x00102030, false},
        {"the alpha byte alone", 77, 3, 0, true},
    };
    for (const CASE& c : cases) {
        if (c.alphaOnly) {
            const std::vector<std::uint32_t> before = plat::LastFrame().argb;
            screen.bytes[static_cast<std::size_t>(c.y) * screen.pitch + c.x * 4 + 3] ^= 0xFF;
            screen.Present();
            EXPECT_EQ(plat::LastFrame().argb, before) << c.what;
            EXPECT_EQ(plat::LastFrame().argb, screen.Expected()) << c.what;
            continue;
        }
        if (c.x >= 0) screen.Set(c.x, c.y, c.pixel);
        screen.Present();
        EXPECT_EQ(plat::LastFrame().argb, screen.Expected()) << c.what;
    }
    plat::ResetPresenter();
}

// A 32-bit frame is kept byte for byte, its fourth byte too, so that a surface that showed it
// can take its pixels back from it; every reader of the last frame (a copy, the hash) sees
// alpha 255 all the same. Handed over again unchanged under the generation it was kept at, it
// is neither handed over nor counted.
TEST(PresenterFrame, AThirtyTwoBitFrameIsKeptByteForByteAndReadOpaque)
{
    plat::ResetPresenter();
    cBackBuffer opaque(90, 3, 6);
    for (int y = 0; y < opaque.h; ++y)
        for (int x = 0; x < opaque.w; ++x) opaque.bytes[static_cast<std::size_t>(y) * opaque.pitch + x * 4 + 3] = 0xFF;
    opaque.Present();
    const std::uint64_t opaqueHash = plat::HashLastFrame();
    struct CASE {
        const char* what;
        int fourth;  // the fourth byte of every pixel (-1: as the seed made it)
    } cases[] = {{"fourth bytes of every value", -1}, {"fourth bytes 0", 0}, {"fourth bytes 0xFF", 0xFF}, {"fourth bytes 0x80", 0x80}};
    for (const CASE& c : cases) {
        cBackBuffer screen = opaque;
        for (int y = 0; y < screen.h; ++y)
            for (int x = 0; x < screen.w; ++x) {
                BYTE& fourth = screen.bytes[static_cast<std::size_t>(y) * screen.pitch + x * 4 + 3];
                fourth = c.fourth >= 0 ? static_cast<BYTE>(c.fourth) : static_cast<BYTE>(x * 7 + y);
            }
        const std::shared_ptr<const plat::cFrame> kept =
            plat::PresentFrame(screen.bytes.data(), screen.w, screen.h, screen.pitch, D3DFMT_X8R8G8B8);
        ASSERT_TRUE(kept) << c.what;
        EXPECT_EQ(kept->argb, screen.Raw()) << c.what;
        EXPECT_EQ(plat::LastFrame().argb, opaque.Expected()) << c.what;
        EXPECT_EQ(plat::HashLastFrame(), opaqueHash) << c.what;

        const std::uint64_t generation = plat::LastFrameGeneration();
        EXPECT_EQ(plat::PresentFrameUnlessKept(screen.bytes.data(), screen.w, screen.h, screen.pitch, D3DFMT_X8R8G8B8, generation),
                  kept) << c.what;
        EXPECT_EQ(plat::LastFrameGeneration(), generation) << c.what << ": the same pixels again";
        plat::PresentFrameUnlessKept(screen.bytes.data(), screen.w, screen.h, screen.pitch, D3DFMT_X8R8G8B8, generation - 1);
        EXPECT_GT(plat::LastFrameGeneration(), generation) << c.what << ": another frame was counted since";
    }
    plat::ResetPresenter();
}

TEST(PresenterFrame, ReadersOfAReplacedFrameAreDoneBeforeItsPixelsAreWrittenAgain)
{
    plat::ResetPresenter();
    const cBackBuffer frames[] = {cBackBuffer(64, 48, 4), cBackBuffer(64, 48, 5)};
    const std::vector<std::uint32_t> expected[] = {frames[0].Expected(), frames[1].Expected()};
    frames[0].Present();
    constexpr int kReads = 200;
    std::atomic<int> hashes{0}, copies{0}, torn{0};
    std::atomic<bool> done{false};
    std::thread hasher([&] {
        for (; !done.load(); ++hashes) EXPECT_NE(plat::HashLastFrame(), 0u);
    });
    std::thread copier([&] {
        for (; !done.load(); ++copies) {
            const plat::cFrame kept = plat::LastFrame();
            if (kept.argb != expected[0] && kept.argb != expected[1]) ++torn;
        }
    });
    // Frames alternate until both readers have read many of them (bounded, in case one stalls).
    for (int i = 1; i < 1000000 && (hashes.load() < kReads || copies.load() < kReads); ++i) frames[i % 2].Present();
    done.store(true);
    hasher.join();
    copier.join();
    EXPECT_GE(hashes.load(), kReads);
    EXPECT_GE(copies.load(), kReads);
    EXPECT_EQ(torn.load(), 0) << "a reader saw pixels of two frames";
    plat::ResetPresenter();
}

}  // namespace

namespace {

// An 8-bit frame keeps its indices, so new display colours show in it; colours that are the
// ones it shows already change nothing, and a swap in and back leaves it as it was.
TEST(PresenterFrame, AnEightBitFrameChangesOnlyWithTheColoursItShows)
{
    plat::ResetPresenter();
    std::uint32_t shown[256], other[256], flagged[256];
    for (std::uint32_t i = 0; i < 256; ++i) {
        shown[i] = i * 0x010101u;
        other[i] = 0xFFFFFFu - i;
        flagged[i] = shown[i] | 0x01000000u;  // a byte the screen does not show
    }
    const BYTE indices[2 * 3] = {0, 1, 2, 253, 254, 255};
    plat::PresentFrame(indices, 3, 2, 3, D3DFMT_P8, shown);
    auto frameOf = [](const std::uint32_t* palette) {
        std::vector<std::uint32_t> argb;
        for (BYTE i : {0, 1, 2, 253, 254, 255}) argb.push_back(0xFF000000u | palette[i]);
        return argb;
    };
    struct CASE {
        const char* what;
        std::vector<const std::uint32_t*> palettes;  // set one after the other
        const std::uint32_t* colours;                // the frame's colours after them
        bool changed;                                // whether the frame counts a change
    } cases[] = {
        {"the same colours", {shown}, shown, false},
        {"the same colours with another unused byte", {flagged}, shown, false},
        {"other colours", {other}, other, true},
        {"back to the first", {shown}, shown, true},
        {"swapped in and back", {other, shown}, shown, true},
        {"swapped in and back, then the same again", {other, shown, shown}, shown, true},
    };
    for (const CASE& c : cases) {
        const std::uint64_t generation = plat::LastFrameGeneration();
        for (const std::uint32_t* palette : c.palettes) plat::RepaletteLastFrame(palette);
        EXPECT_EQ(plat::LastFrameGeneration() != generation, c.changed) << c.what;
        EXPECT_EQ(plat::LastFrame().argb, frameOf(c.colours)) << c.what;
    }
    plat::ResetPresenter();
}

}  // namespace

namespace {

// Frames of 16 and 8 bits are compared with the last one as they came: the kept frame is
// always the last one handed over, in the colours it was handed over with, whatever changed
// in between (a row, the format, new colours taken into the kept frame).
TEST(PresenterFrame, ANarrowFrameIsKeptInTheColoursItCameWith)
{
    plat::ResetPresenter();
    std::uint32_t grey[256], red[256];
    for (std::uint32_t i = 0; i < 256; ++i) grey[i] = i * 0x010101u, red[i] = i << 16;
    BYTE pixels[2 * 4] = {0x00, 0xF8, 0x1F, 0x00, 0xE0, 0x07, 0xFF, 0xFF};  // two rows of two 16-bit pixels, or 4 indices
    struct CASE {
        const char* what;
        D3DFORMAT format;
        const std::uint32_t* palette;
        int changedByte;                       // a byte of the pixels changed first (-1: none)
        const std::uint32_t* repaletteAfter;   // colours taken into the kept frame afterwards (null: none)
    } cases[] = {
        {"16 bits", D3DFMT_R5G6B5, nullptr, -1, nullptr},
        {"the same again", D3DFMT_R5G6B5, nullptr, -1, nullptr},
        {"the second row changed", D3DFMT_R5G6B5, nullptr, 5, nullptr},
        {"the same bytes as X1R5G5B5", D3DFMT_X1R5G5B5, nullptr, -1, nullptr},
        {"the same bytes as indices", D3DFMT_P8, grey, -1, red},
        {"the same indices after the frame took other colours", D3DFMT_P8, grey, -1, nullptr},
        {"the same indices in other colours", D3DFMT_P8, red, -1, nullptr},
        {"the first row changed", D3DFMT_P8, red, 0, nullptr},
    };
    for (const CASE& c : cases) {
        if (c.changedByte >= 0) pixels[c.changedByte] ^= 0x5A;
        const bool indexed = c.format == D3DFMT_P8;
        const int width = indexed ? 4 : 2;
        plat::PresentFrame(pixels, width, 2, 4, c.format, c.palette);
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(width) * 2);
        for (int y = 0; y < 2; ++y) plat::ConvertRowToScreenArgb(c.format, pixels + 4 * y, width, &expected[static_cast<std::size_t>(y) * width], c.palette);
        EXPECT_EQ(plat::LastFrame().argb, expected) << c.what;
        if (c.repaletteAfter) {
            plat::RepaletteLastFrame(c.repaletteAfter);
            EXPECT_EQ(plat::LastFrame().argb.front(), 0xFF000000u | c.repaletteAfter[pixels[0]]) << c.what;
        }
    }
    plat::ResetPresenter();
}

// Wide 16-bit and 8-bit frames, changed in their last row, past the first runs of pixels.
TEST(PresenterFrame, AWideNarrowFrameShowsItsLastRowChanged)
{
    plat::ResetPresenter();
    std::uint32_t palette[256];
    for (std::uint32_t i = 0; i < 256; ++i) palette[i] = (i * 0x9E3779B9u) | 0x01000000u;  // a byte the screen does not show
    for (D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_P8}) {
        const int width = 200, height = 4, bytes = format == D3DFMT_P8 ? 1 : 2, pitch = width * bytes + 6;
        std::vector<BYTE> pixels(static_cast<std::size_t>(pitch) * height);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>(i * 13 + i / 200);
        for (int round = 0; round < 2; ++round) {
            if (round == 1) pixels[static_cast<std::size_t>(pitch) * (height - 1) + (width - 1) * bytes] ^= 0x5A;
            plat::PresentFrame(pixels.data(), width, height, pitch, format, palette);
            std::vector<std::uint32_t> expected;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const BYTE* p = &pixels[static_cast<std::size_t>(y) * pitch + x * bytes];
                    const std::uint32_t raw = bytes == 1 ? p[0] : static_cast<std::uint32_t>(p[0] | p[1] << 8);
                    expected.push_back(bytes == 1 ? 0xFF000000u | (palette[raw] & 0xFFFFFF)
                                                  : 0xFF000000u | plat::UnpackToArgb(format, raw));
                }
            EXPECT_EQ(plat::LastFrame().argb, expected) << "format " << format << " round " << round;
        }
    }
    plat::ResetPresenter();
}

}  // namespace
