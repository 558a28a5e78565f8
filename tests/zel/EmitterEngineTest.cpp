// Emitters through the whole engine, on the scripted output at 32 kHz with the update thread stopped
// and a fake clock: what the unit pulls, fades of the transport, groups and master, the release of
// emitters and of their data, and the global 3D parameters.
#include "ManualClock.h"
#include "NativeFiles.h"
#include "ScriptedOutputScope.h"
#include "sampledata/WavWriter.h"
#include "sampledata/ZlnWriter.h"
#include "zel/core/ZelEngine.h"
#include "zel/core/ZelEngineInternal.h"
#include "zel/core/ZelTime.h"
#include "zel/decoder/DecoderInterface.h"
#include "zel/driver/MiniBus.h"
#include "zel/driver/MixingDriver.h"
#include "zel/stream/StreamMemoryBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using namespace zel;
using sampledata::WavWriter;

// At this rate a pull of 1024 frames lasts 0.032 s, the length of a default tick.
constexpr int32_t kEmitterEngineRate = 32000;
constexpr int32_t kPull = 1024;
constexpr float kEmitterEngineTick =
    static_cast<float>(kPull) / kEmitterEngineRate; // the ticks keep step with the pulls
constexpr int32_t kGroup = 5;

// Drives the engine by hand: Tick() moves the fake clock and updates the engine, and TickAndPull()
// then takes the audio of that same span. With no update thread, the number of ticks decides
// exactly when fades advance and objects are released.
class EmitterEngineTest : public ::testing::Test {
protected:
    EmitterEngineTest()
        : scope_(kEmitterEngineRate, static_cast<float>(kPull) / kEmitterEngineRate),
          output_(&scope_.output()) {
        zeltest::g_manualNow = 0.0;
        // The fake clock is installed before the engine starts, so that its first time reading
        // already comes from it.
        SetTimeSource(&zeltest::manualClock);
        engine_ = ZelEngine::GetEngine();
        engine_->Initialize();
        engine_->StopUpdateThread();
        core_ = ZelEngineInternal::GetInstance();
    }
    ~EmitterEngineTest() override {
        // The engine is destroyed before the time source is reset, so its shutdown still runs on
        // the fake clock.
        ZelEngine::DestroyEngine();
        SetTimeSource(nullptr);
    }

    void Tick(float seconds = kEmitterEngineTick) {
        // The clock moves first, so the update sees the elapsed time; the other way round, fades
        // would lag a tick behind.
        zeltest::g_manualNow += seconds;
        ZelEngine::Update(engine_, nullptr);
    }
    // One tick, then what the unit pulls in its time.
    std::vector<int16_t> TickAndPull() {
        Tick();
        // Returns 2048 interleaved samples, so back() is the right channel of the last frame.
        return output_->pull(kPull);
    }
    // The WAV has the output's own rate, so a voice takes one source frame per output frame and
    // the tests can compare samples exactly.
    DataHandle Load(uint16_t channels, const std::vector<int16_t>& samples, int32_t group = kGroup) {
        std::string wav = WavWriter::Pcm16(channels, kEmitterEngineRate, samples);
        MemoryBufferParams params{wav.data(), static_cast<int32_t>(wav.size()), true, false};
        return engine_->LoadDataSource(kStreamMemoryBuffer, &params, kDecoderMSWav, nullptr, group);
    }
    // Counts come from the engine's debug figures, which show a release even when the test no
    // longer holds a handle.
    int32_t Emitters() {
        DebugInfo info;
        engine_->GetDebugInfo(info);
        return info.emitterCount;
    }
    int32_t DataObjects() {
        DebugInfo info;
        engine_->GetDebugInfo(info);
        return info.dataCount;
    }

    // Declared before output_, which is initialised from it, since members are built in the order
    // of their declaration.
    zeltest::ScriptedOutputScope scope_;
    platform::ScriptedAudioOutput* output_;
    ZelEngine* engine_ = nullptr;
    ZelEngineInternal* core_ = nullptr;
};

