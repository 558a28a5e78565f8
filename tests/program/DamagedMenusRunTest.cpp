// The shipped game over a bundle whose menu movies are damaged (the sample files cut short): a root
// menu movie that cannot show the loading screen, a bag movie that does not load, a shop card picture
// that does not and a HUD movie cut short are error lines; loading goes on to the island, and after the
// bag's button the HUD still takes the shop's.
#include "GameRunFixture.h"
#include "MovieScreen.h"
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace programtest;

// Where the shop's backing (ShopMenu.txt, rectangle 1) shows: below its cards.
constexpr int kDamagedMenusBackingX = 500, kDamagedMenusBackingY = 560;

class DamagedMenusRunTest : public GameRunTest {
protected:
    // The run's bundle with the sample menu file cut to the length.
    void CutMovie(const char* name, size_t length) {
        const std::string relative = std::string("/data/menus/") + name;
        const std::string path = home_.file("bundle" + relative);
        const std::string bytes = readFile(BUNDLE_DIR + relative);
        ASSERT_GT(bytes.size(), length);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, length);
    }
};

TEST_F(DamagedMenusRunTest, ARootMenuMovieCutShortIsAnErrorLineAndLoadingGoesOn) {
    for (const size_t length : {size_t(2000), size_t(4000)}) {
        SCOPED_TRACE(length);
        CutMovie("menu_root.swf", length);
        const GameRun run = RunGame();
        EXPECT_EQ(0, run.status) << run.log;
        EXPECT_NE(run.log.find("Error: the root menu movie data/menus/menu_root.swf cannot show the loading "
                               "screen: loading goes on without it\n"),
                  std::string::npos)
            << run.log;
        EXPECT_NE(run.log.find("Game mode started"), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("Ended while loading"), std::string::npos) << run.log;
        EXPECT_NE(run.output.find("Item ITEM_HUT on screen at"), std::string::npos) << run.output;
    }
}

// Cut inside its header, inside its definitions and before the frame that places its clips: the one line
// names the movie and stands for every clip the game then asks it for.
TEST_F(DamagedMenusRunTest, AHudMovieCutShortIsOneErrorLineAndTheIslandGoesOn) {
    for (const size_t length : {size_t(10), size_t(2000), size_t(30000)}) {
        SCOPED_TRACE(length);
        CutMovie("hud.swf", length);
        const GameRun run = RunGame();
        EXPECT_EQ(0, run.status) << run.log;
        EXPECT_EQ(1u, occurrences(run.log, "Error: the HUD movie data/menus/hud.swf is damaged: the island "
                                           "shows no HUD\n"))
            << run.log;
        EXPECT_EQ(0u, occurrences(run.log, "HUD: no clip")) << run.log;
        EXPECT_NE(run.log.find(kIslandStarted), std::string::npos) << run.log;
        EXPECT_NE(run.output.find("Item ITEM_HUT on screen at"), std::string::npos) << run.output;
    }
}

TEST_F(DamagedMenusRunTest, ABagMovieThatDoesNotLoadLeavesTheHudTakingTouches) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    CutMovie("BagMenu.swf", 10);
    CutMovie("shop_card.tga", 10); // the shop's card picture
    GameSession game;
    ASSERT_TRUE(OpenIsland(game)) << game.output();
    ASSERT_TRUE(game.TapClip("hud", "bottomBar.btn_bag")) << game.output();
    EXPECT_TRUE(game.Await("Error: the menu movie BagMenu does not load: its menu does not open\n"))
        << game.output();
    // The menus' second to report the load has passed.
    ASSERT_TRUE(game.Command("wait 90"));
    ASSERT_TRUE(game.TapClip("hud", "bottomBar.btn_shop")) << game.output();
    EXPECT_TRUE(game.Await("Error: the shop card picture shop_card.tga does not load: the card shows none\n"))
        << game.output();
    ASSERT_TRUE(game.AwaitShown("menus", "shop_all.card0").shown) << game.output();
    testsupport::PngPixels screen;
    ASSERT_TRUE(Screenshot(game, screen));
    const Colour shown = colourAt(screen, int(float(kDamagedMenusBackingX) * movieScale()),
                                  int(float(kDamagedMenusBackingY) * movieScale()));
    EXPECT_TRUE(near(shown, sourceColour("ShopMenu.txt", 1))) << "the shop opened after the bag failed";
}

} // namespace
