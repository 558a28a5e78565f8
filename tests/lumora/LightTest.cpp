/*
 * Checks the light scene node together with the light data it holds. Tests write to the data
 * directly and then ask the node, which works out its box and culling mode from the type and
 * radius found there. Others send the data through attributes, a clone and the driver. The node
 * lends its transformation to the data while it lives, so the tests also look at whose matrix the
 * data refers to and what is left after the node is gone.
 */
#include "SceneTestNodes.h"
#include "lumora/io/CAttributes.h"
#include "lumora/scene/LightSceneNode.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora;
using namespace lumora::scene;
using scenetest::TestScene;

boost::intrusive_ptr<CLightSceneNode> makeLight() {
    return new CLightSceneNode();
}

TEST(LightTest, NewLightIsABoxCulledPointLight) {
    auto light = makeLight();
    const float radius = 5.3251162e18f;
    // Half the squared radius, computed in the same order as the exact comparison needs. It comes
    // to about 1.4e37, still within the range of a float.
    const float h = radius * radius * 0.5f;
    EXPECT_EQ(light->getLightData().Type, video::ELK_POINT);
    EXPECT_EQ(light->getAutomaticCulling(0), EAC_BOX);
    EXPECT_EQ(light->getBoundingBox(), core::aabbox3df(-h, -h, -h, h, h, h));
    EXPECT_EQ(light->getType(), makeTypeCode("lght"));
}

