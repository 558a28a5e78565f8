/*
 * Turns the parameter entries of effects and materials into values of a material or of a
 * renderer's defaults. An entry goes from setParameterValue to setEntry, which checks its element
 * count and type against the renderer's definition and then takes the path for matrices, lights,
 * samplers or plain values. Textures come from the context's database, while lights are only bound
 * by name on the root node. Two tables indexed by enum value drive the type check and the reading,
 * so their rows must stay in enum order.
 */
#include "lumora/collada/MaterialValues.h"

#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/EffectRecords.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/core/Printer.h"

#include <cmath>
#include <cstring>

namespace lumora {
namespace collada {
namespace {

using video::E_SHADER_PARAMETER_VALUE_TYPE;

// The type must be below 32; ECPT_COUNT is 23, so the present types fit a 32-bit mask.
constexpr uint32_t bit(uint32_t type) {
    return 1u << type;
}

// The collada types each renderer value type accepts, by value type.
constexpr uint32_t kColourSources = bit(ECPT_INT3) | bit(ECPT_INT4) | bit(ECPT_FLOAT3) | bit(ECPT_FLOAT4) |
                                    bit(ECPT_COLOR) | bit(ECPT_COLORF);
// The row is the type the renderer wants, the bits are the types it takes. The float3 row takes
// float3 and float4 but not float2, so a float3 is never filled from a shorter vector. Surface and
// technique are in no row and are therefore refused everywhere.
constexpr uint32_t kAccepted[video::ESPVT_COUNT] = {
    0,                                                                                        // ubyte
    bit(ECPT_INT) | bit(ECPT_INT2) | bit(ECPT_INT3) | bit(ECPT_INT4) | bit(ECPT_FLOAT),       // int
    bit(ECPT_INT2) | bit(ECPT_INT3) | bit(ECPT_INT4),                                         // int2
    bit(ECPT_INT3) | bit(ECPT_INT4),                                                          // int3
    bit(ECPT_INT4),                                                                           // int4
    bit(ECPT_INT) | bit(ECPT_FLOAT) | bit(ECPT_FLOAT2) | bit(ECPT_FLOAT3) | bit(ECPT_FLOAT4), // float
    bit(ECPT_FLOAT2) | bit(ECPT_FLOAT3) | bit(ECPT_FLOAT4),                                   // float2
    bit(ECPT_FLOAT3) | bit(ECPT_FLOAT4),                                                      // float3
    bit(ECPT_FLOAT4) | bit(ECPT_COLOR) | bit(ECPT_COLORF),                                    // float4
    bit(ECPT_FLOAT2X2),
    bit(ECPT_FLOAT3X3),
    bit(ECPT_FLOAT4X4) | bit(ECPT_MATRIX_TEXTURE),
    bit(ECPT_SAMPLER1D),
    bit(ECPT_SAMPLER2D),
    bit(ECPT_SAMPLER3D),
    bit(ECPT_SAMPLERCUBE),
    bit(ECPT_SAMPLERRECT),
    kColourSources, // color
    kColourSources, // colorf
    bit(ECPT_LIGHT) | bit(ECPT_URL),
};

// Each collada type: its name, the value type its data is read as, and the value type of its name
// (whose size is the stride between elements; a texture matrix is stored as a float4x4).
struct SColladaType {
    const char* name;
    uint8_t source;
    uint8_t stored;
};
constexpr uint8_t kNone = video::ESPVT_NONE;
// Rows follow E_COLLADA_PARAMETER_TYPE, so a new type needs its row at the same position, and a
// bit in kAccepted before any parameter takes it. A source of kNone makes setEntry refuse the type
// as a plain value; a url given to a light parameter is handled before that lookup.
constexpr SColladaType kTypes[ECPT_COUNT] = {
    {"int", video::ESPVT_INT, video::ESPVT_INT},
    {"int2", video::ESPVT_INT2, video::ESPVT_INT2},
    {"int3", video::ESPVT_INT3, video::ESPVT_INT3},
    {"int4", video::ESPVT_INT3, video::ESPVT_INT4},
    {"float", video::ESPVT_FLOAT, video::ESPVT_FLOAT},
    {"float2", video::ESPVT_FLOAT2, video::ESPVT_FLOAT2},
    {"float3", video::ESPVT_FLOAT3, video::ESPVT_FLOAT3},
    {"float4", video::ESPVT_FLOAT4, video::ESPVT_FLOAT4},
    {"float2x2", video::ESPVT_FLOAT2X2, video::ESPVT_FLOAT2X2},
    {"float3x3", video::ESPVT_FLOAT3X3, video::ESPVT_FLOAT3X3},
    {"float4x4", video::ESPVT_FLOAT4X4, video::ESPVT_FLOAT4X4},
    {"matrixTexture", video::ESPVT_FLOAT4X4, video::ESPVT_FLOAT4X4},
    {"sampler1D", video::ESPVT_SAMPLER1D, video::ESPVT_SAMPLER1D},
    {"sampler2D", video::ESPVT_SAMPLER2D, video::ESPVT_SAMPLER2D},
    {"sampler3D", video::ESPVT_SAMPLER3D, video::ESPVT_SAMPLER3D},
    {"samplerCube", video::ESPVT_SAMPLERCUBE, video::ESPVT_SAMPLERCUBE},
    {"samplerRect", video::ESPVT_SAMPLERRECT, video::ESPVT_SAMPLERRECT},
    {"color", video::ESPVT_COLOR, video::ESPVT_COLOR},
    {"colorf", video::ESPVT_COLORF, video::ESPVT_COLORF},
    {"light", video::ESPVT_LIGHT, video::ESPVT_LIGHT},
    {"surface", kNone, kNone},
    {"url", kNone, kNone},
    {"technique", kNone, kNone},
};

// The angle unit of texture rotations: a rounded pi, kept as the files were made with it.
constexpr float kTexturePi = 3.141596f;
constexpr float kHalfDegreeTurn = 180.0f;
constexpr float kTextureCentre = 0.5f;
constexpr float kIdentityTolerance = 1e-6f;
constexpr uint32_t kMatrixFloats = 16;
constexpr uint32_t kTextureMatrixValues = 5;
constexpr uint32_t kWord = 4;
// A wrap or filter word of 255 leaves the texture's own setting untouched.
constexpr uint32_t kKeepAxis = 255;

// Index into the 16 floats of a matrix: row 2, column 1 is element 9.
uint32_t rowOf(uint32_t row, uint32_t column) {
    return row * 4 + column;
}

// The sampler record's wrap axes and filters: 1D has S, 2D and rectangles S and T, 3D and cube maps
// S, T and R; the filters follow.
uint32_t wrapAxisCount(uint32_t colladaType) {
    switch (colladaType) {
    case ECPT_SAMPLER1D:
        return 1;
    case ECPT_SAMPLER2D:
    case ECPT_SAMPLERRECT:
        return 2;
    // 3D and cube samplers end up here. Other types would too, but setSamplers runs only after the
    // type check has let a sampler type through.
    default:
        return 3;
    }
}

bool isSamplerType(uint32_t valueType) {
    return valueType >= video::ESPVT_SAMPLER1D && valueType <= video::ESPVT_SAMPLERRECT;
}

void addLightBinding(CRootSceneNode& root, const boost::intrusive_ptr<video::CMaterial>& target, uint16_t id,
                     uint32_t index, const char* name) {
    root.addLightParameterBinding(target, id, index, name);
}

void addLightBinding(CRootSceneNode& root, const boost::intrusive_ptr<video::CMaterialRenderer>& target,
                     uint16_t id, uint32_t index, const char* name) {
    root.addLightParameterBinding(target, id, index, name);
}

void applySamplerState(const SParameterValueContext& context, video::ITexture& texture,
                       SSamplerState& state) {
    // The factory gets the state before anything is applied, so whatever it changes there is what
    // reaches the texture. The context's database must not be null on this path.
    context.database->getFactory()->adjustSamplerState(*context.database, &texture, state);
    for (uint32_t axis = 0; axis < SSamplerState::kAxes; ++axis)
        if (state.wrap[axis] != kKeepAxis) texture.setWrap(axis, state.wrap[axis]);
    if (state.minFilter != kKeepAxis) texture.setMinFilter(state.minFilter);
    if (state.magFilter != kKeepAxis) texture.setMagFilter(state.magFilter);
}

// Fills each array element from its own sampler record. An element without an image or with a
// cut-off record is skipped and keeps what the target had, while the following elements are still
// tried.
template <class Target>
void setSamplers(const SParameterValueContext& context, const boost::intrusive_ptr<Target>& target,
                 uint16_t id, const video::SShaderParameterDef& def, uint32_t colladaType,
                 const SResRecord& data) {
    const uint32_t axes = wrapAxisCount(colladaType);
    // One word for the image reference, one per wrap axis and two for the filters. A 2D sampler
    // takes 4 * (1 + 2 + 2) = 20 bytes, with the wraps at 4 and 8, the min filter at 12 and the
    // mag filter at 16; a cube sampler takes 24.
    const uint32_t recordSize = kWord * (1 + axes + 2);
    for (uint32_t i = 0; i < def.ArraySize; ++i) {
        const SResRecord record = data.at(i * recordSize);
        const SResRecord image = record.ref(0);
        if (!image || !record.holds(0, recordSize)) continue;
        const boost::intrusive_ptr<video::ITexture> texture =
            context.database->constructTexture(context.driver, image);
        // The target is given the result even when it is null; only the sampler state needs a real
        // texture.
        target->setParameter(id, i, texture.get());
        if (!texture) continue;
        // Axes the record does not have keep the defaults of SSamplerState: a 2D record sets the
        // first two only.
        SSamplerState state;
        for (uint32_t axis = 0; axis < axes; ++axis)
            state.wrap[axis] = record.u32(kWord * (1 + axis));
        state.minFilter = record.u32(kWord * (1 + axes));
        state.magFilter = record.u32(kWord * (2 + axes));
        applySamplerState(context, *texture, state);
    }
}

template <class Target>
void setMatrices(const boost::intrusive_ptr<Target>& target, uint16_t id,
                 const video::SShaderParameterDef& def, const SResRecord& data) {
    constexpr uint32_t kMatrixBytes = kMatrixFloats * kWord;
    for (uint32_t i = 0; i < def.ArraySize; ++i) {
        // Matrices lie 64 bytes apart, so element 2 starts at byte 128. Data that ends early stops
        // the loop, and the elements already set stay set.
        if (!data.holds(i * kMatrixBytes, kMatrixBytes)) return;
        core::matrix4 matrix(core::matrix4::EM4CONST_NOTHING);
        for (uint32_t k = 0; k < kMatrixFloats; ++k)
            matrix[static_cast<int>(k)] = data.f32(i * kMatrixBytes + k * kWord);
        // A matrix close to the identity is not written, so the target keeps the value it already
        // has for that element.
        if (!isNearIdentity(matrix.pointer())) target->setParameter(id, i, matrix);
    }
}

// This overload and the next hide where the definition comes from, so that setEntry can be one
// template for materials and renderers. A material must have a renderer, as the pointer is not
// tested.
const video::SShaderParameterDef* definitionOf(const boost::intrusive_ptr<video::CMaterial>& target,
                                               uint16_t id) {
    return target->getRenderer()->getParameterDef(id);
}

const video::SShaderParameterDef* definitionOf(const boost::intrusive_ptr<video::CMaterialRenderer>& target,
                                               uint16_t id) {
    return target->getParameterDef(id);
}

// Shared body of both setParameterValue overloads. An id without a definition is refused silently,
// while a short array or a wrong type is logged. The checks come before any write, so an entry
// they refuse leaves the target as it was.
template <class Target>
bool setEntry(const SParameterValueContext& context, const boost::intrusive_ptr<Target>& target, uint16_t id,
              const SResRecord& entry) {
    const video::SShaderParameterDef* def = definitionOf(target, id);
    if (!def) return false;
    const char* name = def->Name.c_str();
    // Surplus elements are accepted and ignored: an entry of 4 fits a parameter of 3, but an entry
    // of 2 does not.
    if (parameterElementCount(entry) < def->ArraySize) {
        os::Printer::logf(ELL_ERROR, "Not enough elements in parameter array \"%s/%s\"", context.rendererName,
                          name);
        return false;
    }
    const uint32_t colladaType = entry.u32(dbrecord::kParameterValueType);
    if (!isColladaTypeAccepted(def->ValueType, colladaType)) {
        // The name table is indexed only after the range test, since the definition may hold a
        // value type past its end.
        const char* wanted = def->ValueType < video::ESPVT_COUNT
                                 ? video::getShaderParameterValueTypeNames()[def->ValueType]
                                 : "unknown";
        os::Printer::logf(ELL_ERROR, "parameter type mismatch when setting \"%s/%s\": want %s, got %s",
                          context.rendererName, name, wanted, getColladaParameterTypeName(colladaType));
        return false;
    }
    const SResRecord data = parameterValueData(entry);
    switch (def->ValueType) {
    case video::ESPVT_FLOAT2X2:
    case video::ESPVT_FLOAT3X3:
        return true;
    case video::ESPVT_FLOAT4X4:
        if (colladaType == ECPT_MATRIX_TEXTURE) {
            // A texture matrix is stored as five floats, 20 bytes, and not as 16; they are
            // expanded into one matrix for element 0.
            if (!data.holds(0, kTextureMatrixValues * kWord)) return false;
            float values[kTextureMatrixValues];
            for (uint32_t k = 0; k < kTextureMatrixValues; ++k)
                values[k] = data.f32(k * kWord);
            target->setParameter(id, 0, makeTextureMatrix(values));
        } else {
            setMatrices(target, id, *def, data);
        }
        return true;
    case video::ESPVT_LIGHT:
        // Without a root there is nowhere to bind lights, and the entry still counts as handled.
        if (!context.root) return true;
        for (uint32_t i = 0; i < def->ArraySize; ++i) {
            const char* light = data.text(i * kWord);
            // The first missing, empty or "#" name ends the list: with "a", "#", "b" only index 0
            // is bound.
            if (!light || !*light || std::strcmp(light, "#") == 0) break;
            addLightBinding(*context.root, target, id, i, light);
        }
        return true;
    default:
        break;
    }
    if (isSamplerType(def->ValueType)) {
        setSamplers(context, target, id, *def, colladaType, data);
        return true;
    }
    const uint32_t source = getColladaSourceValueType(colladaType);
    const uint32_t stride = video::getValueTypeSize(getColladaValueType(colladaType));
    // The last element needs only its own size, not a whole stride: three elements need two
    // strides plus one source value.
    const uint32_t needed = stride * (def->ArraySize - 1u) + video::getValueTypeSize(source);
    // An array size of 0 makes the subtraction above wrap, so it is tested before the byte count
    // is used.
    if (source == video::ESPVT_NONE || def->ArraySize == 0 || !data.holds(0, needed)) return false;
    return target->setParameterArray(id, source, data.getAddress(), stride);
}

} // namespace

const char* getColladaParameterTypeName(uint32_t type) {
    return type < ECPT_COUNT ? kTypes[type].name : "unknown";
}

bool isColladaTypeAccepted(uint32_t valueType, uint32_t colladaType) {
    // Both range tests must come before the lookup: they guard the table index and the shift
    // inside bit, as the type is read from file data.
    return valueType < video::ESPVT_COUNT && colladaType < ECPT_COUNT &&
           (kAccepted[valueType] & bit(colladaType)) != 0;
}

uint32_t getColladaSourceValueType(uint32_t colladaType) {
    return colladaType < ECPT_COUNT ? kTypes[colladaType].source : kNone;
}

uint32_t getColladaValueType(uint32_t colladaType) {
    return colladaType < ECPT_COUNT ? kTypes[colladaType].stored : kNone;
}

// Moves the coordinate by the offset, rotates and scales it about the centre 0.5, 0.5 and moves it
// back. The translation sits in row 2, so a coordinate acts as the row vector (u, v, 1). With no
// offset or rotation and scales of 2, row 2 holds 2 * -0.5 + 0.5 = -0.5, and u = 0.5 maps to 2 *
// 0.5 - 0.5 = 0.5.
core::matrix4 makeTextureMatrix(const float values[5]) {
    const float offsetU = values[0] - kTextureCentre;
    const float offsetV = values[1] - kTextureCentre;
    // 90 degrees gives 0.5 * 3.141596 = 1.570798.
    const float angle = values[2] / kHalfDegreeTurn * kTexturePi;
    const float scaleU = values[3];
    const float scaleV = values[4];
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    core::matrix4 matrix;
    matrix[rowOf(0, 0)] = scaleU * c;
    matrix[rowOf(0, 1)] = scaleV * s;
    matrix[rowOf(1, 0)] = -scaleU * s;
    matrix[rowOf(1, 1)] = scaleV * c;
    matrix[rowOf(2, 0)] = scaleU * (offsetU * c - offsetV * s) + kTextureCentre;
    matrix[rowOf(2, 1)] = scaleV * (offsetU * s + offsetV * c) + kTextureCentre;
    return matrix;
}

bool isNearIdentity(const float values[16]) {
    for (uint32_t row = 0; row < 4; ++row)
        for (uint32_t column = 0; column < 4; ++column) {
            const float expected = row == column ? 1.0f : 0.0f;
            // The tolerance holds for each element by itself: one element off by 0.00001 is enough
            // to make the answer false.
            if (std::fabs(values[rowOf(row, column)] - expected) > kIdentityTolerance) return false;
        }
    return true;
}

// A null target gives false without a message, here and in the renderer overload.
bool setParameterValue(const SParameterValueContext& context,
                       const boost::intrusive_ptr<video::CMaterial>& target, uint16_t id,
                       const SResRecord& entry) {
    return target && setEntry(context, target, id, entry);
}

bool setParameterValue(const SParameterValueContext& context,
                       const boost::intrusive_ptr<video::CMaterialRenderer>& target, uint16_t id,
                       const SResRecord& entry) {
    return target && setEntry(context, target, id, entry);
}

} // namespace collada
} // namespace lumora
