/*
 * Fills the pointer set by name through eglGetProcAddress, expanding the entry lists into one load
 * call each.
 */
#include "lumora/video/opengles/GLFunctionPointerSet.h"

#include <EGL/egl.h>

namespace lumora {
namespace video {
namespace detail {

namespace {

template <typename Pointer> bool load(Pointer& entry, const char* name) {
    // Overwrites the entry even on failure, so a reload leaves no stale pointer.
    entry = reinterpret_cast<Pointer>(eglGetProcAddress(name));
    return entry != nullptr;
}

} // namespace

bool loadProgrammableGLFunctions(CProgrammableGLFunctionPointerSet& set) {
    bool all = true;
// load stands before && so that later entries are still loaded after one is missing.
#define LUMORA_LOAD_GL_ENTRY(type, name) all = load(set.name, "gl" #name) && all;
    LUMORA_PROGRAMMABLE_GL_ENTRY_POINTS(LUMORA_LOAD_GL_ENTRY)
    LUMORA_GLSL_GL_ENTRY_POINTS(LUMORA_LOAD_GL_ENTRY)
#undef LUMORA_LOAD_GL_ENTRY
#define LUMORA_LOAD_OPTIONAL_GL_ENTRY(type, name) load(set.name, "gl" #name);
    LUMORA_OPTIONAL_GL_ENTRY_POINTS(LUMORA_LOAD_OPTIONAL_GL_ENTRY)
#undef LUMORA_LOAD_OPTIONAL_GL_ENTRY
    return all;
}

} // namespace detail
} // namespace video
} // namespace lumora
