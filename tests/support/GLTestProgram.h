#pragma once

#include <GLES2/gl2.h>

namespace testsupport {

// A linked GLSL program of the two sources on the current context, with attribute 0 bound to
// "position"; compile and link failures fail the calling test.
GLuint linkPositionProgram(const char* vertexSource, const char* fragmentSource);

// Positions passed through as they are, every fragment orange (255, 128, 0).
constexpr const char* kFlatVertexShader = "attribute vec2 position;\n"
                                          "void main() { gl_Position = vec4(position, 0.0, 1.0); }\n";
constexpr const char* kFlatFragmentShader = "precision mediump float;\n"
                                            "void main() { gl_FragColor = vec4(1.0, 0.5, 0.0, 1.0); }\n";

} // namespace testsupport
