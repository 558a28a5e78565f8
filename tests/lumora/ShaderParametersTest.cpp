/*
 * Pins down the tables and small functions that describe shader parameters: display names, storage
 * sizes, the mapping from uniform names to types, primitive counts and the attribute form of
 * definitions. The name tables are indexed by enum value and also serve to write and read types as
 * text, so order and spelling both matter. The later tests write a definition into an attribute
 * set, change some keys there and read it into another definition.
 */
#include "lumora/video/ShaderParameters.h"

#include "EngineEnvironment.h"

#include "lumora/io/CAttributes.h"
#include "lumora/video/PrimitiveStream.h"
#include "lumora/video/RenderStateNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace lumora;
using namespace lumora::video;

size_t tableLength(const char* const* table) {
    size_t length = 0;
    // Relies on a null pointer closing each table; without one the loop would run past the end.
    while (table[length])
        ++length;
    return length;
}

TEST(ShaderParameterNamesTest, TablesHaveTheirLengthsAndNamesInValueOrder) {
    const char* const* types = getShaderParameterTypeNames();
    // The highest type is 135 and values start at 0, which makes 136 names. A type added in the
    // middle needs its name at the same place, or all later names shift.
    EXPECT_EQ(tableLength(types), 136u);
    EXPECT_STREQ(types[ESPT_TEXTURE], "Texture");
    // The string has to stay as spelled, since stored definitions name their type by this text and
    // an unknown text reads as ESPT_NONE.
    EXPECT_STREQ(types[ESPT_EMSISSION_COLOR], "Emsission Color");
    EXPECT_STREQ(types[ESPT_MODEL_VIEW_PROJECTION_MATRIX], "Model View Projection Matrix");
    EXPECT_STREQ(types[ESPT_IRRADIANCE_SPECULAR_INTENSITY], "Irradiance Specular Intensity");
    EXPECT_EQ(ESPT_IRRADIANCE_SPECULAR_INTENSITY, 135);

    const char* const* valueTypes = getShaderParameterValueTypeNames();
    EXPECT_EQ(tableLength(valueTypes), 20u);
    EXPECT_STREQ(valueTypes[ESPVT_FLOAT4X4], "float4x4");
    EXPECT_STREQ(valueTypes[ESPVT_SAMPLERCUBE], "samplerCUBE");
    EXPECT_STREQ(valueTypes[ESPVT_LIGHT], "light");

    EXPECT_EQ(tableLength(getLightTypeNames()), 4u);
    EXPECT_STREQ(getLightTypeNames()[2], "Directional");
    // Compares the addresses, not the texts: both names must lead to the same array.
    EXPECT_EQ(getLightTypeNames(), LightKindNames); // one table
    EXPECT_EQ(tableLength(getComparisonFunctionNames()), 9u);
    EXPECT_STREQ(getComparisonFunctionNames()[3], "Less or Equal");
    EXPECT_EQ(tableLength(getShaderTypeNames()), 17u);
    EXPECT_STREQ(getShaderTypeNames()[15], "GLSL ES Fragment");

    EXPECT_EQ(tableLength(collada::getVertexAttributeNames()), 30u);
    EXPECT_STREQ(collada::getVertexAttributeNames()[EVA_TEXCOORD0 + 14], "TexCoord14");
    EXPECT_STREQ(collada::getVertexAttributeNames()[EVA_INSTANCE_ID], "InstanceId");
    EXPECT_STREQ(collada::getComponentTypeNames()[EVAVT_USHORT], "Unsigned Short");
}

