// The uniform-properties macro scanner, the property text of uniform names and the passes that settle
// texture units, automatic parameters and texture-coordinate transforms.
#include "EngineEnvironment.h"
#include "support/CapturingLogger.h"

#include "lumora/video/VertexAttributes.h"
#include "lumora/video/material/ShaderParameterProperties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::CapturingLogger;

class ShaderParameterPropertiesTest : public lumoratest::EngineTest {};

struct MacroCase {
    const char* source;
    // The expected defines in source order. An empty list means that the scan succeeds and finds
    // no invocation.
    std::vector<std::string> texts;
};

TEST_F(ShaderParameterPropertiesTest, MacroInvocationsBecomeDefinesThatCarryTheProperties) {
    // Properties come out in one order, sem, tc, id, inst, however they were written: the second
    // case lists instancing first and still ends in _inst3. Blanks and tabs around the parts are
    // dropped. In the last case b is lost because its leading L is the character skipped after a's
    // invocation, which leaves no complete keyword; c follows a space and is found.
    const MacroCase cases[] = {
        {"uniform sampler2D diffuseMap;\nLUMORA_UNIFORM_PROPERTIES(diffuseMap, (id = 2, texcoord = uv0))\n",
         {"#define diffuseMap diffuseMap_lumoraprops_tcuv0_id2"}},
        {"LUMORA_UNIFORM_PROPERTIES( m ,( instancing=3, semantic=Foo ,id=12,texcoord\t= t_1))",
         {"#define m m_lumoraprops_semFoo_tct_1_id12_inst3"}},
        // A later argument with the same key wins; anything up to the macro's own ")" is skipped.
        {"LUMORA_UNIFORM_PROPERTIES(a, (id=2, id=5) trailing)", {"#define a a_lumoraprops_id5"}},
        // Not the keyword: followed by "_", a digit or an upper-case letter, or after a broken start.
        {"LUMORA_UNIFORM_PROPERTIES_X(a, (id=1))", {}},
        {"LUMORA_UNIFORM_PROPERTIES2(a, (id=1))", {}},
        {"LUMORA_LUMORA_UNIFORM_PROPERTIES(a, (id=1))", {}},
        // The character right after an invocation is not looked at.
        {"LUMORA_UNIFORM_PROPERTIES(a,(id=1))LUMORA_UNIFORM_PROPERTIES(b,(id=2)) "
         "LUMORA_UNIFORM_PROPERTIES(c,(id=3))",
         {"#define a a_lumoraprops_id1", "#define c c_lumoraprops_id3"}},
    };
    for (const MacroCase& c : cases) {
        std::vector<SUniformPropertiesMacro> macros;
        // Finding nothing still counts as success; false is kept for malformed invocations.
        ASSERT_TRUE(expandUniformPropertiesMacros(c.source, macros)) << c.source;
        std::vector<std::string> texts;
        for (const SUniformPropertiesMacro& macro : macros)
            texts.push_back(macro.Text);
        EXPECT_EQ(texts, c.texts) << c.source;
    }
}

TEST_F(ShaderParameterPropertiesTest, AnInvocationSpansFromItsKeywordToItsLastParenthesis) {
    const std::string source = "LUMORA_UNIFORM_PROPERTIES(a, (id=7))";
    std::vector<SUniformPropertiesMacro> macros;
    ASSERT_TRUE(expandUniformPropertiesMacros(source.c_str(), macros));
    ASSERT_EQ(macros.size(), 1u);
    EXPECT_EQ(macros[0].Start, 0u);
    // The end is one past the last parenthesis, so End - Start is the length of the text to
    // replace.
    EXPECT_EQ(macros[0].End, source.size());

    const std::string inside = "x;\nLUMORA_UNIFORM_PROPERTIES(b, (id=7))\ny;";
    // The vector still holds the result of the first call. A size of 1 afterwards shows that
    // results replace what was there and are not appended.
    ASSERT_TRUE(expandUniformPropertiesMacros(inside.c_str(), macros));
    ASSERT_EQ(macros.size(), 1u);
    // The characters "x;" and the line break take offsets 0 to 2, so the keyword starts at 3.
    EXPECT_EQ(macros[0].Start, 3u);
    EXPECT_EQ(inside.substr(macros[0].End), "\ny;");
}

