// The SDL unit, on SDL's disk driver: what the render callback gives reaches the driver's file as
// 16-bit stereo.
#include "platform/audio/AudioOutput.h"
#include "support/TempDir.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

constexpr int16_t kLeft = 1234;
constexpr int16_t kRight = -4321;

// The reference is the test's frame counter.
void fillConstant(void* reference, int16_t* frames, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        frames[2 * i] = kLeft;
        frames[2 * i + 1] = kRight;
    }
    *static_cast<std::atomic<int32_t>*>(reference) += count;
}

// The reference is the test's frame counter.
void countPulledFrames(void* reference, int16_t*, int32_t count) {
    *static_cast<std::atomic<int32_t>*>(reference) += count;
}

// Sets an environment entry for the scope.
class Setting {
public:
    Setting(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
    ~Setting() { unsetenv(name_); }

private:
    const char* name_;
};

TEST(SdlAudioOutput, RendersThroughSdlsAudioThread) {
    testsupport::TempDir folder;
    const std::string path = folder.file("sdl.raw");
    Setting driver("SDL_AUDIODRIVER", "disk");
    Setting file("SDL_DISKAUDIOFILE", path);
    std::unique_ptr<platform::AudioOutput> output = platform::createSdlAudioOutput();
    EXPECT_EQ(output->hardwareSampleRate(), 44100.0);
    std::atomic<int32_t> filled{0}; // outlives the unit, whose thread counts into it
    ASSERT_TRUE(output->openUnit(&fillConstant, &filled));
    ASSERT_TRUE(output->startUnit());
    // A buffer more than the check below asks for: the driver writes each one it is given.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return filled >= 2048; }));
    output->stopUnit();
    output->closeUnit();

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size() % 4, 0u);
    // SDL plays silence while the device is paused, before the start and after the stop; in between
    // every frame is the callback's.
    size_t rendered = 0;
    bool ended = false;
    for (size_t at = 0; at < bytes.size(); at += 4) {
        const auto left =
            static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
        const auto right = static_cast<int16_t>(static_cast<uint8_t>(bytes[at + 2]) |
                                                static_cast<uint8_t>(bytes[at + 3]) << 8);
        if (left == 0 && right == 0) {
            ended = rendered > 0;
            continue;
        }
        ASSERT_FALSE(ended) << "a gap before frame " << at / 4;
        ASSERT_EQ(left, kLeft) << "frame " << at / 4;
        ASSERT_EQ(right, kRight) << "frame " << at / 4;
        ++rendered;
    }
    EXPECT_GE(rendered, 1024u) << "not even one buffer was rendered";
}

// On a machine without a sound card one line says so, once: neither the sound library's own block nor a
// second line comes when the audio engine tries again. The unit opens all the same and pulls at a card's
// pace into nothing, as headless (timed on the wall clock).
TEST(SdlAudioOutput, WithoutACardOneLineSaysSoOnceAndTheUnitPlaysToNothing) {
    Setting driver("SDL_AUDIODRIVER", "alsa");
    std::atomic<int32_t> pulled{0}; // outlives the unit, whose thread counts into it
    std::unique_ptr<platform::AudioOutput> output = platform::createSdlAudioOutput();
    testing::internal::CaptureStderr();
    const bool first = output->openUnit(&countPulledFrames, &pulled);
    const bool second = output->openUnit(&countPulledFrames, &pulled);
    const std::string said = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    for (size_t at = said.find("No audio output"); at != std::string::npos;
         at = said.find("No audio output", at + 1))
        ++lines;
    if (lines == 0) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(lines, 1u) << said;
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
    EXPECT_TRUE(first);
    ASSERT_TRUE(second);
    ASSERT_TRUE(output->startUnit());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    output->stopUnit();
    output->closeUnit();
    // 200 ms at 44,100 frames a second, give or take a buffer and a slow start.
    EXPECT_GE(pulled.load(), 4096);
    EXPECT_LE(pulled.load(), 44100);
}

} // namespace
