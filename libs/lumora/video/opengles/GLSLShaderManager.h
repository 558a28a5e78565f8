#pragma once

#include "lumora/io/IReadFile.h"
#include "lumora/video/material/CodeShaderManager.h"
#include "lumora/video/opengles/GLSLShader.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace video {

class CProgrammableGLDriver;

// The shader manager of the OpenGL ES 2.0 driver: programs from two GLSL files (or open files given
// in their place), each stage assembled from the driver's preamble, "glsl.config", the options and the
// file with its property macros expanded. Off the frame thread the work is queued to it and waited for.
class CGLSLShaderManager : public ICodeShaderManager {
public:
    static constexpr char kConfigFile[] = "glsl.config";
    static constexpr char kShaderPackDirectory[] = "GLSL";

    explicit CGLSLShaderManager(CProgrammableGLDriver* driver) : driver_(driver) {}

    // The shader of that name, or a new program of the two stages; null when a stage or the link fails.
    boost::intrusive_ptr<IShader> createShader(const char* name, const char* vertexFile,
                                               const char* vertexOptions, const char* fragmentFile,
                                               const char* fragmentOptions,
                                               io::IReadFile* vertexRead = nullptr,
                                               io::IReadFile* fragmentRead = nullptr);
    // The compiled stage of the file, type and options, shared with every program that uses it.
    boost::intrusive_ptr<CGLSLShaderCode> createShaderCode(const char* fileName, uint8_t shaderType,
                                                           const char* options,
                                                           io::IReadFile* read = nullptr);

    // The wireframe fallback's program: positions through the model-view-projection matrix, pink.
    boost::intrusive_ptr<IShader> getPinkShader() override;

    boost::intrusive_ptr<IShader> createEmptyShader() override;

private:
    boost::intrusive_ptr<IShader> createShaderHere(const char* name, const char* vertexFile,
                                                   const char* vertexOptions, const char* fragmentFile,
                                                   const char* fragmentOptions, io::IReadFile* vertexRead,
                                                   io::IReadFile* fragmentRead);
    boost::intrusive_ptr<CGLSLShaderCode> createShaderCodeHere(const char* fileName, uint8_t shaderType,
                                                               const char* options, io::IReadFile* read);

    CProgrammableGLDriver* driver_;
};

} // namespace video
} // namespace lumora
