// The shipped game loads the home island one step a frame during its start-up: the start-up's
// "Initializing game mode" step runs once for each of the island's world steps (20, or 22 with the
// static batch of the sample constants), and once more to see that the island is loaded.
#include "GameRunFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using programtest::GameRunTest;

struct LoadingCase {
    std::vector<std::string> options;
    int worldSteps;
    int batchLines; // each of "GameMode::StaticBatchingInit" and "GameMode::UpdateBatch"
};

TEST_F(GameRunTest, TheIslandsWorldStepsRunOneAFrameInsideTheStartupStep) {
    const LoadingCase cases[] = {{{}, 22, 1}, {{"-noStaticBatching"}, 20, 0}};
    for (const LoadingCase& c : cases) {
        const programtest::GameRun run = RunGame({}, programtest::kFrames, c.options);
        ASSERT_EQ(0, run.status) << run.log;
        int initializing = 0;
        int batchInits = 0;
        int batchUpdates = 0;
        int initializingAtBatchInit = -1;
        int initializingAtBatchUpdate = -1;
        std::istringstream printed(run.output);
        for (std::string line; std::getline(printed, line);) {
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
        EXPECT_EQ(c.worldSteps + 1, initializing) << run.output;
        EXPECT_EQ(c.batchLines, batchInits);
        EXPECT_EQ(c.batchLines, batchUpdates);
        if (c.batchLines == 0) continue;
        EXPECT_EQ(1, initializingAtBatchInit) << "the batch starts with the first step";
        EXPECT_EQ(c.worldSteps - 3, initializingAtBatchUpdate) << "three steps follow the rebuild";
    }
}

} // namespace
