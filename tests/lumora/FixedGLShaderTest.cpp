/*
 * Tests how fixed-function shaders are described, shared and expanded into vertex attributes and
 * parameters. The FixedGLShaderStates tests work on bare vertex and fragment state values: packed
 * fields, usage flags, hash and attribute form. The FixedGLShaderTest tests hand such states to a
 * manager, which stores one copy of equal states and returns a shader built from them. Driver
 * limits are set on the manager before a shader is requested, because they decide how many units
 * and lights reach its lists.
 */
#include "lumora/video/material/FixedGLShader.h"
#include "EngineEnvironment.h"
#include "lumora/io/CAttributes.h"
#include "lumora/video/RenderStateNames.h"
#include "lumora/video/material/FixedGLShaderManager.h"
#include "lumora/video/material/FixedGLShaderStates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace lumora::video;
using lumora::io::CAttributes;
using Fragment = SFixedGLShaderFragmentState;
using Vertex = SFixedGLShaderVertexState;
using TexEnv = Fragment::STexEnvState;

// Gives every test its own manager, so the exact state and shader counts checked below start from
// nothing. As a member, the manager is released before the EngineTest base is torn down.
class FixedGLShaderTest : public lumoratest::EngineTest {
protected:
    FixedGLShaderTest() : manager_(new CFixedGLShaderManager()) {}

    // An empty name asks the manager to match on the two states; a non-empty one is looked up by
    // name first, as the "Glow" checks show.
    boost::intrusive_ptr<CFixedGLShader> make(const Vertex& vertex, const Fragment& fragment,
                                              const char* name = "") {
        return manager_->createShader(name, vertex, fragment);
    }

    // Copies the names in declaration order, so a comparison fails on a wrong order as well as on
    // a missing or extra attribute.
    static std::vector<std::string> attributeNames(const IShader& shader) {
        std::vector<std::string> names;
        for (uint8_t i = 0; i < shader.getAttributeCount(); ++i)
            names.push_back(shader.getVertexAttributes()[i].Name.c_str());
        return names;
    }

    // Reads parameter list 0 only. List 1 is counted separately, and LitWithoutColorMaterial
    // expects it to be empty.
    static std::vector<std::string> parameterNames(const IShader& shader) {
        std::vector<std::string> names;
        for (uint16_t i = 0; i < shader.getParameterCount(0); ++i)
            names.push_back(shader.getParameters(0)[i].Name.c_str());
        return names;
    }

    boost::intrusive_ptr<CFixedGLShaderManager> manager_;
};

TEST(FixedGLShaderStates, DefaultsAndPackedFields) {
    const Fragment fragment;
    EXPECT_EQ(fragment.Units[0].Combiner, 0x5862A000u);
    EXPECT_EQ(fragment.Units[7].EnvMode, static_cast<uint32_t>(Fragment::EEM_MODULATE));
    EXPECT_EQ(fragment.Units[3].RGBScale, 1.0f);
    EXPECT_EQ(fragment.Word, 0u);
    // The default word spelled out field by field.
    const TexEnv& unit = fragment.Units[0];
    // These getters must agree with the packed default checked above, so a change to a field's
    // position or to a default shows up in one of the two places.
    EXPECT_EQ(unit.getRGBMode(), static_cast<uint32_t>(Fragment::ECF_MODULATE));
    EXPECT_EQ(unit.getAlphaOperand(2), static_cast<uint32_t>(Fragment::EOP_SRC_ALPHA));
    EXPECT_EQ(unit.getRGBOperand(1), static_cast<uint32_t>(Fragment::EOP_SRC_COLOR));
    EXPECT_EQ(unit.getRGBSource(0), static_cast<uint32_t>(Fragment::ES_TEXTURE));
    EXPECT_EQ(unit.getRGBSource(1), static_cast<uint32_t>(Fragment::ES_PREVIOUS));
    EXPECT_EQ(unit.getAlphaSource(2), static_cast<uint32_t>(Fragment::ES_CONSTANT));
    EXPECT_TRUE(unit.readsTexture());
    EXPECT_FALSE(unit.readsConstant());

    Vertex vertex;
    vertex.setTexGen(2, Vertex::ETG_SPHERE_MAP);
    vertex.setTexGen(5, Vertex::ETG_SPHERE_MAP); // no field above unit 3
    vertex.setColorGen(Vertex::ECG_CONSTANT);
    vertex.setLightCount(3);
    // The call for unit 5 must add no bits: a shift computed for a unit without a field would
    // spill into the neighbouring fields of the word.
    EXPECT_EQ(vertex.Word, 2u << 22 | 7u << 28 | 3u << 4);
    EXPECT_EQ(vertex.getTexGen(5), static_cast<uint32_t>(Vertex::ETG_NONE));
}

