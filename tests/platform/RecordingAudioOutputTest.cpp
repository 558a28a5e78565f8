// The recording output pulls in real time and keeps every frame it pulled in a 16-bit stereo WAV file.
#include "platform/audio/AudioOutput.h"
#include "support/TempDir.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

constexpr int32_t kRate = 8000;

uint32_t le32(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
           static_cast<uint8_t>(bytes[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

uint16_t le16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// Every frame holds its own number in the left sample and its negation in the right one; the reference
// is the count of frames pulled so far.
void countFrames(void* reference, int16_t* frames, int32_t count) {
    auto& pulled = *static_cast<std::atomic<int32_t>*>(reference);
    for (int32_t i = 0; i < count; ++i) {
        const auto number = static_cast<int16_t>(pulled.load());
        frames[2 * i] = number;
        frames[2 * i + 1] = static_cast<int16_t>(-number);
        ++pulled;
    }
}

// The written file's frames, after checking its header; none when it is no 16-bit stereo WAV file.
std::string recordedFrames(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_GE(bytes.size(), 44u);
    if (bytes.size() < 44) return {};
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le16(bytes, 20), 1); // PCM
    EXPECT_EQ(le16(bytes, 22), 2); // stereo
    EXPECT_EQ(le32(bytes, 24), 8000u);
    EXPECT_EQ(le32(bytes, 28), 8000u * 4);
    EXPECT_EQ(le16(bytes, 32), 4);
    EXPECT_EQ(le16(bytes, 34), 16);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(bytes.size(), 44u + le32(bytes, 40));
    return bytes.substr(44);
}

TEST(RecordingAudioOutput, KeepsEveryPulledFrame) {
    constexpr int32_t kSomeFrames = kRate / 4;
    testsupport::TempDir folder;
    const std::string path = folder.file("out.wav");
    std::unique_ptr<platform::AudioOutput> output = platform::createRecordingAudioOutput(path, kRate);
    EXPECT_EQ(output->hardwareSampleRate(), kRate);
    std::atomic<int32_t> pulled{0};
    ASSERT_TRUE(output->openUnit(&countFrames, &pulled));
    ASSERT_TRUE(output->startUnit());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return pulled >= kSomeFrames; }));
    output->stopUnit();
    output->closeUnit();

    const std::string frames = recordedFrames(path);
    ASSERT_EQ(frames.size(), size_t(pulled.load()) * 4);
    for (uint32_t i = 0; i < frames.size() / 4; ++i) {
        ASSERT_EQ(static_cast<int16_t>(le16(frames, 4 * i)), static_cast<int16_t>(i)) << i;
        ASSERT_EQ(static_cast<int16_t>(le16(frames, 4 * i + 2)),
                  static_cast<int16_t>(-static_cast<int16_t>(i)));
    }
}

// On the wall clock: the unit pulls at the rate's pace, no faster, for as long as it runs.
TEST(RecordingAudioOutput, PullsAtTheRatesPaceForAsLongAsTheUnitRan) {
    testsupport::TempDir folder;
    const std::string path = folder.file("out.wav");
    std::unique_ptr<platform::AudioOutput> output = platform::createRecordingAudioOutput(path, kRate);
    std::atomic<int32_t> pulled{0};
    ASSERT_TRUE(output->openUnit(&countFrames, &pulled));
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(output->startUnit());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    output->stopUnit();
    const double ran = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    output->closeUnit();
    const size_t frames = recordedFrames(path).size() / 4;
    EXPECT_GE(frames, 0.4 * kRate);
    EXPECT_LE(frames, ran * kRate + 1);
}

TEST(RecordingAudioOutput, AFileThatCannotBeWrittenLeavesNoUnit) {
    testsupport::TempDir folder;
    std::unique_ptr<platform::AudioOutput> output =
        platform::createRecordingAudioOutput(folder.file("missing/out.wav"), kRate);
    std::atomic<int32_t> pulled{0};
    EXPECT_FALSE(output->openUnit(&countFrames, &pulled));
    EXPECT_FALSE(output->startUnit());
}

} // namespace