TEST_F(EmitterEngineTest, AStereoSoundComesOutSampleForSampleAndFadesOverItsLast96Frames) {
    constexpr int32_t kFrames = 10000;
    std::vector<int16_t> samples(2 * kFrames);
    for (int32_t i = 0; i < kFrames; ++i) {
        // Levels run between -10000 and 9999, and the right channel is minus half the left, so
        // swapped or mixed channels would show.
        samples[2 * i] = static_cast<int16_t>(i * 37 % 20000 - 10000);
        samples[2 * i + 1] = static_cast<int16_t>(-samples[2 * i] / 2);
    }
    {
        DataHandle data = Load(2, samples);
        EmitterHandle emitter = engine_->CreateEmitter(data, 0, nullptr);
        ASSERT_TRUE(engine_->IsEmitterValid(emitter));
        engine_->PlayEmitter(emitter, false, 0.0f);
    } // no handle is left: the emitter goes when it has ended
    std::vector<int16_t> out;
    int32_t releasedAtPull = -1;
    // Twelve pulls are 12288 frames, enough for the sound's 10000 and the silence that must
    // follow.
    for (int32_t pull = 0; pull < 12; ++pull) {
        const std::vector<int16_t> block = TickAndPull();
        // Looked at after the tick and pull, and kept once, so it names the first pull at which
        // the emitter was gone.
        if (releasedAtPull < 0 && Emitters() == 0) releasedAtPull = pull;
        out.insert(out.end(), block.begin(), block.end());
    }
    // The ramp of 96 frames (32000 × 0.003) falls by 16384 / 96 = 170 a frame.
    constexpr int32_t kFadeStart = kFrames - 96;
    for (int32_t i = 0; i < 2 * kFrames; ++i) {
        const int32_t frame = i / 2;
        // Gains are in units of 1/16384. Frame 9904 is the first to fade, at 16214; the last,
        // 9999, still has 16384 - 170 × 96 = 64.
        const int32_t gain = frame < kFadeStart ? 16384 : 16384 - 170 * (frame - kFadeStart + 1);
        ASSERT_EQ(out[i], (samples[i] * gain) >> 14) << "frame " << frame;
    }
    for (size_t i = 2 * kFrames; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0) << "frame " << i / 2;
    // The pull of index 9 plays the end; the tick after it finds the voice dry and releases it.
    EXPECT_EQ(releasedAtPull, 10);
    Tick();
    EXPECT_EQ(DataObjects(), 0);
}

TEST_F(EmitterEngineTest, APausePlaysOutItsFadeThenHoldsAndResumesAtFullGain) {
    // Two seconds of stereo at one level: with a constant input, a block's last sample reads the
    // gain directly.
    const std::vector<int16_t> level(2 * 2 * kEmitterEngineRate, 10000);
    DataHandle data = Load(2, level);
    EmitterHandle emitter = engine_->CreateEmitter(data, 0, nullptr);
    engine_->PlayEmitter(emitter, false, 0.0f);
    for (int pull = 0; pull < 3; ++pull)
        ASSERT_EQ(TickAndPull().back(), 10000);
    engine_->PauseEmitter(emitter, 0.5f);
    // The gain falls linearly over 0.5 s while the voice plays on.
    for (int tick = 1; tick * kEmitterEngineTick < 0.5f; ++tick) {
        const std::vector<int16_t> block = TickAndPull();
        EXPECT_TRUE(engine_->IsEmitterPlaying(emitter)) << tick;
        // Tick 15, at 0.48 s, is the last one compared and expects 400. A tick moves the level by
        // 640, so a tolerance of 60 catches a fade that is one tick off.
        EXPECT_NEAR(block.back(), 10000 * (1.0 - tick * kEmitterEngineTick / 0.5), 60) << tick;
    }
    TickAndPull(); // the fade reaches 0
    TickAndPull(); // done: the voice pauses
    EXPECT_FALSE(engine_->IsEmitterPlaying(emitter));
    // A whole block of exact zeros shows that the paused voice adds nothing at all.
    EXPECT_EQ(TickAndPull(), std::vector<int16_t>(2 * kPull, 0));
    engine_->ResumeEmitter(emitter, 0.0f);
    // From the silence of the pause the voice ramps in over 96 frames, then settles the last steps.
    EXPECT_NEAR(TickAndPull().back(), 10000, 60);
    EXPECT_TRUE(engine_->IsEmitterPlaying(emitter));
    EXPECT_EQ(TickAndPull().back(), 10000);
}