TEST(FixedGLShaderStates, UsageBitsFollowTheModeFunctionsAndSources) {
    struct SCase {
        const char* name;
        uint32_t envMode, function;
        uint32_t sources[3];
        bool texture, constant;
    } cases[] = {
        {"blend reads both", Fragment::EEM_BLEND, 0, {0, 2, 1}, true, true},
        {"decal reads the texture", Fragment::EEM_DECAL, 0, {0, 2, 1}, true, false},
        {"interpolate texture previous constant",
         Fragment::EEM_COMBINE,
         Fragment::ECF_INTERPOLATE,
         {Fragment::ES_TEXTURE, Fragment::ES_PREVIOUS, Fragment::ES_CONSTANT},
         true,
         true},
        {"replace previous",
         Fragment::EEM_COMBINE,
         Fragment::ECF_REPLACE,
         {Fragment::ES_PREVIOUS, Fragment::ES_TEXTURE, Fragment::ES_CONSTANT},
         false,
         false},
        {"modulate ignores the third argument",
         Fragment::EEM_COMBINE,
         Fragment::ECF_MODULATE,
         {Fragment::ES_PREVIOUS, Fragment::ES_CONSTANT, Fragment::ES_TEXTURE},
         false,
         true},
        {"function above dot3 reads the texture only",
         Fragment::EEM_COMBINE,
         7,
         {Fragment::ES_CONSTANT, Fragment::ES_CONSTANT, Fragment::ES_CONSTANT},
         true,
         false},
    };
    for (const SCase& c : cases) {
        TexEnv unit;
        unit.EnvMode = c.envMode;
        unit.setRGBMode(c.function);
        // Both halves get the same function and sources, so neither can add a read that the row
        // does not list. The mixed unit after the loop covers halves that differ.
        unit.setAlphaMode(c.function);
        for (uint32_t i = 0; i < 3; ++i) {
            unit.setRGBSource(i, c.sources[i]);
            unit.setAlphaSource(i, c.sources[i]);
        }
        // The flags are worked out here from the mode, functions and sources, so the call has to
        // follow the last change to any of them.
        unit.updateUsage();
        EXPECT_EQ(unit.readsTexture(), c.texture) << c.name;
        EXPECT_EQ(unit.readsConstant(), c.constant) << c.name;
    }
    // The alpha half alone can ask for the texture.
    TexEnv mixed;
    mixed.EnvMode = Fragment::EEM_COMBINE;
    mixed.setRGBMode(Fragment::ECF_REPLACE);
    mixed.setRGBSource(0, Fragment::ES_PRIMARY_COLOR);
    mixed.setAlphaMode(Fragment::ECF_REPLACE);
    mixed.setAlphaSource(0, Fragment::ES_TEXTURE);
    mixed.updateUsage();
    EXPECT_TRUE(mixed.readsTexture());
    EXPECT_FALSE(mixed.readsConstant());
}

TEST(FixedGLShaderStates, TheHashRollsOverTheRawBytes) {
    // Worked out separately over the 132 little-endian bytes.
    Fragment fragment;
    // The hash covers raw bytes, so adding, moving or resizing a field, or changing a default,
    // alters both expected numbers even if the behaviour stays the same.
    EXPECT_EQ(fragment.computeHash(), 0xb52da900u);
    fragment.setActiveUnitCount(1);
    EXPECT_EQ(fragment.computeHash(), 0xb52e3250u);
}

