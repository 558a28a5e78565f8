#pragma once

// The GL entry points whose names differ between OpenGL ES 1.1 (the OES framebuffer extension) and
// OpenGL ES 2.0/3.x (the core), gathered in one table per kind of context. Their enumerants are the same
// in both, so callers pass the core names.
#include "platform/display/Display.h"

#include <GLES3/gl3.h>

namespace platform {

struct GlCallTable {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC getFramebufferAttachmentParameteriv;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLGETRENDERBUFFERPARAMETERIVPROC getRenderbufferParameteriv;
    // OpenGL ES 3.x only; null on 1.1, which has no multisampled storage, resolve or discard.
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC renderbufferStorageMultisample;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;
    PFNGLINVALIDATEFRAMEBUFFERPROC invalidateFramebuffer;
};

// The table for contexts of this API; the same for every context of it.
const GlCallTable& glCallTable(GlApi api);

namespace glcalls {

bool renderbufferStorage(GlApi api, GLenum format, int width, int height);
GLint boundFramebuffer();
// The bound framebuffer's pixels in `format` (GL_RGBA, or GL_BGRA_EXT), bottom row first as GL keeps
// them.
bool readBoundRows(int width, int height, GLenum format, std::vector<uint8_t>& pixels);
// Its RGBA pixels, top row first.
bool readBoundFramebuffer(int width, int height, std::vector<uint8_t>& rgba);

} // namespace glcalls
} // namespace platform