TEST_F(EmitterEngineTest, PlayingWithAFadeRisesLinearlyOverItsTime) {
    const std::vector<int16_t> level(2 * 2 * kEmitterEngineRate, 10000);
    DataHandle data = Load(2, level);
    EmitterHandle emitter = engine_->CreateEmitter(data, 0, nullptr);
    engine_->PlayEmitter(emitter, false, 1.0f);
    // 37 ticks run. Tick 16 expects 5120; from tick 32, at 1.024 s, the expected level is held at
    // 10000, so an overshoot would fail too.
    for (int tick = 1; tick * kEmitterEngineTick < 1.2f; ++tick)
        EXPECT_NEAR(TickAndPull().back(), 10000 * std::min(1.0, tick * kEmitterEngineTick / 1.0), 60) << tick;
}

TEST_F(EmitterEngineTest, DataWhoseLastHandleDiesWhileItsEmitterPlaysLivesUntilTheEmitterGoes) {
    const std::vector<int16_t> level(2 * kEmitterEngineRate, 5000);
    EmitterHandle emitter;
    {
        DataHandle data = Load(2, level);
        emitter = engine_->CreateEmitter(data, 0, nullptr);
        // The data's only handle dies at the end of this scope, leaving the looping emitter as its
        // one user.
        engine_->PlayEmitter(emitter, true, 0.0f);
    }
    for (int pull = 0; pull < 5; ++pull) {
        ASSERT_EQ(TickAndPull().back(), 5000) << pull;
        EXPECT_EQ(DataObjects(), 1) << pull;
    }
    engine_->StopEmitter(emitter, 0.0f);
    // Stopping needs the handle, so it is dropped afterwards; while one is held, the emitter would
    // not be released.
    emitter = EmitterHandle();
    Tick(); // stops and releases the emitter
    EXPECT_EQ(Emitters(), 0);
    EXPECT_EQ(DataObjects(), 1);
    Tick(); // examines the data
    EXPECT_EQ(DataObjects(), 0);
}

TEST_F(EmitterEngineTest, AnEmitterStillHeldIsKeptAfterItStops) {
    DataHandle data = Load(2, std::vector<int16_t>(2 * 100, 1));
    EmitterHandle emitter = engine_->CreateEmitter(data, 0, nullptr);
    engine_->StopEmitter(emitter, 1.0f); // never started: at once
    // Two ticks, because that is what it takes to release an emitter and then its data once no
    // handle is left.
    Tick();
    Tick();
    EXPECT_TRUE(engine_->IsEmitterValid(emitter));
    EXPECT_TRUE(engine_->IsEmitterReady(emitter));
    EXPECT_FALSE(engine_->IsEmitterPlaying(emitter));
    // With the last handle gone, a single tick is enough to release the stopped emitter.
    emitter = EmitterHandle();
    Tick();
    EXPECT_EQ(Emitters(), 0);
}

