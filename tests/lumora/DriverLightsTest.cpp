/*
 * Checks how a driver offers its lights, ambient colour and fog as global material parameters, and
 * how shader parameters are bound to them. The driver registers these globals itself;
 * addDynamicLight then fills the light slots and deleteAllDynamicLights puts the default light
 * back. getGlobalParameterBinding takes a shader, a stage, a parameter index and the number of
 * lights the material supplies, and answers with the ID of a global parameter or with kNone. The
 * tests look up the same IDs by name to confirm that both routes agree.
 */
#include "EngineEnvironment.h"
#include "lumora/video/IVideoDriver.h"
#include "support/CapturingLogger.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace lumora;
using namespace lumora::video;

// Stands for "no such parameter" in both directions: a name that is not registered, and a shader
// parameter that has no global to bind to.
constexpr uint16_t kNone = CGlobalMaterialParameterManager::kNoParameter;

class DriverLightsTest : public lumoratest::EngineTest {
protected:
    CGlobalMaterialParameterManager& globals() { return driver.getGlobalMaterialParameters(); }

    // A failed lookup marks the test as failed but does not end it; the caller then goes on with a
    // default definition.
    SShaderParameterDef def(uint16_t id) {
        SShaderParameterDef out;
        EXPECT_TRUE(globals().getParameterDef(id, out));
        return out;
    }

    // The returned pointer holds a reference of its own. Keep it in a temporary, as the tests
    // below do, before comparing a light's reference count, or the count is one higher.
    boost::intrusive_ptr<CLight> lightAt(uint16_t id) {
        boost::intrusive_ptr<CLight> light;
        EXPECT_TRUE(globals().getParameter(id, 0, light));
        return light;
    }

    // A shader whose stage 0 holds the given definitions (none automatic).
    boost::intrusive_ptr<IShader> shaderWith(std::vector<SShaderParameterDef> parameters) {
        // The position in the given list is the parameter index later passed to
        // getGlobalParameterBinding.
        return new testsupport::ShaderDouble(1, "lit", &driver, {0, std::move(parameters)});
    }

    testsupport::RecordingVideoDriver driver;
};

TEST_F(DriverLightsTest, TheNullDriverRegistersOneLightTheAmbientFogAndNoFramebuffers) {
    EXPECT_EQ(driver.getDynamicLightCount(), 1u);
    EXPECT_EQ(driver.getMaxHardwareLights(), 1u);
    EXPECT_EQ(globals().getParameterID("DynamicLight0"), driver.getFirstDynamicLightParameter());
    EXPECT_EQ(globals().getParameterID("DynamicLight1"), kNone);
    EXPECT_EQ(def(driver.getFirstDynamicLightParameter()).Type, ESPT_LIGHT);
    EXPECT_EQ(def(driver.getSceneAmbientLightParameter()).ValueType, ESPVT_COLORF);
    EXPECT_EQ(driver.getFramebufferParameterCount(), 0u);
    EXPECT_EQ(driver.getFirstFramebufferParameter(), kNone);
    EXPECT_EQ(globals().getParameterID("FramebufferColor0"), kNone);

    // Fog sets interleave colour, density and start-end.
    const uint16_t fog = driver.getFirstFogParameter();
    EXPECT_EQ(globals().getParameterID("FogColor0"), fog);
    // A set takes three IDs, so set n starts at fog + 3n. FogStartEnd2 is 3 * 2 + 2 = 8 and
    // FogDensity3 is 3 * 3 + 1 = 10.
    EXPECT_EQ(globals().getParameterID("FogStartEnd2"), fog + 8);
    EXPECT_EQ(globals().getParameterID("FogDensity3"), fog + 10);
    core::vector3df startEnd;
    ASSERT_TRUE(globals().getParameter(uint16_t(fog + 8), 0, startEnd));
    EXPECT_EQ(startEnd, core::vector3df(0.0f, 1.0f, 1.0f));
    SColorf color;
    // Reading with a type other than the stored one fails instead of converting.
    EXPECT_FALSE(globals().getParameter(fog, 0, color)); // stored as bytes, not floats
    EXPECT_EQ(globals().getUseCount(fog), 1u);
}

