// The driver's voices on their own: the direct and resampling paths, ramps and end fades, gains and
// pitches, 3D placement, doppler and taking queued data back.
#include "zel/decoder/DecoderInterface.h"
#include "zel/driver/Global3DParameters.h"
#include "zel/driver/MixingDriverSource.h"
#include "zel/driver/VoicePlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zel::MixingDriverSource;

constexpr int32_t kDriverVoiceFrames = 1024;
constexpr int32_t kCallbackPeriod = 524; // 1024 frames at 32 kHz, Q14 seconds
constexpr int16_t kLevel = 10000;

// The shared mixer state as a 32 kHz driver sets it, restored afterwards.
class DriverVoiceTest : public ::testing::Test {
protected:
    DriverVoiceTest() : saved_(zel::SharedMixerState()) {
        zel::MixerState& shared = zel::SharedMixerState();
        shared.engineRate = 32000;
        shared.callbackPeriod = kCallbackPeriod;
        shared.parameters = zel::Global3DParameters();
        const float at[3] = {0, 0, -1}, up[3] = {0, 1, 0};
        std::copy(at, at + 3, shared.parameters.listenerAt);
        std::copy(up, up + 3, shared.parameters.listenerUp);
        shared.dopplerSpeed = shared.parameters.speedOfSound;
    }
    ~DriverVoiceTest() override {
        const zel::MixerState& shared = zel::SharedMixerState();
        saved_.gather = shared.gather; // the block stays the process's
        saved_.gatherBytes = shared.gatherBytes;
        zel::SharedMixerState() = saved_;
    }

    std::unique_ptr<MixingDriverSource> Voice(int32_t channels, int32_t rate) {
        auto voice =
            std::make_unique<MixingDriverSource>(zel::RawSourceParams{channels, rate, 16, 0}, nullptr, 1);
        voice->Init();
        return voice;
    }
    // A buffer of the frames at one level, kept alive for the voice.
    const int16_t* Constant(int32_t channels, int32_t frames, int16_t level = kLevel) {
        buffers_.emplace_back(static_cast<size_t>(channels * frames), level);
        return buffers_.back().data();
    }
    static std::vector<int32_t> Mix(MixingDriverSource& voice, int32_t frames = kDriverVoiceFrames) {
        std::vector<int32_t> block(2 * static_cast<size_t>(frames), 0);
        voice.Mix(block.data(), frames);
        return block;
    }

    zel::MixerState saved_;
    std::vector<std::vector<int16_t>> buffers_;
};

TEST_F(DriverVoiceTest, AVoiceAtTheEngineRateIsPlayedSampleForSampleFromItsBuffers) {
    auto voice = Voice(2, 32000);
    std::vector<int16_t> samples(2 * 700);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(i * 37 % 20000 - 10000);
    voice->UploadData(samples.data(), 2 * 400 * 2);
    voice->UploadData(samples.data() + 2 * 400, 2 * 300 * 2);
    voice->Play();
    const std::vector<int32_t> block = Mix(*voice, 600);
    EXPECT_EQ(voice->GetStep(), 16384);
    for (size_t i = 0; i < block.size(); ++i)
        ASSERT_EQ(block[i], samples[i]) << i;
    EXPECT_EQ(voice->GetPlayedBytes(), 600 * 4);
    EXPECT_TRUE(voice->CanUploadData()); // the first buffer was played through
}

TEST_F(DriverVoiceTest, A22050HzMonoVoiceStepsOver11289SixteenthsAndInterpolates) {
    auto voice = Voice(1, 22050);
    voice->UploadData(Constant(1, 3000), 3000 * 2);
    voice->Play();
    const std::vector<int32_t> block = Mix(*voice);
    // 22050 / 32000 × 16384 = 11289.6; 1024 frames of it take 705 source frames.
    EXPECT_EQ(voice->GetStep(), 11289);
    EXPECT_EQ(voice->GetPlayedBytes(), 705 * 2);
    // At the listener, a mono voice is panned to the middle: √½ of 16384 in each channel.
    for (int32_t value : block)
        ASSERT_EQ(value, (kLevel * 11585) >> 14);
}

