#include "support/RecordingFixedGLFunctions.h"

#include <sstream>

namespace testsupport {

namespace {

RecordingFixedGL* currentFixedRecording = nullptr;

template <const char* Name, typename Result, typename... Args> struct FixedRecorder {
    static Result call(Args... args) {
        if (currentFixedRecording) currentFixedRecording->calls.push_back(glCall(Name, args...));
        return Result();
    }
};

template <const char* Name, typename Result, typename... Args>
auto fixedRecorderFor(Result (*)(Args...)) -> Result (*)(Args...) {
    return &FixedRecorder<Name, Result, Args...>::call;
}

#define TESTSUPPORT_FIXED_GL_NAME(type, name) constexpr char kFixedName##name[] = "gl" #name;
LUMORA_FIXED_GL_ENTRY_POINTS(TESTSUPPORT_FIXED_GL_NAME)
#undef TESTSUPPORT_FIXED_GL_NAME

// The call with its leading arguments and the float array written as "[a, b, …]".
template <typename... Args>
void recordArray(const char* name, const GLfloat* values, size_t count, Args... args) {
    if (!currentFixedRecording) return;
    std::string call = glCall(name, args...);
    std::ostringstream list;
    list << (sizeof...(args) ? ", [" : "[");
    for (size_t i = 0; i < count; ++i)
        list << (i ? ", " : "") << values[i];
    list << "])";
    call.replace(call.size() - 1, 1, list.str());
    currentFixedRecording->calls.push_back(call);
}

constexpr size_t kVector = 4;
constexpr size_t kDirection = 3;
constexpr size_t kMatrix = 16;

void lightfv(GLenum light, GLenum name, const GLfloat* values) {
    recordArray("glLightfv", values, name == GL_SPOT_DIRECTION ? kDirection : kVector, light, name);
}
void materialfv(GLenum face, GLenum name, const GLfloat* values) {
    recordArray("glMaterialfv", values, kVector, face, name);
}
void fogfv(GLenum name, const GLfloat* values) {
    recordArray("glFogfv", values, kVector, name);
}
void lightModelfv(GLenum name, const GLfloat* values) {
    recordArray("glLightModelfv", values, kVector, name);
}
void texEnvfv(GLenum target, GLenum name, const GLfloat* values) {
    recordArray("glTexEnvfv", values, kVector, target, name);
}
void clipPlanef(GLenum plane, const GLfloat* values) {
    recordArray("glClipPlanef", values, kVector, plane);
}
void pointParameterfv(GLenum name, const GLfloat* values) {
    recordArray("glPointParameterfv", values, kDirection, name);
}
void loadMatrixf(const GLfloat* values) {
    recordArray("glLoadMatrixf", values, kMatrix);
}
void multMatrixf(const GLfloat* values) {
    recordArray("glMultMatrixf", values, kMatrix);
}

} // namespace

RecordingFixedGL::RecordingFixedGL() {
    static_cast<lumora::video::detail::CProgrammableGLFunctionPointerSet&>(fixed_) = functions();
#define TESTSUPPORT_FIXED_GL_RECORD(type, name) fixed_.name = fixedRecorderFor<kFixedName##name>(fixed_.name);
    LUMORA_FIXED_GL_ENTRY_POINTS(TESTSUPPORT_FIXED_GL_RECORD)
#undef TESTSUPPORT_FIXED_GL_RECORD
    fixed_.Lightfv = &lightfv;
    fixed_.Materialfv = &materialfv;
    fixed_.Fogfv = &fogfv;
    fixed_.LightModelfv = &lightModelfv;
    fixed_.TexEnvfv = &texEnvfv;
    fixed_.ClipPlanef = &clipPlanef;
    fixed_.PointParameterfv = &pointParameterfv;
    fixed_.LoadMatrixf = &loadMatrixf;
    fixed_.MultMatrixf = &multMatrixf;
    currentFixedRecording = this;
}

RecordingFixedGL::~RecordingFixedGL() {
    if (currentFixedRecording == this) currentFixedRecording = nullptr;
}

} // namespace testsupport
