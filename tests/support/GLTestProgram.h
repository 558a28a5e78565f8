#pragma once

#include <GLES2/gl2.h>

namespace testsupport {

// A linked GLSL program of the two sources on the current context, with attribute 0 bound to
// "position"; compile and link failures fail the calling test.
GLuint linkPositionProgram(const char* vertexSource, const char* fragmentSource);

} // namespace testsupport
