// Runs of the game program as a new player: the save's stream 1 holds the lottery's block, the time of
// the last free pick and the free-pick flag, between the campaign's index and the usage timers; a tap
// on the island's bell opens the lottery.
#include "GameRunFixture.h"
#include "SaveBlocks.h"
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr uint32_t kIslandStream = 1;

class LotteryRunTest : public GameRunTest {};

// A new player has the free pick at once, no free pick taken yet (the first save is the tutorial's
// skip); the next run keeps both.
TEST_F(LotteryRunTest, ANewPlayerHasTheFreePickAndTheNextRunKeepsIt) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    const IslandRecords saved =
        islandRecordsOf(block(readFile(Documents(programtest::kSaveFile)), kIslandStream, DeviceKey()));
    ASSERT_TRUE(saved.read) << "stream 1 lays out as pack list, time, tiles, campaign, lottery, timers, mail";
    EXPECT_TRUE(saved.freePick);
    EXPECT_EQ(0, saved.lastFreePick);

    const GameRun second = RunGame();
    ASSERT_EQ(0, second.status) << second.log;
    const IslandRecords kept =
        islandRecordsOf(block(readFile(Documents(programtest::kSaveFile)), kIslandStream, DeviceKey()));
    ASSERT_TRUE(kept.read);
    EXPECT_TRUE(kept.freePick);
    EXPECT_EQ(0, kept.lastFreePick);
}

// After this frame a saved island takes taps.
constexpr int kIslandReady = 130;
constexpr int kLotteryOpens = 30;
// Where the sample bell (tools/bdae/models/lottery_bell.dae, golden) stands in the picture of the
// island past the tutorial, as the player holds it.
constexpr int kBellX = 733, kBellY = 133;
constexpr Colour kBellGold = {230, 179, 26};
constexpr char kVisitBegins[] = "lottery:\tvisit begins";

// The bell is drawn where the player taps it, and the tap takes the island into the lottery: its
// script is loaded and begins the visit. Without the tap the lottery stays closed.
TEST_F(LotteryRunTest, ATapOnTheBellOpensTheLottery) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    const std::string frames = std::to_string(kIslandReady + kLotteryOpens);
    const std::string picture = home_.file("island.png");
    const GameRun untouched = RunGame({}, frames.c_str(), {"--screenshot", picture});
    ASSERT_EQ(0, untouched.status) << untouched.log;
    testsupport::PngPixels screen;
    ASSERT_TRUE(testsupport::readPngPixels(picture, screen)) << untouched.log;
    ASSERT_EQ(screen.width, kHeldWidth);
    EXPECT_TRUE(MostlyLit(screen, kBellX, kBellY, kBellGold)) << colourAt(screen, kBellX, kBellY)[0];
    const Colour grass = textureColour(home_.file("bundle/data/3D/world/grass.png"));
    EXPECT_GT(CountLit(screen, grass), 0) << "the island is shown";
    EXPECT_EQ(untouched.output.find(kVisitBegins), std::string::npos) << untouched.log;

    const GameRun tapped = RunGame({}, frames.c_str(),
                                   {"--screenshot", picture, "--tap", std::to_string(kIslandReady),
                                    std::to_string(kBellX), std::to_string(kBellY)});
    ASSERT_EQ(0, tapped.status) << tapped.log;
    EXPECT_NE(tapped.output.find(kVisitBegins), std::string::npos) << tapped.log;
    EXPECT_EQ(tapped.log.find("Cannot load"), std::string::npos) << tapped.log;
    ASSERT_TRUE(testsupport::readPngPixels(picture, screen)) << tapped.log;
    EXPECT_EQ(CountLit(screen, grass), 0) << "the lottery's camera looks at its beach";
}

} // namespace
