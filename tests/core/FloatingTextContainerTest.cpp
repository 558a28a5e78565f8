#include "engine/ui/FloatingTextContainer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(FloatingTextContainerTest, TextsExpireWhenTheirLifeIsUsedUp) {
    FloatingTextContainer texts;
    texts.Add("+5 coins", 100);
    texts.Add("level up", 300);
    texts.Update(99);
    EXPECT_EQ(texts.GetCount(), 2u);
    texts.Update(1);
    EXPECT_EQ(texts.GetCount(), 1u);
    // The longest frame step (weeks away) ends every text, whatever life it was given.
    texts.Add("already over", -10);
    texts.Update(INT32_MAX);
    EXPECT_EQ(texts.GetCount(), 0u);
}

} // namespace
