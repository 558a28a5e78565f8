// The GLSL half of the recording entry-point set: scripted programs and uniform uploads written with
// their values.
#include "support/RecordingGLFunctions.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace testsupport {
namespace {

// Reported as the longest name for attributes and uniforms alike, whatever the script holds. Code
// that sizes its buffer by this answer sees a scripted name whole only if the name, any "[0]" and
// the terminator fit in 64 characters.
constexpr GLint kNameLength = 64;
// Length of "[0]" without its terminator.
constexpr GLint kArraySuffixLength = 3;

// Drops the text when no recorder is active or recording is off. The entry points answer the same
// either way, so switching recording off changes the log and not the behaviour.
void record(const std::string& call) {
    RecordingGL* gl = RecordingGL::active();
    if (gl && gl->recording) gl->calls.push_back(call);
}

// "glUniformNfv(location, count, values…)" with every value of the upload.
template <typename T>
void recordValues(const char* name, GLint location, GLsizei count, const T* values, GLsizei perElement) {
    // The values are read straight from the caller's array during the call, so the log shows what
    // was uploaded even if the array changes afterwards.
    RecordingGL* gl = RecordingGL::active();
    if (!gl || !gl->recording) return;
    std::ostringstream out;
    out << name << "(" << location << ", " << count;
    // The count is in elements, not numbers: a glUniform4fv of 2 elements writes values[0] to
    // values[7], and a count of 0 writes just the location and the 0.
    for (GLsizei i = 0; i < count * perElement; ++i) {
        out << ", ";
        appendGLArgument(out, values[i]);
    }
    out << ")";
    gl->calls.push_back(out.str());
}

template <GLsizei N> void uniformFloats(GLint location, GLsizei count, const GLfloat* values) {
    // Indexed by the component count, so the empty entry at 0 keeps N and its name in step. N has
    // to stay within 1 to 4.
    static const char* const names[] = {"", "glUniform1fv", "glUniform2fv", "glUniform3fv", "glUniform4fv"};
    recordValues(names[N], location, count, values, N);
}

template <GLsizei N> void uniformInts(GLint location, GLsizei count, const GLint* values) {
    static const char* const names[] = {"", "glUniform1iv", "glUniform2iv", "glUniform3iv", "glUniform4iv"};
    recordValues(names[N], location, count, values, N);
}

// The transpose flag is left out of the text: the log holds the location, the count and then 16
// floats for each matrix.
void uniformMatrix(GLint location, GLsizei count, GLboolean, const GLfloat* values) {
    recordValues("glUniformMatrix4fv", location, count, values, 16);
}

// Shaders and programs draw from one counter, so a shader and a program never share a name within
// a recorder. Without a recorder the answer is 0, the name GL gives back on failure.
GLuint createName() {
    RecordingGL* gl = RecordingGL::active();
    return gl ? gl->nextName++ : 0;
}

GLuint createShader(GLenum kind) {
    const GLuint name = createName();
    // Kept even while recording is off, because getShaderiv answers GL_SHADER_TYPE from this map.
    if (RecordingGL* gl = RecordingGL::active()) gl->shaderKinds[name] = kind;
    record(glCall("glCreateShader", kind));
    return name;
}

GLuint createProgram() {
    record("glCreateProgram()");
    return createName();
}

void getShaderiv(GLuint shader, GLenum name, GLint* value) {
    RecordingGL* gl = RecordingGL::active();
    *value = 0;
    if (name == GL_COMPILE_STATUS) *value = GL_TRUE;
    // A shader name that was never created answers 0, and the lookup adds that entry to the map.
    if (name == GL_SHADER_TYPE && gl) *value = static_cast<GLint>(gl->shaderKinds[shader]);
}

// The program name is ignored: every program reports the same scripted variables. With no active
// recorder each query answers 0, the link status included, while getShaderiv still reports a
// successful compile.
void getProgramiv(GLuint, GLenum name, GLint* value) {
    RecordingGL* gl = RecordingGL::active();
    *value = 0;
    if (!gl) return;
    if (name == GL_LINK_STATUS) *value = GL_TRUE;
    if (name == GL_ACTIVE_ATTRIBUTES) *value = static_cast<GLint>(gl->activeAttributes.size());
    if (name == GL_ACTIVE_UNIFORMS) *value = static_cast<GLint>(gl->activeUniforms.size());
    if (name == GL_ACTIVE_ATTRIBUTE_MAX_LENGTH || name == GL_ACTIVE_UNIFORM_MAX_LENGTH) *value = kNameLength;
}

void describe(const std::vector<RecordingGL::ActiveVariable>& variables, GLuint index, GLsizei bufSize,
              GLsizei* length, GLint* size, GLenum* type, GLchar* name) {
    // An index past the list or a buffer without room for the terminator leaves all the outputs
    // untouched.
    if (index >= variables.size() || bufSize <= 0) return;
    const RecordingGL::ActiveVariable& variable = variables[index];
    // Only a size above 1 counts as an array here; a variable of size 1 keeps its plain name.
    const std::string reported = variable.size > 1 ? variable.name + "[0]" : variable.name;
    // One byte is held back for the terminator: "color" into a buffer of 4 becomes "col", with a
    // reported length of 3.
    const size_t copied = std::min(reported.size(), size_t(bufSize - 1));
    std::memcpy(name, reported.data(), copied);
    name[copied] = '\0';
    if (length) *length = static_cast<GLsizei>(copied);
    *size = variable.size;
    *type = variable.type;
}

void getActiveAttrib(GLuint, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size, GLenum* type,
                     GLchar* name) {
    if (RecordingGL* gl = RecordingGL::active())
        describe(gl->activeAttributes, index, bufSize, length, size, type, name);
}

void getActiveUniform(GLuint, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size, GLenum* type,
                      GLchar* name) {
    if (RecordingGL* gl = RecordingGL::active())
        describe(gl->activeUniforms, index, bufSize, length, size, type, name);
}

// A location is the position in the scripted list plus the first location, so the third uniform is
// at 102. An array takes one location however many elements it has.
GLint locate(const std::vector<RecordingGL::ActiveVariable>& variables, const GLchar* name, GLint first) {
    std::string wanted(name);
    // Both "lights" and "lights[0]" find the variable scripted as "lights", while "lights[2]"
    // finds nothing. The size test comes first so that the subtraction cannot wrap around for
    // short names.
    if (wanted.size() > size_t(kArraySuffixLength) &&
        wanted.compare(wanted.size() - kArraySuffixLength, kArraySuffixLength, "[0]") == 0)
        wanted.resize(wanted.size() - kArraySuffixLength);
    for (size_t i = 0; i < variables.size(); ++i)
        if (variables[i].name == wanted) return first + static_cast<GLint>(i);
    return -1;
}

GLint getAttribLocation(GLuint, const GLchar* name) {
    RecordingGL* gl = RecordingGL::active();
    return gl ? locate(gl->activeAttributes, name, 0) : -1;
}

GLint getUniformLocation(GLuint, const GLchar* name) {
    RecordingGL* gl = RecordingGL::active();
    return gl ? locate(gl->activeUniforms, name, RecordingGL::kFirstUniformLocation) : -1;
}

} // namespace

// Only the pointers assigned here change; the rest of the set keeps what it held before the call.
void installGLSLRecorders(lumora::video::detail::CProgrammableGLFunctionPointerSet& set) {
    set.CreateShader = &createShader;
    set.CreateProgram = &createProgram;
    set.GetShaderiv = &getShaderiv;
    set.GetProgramiv = &getProgramiv;
    set.GetActiveAttrib = &getActiveAttrib;
    set.GetActiveUniform = &getActiveUniform;
    set.GetAttribLocation = &getAttribLocation;
    set.GetUniformLocation = &getUniformLocation;
    set.Uniform1fv = &uniformFloats<1>;
    set.Uniform2fv = &uniformFloats<2>;
    set.Uniform3fv = &uniformFloats<3>;
    set.Uniform4fv = &uniformFloats<4>;
    set.Uniform1iv = &uniformInts<1>;
    set.Uniform2iv = &uniformInts<2>;
    set.Uniform3iv = &uniformInts<3>;
    set.Uniform4iv = &uniformInts<4>;
    set.UniformMatrix4fv = &uniformMatrix;
}

} // namespace testsupport
