// A new player plays the sample island by taps alone, each at the centre of the clip the movies place
// there (asked of the player) or at the point where the island draws its object: the tutorial with the
// first egg, a decoration bought, placed, moved, stored in the bag and placed again, a land tile bought
// through its prompt, which finishes a goal, whose help pop-up is closed and whose reward is collected;
// the sound switched off in the options; a visit to the community friend's island and back, and one to
// the built-in neighbour Zodur's, which finishes a goal whose reward is collected there; the community
// portal's button, whose pages are not served. The run is then killed, and the next run shows the same
// island, balances and options.
#include "PlannedNotifications.h"
#include "RecordedSound.h"
#include "ScreenColours.h"
#include "TappedScreens.h"
#include "VisitSteps.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace programtest;

// The sample shop's prices (tools/sampledata/shop.tsv) and a new island's balances (constants.tsv).
constexpr int kStartCoins = 500;
constexpr int kStartCrystals = 20;
constexpr int kStartFriendstones = 20;
constexpr int kDrakeEggPrice = 300;
constexpr int kFlowerbedPrice = 50;
constexpr int kLandFriendstonePrice = 5;
// The first building goal's soft reward (goals.tsv) and its task's help text (texts/EN.txt).
constexpr int kBuilderGoalCoins = 50;
constexpr char kBuilderHelp[] = "Welcome to your island!";
// The options menu's sound line and the words of its state (texts/EN.txt).
constexpr char kOptionsSound[] = "menu_options.sound";
constexpr char kOptionsSoundState[] = "menu_options.sound.state";
constexpr char kOn[] = "On";
constexpr char kOff[] = "Off";
// The community portal's English alert without a connection, as the platform's alert view logs it.
constexpr char kPortalOffline[] =
    ": No internet connection available. Please make sure your device is connected "
    "to the internet. [OK]";
// A meal of berries: the item's price and the eating need's (templates/needs/eat), whose reward comes
// once the need's eight seconds have passed.
constexpr int kMealPrice = 5 + 3;
// The egg's need and its opening each pay two coins (templates/needs/egg, eggopening).
constexpr int kHatchReward = 2 + 2;
// The hatching's coins fall as pickups beside the baby, which collect themselves once they are as old
// as constants.tsv's PickupAutoCollectAge (8 s of the frames' real time): at 60 frames a second, these
// frames and a second more.
constexpr int kHatchRewardFrames = 8 * 60 + 60;
constexpr int kMealReward = 2;
constexpr int kMealFrames = 8 * 60 + 60;
// The baby's need interval (tools/sampledata/tables.tsv, evolution level 1) and the meal's length (the
// eat need's duration, templates/needs/eat).
constexpr double kBabyNeedSeconds = 60.0;
constexpr double kMealSeconds = 8.0;
// The tile the player opens: locked, beside the bought ones, its sign in sight of the first camera.
constexpr int kTileX = -1;
constexpr int kTileZ = -1;
// A point of bought ground in sight, away from the island's other objects, where the flowerbed goes.
constexpr int kFreeGroundX = 640;
constexpr int kFreeGroundY = 420;
constexpr int kCentreX = kHeldWidth / 2;
constexpr int kCentreY = kHeldHeight / 2;
// The egg warms only while a finger holds it, for its incubation's seconds of game time
// (constants.tsv, EggIncubationSeconds), which are the frames' real time: at the screen's 60 frames a
// second one hold is shorter, so the player holds again, up to three times the holds the fastest
// frames need; the warmth gathered stays when the finger leaves.
constexpr double kIncubationSeconds = 4.0;
constexpr double kFastestFramesPerSecond = 60.0;
constexpr int kWarmingFrames = 120;
constexpr int kFramesToWarm = int(kIncubationSeconds * kFastestFramesPerSecond);
constexpr int kMostHolds = 3 * ((kFramesToWarm + kWarmingFrames - 1) / kWarmingFrames);
constexpr char kEggWarmed[] = "Tutorial step done: TUTO_WARM_EGG";
constexpr int kDragFrames = 20;
// The recording's analysis: a melody is found in windows of a quarter second, a note leading it in
// windows shorter than the shortest note, and a tone above the music's notes, heard at the level or
// more, in steps of 5 Hz. A tune plays for some seconds; a high tone that leads three quarters of the
// close-up's windows is held through it.
constexpr char kSoundSettles[] = "wait 10";
constexpr double kMelodyWindow = 0.25;
constexpr double kNoteWindow = 0.15;
constexpr double kLeastSpanSeconds = 2.0;
constexpr double kHighToneFrom = 1100.0, kHighToneTo = 3000.0, kHighToneStep = 5.0;
constexpr double kHeardHighTone = 0.02;
constexpr double kMostSteadyShare = 0.75;
// An inset that asks for a clip's centre.
constexpr int kCentre = 0;

