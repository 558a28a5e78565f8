// A new player plays the sample island by taps alone, each at the centre of the clip the movies place
// there (asked of the player) or at the point where the island draws its object: the tutorial with the
// first egg, a decoration bought, placed, moved, stored in the bag and placed again, a land tile bought
// through its prompt, which finishes a goal, whose help pop-up is closed and whose reward is collected;
// the sound switched off in the options; a visit to the community friend's island and back, and one to
// the built-in neighbour Zodur's, which finishes a goal whose reward is collected there; the community
// portal's button, whose pages are not served. The run is then killed, and the next run shows the same
// island, balances and options.
#include "IslandPlay.h"
#include "PlannedNotifications.h"
#include "RecordedSound.h"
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

class IslandPlayThroughTest : public IslandPlayTest {
protected:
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
