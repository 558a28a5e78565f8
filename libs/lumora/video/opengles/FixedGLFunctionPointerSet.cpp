/*
 * Fills the driver's function table through eglGetProcAddress. Shared entries that are not found
 * become stubs, while missing fixed-function entries stay null and make the load report failure.
 */
#include "lumora/video/opengles/FixedGLFunctionPointerSet.h"

#include <EGL/egl.h>

#include <cstring>
#include <string>

namespace lumora {
namespace video {
namespace detail {

namespace {

// Ignores its arguments and returns a zero value, or nothing for void.
template <typename Result, typename... Args> Result doNothing(Args...) {
    return Result();
}

// Just one name is looked up: BindFramebuffer becomes glBindFramebufferOES, with no second try
// under the plain name.
template <typename Result, typename... Args>
void loadOrDoNothing(Result (*&entry)(Args...), const char* name) {
    const std::string plain = std::string("gl") + name;
    void (*found)() =
        hasOESName(name) ? eglGetProcAddress((plain + "OES").c_str()) : eglGetProcAddress(plain.c_str());
    entry = found ? reinterpret_cast<Result (*)(Args...)>(found) : &doNothing<Result, Args...>;
}

template <typename Pointer> bool loadFixedEntry(Pointer& entry, const char* name) {
    entry = reinterpret_cast<Pointer>(eglGetProcAddress(name));
    return entry != nullptr;
}

} // namespace

bool hasOESName(const char* name) {
    // Matched as substrings, so BlendEquation also covers BlendEquationSeparate.
    static const char* const kOESParts[] = {"Framebuffer", "Renderbuffer", "GenerateMipmap", "BlendEquation",
                                            "BlendFuncSeparate"};
    for (const char* part : kOESParts)
        if (std::strstr(name, part)) return true;
    return false;
}

bool loadFixedGLFunctions(CFixedGLFunctionPointerSet& set) {
#define LUMORA_LOAD_SHARED_GL_ENTRY(type, name) loadOrDoNothing(set.name, #name);
    LUMORA_PROGRAMMABLE_GL_ENTRY_POINTS(LUMORA_LOAD_SHARED_GL_ENTRY)
#undef LUMORA_LOAD_SHARED_GL_ENTRY
    // OpenGL ES 1.1 has no constant blend colour.
    set.BlendColor = &doNothing<void, GLfloat, GLfloat, GLfloat, GLfloat>;
    bool all = true;
// The load stands left of the && so that it still runs after an earlier failure, and every entry
// gets its lookup.
#define LUMORA_LOAD_FIXED_GL_ENTRY(type, name) all = loadFixedEntry(set.name, "gl" #name) && all;
    LUMORA_FIXED_GL_ENTRY_POINTS(LUMORA_LOAD_FIXED_GL_ENTRY)
#undef LUMORA_LOAD_FIXED_GL_ENTRY
    return all;
}

} // namespace detail
} // namespace video
} // namespace lumora