struct Balances {
    int coins = -1, crystals = -1, friendstones = -1;
};

bool operator==(const Balances& a, const Balances& b) {
    return a.coins == b.coins && a.crystals == b.crystals && a.friendstones == b.friendstones;
}

std::ostream& operator<<(std::ostream& out, const Balances& b) {
    return out << b.coins << " coins, " << b.crystals << " crystals, " << b.friendstones << " friendstones";
}

// A point where the island draws one of its objects ("where").
struct WorldPoint {
    std::string kind, id; // "Item", "Monster" or "Land"; the template id or the tile and its part
    int x = 0, y = 0;
};

bool operator==(const WorldPoint& a, const WorldPoint& b) {
    return a.kind == b.kind && a.id == b.id && a.x == b.x && a.y == b.y;
}

std::ostream& operator<<(std::ostream& out, const WorldPoint& p) {
    return out << p.kind << " " << p.id << " at " << p.x << " " << p.y;
}

class IslandPlayThroughTest : public TappedScreensTest {
protected:
    int Number(GameSession& game, const std::string& path) {
        std::string text = game.Text("hud", "containerCare.TopBar." + path);
        text.erase(std::remove(text.begin(), text.end(), ','), text.end());
        return text.empty() || text.find_first_not_of("0123456789") != std::string::npos ? -1
                                                                                         : std::stoi(text);
    }

    Balances Read(GameSession& game) {
        return {Number(game, "tf_soft"), Number(game, "tf_hard"), Number(game, "tf_friend")};
    }

    // Waits, up to the frames, until the top bar shows the balances.
    bool AwaitBalances(GameSession& game, const Balances& expected, int frames = 100) {
        constexpr int kStep = 5;
        for (int waited = 0; waited <= frames; waited += kStep) {
            if (Read(game) == expected) return true;
            if (!game.Command("wait " + std::to_string(kStep))) return false;
        }
        return false;
    }

