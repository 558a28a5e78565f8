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

using programtest::Colour;
using programtest::colourAt;
using programtest::CountLit;
using programtest::GameRun;
using programtest::GameRunTest;
using programtest::kHeldHeight;
using programtest::kHeldWidth;
using programtest::MostlyLit;
using programtest::movieScale;

// The bottom bar's story and map-quit buttons, 56 wide at x 16 and 88 (movie pixels).
constexpr int kButtonHalfWidth = 28;
constexpr int kStoryButtonX = 16, kQuitMapButtonX = 88;
// After this frame a new player's island takes taps (the tutorial's start is over).
constexpr int kIslandReady = 130;
// Frames for the map's script to play what is new: the first path's clip of a second, the pin and the
// camera.
constexpr int kMapSettles = 150;
// The sample marker's blocks (tools/bdae/models/campaign_marker.dae).
constexpr Colour kCurrentMarker = {255, 0, 0};
constexpr Colour kLockedMarker = {0, 0, 255};
constexpr int kLeastMarkerPixels = 50;

std::vector<std::string> tapAt(int frame, int movieX) {
    return programtest::bottomBarTap(frame, movieX, kButtonHalfWidth);
}

class CampaignMapScreenTest : public GameRunTest {
protected:
    GameRun RunWithTaps(int frames, const std::vector<std::vector<std::string>>& taps,
                        testsupport::PngPixels& screen) {
        const std::string path = home_.file("map" + std::to_string(runs_ + 1) + ".png");
        std::vector<std::string> options = {"--screenshot", path};
        for (const std::vector<std::string>& tap : taps)
            options.insert(options.end(), tap.begin(), tap.end());
        const std::string count = std::to_string(frames);
        const GameRun run = RunGame({}, count.c_str(), options);
        EXPECT_TRUE(testsupport::readPngPixels(path, screen)) << run.log;
        return run;
    }
};

// The map camera follows its target, which the script puts on the current mission's node: the node is
// drawn in the middle of the screen, under its marker.
TEST_F(CampaignMapScreenTest, TheStoryButtonShowsTheMapWithTheCurrentMarkerAtItsNode) {
    testsupport::PngPixels screen;
    const GameRun run = RunWithTaps(kIslandReady + kMapSettles, {tapAt(kIslandReady, kStoryButtonX)}, screen);
    ASSERT_EQ(run.status, 0) << run.log;
    ASSERT_EQ(screen.width, kHeldWidth);
    EXPECT_NE(run.output.find("campaign:\tmap ready"), std::string::npos) << run.log;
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
    constexpr int kLeaveAt = kIslandReady + kMapSettles;
    constexpr int kIslandBack = 30;
    testsupport::PngPixels screen;
    const GameRun run =
        RunWithTaps(kLeaveAt + kIslandBack,
                    {tapAt(kIslandReady, kStoryButtonX), tapAt(kLeaveAt, kQuitMapButtonX)}, screen);
    ASSERT_EQ(run.status, 0) << run.log;
    ASSERT_EQ(screen.width, kHeldWidth);
    EXPECT_NE(run.output.find("campaign:\tmap ready"), std::string::npos) << run.log;
    const Colour grass = programtest::textureColour(home_.file("bundle/data/3D/world/grass.png"));
    EXPECT_TRUE(programtest::isLit(colourAt(screen, kHeldWidth / 2, kHeldHeight / 2), grass))
        << "the island's ground in the middle";
    EXPECT_EQ(CountLit(screen, kCurrentMarker), 0) << "no marker is left";
    EXPECT_EQ(CountLit(screen, kLockedMarker), 0) << "nor any other";
}

} // namespace
