/*
 * Checks how the engine loads sounds, keeps handles, counts suspensions and ends its life, using
 * files and memory blocks that the tests build. In the fixture the update thread is stopped and
 * time is faked, so an asynchronous load stays pending until Tick runs and its state can be
 * checked in between. The engine is one shared instance, so each test that gets it must also
 * destroy it before the next one starts. The thread tests at the end need no engine and use real
 * sleeps instead.
 */
#include "AllocationScript.h"
#include "ManualClock.h"
#include "ScriptedOutputScope.h"
#include "ZelTestFiles.h"
#include "sampledata/WavWriter.h"
#include "support/TempDir.h"
#include "zel/core/DataObj.h"
#include "zel/core/ZelEngine.h"
#include "zel/core/ZelEngineInternal.h"
#include "zel/core/ZelThread.h"
#include "zel/core/ZelTime.h"
#include "zel/decoder/DecoderInterface.h"
#include "zel/decoder/DecoderMSWav.h"
#include "zel/stream/StreamInterface.h"
#include "zel/stream/StreamMemoryBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>

namespace {

using namespace zel;
using sampledata::WavWriter;

// An initialized engine whose update thread is stopped, on a fake clock; ticks run by hand.
class EngineTest : public ::testing::Test {
protected:
    // The fake clock is set before the engine exists, so the engine never sees real time.
    // Initialize starts the update thread, which is stopped at once so that it cannot finish a
    // load behind a test's back.
    EngineTest() {
        zeltest::g_manualNow = 0.0;
        SetTimeSource(&zeltest::manualClock);
        engine_ = ZelEngine::GetEngine();
        engine_->Initialize();
        engine_->StopUpdateThread();
        // 88200 frames at 44100 Hz last 2 s, the duration that the tests expect.
        zeltest::WriteFile(dir_.file("tone.wav"),
                           WavWriter::Pcm16(2, 44100, WavWriter::Tone(440.0, 0.5, 88200, 2, 44100)));
    }
    // The engine goes before the clock is switched, and before the members, so the directory and
    // the scripted output are still there while it shuts down.
    ~EngineTest() override {
        ZelEngine::DestroyEngine();
        SetTimeSource(nullptr);
    }
    void Tick() { ZelEngine::Update(engine_, nullptr); }
    // The path string is gone when this returns, before the Tick that completes the load, so its
    // pointer must not be needed after the call.
    DataHandle LoadTone(uint16_t mode) {
        const std::string path = dir_.file("tone.wav");
        return engine_->LoadDataSourceAsync(kStreamCFile, path.c_str(), kDecoderMSWav, nullptr, 3, mode);
    }

