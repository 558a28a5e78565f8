#pragma once

// Runs that a test plays by taps on the clips the movies show, and checks by their colours on the
// run's pictures.
#include "GameRunFixture.h"
#include "MovieScreen.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <string>

namespace programtest {

class TappedScreensTest : public GameRunTest {
protected:
    // Taps the clip once it shows.
    bool TapShown(GameSession& game, const std::string& movie, const std::string& path) {
        const ClipBounds clip = game.AwaitShown(movie, path);
        return clip.shown && game.Tap(clip.centreX(), clip.centreY());
    }

    // The picture shows the colour inside the clip, `inset` pixels from its top left corner, or at its
    // centre without one.
    void ExpectClipColour(GameSession& game, const std::string& movie, const std::string& path,
                          const Colour& colour, int inset = 4) {
        const ClipBounds clip = game.AwaitShown(movie, path);
        testsupport::PngPixels screen;
        ASSERT_TRUE(clip.shown) << path;
        ASSERT_TRUE(Screenshot(game, screen));
        const int x = inset > 0 ? clip.left + inset : clip.centreX();
        const int y = inset > 0 ? clip.top + inset : clip.centreY();
        ASSERT_TRUE(x >= 0 && x < screen.width && y >= 0 && y < screen.height)
            << path << " lies off the screen";
        const Colour seen = colourAt(screen, x, y);
        EXPECT_TRUE(near(seen, colour)) << path << ": " << seen[0] << " " << seen[1] << " " << seen[2];
    }
};

} // namespace programtest
