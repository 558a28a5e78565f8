// Runs of the game program as a new player: the save's stream 1 holds the lottery's block, the time of
// the last free pick and the free-pick flag, between the campaign's index and the usage timers; the
// lottery is played by taps, from the island's bell to the bag, its free chest and a paid one.
#include "GameRunFixture.h"
#include "LotteryWay.h"
#include "MovieScreen.h"
#include "SaveBlocks.h"
#include "ScreenColours.h"
#include "SeverityFile.h"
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
// The bell's widget floats over the top of its box: its colour is looked for below the box's centre.
constexpr int kBellFaceBelowCentre = 10;
// The sample free chest holds only the flowerbed (tools/sampledata/shop.tsv), named so in the bag.
constexpr char kFreeChest[] = "menus_Prompt.chest_prompt.free";
constexpr char kGiftCard[] = "lottery.giftCard";
constexpr char kGiftGiven[] = "lottery:\tgift SHOP_FLOWERBED given";
constexpr char kFlowerbed[] = "Flowerbed";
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

// The sample lottery's prizes (tools/sampledata/shop.tsv), as their cards name them (texts/EN.txt), with
// their pictures (menus/icons.tsv); the experience card shows the amount it grants instead of going to
// the bag.
struct Prize {
    const char* name;
    const char* icon;
    bool bagged;
};
constexpr Prize kPrizes[] = {
    {"Flowerbed", "FLOWERBED", true}, {"Experience", "LOTTERY_XP_SMALL", false}, {"Hut", "HUT", true}};
constexpr char kGiftName[] = "lottery.giftCard.tf_name";
constexpr char kGiftDetail[] = "lottery.giftCard.tf_detail";
constexpr char kGiftIcon[] = "lottery.giftCard.icon";
constexpr char kGiftButton[] = "lottery.giftCard.btn_ok";
constexpr char kSilverChest[] = "menus_Prompt.chest_prompt.silver";
constexpr char kFreeChestPrice[] = "menus_Prompt.chest_prompt.free.tf_price";
constexpr char kSilverChestPrice[] = "menus_Prompt.chest_prompt.silver.tf_price";
constexpr char kCrystals[] = "containerCare.TopBar.tf_hard";
// The boat's price prompt (the generic prompt of menu_root.txt) and its buttons' labels.
constexpr char kPayPrompt[] = "menu_prompt";
constexpr char kPay[] = "menu_prompt.btn_yes";
constexpr char kDontPay[] = "menu_prompt.btn_no";
constexpr char kPayLabel[] = "Pay";
constexpr char kDontPayLabel[] = "No";
constexpr char kQuitLabel[] = "Quit";
constexpr char kPaidGiftGiven[] = "lottery:\tgift ";
// The bag's page of entries.
constexpr int kBagEntries = 6;
// The free chest waits a day (constants.tsv's FreePickIntervalSeconds) from its draw; the run reads
// it within this many seconds.
constexpr int kFreePickSeconds = 86400;
constexpr int kReadWithinSeconds = 600;
// What a run writes when a script fails or a screen reaches for what the movies lack.
constexpr const char* kFaultMarks[] = {"[Script] Error", "is undefined", "Could not find texture file"};

class LotteryPlayTest : public LotteryRunTest {
protected:
    // A number the HUD shows; -1 when the field shows none.
    static int Number(GameSession& game, const std::string& movie, const std::string& path) {
        const std::string text = game.Text(movie, path);
        return text.empty() || text.find_first_not_of("0123456789") != std::string::npos ? -1
                                                                                         : std::stoi(text);
    }

    // Waits, a few frames at a time, until the top bar shows the crystals.
    static bool AwaitCrystals(GameSession& game, int crystals) {
        constexpr int kTries = 20;
        for (int i = 0; i < kTries; ++i) {
            if (Number(game, "hud", kCrystals) == crystals) return true;
            if (!game.Command("wait 5")) return false;
        }
        return false;
    }

    // The names of the bag's entries once it names its first one; none when it does not.
    static std::vector<std::string> BagEntries(GameSession& game) {
        constexpr int kTries = 40;
        std::vector<std::string> names;
        for (int i = 0; i < kTries; ++i) {
            const std::string first = game.Text("menus", kFirstBagEntry);
            if (!first.empty() && first != "(none)") break;
            if (!game.Command("wait 5")) return names;
        }
        for (int entry = 0; entry < kBagEntries; ++entry)
            names.push_back(game.Text("menus", "menu_Bag.item" + std::to_string(entry) + ".label"));
        return names;
    }

    // The bell in the lottery opens the chest prompt.
    static bool RingTheBell(GameSession& game) {
        const ScreenPoint bell = BellOnScreen(game);
        return game.Tap(bell.x, bell.y) && game.AwaitShown("menus", kFreeChest).shown;
    }

    // The card, once the boat is back, shows one of the prizes with its picture; its button takes it.
    void TakeThePrizeOnTheCard(GameSession& game, const Prize*& prize) {
        ASSERT_TRUE(game.AwaitShown("hud", kGiftButton).shown) << game.output();
        const std::string name = game.Text("hud", kGiftName);
        prize = std::find_if(std::begin(kPrizes), std::end(kPrizes),
                             [&](const Prize& p) { return name == p.name; });
        ASSERT_NE(prize, std::end(kPrizes)) << "the card names a prize: " << name;
        const ClipBounds icon = game.Bounds("hud", kGiftIcon);
        ASSERT_TRUE(icon.shown) << name;
        testsupport::PngPixels screen;
        ASSERT_TRUE(Screenshot(game, screen));
        EXPECT_TRUE(near(colourAt(screen, icon.centreX(), icon.centreY()), iconColour(prize->icon)))
            << "the picture of " << name;
        if (!prize->bagged) {
            int amount = 0;
            EXPECT_EQ(1, std::sscanf(game.Text("hud", kGiftDetail).c_str(), "+%d", &amount)) << name;
            EXPECT_GT(amount, 0) << "the amount of " << name;
        }
        ASSERT_TRUE(game.TapClip("hud", kGiftButton));
        ASSERT_FALSE(game.AwaitHidden("hud", kGiftCard).shown) << name;
        ASSERT_TRUE(game.AwaitShown("hud", kQuitButton).shown) << name;
    }
};

