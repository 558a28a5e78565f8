// The conversion of the soundpack's Musepack sounds: queued once each while the banks load, converted
// during loading or by the thread into the caches folder, and loaded from there as WAV.
#include "AudioFixture.h"
#include "core/audio/SoundLoaderThread.h"
#include "core/memory/UnitHeap.h"
#include "sampledata/WavWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::string readCopy(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SoundLoaderTest : public audiotest::AudioFixture, public ::testing::Test {
protected:
    SoundLoaderTest() {
        constants.setInt(ConstantId::BankLoaderEnabled, 1);
        constants.setInt(ConstantId::DecodeChunkBytes, 4096);
        WriteTone("bundle/song.wav", 262.0, 0.5, 0.5);
    }
    // A soundpack whose Musepack sound names the file; the format and the bank count as given.
    void LoadMusepackPack(const std::string& file, int banks) {
        LoadPack("<sounds size=\"1\"><sound uid=\"0\" label=\"song\" format=\"mpc\" filename=\"" + file +
                 "\" group=\"0\"/></sounds><groups size=\"0\"/><banks size=\"" + std::to_string(banks) +
                 "\"/><events size=\"1\"><event uid=\"0\" label=\"EVT_SONG\" type=\"playlist\" value=\"0\"/>"
                 "</events>");
    }
};

TEST_F(SoundLoaderTest, EachNameIsQueuedOnceAndTakenSmallestFirst) {
    SoundLoaderThread& loader = *sounds.GetLoader();
    for (const char* name : {"b.mpc", "a.mpc", "b.mpc"})
        loader.Enqueue(name);
    EXPECT_EQ(loader.GetPendingCount(), 2u);
    std::string name;
    ASSERT_TRUE(loader.PopPending(name));
    EXPECT_EQ(name, "a.mpc");
    ASSERT_TRUE(loader.PopPending(name));
    EXPECT_EQ(name, "b.mpc");
    EXPECT_FALSE(loader.PopPending(name));
    const auto start = std::chrono::steady_clock::now();
    sounds.ProcessPendingDecodes(5000000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "an empty queue waits";
}

TEST_F(SoundLoaderTest, ASoundPackWithoutBanksPastTheFirstQueuesNothing) {
    LoadMusepackPack("song.wav", 0);
    EXPECT_EQ(sounds.GetLoader()->GetPendingCount(), 0u);
}

// The sample's "song" is WAV data under a Musepack name, so only its converted copy loads.
TEST_F(SoundLoaderTest, TheConvertedCopyInTheCachesLoadsAsWav) {
    LoadMusepackPack("song.wav", 1);
    EXPECT_EQ(sounds.GetLoader()->GetPendingCount(), 1u);
    sounds.ProcessPendingDecodes(1000000);
    EXPECT_EQ(sounds.GetLoader()->GetPendingCount(), 0u);
    const std::string copy = readCopy(dir.file("Library/Caches/song.wav"));
    ASSERT_GT(copy.size(), 44u);
    EXPECT_EQ(copy.substr(0, 4), "RIFF");
    const zel::DataHandle data = sounds.GetData("EVT_SONG", false);
    ASSERT_TRUE(sounds.IsDataValid(data));
    EXPECT_NEAR(sounds.GetDataDuration(data), 0.5f, 0.01f);
}

TEST_F(SoundLoaderTest, TheStartedThreadConvertsWhatLoadingLeft) {
    LoadMusepackPack("song.wav", 1);
    sounds.StartLoader();
    for (int wait = 0; wait < 500 && readCopy(dir.file("Library/Caches/song.wav")).empty(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    sounds.StopLoader();
    EXPECT_FALSE(readCopy(dir.file("Library/Caches/song.wav")).empty());
    EXPECT_EQ(sounds.GetLoader()->getStackSize(), 256u * 1024u);
}

// The loader is the game's object: the pools hold it.
TEST_F(SoundLoaderTest, TheLoaderComesFromThePools) {
    if (!UnitHeap::PoolsEnabled()) GTEST_SKIP() << "built without the pools";
    ASSERT_NE(sounds.GetLoader(), nullptr);
    EXPECT_GE(UnitHeap::PoolHolding(sounds.GetLoader()), 0);
}

} // namespace
