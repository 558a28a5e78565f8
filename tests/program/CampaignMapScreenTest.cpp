// The shipped game opens its campaign map from the HUD's story button: the sample map takes the
// island's place, the current mission's marker is red where its node is drawn and a locked one blue;
// the map's quit button brings the island back.
#include "GameRunFixture.h"
#include "MovieScreen.h"
#include "ScreenColours.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr char kStoryButton[] = "bottomBar.btn_story";
constexpr char kQuitMapButton[] = "bottomBar.btn_quitMap";
constexpr char kRewards[] = "DialogRewards";
constexpr char kCollect[] = "DialogRewards.btn_collect";
// Frames for the map's script to play what is new: the first path's clip of a second, the pin and the
// camera.
constexpr char kMapSettles[] = "wait 150";
constexpr char kIslandBack[] = "wait 30";
// The sample marker's blocks (tools/bdae/models/campaign_marker.dae).
constexpr Colour kCurrentMarker = {255, 0, 0};
constexpr Colour kLockedMarker = {0, 0, 255};
constexpr int kLeastMarkerPixels = 50;

class CampaignMapScreenTest : public GameRunTest {
protected:
    // A player past the tutorial on the island, who taps the story button, collects the reward of the
    // sample goal that opening the map finishes, and lets the map settle.
    bool OpenMap(GameSession& game) {
        std::string first;
        if (!SkipTutorial(&first)) {
            ADD_FAILURE() << first;
            return false;
        }
        return OpenIsland(game) && game.TapClip("hud", kStoryButton) && game.Await("campaign:\tmap ready") &&
               game.AwaitShown("hud", kRewards).shown && game.TapClip("hud", kCollect) &&
               game.Command(kMapSettles) && !game.Bounds("hud", kRewards).shown;
    }
};

// The map camera follows its target, which the script puts on the current mission's node: the node is
// drawn in the middle of the screen, under its marker.
TEST_F(CampaignMapScreenTest, TheStoryButtonShowsTheMapWithTheCurrentMarkerAtItsNode) {
    GameSession game;
    ASSERT_TRUE(OpenMap(game)) << game.output();
    testsupport::PngPixels screen;
    ASSERT_TRUE(Screenshot(game, screen));
    game.Kill();
    const GameRun run = {0, game.output(), game.output()};
    ASSERT_EQ(screen.width, kHeldWidth);
    EXPECT_EQ(run.log.find("Campaign map: no"), std::string::npos) << "every scene and node is found\n"
                                                                   << run.log;
    EXPECT_EQ(run.log.find("Unknown animation clip"), std::string::npos) << run.log;
    EXPECT_TRUE(MostlyLit(screen, kHeldWidth / 2, kHeldHeight / 2, kCurrentMarker))
        << programtest::colourAt(screen, kHeldWidth / 2, kHeldHeight / 2)[0];
    EXPECT_GT(CountLit(screen, kLockedMarker), kLeastMarkerPixels) << "the next mission's locked marker";
    EXPECT_EQ(CountLit(screen, programtest::textureColour(home_.file("bundle/data/3D/world/grass.png"))), 0)
        << "the island is gone";
}

TEST_F(CampaignMapScreenTest, TheMapsQuitButtonBringsTheIslandBack) {
    GameSession game;
    ASSERT_TRUE(OpenMap(game)) << game.output();
    ASSERT_TRUE(game.TapClip("hud", kQuitMapButton)) << game.output();
    ASSERT_TRUE(game.Command(kIslandBack));
    testsupport::PngPixels screen;
    ASSERT_TRUE(Screenshot(game, screen));
    ASSERT_EQ(screen.width, kHeldWidth);
    const Colour grass = programtest::textureColour(home_.file("bundle/data/3D/world/grass.png"));
    EXPECT_TRUE(programtest::isLit(colourAt(screen, kHeldWidth / 2, kHeldHeight / 2), grass))
        << "the island's ground in the middle";
    EXPECT_EQ(CountLit(screen, kCurrentMarker), 0) << "no marker is left";
    EXPECT_EQ(CountLit(screen, kLockedMarker), 0) << "nor any other";
}

} // namespace
