// The peer of the idle measure (bench/idle_cpu.sh): a bare SDL2 program idling as the game's
// title does, with the same window (640 x 480) and the same sound device (float, stereo,
// 48 kHz asked, periods of 1,024 frames, silence), at 60 frames a second: each frame it reads
// the events, uploads a 640 x 480 picture into a streaming texture and presents it, then
// sleeps until the next frame is due. It runs until it is asked to close (SIGINT, SIGTERM or
// the window's close).
#include <SDL.h>

#include <cstring>
#include <vector>

namespace {

void Silence(void*, Uint8* stream, int bytes) { std::memset(stream, 0, static_cast<std::size_t>(bytes)); }

}  // namespace

int main(int, char**)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480) : nullptr;
    if (!texture) return 1;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Silence;
    const SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audio != 0) SDL_PauseAudioDevice(audio, 0);

    std::vector<Uint32> frame(640 * 480, 0xFF204060u);
    const Uint64 start = SDL_GetPerformanceCounter(), ticksPerSecond = SDL_GetPerformanceFrequency();
    for (Uint64 n = 1;; ++n) {
        SDL_Event event;
        bool quit = false;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) quit = true;
        if (quit) break;
        SDL_UpdateTexture(texture, nullptr, frame.data(), 640 * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        // Sleep until frame n is due, 1/60 s after frame n - 1, counted from the start.
        const Uint64 due = start + n * ticksPerSecond / 60, now = SDL_GetPerformanceCounter();
        if (due > now) SDL_Delay(static_cast<Uint32>((due - now) * 1000 / ticksPerSecond));
    }
    if (audio != 0) SDL_CloseAudioDevice(audio);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