TEST_F(ShaderParameterPropertiesTest, MalformedInvocationsFailWithTheirMessage) {
    // The bracket message also covers a wrong character where a comma or an equals sign is due. A
    // closing parenthesis in those same three places fails without a message. An id of 0 is
    // refused like a non-number, and a blank after a value gives "missing argument".
    const struct {
        const char* source;
        const char* message; // "" fails without a message
    } cases[] = {
        {"LUMORA_UNIFORM_PROPERTIES(a", "unexpected end-of-file when parsing macro arguments"},
        {"LUMORA_UNIFORM_PROPERTIES(a, (id", "unexpected end-of-file when parsing macro arguments"},
        {"LUMORA_UNIFORM_PROPERTIES", "unexpected end-of-file when parsing macro arguments"},
        {"LUMORA_UNIFORM_PROPERTIES x", "missing '(' after macro identifier"},
        {"LUMORA_UNIFORM_PROPERTIES(a; (id=1))", "missing '(' after macro identifier"},
        {"LUMORA_UNIFORM_PROPERTIES(a, (id :1))", "missing '(' after macro identifier"},
        {"LUMORA_UNIFORM_PROPERTIES(1a, (id=1))", "invalid identifier"},
        {"LUMORA_UNIFORM_PROPERTIES(a, (semantic=9x))", "invalid identifier"},
        {"LUMORA_UNIFORM_PROPERTIES(a, (id=1 ))", "missing argument"},
        {"LUMORA_UNIFORM_PROPERTIES(a, )", "missing argument"},
        {"LUMORA_UNIFORM_PROPERTIES(a, (colour=1))", "invalid keyword"},
        {"LUMORA_UNIFORM_PROPERTIES(a, (id=0))", "integer parsing error"},
        {"LUMORA_UNIFORM_PROPERTIES(a, (instancing=x))", "integer parsing error"},
        {"LUMORA_UNIFORM_PROPERTIES(a, (id=1)", "missing closing ')'"},
        {"LUMORA_UNIFORM_PROPERTIES)", ""},
        {"LUMORA_UNIFORM_PROPERTIES(a)", ""},
        {"LUMORA_UNIFORM_PROPERTIES(a, (id )", ""},
    };
    for (const auto& c : cases) {
        // A new logger for each case keeps earlier messages out of the comparison.
        CapturingLogger log;
        std::vector<SUniformPropertiesMacro> macros;
        EXPECT_FALSE(expandUniformPropertiesMacros(c.source, macros)) << c.source;
        // The whole list is compared, so a second message after the right one would fail the case
        // too.
        if (*c.message)
            EXPECT_EQ(log.entries, (std::vector<CapturingLogger::Entry>{{ELL_ERROR, c.message, ""}}))
                << c.source;
        else
            EXPECT_TRUE(log.entries.empty()) << c.source;
    }
}

// A definition as the program link makes it, before its properties.
SShaderParameterDef uniform(const char* name, uint8_t valueType) {
    // SubID and Extra are left at 255 and 0xFFFF, which the cases below rely on to show that a
    // property was not set.
    return SShaderParameterDef(name, ESPT_NONE, valueType, 1, 0);
}

