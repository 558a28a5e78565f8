// A tap on a HUD button plays the click of the sample soundpack: its tone (tools/sampledata/sounds,
// "SFX/Click.wav") stands in the recording of --audio-out once per tap, for as long as the click lasts.
#include "GameRunFixture.h"
#include "RecordedSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace programtest;

// The click's tone, length and level, heard at the default effects volume through a centred mono voice.
constexpr double kClickHz = 880.0;
constexpr double kClickSeconds = 0.25;
constexpr double kHeardLevel = 0.5 * 0.8 * 0.70710678;
constexpr double kWindow = 0.05;
constexpr double kStep = 0.025;
constexpr double kLengthMargin = 0.1;
// Frames at the real-time pace (10 a second) before, between and after the taps.
constexpr char kQuiet[] = "wait 20";
constexpr char kGoalButton[] = "containerCare.BottomBar.bottomBar.goal.btn_goal";

// The spans of the recording where the tone is heard at half the level or more, in seconds.
std::vector<std::pair<double, double>> heardSpans(const std::vector<int16_t>& samples, double hertz,
                                                  double level) {
    std::vector<std::pair<double, double>> spans;
    const double seconds = double(samples.size()) / kRecordingRate;
    bool heard = false;
    for (double at = 0.0; at + kWindow <= seconds; at += kStep) {
        const bool now = toneAmplitude(samples, hertz, at, at + kWindow) >= level / 2.0;
        if (now && !heard) spans.push_back({at, at});
        if (now) spans.back().second = at + kWindow;
        heard = now;
    }
    return spans;
}

TEST_F(GameRunTest, EachTapOnAHudButtonPlaysItsClickOnce) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    const std::string path = home_.file("sound.wav");
    std::vector<std::string> options = kRealTimePace;
    options.insert(options.end(), {"--audio-out", path});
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
        heardSpans(leftChannel(readFile(path)), kClickHz, kHeardLevel);
    ASSERT_EQ(clicks.size(), 2u) << "one click a tap, and none without one";
    for (const auto& [from, to] : clicks) {
        EXPECT_NEAR(to - from, kClickSeconds, kLengthMargin) << "from " << from;
        EXPECT_GT(from, 1.0) << "a click before the first tap";
    }
}

} // namespace
