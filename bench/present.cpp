// The present of a finished 640 × 480 frame, headless (`PresentFrame` keeps it as the last
// frame: the compare with the frame before, then a 32-bit frame copied as it came and the
// others converted to the screen's ARGB), in each format the devices hand over, beside a `memcpy` of a 32-bit frame, the physical limit, in
// the same run: one frame copied again and again, and two copied by turns as a present moves
// two. Each changed case hands over two frames by turns, so that every present meets
// a frame unlike the one before it; the unchanged case hands over one frame again and again.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>
#include "platform/video/presenter.h"

namespace {

constexpr int kW = 640, kH = 480;

// A picture of `bytes` bytes a pixel whose every row differs from the other picture's.
std::vector<BYTE> Picture(int bytes, unsigned seed)
{
    std::vector<BYTE> pixels(static_cast<std::size_t>(kW) * kH * bytes);
    std::uint32_t state = seed;
    for (BYTE& b : pixels) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<BYTE>(state >> 24);
    }
    return pixels;
}

const std::uint32_t* Palette()
{
    static const std::array<std::uint32_t, 256> palette = [] {
        std::array<std::uint32_t, 256> p{};
        for (std::uint32_t i = 0; i < 256; ++i) p[i] = (i * 0x010305u) & 0xFFFFFFu;
        return p;
    }();
    return palette.data();
}

void PresentByTurns(benchmark::State& state, D3DFORMAT format, int bytes, bool changed)
{
    const std::vector<BYTE> frames[2] = {Picture(bytes, 1), Picture(bytes, 2)};
    const std::uint32_t* palette = format == D3DFMT_P8 ? Palette() : nullptr;
    int turn = 0;
    for (auto _ : state) {
        plat::PresentFrame(frames[turn].data(), kW, kH, kW * bytes, format, palette);
        if (changed) turn ^= 1;
    }
    plat::ResetPresenter();
}

void Present_X8R8G8B8(benchmark::State& state) { PresentByTurns(state, D3DFMT_X8R8G8B8, 4, true); }
void Present_R5G6B5(benchmark::State& state) { PresentByTurns(state, D3DFMT_R5G6B5, 2, true); }
void Present_P8(benchmark::State& state) { PresentByTurns(state, D3DFMT_P8, 1, true); }
void Present_X8R8G8B8_Unchanged(benchmark::State& state) { PresentByTurns(state, D3DFMT_X8R8G8B8, 4, false); }

void Memcpy_640x480x4(benchmark::State& state)
{
    const std::vector<BYTE> from = Picture(4, 1);
    std::vector<BYTE> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// Two frames copied by turns into two buffers: the present's own traffic (two frames handed
// over, the screen's picture written), which no longer stays in the cache as one pair does.
void Memcpy_640x480x4_TwoFrames(benchmark::State& state)
{
    const std::vector<BYTE> from[2] = {Picture(4, 1), Picture(4, 2)};
    std::vector<BYTE> to[2] = {std::vector<BYTE>(from[0].size()), std::vector<BYTE>(from[1].size())};
    int turn = 0;
    for (auto _ : state) {
        std::memcpy(to[turn].data(), from[turn].data(), from[turn].size());
        benchmark::DoNotOptimize(to[turn].data());
        benchmark::ClobberMemory();
        turn ^= 1;
    }
}

BENCHMARK(Present_X8R8G8B8)->Unit(benchmark::kMicrosecond);
BENCHMARK(Present_R5G6B5)->Unit(benchmark::kMicrosecond);
BENCHMARK(Present_P8)->Unit(benchmark::kMicrosecond);
BENCHMARK(Present_X8R8G8B8_Unchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(Memcpy_640x480x4)->Unit(benchmark::kMicrosecond);
BENCHMARK(Memcpy_640x480x4_TwoFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
