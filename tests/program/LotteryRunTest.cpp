// Runs of the game program as a new player: the save's stream 1 holds the lottery's block, the time of
// the last free pick and the free-pick flag, between the campaign's index and the usage timers; the
// lottery is played by taps, from the island's bell to the bag.
#include "GameRunFixture.h"
#include "SaveBlocks.h"
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace lotteryrun {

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

// Where the sample bell (tools/bdae/models/lottery_bell.dae: its "bbox", diffuse 0.9 0.7 0.1) and the
// boat's hull (lottery_boat.dae: diffuse 0.45 0.25 0.1) are drawn.
constexpr Colour kBellGold = {230, 179, 26};
constexpr Colour kHullWood = {115, 64, 26};
constexpr char kBellPoint[] = "Lottery bell on screen at ";
constexpr char kVisitBegins[] = "lottery:\tvisit begins";
// The sample free chest holds only the flowerbed (tools/sampledata/shop.tsv), named so in the bag.
constexpr char kFreeChest[] = "menus_Prompt.chest_prompt.free";
constexpr char kGiftCard[] = "lottery.giftCard";
constexpr char kGiftGiven[] = "lottery:\tgift SHOP_FLOWERBED given";
constexpr char kFlowerbed[] = "Flowerbed";
constexpr char kQuitButton[] = "lottery.btn_quit";
constexpr char kBagButton[] = "containerCare.BottomBar.bottomBar.btn_bag";
constexpr char kFirstBagEntry[] = "menu_Bag.item0.label";
// Frames for the lottery's camera to settle and the boat to arrive.
constexpr char kLotterySettles[] = "wait 40";

struct ScreenPoint {
    int x = -1, y = -1;
};

// The bell's touch box on the screen as the game last logged it after "where"; (-1, -1) without one.
ScreenPoint BellOnScreen(GameSession& game) {
    ScreenPoint point;
    const size_t from = game.output().size();
    if (!game.Command("where")) return point;
    const std::vector<std::string> lines = game.LinesStarting(kBellPoint, from);
    if (lines.empty() ||
        std::sscanf(lines.back().c_str() + sizeof(kBellPoint) - 1, "%d %d", &point.x, &point.y) != 2)
        return ScreenPoint();
    return point;
}

// A player past the tutorial takes the free chest by taps alone: the bell on the island opens the
// lottery, whose camera shows the bell and the boat; a tap on the bell opens the chest prompt, the free
// chest sends the boat, the gift's card names the flowerbed and its button takes it; the quit button
// goes home, and after a restart the bag holds the flowerbed.
TEST_F(LotteryRunTest, TheFreeChestsGiftIsShownOnItsCardAndStaysInTheBag) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    GameSession game;
    ASSERT_TRUE(OpenIsland(game)) << game.output();
    testsupport::PngPixels screen;
    ASSERT_TRUE(Screenshot(game, screen));
    const ScreenPoint onIsland = BellOnScreen(game);
    EXPECT_TRUE(MostlyLit(screen, onIsland.x, onIsland.y, kBellGold)) << onIsland.x << " " << onIsland.y;
    ASSERT_EQ(game.output().find(kVisitBegins), std::string::npos);
    ASSERT_TRUE(game.Tap(onIsland.x, onIsland.y));
    ASSERT_TRUE(game.Await(kVisitBegins)) << game.output();
    ASSERT_TRUE(game.Command(kLotterySettles));

    ASSERT_TRUE(Screenshot(game, screen));
    const ScreenPoint inLottery = BellOnScreen(game);
    EXPECT_TRUE(MostlyLit(screen, inLottery.x, inLottery.y, kBellGold)) << inLottery.x << " " << inLottery.y;
    EXPECT_GT(CountLit(screen, kHullWood), 0) << "the boat waits by the bell";
    ASSERT_TRUE(game.Tap(inLottery.x, inLottery.y));
    ASSERT_TRUE(game.AwaitShown("menus", kFreeChest).shown)
        << "the finger lifted from the bell picked no chest";
    ASSERT_TRUE(game.TapClip("menus", kFreeChest));
    ASSERT_TRUE(game.AwaitShown("hud", std::string(kGiftCard) + ".btn_ok").shown) << game.output();
    EXPECT_EQ(game.Text("hud", std::string(kGiftCard) + ".tf_name"), kFlowerbed);
    ASSERT_TRUE(game.TapClip("hud", std::string(kGiftCard) + ".btn_ok"));
    ASSERT_TRUE(game.Await(kGiftGiven)) << game.output();
    EXPECT_FALSE(game.Bounds("hud", kGiftCard).shown);
    ASSERT_TRUE(game.TapClip("hud", kQuitButton));
    ASSERT_TRUE(game.AwaitShown("hud", kBagButton).shown) << "home on the island";
    ASSERT_EQ(game.Quit(), 0) << game.output();

    GameSession again;
    ASSERT_TRUE(OpenIsland(again)) << again.output();
    ASSERT_TRUE(again.TapClip("hud", kBagButton));
    EXPECT_TRUE(again.AwaitText("menus", kFirstBagEntry, kFlowerbed)) << again.output();
    ASSERT_EQ(again.Quit(), 0) << again.output();
}

} // namespace lotteryrun