TEST(ShaderParameterTraitsTest, ValueTypesKnowTheirStorageAndConversions) {
    struct Case {
        uint8_t valueType;
        E_SHADER_PARAMETER_VALUE_TYPE base;
        uint32_t components;
        uint32_t size;
    };
    // Samplers, lights and 4x4 matrices are stored as pointers, so their size depends on the
    // platform. A 3x3 matrix is stored in place: 9 floats of 4 bytes make 36.
    const uint32_t pointer = sizeof(void*);
    const Case cases[] = {
        {ESPVT_UBYTE, ESPVT_UBYTE, 1, 1},
        {ESPVT_INT3, ESPVT_INT, 3, 12},
        {ESPVT_FLOAT3X3, ESPVT_FLOAT, 9, 36},
        {ESPVT_FLOAT4X4, ESPVT_FLOAT, 16, pointer},
        {ESPVT_SAMPLER2D, ESPVT_SAMPLER2D, 1, pointer},
        {ESPVT_COLOR, ESPVT_UBYTE, 4, 4},
        {ESPVT_COLORF, ESPVT_FLOAT, 4, 16},
        {ESPVT_LIGHT, ESPVT_LIGHT, 1, pointer},
        {ESPVT_NONE, ESPVT_NONE, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getValueTypeBaseType(c.valueType), c.base) << int(c.valueType);
        EXPECT_EQ(getValueTypeComponentCount(c.valueType), c.components) << int(c.valueType);
        EXPECT_EQ(getValueTypeSize(c.valueType), c.size) << int(c.valueType);
    }
    // One bit for each value type. The three four-part colour forms accept one another, while
    // float3 accepts only itself.
    const uint32_t colors = 1u << ESPVT_FLOAT4 | 1u << ESPVT_COLOR | 1u << ESPVT_COLORF;
    EXPECT_EQ(getValueTypeAcceptMask(ESPVT_FLOAT4), colors);
    EXPECT_EQ(getValueTypeAcceptMask(ESPVT_COLOR), colors);
    EXPECT_EQ(getValueTypeAcceptMask(ESPVT_COLORF), colors);
    EXPECT_EQ(getValueTypeAcceptMask(ESPVT_FLOAT3), 1u << ESPVT_FLOAT3);
    // ESPVT_NONE accepts nothing at all, not even its own bit.
    EXPECT_EQ(getValueTypeAcceptMask(ESPVT_NONE), 0u);

    EXPECT_TRUE(isTextureLikeParameterType(ESPT_TEXTURE));
    EXPECT_TRUE(isTextureLikeParameterType(ESPT_FRAMEBUFFER_DEPTH));
    // A matrix belonging to a texture is a plain value and binds no texture itself.
    EXPECT_FALSE(isTextureLikeParameterType(ESPT_TEXTURE_MATRIX));
}

