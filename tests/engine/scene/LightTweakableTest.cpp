/*
 * Checks that a tweakable offers a light's position, ambient colour and diffuse colour as named
 * variables and writes them back to the light on a change. Each test builds it on a light with
 * known values, changes one float through the registered address or none at all, and compares the
 * light's values.
 */
#include "engine/scene/LightTweakable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lumora::core::vector3df;
using lumora::video::SColorf;

class LightTweakableTest : public ::testing::Test {
protected:
    // All colour components differ from one another, so a swapped or shifted one would show.
    LightTweakableTest() : light(new lumora::scene::CLightSceneNode()) {
        light->setPosition(vector3df(1.0f, 2.0f, 3.0f));
        light->getLightData().AmbientColor = SColorf(0.1f, 0.2f, 0.3f, 0.4f);
        light->getLightData().DiffuseColor = SColorf(0.5f, 0.6f, 0.7f, 0.8f);
    }

    // What the tool does: writes into the registered variable, then reports the change.
    static void Tweak(LightTweakable& tweakable, const std::string& name, int index, float value) {
        // A failed assertion here leaves only this helper, not the calling test.
        const auto& mappings = tweakable.getRootGroup().mappings;
        const auto found = mappings.find(name);
        ASSERT_NE(found, mappings.end());
        // The index counts floats from the variable's address: 3 in a colour is its alpha, 1 in
        // the position is Y.
        static_cast<float*>(found->second.address)[index] = value;
        tweakable.onTweaked(&value, int32_t(sizeof(value)));
    }

    boost::intrusive_ptr<lumora::scene::CLightSceneNode> light;
};

TEST_F(LightTweakableTest, RegistersThreeNamedVariablesUnderLight) {
    LightTweakable tweakable(light);
    EXPECT_STREQ(tweakable.getName(), "Light");
    const auto& group = tweakable.getRootGroup();
    const std::vector<std::string> names = {"lightPosition", "ambientColor", "diffuseColor"};
    EXPECT_EQ(group.names, names);
    EXPECT_EQ(group.mappings.at("lightPosition").kind, twf::debugger::Tweakable::KIND_FLOAT3);
    EXPECT_EQ(group.mappings.at("ambientColor").kind, twf::debugger::Tweakable::KIND_FLOAT4);
}

TEST_F(LightTweakableTest, ApplyingUnchangedLeavesTheLight) {
    LightTweakable tweakable(light);
    // Nothing was tweaked, so the variables must already hold the light's values from
    // construction.
    tweakable.Apply();
    EXPECT_EQ(light->getPosition(), vector3df(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(light->getLightData().AmbientColor, SColorf(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(light->getLightData().DiffuseColor, SColorf(0.5f, 0.6f, 0.7f, 0.8f));
}

TEST_F(LightTweakableTest, ANewDiffuseAlphaChangesOnlyIt) {
    LightTweakable tweakable(light);
    Tweak(tweakable, "diffuseColor", 3, 0.25f);
    EXPECT_EQ(light->getLightData().DiffuseColor, SColorf(0.5f, 0.6f, 0.7f, 0.25f));
    EXPECT_EQ(light->getLightData().AmbientColor, SColorf(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(light->getPosition(), vector3df(1.0f, 2.0f, 3.0f));

    Tweak(tweakable, "lightPosition", 1, -4.0f);
    EXPECT_EQ(light->getPosition(), vector3df(1.0f, -4.0f, 3.0f));
}

TEST_F(LightTweakableTest, WithoutALightNothingIsApplied) {
    // The three variables are registered even with a null light; only applying has nothing to
    // write to.
    LightTweakable tweakable(nullptr);
    tweakable.Apply();
    EXPECT_EQ(tweakable.getRootGroup().names.size(), 3u);
}

} // namespace
