// A run without a window draws its frames at the pace it is given, however fast the machine draws.
#include "GameRunFixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using programtest::GameRun;
using programtest::GameRunTest;

TEST_F(GameRunTest, AtFiveFramesASecondThirtyFramesTakeSixSeconds) {
    constexpr char kPacedFrames[] = "30";
    constexpr double kLeastSeconds = 5.7; // the first frame is drawn at once
    const auto start = std::chrono::steady_clock::now();
    const GameRun run = RunGame({}, kPacedFrames, {"--refresh-rate", "5"});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_GE(seconds, kLeastSeconds);
}

} // namespace
