// The recording output pulls in real time and keeps every frame it pulled in a 16-bit stereo WAV file.
#include "platform/audio/AudioOutput.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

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

// Every frame holds its own number in the left sample and its negation in the right one.
void countFrames(void* reference, int16_t* frames, int32_t count) {
    auto* next = static_cast<int16_t*>(reference);
    for (int32_t i = 0; i < count; ++i) {
        frames[2 * i] = *next;
        frames[2 * i + 1] = static_cast<int16_t>(-*next);
        ++*next;
    }
}

TEST(RecordingAudioOutput, KeepsEveryPulledFrameForAsLongAsTheUnitRan) {
    testsupport::TempDir folder;
    const std::string path = folder.file("out.wav");
    std::unique_ptr<platform::AudioOutput> output = platform::createRecordingAudioOutput(path, kRate);
    EXPECT_EQ(output->hardwareSampleRate(), kRate);
    int16_t next = 0;
    ASSERT_TRUE(output->openUnit(&countFrames, &next));
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(output->startUnit());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    output->stopUnit();
    const double ran = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    output->closeUnit();

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(bytes.size(), 44u);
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
    const uint32_t frames = le32(bytes, 40) / 4;
    ASSERT_EQ(bytes.size(), 44u + frames * 4);
    EXPECT_EQ(frames, static_cast<uint32_t>(next));
    EXPECT_GE(frames, 0.4 * kRate);
    EXPECT_LE(frames, ran * kRate + 1);
    for (uint32_t i = 0; i < frames; ++i) {
        ASSERT_EQ(static_cast<int16_t>(le16(bytes, 44 + 4 * i)), static_cast<int16_t>(i)) << i;
        ASSERT_EQ(static_cast<int16_t>(le16(bytes, 46 + 4 * i)),
                  static_cast<int16_t>(-static_cast<int16_t>(i)));
    }
}

TEST(RecordingAudioOutput, AFileThatCannotBeWrittenLeavesNoUnit) {
    testsupport::TempDir folder;
    std::unique_ptr<platform::AudioOutput> output =
        platform::createRecordingAudioOutput(folder.file("missing/out.wav"), kRate);
    int16_t next = 0;
    EXPECT_FALSE(output->openUnit(&countFrames, &next));
    EXPECT_FALSE(output->startUnit());
}

} // namespace
