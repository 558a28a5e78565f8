/*
 * Renders whole movies to a small offscreen screen and checks single pixels. A movie is compiled
 * from text or written tag by tag, draw() loads it, puts its clip on the stage list and shows it,
 * and redraw() shows the same clip again after a test has changed it. The screen is cleared to
 * blue, so blue at a point means that nothing was drawn there. The clip, the player and the screen
 * depend on one another, which is why TearDown releases them in a fixed order.
 */
#include "MovieFixture.h"
#include "PlumeScreen.h"

#include "lumora/EngineEnvironment.h"
#include "plume/display/DisplayList.h"
#include "plume/display/SpriteInstance.h"
#include "plume/script/ASObject.h"
#include "support/PngWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Pixel = testsupport::MesaScreen::Pixel;

// Screen and movies are both 100 by 100, so a movie pixel falls on one screen pixel and the tests
// can use the coordinates of their shapes directly.
constexpr int32_t kSize = 100;
const Pixel kMovieMesaBlue{0, 0, 255};
const Pixel kMovieMesaRed{255, 0, 0};
const Pixel kGreen{0, 255, 0};
constexpr int kTwips = 20;

// Movies drawn by their clips through the render handler on the ES 2 driver.
class MovieMesaTest : public lumoratest::EngineTest, public plumetest::MovieReader {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(screen_->start(kSize, kSize, lumora::video::SColor(0, 0, 255, 255)));
    }
    void TearDown() override {
        // The stage list holds references to the clips, so it is emptied first. The player
        // follows, then the screen, and the base fixture ends last because its SetUp ran first.
        plume::clearDisplayList(stage_);
        player.reset(nullptr); // its movies' bitmaps go before the driver
        screen_.reset();
        EngineTest::TearDown();
    }
    // The movie's first frame drawn over the cleared screen.
    std::vector<Pixel> draw(const std::string& swf) {
        // The result is empty when the movie did not load, so the tests check for that before they
        // index a pixel.
        plume::MovieDefImpl* movie = load(swf);
        if (!movie) return {};
        plume::smart_ptr<plume::SpriteInstance> clip(
            new plume::SpriteInstance(player.get(), movie, nullptr, nullptr, -1));
        // The stage keeps the clip alive after the local pointer goes out of scope, and
        // shownClip() relies on this.
        plume::addToDisplayList(stage_, clip.get(), 1, true, nullptr, nullptr, nullptr, 0, 0);
        return redraw(clip.get());
    }
    // The clip drawn again over the cleared screen.
    std::vector<Pixel> redraw(plume::Character* clip) {
        // The pixels may be read back only after endDisplay has closed the frame that beginFrame
        // opened.
        screen_->beginFrame();
        clip->display();
        screen_->handler().endDisplay();
        return screen_->read();
    }
    plume::SpriteInstance* shownClip() {
        // The first entry is the clip that draw() added, so draw() has to come first.
        return static_cast<plume::SpriteInstance*>(stage_.entries[0].get());
    }
    Pixel at(const std::vector<Pixel>& pixels, int x, int y) const { return screen_->at(pixels, x, y); }
    // The sides are given in the order of swf::Rect, left, right, top, bottom, and not as corner
    // points.
    static swf::Rect pixels(int left, int right, int top, int bottom) {
        return swf::Rect{left * kTwips, right * kTwips, top * kTwips, bottom * kTwips};
    }

    std::unique_ptr<plumetest::PlumeScreen> screen_{new plumetest::PlumeScreen};
    plume::DisplayList stage_;
};

TEST_F(MovieMesaTest, AMaskAtDepthOneShowsItsSquareOnlyInside) {
    std::string swf, error;
    // The red square covers (20, 20)-(60, 60) and the mask (20, 0)-(40, 100), which leaves x 20 to
    // 40 and y 20 to 60 visible. The points below take one place in both, one in the square alone,
    // one in neither and one in the mask alone.
    ASSERT_TRUE(swf::compileSwfText("movie width=100 height=100\n"
                                    "rect 32 1 20 20 60 60 FF0000FF\n"
                                    "rect 32 2 20 0 40 100 FFFFFFFF\n"
                                    "mask 1 2 3\n"
                                    "place 2 1\n"
                                    "showframe\n"
                                    "end\n",
                                    &swf, &error))
        << error;
    const std::vector<Pixel> shown = draw(swf);
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(testsupport::near(at(shown, 30, 40), kMovieMesaRed, 2)) << "inside the square and the mask";
    EXPECT_TRUE(testsupport::near(at(shown, 50, 40), kMovieMesaBlue, 2)) << "the square outside the mask";
    EXPECT_TRUE(testsupport::near(at(shown, 80, 80), kMovieMesaBlue, 2));
    EXPECT_TRUE(testsupport::near(at(shown, 30, 10), kMovieMesaBlue, 2)) << "the mask itself is not drawn";
}

