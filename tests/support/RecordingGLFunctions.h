#pragma once

#include "lumora/video/opengles/GLFunctionPointerSet.h"

#include <cstdint>
#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace testsupport {

// A set of OpenGL ES 2.0 entry points that draws nothing: every call is written to `calls` as
// "glName(a, b)" (integers in decimal, floats as printed by an ostream, pointers as their address
// value), glGetString, glGetIntegerv and glGetQueryObjectuivEXT answer what the test scripted in
// `strings` and `integers`, glGetError hands out the queued errors, and the glGen… calls count names up
// from 1. One recorder is active at a time.
class RecordingGL {
public:
    RecordingGL();
    ~RecordingGL();
    RecordingGL(const RecordingGL&) = delete;
    RecordingGL& operator=(const RecordingGL&) = delete;

    const lumora::video::detail::CProgrammableGLFunctionPointerSet& functions() const { return functions_; }

    // The calls whose name is the one given.
    std::vector<std::string> callsNamed(const std::string& name) const;
    // The calls that change GL state or draw: everything but the queries.
    std::vector<std::string> stateCalls() const;

    std::vector<std::string> calls;
    std::map<uint32_t, std::string> strings;
    std::map<uint32_t, std::vector<int32_t>> integers;
    std::deque<uint32_t> errors;
    uint32_t nextName = 1;
    // The indices of every glDrawElements that read client memory (no element buffer bound).
    std::vector<std::vector<uint32_t>> clientIndices;
    uint32_t boundElementBuffer = 0;
    // False: calls are answered but not written down.
    bool recording = true;

    // The active attributes and uniforms every program reports after linking, in GL's order; a
    // uniform array is reported with "[0]" after its name. Uniform locations count from
    // kFirstUniformLocation in this order, attribute locations from 0.
    struct ActiveVariable {
        std::string name;
        int32_t size;
        uint32_t type;
    };
    static constexpr int32_t kFirstUniformLocation = 100;
    std::vector<ActiveVariable> activeAttributes;
    std::vector<ActiveVariable> activeUniforms;
    std::map<uint32_t, uint32_t> shaderKinds;

    // The recorder whose set is active, or null.
    static RecordingGL* active();

private:
    lumora::video::detail::CProgrammableGLFunctionPointerSet functions_;
};

// Installs the GLSL entry points of the recorder: programs compile and link, report the scripted
// variables, and uniform uploads are written with their values ("glUniform2fv(100, 1, 0.1, 100)").
void installGLSLRecorders(lumora::video::detail::CProgrammableGLFunctionPointerSet& set);

// An entry-point set whose calls do nothing: glGetString answers an OpenGL ES 2.0 context with GLSL
// 1.00 and no extensions, glGetIntegerv 8 for every limit.
const lumora::video::detail::CProgrammableGLFunctionPointerSet& noOpGLFunctions();

template <typename T> void appendGLArgument(std::ostringstream& out, T value) {
    if constexpr (std::is_pointer<T>::value)
        out << reinterpret_cast<uintptr_t>(value);
    else if constexpr (std::is_floating_point<T>::value)
        out << value;
    else
        out << static_cast<int64_t>(value);
}

// The text RecordingGL writes for the call.
template <typename... Args> std::string glCall(const char* name, Args... args) {
    std::ostringstream out;
    out << name << "(";
    bool first = true;
    const auto append = [&](auto value) {
        if (!first) out << ", ";
        first = false;
        appendGLArgument(out, value);
    };
    (void)append; // glFlush and glFinish have no arguments
    (append(args), ...);
    out << ")";
    return out.str();
}

} // namespace testsupport