TEST(FixedGLShaderStates, TheAttributeFormRoundTrips) {
    Vertex vertex;
    vertex.setColorMaterialEnable(true);
    vertex.setSmoothShading(true);
    vertex.setLightCount(2);
    vertex.setFogMode(Vertex::EFM_EXP2);
    vertex.setFogHint(Vertex::EFH_DONT_CARE);
    vertex.setTexGen(1, Vertex::ETG_SIMPLE_SPHERE_MAP);
    vertex.setColorGen(Vertex::ECG_TANGENT_SPACE_POINT);
    Fragment fragment;
    fragment.Units[1].EnvMode = Fragment::EEM_COMBINE;
    fragment.Units[1].setRGBMode(Fragment::ECF_DOT3_RGB);
    fragment.Units[1].setRGBSource(2, Fragment::ES_PRIMARY_COLOR);
    fragment.Units[1].setAlphaOperand(1, Fragment::EOP_ONE_MINUS_SRC_ALPHA);
    fragment.Units[1].RGBScale = 4.0f;
    // Needed before saving: the final memcmp covers the whole struct, and the unit read back must
    // match this one in its usage information too.
    fragment.Units[1].updateUsage();
    fragment.setAlphaTestEnable(true);
    fragment.setAlphaFunc(6);
    fragment.setActiveUnitCount(2);
    fragment.setClipPlaneEnable(4, true);

    boost::intrusive_ptr<CAttributes> attributes(new CAttributes());
    // Both states write into one attribute set, so their top-level names must not collide.
    vertex.serializeAttributes(attributes.get());
    fragment.serializeAttributes(attributes.get());
    // The trailing space is part of the display name. The comparison is exact, so trimming the
    // name in the table would fail here.
    EXPECT_STREQ(attributes->getAttributeAsEnum("ColorGen"), "TangentSpace Point Light ");
    EXPECT_STREQ(attributes->getAttributeAsEnum("FogHint"), "Don't Care");
    EXPECT_STREQ(attributes->getAttributeAsEnum("AlphaFunc"), "Greater or Equal");
    attributes->pushContext("TexGen");
    EXPECT_STREQ(attributes->getAttributeAsEnum("TexCoord1"), "Simple Sphere Map");
    // A vertex state has texture generation fields for units 0 to 3 only, yet the form also lists
    // unit 7, which reads as "None".
    EXPECT_STREQ(attributes->getAttributeAsEnum("TexCoord7"), "None");
    attributes->popContext();
    attributes->pushContext("TexEnv1");
    EXPECT_STREQ(attributes->getAttributeAsEnum("RGBMode"), "DOT3 RGB");
    // The context number is the argument index: CombinerState2 holds the source set above with
    // setRGBSource(2, ...).
    attributes->pushContext("CombinerState2");
    EXPECT_STREQ(attributes->getAttributeAsEnum("RGBSource"), "Primary Color");
    // Each push needs its pop. The reads below look names up from the top level, so a context left
    // open would hide entries such as "FogMode".
    attributes->popContext();
    attributes->popContext();

    Vertex vertexBack;
    Fragment fragmentBack;
    fragmentBack.setPointSpriteEnable(3, true); // not part of the form: kept
    vertexBack.deserializeAttributes(attributes.get());
    fragmentBack.deserializeAttributes(attributes.get());
    EXPECT_EQ(vertexBack.Word, vertex.Word);
    EXPECT_TRUE(fragmentBack.getPointSpriteEnable(3));
    // The bit was set only to show that reading leaves it alone. It has to be cleared again,
    // because the source state never had it and memcmp would report the difference.
    fragmentBack.setPointSpriteEnable(3, false);
    EXPECT_EQ(std::memcmp(&fragmentBack, &fragment, sizeof(Fragment)), 0);

    // Constant colour generation has no display name and still comes back.
    Vertex constant;
    constant.setColorGen(Vertex::ECG_CONSTANT);
    boost::intrusive_ptr<CAttributes> constantForm(new CAttributes());
    constant.serializeAttributes(constantForm.get());
    Vertex constantBack;
    constantBack.deserializeAttributes(constantForm.get());
    EXPECT_EQ(constantBack.getColorGen(), static_cast<uint32_t>(Vertex::ECG_CONSTANT));
}