TEST_F(EmitterEngineTest, AGroupGainLandsAtTheNextTickOnItsGroupsOnly) {
    // The first argument is a mask of groups: bits 0 and 3, which is 9.
    engine_->SetGroupGain((1u << 0) | (1u << 3), 0.5f, 0.0f);
    // Still the old gain: a request waits for the next tick, even with a fade time of 0.
    EXPECT_EQ(core_->GetCombinedGain(0), 1.0f);
    Tick();
    for (int32_t group = 0; group < ZelEngineInternal::kGroupCount; ++group)
        EXPECT_EQ(core_->GetCombinedGain(group), group == 0 || group == 3 ? 0.5f : 1.0f) << group;
    // An empty mask selects nothing, so the gain of 0 must not reach any group.
    engine_->SetGroupGain(0, 0.0f, 0.0f); // no group
    Tick();
    EXPECT_EQ(core_->GetCombinedGain(1), 1.0f);
}

TEST_F(EmitterEngineTest, TheMasterGainClampsAndScalesEveryGroup) {
    struct Case {
        float gain;
        float combined;
    };
    // Gains outside 0 to 1 are clamped: 2.0 acts as 1.0 and -1.0 as silence.
    const Case cases[] = {{0.5f, 0.5f}, {2.0f, 1.0f}, {-1.0f, 0.0f}};
    for (const Case& c : cases) {
        engine_->SetMasterGain(c.gain, 0.0f);
        Tick();
        EXPECT_EQ(core_->GetCombinedGain(7), c.combined) << c.gain;
        EXPECT_EQ(core_->GetCombinedGain(40), c.combined) << "no group: the master alone";
    }
}

TEST_F(EmitterEngineTest, AnEmitterSoundsAtItsGroupsGainTimesTheMasterAndWithoutAGroupAtTheMasters) {
    const std::vector<int16_t> level(2 * kEmitterEngineRate, 10000);
    engine_->SetMasterGain(0.5f, 0.0f);
    // All mask bits are set, so group 5 is at 0.25 whatever else is loaded.
    engine_->SetGroupGain(~0u, 0.25f, 0.0f);
    struct Case {
        int32_t group;
        int16_t heard;
    };
    // Group 5 gives 10000 × 0.25 × 0.5 = 1250. The numbers 40 and -1 name no group, so the
    // master's half alone remains: 5000.
    const Case cases[] = {{kGroup, 1250}, {40, 5000}, {-1, 5000}};
    for (const Case& c : cases) {
        DataHandle data = Load(2, level, c.group);
        EmitterHandle emitter = engine_->CreateEmitter(data, 0, nullptr);
        engine_->PlayEmitter(emitter, false, 0.0f);
        TickAndPull();
        // The second block is the one compared, after a whole block has passed since the start.
        EXPECT_EQ(TickAndPull().back(), c.heard) << c.group;
        engine_->StopEmitter(emitter, 0.0f);
        // The tick carries out the stop before the next case plays; otherwise two emitters could
        // sound together.
        Tick();
    }
}

TEST_F(EmitterEngineTest, AOneSecondFadeInRisesLinearlyOverAboutThirtyTicks) {
    engine_->SetGroupGain(1u << 2, 0.0f, 0.0f);
    // Brings the group to 0 first, since the fade below starts from the gain the group has.
    Tick();
    ASSERT_EQ(core_->GetCombinedGain(2), 0.0f);
    engine_->SetGroupGain(1u << 2, 1.0f, 1.0f);
    int ticks = 0;
    // The limit of 100 ticks ends the loop if the gain never arrives.
    while (core_->GetCombinedGain(2) < 1.0f && ticks < 100) {
        Tick(0.033f);
        ++ticks;
        // The expected fade lasts 1.001 s for the 1 s asked: 30 ticks make 0.99 s, just short of
        // it, and the 31st makes 1.023 s.
        EXPECT_NEAR(core_->GetCombinedGain(2), std::min(1.0, ticks * 0.033 / 1.001), 1e-4) << ticks;
    }
    EXPECT_EQ(ticks, 31); // 1.001 s in ticks of 0.033 s
}