TEST_F(ShaderParameterPropertiesTest, PropertyTextsSetTypeIndexAttributeAndInstancing) {
    // A tc property names an attribute, and what ends up in Extra is that attribute's type, not
    // its place in this array: uv1 gives EVA_TEXCOORD0 + 1.
    const SShaderVertexAttributeDef attributes[] = {{"position", EVA_POSITION, EVAVT_FLOAT, 4, 0, 0xFFFF},
                                                    {"uv1", EVA_TEXCOORD0 + 1, EVAVT_FLOAT, 2, 1, 0xFFFF}};
    // A sampler becomes a texture even without properties, while a plain value stays ESPT_NONE if
    // its text is empty. Errors do not undo earlier results, and after a bad id the parser goes on
    // to read inst1. The keys must keep the order sem, tc, id, inst: in _tcuv1_semfoo the
    // underscore before sem is at index 6, so the late key is reported at 7, with the texcoord
    // already stored.
    const struct {
        const char* name;
        uint8_t valueType;
        const char* properties; // null: none
        uint8_t type, subID;
        uint16_t extra;
        uint8_t flags;
        const char* message;
    } cases[] = {
        {"colourSource", ESPVT_SAMPLER2D, "_tcuv1_id2", ESPT_TEXTURE, 2, EVA_TEXCOORD0 + 1, 0, nullptr},
        {"colourSource", ESPVT_SAMPLER2D, nullptr, ESPT_TEXTURE, 255, 0xFFFF, 0, nullptr},
        {"shade", ESPVT_FLOAT4, "_id3_inst1", ESPT_CONSTANT, 3, 0xFFFF, 1, nullptr},
        {"shade", ESPVT_FLOAT4, "_inst0", ESPT_CONSTANT, 255, 0xFFFF, 0, nullptr},
        {"shade", ESPVT_FLOAT4, "", ESPT_NONE, 255, 0xFFFF, 0, nullptr},
        {"shade", ESPVT_FLOAT4, "_id_inst1", ESPT_CONSTANT, 255, 0xFFFF, 1,
         "invalid value for property for parameter shade, integer expected"},
        {"colourSource", ESPVT_SAMPLER2D, "_tcuv1_semfoo", ESPT_TEXTURE, 255, EVA_TEXCOORD0 + 1, 0,
         "corrupt properties at index 7 of _tcuv1_semfoo for parameter colourSource"},
        {"shade", ESPVT_FLOAT4, "_sem", ESPT_NONE, 255, 0xFFFF, 0,
         "missing value for sem property for parameter shade"},
        {"shade", ESPVT_FLOAT4, "_semnothingknown", ESPT_NONE, 255, 0xFFFF, 0,
         "unknown semantic for sem property of param shade: nothingknown"},
        {"shade", ESPVT_FLOAT4, "_tcuv1", ESPT_CONSTANT, 255, 0xFFFF, 0,
         "property tc is for texture parameters only (shade)"},
        {"colourSource", ESPVT_SAMPLER2D, "_tc", ESPT_TEXTURE, 255, 0xFFFF, 0,
         "missing value for tc property for parameter colourSource"},
        {"colourSource", ESPVT_SAMPLER2D, "_tcnope", ESPT_TEXTURE, 255, 0xFFFF, 0,
         "vertex attribute nope not found for texcoord of parameter colourSource"},
    };
    for (const auto& c : cases) {
        CapturingLogger log;
        SShaderParameterDef def = uniform(c.name, c.valueType);
        const bool parsed = parseParameterProperties(def, c.properties, attributes, 2, nullptr);
        const std::string label = std::string(c.name) + (c.properties ? c.properties : "(none)");
        EXPECT_EQ(def.Type, c.type) << label;
        EXPECT_EQ(def.SubID, c.subID) << label;
        EXPECT_EQ(def.Extra, c.extra) << label;
        EXPECT_EQ(def.Flags, c.flags) << label;
        // The return value is checked only for cases without a message; for the others the message
        // and the resulting fields are what count.
        if (c.message) {
            EXPECT_TRUE(log.contains(c.message)) << label;
        } else {
            EXPECT_TRUE(parsed) << label;
            EXPECT_TRUE(log.entries.empty()) << label;
        }
    }
}

