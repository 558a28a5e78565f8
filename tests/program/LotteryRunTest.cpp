// Two runs of the game program as a new player: the save's stream 1 holds the lottery's block, the
// time of the last free pick and the free-pick flag, between the campaign's index and the usage
// timers.
#include "GameRunFixture.h"
#include "SaveBlocks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace programtest;

constexpr char kSave[] = "island.sav";
constexpr uint32_t kIslandStream = 1;

class LotteryRunTest : public GameRunTest {};

// A new player has the free pick at once, no free pick taken yet; the next run keeps both.
TEST_F(LotteryRunTest, ANewPlayerHasTheFreePickAndTheNextRunKeepsIt) {
    const GameRun first = RunGame();
    ASSERT_EQ(0, first.status) << first.log;
    const IslandRecords saved =
        islandRecordsOf(block(readFile(Documents(kSave)), kIslandStream, DeviceKey()));
    ASSERT_TRUE(saved.read) << "stream 1 lays out as pack list, time, tiles, campaign, lottery, timers, mail";
    EXPECT_TRUE(saved.freePick);
    EXPECT_EQ(0, saved.lastFreePick);

    const GameRun second = RunGame();
    ASSERT_EQ(0, second.status) << second.log;
    const IslandRecords kept = islandRecordsOf(block(readFile(Documents(kSave)), kIslandStream, DeviceKey()));
    ASSERT_TRUE(kept.read);
    EXPECT_TRUE(kept.freePick);
    EXPECT_EQ(0, kept.lastFreePick);
}

} // namespace
