// Two runs of the game program as a new player: the save's stream 1 holds the lottery's block, the
// time of the last free pick and the free-pick flag, between the campaign's index and the usage
// timers.
#include "GameRunFixture.h"
#include "SaveBlocks.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

using namespace programtest;

constexpr char kSave[] = "island.sav";
constexpr uint32_t kIslandStream = 1;

class LotteryRunTest : public GameRunTest {};

// A new player's first free pick comes one interval (sample constant 424) after the start: the block
// holds the start as the last free pick, the flag clear.
TEST_F(LotteryRunTest, ANewPlayersFreePickIsCountedFromTheStartAndTheNextRunKeepsIt) {
    const time_t before = std::time(nullptr);
    const GameRun first = RunGame();
    const time_t after = std::time(nullptr);
    ASSERT_EQ(0, first.status) << first.log;
    const IslandRecords saved =
        islandRecordsOf(block(readFile(Documents(kSave)), kIslandStream, DeviceKey()));
    ASSERT_TRUE(saved.read) << "stream 1 lays out as pack list, time, tiles, campaign, lottery, timers, mail";
    EXPECT_FALSE(saved.freePick);
    EXPECT_GE(saved.lastFreePick, before);
    EXPECT_LE(saved.lastFreePick, after);

    const GameRun second = RunGame();
    ASSERT_EQ(0, second.status) << second.log;
    const IslandRecords kept = islandRecordsOf(block(readFile(Documents(kSave)), kIslandStream, DeviceKey()));
    ASSERT_TRUE(kept.read);
    EXPECT_EQ(saved.lastFreePick, kept.lastFreePick) << "the second run loads the countdown, not a new one";
    EXPECT_FALSE(kept.freePick);
}

} // namespace
