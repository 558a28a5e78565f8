/*
 * Holds the text tables that translate enumeration values to attribute names and back. Each
 * function hands out a function-local static array, so the pointer stays valid after the call and
 * repeated calls give the same table. No length comes with it: a reader walks until the null entry
 * and must check an index against it first. Since position is the value, inserting or reordering
 * entries changes what existing numbers mean.
 */
#include "lumora/video/RenderStateNames.h"

namespace lumora {
namespace collada {

const char* const* getVertexAttributeNames() {
    // The fifteen TexCoord entries fill 1 to 15, which puts "Normal" at 16 and "InstanceId" at 29,
    // with the null at 30.
    static const char* const names[] = {
        "Position",    "TexCoord0",  "TexCoord1", "TexCoord2", "TexCoord3",  "TexCoord4",  "TexCoord5",
        "TexCoord6",   "TexCoord7",  "TexCoord8", "TexCoord9", "TexCoord10", "TexCoord11", "TexCoord12",
        "TexCoord13",  "TexCoord14", "Normal",    "Color0",    "Color1",     "Tangent0",   "Tangent1",
        "Tangent2",    "Tangent3",   "Binormal0", "Binormal1", "Binormal2",  "Binormal3",  "SkinWeights",
        "SkinIndices", "InstanceId", nullptr};
    return names;
}

const char* const* getComponentTypeNames() {
    // Integer types come in pairs, signed at the even index and unsigned right after it; "Float"
    // at 6 has no partner.
    static const char* const names[] = {"Byte", "Unsigned Byte", "Short", "Unsigned Short",
                                        "Int",  "Unsigned Int",  "Float", nullptr};
    return names;
}

const char* const* getShadeModelNames() {
    static const char* const names[] = {"Flat", "Smooth", nullptr};
    return names;
}

const char* const* getFogModeNames() {
    static const char* const names[] = {"None", "Linear", "Exp", "Exp2", nullptr};
    return names;
}

const char* const* getHintNames() {
    static const char* const names[] = {"Fastest", "Nicest", "Don't Care", nullptr};
    return names;
}

const char* const* getTextureEnvModeNames() {
    static const char* const names[] = {"Modulate", "Replace", "Decal", "Blend", "Add", "Combine", nullptr};
    return names;
}

const char* const* getCombineOperationNames() {
    // Not interchangeable with the environment modes, although both begin alike: "Add" is 2 here
    // and 4 there.
    static const char* const names[] = {"Modulate",    "Replace",   "Add",      "Add Signed",
                                        "Interpolate", "Substract", "DOT3 RGB", nullptr};
    return names;
}

const char* const* getCombineSourceNames() {
    static const char* const names[] = {"Texture", "Constant", "Previous", "Primary Color", nullptr};
    return names;
}

const char* const* getCombineOperandNames() {
    // Odd indices are the inverted form of the entry before them.
    static const char* const names[] = {"Source Color", "1 - Source Color", "Source Alpha",
                                        "1 - Source Alpha", nullptr};
    return names;
}

const char* const* getTexGenNames() {
    static const char* const names[] = {"None", "Simple Sphere Map", "Sphere Map", nullptr};
    return names;
}

const char* const* getColorGenNames() {
    // After "None", odd indices are directional lights and even ones point lights.
    static const char* const names[] = {"None",
                                        "Skinned Mesh - ObjectSpace Directional Light",
                                        "Skinned Mesh - ObjectSpace Point Light",
                                        "ObjectSpace Directional Light",
                                        "ObjectSpace Point Light",
                                        "TangentSpace Directional Light",
                                        "TangentSpace Point Light ",
                                        nullptr};
    return names;
}

} // namespace collada
} // namespace lumora
