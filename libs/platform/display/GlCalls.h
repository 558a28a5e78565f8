#pragma once

// The few GL entry points the display needs that differ between OpenGL ES 1.1 (OES extension) and
// 2.0/3.x contexts.
#include "platform/display/Display.h"

#include <GLES3/gl3.h>

namespace platform::glcalls {

bool renderbufferStorage(GlApi api, GLenum format, int width, int height);
GLint boundFramebuffer(GlApi api);
bool readBoundFramebuffer(int width, int height, std::vector<uint8_t>& rgba);

} // namespace platform::glcalls
