#include "support/RecordingGLFunctions.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

namespace testsupport {

namespace {

RecordingGL* currentRecording = nullptr;

template <const char* Name, typename Result, typename... Args> struct Recorder {
    static Result call(Args... args) {
        if (currentRecording && currentRecording->recording)
            currentRecording->calls.push_back(glCall(Name, args...));
        return Result();
    }
};

template <const char* Name, typename Result, typename... Args>
auto recorderFor(Result (*)(Args...)) -> Result (*)(Args...) {
    return &Recorder<Name, Result, Args...>::call;
}

#define TESTSUPPORT_GL_NAME(type, name) constexpr char kName##name[] = "gl" #name;
LUMORA_PROGRAMMABLE_GL_ENTRY_POINTS(TESTSUPPORT_GL_NAME)
LUMORA_GLSL_GL_ENTRY_POINTS(TESTSUPPORT_GL_NAME)
LUMORA_OPTIONAL_GL_ENTRY_POINTS(TESTSUPPORT_GL_NAME)
#undef TESTSUPPORT_GL_NAME

const GLubyte* getString(GLenum name) {
    if (!currentRecording) return nullptr;
    currentRecording->calls.push_back(glCall("glGetString", name));
    const auto found = currentRecording->strings.find(name);
    return found == currentRecording->strings.end() ? nullptr
                                                    : reinterpret_cast<const GLubyte*>(found->second.c_str());
}

void getIntegerv(GLenum name, GLint* values) {
    if (!currentRecording) return;
    currentRecording->calls.push_back(glCall("glGetIntegerv", name));
    const auto found = currentRecording->integers.find(name);
    if (found == currentRecording->integers.end()) {
        *values = 0;
        return;
    }
    std::copy(found->second.begin(), found->second.end(), values);
}

void getFloatv(GLenum name, GLfloat* values) {
    GLint integer = 0;
    getIntegerv(name, &integer);
    *values = static_cast<GLfloat>(integer);
}

GLenum getError() {
    if (!currentRecording || currentRecording->errors.empty()) return GL_NO_ERROR;
    const GLenum error = currentRecording->errors.front();
    currentRecording->errors.pop_front();
    return error;
}

void generate(GLsizei count, GLuint* names, const char* call) {
    if (!currentRecording) return;
    currentRecording->calls.push_back(glCall(call, count));
    for (GLsizei i = 0; i < count; ++i)
        names[i] = currentRecording->nextName++;
}

void genBuffers(GLsizei count, GLuint* names) {
    generate(count, names, "glGenBuffers");
}

void genFramebuffers(GLsizei count, GLuint* names) {
    generate(count, names, "glGenFramebuffers");
}

void genRenderbuffers(GLsizei count, GLuint* names) {
    generate(count, names, "glGenRenderbuffers");
}

void genTextures(GLsizei count, GLuint* names) {
    generate(count, names, "glGenTextures");
}

void genQueries(GLsizei count, GLuint* names) {
    generate(count, names, "glGenQueriesEXT");
}

// Written with the names rather than their address: "glDeleteQueriesEXT(1, 5)".
void deleteQueries(GLsizei count, const GLuint* names) {
    if (!currentRecording) return;
    for (GLsizei i = 0; i < count; ++i)
        currentRecording->calls.push_back(glCall("glDeleteQueriesEXT", 1, names[i]));
}

// Answers the first scripted integer of the property name, as glGetIntegerv does.
void getQueryObjectuiv(GLuint query, GLenum name, GLuint* value) {
    if (!currentRecording) return;
    currentRecording->calls.push_back(glCall("glGetQueryObjectuivEXT", query, name));
    const auto found = currentRecording->integers.find(name);
    *value = found == currentRecording->integers.end() || found->second.empty()
                 ? 0
                 : static_cast<GLuint>(found->second.front());
}

GLenum checkFramebufferStatus(GLenum target) {
    if (currentRecording) currentRecording->calls.push_back(glCall("glCheckFramebufferStatus", target));
    return GL_FRAMEBUFFER_COMPLETE;
}

void bindBuffer(GLenum target, GLuint name) {
    if (!currentRecording) return;
    currentRecording->calls.push_back(glCall("glBindBuffer", target, name));
    if (target == GL_ELEMENT_ARRAY_BUFFER) currentRecording->boundElementBuffer = name;
}

// Deleting a bound buffer unbinds it, as GL does.
void deleteBuffers(GLsizei count, const GLuint* names) {
    if (!currentRecording) return;
    currentRecording->calls.push_back(glCall("glDeleteBuffers", count, names));
    for (GLsizei i = 0; i < count; ++i)
        if (names[i] == currentRecording->boundElementBuffer) currentRecording->boundElementBuffer = 0;
}

template <typename Index> std::vector<uint32_t> readIndices(const void* address, GLsizei count) {
    const auto* indices = static_cast<const Index*>(address);
    return std::vector<uint32_t>(indices, indices + count);
}

void drawElements(GLenum mode, GLsizei count, GLenum type, const void* address) {
    if (!currentRecording) return;
    currentRecording->calls.push_back(glCall("glDrawElements", mode, count, type, address));
    if (currentRecording->boundElementBuffer != 0 || !address) return;
    if (type == GL_UNSIGNED_BYTE)
        currentRecording->clientIndices.push_back(readIndices<uint8_t>(address, count));
    if (type == GL_UNSIGNED_SHORT)
        currentRecording->clientIndices.push_back(readIndices<uint16_t>(address, count));
    if (type == GL_UNSIGNED_INT)
        currentRecording->clientIndices.push_back(readIndices<uint32_t>(address, count));
}

template <typename Result, typename... Args> Result doNothing(Args...) {
    return Result();
}

template <typename Result, typename... Args> auto noOpFor(Result (*)(Args...)) -> Result (*)(Args...) {
    return &doNothing<Result, Args...>;
}

const GLubyte* noOpString(GLenum name) {
    static const char* const kVersion = "OpenGL ES 2.0";
    static const char* const kGLSL = "OpenGL ES GLSL ES 1.00";
    static const char* const kNone = "";
    const char* text = name == GL_VERSION ? kVersion : name == GL_SHADING_LANGUAGE_VERSION ? kGLSL : kNone;
    return reinterpret_cast<const GLubyte*>(text);
}

void noOpIntegers(GLenum, GLint* values) {
    constexpr GLint kEveryLimit = 8;
    *values = kEveryLimit;
}

bool isQuery(const std::string& call) {
    return call.rfind("glGet", 0) == 0 || call.rfind("glCheck", 0) == 0;
}

} // namespace

RecordingGL::RecordingGL() {
#define TESTSUPPORT_GL_RECORD(type, name) functions_.name = recorderFor<kName##name>(functions_.name);
    LUMORA_PROGRAMMABLE_GL_ENTRY_POINTS(TESTSUPPORT_GL_RECORD)
    LUMORA_GLSL_GL_ENTRY_POINTS(TESTSUPPORT_GL_RECORD)
    LUMORA_OPTIONAL_GL_ENTRY_POINTS(TESTSUPPORT_GL_RECORD)
#undef TESTSUPPORT_GL_RECORD
    installGLSLRecorders(functions_);
    functions_.GetString = &getString;
    functions_.GetIntegerv = &getIntegerv;
    functions_.GetFloatv = &getFloatv;
    functions_.GetError = &getError;
    functions_.GenBuffers = &genBuffers;
    functions_.GenFramebuffers = &genFramebuffers;
    functions_.GenRenderbuffers = &genRenderbuffers;
    functions_.GenTextures = &genTextures;
    functions_.GenQueriesEXT = &genQueries;
    functions_.DeleteQueriesEXT = &deleteQueries;
    functions_.GetQueryObjectuivEXT = &getQueryObjectuiv;
    functions_.CheckFramebufferStatus = &checkFramebufferStatus;
    functions_.BindBuffer = &bindBuffer;
    functions_.DeleteBuffers = &deleteBuffers;
    functions_.DrawElements = &drawElements;
    currentRecording = this;
}

RecordingGL* RecordingGL::active() {
    return currentRecording;
}

RecordingGL::~RecordingGL() {
    if (currentRecording == this) currentRecording = nullptr;
}

const lumora::video::detail::CProgrammableGLFunctionPointerSet& noOpGLFunctions() {
    static const lumora::video::detail::CProgrammableGLFunctionPointerSet set = [] {
        lumora::video::detail::CProgrammableGLFunctionPointerSet functions;
#define TESTSUPPORT_GL_NO_OP(type, name) functions.name = noOpFor(functions.name);
        LUMORA_PROGRAMMABLE_GL_ENTRY_POINTS(TESTSUPPORT_GL_NO_OP)
        LUMORA_GLSL_GL_ENTRY_POINTS(TESTSUPPORT_GL_NO_OP)
        LUMORA_OPTIONAL_GL_ENTRY_POINTS(TESTSUPPORT_GL_NO_OP)
#undef TESTSUPPORT_GL_NO_OP
        functions.GetString = &noOpString;
        functions.GetIntegerv = &noOpIntegers;
        return functions;
    }();
    return set;
}

std::vector<std::string> RecordingGL::callsNamed(const std::string& name) const {
    std::vector<std::string> named;
    for (const std::string& call : calls)
        if (call.compare(0, name.size() + 1, name + "(") == 0) named.push_back(call);
    return named;
}

std::vector<std::string> RecordingGL::stateCalls() const {
    std::vector<std::string> changes;
    for (const std::string& call : calls)
        if (!isQuery(call)) changes.push_back(call);
    return changes;
}

} // namespace testsupport
