// The output driver on the scripted output unit: rate conversion, fades around suspension, set-up
// retries, restarts after interruptions and the global 3D parameters.
#include "ScriptedOutputScope.h"
#include "zel/core/ZelEngineInternal.h"
#include "zel/decoder/DecoderInterface.h"
#include "zel/driver/MiniBus.h"
#include "zel/driver/RemoteIODriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>

namespace {

// A fade moves the gain by 16 a frame and full gain is 16384, so one pull of 1024 frames covers
// exactly one whole fade. The ramp checks rely on this.
constexpr int32_t kOutputDriverFrames = 1024;
constexpr int16_t kLevel = 10000;

// A generator on the master bus while it lives. Every engine frame holds the same sample in both
// channels: a constant, or its own number times a slope.
class TestInput : public zel::MinibusDataGeneratorInterface {
public:
    // Attaching happens on construction and detaching on destruction, so a test decides by the
    // place of its declaration which mixes hear the input.
    explicit TestInput(int32_t constant, int32_t slope = 0) : constant_(constant), slope_(slope) {
        zel::MiniBusManager::GetInstance()->AttachSource(zel::kMasterBus, this);
    }
    ~TestInput() override { zel::MiniBusManager::GetInstance()->DetachSource(this); }

    int32_t GetGeneratorId() override { return -1; }
    // Samples are added to the interleaved stereo block, not assigned, so whatever is already in
    // the mix is kept. With a slope of 8 and no constant, engine frame 100 adds 800 to both
    // channels.
    void Generate(int32_t* block, int32_t frames, int32_t) override {
        for (int32_t i = 0; i < frames; ++i) {
            const int32_t value = constant_ + slope_ * (served + i);
            block[2 * i] += value;
            block[2 * i + 1] += value;
        }
        // Moves on only after the loop, which numbers its frames from the old value; the slope
        // thus runs on without a jump from one block to the next.
        served += frames;
        requests.push_back(frames);
    }

    int32_t served = 0;
    std::vector<int32_t> requests;

private:
    const int32_t constant_;
    const int32_t slope_;
};

// The fixture's driver stays uninitialised until Start, so a test can script failures or attach an
// input first. Tests that need several rates or levels build their own output and driver for each.
class OutputDriverTest : public ::testing::Test {
protected:
    // The hardware rate has to be set before Init, which makes the first set-up attempt at once.
    void Start(double rate) {
        output_.setHardwareSampleRate(rate);
        driver_.Init();
    }

    // Left samples of one pull.
    std::vector<int32_t> PullLeft(int32_t frames = kOutputDriverFrames) {
        // A closed unit yields no samples, so the result is then empty and the callers'
        // comparisons with 1024 values fail.
        const std::vector<int16_t> samples = output_.pull(frames);
        std::vector<int32_t> left;
        for (size_t i = 0; i < samples.size(); i += 2) {
            EXPECT_EQ(samples[i], samples[i + 1]) << "frame " << i / 2;
            left.push_back(samples[i]);
        }
        return left;
    }

