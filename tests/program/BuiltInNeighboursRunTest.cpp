// The built-in neighbours, offline, by taps: from the home island the bottom bar's friends button opens
// the neighbours' screen with the two built-in neighbours' cards; a card's visit button shows that
// neighbour's prepared island (its bakery, pond and drake where the player's hut, mill and flowerbed
// stand) and finishes the sample's goal of visiting a built-in neighbour, whose reward the player
// collects there; the social bar's way home shows the player's island again with the balances as the
// visit left them, and the next run finds the player's island and balances as they were.
#include "GameRunFixture.h"
#include "LoggedItemPoints.h"
#include "ScreenColours.h"
#include "VisitSteps.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>

namespace {

using namespace programtest;

constexpr char kFirstCardName[] = "menu_neighbours.card1.tf_name";
constexpr char kSecondCardName[] = "menu_neighbours.card2.tf_name";
// The card that visits the neighbours in turn, which needs the player's network log-in first.
constexpr char kVisitAllButton[] = "menu_neighbours.card3.btn_action";
constexpr char kPromptMessage[] = "menu_prompt.tf_message";
constexpr char kNoNetworkText[] = "This needs a network connection.";
// The diffuse colour of the sample adult drake's form 1 (tools/bdae/models).
constexpr Colour kAdultDrakeColour = {230, 26, 26};

// Where the home island showed each item, from the first time it did.
std::map<std::string, std::pair<int, int>> homeItemPoints(const std::string& log) {
    std::map<std::string, std::pair<int, int>> points;
    for (const auto& [id, point] : loggedItemPoints(log))
        points.emplace(id, point);
    return points;
}

struct TopBarBalances {
    std::string soft, hard, friends;
    bool operator==(const TopBarBalances& other) const {
        return soft == other.soft && hard == other.hard && friends == other.friends;
    }
};

class BuiltInNeighboursRunTest : public GameRunTest {
protected:
    Colour Texture(const std::string& name) const {
        return textureColour(home_.file("bundle/data/3D/items/" + name));
    }
    static TopBarBalances Read(GameSession& game) {
        const std::string bar = "containerCare.TopBar.";
        return {game.Text("hud", bar + "tf_soft"), game.Text("hud", bar + "tf_hard"),
                game.Text("hud", bar + "tf_friend")};
    }
    // A saved island, shown and settled; where its items stand and its balances.
    bool OpenHome(GameSession& game, std::map<std::string, std::pair<int, int>>& points,
                  TopBarBalances& balances) {
        if (!StartSession(game) || !game.Await(kIslandStarted, 120) || !game.Command(kVisitSettle))
            return false;
        points = homeItemPoints(game.output());
        balances = Read(game);
        return points.count("ITEM_HUT") && points.count("ITEM_MILL") && points.count("ITEM_FLOWERBED");
    }
    static ::testing::AssertionResult Lit(const testsupport::PngPixels& screen, std::pair<int, int> point,
                                          const Colour& colour) {
        if (MostlyLit(screen, point.first, point.second, colour)) return ::testing::AssertionSuccess();
        const Colour seen = colourAt(screen, point.first, point.second);
        return ::testing::AssertionFailure() << "at " << point.first << " " << point.second << ": " << seen[0]
                                             << " " << seen[1] << " " << seen[2];
    }
    // From the home island to Zodur's by the neighbours' screen, the visit's goal reward collected:
    // true once the island has settled with the balances of the reward.
    bool VisitZodurForItsReward(GameSession& game, const TopBarBalances& before) {
        if (!VisitZodur(game) || !CollectVisitReward(game)) return false;
        EXPECT_TRUE(Rewarded(before) == Read(game)) << Read(game).soft;
        return true;
    }
    // A new player past the tutorial, at home (where the items stand, the balances), then at Zodur's.
    void StartAtZodurs(GameSession& game, std::map<std::string, std::pair<int, int>>& home,
                       TopBarBalances& before) {
        std::string first;
        ASSERT_TRUE(SkipTutorial(&first)) << first;
        ASSERT_TRUE(OpenHome(game, home, before)) << game.output();
        ASSERT_TRUE(VisitZodurForItsReward(game, before)) << game.output();
    }
    static TopBarBalances Rewarded(const TopBarBalances& before) {
        TopBarBalances rewarded = before;
        rewarded.soft = std::to_string(std::stoi(before.soft) + kVisitGoalCoins);
        return rewarded;
    }
    // Home again by the social bar: the player's items where they stood and the balances as the visit
    // left them, in this run and in the next.
    void ExpectHomeAsItWas(GameSession& game, const std::map<std::string, std::pair<int, int>>& home,
                           const TopBarBalances& rewarded) {
        game.Step();
        ASSERT_TRUE(ComeHome(game)) << game.StepOutput();
        EXPECT_EQ(home, homeItemPoints(game.StepOutput())) << "the player's items where they stood";
        testsupport::PngPixels back;
        ASSERT_TRUE(Screenshot(game, back));
        EXPECT_TRUE(Lit(back, home.at("ITEM_HUT"), Texture("hut/hut.png")));
        EXPECT_TRUE(Lit(back, home.at("ITEM_MILL"), Texture("mill/mill.png")));
        EXPECT_TRUE(rewarded == Read(game)) << Read(game).soft << " " << Read(game).hard;
        EXPECT_EQ(0, game.Quit());

        GameSession again;
        std::map<std::string, std::pair<int, int>> next;
        TopBarBalances after;
        ASSERT_TRUE(OpenHome(again, next, after)) << again.output();
        EXPECT_EQ(home, next);
        EXPECT_TRUE(rewarded == after) << after.soft << " " << after.hard << " " << after.friends;
        EXPECT_EQ(std::string::npos, again.output().find(kBuiltInVisitLine));
        EXPECT_EQ(0, again.Quit());
    }
};

TEST_F(BuiltInNeighboursRunTest, OfflineTheNeighboursScreenVisitsZodursIslandAndComesHome) {
    GameSession game;
    std::map<std::string, std::pair<int, int>> home;
    TopBarBalances before;
    StartAtZodurs(game, home, before);
    if (HasFatalFailure()) return;
    testsupport::PngPixels visit;
    ASSERT_TRUE(Screenshot(game, visit));
    // Each variant item's picture is written under its model's file name.
    EXPECT_TRUE(Lit(visit, home.at("ITEM_HUT"), Texture("bakery/mill.png"))) << "the neighbour's bakery";
    EXPECT_TRUE(Lit(visit, home.at("ITEM_MILL"), Texture("pond/hut.png"))) << "the neighbour's pond";
    EXPECT_TRUE(Lit(visit, home.at("ITEM_FLOWERBED"), kAdultDrakeColour)) << "the neighbour's drake";
    EXPECT_FALSE(Lit(visit, home.at("ITEM_HUT"), Texture("hut/hut.png"))) << "the player's hut";
    ExpectHomeAsItWas(game, home, Rewarded(before));
}

// A prepared island cut short shows as an island without land, items or monsters, says so, and
// leaves the player's own island and save alone.
TEST_F(BuiltInNeighboursRunTest, ADamagedPreparedIslandShowsEmptyAndTheWayHomeStillLeadsHome) {
    const std::string island = home_.file("bundle/data/FRIEND_ISLAND_SMALL.sav");
    const std::string whole = readFile(island);
    ASSERT_FALSE(whole.empty());
    std::ofstream(island, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
    GameSession game;
    std::map<std::string, std::pair<int, int>> home;
    TopBarBalances before;
    StartAtZodurs(game, home, before);
    if (HasFatalFailure()) return;
    EXPECT_NE(std::string::npos,
              game.StepOutput().find("Prepared island data/FRIEND_ISLAND_SMALL.sav missing or unreadable"))
        << game.StepOutput();
    testsupport::PngPixels visit;
    ASSERT_TRUE(Screenshot(game, visit));
    for (const auto& [id, point] : home) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Lit(visit, point, Texture("bakery/mill.png")));
        EXPECT_FALSE(Lit(visit, point, Texture("hut/hut.png")));
        EXPECT_FALSE(Lit(visit, point, kAdultDrakeColour));
    }
    ExpectHomeAsItWas(game, home, Rewarded(before));
}

