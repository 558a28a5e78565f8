/*
 * Checks how a movie's root fits the movie to a viewport, paces its frames and hands values to the
 * script side. The first fixture compiles a small movie of 480 by 320 pixels at 30 frames a
 * second, gives it to the test host and loads it, so the layout tests start from known sizes. The
 * second fixture builds on the first and swaps in a root clip that counts its advances before the
 * root has run a frame. The tests pass elapsed time to advance as seconds, so the expected frame
 * counts can be worked out by hand.
 */
#include "MovieFixture.h"

#include "plume/base/Point.h"
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/player/Root.h"
#include "plume/script/ASObject.h"
#include "support/LogCapture.h"

#include <climits>
#include <cmath>

namespace {

using plume::Root;

class PlumeRootTest : public plumetest::MovieTest {
protected:
    void SetUp() override {
        std::string swf, error;
        ASSERT_TRUE(
            swf::compileSwfText("movie width=480 height=320 rate=30\nshowframe\nend\n", &swf, &error));
        host.addFile("menu.swf", swf);
        root = player->loadFile("menu.swf");
        ASSERT_TRUE(root);
    }
    // This reference keeps the root alive. The player's own link is weak, so clearing this member
    // ends the root.
    plume::smart_ptr<Root> root;
};

TEST_F(PlumeRootTest, LoadFileMakesTheRootOfTheMovieAndRegistersIt) {
    EXPECT_EQ(player->getRoot(), root.get());
    EXPECT_EQ(root->getMovieWidth(), 480);
    EXPECT_EQ(root->getMovieHeight(), 320);
    EXPECT_EQ(root->getMovieVersion(), 10);
    EXPECT_EQ(root->getViewport().width, 480) << "the viewport starts at the movie's size";
    EXPECT_NEAR(root->getFrameDuration(), 1.0f / 30, 1e-7);
    // Definitions are found by name whatever the letter case: asking for MENU.swf gives the same
    // object that was loaded as menu.swf.
    EXPECT_EQ(root->getMovieDefinition(), player->createMovie("MENU.swf"));
    root = nullptr;
    EXPECT_EQ(player->getRoot(), nullptr) << "the Player's link is weak";
}

TEST_F(PlumeRootTest, AMovieThatCannotBeReadGivesNoRoot) {
    testsupport::LogCapture log;
    EXPECT_EQ(player->loadFile("missing.swf"), nullptr);
    EXPECT_TRUE(log.contains(twf::kStandardError, "error: can't create a movie from 'missing.swf'\n"));
}

TEST_F(PlumeRootTest, ShowAllAndNoBorderKeepTheMoviesAspect) {
    // The smaller ratio wins: 1024 / 480 is 2.133 and 768 / 320 is 2.4, so the height is 320 *
    // 2.133 = 682.67, cut to 682. The 86 pixels left over put 43 above the movie when centred, 0
    // at the top and 86 at the bottom.
    root->setViewport(0, 0, 1024, 768, Root::SCALE_SHOW_ALL);
    EXPECT_EQ(root->getDisplayArea().height, 682);
    EXPECT_EQ(root->getDisplayArea().y, 43);
    EXPECT_EQ(root->getDisplayArea().width, 1024);
    root->setAlignment(Root::ALIGN_TOP);
    EXPECT_EQ(root->getDisplayArea().y, 0);
    root->setAlignment(Root::ALIGN_BOTTOM);
    EXPECT_EQ(root->getDisplayArea().y, 86);
    // The rectangle is unchanged, so only the forced call can change the mode. The larger ratio
    // now applies: the width is 480 * 2.4 = 1152 and x is (1024 - 1152) / 2 = -64.
    root->setViewportForced(0, 0, 1024, 768, Root::SCALE_NO_BORDER);
    EXPECT_EQ(root->getDisplayArea().width, 1152);
    EXPECT_EQ(root->getDisplayArea().x, -64);
    EXPECT_NEAR(root->getPixelScale(), 2.4f, 1e-5);
    // The way back takes off the area's origin and divides by the scale: (512 + 64) / 2.4 = 240
    // and 384 / 2.4 = 160, the middle of the movie.
    plume::Point centre{512, 384};
    root->screenToMovie(&centre);
    EXPECT_NEAR(centre.x, 240, 1e-3);
    EXPECT_NEAR(centre.y, 160, 1e-3);
}

TEST_F(PlumeRootTest, TheSameViewportKeepsItsScaleModeAndNoScaleKeepsTheMoviesSize) {
    root->setViewport(0, 0, 960, 640, Root::SCALE_EXACT_FIT);
    // An unchanged rectangle makes the whole call a no-op, its mode included.
    root->setViewport(0, 0, 960, 640, Root::SCALE_NO_SCALE);
    EXPECT_EQ(root->getScaleMode(), Root::SCALE_EXACT_FIT);
    EXPECT_EQ(root->getDisplayArea().width, 960);
    // Unscaled, the area starts at the viewport's own corner. Centring would have put x at 10 +
    // (960 - 480) / 2 = 250.
    root->setViewportForced(10, 20, 960, 640, Root::SCALE_NO_SCALE);
    EXPECT_EQ(root->getDisplayArea().width, 480);
    EXPECT_EQ(root->getDisplayArea().x, 10);
}

TEST_F(PlumeRootTest, ActionScript2MoviesReadTheViewportInMovieUnits) {
    root->setViewport(0, 0, 960, 640, Root::SCALE_EXACT_FIT);
    plume::ASValue viewport, corner;
    ASSERT_TRUE(player->getGlobal()->getMemberByName(plume::String("Viewport"), &viewport));
    ASSERT_TRUE(viewport.toObject());
    ASSERT_TRUE(viewport.toObject()->getMemberByName(plume::String("xMax"), &corner));
    // Exact fit doubles the movie here, so the viewport's 960 pixels read as 960 / 2 = 480 movie
    // units.
    EXPECT_EQ(corner.toNumber(), 480);
}

// An empty file and a movie whose frame has no width or height: no aspect to keep, nothing drawn, every
// value finite.
TEST_F(PlumeRootTest, AMovieWithoutAnAreaFillsTheViewportAndDrawsNothing) {
    std::string flat, error;
    ASSERT_TRUE(swf::compileSwfText("movie width=0 height=320\nshowframe\nend\n", &flat, &error));
    host.addFile("flat.swf", flat);
    // An empty file is not the same as a missing one: it still gives a root, only without an area.
    host.addFile("empty.swf", "");
    for (const char* path : {"flat.swf", "empty.swf"}) {
        SCOPED_TRACE(path);
        plume::smart_ptr<Root> empty = player->loadFile(path);
        ASSERT_TRUE(empty);
        for (int mode : {Root::SCALE_SHOW_ALL, Root::SCALE_NO_BORDER, Root::SCALE_EXACT_FIT}) {
            empty->setViewportForced(10, 20, 960, 640, mode);
            const Root::Area& area = empty->getDisplayArea();
            EXPECT_EQ(area.x, 10);
            EXPECT_EQ(area.y, 20);
            EXPECT_EQ(area.width, 960);
            EXPECT_EQ(area.height, 640);
            EXPECT_TRUE(std::isfinite(empty->getPixelScale()));
            // The viewport's far corner is 10 + 960 and 20 + 640. With a movie size of zero, a
            // plain division on the way back would give infinity or NaN.
            plume::Point corner{970, 660};
            empty->screenToMovie(&corner);
            EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y));
        }
        empty->display();
        EXPECT_TRUE(empty->isStarted());
    }
}