// At 16 kHz each engine frame steps half a source frame: every other output frame lies halfway between
// two inputs, across the buffers' seam too, until the data ends and its last 48 frames fade.
TEST_F(DriverVoiceTest, AHalfRateVoiceInterpolatesAcrossItsBuffersAndFadesAtTheirEnd) {
    auto voice = Voice(1, 16000);
    std::vector<int16_t> ramp(600);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(10 * i);
    voice->UploadData(ramp.data(), 300 * 2);
    voice->UploadData(ramp.data() + 300, 300 * 2);
    voice->Play();
    const std::vector<int32_t> first = Mix(*voice);
    EXPECT_EQ(voice->GetStep(), 8192);
    for (int32_t j = 0; j < kDriverVoiceFrames; ++j)
        ASSERT_EQ(first[2 * j], (5 * j * 11585) >> 14) << j;
    // 88 source frames are left: 175 output frames, of which the last 48 fade out.
    const std::vector<int32_t> second = Mix(*voice);
    const int32_t fadeStep = 11585 / 48;
    for (int32_t j = 0; j < kDriverVoiceFrames; ++j) {
        const int32_t gain = j < 127 ? 11585 : 11585 - fadeStep * (j - 127 + 1);
        const int32_t expected = j < 175 ? ((5120 + 5 * j) * gain) >> 14 : 0;
        ASSERT_EQ(second[2 * j], expected) << j;
    }
}

TEST_F(DriverVoiceTest, AStoppedThenPlayedVoiceRampsInOverThreeMilliseconds) {
    auto voice = Voice(2, 44100);
    EXPECT_EQ(voice->GetRampLength(), 132); // 44100 × 0.003
    voice->UploadData(Constant(2, 4000), 4000 * 4);
    voice->Play();
    Mix(*voice, 256);
    voice->Stop();
    voice->UploadData(Constant(2, 4000), 4000 * 4);
    voice->Play();
    const std::vector<int32_t> block = Mix(*voice, 256);
    // 16384 / 132 = 124 a frame, added before each frame is mixed.
    for (int32_t j = 0; j < 256; ++j) {
        const int32_t gain = 124 * std::min(j + 1, 132);
        ASSERT_EQ(block[2 * j], (kLevel * gain) >> 14) << j;
        ASSERT_EQ(block[2 * j + 1], (kLevel * gain) >> 14) << j;
    }
}

TEST_F(DriverVoiceTest, DataEndingInsideACallFadesOverWhatIsLeftAndAddsNothingAfter) {
    auto voice = Voice(2, 32000);
    ASSERT_EQ(voice->GetRampLength(), 96);
    voice->UploadData(Constant(2, 50), 50 * 4);
    voice->Play();
    const std::vector<int32_t> block = Mix(*voice);
    // The fade starts at once: 16384 / 50 = 327 less a frame.
    for (int32_t j = 0; j < kDriverVoiceFrames; ++j) {
        const int32_t expected = j < 50 ? (kLevel * (16384 - 327 * (j + 1))) >> 14 : 0;
        ASSERT_EQ(block[2 * j], expected) << j;
    }
    EXPECT_EQ(voice->GetState(), zel::kVoiceStopped); // ran dry
}

TEST_F(DriverVoiceTest, GainsClampAndAPitchOfZeroIsTheSmallestStep) {
    auto voice = Voice(2, 32000);
    voice->SetGain(1.5f);
    EXPECT_EQ(voice->GetGain(), 1.0f);
    voice->SetGain(-0.2f);
    EXPECT_EQ(voice->GetGain(), 0.0f);
    voice->SetGain(0.5f);
    EXPECT_EQ(voice->GetGain(), 0.5f);
    voice->SetPitch(0.0f);
    EXPECT_EQ(voice->GetPitch(), 1.0f / 16384);
}

TEST_F(DriverVoiceTest, AMonoVoiceIsPannedByItsPlaceAroundTheListener) {
    struct Case {
        float position[3];
        int32_t left, right;
    };
    const Case cases[] = {{{5, 0, 0}, 0, 16384}, {{-5, 0, 0}, 16384, 0}, {{0, 0, -5}, 11585, 11585}};
    const int32_t noDistanceModel = 0;
    zel::SharedMixerState().parameters.distanceModel = noDistanceModel;
    for (const Case& c : cases) {
        auto voice = Voice(1, 32000);
        voice->Set3DParameter(8, c.position);
        voice->UploadData(Constant(1, kDriverVoiceFrames), kDriverVoiceFrames * 2);
        voice->Play();
        Mix(*voice, 16);
        int32_t left = -1, right = -1;
        voice->GetCurrentGains(left, right);
        EXPECT_EQ(left, c.left) << c.position[0] << " " << c.position[2];
        EXPECT_EQ(right, c.right) << c.position[0] << " " << c.position[2];
    }
}

