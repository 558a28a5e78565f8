/*
 * Checks the application object without a running shell: its defaults and folders, the orientation
 * rules, the conversion of touches and normalized points to pixels, and the run loop. Most tests
 * build a TestApp inside an environment that supplies the bundle folder, give it window metrics
 * and then turn it. Sizes and points depend on the current orientation, so the tests set the
 * metrics and the orientation before they convert anything.
 */
#include "twf/app/App.h"
#include "support/AppFixture.h"
#include "support/TestApp.h"
#include "twf/core/Globals.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using testsupport::TestApp;

// The environment is a fixture member, so it is there before a test makes its application and goes
// after that application is destroyed.
class AppTest : public ::testing::Test {
protected:
    testsupport::AppEnvironment environment_;
};

TEST_F(AppTest, ConstructionSetsDefaultsPathsAndTheWorkingDirectory) {
    TestApp app;
    EXPECT_EQ(twf::App::getInstance(), &app);
    EXPECT_EQ(twf::Globals::getInstance()->app, &app);
    // 15 is 1 + 2 + 4 + 8, one bit for each of the four orientations.
    EXPECT_EQ(app.getAllowedOrientations(), 15);
    const twf::CreationSettings& settings = app.getCreationSettings();
    EXPECT_EQ(settings.width, 0x12345678);
    EXPECT_EQ(settings.updateMode, 1);
    EXPECT_EQ(settings.renderApi, 4);
    EXPECT_EQ(settings.depthBits, 16);
    EXPECT_STREQ(settings.appName, "appname");
    EXPECT_EQ(app.getFs().getBundlePath(), environment_.bundlePath() + "/");
    EXPECT_EQ(app.getFs().getDocumentsPath(), environment_.bundlePath() + "/../Documents/");
    EXPECT_EQ(app.getFs().getTempPath(), environment_.bundlePath() + "/../temp/");
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    // The working directory has no trailing slash, unlike the bundle path the file system reports.
    EXPECT_EQ(std::string(cwd), environment_.bundlePath());
}

TEST_F(AppTest, TheContextBlockFollowsTheCreationSettings) {
    TestApp app;
    twf::CreationSettings& settings = app.getCreationSettings();
    settings.renderApi = 2;
    settings.sharedContexts = 1;
    settings.colorBits = 32;
    settings.depthBits = 24;
    settings.msaa = 1;
    const twf::ContextSettings* context = &app.getContextSettings();
    EXPECT_EQ(context->renderApi, 2);
    EXPECT_EQ(context->sharedContexts, 1);
    EXPECT_EQ(context->colorBits, 32);
    EXPECT_EQ(context->depthBits, 24);
    EXPECT_EQ(context->stencilBits, 0);
    EXPECT_EQ(context->msaa, 1);
    settings.stencil = true;
    EXPECT_EQ(app.getContextSettings().stencilBits, 8);
    // Both calls give the same address, so a pointer kept from the first shows the values of the
    // second. Code that needs the earlier values has to copy them.
    EXPECT_EQ(&app.getContextSettings(), context) << "the application's own block";
}

TEST_F(AppTest, ConstructionMakesTheDocumentsAndCachesFolders) {
    const std::string home = environment_.bundlePath() + "/..";
    // The folders must be absent at first, or finding them later would not show that the
    // constructor made them.
    ASSERT_FALSE(std::filesystem::exists(home + "/Documents"));
    {
        TestApp app;
        EXPECT_TRUE(std::filesystem::is_directory(home + "/Documents"));
        EXPECT_TRUE(std::filesystem::is_directory(home + "/Library/Caches"));
    }
    // A second start keeps what the first one's folders hold.
    std::ofstream(home + "/Documents/kept.dat") << "kept";
    TestApp again;
    EXPECT_TRUE(std::filesystem::exists(home + "/Documents/kept.dat"));
}

TEST_F(AppTest, AFolderThatCannotBeMadeIsReportedAndTheAppStillStarts) {
    const std::string home = environment_.bundlePath() + "/..";
    // A plain file under the folder's name makes creating the folder fail.
    std::ofstream(home + "/Documents") << "a file where the folder goes";
    // The message is written during construction, so capturing has to start before the application
    // is made.
    testing::internal::CaptureStderr();
    TestApp app;
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Cannot create the folder " + environment_.bundlePath() + "/../Documents/"),
              std::string::npos)
        << errors;
    // The failure of one folder does not keep the next from being made, and the documents path
    // stays as it would have been.
    EXPECT_TRUE(std::filesystem::is_directory(home + "/Library/Caches"));
    EXPECT_EQ(app.getFs().getDocumentsPath(), environment_.bundlePath() + "/../Documents/");
}

