// The null output pulls on a thread of its own; destroying it while it runs must wait for that thread.
#include "platform/audio/AudioOutput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

struct SlowFirstPull {
    std::atomic<bool> pulling{false};
    std::atomic<int> pulls{0};
};

// The first pull lasts long enough for the owner to start destroying the output meanwhile.
void pullSlowlyOnce(void* reference, int16_t*, int32_t) {
    auto* state = static_cast<SlowFirstPull*>(reference);
    if (state->pulls.fetch_add(1) == 0) {
        state->pulling = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

TEST(NullAudioOutput, DestroyedWhilePullingWaitsForThePullToEnd) {
    SlowFirstPull state;
    std::unique_ptr<platform::AudioOutput> output = platform::createNullAudioOutput();
    ASSERT_TRUE(output->openUnit(&pullSlowlyOnce, &state));
    ASSERT_TRUE(output->startUnit());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!state.pulling && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(state.pulling) << "the output never pulled";
    // With the pulling thread left running past the derived destructor, its pull ends in a call of a
    // pure virtual function and the program aborts.
    output.reset();
    EXPECT_GE(state.pulls.load(), 1);
}

} // namespace
