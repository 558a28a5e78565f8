/*
 * Builds programs from GLSL text and keeps both the programs and their compiled stages for reuse.
 * A request is first looked up by name; a miss moves to the frame thread, where each stage is
 * looked up, or read, expanded and compiled, before the two are linked. The stage step makes the
 * same thread hop itself, so it can also be called alone; within a program's creation it runs at
 * once. Only objects that compiled or linked are registered.
 */
#include "lumora/video/opengles/GLSLShaderManager.h"

#include "lumora/core/Printer.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/material/ShaderParameterProperties.h"
#include "lumora/video/opengles/OpenGLES2Driver.h"
#include "twf/task/TaskManager.h"
#include "twf/thread/Thread.h"

#include <memory>
#include <string>
#include <vector>

namespace lumora {
namespace video {
namespace {

constexpr char kHighPrecision[] = "#define LUMORA_USE_HIGHP\n";
constexpr char kBias[] = "#define LUMORA_USE_BIAS\n";
constexpr char kForceBias[] = "#define LUMORA_FORCE_USE_BIAS\n";
constexpr char kVersions[] = "#define LUMORA_OPENGLES_1_1\n#define LUMORA_OPENGLES_2\n";

// Runs the work on the frame thread: at once there, queued and waited for elsewhere.
template <class Result, class Work> Result onFrameThread(Work work) {
    // Queuing from the frame thread would leave it waiting for work that it has to run itself.
    if (twf::Thread::isMainThread()) return work();
    Result result;
    // The task refers to result and work on this stack, so the function must not return, nor the
    // task be deleted, before the wait is over.
    twf::Task* task = twf::makeTask([&result, &work] { result = work(); }, false);
    twf::TaskDefaultBehavior<CPU_GRAPHICS_TASK>::Push(task);
    task->wait(0);
    delete task;
    return result;
}

constexpr char kPinkVertexFile[] = "PinkBadShaderVS.glsl";
constexpr char kPinkFragmentFile[] = "PinkBadShaderFS.glsl";
constexpr char kPinkVertexSource[] = "attribute highp   vec4 Vertex;\n"
                                     "uniform   mediump mat4 WorldViewProjectionMatrix;\n"
                                     "void main(void)\n"
                                     "{\n"
                                     "    gl_Position = WorldViewProjectionMatrix * Vertex;\n"
                                     "}\n";
constexpr char kPinkFragmentSource[] = "void main(void)\n"
                                       "{\n"
                                       "    gl_FragColor = vec4(0.8, 0.3, 0.5, 1.0);\n"
                                       "}\n";

} // namespace

// Before C++17 a static constexpr member needs this definition once its address is taken, as
// happens when the array is passed as a pointer.
constexpr char CGLSLShaderManager::kConfigFile[];
constexpr char CGLSLShaderManager::kShaderPackDirectory[];

boost::intrusive_ptr<IShader> CGLSLShaderManager::getPinkShader() {
    const boost::intrusive_ptr<io::IReadFile> vertex(
        new io::CMemoryReadFile(kPinkVertexSource, sizeof(kPinkVertexSource) - 1, kPinkVertexFile, false));
    const boost::intrusive_ptr<io::IReadFile> fragment(new io::CMemoryReadFile(
        kPinkFragmentSource, sizeof(kPinkFragmentSource) - 1, kPinkFragmentFile, false));
    return createShader(kPinkShaderName, kPinkVertexFile, "", kPinkFragmentFile, "", vertex.get(),
                        fragment.get());
}

boost::intrusive_ptr<IShader> CGLSLShaderManager::createEmptyShader() {
    return new CGLSLShader(driver_);
}

boost::intrusive_ptr<IShader>
CGLSLShaderManager::createShader(const char* name, const char* vertexFile, const char* vertexOptions,
                                 const char* fragmentFile, const char* fragmentOptions,
                                 io::IReadFile* vertexRead, io::IReadFile* fragmentRead) {
    // The name alone decides: a shader registered under it is returned even when the files or
    // options differ.
    const uint16_t existing = getShaderID(name);
    if (existing != kNoShader) return getShader(existing);
    return onFrameThread<boost::intrusive_ptr<IShader>>([&] {
        return createShaderHere(name, vertexFile, vertexOptions, fragmentFile, fragmentOptions, vertexRead,
                                fragmentRead);
    });
}

boost::intrusive_ptr<IShader>
CGLSLShaderManager::createShaderHere(const char* name, const char* vertexFile, const char* vertexOptions,
                                     const char* fragmentFile, const char* fragmentOptions,
                                     io::IReadFile* vertexRead, io::IReadFile* fragmentRead) {
    const boost::intrusive_ptr<CGLSLShaderCode> vertex =
        createShaderCode(vertexFile, EGST_VERTEX, vertexOptions, vertexRead);
    if (!vertex) return nullptr;
    const boost::intrusive_ptr<CGLSLShaderCode> fragment =
        createShaderCode(fragmentFile, EGST_FRAGMENT, fragmentOptions, fragmentRead);
    if (!fragment) return nullptr;
    // The ID is taken only after both stages exist. A program that got no ID or did not link is
    // dropped here unregistered, while its stages stay registered for later requests.
    boost::intrusive_ptr<CGLSLShader> shader(
        new CGLSLShader(getFirstFreeID(), name, vertex, fragment, driver_, true));
    if (shader->getID() == kNoShader || !shader->isValid()) return nullptr;
    addShader(shader);
    return shader;
}

boost::intrusive_ptr<CGLSLShaderCode> CGLSLShaderManager::createShaderCode(const char* fileName,
                                                                           uint8_t shaderType,
                                                                           const char* options,
                                                                           io::IReadFile* read) {
    loadConfig(kConfigFile);
    return onFrameThread<boost::intrusive_ptr<CGLSLShaderCode>>(
        [&] { return createShaderCodeHere(fileName, shaderType, options, read); });
}

boost::intrusive_ptr<CGLSLShaderCode> CGLSLShaderManager::createShaderCodeHere(const char* fileName,
                                                                               uint8_t shaderType,
                                                                               const char* options,
                                                                               io::IReadFile* read) {
    // File, type and options together form the key, so one file with two option texts gives two
    // stages. A hit returns before the passed read file is touched.
    const std::string codeName = makeShaderCodeName(fileName, shaderType, "", options);
    if (const boost::intrusive_ptr<IShaderCode> code = getShaderCode(codeName.c_str()))
        return static_cast<CGLSLShaderCode*>(code.get());
    boost::intrusive_ptr<io::IReadFile> file(read);
    if (!file) file = openFile(fileName);
    if (!file) return nullptr;
    loadShaderPackMap(kShaderPackDirectory);
    const SShaderInfo* info = findShaderInfo(fileName, shaderType, "", options);
    std::unique_ptr<char[]> text;
    int32_t size = 0;
    if (!readWholeFile(*file, text, size)) {
        os::Printer::logf(ELL_ERROR, "error reading %s", fileName);
        return nullptr;
    }
    const uint32_t driverOptions = driver_->getOptions();
    // The defines stand ahead of the file's text so that its conditionals see them. The lone
    // newline ends options that lack one, which would otherwise run into the file's first line.
    std::vector<const char*> sources = {
        (driverOptions & EDO_GLSL_HIGHP) ? kHighPrecision : "",
        (driverOptions & EDO_GLSL_BIAS) ? kBias : "",
        (driverOptions & EDO_GLSL_FORCE_BIAS) ? kForceBias : "",
        kVersions,
        getConfig() ? getConfig() : "",
        options ? options : "",
        "\n",
    };
    // The file's text in pieces around each expanded macro, in source order.
    std::vector<std::string> pieces;
    std::vector<SUniformPropertiesMacro> macros;
    if (!(info && info->Preprocessed) && !expandUniformPropertiesMacros(text.get(), macros)) {
        os::Printer::logf(ELL_ERROR, "loading GLSL source \"%s\": error while preprocessing", fileName);
        return nullptr;
    }
    // With one macro from 10 to 25, the pieces are characters 0 to 9, the macro's text, and
    // everything from 25 on; without macros the whole file is one piece. The macros must come in
    // ascending order without overlap, or the length macro.Start - from would wrap. The last piece
    // ends at the terminating zero, so the text needs one.
    size_t from = 0;
    for (const SUniformPropertiesMacro& macro : macros) {
        pieces.emplace_back(text.get() + from, macro.Start - from);
        pieces.push_back(macro.Text);
        from = macro.End;
    }
    pieces.emplace_back(text.get() + from);
    // Pointers are taken only once pieces has stopped growing: a reallocation moves the strings,
    // and short ones carry their characters with them.
    for (const std::string& piece : pieces)
        sources.push_back(piece.c_str());
    boost::intrusive_ptr<CGLSLShaderCode> code(
        new CGLSLShaderCode(codeName.c_str(), sources, shaderType, driver_, info && info->HasDiscard));
    // A stage that fails to compile is not registered, so the next request for it reads and
    // compiles the file again.
    if (!code->compile()) return nullptr;
    addShaderCode(code);
    return code;
}

} // namespace video
} // namespace lumora
