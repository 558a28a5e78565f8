// Group volumes: ducks at their rate, immediate jumps, and a duck with nothing to lower.
#include "core/audio/GroupVolume.h"

#include <gtest/gtest.h>

namespace {

TEST(GroupVolumeTest, ADuckFallsAtItsRateAndUnduckingClimbsBackAtIt) {
    GroupVolume volume;
    volume.SetVolume(0.6f, true);
    EXPECT_TRUE(volume.Update(0.0f));
    volume.Duck(2.0f, 0.3f);
    EXPECT_FLOAT_EQ(volume.GetRate(), 0.15f);
    volume.Update(1.0f);
    EXPECT_FLOAT_EQ(volume.GetCurrent(), 0.45f);
    volume.Update(1.5f);
    EXPECT_FLOAT_EQ(volume.GetCurrent(), 0.3f);
    EXPECT_FALSE(volume.Update(1.0f));
    volume.Unduck();
    volume.Update(1.0f);
    EXPECT_FLOAT_EQ(volume.GetCurrent(), 0.45f);
    volume.Update(5.0f);
    EXPECT_FLOAT_EQ(volume.GetCurrent(), 0.6f);
}

TEST(GroupVolumeTest, AnImmediateChangeJumpsOnceEvenWhileDucked) {
    GroupVolume volume;
    volume.SetVolume(0.2f, true);
    EXPECT_TRUE(volume.Update(0.01f));
    EXPECT_FLOAT_EQ(volume.GetCurrent(), 0.2f);
    EXPECT_FALSE(volume.Update(0.01f));
}

// A duck towards a target at or above the user volume has nothing to lower: its rate would be 0 and
// every later change would hang there, reported as a change each frame.
TEST(GroupVolumeTest, AfterADuckAboveTheUserVolumeChangesStillMove) {
    const struct {
        float user;
        float target;
    } cases[] = {{0.5f, 0.8f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        GroupVolume volume;
        volume.SetVolume(c.user, true);
        volume.Update(0.0f);
        volume.Duck(2.0f, c.target);
        volume.Unduck();
        volume.SetVolume(0.9f, false);
        EXPECT_TRUE(volume.Update(0.1f));
        EXPECT_GT(volume.GetCurrent(), c.user);
        volume.Update(10.0f);
        EXPECT_FLOAT_EQ(volume.GetCurrent(), 0.9f);
        EXPECT_FALSE(volume.Update(0.1f));
    }
}

TEST(GroupVolumeTest, ADuckWithoutTimeLandsAtOnce) {
    GroupVolume volume;
    volume.Duck(0.0f, 0.25f);
    EXPECT_TRUE(volume.Update(0.0f));
    EXPECT_FLOAT_EQ(volume.GetCurrent(), 0.25f);
}

TEST(GroupVolumeTest, VolumesAreClampedToTheUnitRange) {
    GroupVolume volume;
    volume.SetVolume(1.5f, false);
    EXPECT_FLOAT_EQ(volume.GetUserVolume(), 1.0f);
    volume.SetVolume(-0.2f, false);
    EXPECT_FLOAT_EQ(volume.GetUserVolume(), 0.0f);
}

} // namespace
