/*
 * Picks the framebuffer entry points that fit a context's API and reads finished pixels back. One
 * table holds the core functions linked in, the other the OES ones looked up by name through EGL.
 * The helpers in glcalls act on whatever is bound in the calling thread's current context, so that
 * context has to be made current first.
 */
#include "platform/display/GlCalls.h"

#include "platform/display/HeldPicture.h"

#include <EGL/egl.h>

namespace platform {
namespace {

template <class Function> Function extension(const char* name) {
    return reinterpret_cast<Function>(eglGetProcAddress(name));
}

// The entries are positional: they must keep the order of GlCallTable's fields.
GlCallTable coreTable() {
    return GlCallTable{
        glGenFramebuffers,        glDeleteFramebuffers,         glBindFramebuffer,
        glCheckFramebufferStatus, glFramebufferRenderbuffer,    glGetFramebufferAttachmentParameteriv,
        glGenRenderbuffers,       glDeleteRenderbuffers,        glBindRenderbuffer,
        glRenderbufferStorage,    glGetRenderbufferParameteriv, glRenderbufferStorageMultisample,
        glBlitFramebuffer,        glInvalidateFramebuffer};
}

// The OES functions are stored under the core pointer types, so one table type serves both APIs.
// The three nulls at the end are the multisample, blit and invalidate entries, which callers on
// ES1 must not call.
GlCallTable oesTable() {
    return GlCallTable{
        extension<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffersOES"),
        extension<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffersOES"),
        extension<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebufferOES"),
        extension<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatusOES"),
        extension<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbufferOES"),
        extension<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC>("glGetFramebufferAttachmentParameterivOES"),
        extension<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffersOES"),
        extension<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffersOES"),
        extension<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbufferOES"),
        extension<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorageOES"),
        extension<PFNGLGETRENDERBUFFERPARAMETERIVPROC>("glGetRenderbufferParameterivOES"),
        nullptr,
        nullptr,
        nullptr};
}

} // namespace

// Both tables are filled on the first call, whichever API it asks for, and the reference stays
// valid from then on.
const GlCallTable& glCallTable(GlApi api) {
    static const GlCallTable core = coreTable();
    static const GlCallTable oes = oesTable();
    return api == GlApi::ES1 ? oes : core;
}

namespace glcalls {

bool renderbufferStorage(GlApi api, GLenum format, int width, int height) {
    glCallTable(api).renderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return glGetError() == GL_NO_ERROR;
}

GLint boundFramebuffer() {
    GLint name = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
    return name;
}

bool readBoundRows(int width, int height, GLenum format, std::vector<uint8_t>& pixels) {
    if (width <= 0 || height <= 0) return false;
    // Read into the caller's storage, which a caller of every frame keeps from frame to frame.
    pixels.resize(static_cast<size_t>(width) * 4 * static_cast<size_t>(height));
    // An error the frame's drawing left behind is not the read's.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Keeps rows unpadded whatever alignment was set before: at 8, a row of 3 pixels (12 bytes)
    // would take 16 and run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels.data());
    return glGetError() == GL_NO_ERROR;
}

bool readBoundFramebuffer(int width, int height, std::vector<uint8_t>& rgba) {
    if (!readBoundRows(width, height, GL_RGBA, rgba)) return false;
    // GL's first row is the bottom one.
    flipRows(width, height, rgba);
    return true;
}

} // namespace glcalls
} // namespace platform
