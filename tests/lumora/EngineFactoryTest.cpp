/*
 * Checks how the engine factory's shared instance follows the lifetime of a derived factory, and
 * what the default factory creates. Constructing a subclass of CEngineFactory makes it the answer
 * of getInstance(), and destroying it brings the default back, so the tests that derive a factory
 * keep it in a local scope. The last test reads the table of default effect names.
 */
#include "lumora/core/EngineFactory.h"
#include "lumora/animation/TimelineController.h"
#include "lumora/core/EngineModules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lumora::CEngineFactory;

struct GameFactory : CEngineFactory {};

TEST(EngineFactoryTest, ADestroyedFactoryHandsTheInstanceBackToTheDefault) {
    CEngineFactory* const standard = CEngineFactory::getInstance();
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(CEngineFactory::getInstance(), standard);
    // Kept past the inner scope for comparison only; it must not be dereferenced there.
    const CEngineFactory* destroyed = nullptr;
    {
        GameFactory game;
        destroyed = &game;
        EXPECT_EQ(CEngineFactory::getInstance(), &game);
    }
    EXPECT_NE(CEngineFactory::getInstance(), destroyed);
    EXPECT_EQ(CEngineFactory::getInstance(), standard);
}

// Answers only the second hook, with an object of its own.
struct SecondHookFactory : CEngineFactory {
    // Held as a member so that the test can compare the hook's answer with this very object.
    boost::intrusive_ptr<lumora::IReferenceCounted> object{new lumora::IReferenceCounted()};
    boost::intrusive_ptr<lumora::IReferenceCounted> createSecondHookObject() override { return object; }
};

TEST(EngineFactoryTest, ADerivedFactoryAnswersEachCreationHookOnItsOwn) {
    SecondHookFactory derived;
    CEngineFactory& factory = *CEngineFactory::getInstance();
    // Construction alone installed the derived factory. The calls below go through the base
    // reference, so they reach the override by virtual dispatch.
    ASSERT_EQ(&factory, &derived);
    EXPECT_EQ(factory.createFirstHookObject(), nullptr);
    EXPECT_EQ(factory.createSecondHookObject(), derived.object);
    EXPECT_EQ(factory.createThirdHookObject(), nullptr);
}

TEST(EngineFactoryTest, TheDefaultMakesTechniquesAndTimelines) {
    CEngineFactory& factory = *CEngineFactory::getInstance();
    EXPECT_EQ(factory.createFirstHookObject(), nullptr);
    EXPECT_EQ(factory.createSecondHookObject(), nullptr);
    EXPECT_EQ(factory.createThirdHookObject(), nullptr);

    // Both are declared before the techniques, which hand back these same addresses, so they
    // outlive them.
    lumora::collada::SSkinData skin;
    lumora::collada::SSkinningState state;
    std::unique_ptr<lumora::collada::detail::ISkinTechnique> software =
        factory.createSoftwareSkinTechnique(&skin, &state);
    std::unique_ptr<lumora::collada::detail::ISkinTechnique> hardware =
        factory.createHardwareSkinTechnique(&skin, &state);
    ASSERT_TRUE(software && hardware);
    EXPECT_NE(dynamic_cast<lumora::collada::detail::CSoftwareSkinTechnique*>(software.get()), nullptr);
    EXPECT_NE(dynamic_cast<lumora::collada::detail::CHardwareMatrixSkinTechnique*>(hardware.get()), nullptr);
    EXPECT_TRUE(software->needsProcessor());
    EXPECT_FALSE(hardware->needsProcessor());
    EXPECT_EQ(software->getSkin(), &skin);
    EXPECT_EQ(hardware->getState(), &state);
    EXPECT_EQ(software->getSkeletonRoot(), nullptr);

    boost::intrusive_ptr<lumora::scene::ITimelineController> timeline = factory.createTimelineController();
    auto* controller = dynamic_cast<lumora::collada::CTimelineController*>(timeline.get());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getTime(), 0.0f);
    EXPECT_TRUE(controller->isLooping());
    EXPECT_EQ(controller->getSpeed(), 1.0f);
    // A new controller has an empty range: start and end are equal, whatever their value.
    EXPECT_EQ(controller->getRangeStart(), controller->getRangeEnd());
    EXPECT_NE(factory.createTimelineController(), timeline); // a new one for every animator
}

TEST(EngineModulesTest, TheDefaultEffectNamesAreInTheirOrder) {
    const char* const* names = lumora::getDefaultEffectNames();
    EXPECT_STREQ(names[0], "Unlit Non Textured");
    EXPECT_STREQ(names[8], "Unlit Textured Additive Blend No Depth No Culling");
    EXPECT_STREQ(names[12], "Unlit Textured On Far");
    EXPECT_STREQ(names[lumora::kDefaultEffectCount - 1], "Force Commit Texture");
    for (int i = 0; i < lumora::kDefaultEffectCount; ++i)
        EXPECT_FALSE(std::string(names[i]).empty()) << i;
}

} // namespace