TEST_F(MovieMesaTest, AButtonShowsItsOverRecordAfterARollOver) {
    std::string swf, error;
    ASSERT_TRUE(swf::compileSwfText("movie width=100 height=100\n"
                                    "rect 32 1 20 20 80 80 FF0000FF\n"
                                    "rect 32 2 20 20 80 80 00FF00FF\n"
                                    "button 10\n"
                                    "record uh 1 1\n"
                                    "record o 2 2\n"
                                    "endbutton\n"
                                    "place 1 10\n"
                                    "showframe\n"
                                    "end\n",
                                    &swf, &error))
        << error;
    const std::vector<Pixel> up = draw(swf);
    ASSERT_FALSE(up.empty());
    EXPECT_TRUE(testsupport::near(at(up, 50, 50), kMovieMesaRed, 2)) << "the up record";
    EXPECT_TRUE(testsupport::near(at(up, 10, 10), kMovieMesaBlue, 2));
    plume::Character* button = plume::findDisplayObjectByDepth(shownClip()->getDisplayList(), 1);
    ASSERT_TRUE(button);
    // The event goes straight to the button, without a mouse position or hit test, so a failure
    // here concerns the button's records and their drawing.
    button->onEvent(plume::EventId{plume::EventId::ROLL_OVER});
    const std::vector<Pixel> over = redraw(shownClip());
    EXPECT_TRUE(testsupport::near(at(over, 50, 50), kGreen, 2)) << "the over record";
    EXPECT_TRUE(testsupport::near(at(over, 10, 10), kMovieMesaBlue, 2));
}

TEST_F(MovieMesaTest, ABitmapTagScaledTenTimesShowsEachPixelOverItsQuadrant) {
    testsupport::PngImage png;
    png.width = png.height = 2;
    png.colorType = 2;
    // Three bytes make a pixel: red and green in the upper row, yellow and white in the lower.
    png.rows = {255, 0, 0, 0, 255, 0, 255, 255, 0, 255, 255, 255};
    swf::SwfWriter movie;
    movie.frame = pixels(0, kSize, 0, kSize);
    movie.tags.bitmapData(1, 2, 2, false, testsupport::encodePng(png));
    swf::PlaceObject bitmap;
    bitmap.characterId = 1;
    bitmap.hasMatrix = true;
    bitmap.matrix.hasScale = true;
    // Matrix scales are 16.16 fixed point, so 10 << 16 is 10.0 and the 2 by 2 image covers 20 by
    // 20 pixels. The points at 5 and 15 lie near the middle of the enlarged pixels.
    bitmap.matrix.scaleX = bitmap.matrix.scaleY = 10 << 16;
    movie.tags.placeObject(bitmap);
    movie.tags.showFrame();
    movie.tags.end();
    const std::vector<Pixel> shown = draw(movie.write());
    ASSERT_FALSE(shown.empty());
    // Bitmaps are filtered: half a screen pixel from a texel centre, a pixel takes 5 % of each neighbour.
    constexpr int kFiltered = 32;
    // Filtering mixes in 0.0475 each of the green and yellow neighbours and 0.0025 of the white
    // one. That raises the green channel to about 0.0975 * 255 = 25, which is within the tolerance
    // of 32.
    EXPECT_TRUE(testsupport::near(at(shown, 5, 5), kMovieMesaRed, kFiltered));
    EXPECT_TRUE(testsupport::near(at(shown, 15, 5), Pixel{0, 255, 0}, kFiltered));
    EXPECT_TRUE(testsupport::near(at(shown, 5, 15), Pixel{255, 255, 0}, kFiltered));
    EXPECT_TRUE(testsupport::near(at(shown, 15, 15), Pixel{255, 255, 255}, kFiltered));
    EXPECT_TRUE(testsupport::near(at(shown, 25, 25), kMovieMesaBlue, 2)) << "nothing past the image";
}

// Sprite 3 holds a red square (sprite 1 at depth 1) and a green one (sprite 2 at depth 2), both over
// (20, 10)-(40, 30).
std::string twoSquares() {
    // Each square is wrapped in a sprite of its own so that a test can set members such as _z on
    // one of them.
    std::string swf, error;
    EXPECT_TRUE(swf::compileSwfText("movie width=100 height=100\n"
                                    "rect 32 4 20 10 40 30 FF0000FF\n"
                                    "rect 32 5 20 10 40 30 00FF00FF\n"
                                    "sprite 1 1\nplace 1 4\nshowframe\nendsprite\n"
                                    "sprite 2 1\nplace 1 5\nshowframe\nendsprite\n"
                                    "sprite 3 1\nplace 1 1\nplace 2 2\nshowframe\nendsprite\n"
                                    "place 1 3\n"
                                    "showframe\nend\n",
                                    &swf, &error))
        << error;
    return swf;
}

