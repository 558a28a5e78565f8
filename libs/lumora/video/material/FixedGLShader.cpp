/*
 * Turns a pair of fixed-function states into the description a material system expects from a
 * shader: vertex attributes, bindable parameters, client arrays and texture unit runs. build()
 * derives all of it in one pass, first collecting attribute bits, then listing parameters, then
 * linking attributes to texture matrices, and finally hands the tables to IShader. It runs from
 * the constructor that receives states and again after deserialization, so it resets each table
 * before filling it. The order of the parameters matters outside this class, because the batch
 * bindings pair them by slot number.
 */
#include "lumora/video/material/FixedGLShader.h"

#include "lumora/io/IAttributes.h"
#include "lumora/video/RenderStateNames.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace lumora {
namespace video {
namespace {

using SVertexState = SFixedGLShaderVertexState;

// Bits 1 to 15 are left out because the client array mask uses the bits from 1 up for texture
// units, not for attribute numbers.
constexpr uint32_t kAttributeBitsToClientArrays = 1u << EVA_POSITION | 0xFFFF0000u;
constexpr uint8_t kUnindexed = 255;
constexpr uint16_t kNoLink = 0xFFFF;
constexpr uint8_t kFirstThreeComponentAttribute = EVA_TANGENT0;

constexpr uint32_t bit(uint32_t attribute) {
    return 1u << attribute;
}

// Gathers the parameter definitions in order, naming each from its type's display name.
class CParameterList {
public:
    explicit CParameterList(std::vector<SShaderParameterDef>& out) : out_(out) {}