// A player past the tutorial plays the lottery by taps alone: the bell on the island opens the lottery,
// whose camera shows the bell and the boat; a tap on the bell opens the chest prompt, the free chest
// sends the boat, the gift's card shows the flowerbed with its picture and its button takes it; the free
// chest then waits a day, shown as a countdown. The silver chest asks for the boat's price first: "No"
// charges nothing, "Pay" takes the price the chest shows from the balance the top bar shows, and the card
// shows its prize. The labelled quit button goes home, and after a restart the bag holds the flowerbed.
// No line of the runs tells of a failed script or a missing clip, method or picture.
TEST_F(LotteryPlayTest, TheFreeChestAndAPaidChestOnceConfirmedGiveThePrizesTheirCardsShow) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    const std::string severity = home_.file("lottery.severity");
    GameSession game;
    ASSERT_TRUE(OpenIsland(game, {kSeveritySetting + severity})) << game.output();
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
    EXPECT_EQ(kQuitLabel, game.Text("hud", std::string(kQuitButton) + ".label"));
    ASSERT_TRUE(game.Tap(inLottery.x, inLottery.y));
    ASSERT_TRUE(game.AwaitShown("menus", kFreeChest).shown)
        << "the finger lifted from the bell picked no chest";
    ASSERT_TRUE(game.TapClip("menus", kFreeChest));
    const Prize* prize = nullptr;
    TakeThePrizeOnTheCard(game, prize);
    if (HasFatalFailure()) return;
    EXPECT_STREQ(kFlowerbed, prize->name) << "the free chest holds the flowerbed";
    ASSERT_TRUE(game.Await(kGiftGiven)) << game.output();

    ASSERT_TRUE(RingTheBell(game)) << game.output();
    int hours = -1, minutes = -1, seconds = -1;
    const std::string wait = game.Text("menus", kFreeChestPrice);
    ASSERT_EQ(3, std::sscanf(wait.c_str(), "in %d:%d:%d", &hours, &minutes, &seconds)) << wait;
    const int left = (hours * 60 + minutes) * 60 + seconds;
    EXPECT_TRUE(left <= kFreePickSeconds && left > kFreePickSeconds - kReadWithinSeconds) << wait;
    const int crystals = Number(game, "hud", kCrystals);
    const int price = Number(game, "menus", kSilverChestPrice);
    ASSERT_GT(price, 0);
    ASSERT_GE(crystals, price) << "a new player can pay for the silver chest";

    ASSERT_TRUE(game.TapClip("menus", kSilverChest));
    ASSERT_TRUE(game.AwaitShown("menus", kPayPrompt).shown) << "the silver chest asks first";
    EXPECT_EQ(kPayLabel, game.Text("menus", std::string(kPay) + ".label"));
    EXPECT_EQ(kDontPayLabel, game.Text("menus", std::string(kDontPay) + ".label"));
    ASSERT_TRUE(game.TapClip("menus", kDontPay));
    ASSERT_TRUE(game.AwaitShown("hud", kQuitButton).shown) << "back to the bell";
    EXPECT_FALSE(game.Bounds("menus", kPayPrompt).shown);
    EXPECT_EQ(crystals, Number(game, "hud", kCrystals)) << "no is charged nothing";

    ASSERT_TRUE(RingTheBell(game)) << game.output();
    ASSERT_TRUE(game.TapClip("menus", kSilverChest));
    ASSERT_TRUE(game.AwaitShown("menus", kPay).shown);
    EXPECT_EQ(crystals, Number(game, "hud", kCrystals)) << "nothing charged before the answer";
    game.Step();
    ASSERT_TRUE(game.TapClip("menus", kPay));
    EXPECT_TRUE(AwaitCrystals(game, crystals - price)) << Number(game, "hud", kCrystals);
    TakeThePrizeOnTheCard(game, prize);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game.Await(kPaidGiftGiven)) << game.output();
    ASSERT_TRUE(game.TapClip("hud", kQuitButton));
    ASSERT_TRUE(game.AwaitShown("hud", kBagButton).shown) << "home on the island";
    ASSERT_EQ(game.Quit(), 0) << game.output();
    for (const char* mark : kFaultMarks)
        EXPECT_EQ(std::string::npos, game.output().find(mark)) << mark;
    expectNoFaultyLine(severity);

    GameSession again;
    ASSERT_TRUE(OpenIsland(again)) << again.output();
    ASSERT_TRUE(again.TapClip("hud", kBagButton));
    const std::vector<std::string> bag = BagEntries(again);
    EXPECT_NE(std::find(bag.begin(), bag.end(), kFlowerbed), bag.end()) << again.output();
    if (prize->bagged) {
        EXPECT_NE(std::find(bag.begin(), bag.end(), prize->name), bag.end()) << prize->name;
    }
    ASSERT_EQ(again.Quit(), 0) << again.output();
}

} // namespace lotteryrun
