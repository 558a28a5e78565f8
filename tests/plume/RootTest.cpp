#include "MovieFixture.h"

#include "plume/base/Point.h"
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/player/Root.h"
#include "plume/script/ASObject.h"
#include "support/LogCapture.h"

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
    plume::smart_ptr<Root> root;
};

TEST_F(PlumeRootTest, LoadFileMakesTheRootOfTheMovieAndRegistersIt) {
    EXPECT_EQ(player->getRoot(), root.get());
    EXPECT_EQ(root->getMovieWidth(), 480);
    EXPECT_EQ(root->getMovieHeight(), 320);
    EXPECT_EQ(root->getMovieVersion(), 10);
    EXPECT_EQ(root->getViewport().width, 480) << "the viewport starts at the movie's size";
    EXPECT_NEAR(root->getFrameDuration(), 1.0f / 30, 1e-7);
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
    root->setViewport(0, 0, 1024, 768, Root::SCALE_SHOW_ALL);
    EXPECT_EQ(root->getDisplayArea().height, 682);
    EXPECT_EQ(root->getDisplayArea().y, 43);
    EXPECT_EQ(root->getDisplayArea().width, 1024);
    root->setAlignment(Root::ALIGN_TOP);
    EXPECT_EQ(root->getDisplayArea().y, 0);
    root->setAlignment(Root::ALIGN_BOTTOM);
    EXPECT_EQ(root->getDisplayArea().y, 86);
    root->setViewportForced(0, 0, 1024, 768, Root::SCALE_NO_BORDER);
    EXPECT_EQ(root->getDisplayArea().width, 1152);
    EXPECT_EQ(root->getDisplayArea().x, -64);
    EXPECT_NEAR(root->getPixelScale(), 2.4f, 1e-5);
    plume::Point centre{512, 384};
    root->screenToMovie(&centre);
    EXPECT_NEAR(centre.x, 240, 1e-3);
    EXPECT_NEAR(centre.y, 160, 1e-3);
}

TEST_F(PlumeRootTest, TheSameViewportKeepsItsScaleModeAndNoScaleKeepsTheMoviesSize) {
    root->setViewport(0, 0, 960, 640, Root::SCALE_EXACT_FIT);
    root->setViewport(0, 0, 960, 640, Root::SCALE_NO_SCALE);
    EXPECT_EQ(root->getScaleMode(), Root::SCALE_EXACT_FIT);
    EXPECT_EQ(root->getDisplayArea().width, 960);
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
    EXPECT_EQ(corner.toNumber(), 480);
}

TEST_F(PlumeRootTest, FrameRatesOutsideOneTo120AreIgnored) {
    root->setFrameRate(0);
    root->setFrameRate(240);
    EXPECT_NEAR(root->getFrameDuration(), 1.0f / 30, 1e-7);
    root->setFrameRate(60);
    EXPECT_NEAR(root->getFrameDuration(), 1.0f / 60, 1e-7);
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
        root->setRootMovie(clip.get());
    }
    // The first advance runs a frame; at one frame a second it leaves nothing over.
    void startAtZero() {
        root->setFrameRate(1);
        root->advance(0, false);
        ASSERT_EQ(clip->frames, 1);
        ASSERT_EQ(root->getAccumulator(), 0);
        root->setFrameRate(30);
    }
    plume::smart_ptr<CountingClip> clip;
};

TEST_F(PlumeRootAdvanceTest, AtThirtyFramesAFiftiethOfASecondRunsOneFrameAndCarriesTheRest) {
    startAtZero();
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
    root->advance(0.1001f, true);
    EXPECT_EQ(clip->frames, expected);
    EXPECT_GE(expected, 5);
}

// The Player's variables become text members of the root clip before its first frame; a pair
// without '=' ends them.
TEST_F(PlumeRootAdvanceTest, ThePlayersVariablesBecomeTheRootClipsMembersBeforeItsFirstFrame) {
    player->setVariables("level=3,name=two words,,flag,after=no");
    root->setFrameRate(1);
    root->advance(0, false);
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
    root->display();
    EXPECT_TRUE(root->isStarted());
    EXPECT_EQ(clip->frames, 1);
    root->display();
    EXPECT_EQ(clip->frames, 1);
}

TEST_F(PlumeRootAdvanceTest, TheCollectorStartsAPassEveryTwoSecondsOfFrames) {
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
