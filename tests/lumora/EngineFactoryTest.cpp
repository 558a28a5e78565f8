#include "lumora/core/EngineFactory.h"

#include <gtest/gtest.h>

namespace {

using lumora::CEngineFactory;

struct GameFactory : CEngineFactory {};

TEST(EngineFactoryTest, ADestroyedFactoryHandsTheInstanceBackToTheDefault) {
    CEngineFactory* const standard = CEngineFactory::getInstance();
    ASSERT_NE(standard, nullptr);
    const CEngineFactory* destroyed = nullptr;
    {
        GameFactory game;
        destroyed = &game;
        EXPECT_EQ(CEngineFactory::getInstance(), &game);
    }
    EXPECT_NE(CEngineFactory::getInstance(), destroyed);
    EXPECT_EQ(CEngineFactory::getInstance(), standard);
}

} // namespace
