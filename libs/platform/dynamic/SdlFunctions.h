/*
 * Gathers the SDL2 functions in use into one table of typed pointers, resolved from the shared
 * library at run time. The list drives everything: it declares the pointers and gives the loader
 * the names to look up. Callers take the table from sdlFunctions(), check it for null once, and
 * then call through its entries as they would call SDL itself.
 */
#pragma once

// SDL2, loaded when a window or the sound card is first asked for.
#include "platform/dynamic/FunctionTable.h"

#include <SDL2/SDL.h>

namespace platform {

// A bare name without a path, so the dynamic loader finds the library by its usual search.
constexpr char kSdlLibrary[] = "libSDL2-2.0.so.0";

// Video and sound share this list, and one name missing from the installed SDL empties the whole
// table, so a function added for windows can take the sound away too. Each name has to be a real
// exported function, since it is also the string looked up: SDL_UpperBlitScaled stands here
// because SDL_BlitScaled is just a macro for it.
#define PLATFORM_SDL_FUNCTIONS(X)                                                                            \
    X(SDL_SetHint)                                                                                           \
    X(SDL_InitSubSystem)                                                                                     \
    X(SDL_QuitSubSystem)                                                                                     \
    X(SDL_GetError)                                                                                          \
    X(SDL_OpenAudioDevice)                                                                                   \
    X(SDL_PauseAudioDevice)                                                                                  \
    X(SDL_CloseAudioDevice)                                                                                  \
    X(SDL_GetNumVideoDisplays)                                                                               \
    X(SDL_GetCurrentDisplayMode)                                                                             \
    X(SDL_GetNumDisplayModes)                                                                                \
    X(SDL_GetDisplayMode)                                                                                    \
    X(SDL_CreateWindow)                                                                                      \
    X(SDL_ShowWindow)                                                                                        \
    X(SDL_SetWindowSize)                                                                                     \
    X(SDL_GetWindowSize)                                                                                     \
    X(SDL_GetWindowID)                                                                                       \
    X(SDL_DestroyWindow)                                                                                     \
    X(SDL_PollEvent)                                                                                         \
    X(SDL_GL_SetAttribute)                                                                                   \
    X(SDL_GL_CreateContext)                                                                                  \
    X(SDL_GL_DeleteContext)                                                                                  \
    X(SDL_GL_MakeCurrent)                                                                                    \
    X(SDL_GL_GetCurrentContext)                                                                              \
    X(SDL_TLSCleanup)                                                                                        \
    X(SDL_GL_GetDrawableSize)                                                                                \
    X(SDL_GL_SwapWindow)                                                                                     \
    X(SDL_GetWindowSurface)                                                                                  \
    X(SDL_UpdateWindowSurface)                                                                               \
    X(SDL_CreateRGBSurfaceWithFormatFrom)                                                                    \
    X(SDL_FreeSurface)                                                                                       \
    X(SDL_UpperBlitScaled)                                                                                   \
    X(SDL_SoftStretchLinear)

struct SdlFunctions {
    // Each entry bears the name of the global function and takes its type from the SDL header, so
    // arguments are checked as in a direct call. The struct holds nothing but pointers, which
    // keeps it trivially destructible, as loadFunctionTable() demands: statics destroyed at exit
    // can still call through it.
    PLATFORM_FUNCTION_TABLE(PLATFORM_SDL_FUNCTIONS)
};

// The library, loaded once; null (logged) where it cannot be loaded.
const SdlFunctions* sdlFunctions();

} // namespace platform
