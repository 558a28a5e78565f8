// A surface made through SDL, loaded as the platform loads it, and never freed: LeakSanitizer must
// report it under the project's suppressions (scripts/sanitize.sh).
#include "platform/dynamic/SdlFunctions.h"

#include <cstdint>

namespace {

constexpr int kSide = 2;
constexpr int kBitsPerPixel = 32;
uint32_t pixels[kSide * kSide];

// Out of line, so that no register of main still holds the surface when the leaks are counted.
[[gnu::noinline]] bool makeSurface(const platform::SdlFunctions& sdl) {
    return sdl.SDL_CreateRGBSurfaceWithFormatFrom(pixels, kSide, kSide, kBitsPerPixel,
                                                  kSide * sizeof(uint32_t),
                                                  SDL_PIXELFORMAT_RGBA8888) != nullptr;
}

} // namespace

int main() {
    const platform::SdlFunctions* sdl = platform::sdlFunctions();
    return sdl && makeSurface(*sdl) ? 0 : 1;
}
