// Ambience layers: zoom gains over their ranges, states and muting.
#include "core/audio/AmbienceMixer.h"
#include "AudioFixture.h"

#include <gtest/gtest.h>

namespace {

// Within a range the gain is (zoom - from) / (to - from), held between 0 and 1. For 0.2 to 0.6 at
// 0.4 that is 0.2 / 0.4 = 0.5. A reversed range needs no case of its own: 0.8 to 0.3 at 0.2 gives
// -0.6 / -0.5 = 1.2, cut to 1.
TEST(AmbienceZoomGainTest, RangesForwardReversedAndOfOnePoint) {
    const struct {
        float from, to, zoom, gain;
    } cases[] = {
        {0.2f, 0.6f, 0.4f, 0.5f},
        {0.2f, 0.6f, 0.1f, 0.0f},
        {0.2f, 0.6f, 0.9f, 1.0f},
        {0.8f, 0.3f, 0.2f, 1.0f},
        {0.8f, 0.3f, 0.9f, 0.0f},
        // One point: full gain from it on, silence below (the ratio would be 0/0 there).
        {0.5f, 0.5f, 0.5f, 1.0f},
        {0.5f, 0.5f, 0.4f, 0.0f},
        {0.5f, 0.5f, 0.7f, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AmbienceMixer::ZoomGain(c.from, c.to, c.zoom), c.gain, 1e-6f)
            << c.from << "-" << c.to << " at " << c.zoom;
}

class AmbienceMixerTest : public audiotest::AudioFixture, public ::testing::Test {
protected:
    AmbienceMixerTest() {
        constants.setFloat(ConstantId::AmbienceLayer0From, 0.2f);
        constants.setFloat(ConstantId::AmbienceLayer0To, 0.6f);
        constants.setFloat(ConstantId::AmbienceLayer1From, 0.8f);
        constants.setFloat(ConstantId::AmbienceLayer1To, 0.3f);
        // Made last, once the ranges are in the constants. As a member of the derived class it is
        // also destroyed before the base fixture shuts the sounds down.
        mixer = std::make_unique<AmbienceMixer>(sounds);
    }
    std::vector<float> Gains() const {
        return {mixer->GetLayer(0).gain, mixer->GetLayer(1).gain, mixer->GetLayer(2).gain};
    }
    std::unique_ptr<AmbienceMixer> mixer;
};

// The zoom of 0.4 is stored silently and takes effect with the state: layer 0 gets 0.5 and layer 1
// gets (0.4 - 0.8) / (0.3 - 0.8) = 0.8. Inside the state a new zoom acts at once.
TEST_F(AmbienceMixerTest, ZoomChangesOutsideTheZoomStateAreKeptForIt) {
    EXPECT_EQ(Gains(), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    mixer->SetZoom(0.4f);
    EXPECT_EQ(Gains(), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    mixer->SetState(AmbienceMixer::kZoomLayers);
    EXPECT_FLOAT_EQ(Gains()[0], 0.5f);
    EXPECT_FLOAT_EQ(Gains()[1], 0.8f);
    mixer->SetZoom(0.9f);
    EXPECT_EQ(Gains(), (std::vector<float>{1.0f, 0.0f, 0.0f}));
}

// Unmuting works out the gains from the current state and does not restore those from before
// muting. At zoom 0.2 layer 0 is at its start, 0, and layer 1 is past its end, 1; the lottery's
// layer 2 stays silent.
TEST_F(AmbienceMixerTest, MutedInTheLotteryThenZoomStateUnmutesToTheZoomLayers) {
    mixer->SetZoom(0.2f);
    mixer->SetState(AmbienceMixer::kLottery);
    EXPECT_EQ(Gains(), (std::vector<float>{0.0f, 0.0f, 1.0f}));
    mixer->SetMuted(true);
    EXPECT_EQ(Gains(), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    mixer->SetState(AmbienceMixer::kZoomLayers);
    EXPECT_EQ(Gains(), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    mixer->SetMuted(false);
    EXPECT_EQ(Gains(), (std::vector<float>{0.0f, 1.0f, 0.0f}));
}

} // namespace