TEST_F(DriverLightsTest, UnusedLightSlotsHoldTheDefaultAmbientLightWithNoColour) {
    const boost::intrusive_ptr<CLight> unused = lightAt(driver.getFirstDynamicLightParameter());
    ASSERT_TRUE(unused);
    // An empty slot holds a real light and not null, so code reading the slot finds one even
    // before a light has been added.
    EXPECT_EQ(unused.get(), driver.getDefaultLight());
    EXPECT_EQ(unused->Type, ELK_AMBIENT);
    EXPECT_EQ(unused->DiffuseColor, SColorf(0, 0, 0, 0));
    EXPECT_EQ(unused->Attenuation, core::vector3df(1, 0, 0));

    boost::intrusive_ptr<CLight> sun(new CLight());
    driver.addDynamicLight(sun.get());
    EXPECT_EQ(lightAt(driver.getFirstDynamicLightParameter()), sun);
    driver.deleteAllDynamicLights();
    EXPECT_EQ(driver.getDynamicLightsSet(), 0u);
    EXPECT_EQ(lightAt(driver.getFirstDynamicLightParameter()).get(), driver.getDefaultLight());
    // What remains is the test's own reference; a slot still holding the light would make it 2.
    EXPECT_EQ(sun->getReferenceCount(), 1); // the slot let it go
}

TEST_F(DriverLightsTest, EightDynamicLightsAtMostAndANinthIsIgnored) {
    // The hardware count of 12 is reported as given, but the number of slots stops at 8.
    testsupport::RecordingVideoDriver twelve({640, 480}, 12);
    EXPECT_EQ(twelve.getDynamicLightCount(), 8u);
    EXPECT_EQ(twelve.getMaxHardwareLights(), 12u);
    std::vector<boost::intrusive_ptr<CLight>> lights;
    for (int i = 0; i < 9; ++i) {
        lights.push_back(new CLight());
        twelve.addDynamicLight(lights.back().get());
    }
    EXPECT_EQ(twelve.getDynamicLightsSet(), 8u);
    CGlobalMaterialParameterManager& globals = twelve.getGlobalMaterialParameters();
    for (uint16_t i = 0; i < 8; ++i) {
        boost::intrusive_ptr<CLight> held;
        ASSERT_TRUE(globals.getParameter(globals.getParameterID(("DynamicLight" + std::to_string(i)).c_str()),
                                         0, held));
        EXPECT_EQ(held, lights[i]) << i;
    }
    // Only the vector refers to the ninth light, so the driver did not keep it, and the loop above
    // shows that it did not push out an earlier one either.
    EXPECT_EQ(lights[8]->getReferenceCount(), 1);
}

TEST_F(DriverLightsTest, ShaderLightsFollowTheMaterialsOwnLights) {
    testsupport::RecordingVideoDriver four({640, 480}, 4);
    // The last number of each definition is its sub ID, here the light's number: 0, 3 and 6.
    const boost::intrusive_ptr<IShader> shader = new testsupport::ShaderDouble(
        1, "lit", &four,
        {0,
         {SShaderParameterDef("first", ESPT_LIGHT_DIRECTION, ESPVT_FLOAT3, 1, 0, 0),
          SShaderParameterDef("fourth", ESPT_LIGHT_POSITION, ESPVT_FLOAT3, 1, 16, 3),
          SShaderParameterDef("far", ESPT_LIGHT, ESPVT_LIGHT, 1, 32, 6)}});
    // The slot is the sub ID minus the number of material lights. Light 3 with two material lights
    // gives 3 - 2 = 1, and with none it gives 3. Light 6 with none would need slot 6, but there
    // are four.
    const uint16_t first = four.getFirstDynamicLightParameter();
    // Two lights come from the material: light 3 is the driver's second.
    EXPECT_EQ(four.getGlobalParameterBinding(*shader, 0, 1, 2), first + 1);
    EXPECT_EQ(four.getGlobalParameterBinding(*shader, 0, 1, 0), first + 3);
    // Past the four dynamic lights there is nothing to bind to.
    EXPECT_EQ(four.getGlobalParameterBinding(*shader, 0, 2, 0), kNone);

    // A light the material provides itself is refused with a warning and gets the first light.
    testsupport::CapturingLogger log;
    // Light 0 with two material lights would give a negative slot, so the first one is used
    // instead.
    EXPECT_EQ(four.getGlobalParameterBinding(*shader, 0, 0, 2), first);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, ELL_WARNING);
    EXPECT_NE(log.entries[0].text.find("binding dynamic light with ID value less than IDs of lights in "
                                       "material instance"),
              std::string::npos);
    EXPECT_NE(log.entries[0].text.find("first"), std::string::npos);
}

