// A tap on an adult monster on the island opens its close-up, and the player is told of its next need
// by a local notification planned for when the need comes.
#include "GameRunFixture.h"
#include "SaveBlocks.h"
#include "SaveFileWriter.h"

#include "game/behaviors/MonsterAIControllers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace programtest;

// The adult's next need after its meal comes in an hour.
constexpr float kSecondsToNextNeed = 3600.0f;
// What the run may have spent of that hour by the time the close-up plans the notification.
constexpr float kRunSeconds = 600.0f;
// A draw that never gives the quick-time bonus.
constexpr int kNoBonusDraw = 99;

class MonsterCloseUpRunTest : public GameRunTest {
protected:
    // The island of a player past the tutorial with the adult as its only monster.
    void SaveTheAdult() {
        std::string first;
        ASSERT_TRUE(SkipTutorial(&first)) << first;
        // An adult has the controller its evolution gave it; that controller has given it its meal and
        // plans the next need an hour later.
        const auto prepare = [](MonsterInstance& monster, MonsterTemplate& kind) {
            const auto controller = AdultAIControllerBehaviour::Create();
            controller->SetRandom([] { return kNoBonusDraw; });
            monster.AddBehaviour(controller);
            kind.SetNeedInterval(int32_t(kAdultLevel), kSecondsToNextNeed);
            controller->Update(0.0f);
        };
        ASSERT_TRUE(replaceIslandWithOneMonster(kAdultLevel, kAdultPlace, prepare, home_.file("Documents/"),
                                                programtest::kSaveFile, DeviceKey()));
    }

    // Where the island draws the adult ("where"); false when it does not say.
    static bool AdultPoint(GameSession& game, int& x, int& y) {
        const size_t from = game.output().size();
        if (!game.Command("where")) return false;
        const std::string prefix =
            "Monster " + std::string(kSampleMonsterId) + " " + std::to_string(kAdultLevel);
        for (const std::string& line : game.LinesStarting(prefix + " on screen at ", from)) {
            std::istringstream words(line.substr(prefix.size() + 14));
            if (words >> x >> y) return true;
        }
        return false;
    }
};

TEST_F(MonsterCloseUpRunTest, ATapOnTheAdultOpensItsCloseUpAndPlansItsNeedsNotification) {
    SaveTheAdult();
    if (HasFatalFailure()) return;
    GameSession game;
    ASSERT_TRUE(OpenIsland(game)) << game.output();
    int x = 0, y = 0;
    ASSERT_TRUE(AdultPoint(game, x, y)) << game.output();
    game.Step();
    ASSERT_TRUE(game.Tap(x, y)) << game.output();
    EXPECT_TRUE(game.AwaitShown("hud", "monster_info.monsterBar").shown) << game.StepOutput();
    // The meal waits for the player's food: the mini shop's first item.
    const ClipBounds food = game.AwaitShown("hud", "monster_info.monsterBar.miniShop.item0");
    ASSERT_TRUE(food.shown) << game.StepOutput();
    ASSERT_TRUE(game.Tap(food.centreX(), food.centreY()));
    // The wash's notification, for when the wash comes.
    ASSERT_TRUE(game.Await("Local notification scheduled: ", 120)) << game.StepOutput();
    const std::vector<std::string> planned = game.LinesStarting("Local notification scheduled: ");
    ASSERT_EQ(1u, planned.size()) << game.output();
    const size_t in = planned[0].find("\" in ");
    ASSERT_NE(std::string::npos, in) << planned[0];
    const float seconds = std::stof(planned[0].substr(in + 5));
    EXPECT_LE(seconds, kSecondsToNextNeed) << planned[0];
    EXPECT_GT(seconds, kSecondsToNextNeed - kRunSeconds) << planned[0];
    EXPECT_EQ(0, game.Quit());
}

} // namespace