TEST(FixedGLShaderStates, UnknownNamesAndOutOfRangeNumbersKeepTheValue) {
    boost::intrusive_ptr<CAttributes> attributes(new CAttributes());
    // "Separate" and "Fog of war" stand for names that the enum tables do not know. Reading them
    // must leave the values set beforehand, 3 and EFM_LINEAR, as they are.
    attributes->addEnum("AlphaFunc", "Separate", getComparisonFunctionNames(), false);
    attributes->addInt("ActiveUnitCount", 99, false);
    attributes->addEnum("FogMode", "Fog of war", lumora::collada::getFogModeNames(), false);
    attributes->addInt("LightCount", -4, false);
    Fragment fragment;
    fragment.setAlphaFunc(3);
    fragment.deserializeAttributes(attributes.get());
    EXPECT_EQ(fragment.getAlphaFunc(), 3u);
    // Numbers are clamped, not masked: 99 becomes 7, while keeping its low three bits would give
    // 3. In the same way, a light count of -4 ends at 0 and does not wrap to a large unsigned
    // value.
    EXPECT_EQ(fragment.getActiveUnitCount(), 7u);
    Vertex vertex;
    vertex.setFogMode(Vertex::EFM_LINEAR);
    vertex.deserializeAttributes(attributes.get());
    EXPECT_EQ(vertex.getFogMode(), static_cast<uint32_t>(Vertex::EFM_LINEAR));
    EXPECT_EQ(vertex.getLightCount(), 0u);
}

TEST_F(FixedGLShaderTest, EqualStatesShareOneShaderAndNamesFindTheFirst) {
    Vertex vertex;
    Fragment fragment;
    const auto first = make(vertex, fragment);
    EXPECT_EQ(make(vertex, fragment), first);
    EXPECT_EQ(manager_->getVertexStateCount(), 1u);
    EXPECT_EQ(manager_->getFragmentStateCount(), 1u);
    char key[40];
    // An unnamed shader is named after the addresses of its two stored states in hex, joined by an
    // underscore. The name is therefore different from run to run and can only be rebuilt from the
    // shader itself.
    std::snprintf(key, sizeof(key), "%lx_%lx", reinterpret_cast<unsigned long>(first->getVertexState()),
                  reinterpret_cast<unsigned long>(first->getFragmentState()));
    EXPECT_EQ(first->getName(), key);

    // Only a point-sprite bit apart: another stored state, another shader.
    Fragment sprite = fragment;
    sprite.setPointSpriteEnable(0, true);
    const auto other = make(vertex, sprite);
    EXPECT_NE(other, first);
    // The two states are stored independently: the new shader reuses the vertex state and adds
    // only a fragment state.
    EXPECT_EQ(other->getVertexState(), first->getVertexState());
    EXPECT_NE(other->getFragmentState(), first->getFragmentState());

    // A taken name answers its shader whatever the states.
    Vertex lit;
    lit.setLightCount(1);
    const auto named = make(lit, fragment, "Glow");
    // These states belong to the shader held in other, so getting named back proves that the name
    // wins over the states.
    EXPECT_EQ(make(vertex, sprite, "Glow"), named);
    EXPECT_EQ(manager_->getShader(manager_->getShaderID("Glow")), named);
    // The search by states also finds a shader that was created under an explicit name, so no
    // second, unnamed one is made for the same pair.
    EXPECT_EQ(make(lit, fragment), named);
}

