#pragma once

// A new player's island played by taps alone: the balances the top bar shows, the points where the
// island draws its objects, and the tutorial from its welcome to its last step.
#include "GameSession.h"
#include "MovieScreen.h"
#include "ScreenColours.h"
#include "TappedScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace programtest {

// The sample shop's prices (tools/sampledata/shop.tsv) and a new island's balances (constants.tsv).
constexpr int kStartCoins = 500;
constexpr int kStartCrystals = 20;
constexpr int kStartFriendstones = 20;
constexpr int kDrakeEggPrice = 300;
// A meal of berries: the item's price and the eating need's (templates/needs/eat), whose reward comes
// once the need's eight seconds have passed.
constexpr int kMealPrice = 5 + 3;
// The egg's need and its opening each pay two coins (templates/needs/egg, eggopening).
constexpr int kHatchReward = 2 + 2;
// The hatching's coins fall as pickups beside the baby, which collect themselves once they are as old
// as constants.tsv's PickupAutoCollectAge (8 s of the frames' real time): at 60 frames a second, these
// frames and a second more.
constexpr int kHatchRewardFrames = 8 * 60 + 60;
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
// An inset that asks for a clip's centre.
constexpr int kCentre = 0;

struct Balances {
    int coins = -1, crystals = -1, friendstones = -1;
};

inline bool operator==(const Balances& a, const Balances& b) {
    return a.coins == b.coins && a.crystals == b.crystals && a.friendstones == b.friendstones;
}

inline std::ostream& operator<<(std::ostream& out, const Balances& b) {
    return out << b.coins << " coins, " << b.crystals << " crystals, " << b.friendstones << " friendstones";
}

// A point where the island draws one of its objects ("where").
struct WorldPoint {
    std::string kind, id; // "Item", "Monster" or "Land"; the template id or the tile and its part
    int x = 0, y = 0;
};

inline bool operator==(const WorldPoint& a, const WorldPoint& b) {
    return a.kind == b.kind && a.id == b.id && a.x == b.x && a.y == b.y;
}

inline std::ostream& operator<<(std::ostream& out, const WorldPoint& p) {
    return out << p.kind << " " << p.id << " at " << p.x << " " << p.y;
}

class IslandPlayTest : public TappedScreensTest {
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

    // A new player's run, with the settings and launch options, and its tutorial by taps from its welcome to its last step,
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

} // namespace programtest
