/*
 * Turns GLSL source into GL shader objects, links them into programs, and reads the active
 * attributes and uniforms back from GL as the engine's own definitions. A stage is compiled first.
 * The program then attaches its stages, links, queries GL and builds one definitions block, whose
 * arrays are handed to the IShader base. The first block outlives later links, because each relink
 * places its uniforms in the slots of that first one. When the context goes, stages and program
 * drop their GL objects separately, and the stages must be restored before the program that
 * attaches them.
 */
#include "lumora/video/opengles/GLSLShader.h"

#include "lumora/core/Printer.h"
#include "lumora/io/AttributeReading.h"
#include "lumora/io/IAttributes.h"
#include "lumora/video/material/ParameterTypeRanges.h"
#include "lumora/video/material/ShaderParameterProperties.h"
#include "lumora/video/opengles/OpenGLES2Driver.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace lumora {
namespace video {
namespace {

constexpr char kArraySuffix[] = "[0]";
// sizeof counts the terminator, so 4 - 1 gives the 3 characters of the suffix.
constexpr size_t kArraySuffixLength = sizeof(kArraySuffix) - 1;
// A log of one character is only its terminator.
constexpr GLint kMeaningfulLogLength = 2;

// GL types that GLES2 headers leave out.
constexpr uint32_t kGLSampler1D = 0x8B5D;
constexpr uint32_t kGLSampler3D = 0x8B5F;
constexpr uint32_t kGLSampler1DShadow = 0x8B61;
constexpr uint32_t kGLSampler2DShadow = 0x8B62;
constexpr uint32_t kGLSampler2DRect = 0x8B63;

// GL's log length includes the terminator, so the buffer is filled at that size and then cut to
// the text before the first null. A length of zero gives an empty string without asking GL for the
// log.
std::string readShaderLog(const detail::CProgrammableGLFunctionPointerSet& gl, GLuint shader) {
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) gl.GetShaderInfoLog(shader, length, nullptr, &log[0]);
    log.resize(std::strlen(log.c_str()));
    return log;
}

// Works like readShaderLog, except that the caller passes the length, which link has already
// queried for its own warning test.
std::string readProgramLog(const detail::CProgrammableGLFunctionPointerSet& gl, GLuint program,
                           GLint length) {
    std::string log(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) gl.GetProgramInfoLog(program, length, nullptr, &log[0]);
    log.resize(std::strlen(log.c_str()));
    return log;
}

// The value starts at 0, so a query that GL rejects reads as zero or GL_FALSE instead of an
// indeterminate number.
GLint programValue(const detail::CProgrammableGLFunctionPointerSet& gl, GLuint program, GLenum name) {
    GLint value = 0;
    gl.GetProgramiv(program, name, &value);
    return value;
}

} // namespace

uint32_t getGLShaderKind(uint8_t shaderType) {
    return shaderType == EGST_VERTEX ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
}

// Booleans share the integer types because GL sets them through the same integer upload calls.
// Shadow samplers fall in with the plain sampler of their dimension.
uint8_t getUniformValueType(uint32_t glType) {
    switch (glType) {
    case GL_INT:
    case GL_BOOL:
        return ESPVT_INT;
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
        return ESPVT_INT2;
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
        return ESPVT_INT3;
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
        return ESPVT_INT4;
    case GL_FLOAT:
        return ESPVT_FLOAT;
    case GL_FLOAT_VEC2:
        return ESPVT_FLOAT2;
    case GL_FLOAT_VEC3:
        return ESPVT_FLOAT3;
    case GL_FLOAT_VEC4:
        return ESPVT_FLOAT4;
    case GL_FLOAT_MAT2:
        return ESPVT_FLOAT2X2;
    case GL_FLOAT_MAT3:
        return ESPVT_FLOAT3X3;
    case GL_FLOAT_MAT4:
        return ESPVT_FLOAT4X4;
    case kGLSampler1D:
    case kGLSampler1DShadow:
        return ESPVT_SAMPLER1D;
    case GL_SAMPLER_2D:
    case kGLSampler2DShadow:
        return ESPVT_SAMPLER2D;
    case kGLSampler3D:
        return ESPVT_SAMPLER3D;
    case GL_SAMPLER_CUBE:
        return ESPVT_SAMPLERCUBE;
    case kGLSampler2DRect:
        return ESPVT_SAMPLERRECT;
    default:
        return ESPVT_NONE;
    }
}

