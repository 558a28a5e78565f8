// Runs of the game program as a new player: the save's stream 1 holds the lottery's block, the time of
// the last free pick and the free-pick flag, between the campaign's index and the usage timers; the
// lottery is played by taps, from the island's bell to the bag.
#include "GameRunFixture.h"
#include "MovieScreen.h"
#include "SaveBlocks.h"
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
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
// The bell's widget floats over the top of its box: its colour is looked for below the box's centre.
constexpr int kBellFaceBelowCentre = 10;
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
constexpr char kChestPrompt[] = "menus_Prompt.chest_prompt";
constexpr char kStoryButton[] = "bottomBar.btn_story";
constexpr char kQuitMapButton[] = "bottomBar.btn_quitMap";
constexpr char kMapReady[] = "campaign:\tmap ready";
constexpr char kMapSettles[] = "wait 150";
constexpr char kGoalReward[] = "DialogRewards.btn_collect";
constexpr char kMissionCard[] = "menu_combatSummary";
constexpr char kCardClose[] = "menu_combatSummary.btn_close";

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

// A clip of the lottery or the map as it was drawn: where, and in the colour of its face in the sample
// movies' sources.
struct DrawnClip {
    std::string what;
    ClipBounds bounds;
    Colour colour;
};

// The pixels of the clip's area in its colour.
int CountInColour(const testsupport::PngPixels& screen, const DrawnClip& clip) {
    int count = 0;
    for (int y = std::max(clip.bounds.top, 0); y < std::min(clip.bounds.bottom, int(screen.height)); ++y)
        for (int x = std::max(clip.bounds.left, 0); x < std::min(clip.bounds.right, int(screen.width)); ++x)
            if (near(colourAt(screen, x, y), clip.colour)) ++count;
    return count;
}

int AreaOf(const DrawnClip& clip) {
    return (clip.bounds.right - clip.bounds.left) * (clip.bounds.bottom - clip.bounds.top);
}

class LotteryScreenTest : public LotteryRunTest {
protected:
    // The clip, once shown, is recorded with its colour, which covers a good part of its area now.
    void Record(GameSession& game, const std::string& movie, const std::string& path, const Colour& colour) {
        DrawnClip clip{movie + " " + path, game.AwaitShown(movie, path), colour};
        ASSERT_TRUE(clip.bounds.shown) << clip.what << game.output();
        testsupport::PngPixels screen;
        ASSERT_TRUE(Screenshot(game, screen));
        EXPECT_GT(CountInColour(screen, clip), AreaOf(clip) / kShownShare) << clip.what << " is drawn";
        drawn_.push_back(clip);
    }

    // Back home, the picture shows none of the recorded clips: in each one's area its colour covers no
    // more than it did on the island before.
    void ExpectNoneOver(GameSession& game, const testsupport::PngPixels& before, const char* after) {
        ASSERT_TRUE(game.AwaitShown("hud", kBagButton).shown) << "home on the island";
        ASSERT_TRUE(game.Command("wait 10"));
        testsupport::PngPixels home;
        ASSERT_TRUE(Screenshot(game, home));
        for (const DrawnClip& clip : drawn_)
            EXPECT_LE(CountInColour(home, clip), CountInColour(before, clip) + AreaOf(clip) / kSlackShare)
                << clip.what << " is still drawn " << after;
    }

    // A clip covers more than a fourth of its area with its face; the island may show a fiftieth of an
    // area in a clip's colour that it did not show before (the boat sails, the bell's widget pulses).
    static constexpr int kShownShare = 4;
    static constexpr int kSlackShare = 50;
    std::vector<DrawnClip> drawn_;
};

// The lottery's prompt, card and quit button and the map's card and quit button are gone from the island
// the player comes back to, after the lottery and again after the map.
TEST_F(LotteryScreenTest, LeavingTheLotteryAndTheMapLeavesNoneOfTheirClipsOverTheIsland) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    GameSession game;
    ASSERT_TRUE(OpenIsland(game)) << game.output();
    testsupport::PngPixels island;
    ASSERT_TRUE(Screenshot(game, island));
    const ScreenPoint onIsland = BellOnScreen(game);
    ASSERT_TRUE(game.Tap(onIsland.x, onIsland.y));
    ASSERT_TRUE(game.Await(kVisitBegins)) << game.output();
    ASSERT_TRUE(game.Command(kLotterySettles));
    const ScreenPoint inLottery = BellOnScreen(game);
    ASSERT_TRUE(game.Tap(inLottery.x, inLottery.y));
    Record(game, "menus", kChestPrompt, sourceColour("lottery.inc", 1200));
    ASSERT_TRUE(game.TapClip("menus", kFreeChest));
    Record(game, "hud", kGiftCard, sourceColour("hud.txt", 1470));
    ASSERT_TRUE(game.TapClip("hud", std::string(kGiftCard) + ".btn_ok"));
    Record(game, "hud", kQuitButton, sourceColour("hud.txt", 52));
    ASSERT_TRUE(game.TapClip("hud", kQuitButton));
    ExpectNoneOver(game, island, "after the lottery");
    if (HasFatalFailure()) return;

    ASSERT_TRUE(game.TapClip("hud", kStoryButton) && game.Await(kMapReady)) << game.output();
    ASSERT_TRUE(game.AwaitShown("hud", kGoalReward).shown && game.TapClip("hud", kGoalReward));
    ASSERT_TRUE(game.Command(kMapSettles));
    Record(game, "hud", kQuitMapButton, sourceColour("hud.txt", 102));
    ASSERT_TRUE(game.Tap(kHeldWidth / 2, kHeldHeight / 2));
    Record(game, "menus", kMissionCard, sourceColour("combat.inc", 1000));
    ASSERT_TRUE(game.TapClip("menus", kCardClose));
    ASSERT_TRUE(game.TapClip("hud", kQuitMapButton));
    ExpectNoneOver(game, island, "after the map");
    ASSERT_EQ(game.Quit(), 0) << game.output();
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
    EXPECT_TRUE(MostlyLit(screen, onIsland.x, onIsland.y + kBellFaceBelowCentre, kBellGold))
        << onIsland.x << " " << onIsland.y;
    ASSERT_EQ(game.output().find(kVisitBegins), std::string::npos);
    ASSERT_TRUE(game.Tap(onIsland.x, onIsland.y));
    ASSERT_TRUE(game.Await(kVisitBegins)) << game.output();
    ASSERT_TRUE(game.Command(kLotterySettles));

    ASSERT_TRUE(Screenshot(game, screen));
    const ScreenPoint inLottery = BellOnScreen(game);
    EXPECT_TRUE(MostlyLit(screen, inLottery.x, inLottery.y + kBellFaceBelowCentre, kBellGold))
        << inLottery.x << " " << inLottery.y;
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
