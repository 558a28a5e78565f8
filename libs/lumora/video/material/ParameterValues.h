#pragma once

#include "lumora/math/Color.h"
#include "lumora/math/Matrix4.h"
#include "lumora/math/Vector2d.h"
#include "lumora/math/Vector3d.h"
#include "lumora/math/Vector4d.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/Light.h"
#include "lumora/video/ShaderParameters.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <cstring>

namespace lumora {
namespace video {
class CMaterial;

namespace detail {

// Values of parameters in one byte block, laid out by the definitions' Index fields with the value
// types' storage sizes. Entries are packed without alignment (a colorf may sit at Index 4 after a
// float), so every element, the pointer slots of matrices, textures and lights included, is read and
// written with memcpy. A float4x4 slot points to a block of the matrix pool (null reads as identity);
// sampler and light slots hold a counted reference.

enum E_WRITE_RESULT { EWR_REFUSED = 0, EWR_UNCHANGED, EWR_CHANGED };

constexpr float kByteToUnit = 1.0f / 255.0f;
constexpr float kColorfTolerance = 1e-6f;

template <class T> T loadElement(const uint8_t* slot) {
    T value;
    std::memcpy(&value, slot, sizeof(value));
    return value;
}

template <class T> void storeElement(uint8_t* slot, const T& value) {
    std::memcpy(slot, &value, sizeof(value));
}

inline uint8_t* elementAt(uint8_t* block, const SShaderParameterDef& def, uint32_t index) {
    return block + def.Index + index * getValueTypeSize(def.ValueType);
}

inline const uint8_t* elementAt(const uint8_t* block, const SShaderParameterDef& def, uint32_t index) {
    return block + def.Index + index * getValueTypeSize(def.ValueType);
}

inline uint32_t getValueByteCount(const SShaderParameterDef& def) {
    return def.ArraySize * getValueTypeSize(def.ValueType);
}

bool isSamplerValueType(uint32_t valueType);

// Element index of one parameter (its definition and value block) into element slot of a material's
// parameter, through the generic exact writer.
void copyElement(CMaterial& destination, uint16_t destinationId, uint32_t slot,
                 const SShaderParameterDef& def, const uint8_t* block, uint32_t index);

// The matrix of a float4x4 slot; the identity for an empty one.
const core::matrix4& loadMatrix(const uint8_t* slot);

// Float colours to bytes: each channel times 255, clamped to 0..255 and truncated; and back.
SColor packColor(const SColorf& color);
SColorf unpackColor(const SColor& color);

// Exact writers: the parameter's value type must be the written one (textures: any sampler type, and
// a texture's own sampler type) and the index below its array size. The new value is stored after the
// change test of its type.
E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index, int32_t value);
E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const core::vector2d<int32_t>& value);
E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const core::vector3d<int32_t>& value);
E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const core::vector4d<int32_t>& value);
E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index, float value);
E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const core::vector2df& value);
E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const core::vector3df& value);
E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const core::vector4df& value);
E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const core::matrix4& value);
E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index, ITexture* value);
E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const SColor& value);
E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                          const SColorf& value);
E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index, CLight* value);
// The exact writer of the given value type; the value is that type's form above (for samplers and
// lights a pointer to the object pointer). ubyte, float2x2 and float3x3 are refused.
E_WRITE_RESULT writeValue(const SShaderParameterDef& def, uint8_t* block, uint32_t index, uint32_t valueType,
                          const void* value);

// Converting writers, accepted when the parameter's value type accepts the given one.
E_WRITE_RESULT writeConverted(const SShaderParameterDef& def, uint8_t* block, uint32_t index, float value);
E_WRITE_RESULT writeConverted(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                              const core::vector2df& value);
E_WRITE_RESULT writeConverted(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                              const core::vector3df& value);
E_WRITE_RESULT writeConverted(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                              const core::vector4df& value);
E_WRITE_RESULT writeConverted(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                              const SColorf& value);
E_WRITE_RESULT writeConverted(const SShaderParameterDef& def, uint8_t* block, uint32_t index,
                              const SColor& value);

// Exact readers; false, leaving the output, when the value type or the index does not fit.
bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, int32_t& out);
bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index,
               core::vector2d<int32_t>& out);
bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index,
               core::vector3d<int32_t>& out);
bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index,
               core::vector4d<int32_t>& out);
bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, float& out);
bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, core::vector2df& out);
bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, core::vector3df& out);
bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, core::vector4df& out);
bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, core::matrix4& out);
bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index,
               boost::intrusive_ptr<ITexture>& out);
bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, SColor& out);
bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, SColorf& out);
bool readValue(const SShaderParameterDef& def, const uint8_t* block, uint32_t index,
               boost::intrusive_ptr<CLight>& out);
// color, float4 and colorf read as a packed colour.
bool readConverted(const SShaderParameterDef& def, const uint8_t* block, uint32_t index, SColor& out);

// Writes every element from source elements of the given value type at a byte stride (0: packed).
// False for a type the parameter does not accept.
bool writeArray(const SShaderParameterDef& def, uint8_t* block, uint32_t givenType, const void* source,
                uint32_t stride);
// The texture array rule: a null source clears a slot, a texture of the parameter's sampler type
// replaces it, any other texture is logged and skipped.
void setArrayParameter(const SShaderParameterDef& def, uint8_t* block, const uint8_t* source,
                       uint32_t stride);

// Drops the parameter's references and returns its matrix blocks; the slots become null.
void releaseValue(const SShaderParameterDef& def, uint8_t* block);
// After a byte copy from another block: every matrix gets a pool block of its own and every texture
// and light one more reference.
void makeValueOwned(const SShaderParameterDef& def, uint8_t* block);

} // namespace detail
} // namespace video
} // namespace lumora