TEST_F(EmitterEngineTest, AStalledTickAdvancesFadesByATenthOfASecondAndASuspendedOneNotAtAll) {
    engine_->SetGroupGain(1u << 4, 0.0f, 1.0f);
    // The clock jumps 5 s but the fade moves by 0.1 s, to about 0.9; taken in full, the jump would
    // finish it.
    Tick(5.0f);
    EXPECT_NEAR(core_->GetCombinedGain(4), 1.0 - 0.1 / 1.001, 1e-5);
    const float before = core_->GetCombinedGain(4);
    engine_->Suspend();
    Tick(0.05f);
    Tick(0.05f);
    EXPECT_EQ(core_->GetCombinedGain(4), before);
    engine_->Resume();
    Tick(0.05f);
    // 0.1 s before the suspension and 0.05 s after it make 0.15; the 0.1 s spent suspended is not
    // made up.
    EXPECT_NEAR(core_->GetCombinedGain(4), 1.0 - 0.15 / 1.001, 1e-5);
}

TEST_F(EmitterEngineTest, GlobalParametersReachTheDriverAtTheNextTickAndSevenIsNoIntegerOne) {
    // The cast is unchecked and relies on the engine having created a MixingDriver.
    auto* driver = static_cast<MixingDriver*>(core_->GetDriver());
    engine_->SetGlobal3DParameteri(2, 4);
    // Here 7 is refused as an integer parameter, so the stored 0.96 checked below must be
    // unchanged.
    engine_->SetGlobal3DParameteri(7, 99);
    engine_->SetListenerPosition(1, 2, 3);
    // The driver still has its default model 2: the new value waits in the engine until the tick.
    EXPECT_EQ(driver->Get3DParameters().distanceModel, 2);
    Tick();
    const Global3DParameters parameters = driver->Get3DParameters();
    EXPECT_EQ(parameters.distanceModel, 4);
    EXPECT_EQ(parameters.storedOnly[0], 0.96f);
    EXPECT_EQ(parameters.listenerPosition[2], 3.0f);
    // The orientation was never set, so the driver keeps its own default.
    EXPECT_EQ(parameters.listenerAt[2], -1.0f);
    float x, y, z;
    engine_->GetListenerPosition(x, y, z);
    EXPECT_EQ(y, 2.0f);
}

TEST_F(EmitterEngineTest, AMonoEmitterOnTheRightOfTheListenerSoundsOnlyOnTheRight) {
    // Looking along -z with +y up puts +x on the right.
    engine_->SetListenerOrientation(0, 0, -1, 0, 1, 0);
    // Distance model 0 applies no attenuation, so the emitter keeps its full 8000 from 5 units
    // away.
    engine_->SetGlobal3DParameteri(2, 0);
    DataHandle data = Load(1, std::vector<int16_t>(kEmitterEngineRate, 8000));
    EmitterHandle emitter = engine_->CreateEmitter(data, 0, nullptr);
    engine_->SetEmitterPosition(emitter, 5, 0, 0);
    engine_->PlayEmitter(emitter, false, 0.0f);
    const std::vector<int16_t> block = TickAndPull();
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[1], 8000);
    float x = 0, y = 0, z = 0;
    engine_->GetEmitterPosition(emitter, x, y, z);
    EXPECT_EQ(x, 5.0f);
    // An emitter's float parameters are numbered apart from the global integer ones: 7 is taken
    // here and reads back.
    engine_->SetEmitter3DParameterf(emitter, 7, 2.5f);
    float kept = 0;
    engine_->GetEmitter3DParameterf(emitter, 7, kept);
    EXPECT_EQ(kept, 2.5f);
}

