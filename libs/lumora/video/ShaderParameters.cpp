/*
 * Describes shader parameters and vertex inputs: how their values are stored, what their types are
 * called, and how their definitions are written to and read from attribute sets. The storage
 * questions are all answered from one constant table indexed by value type, with a neutral row for
 * types outside it. The name tables are indexed by enum value and end with null; the definitions
 * pass some of them to the attribute code, so that writing and reading use the same list. A
 * definition is stored in a group under its own name, so it needs that name before it can be
 * written or read.
 */
#include "lumora/video/ShaderParameters.h"

#include "lumora/io/AttributeReading.h"
#include "lumora/video/Light.h"
#include "lumora/video/RenderStateNames.h"

namespace lumora {
namespace video {
namespace {

// One row of storage facts for a value type. Size is kept apart from the component count because
// the two do not always multiply out: a float4x4 has 16 float components, yet its element is a
// single pointer.
struct SValueTypeTraits {
    // The type of one component; samplers and lights have no smaller part and name themselves.
    E_SHADER_PARAMETER_VALUE_TYPE baseType;
    uint8_t componentCount;
    // Bytes one element takes up in a value block, not the bytes of anything it points to.
    uint8_t size;
    // Bit T is set when values of type T can be converted to or from this one; each row of the
    // table includes its own bit.
    uint32_t acceptMask;
};

// Follows the platform's pointer width, 4 or 8 bytes, so block sizes and offsets that involve
// matrices, samplers or lights differ between 32-bit and 64-bit builds.
constexpr uint8_t kPointerSize = sizeof(void*);
// The types that convert among one another: bits 8, 17 and 18, which makes 0x60100. Shifts bind
// tighter than |, so no brackets are needed. The three rows share this one mask, which keeps
// conversion symmetric: if A accepts B, B accepts A.
constexpr uint32_t kColorFamily = 1u << ESPVT_FLOAT4 | 1u << ESPVT_COLOR | 1u << ESPVT_COLORF;

// The mask of a type that converts to nothing but itself; ESPVT_INT2 gives 1 << 2 = 4. The
// argument must be below 32, so ESPVT_NONE (255) may not be passed.
constexpr uint32_t only(E_SHADER_PARAMETER_VALUE_TYPE type) {
    return 1u << type;
}

// Indexed by the enum value, so the rows must stay in the order of E_SHADER_PARAMETER_VALUE_TYPE;
// a row out of place gives wrong sizes without any compile error. ESPVT_FLOAT2X2 has the same
// count and size as ESPVT_FLOAT4 but its own mask, so the two do not convert. ESPVT_COLOR packs
// its four components into 4 bytes, while ESPVT_COLORF needs 16, although both belong to the
// colour family.
const SValueTypeTraits kValueTypeTraits[ESPVT_COUNT] = {
    {ESPVT_UBYTE, 1, 1, only(ESPVT_UBYTE)},
    {ESPVT_INT, 1, 4, only(ESPVT_INT)},
    {ESPVT_INT, 2, 8, only(ESPVT_INT2)},
    {ESPVT_INT, 3, 12, only(ESPVT_INT3)},
    {ESPVT_INT, 4, 16, only(ESPVT_INT4)},
    {ESPVT_FLOAT, 1, 4, only(ESPVT_FLOAT)},
    {ESPVT_FLOAT, 2, 8, only(ESPVT_FLOAT2)},
    {ESPVT_FLOAT, 3, 12, only(ESPVT_FLOAT3)},
    {ESPVT_FLOAT, 4, 16, kColorFamily},
    {ESPVT_FLOAT, 4, 16, only(ESPVT_FLOAT2X2)},
    {ESPVT_FLOAT, 9, 36, only(ESPVT_FLOAT3X3)},
    {ESPVT_FLOAT, 16, kPointerSize, only(ESPVT_FLOAT4X4)},
    {ESPVT_SAMPLER1D, 1, kPointerSize, only(ESPVT_SAMPLER1D)},
    {ESPVT_SAMPLER2D, 1, kPointerSize, only(ESPVT_SAMPLER2D)},
    {ESPVT_SAMPLER3D, 1, kPointerSize, only(ESPVT_SAMPLER3D)},
    {ESPVT_SAMPLERCUBE, 1, kPointerSize, only(ESPVT_SAMPLERCUBE)},
    {ESPVT_SAMPLERRECT, 1, kPointerSize, only(ESPVT_SAMPLERRECT)},
    {ESPVT_UBYTE, 4, 4, kColorFamily},
    {ESPVT_FLOAT, 4, 16, kColorFamily},
    {ESPVT_LIGHT, 1, kPointerSize, only(ESPVT_LIGHT)},
};

// Stands in for types outside the table. A size of 0 and an empty mask mean that such a type takes
// no room and converts to nothing.
const SValueTypeTraits kNoTraits = {ESPVT_NONE, 0, 0, 0};

// Takes the wide integer so that ESPVT_NONE (255) and larger numbers reach the bounds check
// unchanged instead of being cut down to a valid index. The reference points to constant data and
// stays valid for the life of the program.
const SValueTypeTraits& traitsOf(uint32_t valueType) {
    return valueType < ESPVT_COUNT ? kValueTypeTraits[valueType] : kNoTraits;
}

} // namespace

// The accepted values are 2, 51 and 52. They are not adjacent, so a range test would not do.
bool isTextureLikeParameterType(uint32_t type) {
    return type == ESPT_TEXTURE || type == ESPT_FRAMEBUFFER_COLOR || type == ESPT_FRAMEBUFFER_DEPTH;
}

// The position of a string is its E_SHADER_PARAMETER_TYPE value: index 13 is "Bone Matrices", as
// ESPT_BONE_MATRICES is 13. A new type needs its string at the matching place, or the names after
// it shift by one.
const char* const* getShaderParameterTypeNames() {
    // The explicit size, 136 names and the closing null, rejects a surplus string at compile time.
    // A forgotten one still compiles: the free slot at the end is filled with null, and the list
    // ends early.
    static const char* const names[ESPT_COUNT + 1] = {"Constant",
                                                      "Color",
                                                      "Texture",
                                                      "Texture Matrix",
                                                      "Texture Env Color",
                                                      "Ambient Color",
                                                      "Diffuse Color",
                                                      "Specular Color",
                                                      "Second Specular Color",
                                                      "Emsission Color",
                                                      "Shininess",
                                                      "Second Shininess",
                                                      "Alpha Ref",
                                                      "Bone Matrices",
                                                      "Bone Texture",
                                                      "Bone Texture Params",
                                                      "Bone Quaternions",
                                                      "Weight Mask",
                                                      "ColorGen Constant Color",
                                                      "Material Specualr D0 LookupTable",
                                                      "Material Specualr D1 LookupTable",
                                                      "Material Reflection R LookupTable",
                                                      "Material Reflection G LookupTable",
                                                      "Material Reflection B LookupTable",
                                                      "Material fresnel LookupTable",
                                                      "Buffer Color",
                                                      "Light",
                                                      "Light Position",
                                                      "Light Position in Object Space",
                                                      "Light Direction",
                                                      "Light Direction in Object Space",
                                                      "Light Attenuation",
                                                      "Light Intensity",
                                                      "Light Ambient Color",
                                                      "Light Diffuse Color",
                                                      "Light Specular Color",
                                                      "Light Second Specular Color",
                                                      "Premultiplied Light Ambient Color",
                                                      "Premultiplied Light Diffuse Color",
                                                      "Premultiplied Light Specular Color",
                                                      "Premultiplied Light Second Specular Color",
                                                      "Use Light For Shadow",
                                                      "Light Spot Exponent",
                                                      "Light Spot Cutoff",
                                                      "Light Cone Angles",
                                                      "Light Atenuation LookupTable",
                                                      "Light spotlight LookupTable",
                                                      "Scene Ambient Light",
                                                      "Fog Color",
                                                      "Fog Density",
                                                      "Fog Start End",
                                                      "Framebuffer Color",
                                                      "Framebuffer Depth",
                                                      "TexCoord Scale Offset",
                                                      "TexCoord Scale",
                                                      "TexCoord Offset",
                                                      "Clip Plane",
                                                      "Texture Bias",
                                                      "Texture Size",
                                                      "Texture Size Inv",
                                                      "Texture Size Plus Inv",
                                                      "Texture Width",
                                                      "Texture Width Inv",
                                                      "Texture Height",
                                                      "Texture Height Inv",
                                                      "Texture Depth",
                                                      "Texture Depth Inv",
                                                      "Texture Alpha",
                                                      "Texture Alpha Channel",
                                                      "Texture Alpha Channel Mask",
                                                      "Texture Offset",
                                                      "Texture Scale",
                                                      "Texture Scale Offset",
                                                      "Point Size",
                                                      "Model Matrix",
                                                      "View Matrix",
                                                      "Projection Matrix",
                                                      "Model View Matrix",
                                                      "Model View Projection Matrix",
                                                      "View Projection Matrix",
                                                      "Model Matrix Inverse",
                                                      "View Matrix Inverse",
                                                      "View Projection Matrix Inverse",
                                                      "Model View Inverse",
                                                      "Model View Projection Inverse",
                                                      "Model Matrix Inverse Transpose",
                                                      "View Matrix Inverse Transpose",
                                                      "View Projection Matrix Inverse Transpose",
                                                      "View Projection Matrix Transpose",
                                                      "Model View Matrix Inverse Transpose",
                                                      "Model View Projection Inverse Transpose",
                                                      "Model Matrix Transpose",
                                                      "View Matrix Transpose",
                                                      "Model View Matrix Transpose",
                                                      "Model View Projection Matrix Transpose",
                                                      "Projection Matrix Inverse",
                                                      "Projection Matrix Transpose",
                                                      "Projection Matrix Inverse Transpose",
                                                      "Camera Near and Far",
                                                      "Eye Position",
                                                      "Eye Position in Object Space",
                                                      "Viewport",
                                                      "Viewport Dimensions",
                                                      "Viewport Dimensions Inverse",
                                                      "Time",
                                                      "Position Vertex Attribute Normalizer",
                                                      "Normal Vertex Attribute Normalizer",
                                                      "Tangent 0 Vertex Attribute Normalizer",
                                                      "Tangent 1 Vertex Attribute Normalizer",
                                                      "Tangent 2 Vertex Attribute Normalizer",
                                                      "Tangent 3 Vertex Attribute Normalizer",
                                                      "Binormal 0 Vertex Attribute Normalizer",
                                                      "Binormal 1 Vertex Attribute Normalizer",
                                                      "Binormal 2 Vertex Attribute Normalizer",
                                                      "Binormal 3 Vertex Attribute Normalizer",
                                                      "Color 0 Vertex Attribute Normalizer",
                                                      "Color 1 Vertex Attribute Normalizer",
                                                      "TexCoord 0 Vertex Attribute Normalizer",
                                                      "TexCoord 1 Vertex Attribute Normalizer",
                                                      "TexCoord 2 Vertex Attribute Normalizer",
                                                      "TexCoord 3 Vertex Attribute Normalizer",
                                                      "TexCoord 4 Vertex Attribute Normalizer",
                                                      "TexCoord 5 Vertex Attribute Normalizer",
                                                      "TexCoord 6 Vertex Attribute Normalizer",
                                                      "TexCoord 7 Vertex Attribute Normalizer",
                                                      "Skin Weights Vertex Attribute Normalizer",
                                                      "Skin Indices Vertex Attribute Normalizer",
                                                      "Irradiance cAr",
                                                      "Irradiance cAg",
                                                      "Irradiance cAb",
                                                      "Irradiance cBr",
                                                      "Irradiance cBg",
                                                      "Irradiance cBb",
                                                      "Irradiance cC",
                                                      "Irradiance Specular Direction",
                                                      "Irradiance Specular Intensity",
                                                      nullptr};
    // The table is static, so the pointer may be kept; callers must not free it.
    return names;
}

// Indexed by E_SHADER_PARAMETER_VALUE_TYPE, so "float4x4" sits at 11. The order has to match both
// the enum and kValueTypeTraits, as a value type is used as the index into each of them.
const char* const* getShaderParameterValueTypeNames() {
    static const char* const names[ESPVT_COUNT + 1] = {
        "ubyte",     "int",         "int2",        "int3",     "int4",     "float",     "float2",
        "float3",    "float4",      "float2x2",    "float3x3", "float4x4", "sampler1D", "sampler2D",
        "sampler3D", "samplerCUBE", "samplerRECT", "color",    "colorf",   "light",     nullptr};
    return names;
}

// Hands on LightKindNames itself rather than a copy, so the light names are kept in one place.
const char* const* getLightTypeNames() {
    return LightKindNames;
}

// The array length comes from the strings themselves, so no enum count guards it as in the
// parameter tables. Readers rely on the null to find the end, and a string's position is its
// number: "Never" is 0, "Always" 7 and "Separate" 8.
const char* const* getComparisonFunctionNames() {
    static const char* const names[] = {
        "Never",  "Less",     "Equal", "Less or Equal", "Greater", "Not Equal", "Greater or Equal",
        "Always", "Separate", nullptr};
    return names;
}

// Vertex shader names come first, at 0 to 6, and fragment shader names follow at 7 to 16.
// Inserting a vertex name moves the number of every fragment name, so code that stores these
// indices has to change with it.
const char* const* getShaderTypeNames() {
    static const char* const names[] = {
        "vs_1_1",     "vs_2_0", "vs_2_a", "vs_3_0",           "GLSL ES Vertex", "CG Vertex",
        "3DS Vertex", "ps_1_1", "ps_1_2", "ps_1_3",           "ps_1_4",         "ps_2_0",
        "ps_2_a",     "ps_2_b", "ps_3_0", "GLSL ES Fragment", "CG Fragment",    nullptr};
    return names;
}

// Matrices and float vectors answer ESPVT_FLOAT. The two colour types differ here: ESPVT_COLOR is
// made of ESPVT_UBYTE, ESPVT_COLORF of ESPVT_FLOAT. Samplers and lights answer their own type.
E_SHADER_PARAMETER_VALUE_TYPE getValueTypeBaseType(uint32_t valueType) {
    return traitsOf(valueType).baseType;
}

// Counts all components of a matrix, so ESPVT_FLOAT3X3 gives 9, not 3. A sampler or a light counts
// as one.
uint32_t getValueTypeComponentCount(uint32_t valueType) {
    return traitsOf(valueType).componentCount;
}

// Covers one element, without regard to a definition's ArraySize. The 0 for an unknown type must
// be ruled out before dividing by the result.
uint32_t getValueTypeSize(uint32_t valueType) {
    return traitsOf(valueType).size;
}

// To ask whether type A converts to B, test bit B of A's mask: for ESPVT_FLOAT4 and ESPVT_COLOR,
// 0x60100 >> 17 & 1 is 1. The mask covers the value type alone and says nothing about array sizes.
uint32_t getValueTypeAcceptMask(uint32_t valueType) {
    return traitsOf(valueType).acceptMask;
}

// Stores the values as given, without checking that the type, value type and index fit together.
// The initialisers follow the order in which the members are declared, which is the order they run
// in.
SShaderParameterDef::SShaderParameterDef(const core::SSharedString& name, uint8_t type, uint8_t valueType,
                                         uint16_t arraySize, uint32_t index, uint8_t subID, uint16_t extra,
                                         uint8_t flags)
    : Name(name), Index(index), Type(type), ValueType(valueType), SubID(subID), Flags(flags),
      ArraySize(arraySize), Extra(extra) {}

// Turns the text into a shared string first and leaves the rest to the constructor above, so the
// fields are set in one place.
SShaderParameterDef::SShaderParameterDef(const char* name, uint8_t type, uint8_t valueType,
                                         uint16_t arraySize, uint32_t index, uint8_t subID, uint16_t extra,
                                         uint8_t flags)
    : SShaderParameterDef(core::SSharedString::intern(name, true), type, valueType, arraySize, index, subID,
                          extra, flags) {}

// Null output and unnamed definitions are turned away before pushContext, so every push has its
// pop. The group is needed because the keys inside, such as "Type", are the same for each
// definition. The last argument is false for exactly the three fields that deserializeAttributes
// reads back; keep the two methods in step when a field is added.
void SShaderParameterDef::serializeAttributes(io::IAttributes* out) const {
    if (!out || !isNamed(Name)) return;
    out->pushContext(Name.c_str());
    out->addEnum("Type", Type, getShaderParameterTypeNames(), false);
    out->addEnum("ValueType", ValueType, getShaderParameterValueTypeNames(), true);
    out->addInt("Flags", Flags, true);
    out->addInt("SubID", SubID, false);
    out->addInt("Extra", Extra, false);
    out->addInt("ArraySize", ArraySize, true);
    // The unset index 0xFFFFFFFF does not fit a signed integer and is written as -1. The narrower
    // fields keep their unset values as positive numbers, 255 for SubID and 65535 for Extra.
    out->addInt("Index", static_cast<int32_t>(Index), true);
    out->popContext();
}

// Name selects the group and is not itself read, so it must be set beforehand. ValueType,
// ArraySize and Index stay untouched because they describe where and how the value lies in its
// block; changing them here would make the definition refer to other bytes.
void SShaderParameterDef::deserializeAttributes(io::IAttributes* in) {
    if (!in || !isNamed(Name)) return;
    in->pushContext(Name.c_str());
    // The current value is passed as the fallback here and in the reads below, which is how a
    // missing key leaves a field as it was.
    Type = io::readEnum(*in, "Type", getShaderParameterTypeNames(), Type);
    // The cast keeps the low 8 bits: 255 and -1 both become 0xFF, the unset value, and 256 becomes
    // 0.
    SubID = static_cast<uint8_t>(io::readInt(*in, "SubID", SubID));
    Extra = static_cast<uint16_t>(io::readInt(*in, "Extra", Extra));
    in->popContext();
}

// Interns the name directly, as there is no overload taking a shared string to delegate to. The
// remaining values are stored unchecked.
SShaderVertexAttributeDef::SShaderVertexAttributeDef(const char* name, uint8_t type, uint8_t valueType,
                                                     uint16_t arraySize, uint16_t index,
                                                     uint16_t parameterLink)
    : Name(core::SSharedString::intern(name, true)), Type(type), ValueType(valueType), ArraySize(arraySize),
      Index(index), ParameterLink(parameterLink) {}

// Has the same shape as the parameter version, but both enums use the vertex name tables.
// ValueType holds an E_VERTEX_ATTRIBUTE_VALUE_TYPE here, so its numbers must not be looked up in
// getShaderParameterValueTypeNames(). All last arguments are false, matching the reader, which
// takes back every field.
void SShaderVertexAttributeDef::serializeAttributes(io::IAttributes* out) const {
    if (!out || !isNamed(Name)) return;
    out->pushContext(Name.c_str());
    out->addEnum("Type", Type, collada::getVertexAttributeNames(), false);
    out->addEnum("ValueType", ValueType, collada::getComponentTypeNames(), false);
    out->addInt("ArraySize", ArraySize, false);
    out->addInt("Index", Index, false);
    out->addInt("ParameterLink", ParameterLink, false);
    out->popContext();
}

// Restores all five fields, unlike the parameter version, so what is read can change the layout as
// well as the meaning. Name must already be set, since it selects the group.
void SShaderVertexAttributeDef::deserializeAttributes(io::IAttributes* in) {
    if (!in || !isNamed(Name)) return;
    in->pushContext(Name.c_str());
    Type = io::readEnum(*in, "Type", collada::getVertexAttributeNames(), Type);
    ValueType = io::readEnum(*in, "ValueType", collada::getComponentTypeNames(), ValueType);
    // The three numbers are cut to 16 bits: 65535 survives as the unset mark 0xFFFF of Index and
    // ParameterLink, while 65536 would become 0.
    ArraySize = static_cast<uint16_t>(io::readInt(*in, "ArraySize", ArraySize));
    Index = static_cast<uint16_t>(io::readInt(*in, "Index", Index));
    ParameterLink = static_cast<uint16_t>(io::readInt(*in, "ParameterLink", ParameterLink));
    // Leaves the group entered above; an early return added between the two calls would leave the
    // reader inside it.
    in->popContext();
}

} // namespace video
} // namespace lumora
