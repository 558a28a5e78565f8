#pragma once

#include "lumora/core/Printer.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

namespace lumora {
namespace video {

// What the programmable drivers learn about GLSL at start-up: the language version and the vertex
// attribute limit.
class CGLSLShaderHandler {
public:
    static constexpr uint32_t kMinimumGLVersion = 200;
    static constexpr uint32_t kMinimumGLSLVersion = 100;

    uint32_t getGLSLVersion() const { return glslVersion_; }
    uint32_t getMaxVertexAttributes() const { return maxVertexAttributes_; }

protected:
    // Fails for a context below 2.0 or a GLSL version below 1.0; logs the version and the binary
    // shader formats.
    template <class Set> bool queryGLSLInformation(const Set& gl, uint32_t glVersion);
    template <class Set> void queryMaxVertexAttributes(const Set& gl) {
        GLint count = 0;
        gl.GetIntegerv(GL_MAX_VERTEX_ATTRIBS, &count);
        maxVertexAttributes_ = static_cast<uint32_t>(count > 0 ? count : 0);
    }

private:
    uint32_t glslVersion_ = 0;
    uint32_t maxVertexAttributes_ = 0;
};

uint32_t parseGLSLVersion(const char* text, const char** fromDigit);

template <class Set> bool CGLSLShaderHandler::queryGLSLInformation(const Set& gl, uint32_t glVersion) {
    if (glVersion < kMinimumGLVersion) return false;
    const char* digits = "";
    glslVersion_ =
        parseGLSLVersion(reinterpret_cast<const char*>(gl.GetString(GL_SHADING_LANGUAGE_VERSION)), &digits);
    if (glslVersion_ < kMinimumGLSLVersion) return false;
    os::Printer::logf(ELL_INFORMATION, "    GLSL|ES version: %s", digits);
    GLint formats = 0;
    gl.GetIntegerv(GL_NUM_SHADER_BINARY_FORMATS, &formats);
    os::Printer::logf(ELL_INFORMATION, "    GLSL|ES number of binary shader format supported: %d", formats);
    if (formats > 0) {
        std::vector<GLint> values(static_cast<size_t>(formats));
        gl.GetIntegerv(GL_SHADER_BINARY_FORMATS, values.data());
        for (GLint value : values)
            os::Printer::logf(ELL_INFORMATION, "     - Shader binary format: 0x%04x",
                              static_cast<unsigned>(value));
    }
    return true;
}

} // namespace video
} // namespace lumora
