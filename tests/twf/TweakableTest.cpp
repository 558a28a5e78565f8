/*
 * Checks how a Tweakable records named variables for later adjustment. Each registration stores a
 * kind and an address under a name in the current group, while a separate list of names keeps the
 * order. beginGroup() and endGroup() move the current group down and up a tree that starts at the
 * root, and the tests read the result back through that root.
 */
#include "twf/debugger/Tweakable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A stand-in for the light parameters of the 3D layer.
class LightParameters : public twf::debugger::Tweakable {
public:
    // The mappings keep the addresses of this object's own arrays, so they are of use only while
    // the object lives.
    LightParameters() {
        setName("Light");
        addParameter("lightPosition", KIND_FLOAT3, position);
        addParameter("ambientColor", KIND_FLOAT4, ambient);
        addParameter("diffuseColor", KIND_FLOAT4, diffuse);
    }
    void onTweaked(const void*, int32_t) override { ++applied; }

    float position[3] = {};
    float ambient[4] = {};
    float diffuse[4] = {};
    int applied = 0;
};

TEST(TweakableTest, StartsEmptyAndUnnamed) {
    twf::debugger::Tweakable plain;
    EXPECT_STREQ(plain.getName(), "");
    EXPECT_TRUE(plain.getBuffer().empty());
    EXPECT_TRUE(plain.getRootGroup().names.empty());
    EXPECT_EQ(&plain.getCurrentGroup(), &plain.getRootGroup());
}

TEST(TweakableTest, LightParametersAreListedInRegistrationOrder) {
    LightParameters light;
    EXPECT_STREQ(light.getName(), "Light");
    const auto& root = light.getRootGroup();
    EXPECT_EQ(root.names, (std::vector<std::string>{"lightPosition", "ambientColor", "diffuseColor"}));
    // Literal numbers pin the values behind the named kinds: renumbering the constants would fail
    // here, although the constructor uses their names.
    EXPECT_EQ(root.mappings.at("lightPosition").kind, 8);
    EXPECT_EQ(root.mappings.at("ambientColor").kind, 6);
    EXPECT_EQ(root.mappings.at("diffuseColor").kind, 6);
    EXPECT_EQ(root.mappings.at("ambientColor").address, light.ambient);
    light.onTweaked(light.ambient, 16);
    EXPECT_EQ(light.applied, 1);
}

TEST(TweakableTest, SecondRegistrationReplacesTheMappingAndKeepsItsPlace) {
    twf::debugger::Tweakable tweakable;
    int32_t first = 0;
    float second = 0;
    float other = 0;
    tweakable.addParameter("value", &first);
    tweakable.addParameter("other", &other);
    tweakable.setParameterInfo("value", "0..10", "how much");
    // The same name now refers to a float instead of an integer. Its kind and address are replaced
    // and its range text is dropped, but it stays ahead of "other" in the list.
    tweakable.addParameter("value", &second);
    const auto& root = tweakable.getRootGroup();
    EXPECT_EQ(root.names, (std::vector<std::string>{"value", "other"}));
    const auto& mapping = root.mappings.at("value");
    EXPECT_EQ(mapping.kind, twf::debugger::Tweakable::KIND_FLOAT);
    EXPECT_EQ(mapping.address, &second);
    EXPECT_TRUE(mapping.range.empty());
}

TEST(TweakableTest, ParameterInfoSetsTheTextsOfRegisteredNamesOnly) {
    twf::debugger::Tweakable tweakable;
    int32_t active = -1;
    tweakable.addParameter("ActiveEffect", &active);
    tweakable.setParameterInfo("ActiveEffect", "-1=None;0=Null", "");
    // A name that was never registered is ignored; the count below shows that no empty mapping is
    // created for it.
    tweakable.setParameterInfo("Missing", "x", "y");
    const auto& root = tweakable.getRootGroup();
    EXPECT_EQ(root.mappings.at("ActiveEffect").range, "-1=None;0=Null");
    EXPECT_EQ(root.mappings.count("Missing"), 0u);
}

TEST(TweakableTest, RegistrationsGoIntoNestedGroups) {
    twf::debugger::Tweakable tweakable;
    float a = 0;
    float b = 0;
    tweakable.beginGroup("outer");
    tweakable.addParameter("a", &a);
    // Opened while "outer" is still current, so "inner" becomes its child and not a second group
    // under the root.
    tweakable.beginGroup("inner");
    tweakable.addParameter("b", &b);
    tweakable.endGroup();
    tweakable.endGroup();
    tweakable.endGroup(); // at the root already: stays there
    const auto& root = tweakable.getRootGroup();
    EXPECT_TRUE(root.names.empty());
    ASSERT_EQ(root.subgroups.size(), 1u);
    const auto& outer = *root.subgroups[0];
    EXPECT_EQ(outer.name, "outer");
    EXPECT_EQ(outer.names, std::vector<std::string>{"a"});
    ASSERT_EQ(outer.subgroups.size(), 1u);
    EXPECT_EQ(outer.subgroups[0]->parent, &outer);
    EXPECT_EQ(outer.subgroups[0]->mappings.at("b").address, &b);
    EXPECT_EQ(&tweakable.getCurrentGroup(), &root);
}

} // namespace