    std::vector<WorldPoint> Where(GameSession& game) {
        const size_t from = game.output().size();
        std::vector<WorldPoint> points;
        if (!game.Command("where")) return points;
        std::istringstream lines(game.output().substr(from));
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find(" on screen at ");
            if (at == std::string::npos) continue;
            WorldPoint point;
            std::istringstream head(line.substr(0, at)), tail(line.substr(at + 14));
            head >> point.kind;
            std::getline(head >> std::ws, point.id);
            if (tail >> point.x >> point.y) points.push_back(point);
        }
        return points;
    }

    static std::vector<WorldPoint> Of(const std::vector<WorldPoint>& points, const std::string& kind,
                                      const std::string& id) {
        std::vector<WorldPoint> found;
        for (const WorldPoint& point : points)
            if (point.kind == kind && point.id.compare(0, id.size(), id) == 0) found.push_back(point);
        return found;
    }

    // The points of what stands still, in one order: the items and the land, not the monsters, which
    // walk about, nor the lottery's bell, which its animation moves.
    static std::vector<WorldPoint> Standing(const std::vector<WorldPoint>& points) {
        std::vector<WorldPoint> standing;
        for (const WorldPoint& point : points)
            if (point.kind == "Item" || point.kind == "Land") standing.push_back(point);
        std::sort(standing.begin(), standing.end(), [](const WorldPoint& a, const WorldPoint& b) {
            return std::tie(a.kind, a.id, a.x, a.y) < std::tie(b.kind, b.id, b.x, b.y);
        });
        return standing;
    }

    // Of the two flowerbeds, the one nearer the point.
    static bool Nearest(const std::vector<WorldPoint>& beds, int x, int y, WorldPoint& nearest) {
        if (beds.size() != 2) return false;
        const auto distance = [&](const WorldPoint& p) { return std::abs(p.x - x) + std::abs(p.y - y); };
        nearest = distance(beds[0]) <= distance(beds[1]) ? beds[0] : beds[1];
        return true;
    }

    // The picture shows the object's texture, lit, where the island draws it, or no longer shows it
    // there once the object is gone.
    void ExpectDrawn(GameSession& game, const WorldPoint& point, const std::string& texture,
                     bool drawn = true) {
        testsupport::PngPixels screen;
        ASSERT_TRUE(Screenshot(game, screen));
        ASSERT_TRUE(point.x >= 0 && point.x < screen.width && point.y >= 0 && point.y < screen.height)
            << point.id << " at " << point.x << " " << point.y;
        EXPECT_EQ(drawn,
                  MostlyLit(screen, point.x, point.y, textureColour(home_.file("bundle/data/3D/" + texture))))
            << point.id << " at " << point.x << " " << point.y;
    }

    // A new player's run, with the settings, and its tutorial by taps from its welcome to its last step,
    // which waits for the goal button: the drake's egg bought, hatched and the baby fed; the balances
    // follow what was paid and earned.
    void PlayTheTutorialToItsGoals(GameSession& game, Balances& balances,
                                   const std::vector<std::string>& settings = {},
                                   const std::vector<std::string>& options = {}) {
        ASSERT_TRUE(StartSession(game, settings, options));
        ASSERT_TRUE(game.Await(kTutorialStarted, 120)) << game.output();
        balances = {kStartCoins, kStartCrystals, kStartFriendstones};
        ASSERT_TRUE(AwaitBalances(game, balances)) << Read(game);

        // The welcome closes on a tap; the next step lights the shop button.
        ExpectClipColour(game, "menus", "menus_Prompt.DialogTuto", sourceColour("menu_root.txt", 32), 8);
        ASSERT_TRUE(TapShown(game, "menus", "menus_Prompt.DialogTuto"));
        ASSERT_TRUE(game.Await("Tutorial step done: TUTO_WELCOME")) << game.output();
        ASSERT_TRUE(game.Await(kTutorialSecondStep)) << game.output();

        // The shop, on the drake's card: its buy button, then the confirmation's.
        ASSERT_TRUE(TapShown(game, "hud", "containerCare.BottomBar.bottomBar.btn_shop"));
        ASSERT_TRUE(game.Await("Tutorial step done: TUTO_SHOP")) << game.output();
        ASSERT_TRUE(game.AwaitText("menus", "shop_all.card0.label", "Drake")) << game.output();
        ExpectClipColour(game, "menus", "shop_all.card0.btn_buy", sourceColour("ShopMenu.txt", 10));
        ASSERT_TRUE(TapShown(game, "menus", "shop_all.card0.btn_buy"));
        ExpectClipColour(game, "menus", "menu_shopConfirm.btn_confirm", sourceColour("menu_root.txt", 61));
        ASSERT_TRUE(TapShown(game, "menus", "menu_shopConfirm.btn_confirm"));
        ASSERT_TRUE(game.Await("Tutorial step done: TUTO_BUY_EGG")) << game.output();
        balances.coins -= kDrakeEggPrice;
        EXPECT_TRUE(AwaitBalances(game, balances)) << Read(game);

        // The egg lies on its nest: a tap looks at it, a finger held on it warms it until it hatches.
        std::vector<WorldPoint> egg = Of(Where(game), "Monster", "MONSTER_DRAKE");
        ASSERT_EQ(1u, egg.size()) << game.output();
        ASSERT_TRUE(game.Tap(egg[0].x, egg[0].y));
        ASSERT_TRUE(game.Await("Tutorial step done: TUTO_LOOK_EGG")) << game.output();
        ASSERT_TRUE(game.AwaitShown("hud", "monster_info").shown) << game.output();
        ASSERT_TRUE(game.AwaitText("hud", "monster_info.tf_kind", "Fire egg")) << game.output();
        egg = Of(Where(game), "Monster", "MONSTER_DRAKE");
        ASSERT_EQ(1u, egg.size());
        game.Step();
        for (int hold = 0; hold < kMostHolds && game.StepOutput().find(kEggWarmed) == std::string::npos;
             ++hold)
            ASSERT_TRUE(game.Hold(egg[0].x, egg[0].y, kWarmingFrames));
        ASSERT_TRUE(game.Await(kEggWarmed, 0)) << game.output();
        ASSERT_TRUE(game.Await("Tutorial step done: TUTO_HATCH")) << game.output();
        ASSERT_TRUE(game.AwaitText("hud", "monster_info.tf_kind", "Fire baby")) << game.output();
        balances.coins += kHatchReward;
        EXPECT_TRUE(AwaitBalances(game, balances, kHatchRewardFrames)) << Read(game);

        // The baby eats the berries of the close-up's mini shop: the need is met, the tutorial moves on.
        ExpectClipColour(game, "hud", "monster_info.monsterBar.miniShop.item0.icon", {216, 38, 76},
                         kCentre); // the berries' icon in icons.tsv
        ASSERT_TRUE(TapShown(game, "hud", "monster_info.monsterBar.miniShop.item0"));
        ASSERT_TRUE(game.Await("Tutorial step done: TUTO_FEED")) << game.output();
        balances.coins -= kMealPrice;
        EXPECT_TRUE(AwaitBalances(game, balances)) << Read(game);
    }
};

