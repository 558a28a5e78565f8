// With --audio-out the game's sound goes to a WAV file, pulled in real time for as long as the
// engine's output runs: 16-bit stereo at 44100 Hz.
#include "GameRunFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using programtest::GameRun;
using programtest::GameRunTest;
using Clock = std::chrono::steady_clock;

// Six seconds of sound at the real-time pace.
constexpr char kRunFrames[] = "60";
constexpr size_t kHeaderBytes = 44;
constexpr double kToleranceSeconds = 0.3;

uint32_t le32(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
           static_cast<uint8_t>(bytes[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

uint16_t le16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

TEST_F(GameRunTest, TheSoundIsRecordedForAsLongAsTheOutputRuns) {
    const std::string path = home_.file("sound.wav");
    // The file appears when the output opens and grows with every buffer pulled until it closes.
    std::atomic<bool> done{false};
    Clock::time_point opened{};
    Clock::time_point lastGrowth{};
    std::thread watcher([&]() {
        std::error_code error;
        uintmax_t size = 0;
        while (!done.load()) {
            const uintmax_t now = std::filesystem::file_size(path, error);
            if (!error) {
                if (opened == Clock::time_point{}) opened = Clock::now();
                if (now != size) lastGrowth = Clock::now();
                size = now;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const std::vector<std::string> options = programtest::recordedAtRealTime(path);
    const GameRun run = RunGame({}, kRunFrames, options);
    done.store(true);
    watcher.join();
    ASSERT_EQ(run.status, 0) << run.log;
    ASSERT_NE(opened, Clock::time_point{}) << "no recording was begun";
    const double ran = std::chrono::duration<double>(lastGrowth - opened).count();

    const std::string bytes = programtest::readFile(path);
    ASSERT_GE(bytes.size(), kHeaderBytes);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le16(bytes, 20), 1); // PCM
    EXPECT_EQ(le16(bytes, 22), 2); // stereo
    EXPECT_EQ(le32(bytes, 24), 44100u);
    EXPECT_EQ(le16(bytes, 34), 16);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    const uint32_t dataBytes = le32(bytes, 40);
    ASSERT_EQ(bytes.size(), kHeaderBytes + dataBytes);
    const double seconds = dataBytes / 4.0 / 44100.0;
    EXPECT_NEAR(seconds, ran, kToleranceSeconds);
    EXPECT_GT(seconds, 1.0);
}

} // namespace
