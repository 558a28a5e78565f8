#include "platform/display/GlCalls.h"

#include <EGL/egl.h>
#include <cstring>

namespace platform::glcalls {
namespace {

constexpr GLenum kRenderbufferOES = 0x8D41;
constexpr GLenum kFramebufferBindingOES = 0x8CA6;
constexpr GLenum kRgba8OES = 0x8058;

} // namespace

bool renderbufferStorage(GlApi api, GLenum format, int width, int height) {
    if (api == GlApi::ES1) {
        using StorageFn = void (*)(GLenum, GLenum, GLsizei, GLsizei);
        auto storage = reinterpret_cast<StorageFn>(eglGetProcAddress("glRenderbufferStorageOES"));
        if (!storage) return false;
        storage(kRenderbufferOES, format == GL_RGBA8 ? kRgba8OES : format, width, height);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }
    return glGetError() == GL_NO_ERROR;
}

GLint boundFramebuffer(GlApi api) {
    GLint name = 0;
    glGetIntegerv(api == GlApi::ES1 ? kFramebufferBindingOES : GL_FRAMEBUFFER_BINDING, &name);
    return name;
}

bool readBoundFramebuffer(int width, int height, std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's first row is the bottom one.
    rgba.resize(flipped.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[row * static_cast<size_t>(y)], &flipped[row * static_cast<size_t>(height - 1 - y)],
                    row);
    return true;
}

} // namespace platform::glcalls