TEST_F(EmitterEngineTest, AnEmitterRoutedToAnAuxBusFollowsItsGain) {
    DataHandle data = Load(2, std::vector<int16_t>(2 * kEmitterEngineRate, 8000));
    EmitterHandle emitter = engine_->CreateEmitter(data, 0, nullptr);
    engine_->SetEmitterBus(emitter, 0, "aux1");
    engine_->PlayEmitter(emitter, false, 0.0f);
    EXPECT_EQ(TickAndPull().back(), 8000);
    BusGainCommand command;
    // Written in capitals while the emitter was routed to "aux1": bus names match whatever their
    // case.
    command.busName = "AUX1";
    command.dryGain = 0.25f;
    core_->GetDriver()->SetBusGain(0, command);
    // The bus gain scales the emitter's 8000 by 0.25.
    EXPECT_EQ(TickAndPull().back(), 2000);
}

TEST_F(EmitterEngineTest, ABankOfTwoThatStealsTheOldestKeepsTheLastTwo) {
    ASSERT_TRUE(engine_->SetPriorityBank(2, INT32_MIN + 1, 2, 0));
    // Bank 15 is refused, while bank 2 above is accepted.
    EXPECT_FALSE(engine_->SetPriorityBank(15, 0, 2, 0));
    DataHandle data = Load(2, std::vector<int16_t>(2 * kEmitterEngineRate, 100));
    // The bank is set on the data before its emitters are created.
    engine_->SetDataPriorityBank(data, 2);
    EmitterHandle a = engine_->CreateEmitter(data, 0, nullptr);
    EmitterHandle b = engine_->CreateEmitter(data, 0, nullptr);
    EmitterHandle c = engine_->CreateEmitter(data, 0, nullptr);
    // Played in this order, a is the oldest when c needs a place in the full bank.
    for (const EmitterHandle* emitter : {&a, &b, &c})
        engine_->PlayEmitter(*emitter, false, 0.0f);
    // Checked before any tick, so the place has to be taken within the PlayEmitter() call itself.
    EXPECT_FALSE(engine_->IsEmitterPlaying(a));
    EXPECT_TRUE(engine_->IsEmitterPlaying(b));
    EXPECT_TRUE(engine_->IsEmitterPlaying(c));
    Tick();
    // Two voices of 100 add up to 200; a third one still sounding would make 300.
    EXPECT_EQ(TickAndPull().back(), 200); // two voices sound
}

} // namespace

namespace {

// A native music file through an emitter: the unit plays state 0's first segment, then the next one;
// seeking a native emitter changes nothing.
TEST_F(EmitterEngineTest, ANativeFilePlaysItsFirstStatesSegmentsAndIgnoresSeeks) {
    constexpr uint32_t kFirst = 5000;
    constexpr int16_t kSecondLevel = 1234;
    sampledata::ZlnWriter zln;
    sampledata::ZlnWriter::Format format;
    format.channels = 2;
    format.sampleRate = kEmitterEngineRate;
    // Two channels of 16-bit samples take 4 bytes a frame.
    format.blockAlign = 4;
    zln.format(format);
    // The ramp starts at 100 and rises by 1 a frame, so a skipped or repeated frame shows at once;
    // the constant second segment marks where the next one begins.
    zln.segment(sampledata::ZlnWriter::Ramp(kFirst, 2, 100), kFirst);
    zln.segment(sampledata::ZlnWriter::Level(kFirst, 2, kSecondLevel), kFirst);
    zln.state(0, "main").playlist(0, 1).group(sampledata::ZlnWriter::Group{});
    zln.element(sampledata::ZlnWriter::Element{0, 0, 0}).element(sampledata::ZlnWriter::Element{0, 0, 1});
    std::string file = zln.finish();
    MemoryBufferParams params{file.data(), static_cast<int32_t>(file.size()), true, false};
    DataHandle data = engine_->LoadDataSource(kStreamMemoryBuffer, &params, kDecoderNative, nullptr, kGroup);
    EmitterHandle emitter = engine_->CreateEmitter(data, 0, nullptr);
    ASSERT_TRUE(engine_->IsEmitterValid(emitter));
    engine_->PlayEmitter(emitter, false, 0.0f);
    std::vector<int16_t> out;
    for (int32_t pull = 0; pull < 7; ++pull) {
        // At this point 2048 frames have been pulled, still inside the first segment; a seek that
        // worked would break the ramp's count.
        if (pull == 2) engine_->SeekEmitter(emitter, 0.0f);
        const std::vector<int16_t> block = TickAndPull();
        out.insert(out.end(), block.begin(), block.end());
    }
    // Seven pulls give 14336 samples, and the loop below reads 12000 of them.
    ASSERT_GE(out.size(), 2 * (kFirst + 1000));
    for (uint32_t frame = 0; frame < kFirst + 1000; ++frame) {
        const int16_t expected = frame < kFirst ? static_cast<int16_t>(100 + frame) : kSecondLevel;
        ASSERT_EQ(out[2 * frame], expected) << "frame " << frame;
        ASSERT_EQ(out[2 * frame + 1], expected) << "frame " << frame;
    }
}

// An emitter on two states of constant levels whose changes take effect at once.
class MusicStateTest : public EmitterEngineTest {
protected:
    static constexpr int16_t kLevelA = 1000, kLevelB = 3000;