TEST_F(AppTest, OrientationsOutsideTheAllowedMaskAreRefused) {
    TestApp app;
    twf::CreationSettings settings;
    settings.allowedOrientations = 0;
    // No shell runs here, so init only takes over the settings.
    ASSERT_TRUE(app.init(settings));
    // A mask of 0 is replaced by 12, which is 4 + 8, the two landscape bits, and init writes it
    // back into the caller's settings.
    EXPECT_EQ(settings.allowedOrientations, 12);
    EXPECT_EQ(app.getAllowedOrientations(), 12);
    EXPECT_TRUE(app.setOrientation(twf::ORIENTATION_LANDSCAPE_LEFT));
    EXPECT_FALSE(app.setOrientation(twf::ORIENTATION_PORTRAIT));
    EXPECT_FALSE(app.setOrientation(twf::ORIENTATION_PORTRAIT_UPSIDE_DOWN));
    // The two refused calls leave the orientation set before them in place.
    EXPECT_EQ(app.getOrientation(), twf::ORIENTATION_LANDSCAPE_LEFT);
    EXPECT_TRUE(app.setOrientation(twf::ORIENTATION_LANDSCAPE_RIGHT));
    EXPECT_EQ(app.getOrientation(), twf::ORIENTATION_LANDSCAPE_RIGHT);
}

// Touches are turned as the picture is from the start, before any orientation event.
TEST_F(AppTest, TheOrientationStartsAsTheDisplayDoesWhenAllowed) {
    struct Case {
        int32_t initial, allowed, expected;
    };
    // An initial orientation is taken over if its bit is in the mask, where an allowed value of 0
    // counts as 12. Portrait is not in 12, so the orientation stays 0, as it does when no initial
    // orientation is given.
    const Case cases[] = {{twf::ORIENTATION_LANDSCAPE_RIGHT, 0, twf::ORIENTATION_LANDSCAPE_RIGHT},
                          {twf::ORIENTATION_LANDSCAPE_LEFT, 12, twf::ORIENTATION_LANDSCAPE_LEFT},
                          {twf::ORIENTATION_PORTRAIT, 12, 0},
                          {0, 12, 0}};
    for (const Case& c : cases) {
        TestApp app;
        twf::CreationSettings settings;
        settings.initialOrientation = c.initial;
        settings.allowedOrientations = c.allowed;
        ASSERT_TRUE(app.init(settings));
        EXPECT_EQ(app.getOrientation(), c.expected) << c.initial;
    }
    TestApp app;
    twf::CreationSettings settings;
    settings.initialOrientation = twf::ORIENTATION_LANDSCAPE_RIGHT;
    ASSERT_TRUE(app.init(settings));
    app.setWindowMetrics(640, 960, 2.0f);
    // Scaled by 2 and cut to whole pixels, the touch is (21, 40). Landscape right makes the old y
    // the new x, 40, and counts the new y from the far side: 640 - 21 = 619.
    const twf::ScreenPoint touch = app.viewToScreen({10.6f, 20.2f});
    EXPECT_EQ(touch.x, 40) << "the panel's top edge is the picture's left";
    EXPECT_EQ(touch.y, 619);
}

TEST_F(AppTest, WindowSizeFollowsTheOrientationAsHeldScreenSizeDoesNot) {
    TestApp app;
    app.setWindowMetrics(640, 960, 2.0f);
    struct Case {
        int32_t orientation;
        int32_t windowWidth, windowHeight;
    };
    // The landscape orientations 4 and 8 swap the window's sides; the screen size stays 640 x 960
    // for all four.
    const Case cases[] = {{1, 640, 960}, {2, 640, 960}, {4, 960, 640}, {8, 960, 640}};
    for (const Case& c : cases) {
        ASSERT_TRUE(app.setOrientation(c.orientation));
        int32_t width = 0, height = 0;
        app.getWindowSize(&width, &height, 0);
        EXPECT_EQ(width, c.windowWidth) << c.orientation;
        EXPECT_EQ(height, c.windowHeight) << c.orientation;
        app.getScreenSize(&width, &height, 0);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 960);
    }
    // Starting from 1 shows that the call itself writes the 0.
    int32_t width = 1, height = 1;
    app.getWindowSize(&width, &height, 1);
    EXPECT_EQ(width, 0); // no second screen
    EXPECT_EQ(app.getFrameBuffer(1), -1);
}

