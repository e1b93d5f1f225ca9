// The peer of the start-up benchmark: a bare SDL2 program that opens a 640 x 480 window,
// uploads one frame into a streaming texture and presents it, as the game's window thread
// does, then writes the file named by its argument (its "first frame": the CPU time of the
// process to the present, in microseconds, as the game's harness reports its own) and ends. Built twice:
// with SDL2 alone (bench_peer_bare_window), and with the shared libraries the game loads beside
// SDL2 and the C++ runtime (bench_peer_bare_window_libraries: FreeType, with libpng, zlib and
// brotli, and the Ogg decoder, with libvorbis and libogg), which its start maps and relocates as
// the game's does: the like-for-like anchor of the game's start.
#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <vector>

#ifdef QB_PEER_GAME_LIBRARIES
#include <ft2build.h>
#include FT_FREETYPE_H
#include <vorbis/vorbisfile.h>

// One function of each named, so that the linker records them as needed; none is called.
const void* volatile g_GameLibraries[] = {reinterpret_cast<const void*>(&FT_Init_FreeType),
                                          reinterpret_cast<const void*>(&ov_open_callbacks)};
#endif

int main(int argc, char** argv)
{
    if (argc < 2 || SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480) : nullptr;
    if (!texture) return 1;
    std::vector<Uint32> frame(640 * 480, 0xFF204060u);
    SDL_UpdateTexture(texture, nullptr, frame.data(), 640 * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    const std::clock_t cpu = std::clock();
    if (std::FILE* done = std::fopen(argv[1], "w")) {
        std::fprintf(done, "%.0f\n", static_cast<double>(cpu) * 1e6 / CLOCKS_PER_SEC);
        std::fclose(done);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