// What needs the network says so offline, over the built-in neighbours' cards, with one button, its
// label "OK", which closes the prompt.
TEST_F(BuiltInNeighboursRunTest, OfflineTheNeighboursScreenSaysWhatNeedsTheNetwork) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    GameSession game;
    std::map<std::string, std::pair<int, int>> home;
    TopBarBalances before;
    ASSERT_TRUE(OpenHome(game, home, before)) << game.output();
    ASSERT_TRUE(game.TapClip("hud", kVisitFriendsButton)) << game.output();
    ASSERT_TRUE(game.AwaitShown("menus", kVisitAllButton).shown) << game.output();
    ASSERT_TRUE(game.TapClip("menus", kVisitAllButton)) << game.output();
    EXPECT_TRUE(game.AwaitText("menus", kPromptMessage, kNoNetworkText)) << game.output();
    EXPECT_TRUE(game.Bounds("menus", "menu_prompt").shown);
    EXPECT_EQ("Zodur", game.Text("menus", kFirstCardName));
    EXPECT_EQ("Doriz", game.Text("menus", kSecondCardName));
    EXPECT_EQ("OK", game.Text("menus", "menu_prompt.btn_yes.label"));
    EXPECT_FALSE(game.Bounds("menus", "menu_prompt.btn_no").shown);
    ASSERT_TRUE(game.TapClip("menus", "menu_prompt.btn_yes")) << game.output();
    ASSERT_TRUE(game.Command("wait 10"));
    EXPECT_FALSE(game.Bounds("menus", "menu_prompt").shown) << game.output();
    EXPECT_EQ(0, game.Quit());
}

} // namespace