TEST_F(ShaderParameterPropertiesTest, NamesGiveTheirLightFogPlaneOrBoneNumber) {
    // The number follows the recognised word, wherever that stands in the name: myLight2Colour
    // gives 2. Without a number, lights, planes and fog get 0 but bones get 255. Textures ignore
    // theirs, so texture7 also gives 255. The result is one byte wide, so 300 wraps to 300 - 256 =
    // 44.
    const struct {
        const char* name;
        uint8_t type;
        uint8_t subID;
    } cases[] = {
        {"LightPosition", ESPT_LIGHT_POSITION, 0}, {"myLight2Colour", ESPT_LIGHT_DIFFUSE_COLOR, 2},
        {"boneQuats", ESPT_BONE_QUATERNIONS, 255}, {"bone_quat4", ESPT_BONE_QUATERNIONS, 4},
        {"user_clip_plane3", ESPT_CLIP_PLANE, 3},  {"clipPlane", ESPT_CLIP_PLANE, 0},
        {"FogColour", ESPT_FOG_COLOR, 0},          {"framebuffer1", ESPT_FRAMEBUFFER_COLOR, 1},
        {"texture7", ESPT_TEXTURE, 255},           {"light300", ESPT_LIGHT_INTENSITY, 300 & 0xFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getParameterSubIDFromName(c.name, c.type), c.subID) << c.name;
    // What surrounds the word "light" and its number is cut away, so differently named parameters
    // of one light share a name.
    EXPECT_STREQ(makeLightName("KeyLight12Dir").c_str(), "light12");
    EXPECT_STREQ(makeLightName("spotLight").c_str(), "light");
    // A name without "light" gives a null string, not an empty one.
    EXPECT_EQ(makeLightName("ambient").c_str(), nullptr);
}

TEST_F(ShaderParameterPropertiesTest, TexturesWithoutUnitsTakeTheFreeOnesAndDerivedValuesFollowTheirTexture) {
    // Units 0 and 2 are already taken, so the two textures without a unit get 1 and 3 in the order
    // they are listed. A size parameter finds its texture by the name in front of its suffix:
    // loose_size copies unit 1 from loose, and nobody_size, with no texture called nobody, turns
    // into a constant.
    SShaderParameterDef defs[] = {
        {"first", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1, 0, 0},
        {"loose", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1, 0},
        {"fixed", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1, 0, 2},
        {"other", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1, 0},
        {"loose_size", ESPT_TEXTURE_SIZE, ESPVT_FLOAT2, 1, 0},
        {"nobody_size", ESPT_TEXTURE_SIZE, ESPVT_FLOAT2, 1, 0},
    };
    assignTextureUnits(defs, 6);
    EXPECT_EQ(defs[1].SubID, 1);
    EXPECT_EQ(defs[3].SubID, 3);
    EXPECT_EQ(defs[4].SubID, 1);
    EXPECT_EQ(defs[4].Type, ESPT_TEXTURE_SIZE);
    EXPECT_EQ(defs[5].Type, ESPT_CONSTANT);
}

TEST_F(ShaderParameterPropertiesTest, AutomaticParametersMoveToTheFrontInOrder) {
    SShaderParameterDef defs[] = {
        {"a", ESPT_CONSTANT, ESPVT_FLOAT, 1},
        {"mvp", ESPT_MODEL_VIEW_PROJECTION_MATRIX, ESPVT_FLOAT4X4, 1},
        {"b", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1},
        {"time", ESPT_TIME, ESPVT_FLOAT, 1},
    };
    // The result is the number of automatic parameters, which is also the index of the first other
    // one.
    EXPECT_EQ(sortAutomaticParameters(defs, 4), 2);
    // Both groups keep their own order: mvp stays before time, and a before b.
    const char* order[] = {"mvp", "time", "a", "b"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(defs[i].Name.c_str(), order[i]);
}

TEST_F(ShaderParameterPropertiesTest, AScaleAfterItsOffsetIsMovedBeforeItAndTheAttributeLinksToIt) {
    SShaderVertexAttributeDef attributes[] = {{"uv0", EVA_TEXCOORD0, EVAVT_FLOAT, 2, 1, 0xFFFF}};
    // The offset comes first and an unrelated parameter sits between the pair, so the scale has to
    // travel from index 2 to 0 while the other two move back by one.
    SShaderParameterDef defs[] = {
        {"uv0_offset", ESPT_TEXCOORD_OFFSET, ESPVT_FLOAT2, 1},
        {"colour", ESPT_CONSTANT, ESPVT_FLOAT4, 1},
        {"uv0_scale", ESPT_TEXCOORD_SCALE, ESPVT_FLOAT2, 1},
    };
    ASSERT_TRUE(linkTexCoordParameters(defs, 3, attributes, 1));
    EXPECT_STREQ(defs[0].Name.c_str(), "uv0_scale");
    EXPECT_STREQ(defs[1].Name.c_str(), "uv0_offset");
    EXPECT_STREQ(defs[2].Name.c_str(), "colour");
    // Both halves are tied to the attribute by the uv0 in their names and carry its type as SubID.
    EXPECT_EQ(defs[0].SubID, EVA_TEXCOORD0);
    EXPECT_EQ(defs[1].SubID, EVA_TEXCOORD0);
    // The link holds the index of the scale. With the offset directly after it, one index is
    // enough to find both.
    EXPECT_EQ(attributes[0].ParameterLink, 0);
}

TEST_F(ShaderParameterPropertiesTest, AScaleAndOffsetOfDifferentSizesFailTheLink) {
    CapturingLogger log;
    SShaderVertexAttributeDef attributes[] = {{"uv0", EVA_TEXCOORD0, EVAVT_FLOAT, 2, 1, 0xFFFF}};
    // The names pair up correctly here; only the value types differ, two floats against three.
    SShaderParameterDef defs[] = {
        {"uv0_scale", ESPT_TEXCOORD_SCALE, ESPVT_FLOAT2, 1},
        {"uv0_offset", ESPT_TEXCOORD_OFFSET, ESPVT_FLOAT3, 1},
    };
    EXPECT_FALSE(linkTexCoordParameters(defs, 2, attributes, 1));
    EXPECT_TRUE(log.contains("incoherent texcoord scale/offset value type between uv0_scale and uv0_offset"));
}

TEST_F(ShaderParameterPropertiesTest, ThePropertyMarkerSplitsAName) {
    // This is the form that the generated defines give a uniform.
    std::string name = "diffuseMap_lumoraprops_tcuv0_id2";
    std::string properties;
    ASSERT_TRUE(splitParameterProperties(name, properties));
    EXPECT_EQ(name, "diffuseMap");
    // The underscore in front of the first key stays with the properties, matching the texts that
    // parseParameterProperties takes.
    EXPECT_EQ(properties, "_tcuv0_id2");
    std::string plain = "plain";
    // A name without the marker makes the call return false and is left as it was.
    EXPECT_FALSE(splitParameterProperties(plain, properties));
    EXPECT_EQ(plain, "plain");
}

} // namespace