// Frames of the widest extent a header holds and 1 twip across, under no border: the longer side grows
// past the int range (960 or 640 times 53,687,092 pixels) and saturates, centred.
TEST_F(PlumeRootTest, AMovieOfAnExtremeAspectGivesSaturatedSizes) {
    constexpr int32_t kWidestTwips = (1 << 30) - 1; // 31 signed bits
    const int64_t intMax = INT_MAX;
    // The long side is clamped to INT_MAX before it is centred, so the tall movie starts at y =
    // (640 - 2147483647) / 2 = -1073741503, which still fits an int.
    const struct {
        const char* path;
        // The order is both x bounds, then both y bounds: the tall frame is 1 twip wide.
        swf::Rect frame;
        Root::Area expected;
    } cases[] = {
        {"tall.swf", swf::Rect{0, 1, 0, kWidestTwips}, {0, int(-(intMax - 640) / 2), 960, INT_MAX}},
        {"wide.swf", swf::Rect{0, kWidestTwips, 0, 1}, {int(-(intMax - 960) / 2), 0, INT_MAX, 640}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        swf::SwfWriter writer;
        writer.frame = c.frame;
        host.addFile(c.path, writer.write());
        plume::smart_ptr<Root> extreme = player->loadFile(c.path);
        ASSERT_TRUE(extreme);
        extreme->setViewportForced(0, 0, 960, 640, Root::SCALE_NO_BORDER);
        const Root::Area& area = extreme->getDisplayArea();
        EXPECT_EQ(area.x, c.expected.x);
        EXPECT_EQ(area.y, c.expected.y);
        EXPECT_EQ(area.width, c.expected.width);
        EXPECT_EQ(area.height, c.expected.height);
    }
}

// A header rate of 0 paces the movie at the default 30 frames a second; its first advance runs a frame.
TEST_F(PlumeRootTest, AHeaderRateOfZeroPlaysAtThirtyFramesASecond) {
    swf::SwfWriter writer;
    writer.frameRate = 0;
    host.addFile("still.swf", writer.write());
    plume::smart_ptr<Root> still = player->loadFile("still.swf");
    ASSERT_TRUE(still);
    EXPECT_NEAR(still->getFrameDuration(), 1.0f / 30, 1e-7);
    still->advance(0, false);
    EXPECT_TRUE(still->isStarted());
}

TEST_F(PlumeRootTest, FrameRatesOutsideOneTo120AreIgnored) {
    root->setFrameRate(0);
    root->setFrameRate(240);
    EXPECT_NEAR(root->getFrameDuration(), 1.0f / 30, 1e-7);
    root->setFrameRate(60);
    EXPECT_NEAR(root->getFrameDuration(), 1.0f / 60, 1e-7);
    // The root's setter writes through to the movie definition, so the new rate shows there too.
    EXPECT_EQ(root->getMovieDefinition()->getFrameRate(), 60);
}

} // namespace