    // The driver is constructed on this output, so the output must be declared first; members are
    // destroyed in reverse order, and the driver goes before it.
    platform::ScriptedAudioOutput output_;
    zel::RemoteIODriver driver_{output_};
};

// Level × gain >> 14 with the gain starting at `first` and moving by `step` each frame.
void ExpectRamp(const std::vector<int32_t>& left, int32_t first, int32_t step) {
    // Guards the indexing below. A fatal assertion leaves only this helper, and the calling test
    // goes on.
    ASSERT_EQ(left.size(), static_cast<size_t>(kOutputDriverFrames));
    for (int32_t i = 0; i < kOutputDriverFrames; ++i)
        ASSERT_EQ(left[i], (kLevel * (first + step * i)) >> 14) << "frame " << i;
}

TEST_F(OutputDriverTest, ResumingFadesInSixteenAFrameAndSuspendingFadesOutThenStaysSilent) {
    TestInput input(kLevel);
    // 32000 Hz is the engine's own rate, so each output frame is one engine frame and the levels
    // arrive without interpolation.
    Start(32000);
    ASSERT_TRUE(output_.unitRunning());
    EXPECT_EQ(PullLeft(), std::vector<int32_t>(kOutputDriverFrames, kLevel));
    driver_.Suspend();
    // The first frame is still at full gain. The last has gain 16384 - 16 × 1023 = 16, giving
    // 10000 × 16 >> 14 = 9; plain zero comes only with the next pull.
    ExpectRamp(PullLeft(), 16384, -16);
    EXPECT_EQ(PullLeft(), std::vector<int32_t>(kOutputDriverFrames, 0));
    EXPECT_EQ(PullLeft(), std::vector<int32_t>(kOutputDriverFrames, 0));
    driver_.Resume();
    EXPECT_EQ(PullLeft(), std::vector<int32_t>(kOutputDriverFrames, 0)); // leaves the silence
    // The last frame of this ramp has gain 16368 and gives 9990, so the full level is first
    // reached in the pull after it.
    ExpectRamp(PullLeft(), 0, 16);
    EXPECT_EQ(PullLeft(), std::vector<int32_t>(kOutputDriverFrames, kLevel));
}

TEST_F(OutputDriverTest, TheMixSaturatesToSixteenBits) {
    // Two levels lie beyond the 16-bit range and must be clamped, 40000 to 32767 for one; the
    // other two are the limits themselves and must pass unchanged.
    for (int32_t level : {40000, -40000, 32767, -32768}) {
        platform::ScriptedAudioOutput output;
        zel::RemoteIODriver driver(output);
        output.setHardwareSampleRate(32000);
        driver.Init();
        // Declared after the driver, so it is detached from the bus before the driver is
        // destroyed.
        TestInput input(level);
        const std::vector<int16_t> samples = output.pull(4);
        ASSERT_EQ(samples.size(), 8u);
        EXPECT_EQ(samples[0], std::clamp(level, -32768, 32767)) << level;
    }
}

TEST_F(OutputDriverTest, At44100HzEachOutputFrameStepsOver11888SixteenthsOfAnEngineFrame) {
    constexpr int32_t kSlope = 8;
    TestInput input(0, kSlope);
    Start(44100);
    // The linear input comes out one engine frame late, interpolated at steps of 11888 / 16384 of an
    // engine frame (32000 × 16384 / 44100, truncated); the interpolation truncates below a whole sample.
    std::vector<int32_t> all;
    for (int pull = 0; pull < 3; ++pull) {
        const std::vector<int32_t> left = PullLeft();
        all.insert(all.end(), left.begin(), left.end());
        if (pull == 0) {
            EXPECT_EQ(input.served, kOutputDriverFrames); // one block of engine frames for a start
        }
    }
    // Frames 0 and 1 lie at engine positions 0 and 0.73, within the one frame of delay, where the
    // formula would go negative. Frame 2 is at 1.45: expected is about 3.6, and only 3 passes both
    // bounds.
    for (size_t j = 2; j < all.size(); ++j) {
        const double enginePosition = static_cast<double>(j) * 11888.0 / 16384.0;
        const double expected = kSlope * (enginePosition - 1.0);
        ASSERT_LE(all[j], expected) << "frame " << j;
        ASSERT_GT(all[j], expected - 1.0) << "frame " << j;
    }
    // 1024 output frames take 743 engine frames (step 11888): three pulls reach frame 2229 of the
    // input, so a second block was mixed and a third not yet.
    EXPECT_EQ(input.requests,
              (std::vector<int32_t>{kOutputDriverFrames, kOutputDriverFrames, kOutputDriverFrames}));
    // The last output frame, 3071, lies at engine position 2228.27 and so expects about 17818. The
    // round figure here is 17824, hence the tolerance of one slope.
    EXPECT_NEAR(all.back(), kSlope * (3 * 743 - 1), kSlope);
}

TEST_F(OutputDriverTest, TheCallbackPeriodIsTheBufferDurationInEngineTime) {
    struct Case {
        double rate;
        float duration;
        int32_t period; // Q14 seconds
    };
    // 0.02 × 16384 = 327.68; 1024 / 44100 × 44100 / 32000 × 16384 = 524.288.
    const Case cases[] = {{32000, 0.02f, 327}, {44100, 1024.0f / 44100.0f, 524}};
    // Rate and duration are both set before Init. The 44100 Hz buffer lasts about 23 ms, yet its
    // period is 524 / 16384 s, or 32 ms: the time 1024 frames take at 32000 Hz.
    for (const Case& c : cases) {
        platform::ScriptedAudioOutput output;
        output.setHardwareSampleRate(c.rate);
        output.setHardwareBufferDuration(c.duration);
        zel::RemoteIODriver driver(output);
        driver.Init();
        EXPECT_EQ(driver.GetCallbackPeriod(), c.period) << c.rate;
    }
}

TEST_F(OutputDriverTest, TwoEngineSuspensionsFadeOutOnceAndNeedTwoResumptions) {
    // The scope is declared outside the inner block, so its output outlives the engine that plays
    // on it. Within the block the input goes before the engine.
    zeltest::ScriptedOutputScope scope(32000);
    platform::ScriptedAudioOutput* output = &scope.output();
    {
        zel::ZelEngineInternal core;
        core.Initialize();
        auto* driver = static_cast<zel::MixingDriver*>(core.GetDriver());
        ASSERT_NE(driver, nullptr);
        TestInput input(kLevel);
        const std::vector<int16_t> full(2 * kOutputDriverFrames, kLevel);
        const std::vector<int16_t> silence(2 * kOutputDriverFrames, 0);
        EXPECT_EQ(output->pull(kOutputDriverFrames), full);
        core.Suspend();
        core.Suspend();
        EXPECT_EQ(output->pull(kOutputDriverFrames)[0], kLevel); // the fade out starts at full level
        // Silence right after one fading pull shows that the second Suspend did not start the fade
        // again.
        EXPECT_EQ(output->pull(kOutputDriverFrames), silence);
        core.Resume();
        // Suspensions are counted: after two of them a single Resume leaves one standing, and the
        // output stays silent.
        EXPECT_TRUE(core.IsSuspended());
        EXPECT_EQ(output->pull(kOutputDriverFrames), silence);
        EXPECT_EQ(output->pull(kOutputDriverFrames), silence);
        core.Resume();
        EXPECT_FALSE(core.IsSuspended());
        EXPECT_EQ(output->pull(kOutputDriverFrames), silence);
        const std::vector<int16_t> fadeIn = output->pull(kOutputDriverFrames);
        EXPECT_EQ(fadeIn[0], 0);
        // The left sample of frame 1023, at index 2046: 10000 × 16368 >> 14 = 9990.
        EXPECT_EQ(fadeIn[2 * (kOutputDriverFrames - 1)], (kLevel * 16 * (kOutputDriverFrames - 1)) >> 14);
        EXPECT_EQ(output->pull(kOutputDriverFrames), full);
    }
}

TEST_F(OutputDriverTest, FailingSetUpsAreRetriedEverySecondWhileNoOtherAudioPlaysAndEndAfterSix) {
    // More failures than the driver makes attempts, so no set-up in this test succeeds. It must
    // come before Start, whose Init already uses one.
    output_.failSetUps(100);
    TestInput input(kLevel);
    Start(32000);
    EXPECT_FALSE(driver_.IsActive());
    EXPECT_EQ(output_.setUpAttempts(), 1);
    driver_.Update(0.5f);
    EXPECT_EQ(output_.setUpAttempts(), 1);
    output_.setOtherAudioPlaying(true);
    // Four seconds go by while other audio plays, and none of them brings an attempt.
    for (int tick = 0; tick < 4; ++tick)
        driver_.Update(1.0f);
    EXPECT_EQ(output_.setUpAttempts(), 1);
    output_.setOtherAudioPlaying(false);
    // Twenty seconds leave room for far more than six retries, so the count below shows that the
    // driver gives up and is not merely out of time.
    for (int tick = 0; tick < 20; ++tick)
        driver_.Update(1.0f);
    EXPECT_EQ(output_.setUpAttempts(), 7); // the first and six retries
    // Every set-up asks for the ambient category, and the third failure once more.
    EXPECT_EQ(output_.ambientCategoryRequests(), 8);
    EXPECT_FALSE(driver_.IsActive());
    EXPECT_FALSE(output_.unitOpen());
    EXPECT_TRUE(output_.pull(kOutputDriverFrames).empty());
    // Emitters get no voice.
    const zel::RawSourceParams format{1, 32000, 16, 100};
    EXPECT_EQ(driver_.CreateDriverSource(format, nullptr), nullptr);
}

TEST_F(OutputDriverTest, ASetUpThatFailsTwiceRunsAtTheThirdAttempt) {
    // Start uses up the first failure and the first Update the second, so the second Update makes
    // the attempt that succeeds.
    output_.failSetUps(2);
    TestInput input(kLevel);
    Start(32000);
    driver_.Update(1.0f);
    EXPECT_FALSE(driver_.IsActive());
    driver_.Update(1.0f);
    EXPECT_TRUE(driver_.IsActive());
    EXPECT_TRUE(output_.unitRunning());
    // A late first start plays at full level at once, unlike a restart after an interruption,
    // which fades in.
    EXPECT_EQ(PullLeft(), std::vector<int32_t>(kOutputDriverFrames, kLevel));
}

TEST_F(OutputDriverTest, AnEndedInterruptionKeepsTimeAndRestartsAfterThreeRestartTicksFadingIn) {
    TestInput input(kLevel);
    Start(32000);
    output_.interrupt(platform::AudioOutput::kInterruptionBegins);
    EXPECT_FALSE(output_.unitRunning());
    EXPECT_FALSE(output_.sessionActive());
    driver_.Update(0.6f);
    driver_.Update(0.6f);
    EXPECT_FALSE(output_.unitRunning());
    EXPECT_TRUE(input.requests.empty()); // voices stand still while it lasts
    output_.interrupt(platform::AudioOutput::kInterruptionEnds);
    // The interruption is over but the unit is still stopped, so Update itself mixes the elapsed
    // time and the voices move on without any pull.
    driver_.Update(0.033f);
    EXPECT_EQ(input.requests, std::vector<int32_t>{1056}); // 0.033 × 32000
    driver_.Update(0.6f);
    driver_.Update(0.6f);
    EXPECT_FALSE(output_.unitRunning());
    driver_.Update(0.6f);
    EXPECT_TRUE(output_.unitRunning());
    EXPECT_TRUE(output_.sessionActive());
    // The ramp begins in the very first pull after the restart; there is no silent pull before it,
    // as there is after Resume.
    ExpectRamp(PullLeft(), 0, 16);
    EXPECT_EQ(PullLeft(), std::vector<int32_t>(kOutputDriverFrames, kLevel));
}

// A device's start waits for its render thread, which takes the driver's lock: the driver starts the
// unit without holding it, at the first set-up, a retried one and restarts after interruptions.
TEST(OutputDriverStartTest, TheUnitStartsWithoutTheDriverLockHeld) {
    using Steps = std::function<void(platform::ScriptedAudioOutput&, zel::RemoteIODriver&)>;
    // The interruption ends as soon as it begins, so all the updates count towards the restart,
    // and the last of them makes the start attempt.
    const auto interruptAndWait = [](platform::ScriptedAudioOutput& output, zel::RemoteIODriver& driver) {
        output.interrupt(platform::AudioOutput::kInterruptionBegins);
        output.interrupt(platform::AudioOutput::kInterruptionEnds);
        for (int tick = 0; tick < zel::RemoteIODriver::kRestartTicks; ++tick)
            driver.Update(0.6f);
    };
    struct Case {
        const char* name;
        int failingSetUps;
        Steps steps; // after the driver's start-up
        int starts;
    };
    const Case cases[] = {
        {"first set-up", 0, [](platform::ScriptedAudioOutput&, zel::RemoteIODriver&) {}, 1},
        {"retried set-up", 1,
         [](platform::ScriptedAudioOutput&, zel::RemoteIODriver& driver) { driver.Update(1.0f); }, 1},
        {"restart after an interruption", 0, interruptAndWait, 2},
        {"restart retried after a failed one", 0,
         [&](platform::ScriptedAudioOutput& output, zel::RemoteIODriver& driver) {
             // Set after Init, so the first start succeeds and the failure hits the restart. With
             // the retry one second later that makes three attempts.
             output.failStarts(1);
             interruptAndWait(output, driver);
             driver.Update(1.0f);
         },
         3},
    };
    // Bounds the wait: if the driver held its lock during a start, the probe would time out and go
    // uncounted, and the test would fail instead of hanging in the hook.
    constexpr auto kLockWait = std::chrono::seconds(2);
    for (const Case& c : cases) {
        platform::ScriptedAudioOutput output;
        output.setHardwareSampleRate(32000);
        zel::RemoteIODriver driver(output);
        // Kept past the hook: a probe that waits for the lock must not be joined while it is held.
        std::vector<std::future<void>> probes;
        int lockFreeStarts = 0;
        output.onStart([&] {
            // IsActive needs the driver's lock and so must run on another thread. The async policy
            // forces that; a deferred call would never become ready in wait_for.
            probes.push_back(std::async(std::launch::async, [&] { driver.IsActive(); }));
            if (probes.back().wait_for(kLockWait) == std::future_status::ready) ++lockFreeStarts;
        });
        // A failed set-up never gets as far as starting the unit, so the retried case still
        // expects one start.
        output.failSetUps(c.failingSetUps);
        driver.Init();
        c.steps(output, driver);
        EXPECT_EQ(output.startAttempts(), c.starts) << c.name;
        // Failed start attempts count too: the lock must be free at each one.
        EXPECT_EQ(lockFreeStarts, c.starts) << c.name;
        EXPECT_TRUE(output.unitRunning()) << c.name;
        EXPECT_TRUE(driver.IsActive()) << c.name;
    }
}

TEST_F(OutputDriverTest, GlobalParametersTakeTheirWordsAndUnknownIdsNothing) {
    Start(32000);
    zel::Global3DParameters before = driver_.Get3DParameters();
    EXPECT_EQ(before.listenerAt[2], -1.0f);
    EXPECT_EQ(before.listenerUp[1], 1.0f);
    EXPECT_EQ(before.distanceModel, 2);
    const float orientation[6] = {1, 0, 0, 0, 0, 1};
    const float level = 0.5f;
    // Id 25 lies just past 24, which is accepted below, and -1 lies below zero. The bytewise
    // comparison of the whole structure catches a stray write to any field.
    driver_.Set3DParameter(25, &level);
    driver_.Set3DParameter(-1, &level);
    zel::Global3DParameters after = driver_.Get3DParameters();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)), 0);
    // One call fills two vectors: the first three floats become the listener's "at" and the last
    // three its "up".
    driver_.Set3DParameter(6, orientation);
    const int32_t model = 0;
    // This id reads its word as an integer, so the pointer must be to an int32_t and not to a
    // float.
    driver_.Set3DParameter(2, &model);
    driver_.Set3DParameter(24, &level);
    after = driver_.Get3DParameters();
    EXPECT_EQ(std::vector<float>(after.listenerAt, after.listenerAt + 3), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(std::vector<float>(after.listenerUp, after.listenerUp + 3), (std::vector<float>{0, 0, 1}));
    EXPECT_EQ(after.distanceModel, 0);
    // Id 24 lands in place 17 of this array; place 16 keeping its 1500 shows that the neighbour
    // was not touched.
    EXPECT_EQ(after.storedOnly[17], 0.5f);
    EXPECT_EQ(after.storedOnly[16], 1500.0f);
}

} // namespace