TEST_F(FixedGLShaderTest, InterningFromManyThreadsKeepsOneCopy) {
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized; each thread writes only its own element,
    // so the vector needs no lock.
    std::vector<const Fragment*> stored(8);
    for (size_t i = 0; i < stored.size(); ++i)
        threads.emplace_back([this, &stored, i] {
            Fragment fragment;
            // Even threads ask for a count of 0 and odd ones for 1. Four threads thus compete for
            // each of two states, and two stored copies must remain.
            fragment.setActiveUnitCount(static_cast<uint32_t>(i % 2));
            for (int repeat = 0; repeat < 200; ++repeat)
                stored[i] = manager_->internFragmentState(fragment);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(manager_->getFragmentStateCount(), 2u);
    // Elements 0 and 1 are the references, so the comparison starts at 2. Equal addresses matter
    // here, not just equal contents, because shaders are matched by their stored states.
    for (size_t i = 2; i < stored.size(); ++i)
        EXPECT_EQ(stored[i], stored[i % 2]);
}

TEST_F(FixedGLShaderTest, ThreadsAskingForEqualStatesGetOneShader) {
    std::vector<boost::intrusive_ptr<CFixedGLShader>> made(6);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < made.size(); ++i)
        threads.emplace_back([this, &made, i] {
            // Stays alive until the lambda returns, so it covers the whole createShader call made
            // on this thread.
            lumoratest::FrameworkThreadScope framework;
            Vertex vertex;
            vertex.setLightCount(1);
            made[i] = manager_->createShader("", vertex, Fragment());
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& shader : made)
        EXPECT_EQ(shader, made[0]);
    // Looking up and adding have to act as one step. If two threads could both miss and then both
    // add, the count would exceed 1.
    EXPECT_EQ(manager_->getShaderCount(), 1u);
}

TEST_F(FixedGLShaderTest, LitWithoutColorMaterial) {
    Vertex vertex;
    vertex.setLightCount(2);
    Fragment fragment; // no active unit
    // The second limit is the number of lights. The state asks for two but the driver offers one,
    // so only the parameters of light 0 appear below.
    manager_->setDriverLimits({8, 1, 6});
    const auto shader = make(vertex, fragment);
    EXPECT_EQ(attributeNames(*shader), (std::vector<std::string>{"Position", "Normal"}));
    EXPECT_EQ(parameterNames(*shader),
              (std::vector<std::string>{
                  "Diffuse Color", "Ambient Color", "Specular Color", "Emsission Color", "Shininess",
                  "Scene Ambient Light", "Light Position [0]", "Light Direction [0]", "Light Attenuation [0]",
                  "Light Ambient Color [0]", "Light Diffuse Color [0]", "Light Specular Color [0]",
                  "Light Spot Exponent [0]", "Light Spot Cutoff [0]"}));
    EXPECT_EQ(shader->getLowestLightIndex(), 0);
    // Positions in the list above: index 6 is "Light Position [0]" and index 5 is "Scene Ambient
    // Light", which belongs to no single light.
    EXPECT_EQ(shader->getParameters(0)[6].ValueType, ESPVT_FLOAT4);
    EXPECT_EQ(shader->getParameters(0)[5].SubID, 255);
    // The mask has one bit per vertex attribute slot. Bit 0 is the position, which is set for
    // every shader checked here.
    EXPECT_EQ(shader->getClientArrayMask(), 1u | 1u << EVA_NORMAL);
    EXPECT_EQ(shader->getVertexAttributes()[1].ArraySize, 3);
    EXPECT_EQ(shader->getAutomaticParameterCount(0), 0);
    EXPECT_EQ(shader->getParameterCount(1), 0);

    // With color material on, the vertex color is read as Color0, and "Specular Color" takes index
    // 1, where "Ambient Color" stood before.
    vertex.setColorMaterialEnable(true);
    const auto colored = make(vertex, fragment);
    EXPECT_EQ(attributeNames(*colored), (std::vector<std::string>{"Position", "Normal", "Color0"}));
    EXPECT_EQ(parameterNames(*colored)[1], "Specular Color");
}

TEST_F(FixedGLShaderTest, UnitsAreCutToTheDriverAndSplitIntoTwoRuns) {
    Vertex vertex;
    Fragment fragment;
    fragment.setActiveUnitCount(3);
    // The first limit is the number of texture units: three are active, two are available, so unit
    // 2 gets neither parameters nor coordinates.
    manager_->setDriverLimits({2, 8, 6});
    const auto cut = make(vertex, fragment);
    EXPECT_EQ(parameterNames(*cut), (std::vector<std::string>{"Diffuse Color", "Texture0", "Texture Matrix0",
                                                              "Texture1", "Texture Matrix1"}));
    EXPECT_EQ(attributeNames(*cut),
              (std::vector<std::string>{"Position", "TexCoord0", "TexCoord1", "Color0"}));

    manager_->setDriverLimits({8, 8, 6});
    fragment.setActiveUnitCount(2);
    vertex.setTexGen(0, Vertex::ETG_SPHERE_MAP);
    const auto split = make(vertex, fragment);
    // The unit list holds two runs. Units 0 up to getSoftTexGenStart() in the list take attribute
    // or hardware coordinates; those from there to getTexCoordUnitsEnd() have theirs computed in
    // software. Unit 0 is sphere mapped and falls into the second run, giving the list 1, 0,
    // kNoUnit with the runs starting at 0 and 1 and ending at 2.
    EXPECT_EQ(split->getTexCoordUnits()[0], 1);
    EXPECT_EQ(split->getTexCoordUnits()[1], 0);
    EXPECT_EQ(split->getTexCoordUnits()[2], CFixedGLShader::kNoUnit);
    EXPECT_EQ(split->getSoftTexGenStart(), 1u);
    EXPECT_EQ(split->getTexCoordUnitsEnd(), 2u);
    EXPECT_EQ(attributeNames(*split),
              (std::vector<std::string>{"Position", "TexCoord0", "Normal", "Color0"}));
    // The sphere-mapped unit 0 has no "Texture Matrix0" entry, which puts "Texture Matrix1" at
    // index 3, the number the link below refers to.
    EXPECT_EQ(parameterNames(*split),
              (std::vector<std::string>{"Diffuse Color", "Texture0", "Texture1", "Texture Matrix1"}));
    // Unit 1 reads TexCoord0, tied to its texture matrix.
    EXPECT_EQ(split->getVertexAttributes()[1].ParameterLink, 3);
    // 0xFFFF marks an attribute that is tied to no parameter.
    EXPECT_EQ(split->getVertexAttributes()[2].ParameterLink, 0xFFFF);
    // Bits 1 and 2 are both set although only TexCoord0 is an attribute: the software-generated
    // coordinates of unit 0 occupy an array slot as well.
    EXPECT_EQ(split->getClientArrayMask(), 1u | 1u << 1 | 1u << 2 | 1u << EVA_NORMAL | 1u << EVA_COLOR0);

    // Simple sphere maps read the normals through the hardware: first run, no coordinate attribute.
    vertex.setTexGen(0, Vertex::ETG_SIMPLE_SPHERE_MAP);
    const auto simple = make(vertex, fragment);
    // A start of 2 with two active units means that the software run is empty, so the list returns
    // to plain unit order.
    EXPECT_EQ(simple->getSoftTexGenStart(), 2u);
    EXPECT_EQ(simple->getTexCoordUnits()[0], 0);
    EXPECT_EQ(simple->getTexCoordUnits()[1], 1);

    // A point-sprite unit gets only its texture.
    Vertex plain;
    Fragment sprite;
    sprite.setActiveUnitCount(1);
    sprite.setPointSpriteEnable(0, true);
    const auto points = make(plain, sprite);
    EXPECT_EQ(parameterNames(*points), (std::vector<std::string>{"Diffuse Color", "Texture0"}));
    // Both runs are empty, since a point-sprite unit takes no vertex coordinates. Its texture
    // matrix and its mask bits go with them.
    EXPECT_EQ(points->getTexCoordUnitsEnd(), 0u);
    EXPECT_EQ(points->getClientArrayMask(), 1u | 1u << EVA_COLOR0);
}

TEST_F(FixedGLShaderTest, ColorGenerationFogClipPlanesAndAlphaTest) {
    Vertex constant;
    constant.setColorGen(Vertex::ECG_CONSTANT);
    const auto onlyPosition = make(constant, Fragment());
    // A constant color replaces the vertex color, so Color0 drops out of the attributes and its
    // bit out of the mask, and a parameter supplies the color.
    EXPECT_EQ(attributeNames(*onlyPosition), (std::vector<std::string>{"Position"}));
    EXPECT_EQ(parameterNames(*onlyPosition),
              (std::vector<std::string>{"Diffuse Color", "ColorGen Constant Color"}));
    EXPECT_EQ(onlyPosition->getParameters(0)[1].SubID, 0);
    EXPECT_EQ(onlyPosition->getClientArrayMask(), 1u);

    Vertex tangent;
    tangent.setColorGen(Vertex::ECG_TANGENT_SPACE_POINT);
    tangent.setFogMode(Vertex::EFM_LINEAR);
    Fragment fragment;
    fragment.setAlphaTestEnable(true);
    fragment.setClipPlaneEnable(1, true);
    fragment.Units[0].EnvMode = Fragment::EEM_BLEND;
    // A default unit reports no constant read, and storing EnvMode directly does not change that.
    // Blend mode needs the constant, so the flags are refreshed before the shader is made; the
    // result is the "Texture Env Color0" entry below.
    fragment.Units[0].updateUsage();
    fragment.setActiveUnitCount(1);
    const auto shader = make(tangent, fragment);
    EXPECT_EQ(attributeNames(*shader), (std::vector<std::string>{"Position", "TexCoord0", "Normal", "Color0",
                                                                 "Tangent0", "Binormal0"}));
    // The light position is listed although the light count is 0, because tangent-space point
    // color generation needs it. "Clip Plane1" carries the plane's own number, not its place among
    // the enabled planes.
    EXPECT_EQ(parameterNames(*shader),
              (std::vector<std::string>{"Diffuse Color", "Alpha Ref", "Texture0", "Texture Matrix0",
                                        "Texture Env Color0", "Clip Plane1", "Fog Start End0", "Fog Color0",
                                        "Light Position [0]"}));
    EXPECT_TRUE(shader->hasDiscard());
    EXPECT_EQ(shader->getLowestLightIndex(), 0);

    // Starts from the tangent state and changes fog and color generation. Exponential fog swaps
    // the start/end pair for a density, and without tangent-space color the light position goes
    // away.
    Vertex exp = tangent;
    exp.setFogMode(Vertex::EFM_EXP);
    exp.setColorGen(Vertex::ECG_NONE);
    const auto dense = make(exp, Fragment());
    EXPECT_EQ(parameterNames(*dense),
              (std::vector<std::string>{"Diffuse Color", "Fog Density0", "Fog Color0"}));
    EXPECT_FALSE(dense->hasDiscard());
}

TEST_F(FixedGLShaderTest, AShaderReadBackFromItsAttributesRebuildsItsDefinitions) {
    Vertex vertex;
    vertex.setLightCount(1);
    Fragment fragment;
    fragment.setActiveUnitCount(1);
    const auto original = make(vertex, fragment);
    boost::intrusive_ptr<CAttributes> attributes(new CAttributes());
    original->serializeAttributes(attributes.get());

    // The cast is unchecked and relies on this manager creating only CFixedGLShader objects. Until
    // it is deserialized the shader has no name and no parameters.
    const auto empty = boost::static_pointer_cast<CFixedGLShader>(manager_->createEmptyShader());
    EXPECT_EQ(empty->getName(), "");
    EXPECT_EQ(empty->getParameterCount(0), 0);
    empty->deserializeAttributes(attributes.get());
    // The name is read from the attributes and not made again: it still spells the state addresses
    // of the original, while this shader holds states of its own.
    EXPECT_EQ(empty->getName(), original->getName());
    EXPECT_EQ(empty->getVertexState()->Word, vertex.Word);
    EXPECT_EQ(parameterNames(*empty), parameterNames(*original));
    EXPECT_EQ(attributeNames(*empty), attributeNames(*original));
    EXPECT_EQ(empty->getClientArrayMask(), original->getClientArrayMask());
    // The stored states are not touched.
    EXPECT_NE(empty->getVertexState(), original->getVertexState());
}

TEST_F(FixedGLShaderTest, ThePinkShaderIsAFixedFunctionShaderOfDefaultStates) {
    const boost::intrusive_ptr<IShader> pink = manager_->getPinkShader();
    // This raw pointer does not keep the shader alive; pink does. The assertion ends the test
    // before a failed cast could be dereferenced.
    const auto* fixed = dynamic_cast<const CFixedGLShader*>(pink.get());
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->getVertexState()->Word, 0u);
    const Fragment defaults;
    EXPECT_EQ(std::memcmp(fixed->getFragmentState(), &defaults, sizeof(Fragment)), 0);
    // The lookup comes after getPinkShader, which makes the shader and registers it under its
    // reserved name.
    EXPECT_EQ(manager_->getShader(manager_->getShaderID(IShaderManager::kPinkShaderName)), pink);
    EXPECT_EQ(manager_->getPinkShader(), pink) << "made once";
}

} // namespace
