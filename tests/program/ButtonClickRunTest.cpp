// A tap on a HUD button plays the click of the sample soundpack: its tone (tools/sampledata/sounds,
// "SFX/Click.wav") stands in the recording of --audio-out once per tap, for as long as the click lasts.
#include "GameRunFixture.h"
#include "RecordedSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace programtest;

// The click as heard at the default effects volume through a centred mono voice, found in windows
// of this length every step.
constexpr double kHeardLevel = kClickLevel * kVolume * kCentreGain;
constexpr double kWindow = 0.05;
constexpr double kStep = 0.025;
constexpr double kLengthMargin = 0.1;
// Frames at the real-time pace (10 a second) before, between and after the taps.
constexpr char kQuiet[] = "wait 20";
constexpr char kGoalButton[] = "containerCare.BottomBar.bottomBar.goal.btn_goal";

TEST_F(GameRunTest, EachTapOnAHudButtonPlaysItsClickOnce) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    const std::string path = home_.file("sound.wav");
    const std::vector<std::string> options = recordedAtRealTime(path);
    GameSession game;
    ASSERT_TRUE(StartSession(game, {}, options) && game.Await(kIslandStarted, 120) && game.Command(kQuiet))
        << game.output();
    // The goal button opens the goal panel and closes it again.
    ASSERT_TRUE(game.TapClip("hud", kGoalButton)) << game.output();
    ASSERT_TRUE(game.Command(kQuiet));
    ASSERT_TRUE(game.TapClip("hud", kGoalButton)) << game.output();
    ASSERT_TRUE(game.Command(kQuiet));
    ASSERT_EQ(game.Quit(), 0);

    const std::vector<std::pair<double, double>> clicks =
        heardSpans(leftChannel(readFile(path)), kClickHz, kHeardLevel, kWindow, kStep);
    ASSERT_EQ(clicks.size(), 2u) << "one click a tap, and none without one";
    for (const auto& [from, to] : clicks) {
        EXPECT_NEAR(to - from, kClickSeconds, kLengthMargin) << "from " << from;
        EXPECT_GT(from, 1.0) << "a click before the first tap";
    }
}

} // namespace