namespace {

// A root clip that counts its frame advances.
class CountingClip : public plume::Character {
public:
    explicit CountingClip(plume::Player* player) : Character(player, nullptr, -1, 0) {}
    void advance(float seconds) override {
        Character::advance(seconds);
        ++frames;
    }
    int frames = 0;
};

class PlumeRootAdvanceTest : public PlumeRootTest {
protected:
    void SetUp() override {
        PlumeRootTest::SetUp();
        clip = new CountingClip(player.get());
        // The clip goes in before any advance, so that its count includes the root's first frame.
        root->setRootMovie(clip.get());
    }
    // The first advance runs a frame; at one frame a second it leaves nothing over.
    void startAtZero() {
        root->setFrameRate(1);
        root->advance(0, false);
        ASSERT_EQ(clip->frames, 1);
        ASSERT_EQ(root->getAccumulator(), 0);
        // Back at 30 frames a second, the tests go on from one frame run and an accumulator of
        // exactly 0.
        root->setFrameRate(30);
    }
    plume::smart_ptr<CountingClip> clip;
};

TEST_F(PlumeRootAdvanceTest, AtThirtyFramesAFiftiethOfASecondRunsOneFrameAndCarriesTheRest) {
    startAtZero();
    // One frame uses 0.0333 s of the 0.05 s and 0.0167 s stays. The next 0.01 s brings that to
    // 0.0267 s, still short of a frame.
    root->advance(0.05f, false);
    EXPECT_EQ(clip->frames, 2);
    EXPECT_NEAR(root->getAccumulator(), 0.05 - 1.0 / 30, 1e-4);
    root->advance(0.01f, false);
    EXPECT_EQ(clip->frames, 2) << "0.0267 s is less than a frame";
}

TEST_F(PlumeRootAdvanceTest, ALongPauseRunsOneFrameWithoutCatchUpAndAllWithIt) {
    startAtZero();
    root->advance(1.0f, false);
    EXPECT_EQ(clip->frames, 2);
    EXPECT_LT(root->getAccumulator(), 1.0f / 30) << "the frames that did not run are dropped";
    // With catch-up every whole frame of the time gathered runs.
    const int expected = 2 + int((root->getAccumulator() + 0.1001) * 30);
    // The expected count is taken before this call because advance changes the accumulator. 0.1001
    // * 30 is 3.003, so at least three frames are due even when nothing was carried over; the
    // small excess keeps rounding from losing the third.
    root->advance(0.1001f, true);
    EXPECT_EQ(clip->frames, expected);
    EXPECT_GE(expected, 5);
}

// The Player's variables become text members of the root clip before its first frame; a pair
// without '=' ends them.
TEST_F(PlumeRootAdvanceTest, ThePlayersVariablesBecomeTheRootClipsMembersBeforeItsFirstFrame) {
    // The pair "after" follows an empty pair and "flag", neither with an '=', so it must not
    // arrive.
    player->setVariables("level=3,name=two words,,flag,after=no");
    // At one frame a second, the later advance of 1 s is sure to run a second frame.
    root->setFrameRate(1);
    root->advance(0, false);
    // The "(none)" result tells a member that does not exist from one that holds an empty text.
    const auto text = [&](const char* name) {
        plume::ASValue value;
        return clip->getMemberByName(plume::String(name), &value) ? std::string(value.toString())
                                                                  : std::string("(none)");
    };
    EXPECT_EQ(text("level"), "3");
    EXPECT_EQ(text("name"), "two words");
    EXPECT_EQ(text("after"), "(none)");
    player->setVariables("late=1");
    root->advance(1, false);
    EXPECT_EQ(text("late"), "(none)") << "only before the first frame";
}

TEST_F(PlumeRootAdvanceTest, ARootNeverAdvancedRunsAFrameAtItsFirstDisplay) {
    EXPECT_FALSE(root->isStarted());
    // Display runs a frame only while the root has not started; the second call below draws
    // without advancing the clip.
    root->display();
    EXPECT_TRUE(root->isStarted());
    EXPECT_EQ(clip->frames, 1);
    root->display();
    EXPECT_EQ(clip->frames, 1);
}

TEST_F(PlumeRootAdvanceTest, TheCollectorStartsAPassEveryTwoSecondsOfFrames) {
    // The stamp goes up by one for each pass, so the test compares it with its starting value. The
    // first advance starts a pass at once, and the two seconds count from there.
    const int32_t before = player->getStamp();
    root->advance(0, false);
    EXPECT_EQ(player->getStamp(), before + 1);
    for (int i = 0; i < 30; ++i)
        root->advance(0.05f, false);
    EXPECT_EQ(player->getStamp(), before + 1) << "1.5 s";
    for (int i = 0; i < 12; ++i)
        root->advance(0.05f, false);
    EXPECT_EQ(player->getStamp(), before + 2) << "2.1 s";
}

} // namespace
