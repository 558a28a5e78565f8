// The island's interactive music follows the player into the lottery and back, recorded with
// --audio-out: a tap on the bell cross-fades its calm tune to its near one, the quit button back, each
// over the second of its transition rule (tools/sampledata/sounds/Island.zln.txt), the two tunes
// changing together along straight lines. Each tune is a melody of notes of its own.
#include "GameRunFixture.h"
#include "LotteryWay.h"
#include "RecordedSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace islandmusic {

using namespace programtest;

// The island music's tunes, heard at the default music volume.
constexpr double kHeardLevel = kMusicLevel * kVolume;
constexpr double kFadeSeconds = 1.0;
// Levels are read over windows this long, every step; a straight fade averages to its value at a
// window's centre.
constexpr double kWindow = 0.1;
constexpr double kStep = 0.01;
// A quarter and three quarters of the fade lie half the fade apart.
constexpr double kLowShare = 0.25, kHighShare = 0.75;
constexpr double kTimeMargin = 0.1;
// Frames at the real-time pace (10 a second) for the music to settle in each place.
constexpr char kSettles[] = "wait 40";
constexpr char kHomeBagButton[] = "containerCare.BottomBar.bottomBar.btn_bag";

using Tune = std::vector<double>;

double heard(const std::vector<int16_t>& left, const Tune& tune, double at) {
    return melodyLevel(left, tune, at - kWindow / 2.0, at + kWindow / 2.0);
}

// The first time from `from` on where the tune's level has risen to (or fallen to) the share of the
// heard level; -1 when it never does.
double crossing(const std::vector<int16_t>& left, const Tune& tune, double from, double share, bool rising) {
    const double end = double(left.size()) / kRecordingRate - kWindow;
    for (double at = from; at < end; at += kStep) {
        const double level = heard(left, tune, at);
        if (rising ? level >= share * kHeardLevel : level <= share * kHeardLevel) return at;
    }
    return -1.0;
}

struct Fade {
    double low = -1.0, high = -1.0; // when the level passes a quarter and three quarters of it
};

Fade fadeOf(const std::vector<int16_t>& left, const Tune& tune, double from, bool rising) {
    Fade fade;
    fade.low = crossing(left, tune, from, rising ? kLowShare : kHighShare, rising);
    fade.high = crossing(left, tune, from, rising ? kHighShare : kLowShare, rising);
    return fade;
}

// One tune falls while the other rises, each over half the rule's fade between its quarter marks, and
// the rising one's quarter comes with the falling one's three quarters.
void ExpectCrossFade(const std::vector<int16_t>& left, double from, const Tune& fallingTune,
                     const Tune& risingTune, const char* what) {
    const Fade rising = fadeOf(left, risingTune, from, true);
    const Fade falling = fadeOf(left, fallingTune, from, false);
    ASSERT_GT(rising.low, 0.0) << what << ": the new tune never came";
    ASSERT_GT(rising.high, 0.0) << what;
    ASSERT_GT(falling.low, 0.0) << what << ": the old tune never fell";
    ASSERT_GT(falling.high, 0.0) << what;
    const double half = (kHighShare - kLowShare) * kFadeSeconds;
    EXPECT_NEAR(rising.high - rising.low, half, kTimeMargin) << what << " from " << rising.low;
    EXPECT_NEAR(falling.high - falling.low, half, kTimeMargin) << what << " from " << falling.low;
    EXPECT_NEAR(rising.low, falling.low, kTimeMargin) << what;
    // Past the fade the new tune plays alone, at its level.
    const double after = rising.low + kFadeSeconds;
    EXPECT_NEAR(heard(left, risingTune, after), kHeardLevel, kHeardLevel * (kOneDecibel - 1.0)) << what;
    EXPECT_LT(heard(left, fallingTune, after), kLowShare * kHeardLevel / 2.0) << what;
}

TEST_F(GameRunTest, TheIslandsMusicCrossFadesIntoTheLotteryAndBack) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    const std::string path = home_.file("sound.wav");
    GameSession game;
    ASSERT_TRUE(StartSession(game, {}, recordedAtRealTime(path)) && game.Await(kIslandStarted, 120) &&
                game.Command(kSettles))
        << game.output();
    const ScreenPoint bell = BellOnScreen(game);
    ASSERT_TRUE(game.Tap(bell.x, bell.y)) << game.output();
    ASSERT_TRUE(game.Await(kVisitBegins)) << game.output();
    ASSERT_TRUE(game.Command(kSettles));
    ASSERT_TRUE(game.TapClip("hud", kQuitButton)) << game.output();
    ASSERT_TRUE(game.AwaitShown("hud", kHomeBagButton).shown) << "home on the island";
    ASSERT_TRUE(game.Command(kSettles));
    ASSERT_EQ(game.Quit(), 0);

    const std::vector<int16_t> left = leftChannel(readFile(path));
    // The calm tune plays first, alone.
    const double calm = crossing(left, kCalmNotes, 0.0, kHighShare, true);
    ASSERT_GT(calm, 0.0) << "no island music";
    const double steady = calm + kFadeSeconds;
    EXPECT_NEAR(heard(left, kCalmNotes, steady), kHeardLevel, kHeardLevel * (kOneDecibel - 1.0));
    EXPECT_LT(heard(left, kNearNotes, steady), kLowShare * kHeardLevel / 2.0);

    ExpectCrossFade(left, steady, kCalmNotes, kNearNotes, "into the lottery");
    if (HasFatalFailure()) return;
    const double inLottery = fadeOf(left, kNearNotes, steady, true).high + kFadeSeconds;
    ExpectCrossFade(left, inLottery, kNearNotes, kCalmNotes, "back on the island");
}

} // namespace islandmusic