    EmitterHandle PlayLevels() {
        file_ = zeltest::TwoLevelsSwitchedAtOnce(kLevelA, kLevelB, kEmitterEngineRate);
        MemoryBufferParams params{file_.data(), static_cast<int32_t>(file_.size()), true, false};
        const DataHandle data =
            engine_->LoadDataSource(kStreamMemoryBuffer, &params, kDecoderNative, nullptr, kGroup);
        EmitterHandle emitter = engine_->CreateEmitter(data, 0, nullptr);
        engine_->PlayEmitter(emitter, false, 0.0f);
        // The data handle ends here, and from then on the playing emitter keeps the data alive.
        return emitter;
    }
    // The left channel's last sample after the pulls; 0 when nothing came.
    int16_t LevelAfter(int32_t pulls) {
        std::vector<int16_t> block;
        for (int32_t pull = 0; pull < pulls; ++pull)
            block = TickAndPull();
        // The last frame's left sample is the last but one of the interleaved block.
        return block.size() >= 2 ? block[block.size() - 2] : 0;
    }

    std::string file_;
};

// The voice's ring (three buffers of 150 ms) and the emitter's hold what was decoded before a request: a
// few seconds of pulls play them out.
constexpr int32_t kPullsThroughTheQueue = 3 * kEmitterEngineRate / kPull;

TEST_F(MusicStateTest, AStateAskedOfANativeEmitterIsHeardOnceTheQueuedAudioHasPlayed) {
    const EmitterHandle emitter = PlayLevels();
    ASSERT_TRUE(engine_->IsEmitterValid(emitter));
    // The level is measured and not assumed to be kLevelA, so the later checks compare against
    // what state a really sounds like.
    const int16_t heardA = LevelAfter(4);
    ASSERT_GT(heardA, 0);
    engine_->SetEmitterMusicState(emitter, "nothing"); // no state of the file
    engine_->SetEmitterMusicState(emitter, "B");       // names are exact
    // The 93 pulls are almost 3 s, long enough to hear a change if either name had matched.
    EXPECT_EQ(heardA, LevelAfter(kPullsThroughTheQueue));
    engine_->SetEmitterMusicState(emitter, "b");
    // The level of b is three times that of a, and so is any rounding in the measured value, hence
    // the tolerance of 3.
    EXPECT_NEAR(LevelAfter(kPullsThroughTheQueue), heardA * kLevelB / kLevelA, 3);
    engine_->SetEmitterMusicState(emitter, "a");
    EXPECT_EQ(heardA, LevelAfter(kPullsThroughTheQueue));
}

// A stopped emitter starts again from the beginning of its music: a state asked while it stands
// still is where it starts.
TEST_F(MusicStateTest, AStoppedEmitterPlayedAgainStartsInTheStateAskedMeanwhile) {
    const EmitterHandle emitter = PlayLevels();
    const int16_t heardA = LevelAfter(4);
    ASSERT_GT(heardA, 0);
    engine_->StopEmitter(emitter, 0.0f);
    // Ticks without pulls let the stop take effect before the state is asked for.
    for (int32_t tick = 0; tick < 4; ++tick)
        Tick();
    ASSERT_FALSE(engine_->IsEmitterPlaying(emitter));
    // The request has to come before PlayEmitter(): the test is about a state chosen while nothing
    // plays.
    engine_->SetEmitterMusicState(emitter, "b");
    engine_->PlayEmitter(emitter, false, 0.0f);
    // Once the output's ramp-in is over, still in the first buffer decoded after the request.
    EXPECT_NEAR(LevelAfter(4), heardA * kLevelB / kLevelA, 3);
}

// Loaded from memory as the sound banks' files are.
DataHandle LoadFile(ZelEngine& engine, std::string file) {
    MemoryBufferParams params{file.data(), static_cast<int32_t>(file.size()), true, false};
    return engine.LoadDataSource(kStreamMemoryBuffer, &params, kDecoderMSWav, nullptr, kGroup);
}

TEST_F(EmitterEngineTest, ALoopOfDataShorterThanItsBlockAlignPlaysOnceAndGoes) {
    WavWriter::Format format;
    format.sampleRate = kEmitterEngineRate;
    format.blockAlign = 4; // a mono 16-bit frame takes 2
    {
        // The data holds 2 bytes, less than one 4-byte block, so it contains no whole block to
        // loop over.
        DataHandle data =
            LoadFile(*engine_, WavWriter().fmt(format).data(std::string("\x58\x1b", 2)).finish());
        EmitterHandle emitter = engine_->CreateEmitter(data, 0, nullptr);
        ASSERT_TRUE(engine_->IsEmitterValid(emitter));
        engine_->PlayEmitter(emitter, true, 0.0f);
    }
    const auto start = std::chrono::steady_clock::now();
    for (int32_t pull = 0; pull < 4; ++pull)
        TickAndPull();
    // A loop that restarts without getting any data would keep spinning; the time limit notices
    // such a stall.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(Emitters(), 0);
}

TEST_F(EmitterEngineTest, AWavOfARatePastTheHighestIsNoSound) {
    // Zero, one past the limit, and two huge rates. 0x40000000 times 4 bytes a frame is 2^32,
    // which wraps to 0 in 32 bits.
    for (uint32_t rate : {0u, kMaxSampleRate + 1, 0x40000000u, 0xFFFFFFFFu}) {
        const DataHandle data =
            LoadFile(*engine_, WavWriter::Pcm16(2, rate, std::vector<int16_t>(2000, 100)));
        EXPECT_FALSE(engine_->IsDataValid(data)) << rate;
        // Creating an emitter on invalid data must give an invalid handle as well.
        EXPECT_FALSE(engine_->IsEmitterValid(engine_->CreateEmitter(data, 0, nullptr))) << rate;
    }
    // The limit itself is still accepted, which fixes the boundary from both sides.
    const DataHandle highest =
        LoadFile(*engine_, WavWriter::Pcm16(2, kMaxSampleRate, std::vector<int16_t>(2000, 100)));
    EmitterHandle emitter = engine_->CreateEmitter(highest, 0, nullptr);
    ASSERT_TRUE(engine_->IsEmitterValid(emitter));
    engine_->PlayEmitter(emitter, false, 0.0f);
    // 1000 frames at 12 times the engine's rate last 83 engine frames.
    const std::vector<int16_t> block = TickAndPull();
    EXPECT_NE(block[0], 0);
    // Frame 100 lies past the 83 frames the sound lasts, so its left sample is silent.
    EXPECT_EQ(block[2 * 100], 0);
}

} // namespace