// Writes components on every path, with 0 for a type that has no mapping, such as a matrix.
uint8_t getAttributeValueType(uint32_t glType, uint16_t& components) {
    switch (glType) {
    case GL_FLOAT:
    case GL_FLOAT_VEC2:
    case GL_FLOAT_VEC3:
    case GL_FLOAT_VEC4:
        // The vector enums are consecutive, so the distance from the two-component one gives the
        // count: GL_FLOAT_VEC4 is 0x8B52 and GL_FLOAT_VEC2 is 0x8B50, which makes 2 + 2 = 4.
        // GL_FLOAT lies outside that run and needs its own case.
        components = static_cast<uint16_t>(glType == GL_FLOAT ? 1 : glType - GL_FLOAT_VEC2 + 2);
        return EVAVT_FLOAT;
    case GL_INT:
    case GL_BOOL:
        components = 1;
        return EVAVT_INT;
    case GL_INT_VEC2:
    case GL_INT_VEC3:
    case GL_INT_VEC4:
        components = static_cast<uint16_t>(glType - GL_INT_VEC2 + 2);
        return EVAVT_INT;
    case GL_BOOL_VEC2:
    case GL_BOOL_VEC3:
    case GL_BOOL_VEC4:
        components = static_cast<uint16_t>(glType - GL_BOOL_VEC2 + 2);
        return EVAVT_INT;
    default:
        components = 0;
        return EVAVT_UNSET;
    }
}

