// The shipped game loads the home island one step a frame during its start-up: the start-up's
// "Initializing game mode" step runs once for each of the island's world steps (with the static
// batch of the sample constants, 22), and once more to see that the island is loaded.
#include "GameRunFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using programtest::GameRunTest;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

constexpr int kWorldStepsWithBatching = 22;

TEST_F(GameRunTest, TheIslandsWorldStepsRunOneAFrameInsideTheStartupStep) {
    const programtest::GameRun run = RunGame();
    ASSERT_EQ(0, run.status) << run.log;
    const std::vector<std::string> printed = lines(run.output);
    int initializing = 0;
    int batchInits = 0;
    int batchUpdates = 0;
    int initializingAtBatchInit = -1;
    int initializingAtBatchUpdate = -1;
    for (const std::string& line : printed) {
        if (line.find("Initializing game mode") != std::string::npos) ++initializing;
        if (line == "GameMode::StaticBatchingInit") {
            ++batchInits;
            initializingAtBatchInit = initializing;
        }
        if (line == "GameMode::UpdateBatch") {
            ++batchUpdates;
            initializingAtBatchUpdate = initializing;
        }
    }
    EXPECT_EQ(kWorldStepsWithBatching + 1, initializing) << run.output;
    EXPECT_EQ(1, batchInits);
    EXPECT_EQ(1, batchUpdates);
    EXPECT_EQ(1, initializingAtBatchInit) << "the batch starts with the first step";
    EXPECT_EQ(kWorldStepsWithBatching - 3, initializingAtBatchUpdate) << "three steps follow the rebuild";
}

} // namespace