    zeltest::ScriptedOutputScope output_;
    testsupport::TempDir dir_;
    ZelEngine* engine_ = nullptr;
};

TEST_F(EngineTest, OneTickReadiesEveryLoadModeAlike) {
    for (uint16_t mode : {0, 1, 2, 7}) {
        DataHandle data = LoadTone(mode);
        ASSERT_TRUE(engine_->IsDataValid(data)) << mode;
        // A pending load already has a valid handle, but it reports no duration and cannot be
        // converted.
        EXPECT_EQ(0.0f, engine_->GetDataDuration(data)) << "pending, mode " << mode;
        EXPECT_EQ(Handle::kInvalidId, engine_->ConvertToRawSource(data).GetId());
        Tick();
        const float expected = mode == 7 ? 0.0f : 2.0f; // an unknown mode knows no format
        EXPECT_FLOAT_EQ(expected, engine_->GetDataDuration(data)) << mode;
    }
}

TEST_F(EngineTest, DecodedLoadMatchesTheFile) {
    DataHandle data = LoadTone(2);
    Tick();
    RawSourceParams format;
    ASSERT_TRUE(engine_->GetDataFormat(data, format));
    EXPECT_EQ(2, format.channels);
    // The count is in frames, not in single samples, which would be 176400 for this stereo file.
    EXPECT_EQ(88200, format.sampleCount);
    DataHandle raw = engine_->ConvertToRawSource(data);
    EXPECT_FLOAT_EQ(2.0f, engine_->GetDataDuration(raw));
}

// Memory running out after the decoded block was made: no handle, and the block is freed.
TEST_F(EngineTest, DecodedBlockIsFreedWhenItsObjectCannotBeMade) {
    const std::string path = dir_.file("tone.wav");
    DataHandle data = engine_->LoadDataSource(kStreamCFile, path.c_str(), kDecoderMSWav, nullptr, 3);
    constexpr int32_t kDecodedBytes = 88200 * 2 * 2;
    // The script watches for a block of exactly 352800 bytes, 88200 frames of 2 channels and 2
    // bytes, so the constant has to follow the tone if that changes.
    zeltest::AllocationScript memory(kDecodedBytes, true);
    EXPECT_EQ(Handle::kInvalidId, engine_->ConvertToRawSource(data).GetId());
    EXPECT_TRUE(memory.Allocated());
    EXPECT_TRUE(memory.Freed());
}

// A file's count is only what it claims: an IMA file of four 36-byte blocks (65 frames each) that claims
// 268435586 frames decodes into a block of its 260 frames, not of the 512 MB claimed.
TEST_F(EngineTest, ADecodedLoadTakesTheFramesTheDataHoldsNotThoseItsCountClaims) {
    constexpr uint32_t kClaimed = 0x10000082;
    WavWriter::Format ima;
    ima.tag = 17;
    ima.blockAlign = 36;
    ima.bitsPerSample = 4;
    // Each 36-byte block has a 4-byte header that holds one sample, and 32 bytes with two samples
    // each: 1 + 64 = 65 frames, and 4 * 65 = 260. The bytes are filler, as only the count is
    // checked.
    std::string file = WavWriter().fmt(ima).fact(kClaimed).data(std::string(4 * 36, '\x5a')).finish();
    // Watches for the size the claim would lead to, 268435586 mono frames of 2 bytes, or 536871172
    // bytes, which still fits an int32_t.
    zeltest::AllocationScript claimed(static_cast<int32_t>(kClaimed * 2), false);
    MemoryBufferParams params{&file[0], static_cast<int32_t>(file.size()), true, false};
    DataHandle data =
        engine_->LoadDataSourceAsync(kStreamMemoryBuffer, &params, kDecoderMSWav, nullptr, 0, 2);
    Tick();
    RawSourceParams format;
    ASSERT_TRUE(engine_->GetDataFormat(data, format));
    EXPECT_EQ(260, format.sampleCount);
    EXPECT_FALSE(claimed.Allocated());
}

// A sound of more than the first block decodes whole, its block grown as it fills.
TEST(DecodeWholeTest, ASoundLargerThanTheFirstBlockKeepsEveryFrame) {
    constexpr int32_t kFrames = 300000; // 1.2 MB of stereo
    std::vector<int16_t> samples(2 * kFrames);
    // The values change from sample to sample and wrap around in 16 bits, so a piece lost or
    // misplaced where the block grows shows in the comparison.
    for (size_t n = 0; n < samples.size(); ++n)
        samples[n] = static_cast<int16_t>(n * 7);
    std::string file = WavWriter::Pcm16(2, 44100, samples);
    MemoryBufferParams params{&file[0], static_cast<int32_t>(file.size()), false, false};
    const std::unique_ptr<StreamInterface> stream(CreateStreamMemoryBuffer(&params));
    const std::unique_ptr<DecoderInterface> decoder(CreateDecoderMSWav(nullptr));
    DecodedSound sound;
    ASSERT_TRUE(DecodeWhole(stream.get(), decoder.get(), sound));
    EXPECT_EQ(kFrames, sound.format.sampleCount);
    // Must hold before the memcmp, which would otherwise read past the end of a shorter block.
    ASSERT_EQ(static_cast<int32_t>(samples.size() * 2), sound.bytes);
    EXPECT_EQ(0, std::memcmp(samples.data(), sound.block, samples.size() * 2));
    // The decoded block belongs to the caller of DecodeWhole.
    Free(sound.block);
}

TEST_F(EngineTest, SynchronousLoadIsReadyAtOnce) {
    const std::string path = dir_.file("tone.wav");
    DataHandle data = engine_->LoadDataSource(kStreamCFile, path.c_str(), kDecoderMSWav, nullptr, 0);
    EXPECT_FLOAT_EQ(2.0f, engine_->GetDataDuration(data));
    // User data reads -1 until it is set.
    EXPECT_EQ(-1, engine_->GetDataUserData(data));
    engine_->SetDataUserData(data, 42);
    EXPECT_EQ(42, engine_->GetDataUserData(data));
}

TEST_F(EngineTest, DecoderTypesFiveAndSixGiveInvalidHandles) {
    const std::string path = dir_.file("tone.wav");
    // Both ways of loading refuse the type in the call itself; the asynchronous one does not wait
    // for a tick to report it.
    for (int32_t type : {5, 6, -1}) {
        EXPECT_EQ(Handle::kInvalidId,
                  engine_->LoadDataSource(kStreamCFile, path.c_str(), type, nullptr, 0).GetId());
        EXPECT_EQ(Handle::kInvalidId,
                  engine_->LoadDataSourceAsync(kStreamCFile, path.c_str(), type, nullptr, 0, 0).GetId());
    }
    EXPECT_EQ(Handle::kInvalidId,
              engine_->LoadDataSource(7, path.c_str(), kDecoderMSWav, nullptr, 0).GetId());
}

TEST_F(EngineTest, AFailedLoadIsFreedAtItsNextExaminationDespiteItsHandles) {
    zeltest::WriteFile(dir_.file("noise.wav"), "not a sound");
    const std::string path = dir_.file("noise.wav");
    DataHandle data = engine_->LoadDataSourceAsync(kStreamCFile, path.c_str(), kDecoderMSWav, nullptr, 0, 0);
    // Made on the heap so that the test chooses the moment at which one handle goes away.
    auto* copy = new DataHandle(data);
    ASSERT_TRUE(engine_->IsDataValid(data));
    Tick();
    Tick();
    // The load has failed by now, but the object stays until something has it examined again.
    // Dropping the copy does that, and the next tick frees the object although data still refers
    // to it.
    EXPECT_TRUE(engine_->IsDataValid(data));
    delete copy; // puts it up for examination
    Tick();
    EXPECT_FALSE(engine_->IsDataValid(data));
}

TEST_F(EngineTest, RegistriesHoldThirtyOneTypes) {
    ZelEngineInternal* core = ZelEngineInternal::GetInstance();
    int32_t last = 0;
    // A null entry takes up a slot like any other. The limit check also ends the loop should the
    // registry go on handing out ids.
    while ((last = core->RegisterDecoderType(nullptr)) >= 0)
        ASSERT_LT(last, ZelEngineInternal::kRegistryLimit);
    EXPECT_EQ(-1, core->RegisterDecoderType(nullptr));
    while (core->RegisterStreamType(nullptr) >= 0) {
    }
    EXPECT_EQ(-1, core->RegisterStreamType(nullptr));
}

TEST_F(EngineTest, HandleCopiedBeforeTheReleaseResolvesToNothing) {
    // A second sound that stays loaded, to show that only the released one goes; it is the 1 in
    // the data count at the end.
    DataHandle kept = LoadTone(0);
    Tick();
    alignas(DataHandle) unsigned char raw[sizeof(DataHandle)];
    // A bitwise copy holds no count: it sees the object go.
    DataHandle* shadow = nullptr;
    {
        DataHandle data = LoadTone(0);
        Tick();
        ASSERT_TRUE(engine_->IsDataValid(data));
        std::memcpy(raw, static_cast<const void*>(&data), sizeof(DataHandle));
        shadow = reinterpret_cast<DataHandle*>(raw);
        EXPECT_NE(nullptr, shadow->GetObjectPointer());
    }
    Tick();
    // The copied bytes have not changed, so a pointer that is not null proves nothing once the
    // object is released. It must not be followed; IsDataValid gives the real answer.
    EXPECT_NE(nullptr, shadow->GetObjectPointer());
    EXPECT_FALSE(engine_->IsDataValid(*shadow));
    EXPECT_TRUE(engine_->IsDataValid(kept));
    DebugInfo info;
    engine_->GetDebugInfo(info);
    EXPECT_EQ(1, info.dataCount);
}

TEST_F(EngineTest, SuspensionIsCountedAndIdlesTheTicks) {
    // A Resume without a Suspend must not count. If it took the count to -1, the two calls below
    // would bring it to 1 and the first Resume would already end the suspension.
    engine_->Resume();
    EXPECT_FALSE(engine_->IsSuspended());
    engine_->Suspend();
    engine_->Suspend();
    DataHandle data = LoadTone(0);
    Tick();
    // The tick did nothing while suspended, so the load is still pending; one tick after the last
    // Resume completes it.
    EXPECT_EQ(0.0f, engine_->GetDataDuration(data));
    engine_->Resume();
    EXPECT_TRUE(engine_->IsSuspended());
    engine_->Resume();
    EXPECT_FALSE(engine_->IsSuspended());
    Tick();
    EXPECT_FLOAT_EQ(2.0f, engine_->GetDataDuration(data));
}

TEST(EngineLifeTest, HandlesOutliveTheEngineHarmlessly) {
    uint8_t pcm[400] = {};
    MemoryBufferParams memory{pcm, sizeof(pcm), true, false};
    // 400 bytes are 200 mono frames of 16 bits, which last 2 s at 100 Hz.
    RawSourceParams format{1, 100, 16, 200};
    ZelEngine* engine = ZelEngine::GetEngine();
    engine->Initialize();
    EXPECT_TRUE(engine->HasUpdateThread());
    DataHandle data = engine->LoadDataSource(kStreamMemoryBuffer, &memory, kDecoderRaw, &format, 0);
    DataHandle copy = data;
    EXPECT_FLOAT_EQ(2.0f, engine->GetDataDuration(copy));
    ZelEngine::DestroyEngine();
    // Once the engine is gone a handle finds no core, so copying or destroying it touches no
    // count.
    EXPECT_EQ(nullptr, copy.GetCore());
    DataHandle another = copy; // neither counts nor frees anything
    engine = ZelEngine::GetEngine();
    // A new engine does not take over handles from the one before it. All three handles outlive
    // this engine too, as they are destroyed at the end of the test.
    EXPECT_FALSE(engine->IsDataValid(another));
    EXPECT_EQ(0.0f, engine->GetDataDuration(data));
    ZelEngine::DestroyEngine();
}

TEST(EngineLifeTest, TheFirstGetterDecidesTheVariant) {
    ZelEngine* plain = ZelEngine::GetEngine();
    // The plain engine exists already, so the other getter returns it as it is. Only after
    // DestroyEngine is the choice open again.
    EXPECT_EQ(plain, ZelEngineMusicAware::GetEngine());
    ZelEngine::DestroyEngine();
    ZelEngine* aware = ZelEngineMusicAware::GetEngine();
    EXPECT_NE(nullptr, dynamic_cast<ZelEngineMusicAware*>(aware));
    aware->Initialize();
    aware->Initialize(); // a second call starts nothing more
    EXPECT_TRUE(aware->HasUpdateThread());
    ZelEngine::DestroyEngine();
}

// The cases fit 66 ms, two ticks of 33, less both arguments and never below 1: 66 - 43 - 10 = 13,
// while 66 - 51 - 50 is negative and gives 1.
TEST(ZelThreadTest, SleepsWhatIsLeftOfTwoTicks) {
    EXPECT_EQ(1, ZelThread::SleepAfterTick(51, 50));     // a 50 ms callback
    EXPECT_EQ(33, ZelThread::SleepAfterTick(33, 0));     // an idle one
    EXPECT_EQ(1, ZelThread::SleepAfterTick(1000000, 0)); // the first tick
    EXPECT_EQ(13, ZelThread::SleepAfterTick(43, 10));
}

// Atomic because the thread counts while the test reads.
std::atomic<int> g_ticks{0};
void CountTick(void*, void*) {
    ++g_ticks;
}

TEST(ZelThreadTest, TicksUntilStopped) {
    g_ticks = 0;
    // The constructor starts the thread, and a null name gives the default one.
    ZelThread thread(&CountTick, nullptr, nullptr, nullptr);
    EXPECT_STREQ("ZelThread", thread.GetName());
    while (g_ticks < 3)
        SleepMilliseconds(5);
    thread.Stop();
    // Stop has to wait for a running callback to end; otherwise the count could still rise after
    // it is read here.
    const int stopped = g_ticks;
    SleepMilliseconds(50);
    EXPECT_EQ(stopped, g_ticks);
    // Without a callback there is nothing to run, so no thread is started.
    ZelThread none(nullptr, nullptr, nullptr, "idle");
    EXPECT_FALSE(none.IsRunning());
}

} // namespace
