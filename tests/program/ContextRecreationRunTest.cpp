// The game's graphics context goes and a new one takes its place while the island and its HUD are
// shown: the static batch, the Flash shapes, the textures and the programs are made again in the new
// context, the picture after is the one before, but for the animated water, and no line is an error.
#include "GameRunFixture.h"
#include "SeverityFile.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using programtest::GameRunTest;
using programtest::GameSession;

// A channel that moves further than this between the two pictures counts the pixel as changed.
constexpr int kChannelTolerance = 24;
// The share of the picture the animated water changes between two moments, at most; a picture whose
// GL objects were lost differs nearly everywhere (the island black or pink, the HUD gone).
constexpr double kWaterShare = 0.05;
constexpr char kFramesAfter[] = "wait 5";

double changedShare(const testsupport::PngPixels& before, const testsupport::PngPixels& after) {
    if (before.width != after.width || before.height != after.height || before.width == 0) return 1.0;
    int changed = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) {
            const std::vector<int> a = before.rgbAt(x, y), b = after.rgbAt(x, y);
            for (size_t c = 0; c < a.size(); ++c)
                if (std::abs(a[c] - b[c]) > kChannelTolerance) {
                    ++changed;
                    break;
                }
        }
    return double(changed) / double(before.width * before.height);
}

class ContextRecreationRunTest : public GameRunTest {};

TEST_F(ContextRecreationRunTest, TheIslandAndItsHudLookTheSameInANewContext) {
    std::string log;
    ASSERT_TRUE(SkipTutorial(&log)) << log;
    const std::string severity = home_.file("severity.log");
    GameSession game;
    ASSERT_TRUE(OpenIsland(game, {kSeveritySetting + severity})) << game.output();
    testsupport::PngPixels before, after, later;
    ASSERT_TRUE(Screenshot(game, before)) << game.output();
    ASSERT_TRUE(game.Command("recreate-context")) << game.output();
    ASSERT_TRUE(game.Command(kFramesAfter) && Screenshot(game, after)) << game.output();
    // Twice: the objects rebuilt in the second context let it go as well as those made in the first.
    ASSERT_TRUE(game.Command("recreate-context") && game.Command(kFramesAfter) && Screenshot(game, later))
        << game.output();
    EXPECT_EQ(game.Quit(), 0) << game.output();
    EXPECT_LT(changedShare(before, after), kWaterShare);
    EXPECT_LT(changedShare(before, later), kWaterShare);
    EXPECT_EQ(game.output().find("loses its content"), std::string::npos) << game.output();
    expectNoFaultyLine(severity);
}

} // namespace