TEST_F(DriverLightsTest, FogAndFramebufferSubIdsStayInsideTheirGroups) {
    const boost::intrusive_ptr<IShader> shader =
        shaderWith({SShaderParameterDef("fogEnd", ESPT_FOG_START_END, ESPVT_FLOAT3, 1, 0, 2),
                    SShaderParameterDef("fogBeyond", ESPT_FOG_COLOR, ESPVT_COLOR, 1, 16, 4),
                    SShaderParameterDef("ambient", ESPT_SCENE_AMBIENT_LIGHT, ESPVT_COLORF, 1, 20),
                    SShaderParameterDef("screen", ESPT_FRAMEBUFFER_DEPTH, ESPVT_SAMPLER2D, 1, 36, 0),
                    SShaderParameterDef("tint", ESPT_CONSTANT, ESPVT_FLOAT4, 1, 44)});
    // Sub ID 2 selects the third fog set: 3 * 2 + 2 = 8. The sets end at 3, so sub ID 4 in the
    // next check has no global.
    EXPECT_EQ(driver.getGlobalParameterBinding(*shader, 0, 0, 0), driver.getFirstFogParameter() + 8);
    EXPECT_EQ(driver.getGlobalParameterBinding(*shader, 0, 1, 0), kNone);
    EXPECT_EQ(driver.getGlobalParameterBinding(*shader, 0, 2, 0), driver.getSceneAmbientLightParameter());
    EXPECT_EQ(driver.getGlobalParameterBinding(*shader, 0, 3, 0), kNone); // no framebuffers here
    EXPECT_EQ(driver.getGlobalParameterBinding(*shader, 0, 4, 0), kNone); // a material parameter
    EXPECT_EQ(driver.getGlobalParameterBinding(*shader, 0, 5, 0), kNone); // no such index
    // The shader was built with parameters in stage 0 alone, so the same index finds nothing in
    // stage 1.
    EXPECT_EQ(driver.getGlobalParameterBinding(*shader, 1, 0, 0), kNone);
}

TEST_F(DriverLightsTest, GlobalPrefixedParametersShareOneGlobalByTheRestOfTheName) {
    const boost::intrusive_ptr<IShader> a =
        shaderWith({SShaderParameterDef("global_Wind", ESPT_CONSTANT, ESPVT_FLOAT2, 3, 0, 7)});
    const boost::intrusive_ptr<IShader> b =
        shaderWith({SShaderParameterDef("global_Wind", ESPT_CONSTANT, ESPVT_FLOAT2, 3, 0, 7)});
    // The first binding registers the global under the name without its prefix, with type, array
    // size and sub ID taken from the shader's definition. The second shader then finds that entry
    // and gets the same ID, so both read one value.
    const uint16_t id = driver.getGlobalParameterBinding(*a, 0, 0, 0);
    ASSERT_NE(id, kNone);
    EXPECT_EQ(globals().getParameterID("Wind"), id);
    EXPECT_EQ(driver.getGlobalParameterBinding(*b, 0, 0, 0), id);
    const SShaderParameterDef wind = def(id);
    EXPECT_EQ(wind.Type, ESPT_CONSTANT);
    EXPECT_EQ(wind.ValueType, ESPVT_FLOAT2);
    EXPECT_EQ(wind.ArraySize, 3u);
    EXPECT_EQ(wind.SubID, 7u);
}

} // namespace
