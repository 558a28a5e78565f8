// The null output pulls on a thread of its own; destroying it while it runs must wait for that thread.
#include "platform/audio/AudioOutput.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

struct HeldFirstPull {
    std::atomic<bool> pulling{false};
    std::atomic<bool> destroying{false};
    std::atomic<int> pulls{0};
};

// The first pull lasts until the owner has begun to destroy the output.
void pullUntilDestroying(void* reference, int16_t*, int32_t) {
    auto* state = static_cast<HeldFirstPull*>(reference);
    if (state->pulls.fetch_add(1) == 0) {
        state->pulling = true;
        testsupport::WaitUntil([state] { return state->destroying.load(); });
    }
}

TEST(NullAudioOutput, DestroyedWhilePullingWaitsForThePullToEnd) {
    HeldFirstPull state;
    std::unique_ptr<platform::AudioOutput> output = platform::createNullAudioOutput();
    ASSERT_TRUE(output->openUnit(&pullUntilDestroying, &state));
    ASSERT_TRUE(output->startUnit());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return state.pulling.load(); })) << "the output never pulled";
    state.destroying = true;
    // With the pulling thread left running past the derived destructor, its pull ends in a call of a
    // pure virtual function and the program aborts.
    output.reset();
    EXPECT_GE(state.pulls.load(), 1);
}

} // namespace