TEST(LightTest, BoxAndModeFollowTheType) {
    auto light = makeLight();
    // The type is set in the data, not through the node, so the node notices the change when it is
    // asked for its box. That is why the box is read before the culling mode here.
    light->getLightData().Type = video::ELK_DIRECTIONAL;
    EXPECT_EQ(light->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(light->getAutomaticCulling(0), EAC_OFF);

    // A new radius alone leaves the box until the type changes.
    light->getLightData().Radius = 4.0f;
    EXPECT_EQ(light->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
    light->getLightData().Type = video::ELK_SPOT;
    // Now the radius set earlier counts: 4 * 4 / 2 = 8 on each side.
    EXPECT_EQ(light->getBoundingBox(), core::aabbox3df(-8, -8, -8, 8, 8, 8));
    EXPECT_EQ(light->getAutomaticCulling(0), EAC_BOX);

    // The largest radius keeps the box and turns culling off.
    light->getLightData().Radius = core::LARGEST_FLOAT;
    // Squaring this radius would overflow to infinity, so the box of 8 from before has to stay.
    light->getLightData().Type = video::ELK_POINT;
    EXPECT_EQ(light->getBoundingBox(), core::aabbox3df(-8, -8, -8, 8, 8, 8));
    EXPECT_EQ(light->getAutomaticCulling(0), EAC_OFF);

    // Ambient leaves both.
    light->getLightData().Type = video::ELK_AMBIENT;
    // Set by hand before the box is read, so its survival shows that the ambient type does not
    // overwrite the mode.
    light->setAutomaticCulling(0, EAC_FRUSTUM_BOX);
    EXPECT_EQ(light->getBoundingBox(), core::aabbox3df(-8, -8, -8, 8, 8, 8));
    EXPECT_EQ(light->getAutomaticCulling(0), EAC_FRUSTUM_BOX);
}

TEST(LightTest, SerializesALightGroupOfTenAttributes) {
    auto light = makeLight();
    // Cleared first, so that finding the flag set further down proves that serializing set it.
    light->getLightData().Flags &= ~video::CLight::ELF_LOOKUP_STALE;
    light->getLightData().Type = video::ELK_SPOT;
    light->getLightData().Radius = 12.0f;
    boost::intrusive_ptr<io::CAttributes> out(new io::CAttributes());
    light->serializeAttributes(out.get(), nullptr);
    EXPECT_EQ(out->getAttributeCount(), 11u);
    EXPECT_NE(light->getLightData().Flags & video::CLight::ELF_LOOKUP_STALE, 0);
    ASSERT_EQ(out->getChildContextCount(), 1u);
    // Counts and names refer to the current context: 11 attributes outside, 10 once inside the
    // group.
    out->pushContext("Light");
    EXPECT_EQ(out->getAttributeCount(), 10u);
    const char* const names[] = {"Type",        "AmbientColor", "DiffuseColor",   "SpecularColor",
                                 "Attenuation", "Radius",       "InnerConeAngle", "OuterConeAngle",
                                 "Falloff",     "CastShadows"};
    for (int i = 0; i < 10; ++i)
        EXPECT_STREQ(out->getAttributeName(i), names[i]);
    // The type is stored by name, not by number.
    EXPECT_STREQ(out->getAttributeAsEnum("Type"), "Spot");
    EXPECT_EQ(out->getAttributeAsFloat("Radius"), 12.0f);
    EXPECT_TRUE(out->getAttributeAsBool("CastShadows"));
    // Reading starts from the outer level and enters the group itself, so the context must be left
    // before the copy reads it.
    out->popContext();

    auto copy = makeLight();
    copy->deserializeAttributes(out.get(), nullptr);
    EXPECT_EQ(copy->getLightData().Type, video::ELK_SPOT);
    EXPECT_EQ(copy->getLightData().Radius, 12.0f);
}

TEST(LightTest, UnknownTypeReadsAs65535) {
    boost::intrusive_ptr<io::CAttributes> in(new io::CAttributes());
    // The group holds two of the ten attributes; the missing ones do not stop the reading.
    in->pushContext("Light");
    in->addString("Type", "Laser", false);
    in->addBool("CastShadows", false, false);
    in->popContext();
    auto light = makeLight();
    light->deserializeAttributes(in.get(), nullptr);
    EXPECT_EQ(light->getLightData().Type, 65535);
    // A new light casts shadows, so the cleared flag shows that reading went on past the unknown
    // type name.
    EXPECT_EQ(light->getLightData().Flags & video::CLight::ELF_CASTS_SHADOWS, 0);
}

TEST(LightTest, CloneHasItsOwnLightData) {
    auto light = makeLight();
    light->getLightData().Radius = 3.0f;
    light->getLightData().Type = video::ELK_SPOT;
    // Brings the box up to date with the new type before cloning: 3 * 3 / 2 = 4.5 on each side.
    light->getBoundingBox();
    light->setPosition(core::vector3df(1, 2, 3));
    // The new pointer takes its own reference before the temporary returned by clone dies at the
    // end of the statement.
    boost::intrusive_ptr<CLightSceneNode> copy(static_cast<CLightSceneNode*>(light->clone().get()));
    EXPECT_NE(&copy->getLightData(), &light->getLightData());
    EXPECT_EQ(copy->getLightData().Radius, 3.0f);
    EXPECT_EQ(copy->getBoundingBox(), light->getBoundingBox());
    copy->getLightData().Radius = 9.0f;
    EXPECT_EQ(light->getLightData().Radius, 3.0f);
    // The copy starts without the two textures, and its flags do not mark them as stale.
    EXPECT_EQ(copy->getLightData().getLookupTexture(), nullptr);
    EXPECT_EQ(copy->getLightData().getAttenuationTexture(), nullptr);
    EXPECT_EQ(copy->getLightData().Flags &
                  (video::CLight::ELF_LOOKUP_STALE | video::CLight::ELF_ATTENUATION_STALE),
              0);
    // The copy lends its own transformation.
    copy->refreshAbsolutePosition(false);
    // Compares addresses: the copy's data must refer to the copy's matrix, or moving the original
    // would move this light too.
    EXPECT_EQ(&copy->getLightData().getTransformation(), &copy->getAbsoluteTransformation());
    EXPECT_TRUE(copy->getLightData().getTransformation().getTranslation().equals(core::vector3df(1, 2, 3)));
}

TEST(LightTest, LightDataOutlivesItsNodeWithTheLastTransformation) {
    boost::intrusive_ptr<video::CLight> data;
    {
        auto light = makeLight();
        light->setPosition(core::vector3df(4, 5, 6));
        light->refreshAbsolutePosition(false);
        // This reference keeps the data alive when the node, held only by the local pointer, goes
        // at the end of the block.
        data = light->getLightDataReference();
        EXPECT_TRUE(data->isTransformationLent());
    }
    // The lent matrix was part of the node, so the data must end the loan and keep the values for
    // itself.
    EXPECT_FALSE(data->isTransformationLent());
    EXPECT_EQ(data->getTransformation().getTranslation(), core::vector3df(4, 5, 6));
}

TEST(LightTest, RegistersInTheLightPassAndRendersIntoTheDriver) {
    TestScene scene;
    auto light = makeLight();
    scene.root()->addChild(light);
    EXPECT_TRUE(light->registerPart(0));
    ASSERT_EQ(scene.registerer.entries.size(), 1u);
    EXPECT_EQ(scene.registerer.entries[0].pass, ERP_LIGHT);
    // Rendering a light draws nothing; it hands the light data to the driver as a global material
    // parameter, which is read back below.
    light->render(0);
    EXPECT_EQ(scene.driver->getDynamicLightsSet(), 1u);
    boost::intrusive_ptr<video::CLight> held;
    ASSERT_TRUE(scene.driver->getGlobalMaterialParameters().getParameter(
        scene.driver->getFirstDynamicLightParameter(), 0, held));
    EXPECT_EQ(held, light->getLightDataReference());
    light->render(0); // beyond the driver's one dynamic light: ignored
    EXPECT_EQ(scene.driver->getDynamicLightsSet(), 1u);
}

} // namespace
