// The sample HUD's maker button in the top bar opens the promotion browser of the shipped game, in the
// browser's number of the game's language.
#include "GameRunFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace programtest;

// The top bar's maker button (tools/sampledata/menus/hud.txt).
constexpr char kButton[] = "containerCare.TopBar.tarnwick_button";
// English, the sample's first language, is the browser's language 0.
constexpr char kRequested[] = "Promotion browser requested in language 0";

class PromotionButtonRunTest : public GameRunTest {};

TEST_F(PromotionButtonRunTest, ATapOnTheTopBarsMakerButtonOpensThePromotionBrowser) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    GameSession game;
    ASSERT_TRUE(StartSession(game));
    ASSERT_TRUE(game.Await(kIslandStarted)) << game.output();
    ASSERT_TRUE(game.Command("wait 30"));
    EXPECT_EQ(game.output().find(kRequested), std::string::npos) << "nothing asks for it";
    ASSERT_TRUE(game.TapClip("hud", kButton)) << game.output();
    EXPECT_TRUE(game.Await(kRequested)) << game.output();
}

} // namespace
