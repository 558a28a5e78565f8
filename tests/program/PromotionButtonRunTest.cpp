// The sample HUD's maker button in the top bar opens the promotion browser of the shipped game, in the
// browser's number of the game's language.
#include "GameRunFixture.h"
#include "MovieScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using programtest::GameRun;
using programtest::GameRunTest;

// hud.txt: the top bar at the movie's origin, its maker button (rectangle 936, 56 by 48) at (840, 8).
constexpr int kButtonCentreX = 840 + 28, kButtonCentreY = 8 + 24;
// A new player's island takes taps a little after its loading.
constexpr int kTapFrame = 45;
constexpr char kPromotionButtonRunFrames[] = "60";
// English, the sample's first language, is the browser's language 0.
constexpr char kRequested[] = "Promotion browser requested in language 0";

class PromotionButtonRunTest : public GameRunTest {};

TEST_F(PromotionButtonRunTest, ATapOnTheTopBarsMakerButtonOpensThePromotionBrowser) {
    const GameRun untouched = RunGame({}, kPromotionButtonRunFrames);
    ASSERT_EQ(untouched.status, 0) << untouched.log;
    EXPECT_EQ(untouched.output.find(kRequested), std::string::npos) << "nothing asks for it";

    const float scale = programtest::movieScale();
    const std::vector<std::string> tap = {"--tap", std::to_string(kTapFrame),
                                          std::to_string(int(float(kButtonCentreX) * scale)),
                                          std::to_string(int(float(kButtonCentreY) * scale))};
    const GameRun tapped = RunGame({}, kPromotionButtonRunFrames, tap);
    ASSERT_EQ(tapped.status, 0) << tapped.log;
    EXPECT_NE(tapped.output.find(kRequested), std::string::npos) << tapped.log;
}

} // namespace