CGLSLShaderCode::CGLSLShaderCode(const char* name, const std::vector<const char*>& sources,
                                 uint8_t shaderType, CProgrammableGLDriver* driver, bool hasDiscard)
    : IShaderCode(name), driver_(driver), hasDiscard_(hasDiscard ? 1 : 0) {
    const auto& gl = driver_->gl();
    shader_ = gl.CreateShader(getGLShaderKind(shaderType));
    // With no length array, GL reads each source up to its terminator, so every string must be
    // null-terminated. GL copies the text and joins the pieces in order, so the pointers need not
    // outlive this call.
    gl.ShaderSource(shader_, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
}

CGLSLShaderCode::CGLSLShaderCode(const char* name, CProgrammableGLDriver* driver)
    : IShaderCode(name), driver_(driver) {}

// The driver is held as a plain pointer and must outlive the stage. GL puts off the real deletion
// while a program still has the shader attached.
CGLSLShaderCode::~CGLSLShaderCode() {
    if (shader_ != 0) driver_->gl().DeleteShader(shader_);
}

// The kind is not stored but asked of GL, so it needs a live shader object. Without one the answer
// is false, and serializeAttributes then writes the vertex type.
bool CGLSLShaderCode::isFragment() const {
    if (shader_ == 0) return false;
    GLint kind = 0;
    driver_->gl().GetShaderiv(shader_, GL_SHADER_TYPE, &kind);
    return kind == GL_FRAGMENT_SHADER;
}

// A failure leaves compiled_ at 0, so a later call tries again. The caller's log is written only
// on failure or when there are warnings; otherwise it keeps what it held.
bool CGLSLShaderCode::compile(std::string* log) {
    if (compiled_) return true;
    const auto& gl = driver_->gl();
    gl.CompileShader(shader_);
    GLint status = GL_FALSE;
    gl.GetShaderiv(shader_, GL_COMPILE_STATUS, &status);
    const bool fragment = isFragment();
    if (status != GL_TRUE) {
        const std::string text = readShaderLog(gl, shader_);
        os::Printer::logf(ELL_ERROR, "compiling GLSL %s shader \"%s\": failed:\n%s",
                          fragment ? "fragment" : "vertex", getName().c_str(), text.c_str());
        if (log) *log = text;
        return false;
    }
    const std::string text = readShaderLog(gl, shader_);
    // The text has already lost its terminator, so one is added back before comparing with a
    // length that counts it. In effect the log must be non-empty and contain the word WARNING,
    // which keeps purely informational driver output quiet.
    if (text.size() + 1 >= size_t(kMeaningfulLogLength) && text.find("WARNING") != std::string::npos) {
        os::Printer::logf(ELL_WARNING, "compiling GLSL %s shader \"%s\": warnings:\n%s",
                          fragment ? "fargment" : "vertex", getName().c_str(), text.c_str());
        if (log) *log = text;
    }
    compiled_ = 1;
    return true;
}

std::string CGLSLShaderCode::readSource() const {
    std::string source;
    if (shader_ == 0) return source;
    GLint length = 0;
    driver_->gl().GetShaderiv(shader_, GL_SHADER_SOURCE_LENGTH, &length);
    source.assign(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) driver_->gl().GetShaderSource(shader_, length, nullptr, &source[0]);
    source.resize(std::strlen(source.c_str()));
    return source;
}

// Kind and source are both read from the GL shader, so they must be saved before it is deleted. A
// second call returns at the zero shader and does not overwrite what was kept.
void CGLSLShaderCode::releaseGL() {
    if (shader_ == 0) return;
    keptFragment_ = isFragment();
    keptCompiled_ = compiled_ != 0;
    keptSource_ = readSource();
    driver_->gl().DeleteShader(shader_);
    shader_ = 0;
    compiled_ = 0;
    released_ = true;
}

// Does nothing unless releaseGL ran before. compiled_ was cleared there, so the compile at the end
// really runs in the new context instead of returning early.
void CGLSLShaderCode::restoreGL() {
    if (!released_) return;
    released_ = false;
    const auto& gl = driver_->gl();
    shader_ = gl.CreateShader(keptFragment_ ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
    const char* source = keptSource_.c_str();
    gl.ShaderSource(shader_, 1, &source, nullptr);
    // The swap frees the kept text's memory. It has to follow ShaderSource, because source points
    // into that string.
    std::string().swap(keptSource_);
    if (keptCompiled_) compile();
}

void CGLSLShaderCode::serializeAttributes(io::IAttributes* out) const {
    out->addEnum("Type", isFragment() ? EGST_FRAGMENT : EGST_VERTEX, getShaderTypeNames(), false);
    // This is the whole text GL holds, so option text that deserializeAttributes put in front of
    // the code is already part of it.
    const std::string source = readSource();
    out->addString("Code", source.c_str(), false);
    out->addString("Options", "", false);
}

void CGLSLShaderCode::deserializeAttributes(io::IAttributes* in) {
    const std::string options = in->getAttributeAsString("Options");
    const std::string code = in->getAttributeAsString("Code");
    const uint8_t type = io::readEnum(*in, "Type", getShaderTypeNames(), EGST_VERTEX);
    // The source is about to change, so the compiled mark has to go or compile would return early
    // and leave the new text uncompiled.
    compiled_ = 0;
    const auto& gl = driver_->gl();
    // The stored type matters only when a shader object must be created. An existing object keeps
    // its kind, since GL fixes that at creation.
    if (shader_ == 0)
        shader_ = gl.CreateShader(type == EGST_FRAGMENT ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
    const char* sources[] = {options.c_str(), code.c_str()};
    // GL joins the two strings with nothing between them, options first.
    gl.ShaderSource(shader_, 2, sources, nullptr);
}

CGLSLShader::CGLSLShader(uint16_t id, const char* name, const boost::intrusive_ptr<CGLSLShaderCode>& vertex,
                         const boost::intrusive_ptr<CGLSLShaderCode>& fragment, CProgrammableGLDriver* driver,
                         bool linkNow)
    : IShader(id, name, driver), driver_(driver), vertex_(vertex), fragment_(fragment) {
    createProgram();
    // Without linkNow the program exists with its stages attached and waits for a call to link.
    // When linking fails here, the definitions and the program both go, so getProgram answers 0.
    if (linkNow && !link()) {
        dropDefinitions();
        driver_->gl().DeleteProgram(program_);
        program_ = 0;
    }
}

CGLSLShader::CGLSLShader(CProgrammableGLDriver* driver) : IShader(0, "", driver), driver_(driver) {
    setValid(false);
}

CGLSLShader::~CGLSLShader() {
    if (program_ != 0) driver_->gl().DeleteProgram(program_);
}

// Attaches whatever GL shaders the stages hold now, so after a context change the stages must be
// restored first. A missing stage is skipped. The discard flag comes from the fragment stage
// alone.
void CGLSLShader::createProgram() {
    const auto& gl = driver_->gl();
    program_ = gl.CreateProgram();
    if (vertex_) gl.AttachShader(program_, vertex_->getGLShader());
    if (fragment_) {
        gl.AttachShader(program_, fragment_->getGLShader());
        setHasDiscard(fragment_->hasDiscard());
    }
}

// The base is given nulls before the arrays it was handed can be freed. The first block is moved
// to firstLink_ instead of being freed, and serves as the slot template from then on: a second
// link saves the block of the first, and a third frees the block of the second.
void CGLSLShader::dropDefinitions() {
    setStage(0, nullptr, 0, 0);
    setVertexAttributes(nullptr, 0, nullptr);
    if (!current_) return;
    if (!firstLink_)
        firstLink_ = std::move(current_);
    else
        current_.reset();
}

bool CGLSLShader::readAttributes(SDefinitions& out, int32_t count, int32_t maxLength) {
    const auto& gl = driver_->gl();
    std::vector<char> name(size_t(maxLength) + 1, '\0');
    out.Attributes.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        // Cleared on each pass so that a failed query yields an empty name and not the one from
        // the attribute before.
        name[0] = '\0';
        gl.GetActiveAttrib(program_, static_cast<GLuint>(i), maxLength + 1, nullptr, &size, &type,
                           name.data());
        const uint8_t attribute = getVertexAttributeFromSemantic(name.data());
        // A name that maps to no known attribute leaves a default entry in its slot, so array
        // positions still match GL's active indices.
        if (attribute >= EVA_COUNT) continue;
        uint16_t components = 0;
        const uint8_t valueType = getAttributeValueType(type, components);
        const GLint location = gl.GetAttribLocation(program_, name.data());
        out.Attributes[size_t(i)] =
            SShaderVertexAttributeDef(name.data(), attribute, valueType, components,
                                      static_cast<uint16_t>(location), IShader::kNoIndex);
    }
    return true;
}

// On the first link each uniform takes the slot of its GL index. On a relink the array has the
// size and order of the first link. If that was A, B, C and GL now reports C, A, then C goes to
// slot 2, A to slot 0, and slot 1 stays a default entry.
bool CGLSLShader::readUniforms(SDefinitions& out, int32_t count, int32_t maxLength) {
    const auto& gl = driver_->gl();
    std::vector<char> buffer(size_t(maxLength) + 1, '\0');
    const size_t definitions = firstLink_ ? firstLink_->Parameters.size() : size_t(count);
    out.Parameters.assign(definitions, SShaderParameterDef());
    for (int32_t i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        GLsizei length = 0;
        buffer[0] = '\0';
        gl.GetActiveUniform(program_, static_cast<GLuint>(i), maxLength + 1, &length, &size, &type,
                            buffer.data());
        std::string name(buffer.data());
        // GL reports an array under its first element, so "lights[0]" with size 4 becomes
        // "lights". A uniform of size 1 keeps its name as reported.
        if (size > 1 && name.size() > kArraySuffixLength &&
            name.compare(name.size() - kArraySuffixLength, kArraySuffixLength, kArraySuffix) == 0)
            name.resize(name.size() - kArraySuffixLength);
        // The location needs the name as GL knows it, so it is looked up before
        // splitParameterProperties gets the chance to change that name.
        const GLint location = gl.GetUniformLocation(program_, name.c_str());
        std::string properties;
        const bool hasProperties = splitParameterProperties(name, properties);
        const uint8_t valueType = getUniformValueType(type);
        size_t slot = size_t(i);
        if (firstLink_) {
            const core::SSharedString interned = core::SSharedString::intern(name.c_str(), false);
            // The value definitions means that no slot was found. Name, value type and array size
            // must all agree with the old entry, and a uniform without a match is left out.
            slot = definitions;
            for (size_t k = 0; k < definitions && slot == definitions; ++k) {
                const SShaderParameterDef& old = firstLink_->Parameters[k];
                if (interned.c_str() && old.Name == interned && old.ValueType == valueType &&
                    old.ArraySize == uint16_t(size))
                    slot = k;
            }
            if (slot == definitions) continue;
        }
        SShaderParameterDef& def = out.Parameters[slot];
        def = SShaderParameterDef(name.c_str(), ESPT_NONE, valueType, static_cast<uint16_t>(size),
                                  static_cast<uint32_t>(location));
        parseParameterProperties(def, hasProperties ? properties.c_str() : nullptr, out.Attributes.data(),
                                 out.Attributes.size(), nullptr);
    }
    return true;
}

// The shader is marked invalid first and valid only at the very end, so every early return leaves
// it invalid. If GL rejects the link, the previous definitions are still installed; the later
// failures come after they were dropped.
bool CGLSLShader::link() {
    setValid(false);
    const auto& gl = driver_->gl();
    gl.LinkProgram(program_);
    const GLint logLength = programValue(gl, program_, GL_INFO_LOG_LENGTH);
    if (programValue(gl, program_, GL_LINK_STATUS) != GL_TRUE) {
        os::Printer::logf(ELL_ERROR, "%s : GLSL shader program failed to link\n%s", getName().c_str(),
                          readProgramLog(gl, program_, logLength).c_str());
        return false;
    }
    if (logLength >= kMeaningfulLogLength)
        os::Printer::logf(ELL_WARNING, "%s : GLSL shader program has warnings\n%s", getName().c_str(),
                          readProgramLog(gl, program_, logLength).c_str());
    const GLint attributeCount = programValue(gl, program_, GL_ACTIVE_ATTRIBUTES);
    const GLint uniformCount = programValue(gl, program_, GL_ACTIVE_UNIFORMS);
    // Must run before readUniforms, which looks at firstLink_ to decide whether this is a relink.
    // On the second link it is this call that fills firstLink_.
    dropDefinitions();
    const GLint attributeLength = programValue(gl, program_, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH);
    if (uniformCount >= 1 && attributeLength == 0) {
        os::Printer::logWithHint(getName().c_str(), "failed to find attribute information", ELL_ERROR);
        return false;
    }
    const GLint uniformLength = programValue(gl, program_, GL_ACTIVE_UNIFORM_MAX_LENGTH);
    // A program without active uniforms reports a length of 0 and is refused here, so linking
    // needs at least one.
    if (uniformLength == 0) {
        os::Printer::logWithHint(getName().c_str(), "failed to find uniform information", ELL_ERROR);
        return false;
    }
    std::unique_ptr<SDefinitions> definitions(new SDefinitions());
    // Attributes come first because readUniforms passes them to parseParameterProperties.
    readAttributes(*definitions, attributeCount, attributeLength);
    readUniforms(*definitions, uniformCount, uniformLength);
    SShaderParameterDef* parameters = definitions->Parameters.data();
    const size_t count = definitions->Parameters.size();
    assignTextureUnits(parameters, count);
    // The first link's block was saved after sorting, so a relink that fills its slots already has
    // that order. Its count is reused, and sorting again could move parameters away from their
    // first positions.
    definitions->AutomaticCount =
        firstLink_ ? firstLink_->AutomaticCount : sortAutomaticParameters(parameters, count);
    if (!linkTexCoordParameters(parameters, count, definitions->Attributes.data(),
                                definitions->Attributes.size()))
        return false;
    // Per attribute: its own parameter link, then the textures sampled with its coordinates.
    const size_t attributes = definitions->Attributes.size();
    std::vector<uint16_t>& links = definitions->Links;
    // The table starts with attributes + 1 offsets, counted from its own beginning, followed by
    // the parameter indices. Attribute k owns the entries from links[k] up to links[k + 1]. With
    // two attributes, the first having parameter link 7 and texture parameter 9 and the second
    // having none, the table is 3, 5, 5, 7, 9.
    links.assign(attributes + 1, 0);
    std::vector<uint16_t> indices;
    for (size_t k = 0; k < attributes; ++k) {
        links[k] = static_cast<uint16_t>(attributes + 1 + indices.size());
        const SShaderVertexAttributeDef& attribute = definitions->Attributes[k];
        if (attribute.ParameterLink != IShader::kNoIndex) indices.push_back(attribute.ParameterLink);
        for (size_t p = 0; p < count; ++p)
            if (parameters[p].Type == ESPT_TEXTURE && parameters[p].Extra == attribute.Type)
                indices.push_back(static_cast<uint16_t>(p));
    }
    // The extra offset closes the last attribute's range, so readers need no special case for it.
    links[attributes] = static_cast<uint16_t>(attributes + 1 + indices.size());
    links.insert(links.end(), indices.begin(), indices.end());
    install(std::move(definitions));
    linkedOnce_ = 1;
    setValid(true);
    return true;
}

// The base receives pointers into the block's vectors, so these must not be resized once
// installed. Moving the unique_ptr does not move the block, and the pointers taken in link stay
// good.
void CGLSLShader::install(std::unique_ptr<SDefinitions> definitions) {
    current_ = std::move(definitions);
    setVertexAttributes(current_->Attributes.data(), static_cast<uint8_t>(current_->Attributes.size()),
                        current_->Links.data());
    setStage(0, current_->Parameters.data(), current_->AutomaticCount,
             static_cast<uint16_t>(current_->Parameters.size()));
}

// Drops the stages along with the program and does not set released_, so a later restoreGL does
// nothing.
void CGLSLShader::unload() {
    if (program_ != 0) driver_->gl().DeleteProgram(program_);
    program_ = 0;
    vertex_.reset();
    fragment_.reset();
}

// The definitions stay in place, ready for the next link to use as its template. A shader without
// a program is not marked as released, and restoreGL passes over it.
void CGLSLShader::releaseGL() {
    if (program_ == 0) return;
    driver_->gl().DeleteProgram(program_);
    program_ = 0;
    released_ = true;
}

void CGLSLShader::restoreGL() {
    if (!released_) return;
    released_ = false;
    createProgram();
    // A program that had never been linked successfully is only created again with its stages, not
    // linked.
    if (linkedOnce_) link();
}

void CGLSLShader::serializeAttributes(io::IAttributes* out) const {
    IShader::serializeAttributes(out);
    const char* const groups[] = {"VertexShader", "FragmentShader"};
    const CGLSLShaderCode* codes[] = {vertex_.get(), fragment_.get()};
    for (size_t k = 0; k < 2; ++k) {
        // A missing stage writes no group at all.
        if (!codes[k]) continue;
        out->pushContext(groups[k]);
        codes[k]->serializeAttributes(out);
        out->popContext();
    }
}

void CGLSLShader::deserializeAttributes(io::IAttributes* in) {
    const char* const groups[] = {"VertexShader", "FragmentShader"};
    boost::intrusive_ptr<CGLSLShaderCode>* codes[] = {&vertex_, &fragment_};
    for (size_t k = 0; k < 2; ++k) {
        in->pushContext(groups[k]);
        // Both stages exist after this loop, whichever were set before, because a missing one is
        // created empty and filled from its group.
        if (!*codes[k]) *codes[k] = new CGLSLShaderCode("", driver_);
        (*codes[k])->deserializeAttributes(in);
        in->popContext();
        (*codes[k])->compile();
    }
    // Runs after the loop because createProgram attaches the GL shaders the stages hold by then. A
    // stage that already had a GL shader is refilled in place, so an existing program keeps it
    // attached and only needs linking again.
    if (program_ == 0) createProgram();
    link();
}

} // namespace video
} // namespace lumora