    // Returns the index of the new entry, which build() uses to link a coordinate attribute to its
    // matrix. Both arguments are passed for every format; one with just "%s" ignores the number.
    // With kLightName and subID 2 the type name is followed by " [2]".
    uint16_t add(uint8_t type, uint8_t valueType, uint8_t subID = kUnindexed, const char* format = "%s") {
        const char* typeName = getShaderParameterTypeNames()[type];
        char name[64];
        std::snprintf(name, sizeof(name), format, typeName, static_cast<unsigned>(subID));
        out_.emplace_back(name, type, valueType, 1, 0, subID);
        return static_cast<uint16_t>(out_.size() - 1);
    }

private:
    std::vector<SShaderParameterDef>& out_;
};

const char* const kLightName = "%s [%u]";
const char* const kNumberedName = "%s%u";
const char* const kUnindexedName = "%s";

} // namespace

CFixedGLShader::CFixedGLShader(uint16_t id, const char* name, IVideoDriver* driver,
                               const SFixedGLShaderVertexState* vertexState,
                               const SFixedGLShaderFragmentState* fragmentState,
                               const SFixedGLDriverLimits& limits)
    : IShader(id, name, driver), limits_(limits), vertexState_(vertexState), fragmentState_(fragmentState) {
    build();
}

// Does not call build(), so there are no attributes, parameters or units until
// deserializeAttributes runs. The state pointers already refer to the shader's own defaults and
// are never null.
CFixedGLShader::CFixedGLShader(IVideoDriver* driver, const SFixedGLDriverLimits& limits)
    : IShader(0, "", driver), limits_(limits), vertexState_(&ownVertexState_),
      fragmentState_(&ownFragmentState_) {
    std::memset(texCoordUnits_, kNoUnit, sizeof(texCoordUnits_));
}

void CFixedGLShader::build() {
    const SVertexState& vertex = *vertexState_;
    const SFixedGLShaderFragmentState& fragment = *fragmentState_;
    // Clamping to kUnitCount also keeps the per-unit arrays below in bounds. With three active
    // units on a driver that has two, unit 2 gets neither coordinates nor parameters.
    const uint32_t units = std::min({fragment.getActiveUnitCount(), limits_.textureUnits, kUnitCount});
    const uint32_t lights =
        std::min({vertex.getLightCount(), limits_.lights, SFixedGLDriverLimits::kMaxLights});
    const uint32_t planes = std::min(limits_.clipPlanes, SFixedGLShaderFragmentState::kClipPlaneCount);
    // Taken from the unclamped count: if the driver limit is 0 lights, the material colours are
    // still listed, just without any per-light entries.
    const bool lighting = vertex.getLightCount() != 0;
    const uint32_t colorGen = vertex.getColorGen();

    // Starts from position and colour; the steps below add or remove bits. Their order counts,
    // since colour generation comes last and overrides what lighting decided about Color0.
    uint32_t mask = bit(EVA_POSITION) | bit(EVA_COLOR0);
    clientArrayMask_ = 0;
    std::memset(texCoordUnits_, kNoUnit, sizeof(texCoordUnits_));
    for (uint32_t unit = 0; unit < SVertexState::kTexGenUnits; ++unit)
        if (vertex.getTexGen(unit) != SVertexState::ETG_NONE) mask |= bit(EVA_NORMAL);
    if (lighting) {
        mask |= bit(EVA_NORMAL);
        // Without colour material the lit colour comes from material parameters, so the vertex
        // colour is not read.
        if (!vertex.getColorMaterialEnable()) mask &= ~bit(EVA_COLOR0);
    }
    setHasDiscard(fragment.getAlphaTestEnable());

    // Per unit: the coordinate attribute an array-fed unit reads, EVA_NONE otherwise.
    uint8_t texCoordOfUnit[kUnitCount];
    std::memset(texCoordOfUnit, EVA_NONE, sizeof(texCoordOfUnit));
    uint8_t arrayRun[kUnitCount];
    uint8_t computedRun[kUnitCount];
    uint32_t arrayCount = 0;
    uint32_t computedCount = 0;
    uint32_t nextTexCoord = EVA_TEXCOORD0;
    for (uint32_t unit = 0; unit < units; ++unit) {
        if (!fragment.Units[unit].readsTexture()) continue;
        const uint32_t texGen = vertex.getTexGen(unit);
        if (texGen == SVertexState::ETG_NONE) {
            // Point sprites get their coordinates during rasterization, so the unit claims no
            // attribute, no array bit and no place in either run.
            if (fragment.getPointSpriteEnable(unit)) continue;
            // Coordinate attributes are handed out in sequence, not by unit number. If units 0 and
            // 2 read arrays and unit 1 is a point sprite, unit 2 gets the attribute after
            // EVA_TEXCOORD0, arrayRun holds 0 and 2, and the unit bits are 1 and 3, or 0xA.
            texCoordOfUnit[unit] = static_cast<uint8_t>(nextTexCoord);
            mask |= bit(nextTexCoord++);
            arrayRun[arrayCount++] = static_cast<uint8_t>(unit);
        } else if (texGen == SVertexState::ETG_SIMPLE_SPHERE_MAP) {
            // Belongs to the array-fed run but claims no coordinate attribute, so it gets no
            // texture matrix later. The normal it needs was added to the mask above.
            arrayRun[arrayCount++] = static_cast<uint8_t>(unit);
        } else {
            computedRun[computedCount++] = static_cast<uint8_t>(unit);
        }
        // Computed units need their bit as well as array-fed ones.
        clientArrayMask_ |= 1u << (1 + unit);
    }
    // The runs are joined in one array. Array-fed units 0 and 2 with computed unit 1 give 0, 2, 1,
    // a start of 2 and an end of 3; the remaining entries stay kNoUnit.
    std::memcpy(texCoordUnits_, arrayRun, arrayCount);
    std::memcpy(texCoordUnits_ + arrayCount, computedRun, computedCount);
    softTexGenStart_ = static_cast<uint8_t>(arrayCount);
    texCoordUnitsEnd_ = static_cast<uint8_t>(arrayCount + computedCount);

    // A constant colour makes the vertex colour needless, even where colour material had kept it.
    // The other modes bring Color0 back even if lighting had dropped it.
    if (colorGen == SVertexState::ECG_CONSTANT) {
        mask &= ~bit(EVA_COLOR0);
    } else if (colorGen != SVertexState::ECG_NONE) {
        mask |= bit(EVA_COLOR0) | bit(EVA_NORMAL);
        if (colorGen == SVertexState::ECG_TANGENT_SPACE_DIRECTIONAL ||
            colorGen == SVertexState::ECG_TANGENT_SPACE_POINT)
            mask |= bit(EVA_TANGENT0) | bit(EVA_BINORMAL0);
    }
    clientArrayMask_ |= mask & kAttributeBitsToClientArrays;

    parameters_.clear();
    CParameterList parameters(parameters_);
    // Diffuse must stay in slot 0 and ambient, when present, in slot 1: CFixedGLLitDriverBinding
    // relies on these positions when it copies and compares parameters.
    parameters.add(ESPT_DIFFUSE_COLOR, ESPVT_COLOR);
    if (lighting) {
        if (!vertex.getColorMaterialEnable()) parameters.add(ESPT_AMBIENT_COLOR, ESPVT_COLOR);
        parameters.add(ESPT_SPECULAR_COLOR, ESPVT_COLOR);
        parameters.add(ESPT_EMSISSION_COLOR, ESPVT_COLOR);
        parameters.add(ESPT_SHININESS, ESPVT_FLOAT);
        parameters.add(ESPT_SCENE_AMBIENT_LIGHT, ESPVT_COLORF);
        // Eight entries per light. Two lights without colour material give 6 + 2 * 8 = 22
        // parameters up to this point.
        for (uint32_t light = 0; light < lights; ++light) {
            const uint8_t subID = static_cast<uint8_t>(light);
            parameters.add(ESPT_LIGHT_POSITION, ESPVT_FLOAT4, subID, kLightName);
            parameters.add(ESPT_LIGHT_DIRECTION, ESPVT_FLOAT3, subID, kLightName);
            parameters.add(ESPT_LIGHT_ATTENUATION, ESPVT_FLOAT3, subID, kLightName);
            parameters.add(ESPT_LIGHT_AMBIENT_COLOR, ESPVT_COLORF, subID, kLightName);
            parameters.add(ESPT_LIGHT_DIFFUSE_COLOR, ESPVT_COLORF, subID, kLightName);
            parameters.add(ESPT_LIGHT_SPECULAR_COLOR, ESPVT_COLORF, subID, kLightName);
            parameters.add(ESPT_LIGHT_SPOT_EXPONENT, ESPVT_FLOAT, subID, kLightName);
            parameters.add(ESPT_LIGHT_SPOT_CUTOFF, ESPVT_FLOAT, subID, kLightName);
        }
    }
    if (fragment.getAlphaTestEnable()) parameters.add(ESPT_ALPHA_REF, ESPVT_FLOAT);
    uint16_t textureMatrixOfUnit[kUnitCount];
    std::fill(std::begin(textureMatrixOfUnit), std::end(textureMatrixOfUnit), kNoLink);
    for (uint32_t unit = 0; unit < units; ++unit) {
        const SFixedGLShaderFragmentState::STexEnvState& state = fragment.Units[unit];
        if (!state.readsTexture()) continue;
        const uint8_t subID = static_cast<uint8_t>(unit);
        parameters.add(ESPT_TEXTURE, ESPVT_SAMPLER2D, subID, kNumberedName);
        // Only units with a coordinate attribute of their own get a matrix; sphere-mapped,
        // computed and point sprite units keep kNoLink.
        if (texCoordOfUnit[unit] != EVA_NONE)
            textureMatrixOfUnit[unit] =
                parameters.add(ESPT_TEXTURE_MATRIX, ESPVT_FLOAT4X4, subID, kNumberedName);
        if (state.readsConstant()) parameters.add(ESPT_TEXTURE_ENV_COLOR, ESPVT_COLOR, subID, kNumberedName);
    }
    // A plane enabled beyond the driver's limit gets no parameter.
    for (uint32_t plane = 0; plane < planes; ++plane)
        if (fragment.getClipPlaneEnable(plane))
            parameters.add(ESPT_CLIP_PLANE, ESPVT_FLOAT4, static_cast<uint8_t>(plane), kNumberedName);
    if (vertex.getFogMode() != SVertexState::EFM_NONE) {
        if (vertex.getFogMode() == SVertexState::EFM_LINEAR)
            parameters.add(ESPT_FOG_START_END, ESPVT_FLOAT2, 0, kNumberedName);
        else
            parameters.add(ESPT_FOG_DENSITY, ESPVT_FLOAT, 0, kNumberedName);
        parameters.add(ESPT_FOG_COLOR, ESPVT_COLOR, 0, kNumberedName);
    }
    if (colorGen == SVertexState::ECG_CONSTANT) {
        parameters.add(ESPT_COLORGEN_CONSTANT_COLOR, ESPVT_COLOR, 0, kUnindexedName);
    } else if (colorGen != SVertexState::ECG_NONE) {
        // The generated colour takes its light from a position named like that of light 0.
        parameters.add(ESPT_LIGHT_POSITION, ESPVT_FLOAT4, 0, "%s [0]");
    }

    attributes_.clear();
    for (uint32_t attribute = 0; attribute < EVA_COUNT; ++attribute) {
        if (!(mask & bit(attribute))) continue;
        // Position has four components, while the normal and everything from the tangent on have
        // three.
        const uint16_t arraySize =
            attribute < kFirstThreeComponentAttribute && attribute != EVA_NORMAL ? 4 : 3;
        uint16_t link = kNoLink;
        // Links the coordinate to the matrix of the unit reading it. In an unlit shader without
        // alpha test and with one array-fed unit, the parameters are diffuse 0, texture 1 and
        // matrix 2, so the first coordinate links to 2.
        for (uint32_t unit = 0; unit < kUnitCount; ++unit)
            if (texCoordOfUnit[unit] == attribute) link = textureMatrixOfUnit[unit];
        attributes_.emplace_back(collada::getVertexAttributeNames()[attribute],
                                 static_cast<uint8_t>(attribute), static_cast<uint8_t>(EVAVT_FLOAT),
                                 arraySize, 0xFFFF, link);
    }
    attributeLinks_.assign(attributes_.size(), 0);
    // The pointers are taken only now that the vectors have their final size, because growth could
    // move their storage. All parameters go to stage 0, which is why the bindings ask for the
    // count of that stage; stage 1 is empty.
    setVertexAttributes(attributes_.data(), static_cast<uint8_t>(attributes_.size()), attributeLinks_.data());
    setStage(0, parameters_.data(), 0, static_cast<uint16_t>(parameters_.size()));
    setStage(1, nullptr, 0, 0);
}

// The context names and their nesting must match deserializeAttributes, which walks the same path.
void CFixedGLShader::serializeAttributes(io::IAttributes* out) const {
    if (!out) return;
    IShader::serializeAttributes(out);
    out->pushContext("FixedGLShader");
    out->pushContext("VertexAttributes");
    vertexState_->serializeAttributes(out);
    out->popContext();
    out->pushContext("FragmentAttributes");
    fragmentState_->serializeAttributes(out);
    out->popContext();
    out->popContext();
}

void CFixedGLShader::deserializeAttributes(io::IAttributes* in) {
    if (!in) return;
    IShader::deserializeAttributes(in);
    // Copies the current states before reading, so the input is applied over the present values
    // and the states passed to the constructor are never written. For a shader already on its own
    // states this is a plain self-assignment.
    ownVertexState_ = *vertexState_;
    ownFragmentState_ = *fragmentState_;
    in->pushContext("FixedGLShader");
    in->pushContext("VertexAttributes");
    ownVertexState_.deserializeAttributes(in);
    in->popContext();
    in->pushContext("FragmentAttributes");
    ownFragmentState_.deserializeAttributes(in);
    in->popContext();
    in->popContext();
    // The pointers must be switched before build(), which reads through them; otherwise the tables
    // would still describe the previous states.
    vertexState_ = &ownVertexState_;
    fragmentState_ = &ownFragmentState_;
    build();
}

} // namespace video
} // namespace lumora