constexpr char kFlowerbedTexture[] = "items/flowerbed/flowerbed.png";
constexpr char kCoverTexture[] = "cover.png";

TEST_F(IslandPlayThroughTest, ANewPlayerPlaysTheIslandByTapsAndTheNextRunShowsIt) {
    const CommunityWithAFriend community;
    GameSession game;
    Balances balances;
    PlayTheTutorialToItsGoals(game, balances, community.Settings());
    if (HasFatalFailure()) return;

    // The goal button ends the tutorial and shows the four goals that start with it; a second tap
    // folds them away, and the close-up's close button beside it goes home.
    ASSERT_TRUE(TapShown(game, "hud", "containerCare.BottomBar.bottomBar.goal.btn_goal"));
    ASSERT_TRUE(game.Await("Tutorial finished")) << game.output();
    ASSERT_TRUE(game.Await("Game saved")) << game.output();
    EXPECT_TRUE(game.AwaitShown("hud", "containerCare.BottomBar.bottomBar.goal.goalFour").shown);
    ASSERT_TRUE(TapShown(game, "hud", "containerCare.BottomBar.bottomBar.goal.btn_goal"));
    ASSERT_TRUE(game.Command("wait 10"));
    EXPECT_FALSE(game.Bounds("hud", "containerCare.BottomBar.bottomBar.goal.goalOne").shown);
    ASSERT_TRUE(TapShown(game, "hud", "btn_care_close"));
    ASSERT_TRUE(game.Command("wait 30"));
    EXPECT_FALSE(game.Bounds("hud", "monster_info").shown);
    balances.coins += kMealReward;
    EXPECT_TRUE(AwaitBalances(game, balances, kMealFrames)) << "the meal's reward: " << Read(game);
    // Fed, the baby waits its need interval before it wants to play, and the player is told of it for
    // then.
    const std::vector<double> planned = PlannedDelays(game);
    ASSERT_FALSE(planned.empty()) << "no need's notification planned: " << game.output();
    EXPECT_LE(planned.back(), kBabyNeedSeconds);
    EXPECT_GT(planned.back(), kBabyNeedSeconds - kMealSeconds) << "the meal was long over";

    // A flowerbed from the shop's decorations goes straight to the edit mode, paid once it is placed.
    ASSERT_TRUE(TapShown(game, "hud", "containerCare.BottomBar.bottomBar.btn_shop"));
    ASSERT_TRUE(TapShown(game, "menus", "shop_all.cmp_leftMenu.tab2"));
    ASSERT_TRUE(game.AwaitText("menus", "shop_all.card0.label", "Flowerbed")) << game.output();
    ASSERT_TRUE(TapShown(game, "menus", "shop_all.card0.btn_buy"));
    ASSERT_TRUE(game.AwaitShown("hud", "control_buttons").shown) << game.output();
    // A new item stands in the middle of the screen.
    WorldPoint bought;
    ASSERT_TRUE(Nearest(Of(Where(game), "Item", "ITEM_FLOWERBED"), kCentreX, kCentreY, bought))
        << "the new game's and the new one";
    ASSERT_TRUE(game.Drag(bought.x, bought.y, kFreeGroundX, kFreeGroundY, kDragFrames));
    game.Step();
    ExpectClipColour(game, "hud", "control_buttons.btn_three", sourceColour("hud.txt", 255));
    ASSERT_TRUE(TapShown(game, "hud", "control_buttons.btn_three"));
    ASSERT_TRUE(game.Await("Game saved")) << game.output();
    balances.coins -= kFlowerbedPrice;
    EXPECT_TRUE(AwaitBalances(game, balances)) << Read(game);
    WorldPoint placed;
    ASSERT_TRUE(Nearest(Of(Where(game), "Item", "ITEM_FLOWERBED"), kFreeGroundX, kFreeGroundY, placed));
    EXPECT_NEAR(placed.x, kFreeGroundX, 20);
    EXPECT_NEAR(placed.y, kFreeGroundY, 20);
    ExpectDrawn(game, placed, kFlowerbedTexture);

    // The edit button: the flowerbed is moved, then stored in the bag.
    ASSERT_TRUE(TapShown(game, "hud", "containerCare.BottomBar.bottomBar.btn_edit"));
    ASSERT_TRUE(game.Command("wait 10"));
    ASSERT_TRUE(game.Tap(placed.x, placed.y));
    ASSERT_TRUE(game.AwaitShown("hud", "control_buttons.btn_four").shown) << game.output();
    const int movedX = kFreeGroundX - 60, movedY = kFreeGroundY + 40;
    ASSERT_TRUE(game.Drag(placed.x, placed.y, movedX, movedY, kDragFrames));
    // Carried away, it leaves no copy where it stood, where the static batch still holds it.
    ExpectDrawn(game, placed, kFlowerbedTexture, false);
    game.Step();
    ASSERT_TRUE(TapShown(game, "hud", "control_buttons.btn_four"));
    ASSERT_TRUE(game.Await("Game saved")) << game.output();
    WorldPoint moved;
    ASSERT_TRUE(Nearest(Of(Where(game), "Item", "ITEM_FLOWERBED"), movedX, movedY, moved));
    EXPECT_NEAR(moved.x, movedX, 20);
    EXPECT_NEAR(moved.y, movedY, 20);
    ASSERT_TRUE(game.Tap(moved.x, moved.y));
    ASSERT_TRUE(TapShown(game, "hud", "control_buttons.btn_two"));
    ASSERT_TRUE(game.Command("wait 10"));
    EXPECT_EQ(1u, Of(Where(game), "Item", "ITEM_FLOWERBED").size()) << "the flowerbed went to the bag";
    ASSERT_TRUE(TapShown(game, "hud", "containerCare.BottomBar.bottomBar.btn_quit"));

    // The bag holds it; its place button puts it back on the island.
    ASSERT_TRUE(TapShown(game, "hud", "containerCare.BottomBar.bottomBar.btn_bag"));
    ASSERT_TRUE(game.AwaitText("menus", "menu_Bag.item0.label", "Flowerbed")) << game.output();
    const ClipBounds tab = game.Bounds("menus", "menu_Bag.tab0");
    testsupport::PngPixels screen;
    ASSERT_TRUE(Screenshot(game, screen));
    EXPECT_TRUE(near(colourAt(screen, tab.left - 8, tab.bottom + 8), sourceColour("BagMenu.txt", 1)));
    ASSERT_TRUE(TapShown(game, "menus", "menu_Bag.item0.btn_place"));
    ASSERT_TRUE(game.AwaitShown("hud", "control_buttons").shown) << game.output();
    WorldPoint fromBag;
    ASSERT_TRUE(Nearest(Of(Where(game), "Item", "ITEM_FLOWERBED"), kCentreX, kCentreY, fromBag));
    ASSERT_TRUE(game.Drag(fromBag.x, fromBag.y, kFreeGroundX, kFreeGroundY, kDragFrames));
    game.Step();
    ASSERT_TRUE(TapShown(game, "hud", "control_buttons.btn_three"));
    ASSERT_TRUE(game.Await("Game saved")) << game.output();
    EXPECT_TRUE(AwaitBalances(game, balances)) << "placed from the bag for nothing: " << Read(game);
    ASSERT_TRUE(Nearest(Of(Where(game), "Item", "ITEM_FLOWERBED"), kFreeGroundX, kFreeGroundY, fromBag));
    ExpectDrawn(game, fromBag, kFlowerbedTexture);

    // The tile's sign opens the land purchase; its friendstone price opens the tile, which finishes the
    // first building goal and shows its reward.
    const std::string tile = std::to_string(kTileX) + " " + std::to_string(kTileZ);
    const std::vector<WorldPoint> sign = Of(Where(game), "Land", "tile " + tile + " sign");
    ASSERT_EQ(1u, sign.size()) << game.output();
    const std::vector<WorldPoint> cover = Of(Where(game), "Land", "tile " + tile + " cover");
    ASSERT_EQ(1u, cover.size()) << game.output();
    ExpectDrawn(game, cover[0], kCoverTexture);
    ASSERT_TRUE(game.Tap(sign[0].x, sign[0].y));
    ExpectClipColour(game, "menus", "menu_purchase.confirm2", sourceColour("menu_root.txt", 81));
    ASSERT_TRUE(TapShown(game, "menus", "menu_purchase.confirm2"));
    balances.friendstones -= kLandFriendstonePrice;
    EXPECT_TRUE(AwaitBalances(game, balances)) << Read(game);
    EXPECT_TRUE(Of(Where(game), "Land", "tile " + tile).empty()) << "neither cover nor sign on the tile";
    ASSERT_TRUE(game.AwaitText("hud", "DialogRewards.rewards.tf_title", "Builder")) << game.output();

    // The finished task's help pop-up comes over it and takes one tap; the next collects the reward.
    ASSERT_TRUE(game.AwaitText("menus", "menus_Prompt.DialogTutoTop.tuto_bg.tutoDialogText", kBuilderHelp))
        << game.output();
    ExpectClipColour(game, "menus", "menus_Prompt.DialogTutoTop", sourceColour("menu_root.txt", 32), 8);
    ASSERT_TRUE(TapShown(game, "menus", "menus_Prompt.DialogTutoTop"));
    ASSERT_TRUE(game.Command("wait 10"));
    EXPECT_FALSE(game.Bounds("menus", "menus_Prompt.DialogTutoTop").shown);
    ExpectClipColour(game, "hud", "DialogRewards", sourceColour("hud.txt", 296), 20);
    ASSERT_TRUE(TapShown(game, "hud", "DialogRewards.rewards.btn_collect"));
    balances.coins += kBuilderGoalCoins;
    EXPECT_TRUE(AwaitBalances(game, balances)) << "the goal's reward: " << Read(game);
    EXPECT_FALSE(game.Bounds("hud", "DialogRewards").shown);
    // The bought tile's ground shows where its cover was.
    ExpectDrawn(game, cover[0], kCoverTexture, false);

    // The goal button's panel holds the three goals left.
    ASSERT_TRUE(TapShown(game, "hud", "containerCare.BottomBar.bottomBar.goal.btn_goal"));
    EXPECT_TRUE(game.AwaitShown("hud", "containerCare.BottomBar.bottomBar.goal.goalThree").shown);
    EXPECT_FALSE(game.Bounds("hud", "containerCare.BottomBar.bottomBar.goal.goalFour").shown);
    ASSERT_TRUE(TapShown(game, "hud", "containerCare.BottomBar.bottomBar.goal.btn_goal"));

    // The options: the sound effects go off, which the menu stores at once.
    ASSERT_TRUE(TapShown(game, "hud", "containerCare.BottomBar.bottomBar.btn_options"));
    ASSERT_TRUE(game.AwaitText("menus", kOptionsSoundState, kOn)) << game.output();
    ExpectClipColour(game, "menus", kOptionsSound, sourceColour("OptionsMenu.txt", 5));
    ASSERT_TRUE(TapShown(game, "menus", kOptionsSound));
    EXPECT_TRUE(game.AwaitText("menus", kOptionsSoundState, kOff));
    EXPECT_EQ(kOn, game.Text("menus", "menu_options.music.state"));
    ASSERT_TRUE(TapShown(game, "menus", "menu_options.btn_close"));
    ASSERT_TRUE(game.Command("wait 10"));
    EXPECT_FALSE(game.Bounds("menus", kOptionsSound).found) << "the options movie is unloaded";

    // The neighbours: the community friend's island, and home again to the drake.
    ASSERT_NE(game.output().find(kVisitorFriendsListed), std::string::npos) << game.output();
    ASSERT_TRUE(VisitTheFriend(game)) << game.output();
    EXPECT_EQ(kVisitorName, game.Text("hud", kVisitSocialBarName));
    ASSERT_TRUE(ComeHome(game)) << game.output();
    EXPECT_FALSE(game.Bounds("hud", kVisitSocialBar).shown);
    EXPECT_EQ(1u, Of(Where(game), "Monster", "MONSTER_DRAKE").size()) << game.output();
    EXPECT_TRUE(AwaitBalances(game, balances)) << Read(game);
    // Zodur's card, a built-in neighbour's, stands after the friend's: its visit finishes the goal of
    // visiting one, whose reward is collected there, and home again the island is as it was.
    const std::vector<WorldPoint> home = Standing(Where(game));
    ASSERT_TRUE(VisitZodur(game)) << game.output();
    EXPECT_EQ(kVisitGoalTitle, game.Text("hud", "DialogRewards.rewards.tf_title"));
    EXPECT_EQ(std::to_string(kVisitGoalCoins), game.Text("hud", "DialogRewards.rewards.tf_soft"));
    EXPECT_EQ(std::to_string(kVisitGoalXp), game.Text("hud", "DialogRewards.rewards.tf_xp"));
    ASSERT_TRUE(CollectVisitReward(game)) << game.output();
    balances.coins += kVisitGoalCoins;
    EXPECT_TRUE(AwaitBalances(game, balances)) << "the visit goal's reward: " << Read(game);
    ASSERT_TRUE(ComeHome(game)) << game.output();
    EXPECT_FALSE(game.Bounds("hud", kVisitSocialBar).shown);
    const std::vector<WorldPoint> back = Where(game);
    EXPECT_EQ(home, Standing(back));
    EXPECT_EQ(1u, Of(back, "Monster", "MONSTER_DRAKE").size()) << game.output();
    EXPECT_TRUE(AwaitBalances(game, balances)) << Read(game);

    // The community portal's button: the portal's pages are not served here, so it answers with its
    // system alert that there is no connection, and the island stays as it was.
    game.Step();
    ASSERT_TRUE(TapShown(game, "hud", "containerCare.BottomBar.bottomBar.btn_tarnwick"));
    EXPECT_TRUE(game.Await(kPortalOffline)) << game.StepOutput();
    EXPECT_FALSE(game.Bounds("menus", "menu_prompt").shown);
    EXPECT_TRUE(AwaitBalances(game, balances)) << Read(game);

    // The process ends as a device ends it; the next run opens the same island.
    const std::vector<WorldPoint> before = Where(game);
    game.Kill();
    GameSession next;
    ASSERT_TRUE(OpenIsland(next)) << next.output();
    EXPECT_TRUE(AwaitBalances(next, balances)) << Read(next);
    const std::vector<WorldPoint> after = Where(next);
    EXPECT_EQ(1u, Of(after, "Monster", "MONSTER_DRAKE").size()) << next.output();
    EXPECT_EQ(Of(before, "Item", "ITEM_FLOWERBED").size(), Of(after, "Item", "ITEM_FLOWERBED").size());
    EXPECT_TRUE(Of(after, "Land", "tile " + tile).empty()) << "the tile stays open";
    EXPECT_EQ(next.output().find("Tutorial started"), std::string::npos) << "the tutorial is over";
    // The building goal and the visit's stay finished: the goal panel holds the two goals left.
    ASSERT_TRUE(TapShown(next, "hud", "containerCare.BottomBar.bottomBar.goal.btn_goal"));
    EXPECT_TRUE(next.AwaitShown("hud", "containerCare.BottomBar.bottomBar.goal.goalTwo").shown);
    EXPECT_FALSE(next.Bounds("hud", "containerCare.BottomBar.bottomBar.goal.goalThree").shown);
    ASSERT_TRUE(TapShown(next, "hud", "containerCare.BottomBar.bottomBar.goal.btn_goal"));
    ASSERT_TRUE(TapShown(next, "hud", "containerCare.BottomBar.bottomBar.btn_options"));
    EXPECT_TRUE(next.AwaitText("menus", kOptionsSoundState, kOff)) << "the sound stays off";
}

