#pragma once

#include "lumora/core/SSharedString.h"
#include "lumora/video/VertexAttributes.h"

#include <cstdint>

namespace lumora {
namespace io {
class IAttributes;
} // namespace io

namespace video {

// What a parameter means (its semantic). The display names are getShaderParameterTypeNames().
enum E_SHADER_PARAMETER_TYPE : uint8_t {
    ESPT_CONSTANT = 0,
    ESPT_COLOR = 1,
    ESPT_TEXTURE = 2,
    ESPT_TEXTURE_MATRIX = 3,
    ESPT_TEXTURE_ENV_COLOR = 4,
    ESPT_AMBIENT_COLOR = 5,
    ESPT_DIFFUSE_COLOR = 6,
    ESPT_SPECULAR_COLOR = 7,
    ESPT_SECOND_SPECULAR_COLOR = 8,
    ESPT_EMSISSION_COLOR = 9,
    ESPT_SHININESS = 10,
    ESPT_SECOND_SHININESS = 11,
    ESPT_ALPHA_REF = 12,
    ESPT_BONE_MATRICES = 13,
    ESPT_BONE_TEXTURE = 14,
    ESPT_BONE_TEXTURE_PARAMS = 15,
    ESPT_BONE_QUATERNIONS = 16,
    ESPT_WEIGHT_MASK = 17,
    ESPT_COLORGEN_CONSTANT_COLOR = 18,
    ESPT_MATERIAL_SPECUALR_D0_LOOKUPTABLE = 19,
    ESPT_MATERIAL_SPECUALR_D1_LOOKUPTABLE = 20,
    ESPT_MATERIAL_REFLECTION_R_LOOKUPTABLE = 21,
    ESPT_MATERIAL_REFLECTION_G_LOOKUPTABLE = 22,
    ESPT_MATERIAL_REFLECTION_B_LOOKUPTABLE = 23,
    ESPT_MATERIAL_FRESNEL_LOOKUPTABLE = 24,
    ESPT_BUFFER_COLOR = 25,
    ESPT_LIGHT = 26,
    ESPT_LIGHT_POSITION = 27,
    ESPT_LIGHT_POSITION_IN_OBJECT_SPACE = 28,
    ESPT_LIGHT_DIRECTION = 29,
    ESPT_LIGHT_DIRECTION_IN_OBJECT_SPACE = 30,
    ESPT_LIGHT_ATTENUATION = 31,
    ESPT_LIGHT_INTENSITY = 32,
    ESPT_LIGHT_AMBIENT_COLOR = 33,
    ESPT_LIGHT_DIFFUSE_COLOR = 34,
    ESPT_LIGHT_SPECULAR_COLOR = 35,
    ESPT_LIGHT_SECOND_SPECULAR_COLOR = 36,
    ESPT_PREMULTIPLIED_LIGHT_AMBIENT_COLOR = 37,
    ESPT_PREMULTIPLIED_LIGHT_DIFFUSE_COLOR = 38,
    ESPT_PREMULTIPLIED_LIGHT_SPECULAR_COLOR = 39,
    ESPT_PREMULTIPLIED_LIGHT_SECOND_SPECULAR_COLOR = 40,
    ESPT_USE_LIGHT_FOR_SHADOW = 41,
    ESPT_LIGHT_SPOT_EXPONENT = 42,
    ESPT_LIGHT_SPOT_CUTOFF = 43,
    ESPT_LIGHT_CONE_ANGLES = 44,
    ESPT_LIGHT_ATENUATION_LOOKUPTABLE = 45,
    ESPT_LIGHT_SPOTLIGHT_LOOKUPTABLE = 46,
    ESPT_SCENE_AMBIENT_LIGHT = 47,
    ESPT_FOG_COLOR = 48,
    ESPT_FOG_DENSITY = 49,
    ESPT_FOG_START_END = 50,
    ESPT_FRAMEBUFFER_COLOR = 51,
    ESPT_FRAMEBUFFER_DEPTH = 52,
    ESPT_TEXCOORD_SCALE_OFFSET = 53,
    ESPT_TEXCOORD_SCALE = 54,
    ESPT_TEXCOORD_OFFSET = 55,
    ESPT_CLIP_PLANE = 56,
    ESPT_TEXTURE_BIAS = 57,
    ESPT_TEXTURE_SIZE = 58,
    ESPT_TEXTURE_SIZE_INV = 59,
    ESPT_TEXTURE_SIZE_PLUS_INV = 60,
    ESPT_TEXTURE_WIDTH = 61,
    ESPT_TEXTURE_WIDTH_INV = 62,
    ESPT_TEXTURE_HEIGHT = 63,
    ESPT_TEXTURE_HEIGHT_INV = 64,
    ESPT_TEXTURE_DEPTH = 65,
    ESPT_TEXTURE_DEPTH_INV = 66,
    ESPT_TEXTURE_ALPHA = 67,
    ESPT_TEXTURE_ALPHA_CHANNEL = 68,
    ESPT_TEXTURE_ALPHA_CHANNEL_MASK = 69,
    ESPT_TEXTURE_OFFSET = 70,
    ESPT_TEXTURE_SCALE = 71,
    ESPT_TEXTURE_SCALE_OFFSET = 72,
    ESPT_POINT_SIZE = 73,
    ESPT_MODEL_MATRIX = 74,
    ESPT_VIEW_MATRIX = 75,
    ESPT_PROJECTION_MATRIX = 76,
    ESPT_MODEL_VIEW_MATRIX = 77,
    ESPT_MODEL_VIEW_PROJECTION_MATRIX = 78,
    ESPT_VIEW_PROJECTION_MATRIX = 79,
    ESPT_MODEL_MATRIX_INVERSE = 80,
    ESPT_VIEW_MATRIX_INVERSE = 81,
    ESPT_VIEW_PROJECTION_MATRIX_INVERSE = 82,
    ESPT_MODEL_VIEW_INVERSE = 83,
    ESPT_MODEL_VIEW_PROJECTION_INVERSE = 84,
    ESPT_MODEL_MATRIX_INVERSE_TRANSPOSE = 85,
    ESPT_VIEW_MATRIX_INVERSE_TRANSPOSE = 86,
    ESPT_VIEW_PROJECTION_MATRIX_INVERSE_TRANSPOSE = 87,
    ESPT_VIEW_PROJECTION_MATRIX_TRANSPOSE = 88,
    ESPT_MODEL_VIEW_MATRIX_INVERSE_TRANSPOSE = 89,
    ESPT_MODEL_VIEW_PROJECTION_INVERSE_TRANSPOSE = 90,
    ESPT_MODEL_MATRIX_TRANSPOSE = 91,
    ESPT_VIEW_MATRIX_TRANSPOSE = 92,
    ESPT_MODEL_VIEW_MATRIX_TRANSPOSE = 93,
    ESPT_MODEL_VIEW_PROJECTION_MATRIX_TRANSPOSE = 94,
    ESPT_PROJECTION_MATRIX_INVERSE = 95,
    ESPT_PROJECTION_MATRIX_TRANSPOSE = 96,
    ESPT_PROJECTION_MATRIX_INVERSE_TRANSPOSE = 97,
    ESPT_CAMERA_NEAR_AND_FAR = 98,
    ESPT_EYE_POSITION = 99,
    ESPT_EYE_POSITION_IN_OBJECT_SPACE = 100,
    ESPT_VIEWPORT = 101,
    ESPT_VIEWPORT_DIMENSIONS = 102,
    ESPT_VIEWPORT_DIMENSIONS_INVERSE = 103,
    ESPT_TIME = 104,
    ESPT_POSITION_VERTEX_ATTRIBUTE_NORMALIZER = 105,
    ESPT_NORMAL_VERTEX_ATTRIBUTE_NORMALIZER = 106,
    ESPT_TANGENT_0_VERTEX_ATTRIBUTE_NORMALIZER = 107,
    ESPT_TANGENT_1_VERTEX_ATTRIBUTE_NORMALIZER = 108,
    ESPT_TANGENT_2_VERTEX_ATTRIBUTE_NORMALIZER = 109,
    ESPT_TANGENT_3_VERTEX_ATTRIBUTE_NORMALIZER = 110,
    ESPT_BINORMAL_0_VERTEX_ATTRIBUTE_NORMALIZER = 111,
    ESPT_BINORMAL_1_VERTEX_ATTRIBUTE_NORMALIZER = 112,
    ESPT_BINORMAL_2_VERTEX_ATTRIBUTE_NORMALIZER = 113,
    ESPT_BINORMAL_3_VERTEX_ATTRIBUTE_NORMALIZER = 114,
    ESPT_COLOR_0_VERTEX_ATTRIBUTE_NORMALIZER = 115,
    ESPT_COLOR_1_VERTEX_ATTRIBUTE_NORMALIZER = 116,
    ESPT_TEXCOORD_0_VERTEX_ATTRIBUTE_NORMALIZER = 117,
    ESPT_TEXCOORD_1_VERTEX_ATTRIBUTE_NORMALIZER = 118,
    ESPT_TEXCOORD_2_VERTEX_ATTRIBUTE_NORMALIZER = 119,
    ESPT_TEXCOORD_3_VERTEX_ATTRIBUTE_NORMALIZER = 120,
    ESPT_TEXCOORD_4_VERTEX_ATTRIBUTE_NORMALIZER = 121,
    ESPT_TEXCOORD_5_VERTEX_ATTRIBUTE_NORMALIZER = 122,
    ESPT_TEXCOORD_6_VERTEX_ATTRIBUTE_NORMALIZER = 123,
    ESPT_TEXCOORD_7_VERTEX_ATTRIBUTE_NORMALIZER = 124,
    ESPT_SKIN_WEIGHTS_VERTEX_ATTRIBUTE_NORMALIZER = 125,
    ESPT_SKIN_INDICES_VERTEX_ATTRIBUTE_NORMALIZER = 126,
    ESPT_IRRADIANCE_CAR = 127,
    ESPT_IRRADIANCE_CAG = 128,
    ESPT_IRRADIANCE_CAB = 129,
    ESPT_IRRADIANCE_CBR = 130,
    ESPT_IRRADIANCE_CBG = 131,
    ESPT_IRRADIANCE_CBB = 132,
    ESPT_IRRADIANCE_CC = 133,
    ESPT_IRRADIANCE_SPECULAR_DIRECTION = 134,
    ESPT_IRRADIANCE_SPECULAR_INTENSITY = 135,
    ESPT_COUNT = 136,
    ESPT_NONE = 255,
};

// How one element of a parameter is stored.
enum E_SHADER_PARAMETER_VALUE_TYPE : uint8_t {
    ESPVT_UBYTE = 0,
    ESPVT_INT = 1,
    ESPVT_INT2 = 2,
    ESPVT_INT3 = 3,
    ESPVT_INT4 = 4,
    ESPVT_FLOAT = 5,
    ESPVT_FLOAT2 = 6,
    ESPVT_FLOAT3 = 7,
    ESPVT_FLOAT4 = 8,
    ESPVT_FLOAT2X2 = 9,
    ESPVT_FLOAT3X3 = 10,
    ESPVT_FLOAT4X4 = 11,  // a pointer to a pooled matrix, null for the identity
    ESPVT_SAMPLER1D = 12, // samplers: a counted texture reference; 12 + the texture type
    ESPVT_SAMPLER2D = 13,
    ESPVT_SAMPLER3D = 14,
    ESPVT_SAMPLERCUBE = 15,
    ESPVT_SAMPLERRECT = 16,
    ESPVT_COLOR = 17,  // red, green, blue, alpha bytes
    ESPVT_COLORF = 18, // four floats
    ESPVT_LIGHT = 19,  // a counted light reference
    ESPVT_COUNT = 20,
    ESPVT_NONE = 255,
};

// Parameter types whose values change per draw; they never keep two draws from sharing a batch.
constexpr uint64_t kPerDrawParameterTypes = 1ull << ESPT_BONE_MATRICES | 1ull << ESPT_WEIGHT_MASK;

// Texture, framebuffer colour and framebuffer depth: the types searched as one family.
bool isTextureLikeParameterType(uint32_t type);

// Display names in value order, each table ending with a null entry.
const char* const* getShaderParameterTypeNames();
const char* const* getShaderParameterValueTypeNames();
const char* const* getLightTypeNames();
const char* const* getComparisonFunctionNames();
const char* const* getShaderTypeNames();

// The traits of a value type (ESPVT_NONE and unknown types answer ESPVT_NONE and 0): the type of its
// components, their count, the bytes of one element in a value block (pointer-wide for matrices,
// samplers and lights) and the mask of the value types it converts from and to (bit T for type T).
E_SHADER_PARAMETER_VALUE_TYPE getValueTypeBaseType(uint32_t valueType);
uint32_t getValueTypeComponentCount(uint32_t valueType);
uint32_t getValueTypeSize(uint32_t valueType);
uint32_t getValueTypeAcceptMask(uint32_t valueType);

// Whether the handle holds a non-empty text.
inline bool isNamed(const core::SSharedString& name) {
    return name.c_str() && *name.c_str();
}

// Bit 0 of SShaderParameterDef::Flags: one value per instance of a static batch.
enum E_SHADER_PARAMETER_FLAG : uint8_t { ESPF_PER_INSTANCE = 1 };

// One parameter of a material, a renderer, the global set or a shader: its meaning, storage and place.
// A definition without a name is an empty slot.
struct SShaderParameterDef {
    SShaderParameterDef() = default;
    SShaderParameterDef(const core::SSharedString& name, uint8_t type, uint8_t valueType, uint16_t arraySize,
                        uint32_t index = 0xFFFFFFFFu, uint8_t subID = 0xFF, uint16_t extra = 0xFFFF,
                        uint8_t flags = 0);
    // The name is interned.
    SShaderParameterDef(const char* name, uint8_t type, uint8_t valueType, uint16_t arraySize,
                        uint32_t index = 0xFFFFFFFFu, uint8_t subID = 0xFF, uint16_t extra = 0xFFFF,
                        uint8_t flags = 0);

