/*
 * Checks that the pooled allocator is in real use, once from inside the test process and once from
 * outside. The first test runs the whole application for sixty frames through the platform's entry
 * point, then asks the heap which pool holds each of several long-lived objects. The second starts
 * the built program as a child process and parses the pool table from the end of its standard
 * output. Each is skipped in a build without pools and makes its own application environment
 * before anything is launched.
 */
#include "core/app/NewApp.h"
#include "core/audio/GameAudio.h"
#include "core/game/Game.h"
#include "core/memory/UnitHeap.h"
#include "engine/ui/MenuManager.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/scene/SceneManager.h"
#include "platform/app/ApplicationMain.h"
#include "platform/app/LaunchOptions.h"
#include "platform/apple/GameDelegate.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>

namespace {

constexpr int kFrames = 60;

int assignedBlocks() {
    int total = 0;
    for (int i = 0; i < UnitHeap::PoolCount(); ++i)
        total += UnitHeap::GetPoolStats(i).assigned;
    return total;
}

// The game's own start-up (its factory, the shell and the loading frames), headless.
TEST(GameHeapTest, StartUpAndSixtyFramesPutTheGamesAndTheEnginesObjectsInThePools) {
    if (!UnitHeap::PoolsEnabled()) GTEST_SKIP() << "built without the pools";
    testsupport::AppEnvironment environment;
    // The options are copied, changed in one field and put back, so the other settings stay as
    // they were.
    platform::LaunchOptions options = platform::launchOptions();
    options.frameLimit = kFrames;
    platform::setLaunchOptions(options);
    GameDelegate delegate(&NewApp, {"game"});
    ::testing::internal::CaptureStdout();
    const int status = platform::applicationMain(delegate);
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0);
    // The cast is unchecked and relies on NewApp making a Game.
    auto* game = static_cast<Game*>(GameDelegate::drivenApplication());
    ASSERT_NE(game, nullptr);

    // The same number as the block sizes listed in the next test; a pool added or removed changes
    // both.
    EXPECT_EQ(UnitHeap::PoolCount(), 12);
    EXPECT_GT(assignedBlocks(), 0);
    // The game's objects.
    ASSERT_NE(game->GetMenuManager(), nullptr);
    // PoolHolding answers with the index of a pool, so 0 is a hit and only a negative result means
    // that no pool holds the object.
    EXPECT_GE(UnitHeap::PoolHolding(game->GetMenuManager()), 0);
    ASSERT_NE(game->GetGameAudio(), nullptr);
    EXPECT_GE(UnitHeap::PoolHolding(game->GetGameAudio()), 0);
    ASSERT_NE(game->GetLocalizationService(), nullptr);
    EXPECT_GE(UnitHeap::PoolHolding(game->GetLocalizationService()), 0);
    // The engine's.
    ASSERT_NE(game->GetSceneManager(), nullptr);
    EXPECT_GE(UnitHeap::PoolHolding(game->GetSceneManager()), 0);
    EXPECT_GE(UnitHeap::PoolHolding(game->GetSceneManager()->getRootSceneNode()), 0);
    ASSERT_NE(game->GetDeviceWrapper().GetFileSystem(), nullptr);
    EXPECT_GE(UnitHeap::PoolHolding(game->GetDeviceWrapper().GetFileSystem()), 0);
    // The game outlives applicationMain, which is what lets the checks above look at its objects.
    // It is destroyed only after the last of them.
    game->destroy();
}

// The statistics the game prints when it ends: the headings, then one line per pool.
TEST(GameHeapTest, TheProgramListsItsPoolsWhenItEnds) {
    if (!UnitHeap::PoolsEnabled()) GTEST_SKIP() << "built without the pools";
    testsupport::AppEnvironment environment; // a bundle of the test's own
    // The single quotes keep a bundle path with spaces in one argument, and the child's error
    // output is thrown away.
    const std::string command = std::string(GAME_PROGRAM) + " --headless --frames " +
                                std::to_string(kFrames) + " --data '" + environment.bundlePath() +
                                "' 2>/dev/null";
    FILE* program = popen(command.c_str(), "r");
    ASSERT_NE(program, nullptr);
    std::string printed;
    char chunk[4096];
    // Reads until the pipe ends. Closing it earlier could break the child's later writes and spoil
    // its exit status.
    for (size_t n; (n = std::fread(chunk, 1, sizeof(chunk), program)) > 0;)
        printed.append(chunk, n);
    ASSERT_EQ(pclose(program), 0);

    // Searches from the back, as the table is printed last.
    const size_t stats =
        printed.rfind("Memory stats:\nUnit heaps\nSize      num (size)   assigned  high-mark address\n");
    ASSERT_NE(stats, std::string::npos) << printed;
    std::istringstream lines(printed.substr(stats));
    std::string line;
    // Skips the three heading lines, so the next line read is that of the first pool.
    for (int i = 0; i < 3; ++i)
        std::getline(lines, line);
    // Captures the size, the number of blocks, the assigned count and the high mark. A line such
    // as "16, tab, 512 (  8.000), tab, 3, tab, 40, tab, 0x1f00" gives 16, 512, 3 and 40. The
    // address differs between runs, so only its form is matched.
    const std::regex poolLine(R"((\d+)\t(\d+) \( *\d+\.\d{3}\)\t(\d+)\t(\d+)\t0x[0-9a-f]+)");
    const int sizes[] = {16, 32, 48, 64, 96, 128, 144, 224, 256, 336, 1128, 2048};
    int highMarks = 0;
    for (int size : sizes) {
        ASSERT_TRUE(std::getline(lines, line));
        std::smatch fields;
        ASSERT_TRUE(std::regex_match(line, fields, poolLine)) << line;
        EXPECT_EQ(std::stoi(fields[1]), size);
        // Summed because a single pool may have gone unused; the test asks only that some pool
        // served a block.
        highMarks += std::stoi(fields[4]);
    }
    EXPECT_GT(highMarks, 0);
    // An empty line must follow the twelfth pool, so a thirteenth would fail here.
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "");
}

} // namespace