TEST_F(MovieMesaTest, AReflectionMirrorsTheClipAboutItsDistanceAtItsAlpha) {
    const std::vector<Pixel> plain = draw(twoSquares());
    ASSERT_FALSE(plain.empty());
    // The movie's clip has a single child, the instance of sprite 3, and that instance carries
    // both squares.
    auto* holder = static_cast<plume::SpriteInstance*>(shownClip()->getDisplayList().entries[0].get());
    // A point at y lands at 2 * 35 - y, so the bottom edge at 30 goes to 40 and the top edge at 10
    // goes to 60.
    holder->setStandardMember(89, plume::ASValue(35));  // _reflectionDistance
    holder->setStandardMember(90, plume::ASValue(0.5)); // _reflectionAlpha
    // At (30, 50) the blue background becomes (128, 0, 128) under the half red square and (64,
    // 128, 64) under the half green one. If the pair were faded as one picture, no red would be
    // left.
    const std::vector<Pixel> shown = redraw(shownClip());
    EXPECT_TRUE(testsupport::near(at(shown, 30, 20), kGreen, 2)) << "the clip itself";
    EXPECT_TRUE(testsupport::near(at(shown, 30, 35), kMovieMesaBlue, 2)) << "between the clip and its image";
    // y 10-30 mirrored about 35 is 40-60. Each square fades by itself: half red over the blue, then
    // half green over that.
    EXPECT_TRUE(testsupport::near(at(shown, 30, 50), Pixel{64, 128, 64}, 3));
    EXPECT_TRUE(testsupport::near(at(shown, 30, 65), kMovieMesaBlue, 2));
    EXPECT_TRUE(testsupport::near(at(plain, 30, 50), kMovieMesaBlue, 2)) << "no image without a reflection";
    ASSERT_TRUE(holder->getTransformBlock());
    EXPECT_EQ(holder->getMatrix().d, 1) << "the own matrix is back after the reflection";
    // This term is the alpha multiplier. It must be back at 1, or the 0.5 of the reflection would
    // carry over into the next drawing.
    EXPECT_EQ(holder->getCxForm().m[3][0], 1);
}

TEST_F(MovieMesaTest, CameraDistanceSortDrawsTheNearerSquareOverTheFartherOne) {
    const std::vector<Pixel> plain = draw(twoSquares());
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(testsupport::near(at(plain, 30, 20), kGreen, 2)) << "depth order: green is above";
    auto* holder = static_cast<plume::SpriteInstance*>(shownClip()->getDisplayList().entries[0].get());
    // The red square sits at depth 1 and so comes first in the list, which is why it starts out
    // below the green one.
    plume::Character* red = holder->getDisplayList().entries[0].get();
    red->setStandardMember(84, plume::ASValue(-50));     // _z: nearer the eye than the green one
    // The flag belongs to the parent and reorders the drawing of its children. The green square
    // keeps its z, so -50 is enough to make the red one the nearer.
    holder->setStandardMember(88, plume::ASValue(true)); // _cameraDistanceSort
    const std::vector<Pixel> shown = redraw(shownClip());
    EXPECT_TRUE(testsupport::near(at(shown, 30, 20), kMovieMesaRed, 2)) << "the nearer square is drawn last";
}

} // namespace

namespace {

TEST_F(MovieMesaTest, AMorphShapeHalfWayIsDrawnBetweenItsShapesAndColours) {
    std::string swf, error;
    // The ratio runs to 65535, so 32768 is just about half. The side is then (40 + 80) / 2 = 60,
    // and the points at x 55 and 65 lie on either side of that edge.
    ASSERT_TRUE(swf::compileSwfText("movie width=100 height=100\n"
                                    "morph 46 1 0 0 40 40 0 0 80 80 FF0000FF 0000FFFF\n"
                                    "place 1 1\n"
                                    "ratio 1 32768\n"
                                    "showframe\n"
                                    "end\n",
                                    &swf, &error))
        << error;
    const std::vector<Pixel> shown = draw(swf);
    ASSERT_FALSE(shown.empty());
    const Pixel purple{128, 0, 128};
    EXPECT_TRUE(testsupport::near(at(shown, 55, 10), purple, 2)) << "inside the 60-pixel square";
    EXPECT_TRUE(testsupport::near(at(shown, 65, 10), kMovieMesaBlue, 2)) << "past it, the clear colour";
}

} // namespace