    bool hasName() const { return isNamed(Name); }

    // A group named after the definition: "Type", "ValueType", "Flags", "SubID", "Extra", "ArraySize",
    // "Index"; a definition without a name writes nothing. Reading takes back only the editable "Type",
    // "SubID" and "Extra", and keeps a value whose key is missing.
    void serializeAttributes(io::IAttributes* out) const;
    void deserializeAttributes(io::IAttributes* in);

    core::SSharedString Name;
    uint32_t Index = 0xFFFFFFFFu; // byte offset of element 0 in the value block
    uint8_t Type = ESPT_NONE;
    uint8_t ValueType = ESPVT_NONE;
    uint8_t SubID = 0xFF; // light, texture unit, clip plane … the parameter refers to
    uint8_t Flags = 0;
    uint16_t ArraySize = 0xFFFF;
    uint16_t Extra = 0xFFFF; // for a shader's texture: the vertex attribute that samples it
};

// A vertex input of a shader.
struct SShaderVertexAttributeDef {
    SShaderVertexAttributeDef() = default;
    // The name is interned.
    SShaderVertexAttributeDef(const char* name, uint8_t type, uint8_t valueType, uint16_t arraySize,
                              uint16_t index, uint16_t parameterLink);

    // A group named after the attribute with "Type", "ValueType", "ArraySize", "Index" and
    // "ParameterLink", all of them read back; a value whose key is missing is kept.
    void serializeAttributes(io::IAttributes* out) const;
    void deserializeAttributes(io::IAttributes* in);

    core::SSharedString Name;
    uint8_t Type = EVA_NONE;         // E_VERTEX_ATTRIBUTE
    uint8_t ValueType = EVAVT_UNSET; // E_VERTEX_ATTRIBUTE_VALUE_TYPE
    uint16_t ArraySize = 0;
    uint16_t Index = 0xFFFF;
    uint16_t ParameterLink = 0xFFFF;
};

// The parameter type of a uniform name: a leading "lumora_" is dropped, the rest lower-cased without
// digits and bracketed parts, then its last "_" suffix (unless skipped) and the whole text are looked
// up. ESPT_NONE when unknown.
uint8_t getParameterTypeFromSemantic(const char* name, bool skipSuffixLookup);
// The vertex attribute of an attribute name, lower-cased with its digits; EVA_NONE when unknown.
uint8_t getVertexAttributeFromSemantic(const char* name);

} // namespace video
} // namespace lumora