// The tutorial's last step greys the bar's entries but the goal button: a tap on the friends or the
// shop opens nothing, and the egg bought in it stays on the island until the goal button ends it.
TEST_F(IslandPlayThroughTest, DuringTheTutorialsGoalStepTheGreyedEntriesOpenNothing) {
    GameSession game;
    Balances balances;
    PlayTheTutorialToItsGoals(game, balances);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(TapShown(game, "hud", "btn_care_close"));
    ASSERT_TRUE(game.Command("wait 30"));
    EXPECT_FALSE(game.Bounds("hud", "monster_info").shown);
    for (const std::string entry : {"btn_friends", "btn_shop"}) {
        ASSERT_TRUE(TapShown(game, "hud", "containerCare.BottomBar.bottomBar." + entry));
        ASSERT_TRUE(game.Command("wait 30"));
        EXPECT_FALSE(game.Bounds("menus", "menu_neighbours").shown) << entry;
        EXPECT_FALSE(game.Bounds("menus", "shop_all").shown) << entry;
    }
    EXPECT_EQ(game.output().find("Tutorial finished"), std::string::npos);
    EXPECT_EQ(1u, Of(Where(game), "Monster", "MONSTER_DRAKE").size()) << game.output();
    ASSERT_TRUE(TapShown(game, "hud", "containerCare.BottomBar.bottomBar.goal.btn_goal"));
    EXPECT_TRUE(game.Await("Tutorial finished")) << game.output();
}