TEST(ShaderParameterSemanticTest, UniformNamesMapToParameterTypes) {
    struct Case {
        const char* name;
        bool skipSuffix;
        uint8_t type;
    };
    // Case, digits and a bracketed index do not count: Light0Position and lightposition[3] both
    // give 27. The flag turns off the reading of an ending such as _size or _depth, so
    // framebuffer_depth is 65 by its ending and 52 as a whole name. A lumora_ prefix is dropped,
    // and alone it leaves nothing to look up. An unknown name gives 255.
    const Case cases[] = {
        {"lumora_WorldViewProjection", false, 78},
        {"DiffuseColor", false, 6},
        {"mytex_size", false, 58},
        {"framebuffer_depth", false, 65},
        {"framebuffer_depth", true, 52},
        {"_size", false, 255}, // its only "_" is the first character
        {"Light0Position", false, 27},
        {"lightposition[3]", false, 27},
        {"LightPosition[2]", false, 27},
        {"SpecularColor1", false, 7},
        {"", false, 255},
        {"wvpt", false, 94},
        {"light.castshadow", false, 41},
        {"texture scale offset", false, 72},
        {"ird_specintensity", false, 135},
        {"bone_texture_params", true, 15},
        {"lumora_", false, 255},
        {"unknownname", false, 255},
        {"mytex_transform", false, 3},
        {"a[b]]c", false, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getParameterTypeFromSemantic(c.name, c.skipSuffix), c.type)
            << c.name << " " << c.skipSuffix;
    // Null is accepted and treated like an unknown name.
    EXPECT_EQ(getParameterTypeFromSemantic(nullptr, false), 255);
}

TEST(ShaderParameterSemanticTest, EveryDisplayNameInLowerCaseIsKnownWhereTheTableHasIt) {
    // The display names that the alias table lists in lower case (digits aside) name their own type.
    const uint8_t types[] = {ESPT_TEXTURE_MATRIX, ESPT_LIGHT_POSITION_IN_OBJECT_SPACE,
                             ESPT_SCENE_AMBIENT_LIGHT, ESPT_CAMERA_NEAR_AND_FAR,
                             ESPT_SKIN_INDICES_VERTEX_ATTRIBUTE_NORMALIZER};
    for (uint8_t type : types) {
        std::string name = getShaderParameterTypeNames()[type];
        // Only A to Z are changed, by plain arithmetic, so the result does not depend on the
        // locale.
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // The suffix reading is turned off, so the complete display name has to be in the alias
        // table.
        EXPECT_EQ(getParameterTypeFromSemantic(name.c_str(), true), type) << name;
    }
}

TEST(ShaderParameterSemanticTest, AttributeNamesMapToVertexAttributes) {
    struct Case {
        const char* name;
        uint8_t attribute;
    };
    // Texture coordinate n maps to n + 1, so TexCoord14 is 15 and a bare coord is 1. There is no
    // set 15, so that name gives 255, as does normal0, although Tangent2 shows that some other
    // names do take a number.
    const Case cases[] = {{"TexCoord14", 15}, {"texcoord15", 255},    {"Position", 0},
                          {"VERTICES", 0},    {"coord", 1},           {"Coord3", 4},
                          {"Diffuse", 17},    {"AlternateColor", 18}, {"Tangent2", 21},
                          {"binormals", 23},  {"SkinIndices", 28},    {"instanceId", 29},
                          {"", 255},          {"normal0", 255}};
    for (const Case& c : cases)
        EXPECT_EQ(getVertexAttributeFromSemantic(c.name), c.attribute) << c.name;
}

TEST(PrimitiveCountTest, IndicesMakePrimitivesByType) {
    struct Case {
        uint32_t type;
        uint32_t indices;
        uint32_t primitives;
    };
    // Incomplete primitives are dropped: 7 line indices make 3 lines and 9 quad indices 2 quads. A
    // quad strip of n makes (n - 2) / 2, so 7 gives 2 and 8 gives 3. Counts too small for one
    // primitive must give 0 and not wrap below zero, as 0 - 1 would for an empty line strip. An
    // unknown type such as 9 makes none.
    const Case cases[] = {
        {EPT_POINTS, 5, 5},         {EPT_LINE_LOOP, 4, 4},
        {EPT_LINE_STRIP, 0, 0},     {EPT_LINE_STRIP, 4, 3},
        {EPT_LINES, 7, 3},          {EPT_TRIANGLE_STRIP, 1, 0},
        {EPT_TRIANGLE_STRIP, 5, 3}, {EPT_TRIANGLE_FAN, 6, 4},
        {EPT_TRIANGLES, 8, 2},      {EPT_QUAD_STRIP, 1, 0},
        {EPT_QUAD_STRIP, 7, 2},     {EPT_QUAD_STRIP, 8, 3},
        {EPT_QUADS, 9, 2},          {9, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getPrimitiveCount(c.type, c.indices), c.primitives) << c.type << " " << c.indices;
}

class ShaderParameterDefTest : public lumoratest::EngineTest {};

TEST_F(ShaderParameterDefTest, ADefaultDefinitionIsAnEmptySlotThatWritesNothing) {
    const SShaderParameterDef empty;
    EXPECT_FALSE(empty.hasName());
    EXPECT_EQ(empty.Index, 0xFFFFFFFFu);
    EXPECT_EQ(empty.Type, ESPT_NONE);
    EXPECT_EQ(empty.ValueType, ESPVT_NONE);
    EXPECT_EQ(empty.SubID, 0xFF);
    EXPECT_EQ(empty.Flags, 0);
    EXPECT_EQ(empty.ArraySize, 0xFFFF);
    EXPECT_EQ(empty.Extra, 0xFFFF);
    boost::intrusive_ptr<io::CAttributes> out(new io::CAttributes());
    empty.serializeAttributes(out.get());
    EXPECT_EQ(out->getAttributeCount(), 0u);
    // Both counts are needed: a named definition writes into a child context, so the attribute
    // count alone would not show an empty one being written.
    EXPECT_EQ(out->getChildContextCount(), 0u);
}

TEST_F(ShaderParameterDefTest, NamesAreSharedAndTheFullConstructorKeepsItsOrder) {
    // The arguments after the value type are array size, index, sub id, extra and flags. The first
    // four have different values here, so swapping two of them would show.
    const SShaderParameterDef def("diffuseMap", ESPT_TEXTURE, ESPVT_SAMPLER2D, 2, 16, 1, 3,
                                  ESPF_PER_INSTANCE);
    EXPECT_EQ(def.Name, core::SSharedString::intern("diffuseMap", false));
    EXPECT_EQ(def.Type, ESPT_TEXTURE);
    EXPECT_EQ(def.ValueType, ESPVT_SAMPLER2D);
    EXPECT_EQ(def.ArraySize, 2);
    EXPECT_EQ(def.Index, 16u);
    EXPECT_EQ(def.SubID, 1);
    EXPECT_EQ(def.Extra, 3);
    EXPECT_EQ(def.Flags, ESPF_PER_INSTANCE);
    const SShaderParameterDef copy = def;
    EXPECT_EQ(copy.Name, def.Name);
    // The string interned for the comparison above was a temporary and is already gone, so it does
    // not add to the count.
    EXPECT_EQ(def.Name.getReferenceCount(), 2); // the definition and its copy
}

TEST_F(ShaderParameterDefTest, TheAttributeFormWritesEveryFieldAndReadsBackOnlyTheEditableOnes) {
    const SShaderParameterDef written("fogColor", ESPT_FOG_COLOR, ESPVT_FLOAT4, 1, 32, 2, 7, 1);
    boost::intrusive_ptr<io::CAttributes> attributes(new io::CAttributes());
    written.serializeAttributes(attributes.get());
    ASSERT_EQ(attributes->getChildContextCount(), 1u);
    // Each definition keeps its keys in a child context under its own name, which lets several
    // share one attribute set.
    attributes->pushContext("fogColor");
    const char* expected[] = {"Type", "ValueType", "Flags", "SubID", "Extra", "ArraySize", "Index"};
    ASSERT_EQ(attributes->getAttributeCount(), 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(attributes->getAttributeName(i), expected[i]);
    EXPECT_STREQ(attributes->getAttributeAsEnum("Type"), "Fog Color");
    EXPECT_STREQ(attributes->getAttributeAsEnum("ValueType"), "float4");
    EXPECT_EQ(attributes->getAttributeAsInt("Index"), 32);
    attributes->setAttributeAsEnum("Type", "Light Position", getShaderParameterTypeNames());
    attributes->setAttributeAsInt("SubID", 5);
    // This edit and the next must have no effect when the definition is read back; the type and
    // sub id above must.
    attributes->setAttributeAsInt("ArraySize", 9);
    attributes->setAttributeAsInt("Index", 0);
    // Reading looks for the named context from the level above, so it has to be closed first.
    attributes->popContext();

    // The name must match for the context to be found. The value type, array size, index and flags
    // differ from both the written and the edited values, so any of them being read would be
    // noticed.
    SShaderParameterDef read("fogColor", ESPT_NONE, ESPVT_FLOAT3, 4, 12, 0, 0, 0);
    read.deserializeAttributes(attributes.get());
    EXPECT_EQ(read.Type, ESPT_LIGHT_POSITION);
    EXPECT_EQ(read.SubID, 5);
    // Extra was not edited, so 7 comes from the written definition.
    EXPECT_EQ(read.Extra, 7);
    // The read-only keys stay as they were.
    EXPECT_EQ(read.ValueType, ESPVT_FLOAT3);
    EXPECT_EQ(read.ArraySize, 4);
    EXPECT_EQ(read.Index, 12u);
    EXPECT_EQ(read.Flags, 0);
}

TEST_F(ShaderParameterDefTest, AnUnknownTypeNameReadsAsNoneAndMissingKeysKeepTheirValues) {
    boost::intrusive_ptr<io::CAttributes> attributes(new io::CAttributes());
    attributes->pushContext("tint");
    attributes->addString("Type", "No Such Type", false);
    attributes->popContext();
    SShaderParameterDef def("tint", ESPT_COLOR, ESPVT_COLOR, 1, 0, 4, 8, 0);
    def.deserializeAttributes(attributes.get());
    // A key that is present with an unknown text overwrites the old type, whereas SubID and Extra,
    // which have no key here, keep 4 and 8.
    EXPECT_EQ(def.Type, ESPT_NONE);
    EXPECT_EQ(def.SubID, 4);
    EXPECT_EQ(def.Extra, 8);
}

TEST_F(ShaderParameterDefTest, AVertexAttributeDefinitionReadsBackAllFiveKeys) {
    const SShaderVertexAttributeDef written("a_uv1", EVA_TEXCOORD0 + 1, EVAVT_SHORT, 1, 3, 17);
    boost::intrusive_ptr<io::CAttributes> attributes(new io::CAttributes());
    written.serializeAttributes(attributes.get());
    attributes->pushContext("a_uv1");
    EXPECT_STREQ(attributes->getAttributeAsEnum("Type"), "TexCoord1");
    EXPECT_STREQ(attributes->getAttributeAsEnum("ValueType"), "Short");
    // Only the type and the link are edited; the value type, array size and index read below come
    // from the written definition.
    attributes->setAttributeAsEnum("Type", "Normal", collada::getVertexAttributeNames());
    attributes->setAttributeAsInt("ParameterLink", 4);
    attributes->popContext();

    // Same name, but all five values differ from those stored. In contrast to a parameter
    // definition, the value type, array size and index are taken over as well.
    SShaderVertexAttributeDef read("a_uv1", EVA_POSITION, EVAVT_FLOAT, 0, 0, 0);
    read.deserializeAttributes(attributes.get());
    EXPECT_EQ(read.Type, EVA_NORMAL);
    EXPECT_EQ(read.ValueType, EVAVT_SHORT);
    EXPECT_EQ(read.ArraySize, 1);
    EXPECT_EQ(read.Index, 3);
    EXPECT_EQ(read.ParameterLink, 4);
}

} // namespace