TEST_F(DriverVoiceTest, InverseClampedDistanceKeepsTheReferenceAndTheMaximum) {
    struct Case {
        float distance;
        int32_t gain;
    };
    // 1 ÷ (1 + (d − 1)) with d clamped to 1..10: 1, ¼ and ⅒ of 16384, truncated.
    const Case cases[] = {{0.5f, 16384}, {4.0f, 4096}, {20.0f, 1638}};
    const float reference = 1.0f, maximum = 10.0f;
    for (const Case& c : cases) {
        auto voice = Voice(1, 32000);
        const float position[3] = {c.distance, 0, 0};
        voice->Set3DParameter(1, &maximum);
        voice->Set3DParameter(2, &reference);
        voice->Set3DParameter(8, position);
        voice->UploadData(Constant(1, kDriverVoiceFrames), kDriverVoiceFrames * 2);
        voice->Play();
        Mix(*voice, 16);
        int32_t left = -1, right = -1;
        voice->GetCurrentGains(left, right);
        EXPECT_EQ(right, c.gain) << c.distance; // on the right axis all of it goes right
        EXPECT_EQ(left, 0) << c.distance;
    }
}

TEST(DistanceGainTest, EachModelFollowsItsFormula) {
    struct Case {
        int32_t model;
        float distance;
        float gain;
    };
    // Reference 1, maximum 10, rolloff 1.
    const Case cases[] = {{0, 5.0f, 1.0f},  {1, 0.5f, 2.0f},  {1, 4.0f, 0.25f},
                          {3, 5.5f, 0.5f},  {4, 20.0f, 0.0f}, {3, 0.5f, 1.0f / 18.0f + 1.0f},
                          {5, 4.0f, 0.25f}, {6, 20.0f, 0.1f}, {7, 5.0f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(zel::DistanceGain(c.model, c.distance, 1.0f, 10.0f, 1.0f), c.gain, 1e-5f)
            << "model " << c.model << " at " << c.distance;
}

TEST(DopplerTest, AVoiceApproachingAtHalfTheSpeedOfSoundSoundsAnOctaveUp) {
    zel::Global3DParameters global;
    struct Case {
        float speed; // toward the listener
        float ratio;
    };
    const Case cases[] = {{global.speedOfSound / 2, 2.0f},
                          {global.speedOfSound, 1.0f},
                          {global.speedOfSound * 2, 1.0f},
                          {0.0f, 1.0f}};
    for (const Case& c : cases) {
        zel::Voice3D voice;
        voice.position[0] = 10.0f;
        voice.velocity[0] = -c.speed;
        const zel::Placement place =
            zel::PlaceVoice(voice, global, global.speedOfSound / global.dopplerFactor);
        EXPECT_NEAR(place.doppler, c.ratio, 1e-5f) << c.speed;
    }
}

TEST_F(DriverVoiceTest, TheDopplerRatioScalesTheStepOfAMonoVoice) {
    auto voice = Voice(1, 32000);
    const float position[3] = {10, 0, 0};
    const float velocity[3] = {-zel::SharedMixerState().parameters.speedOfSound / 2, 0, 0};
    voice->Set3DParameter(8, position);
    voice->Set3DParameter(9, velocity);
    voice->UploadData(Constant(1, 4000), 4000 * 2);
    voice->Play();
    Mix(*voice);
    EXPECT_EQ(voice->GetStep(), 2 * 16384);
    EXPECT_EQ(voice->GetPlayedBytes(), 2 * kDriverVoiceFrames * 2);
}

// Three 150 ms buffers of a 32 kHz mono voice (9600 bytes each) queued: what lies within three
// callbacks of the read position (2 × (1026 + 1) × 3 = 6162 bytes) stays.
TEST_F(DriverVoiceTest, RewindingTakesBackTheNewestDataButNotTheReserve) {
    struct Case {
        int32_t buffers;
        int32_t limit;
        int32_t freed;
        int32_t taken;
    };
    const Case cases[] = {
        {3, 12000, 1, 12000}, // the newest buffer whole, 2400 bytes off the one before
        {3, 30000, 2, 22638}, // two whole, the first cut down to the reserve
        {3, 0, 0, 0},
        {1, 5000, 0, 3438}, // one buffer: only what lies past the reserve
    };
    for (const Case& c : cases) {
        auto voice = Voice(1, 32000);
        for (int32_t i = 0; i < c.buffers; ++i)
            voice->UploadData(Constant(1, 4800), 9600);
        int32_t freed = -1, taken = -1;
        voice->RewindQueuedData(c.limit, freed, taken);
        EXPECT_EQ(freed, c.freed) << c.limit;
        EXPECT_EQ(taken, c.taken) << c.limit;
        // What is left plays out to the frame.
        voice->Play();
        int32_t played = 0;
        for (int pull = 0; pull < 20; ++pull) {
            Mix(*voice);
            played = voice->GetPlayedBytes();
        }
        EXPECT_EQ(played, c.buffers * 9600 - c.taken) << c.limit;
    }
}

} // namespace
