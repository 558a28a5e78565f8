// The game program prints the statistics of its pooled allocator when it ends: after its start-up
// and the loading frames, the pools hold the game's and the engine's objects.
#include "GameRunFixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace {

using programtest::GameRun;
using programtest::GameRunTest;

TEST_F(GameRunTest, TheExitListsEveryPoolOfTheHeap) {
    const GameRun run = RunGame();
    ASSERT_EQ(run.status, 0) << run.log;
#ifndef POOLED_ALLOCATOR
    // A sanitizer build has no pools, and says so instead.
    EXPECT_NE(run.output.find("Memory stats:\nUnit heaps off: every block comes from the system allocator\n"),
              std::string::npos)
        << run.output;
    return;
#endif
    const std::string headings =
        "Memory stats:\nUnit heaps\nSize      num (size)   assigned  high-mark address\n";
    const size_t stats = run.output.rfind(headings);
    ASSERT_NE(stats, std::string::npos) << run.output;
    std::istringstream lines(run.output.substr(stats + headings.size()));
    const std::regex poolLine(R"((\d+)\t(\d+) \( *\d+\.\d{3}\)\t(\d+)\t(\d+)\t0x[0-9a-f]+)");
    const int sizes[] = {16, 32, 48, 64, 96, 128, 144, 224, 256, 336, 1128, 2048};
    int highMarks = 0;
    std::string line;
    for (int size : sizes) {
        ASSERT_TRUE(std::getline(lines, line));
        std::smatch fields;
        ASSERT_TRUE(std::regex_match(line, fields, poolLine)) << line;
        EXPECT_EQ(std::stoi(fields[1]), size);
        highMarks += std::stoi(fields[4]);
    }
    EXPECT_GT(highMarks, 0) << "nothing of the run came from the pools";
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "");
}

} // namespace