// A new player's tutorial recorded with --audio-out: the island, the egg bought in the shop and its
// close-up. No sample reaches full scale, nor does any moment go above -1 dBFS, the events' sounds on
// top of the music and the ambience included. The island's music and the close-up's are melodies that
// go through each of their notes, and the close-up holds no high tone from its start to its end.
TEST_F(IslandPlayThroughTest, ATutorialsSoundKeepsItsHeadroomAndItsMusicIsAMelody) {
    const std::string path = home_.file("sound.wav");
    GameSession game;
    Balances balances;
    PlayTheTutorialToItsGoals(game, balances, {}, recordedAtRealTime(path));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game.Command(kSoundSettles));
    ASSERT_EQ(game.Quit(), 0);

    const std::string wav = readFile(path);
    const Peak peak = peakOf(wav);
    EXPECT_EQ(peak.atFullScale, 0u);
    EXPECT_LT(peak.level, kMinusOneDbfs);
    const std::vector<int16_t> left = leftChannel(wav);
    const double music = kMusicLevel * kVolume;
    const Span island = longest(melodySpans(left, kCalmNotes, music, kMelodyWindow, kMelodyWindow));
    const Span closeUp = longest(melodySpans(left, kNearNotes, music, kMelodyWindow, kMelodyWindow));
    ASSERT_GT(island.second - island.first, kLeastSpanSeconds) << "no island music";
    ASSERT_GT(closeUp.second - closeUp.first, kLeastSpanSeconds) << "no close-up music";
    EXPECT_LT(island.first, closeUp.first) << "the island comes before the egg's close-up";
    EXPECT_EQ(ledNotes(left, kCalmNotes, music, island, kNoteWindow), kCalmNotes);
    EXPECT_EQ(ledNotes(left, kNearNotes, music, closeUp, kNoteWindow), kNearNotes);
    EXPECT_LT(steadiestToneShare(left, kHighToneFrom, kHighToneTo, kHighToneStep, kHeardHighTone, closeUp,
                                 kMelodyWindow),
              kMostSteadyShare)
        << "a high tone sounds all through the close-up";
}

} // namespace
