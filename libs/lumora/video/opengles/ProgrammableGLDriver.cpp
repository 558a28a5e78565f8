// The programmable layer's matrices and the per-pass work of a draw: the pass's program and the
// vertex attributes of its streams.
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"
#include "lumora/video/opengles/GLSLParameterCommit.h"
#include "lumora/video/opengles/OpenGLES2Driver.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace lumora {
namespace video {
namespace {

// The derived matrices that depend on the view and projection matrices (bit t - Model View Matrix).
constexpr uint32_t kViewDependents = 0x3bef7;
// A mask has to name indirect dependents too, because getAutomaticMatrix tests only the bit of the
// matrix asked for. Bit 7, type 84, is set since it inverts model view projection, and bit 10,
// type 87, since it transposes the inverse of view projection. A new row in kDerivations needs its
// bit in the mask of each base matrix it reaches.
constexpr uint32_t kProjectionDependents = 0x1e2ca6;

// How each derived matrix comes from the others; negative sources are the base matrices.
enum EDerivation : uint8_t { ED_PRODUCT, ED_INVERSE, ED_TRANSPOSE };
// Parameter types are unsigned bytes, so a negative number cannot be mistaken for one, and the
// sign alone tells a base matrix from a derived one.
constexpr int32_t kWorld = -1;
constexpr int32_t kView = -2;
constexpr int32_t kProjection = -3;

// Second is read only for products; inverses and transposes leave it 0.
struct SDerivation {
    EDerivation Kind;
    int32_t First;
    int32_t Second;
};

// Indexed by type - Model View Matrix; a product applies Second first.
constexpr SDerivation kDerivations[CProgrammableGLDriver::kDerivedMatrixCount] = {
    {ED_PRODUCT, kView, kWorld},                            // 77 model view
    {ED_PRODUCT, kProjection, ESPT_MODEL_VIEW_MATRIX},      // 78 model view projection
    {ED_PRODUCT, kProjection, kView},                       // 79 view projection
    {ED_INVERSE, kWorld, 0},                                // 80
    {ED_INVERSE, kView, 0},                                 // 81
    {ED_INVERSE, ESPT_VIEW_PROJECTION_MATRIX, 0},           // 82
    {ED_INVERSE, ESPT_MODEL_VIEW_MATRIX, 0},                // 83
    {ED_INVERSE, ESPT_MODEL_VIEW_PROJECTION_MATRIX, 0},     // 84
    {ED_TRANSPOSE, ESPT_MODEL_MATRIX_INVERSE, 0},           // 85
    {ED_TRANSPOSE, ESPT_VIEW_MATRIX_INVERSE, 0},            // 86
    {ED_TRANSPOSE, ESPT_VIEW_PROJECTION_MATRIX_INVERSE, 0}, // 87
    {ED_TRANSPOSE, ESPT_VIEW_PROJECTION_MATRIX, 0},         // 88
    {ED_TRANSPOSE, ESPT_MODEL_VIEW_INVERSE, 0},             // 89
    {ED_TRANSPOSE, ESPT_MODEL_VIEW_PROJECTION_INVERSE, 0},  // 90
    {ED_TRANSPOSE, kWorld, 0},                              // 91
    {ED_TRANSPOSE, kView, 0},                               // 92
    {ED_TRANSPOSE, ESPT_MODEL_VIEW_MATRIX, 0},              // 93
    {ED_TRANSPOSE, ESPT_MODEL_VIEW_PROJECTION_MATRIX, 0},   // 94
    {ED_INVERSE, kProjection, 0},                           // 95
    {ED_TRANSPOSE, kProjection, 0},                         // 96
    {ED_TRANSPOSE, ESPT_PROJECTION_MATRIX_INVERSE, 0},      // 97
};

// Arrays of these attributes are normalized when they are not floats.
constexpr uint32_t kNormalizedAttributes = 0xCFFF0000u;

// GL types of the stream value types; Int and Unsigned Int have none.
constexpr GLenum kGLAttributeTypes[EVAVT_COUNT] = {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT, 0,
                                                   0,       GL_FLOAT};

// Gives the constant that the vertex shader reads when a stream is missing. Starting from (0, 0,
// 0, 1), a normal becomes (0, 0, 1, 1), a tangent (1, 0, 0, 1) and a binormal (0, 1, 0, 1); the
// two colours are all ones, which leaves a product unchanged, and the instance ID is all zeros.
void defaultAttributeValue(uint32_t attribute, float (&value)[4]) {
    const float none[4] = {0, 0, 0, 1};
    std::copy(none, none + 4, value);
    if (attribute == EVA_NORMAL) {
        value[2] = 1;
    } else if (attribute == EVA_COLOR0 || attribute == EVA_COLOR1) {
        std::fill(value, value + 4, 1.0f);
    } else if (attribute >= EVA_TANGENT0 && attribute < EVA_TANGENT0 + 4) {
        value[0] = 1;
    } else if (attribute >= EVA_BINORMAL0 && attribute < EVA_BINORMAL0 + 4) {
        value[1] = 1;
    } else if (attribute == EVA_INSTANCE_ID) {
        value[3] = 0;
    }
}

} // namespace

uint32_t CProgrammableGLDriver::setTransformImpl(E_TRANSFORMATION_STATE kind, const core::matrix4& matrix,
                                                 uint32_t) {
    switch (kind) {
    case ETS_VIEW:
        // Draws already batched belong to the old view, so they go out before it is replaced; the
        // projection below needs the same order.
        flushBatch();
        view_ = matrix;
        markDirty(kViewDependents);
        break;
    case ETS_PROJECTION:
        flushBatch();
        projection_ = matrix;
        // The orientation goes into the stored matrix, so the matrices derived from the projection
        // carry it as well.
        applyOrientation(projection_);
        markDirty(kProjectionDependents);
        break;
    case ETS_WORLD:
        world_ = matrix;
        markDirty(kWorldDependents);
        break;
    default:
        break;
    }
    return 0;
}

const core::matrix4& CProgrammableGLDriver::getBaseMatrix(int32_t source) const {
    return source == kWorld ? world_ : source == kView ? view_ : projection_;
}

const core::matrix4& CProgrammableGLDriver::getAutomaticMatrix(uint8_t type) {
    if (type == ESPT_MODEL_MATRIX) return world_;
    if (type == ESPT_VIEW_MATRIX) return view_;
    if (type == ESPT_PROJECTION_MATRIX) return projection_;
    // The subtraction is unsigned: type 70 gives 4294967289 and type 98 gives 21, so one
    // comparison turns away numbers on both sides of the table, which get the world matrix.
    const uint32_t slot = uint32_t(type) - ESPT_MODEL_VIEW_MATRIX;
    if (slot >= kDerivedMatrixCount) return world_;
    core::matrix4& out = derived_[slot];
    if ((dirtyMatrices_ >> slot & 1) == 0) return out;
    const SDerivation& derivation = kDerivations[slot];
    // A derived source goes through getAutomaticMatrix again and is refreshed first. Type 90 at
    // its stalest goes through 84, 78 and 77 before it reaches base matrices, and each step stores
    // its result and clears its own bit. The recursion ends because no row of the table leads back
    // to itself.
    const auto operand = [this](int32_t source) -> const core::matrix4& {
        return source < 0 ? getBaseMatrix(source) : getAutomaticMatrix(static_cast<uint8_t>(source));
    };
    switch (derivation.Kind) {
    case ED_PRODUCT: {
        const core::matrix4 first = operand(derivation.First);
        out.multiply(first, operand(derivation.Second));
        break;
    }
    case ED_INVERSE:
        operand(derivation.First).getInverse(out);
        break;
    case ED_TRANSPOSE:
        operand(derivation.First).getTransposed(out);
        break;
    }
    dirtyMatrices_ &= ~(1u << slot);
    return out;
}

uint16_t CProgrammableGLDriver::usePassProgram(uint8_t pass) {
    const CMaterial* material = getCurrentMaterial().get();
    const STechnique* technique = material ? material->getEffectiveTechnique() : nullptr;
    if (!technique || pass >= technique->PassCount) return 0;
    const SRenderPass& record = technique->Passes[pass];
    // Programs of another kind (a name-only shader) leave GL's program as it is.
    auto* program = dynamic_cast<CGLSLShader*>(record.Shader.get());
    if (!program || program->getDriver() != this) return 0;
    // The bind is skipped for the program already in use, but the material values below are still
    // sent, since another material may share the program.
    if (program != currentProgram_.get()) {
        gl_.UseProgram(program->getProgram());
        currentProgram_ = program;
    }
    const CDrawingScope scope(*this);
    return CGLSLParameterCommit(*this, *program, nullptr, nullptr)
        .commitMaterial(*material, record.Bindings, record.Bindings + record.MaterialBindingCount, 0);
}

void CProgrammableGLDriver::setupPass(uint8_t pass, const CVertexStreams* streams,
                                      const uint8_t* attributeMap) {
    if (pass > 0) applyPassState();
    const CMaterial* material = getCurrentMaterial().get();
    const STechnique* technique = material ? material->getEffectiveTechnique() : nullptr;
    if (!technique || pass >= technique->PassCount) return;
    const SRenderPass& record = technique->Passes[pass];
    auto* program = dynamic_cast<CGLSLShader*>(record.Shader.get());
    // Pass 0's program became current with the material, unless another pass ran since.
    if (pass > 0 || program != currentProgram_.get()) usePassProgram(pass);
    // usePassProgram leaves the current program alone when it turns one down, so this check keeps
    // values from going to the wrong program.
    if (!program || program != currentProgram_.get()) return;
    const CDrawingScope scope(*this);
    CGLSLParameterCommit commit(*this, *program, streams, attributeMap);
    // The bindings lie in one array as material, textures, globals: with counts 3 and 2, textures
    // start at index 3 and globals at 5. The global commit continues from the unit that the
    // texture commit returned, so the two do not take the same texture unit.
    const SShaderParameterBinding* textures = record.Bindings + record.MaterialBindingCount;
    const SShaderParameterBinding* globals = textures + record.TextureBindingCount;
    const uint16_t unit = commit.commitMaterial(*material, textures, globals, 0);
    commit.commitGlobals(globals, globals + record.getGlobalBindingCount(), unit);
    commit.commitAutomatic(record.AutomaticParameters, record.AutomaticParameters + record.AutomaticCount);
}

void CProgrammableGLDriver::setupVertexAttributes(const SRenderPass& pass, const CVertexStreams* streams,
                                                  const uint8_t* attributeMap) {
    const IShader* program = pass.Shader.get();
    if (!program) return;
    uint32_t enabled = 0;
    // Neighbouring attributes of one interleaved buffer share a single bind, and base is kept
    // along with it.
    const IBuffer* previous = nullptr;
    const uint8_t* base = nullptr;
    for (uint8_t a = 0; a < program->getAttributeCount(); ++a) {
        const SShaderVertexAttributeDef& attribute = program->getVertexAttributes()[a];
        if (attribute.Type >= EVA_COUNT || attribute.Index == IShader::kNoIndex) continue;
        const uint8_t index = attributeMap ? attributeMap[attribute.Type] : detail::kNoStream;
        const SVertexStream* stream =
            streams && index != detail::kNoStream && index < streams->getStreamCount()
                ? streams->begin() + index
                : nullptr;
        IBuffer* buffer = stream ? stream->buffer.get() : nullptr;
        // OpenGL ES 2.0 has no integer attribute arrays: such a stream reads as missing.
        const GLenum glType =
            stream && stream->valueType < EVAVT_COUNT ? kGLAttributeTypes[stream->valueType] : 0;
        const bool usable = buffer && glType != 0 && (buffer->hasGpuObject() || buffer->getClientData());
        if (!usable) {
            float value[4];
            defaultAttributeValue(attribute.Type, value);
            // The index stays out of enabled, so the loop at the end switches its array off; GL
            // uses this constant only while the array is disabled.
            gl_.VertexAttrib4f(attribute.Index, value[0], value[1], value[2], value[3]);
            continue;
        }
        if (buffer != previous) {
            previous = buffer;
            const bool ours = buffer->getDriver() == this && !hasNoGpuSide(buffer->getUsage());
            if (ours && buffer->hasGpuObject()) {
                auto* glBuffer = static_cast<CBuffer*>(buffer);
                if (glBuffer->getStateBits() & (EBS_CONTENT_DIRTY | EBS_STORAGE_STALE)) glBuffer->upload();
            } else if (ours) {
                buffer->bind(EBBF_DRAW, 0);
            }
            // Asked again because bind may have created the object. With one, base is null and the
            // attribute pointer is an offset into it; without one, buffer 0 is bound so that GL
            // takes the pointer as an address in client memory.
            if (ours && buffer->hasGpuObject()) {
                static_cast<CBuffer*>(buffer)->bindOnFrameThread();
                base = nullptr;
            } else {
                bindBuffer(EBT_VERTEX, 0, false);
                base = static_cast<const uint8_t*>(buffer->getClientData());
            }
        }
        const uint16_t valueType = stream->valueType;
        // An unsigned byte of 255 arrives as 1.0 when normalized and as 255.0 otherwise.
        const bool normalized =
            valueType != EVAVT_FLOAT && (kNormalizedAttributes >> attribute.Type & 1) != 0;
        // GL records the bound buffer at this call, so the bind has to come first. A stream of
        // four components for an ArraySize of 3 passes 3, and the stride steps over the rest.
        gl_.VertexAttribPointer(attribute.Index, std::min<GLint>(stream->componentCount, attribute.ArraySize),
                                glType, normalized ? GL_TRUE : GL_FALSE, stream->stride,
                                detail::offsetAddress(base, stream->offset));
        if (attribute.Index < 32) enabled |= 1u << attribute.Index;
    }
    // Only arrays that differ from the last draw are touched: going from mask 7 to 5 gives a
    // difference of 2, so array 1 is switched off and nothing else. The saved mask must match GL's
    // state, since this loop and restoreRenderStates both rely on it.
    const uint32_t changed = enabled ^ enabledAttributeArrays_;
    for (uint32_t array = 0; array < 32; ++array) {
        if ((changed >> array & 1) == 0) continue;
        if (enabled >> array & 1)
            gl_.EnableVertexAttribArray(array);
        else
            gl_.DisableVertexAttribArray(array);
    }
    enabledAttributeArrays_ = enabled;
}

} // namespace video
} // namespace lumora