TEST_F(AppTest, PointConversions) {
    TestApp app;
    app.setWindowMetrics(640, 960, 2.0f);
    ASSERT_TRUE(app.setOrientation(twf::ORIENTATION_LANDSCAPE_LEFT));
    twf::ScreenPoint touch = app.viewToScreen({10.6f, 20.2f});
    // Landscape left counts the new x from the far end, 960 - 40 = 920, and takes the old x, 21,
    // as the new y.
    EXPECT_EQ(touch.x, 920);
    EXPECT_EQ(touch.y, 21);
    struct Case {
        int32_t orientation;
        int16_t x, y;
    };
    // Scaled (21, 40) in a 640 x 960 portrait buffer.
    const Case cases[] = {{1, 21, 40}, {2, 619, 920}, {4, 40, 619}, {8, 920, 21}};
    for (const Case& c : cases) {
        ASSERT_TRUE(app.setOrientation(c.orientation));
        touch = app.viewToScreen({10.6f, 20.2f});
        EXPECT_EQ(touch.x, c.x) << c.orientation;
        EXPECT_EQ(touch.y, c.y) << c.orientation;
    }
    ASSERT_TRUE(app.setOrientation(twf::ORIENTATION_LANDSCAPE_RIGHT));
    twf::ScreenPoint pixel = app.normalizedToScreen({0.5f, 0.25f});
    // In landscape the window is 960 x 640, so 0.5 gives 480 and 0.25 gives 160. Both are exact,
    // which lets the way back return the same fractions.
    EXPECT_EQ(pixel.x, 480);
    EXPECT_EQ(pixel.y, 160);
    twf::NormalizedPoint back = app.screenToNormalized(pixel);
    EXPECT_FLOAT_EQ(back.x, 0.5f);
    EXPECT_FLOAT_EQ(back.y, 0.25f);
}

TEST_F(AppTest, PointsPastThePixelRangeAreHeldAtItsEnds) {
    TestApp app;
    app.setWindowMetrics(640, 960, 2.0f);
    ASSERT_TRUE(app.setOrientation(twf::ORIENTATION_PORTRAIT));
    twf::ScreenPoint far = app.normalizedToScreen({1e9f, -1e9f});
    // Screen points hold 16-bit coordinates; 1e9 times 640 is far outside them and is held at the
    // nearest end.
    EXPECT_EQ(far.x, 32767);
    EXPECT_EQ(far.y, -32768);
    twf::ScreenPoint nan = app.normalizedToScreen({std::nanf(""), 0.5f});
    // A NaN goes to the low end, while the other coordinate is converted as usual: 0.5 of 960 is
    // 480.
    EXPECT_EQ(nan.x, -32768);
    EXPECT_EQ(nan.y, 480);
    twf::ScreenPoint touch = app.viewToScreen({1e20f, 3.0f});
    EXPECT_EQ(touch.x, 32767);
    EXPECT_EQ(touch.y, 6);
    // Turned, a far point lies past the other end of the buffer: held there, not wrapped round.
    struct Turned {
        int32_t orientation;
        int16_t x, y;
    };
    // Landscape left takes x from the far end minus y, so a far negative y lands at the high end,
    // while y follows x to the low end. Upside down counts both from the far side, so both end
    // high.
    const Turned turned[] = {{twf::ORIENTATION_LANDSCAPE_LEFT, 32767, -32768},
                             {twf::ORIENTATION_PORTRAIT_UPSIDE_DOWN, 32767, 32767}};
    for (const Turned& c : turned) {
        ASSERT_TRUE(app.setOrientation(c.orientation));
        touch = app.viewToScreen({-1e20f, -1e20f});
        EXPECT_EQ(touch.x, c.x) << c.orientation;
        EXPECT_EQ(touch.y, c.y) << c.orientation;
    }
}

TEST_F(AppTest, RunLoopsOverUpdateUntilStopped) {
    class CountingApp : public TestApp {
    public:
        void update() override {
            TestApp::update();
            // Stopping from within an update lets that update finish and prevents a fourth.
            if (++updates == 3) stop();
        }
        int updates = 0;
    } app;
    app.run();
    EXPECT_EQ(app.updates, 3);
    EXPECT_FALSE(app.isRunning());
}

// Tests that make an application without a bundle of their own must not leave the framework's
// Documents, Library and tmp folders beside the build's bundle.
TEST(TestAppWithoutBundleTest, TheFrameworksFoldersLiveInATemporaryBundleThatGoesWithTheApp) {
    // Making an application changes the working directory, so the folder is noted here to see that
    // it is restored.
    char before[PATH_MAX];
    ASSERT_NE(getcwd(before, sizeof(before)), nullptr);
    std::string documents;
    {
        TestApp app;
        documents = app.getFs().getDocumentsPath();
        EXPECT_TRUE(std::filesystem::is_directory(documents));
        // Searching backwards from position 0 can match just at the start, which makes this a
        // prefix test.
        EXPECT_EQ(documents.rfind(std::filesystem::temp_directory_path().string(), 0), 0u) << documents;
    }
    EXPECT_FALSE(std::filesystem::exists(documents));
    char after[PATH_MAX];
    ASSERT_NE(getcwd(after, sizeof(after)), nullptr);
    EXPECT_STREQ(after, before);
}

} // namespace
