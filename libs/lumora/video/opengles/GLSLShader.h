#pragma once

#include "lumora/video/material/Shader.h"
#include "lumora/video/material/ShaderCode.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumora {
namespace video {

class CProgrammableGLDriver;

// Shader types of the two GLSL stages.
enum E_GLSL_SHADER_TYPE : uint8_t { EGST_VERTEX = 4, EGST_FRAGMENT = 15 };

// One compiled GLSL stage.
class CGLSLShaderCode : public IShaderCode {
public:
    // Hands the sources to a new GL shader of the type's kind; compiling is left to compile.
    CGLSLShaderCode(const char* name, const std::vector<const char*>& sources, uint8_t shaderType,
                    CProgrammableGLDriver* driver, bool hasDiscard);
    // Empty, for deserializeAttributes to fill.
    CGLSLShaderCode(const char* name, CProgrammableGLDriver* driver);
    ~CGLSLShaderCode() override;

    // Compiles once; the log goes to `log` when given. False (logged) when compiling fails.
    bool compile(std::string* log = nullptr);

    void serializeAttributes(io::IAttributes* out) const override;
    void deserializeAttributes(io::IAttributes* in) override;

    uint32_t getGLShader() const { return shader_; }
    bool isCompiled() const { return compiled_ != 0; }
    bool hasDiscard() const { return hasDiscard_ != 0; }
    bool isFragment() const;

    // The context goes: the stage keeps its source and kind and lets its GL shader go.
    void releaseGL();
    // In the new context: a GL shader of the kept source, compiled when it was before.
    void restoreGL();

private:
    // The source GL holds for the stage.
    std::string readSource() const;

    CProgrammableGLDriver* driver_;
    uint32_t shader_ = 0;
    uint8_t compiled_ = 0;
    uint8_t hasDiscard_ = 0;
    // Between releaseGL and restoreGL.
    bool released_ = false;
    bool keptFragment_ = false;
    bool keptCompiled_ = false;
    std::string keptSource_;
};

// A linked GLSL program over a vertex and a fragment stage, whose active attributes and uniforms
// become the shader's attribute and parameter definitions. A program linked again keeps the
// parameter order of its first link.
class CGLSLShader : public IShader {
public:
    CGLSLShader(uint16_t id, const char* name, const boost::intrusive_ptr<CGLSLShaderCode>& vertex,
                const boost::intrusive_ptr<CGLSLShaderCode>& fragment, CProgrammableGLDriver* driver,
                bool linkNow);
    // No stages and no program, for deserializeAttributes to fill.
    explicit CGLSLShader(CProgrammableGLDriver* driver);
    ~CGLSLShader() override;

    bool link();
    void unload() override;
    // The context goes: the program goes with it. In the new one it is linked again from its stages
    // (restored first), keeping the parameter order of its first link.
    void releaseGL();
    void restoreGL();
    void serializeAttributes(io::IAttributes* out) const override;
    void deserializeAttributes(io::IAttributes* in) override;

    uint32_t getProgram() const { return program_; }
    const boost::intrusive_ptr<CGLSLShaderCode>& getVertexCode() const { return vertex_; }
    const boost::intrusive_ptr<CGLSLShaderCode>& getFragmentCode() const { return fragment_; }

private:
    // One definitions block: attributes, stage-0 parameters and the attribute link table.
    struct SDefinitions {
        std::vector<SShaderVertexAttributeDef> Attributes;
        std::vector<SShaderParameterDef> Parameters;
        std::vector<uint16_t> Links;
        uint16_t AutomaticCount = 0;
    };

    void createProgram();
    void dropDefinitions();
    bool readAttributes(SDefinitions& out, int32_t count, int32_t maxLength);
    bool readUniforms(SDefinitions& out, int32_t count, int32_t maxLength);
    void install(std::unique_ptr<SDefinitions> definitions);

    CProgrammableGLDriver* driver_;
    boost::intrusive_ptr<CGLSLShaderCode> vertex_;
    boost::intrusive_ptr<CGLSLShaderCode> fragment_;
    uint32_t program_ = 0;
    uint8_t linkedOnce_ = 0;
    bool released_ = false;
    std::unique_ptr<SDefinitions> current_;
    std::unique_ptr<SDefinitions> firstLink_;
};

// The GL shader kind of a shader type.
uint32_t getGLShaderKind(uint8_t shaderType);
// Value type of a uniform and of an attribute of the GL type; 255 for others.
uint8_t getUniformValueType(uint32_t glType);
uint8_t getAttributeValueType(uint32_t glType, uint16_t& components);

} // namespace video
} // namespace lumora
