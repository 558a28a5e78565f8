#include "WindowTestSupport.h"

#include "platform/app/ApplicationMain.h"
#include "platform/app/LaunchOptions.h"
#include "support/PngPixels.h"
#include "support/RecordingShellApp.h"
#include "twf/event/CoreEvent.h"
#include "twf/shell/AppDelegate.h"

#include <GLES3/gl3.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

using testsupport::RecordingShellApp;
using testsupport::TouchRecord;

// The shell in a window, driving a recording application whose frames run a script.
class ShellWindowTest : public windowtest::WindowTest {
protected:
    void TearDown() override {
        delegate_.reset();
        testsupport::releaseRecordingShellApp();
        windowtest::WindowTest::TearDown();
    }

    // Runs the application loop; `script` runs after each frame with the frame's number, on the frame
    // thread. Answers the loop's exit status.
    int run(std::function<void(RecordingShellApp&, int)> script, int32_t updateMode = 1) {
        testsupport::adjustRecordingShellAppSettings([script, updateMode](twf::CreationSettings& settings) {
            settings.updateMode = updateMode;
            RecordingShellApp* app = testsupport::recordingShellApp();
            app->onFrame = [app, script] { script(*app, app->frames); };
        });
        return runApplication();
    }

    // One run of the application as its settings were adjusted.
    int runApplication() {
        delegate_ = std::make_unique<twf::AppDelegate>(&testsupport::makeRecordingShellApp,
                                                       std::vector<std::string>{"game"});
        ::testing::internal::CaptureStderr();
        const int status = platform::applicationMain(*delegate_);
        delegate_.reset();
        log_ = ::testing::internal::GetCapturedStderr();
        return status;
    }

    static std::vector<uint16_t> types(const std::vector<TouchRecord>& touches) {
        std::vector<uint16_t> found;
        for (const TouchRecord& touch : touches)
            found.push_back(touch.type);
        return found;
    }

    // A run after which the application is released, for tests that run it more than once.
    int runAndRelease() {
        const int status = runApplication();
        testsupport::releaseRecordingShellApp();
        return status;
    }

    // The run ended well and the main view got one tap, at (x, y) of its pixels.
    void expectOneTapAt(int status, int x, int y) const {
        EXPECT_EQ(status, 0) << log_;
        const std::vector<TouchRecord> touches = testsupport::recordingShellApp()->touches();
        ASSERT_EQ(types(touches), (std::vector<uint16_t>{twf::IET_TOUCHPAD_BEGAN, twf::IET_TOUCHPAD_ENDED}));
        EXPECT_EQ(touches[0].x, x);
        EXPECT_EQ(touches[0].y, y);
    }

    std::unique_ptr<twf::AppDelegate> delegate_;
    std::string log_;
};

TEST_F(ShellWindowTest, UpdateThreadModeRunsFiveFramesAndScreenshotsTheClearColour) {
    testsupport::TempDir out;
    const std::string screenshot = out.file("window-mode3.png");
    testsupport::limitRun(5, screenshot);
    const int status = run(
        [](RecordingShellApp& app, int) {
            app.prepare(0);
            glClearColor(4.0f / 255.0f, 169.0f / 255.0f, 243.0f / 255.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            app.present(0);
        },
        twf::AppDelegate::UPDATE_THREAD);
    EXPECT_EQ(status, 0) << log_;
    testsupport::PngPixels shot;
    ASSERT_TRUE(testsupport::readPngPixels(screenshot, shot)) << log_;
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 960);
    EXPECT_EQ(shot.rgbAt(shot.width / 2, shot.height / 2), (std::vector<int>{4, 169, 243}));
}

// Mode 3 in the window: a pause and a resume that arrive while frames run reach the application on the
// update thread, in the order they came.
TEST_F(ShellWindowTest, APauseAndResumeDuringUpdateThreadFramesReachTheApplicationOnItsThread) {
    constexpr int kFrames = 12;
    testsupport::TempDir out;
    testsupport::limitRun(kFrames, out.file("window-pause.png"));
    std::thread::id frameThread;
    const int status = run(
        [&frameThread](RecordingShellApp&, int frame) {
            const uint32_t window = windowtest::mainWindowId();
            if (frame == 1) frameThread = std::this_thread::get_id();
            if (frame == 3) {
                windowtest::pushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
                windowtest::pushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
                windowtest::pushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
            }
        },
        twf::AppDelegate::UPDATE_THREAD);
    EXPECT_EQ(status, 0) << log_;
    const RecordingShellApp& app = *testsupport::recordingShellApp();
    const std::vector<int32_t> pauseAndResume = {
        twf::SYSTEM_BECAME_ACTIVE, twf::SYSTEM_WILL_RESIGN_ACTIVE, twf::SYSTEM_ENTERED_BACKGROUND,
        twf::SYSTEM_WILL_ENTER_FOREGROUND, twf::SYSTEM_BECAME_ACTIVE};
    ASSERT_GE(app.codes.size(), pauseAndResume.size()) << log_;
    EXPECT_EQ(std::vector<int32_t>(app.codes.begin(), app.codes.begin() + pauseAndResume.size()),
              pauseAndResume);
    ASSERT_NE(frameThread, std::thread::id());
    for (size_t i = 0; i < pauseAndResume.size(); ++i)
        EXPECT_EQ(app.codeThreads[i], frameThread) << i;
}

TEST_F(ShellWindowTest, ADragReleasedAfterFocusLossEndsWithACancelledTouch) {
    const int status = run([](RecordingShellApp&, int frame) {
        const uint32_t window = windowtest::mainWindowId();
        if (frame == 1) {
            windowtest::pushButton(window, true, 100, 200);
            windowtest::pushMotion(window, 120, 220);
        }
        if (frame == 3) windowtest::pushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
        if (frame == 5) windowtest::pushButton(window, false, 130, 230);
        if (frame == 6) windowtest::pushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
        if (frame == 7) {
            windowtest::pushButton(window, true, 40, 40);
            windowtest::pushButton(window, false, 40, 40);
        }
        if (frame == 9) platform::endApplication(0);
    });
    EXPECT_EQ(status, 0) << log_;
    RecordingShellApp& app = *testsupport::recordingShellApp();
    const std::vector<TouchRecord> touches = app.touches();
    // The release after the focus loss ends nothing; the next touch starts afresh.
    ASSERT_EQ(types(touches), (std::vector<uint16_t>{twf::IET_TOUCHPAD_BEGAN, twf::IET_TOUCHPAD_MOVED,
                                                     twf::IET_TOUCHPAD_CANCELLED, twf::IET_TOUCHPAD_BEGAN,
                                                     twf::IET_TOUCHPAD_ENDED}));
    EXPECT_EQ(touches[2].touchId, touches[0].touchId);
    EXPECT_EQ(touches[2].x, touches[1].x) << "cancelled where the finger last was";
    EXPECT_EQ(touches[2].y, touches[1].y);
    ASSERT_GE(app.codes.size(), 2u);
    EXPECT_EQ(app.codes[1], twf::SYSTEM_WILL_RESIGN_ACTIVE);
}

TEST_F(ShellWindowTest, AClickInTheSecondWindowIsNoTouchOfTheMainView) {
    const int status = run([](RecordingShellApp&, int frame) {
        if (frame == 1) {
            ASSERT_TRUE(platform::display().showWindow(1, 200, 150));
            const uint32_t second = windowtest::secondWindowId();
            ASSERT_NE(second, 0u);
            windowtest::pushButton(second, true, 10, 10);
            windowtest::pushMotion(second, 20, 20);
            windowtest::pushButton(second, false, 20, 20);
            const uint32_t main = windowtest::mainWindowId();
            windowtest::pushButton(main, true, 50, 60);
            windowtest::pushButton(main, false, 50, 60);
        }
        if (frame == 4) platform::endApplication(0);
    });
    // The window shows the picture's pixels: (50, 60) in it is (50, 60) in pixels.
    expectOneTapAt(status, 50, 60);
}

// In a window turned landscape the mouse touches the panel's point under it: (50, 60) of the held
// picture's pixels is (25, 30) of its points, (320 - 30, 25) of the portrait view, (580, 50) in its
// pixels.
TEST_F(ShellWindowTest, AClickInTheTurnedWindowTouchesThePanelsPointUnderIt) {
    const int status = run([](RecordingShellApp&, int frame) {
        if (frame == 1) twf::AppDelegate::SetPictureTurns(0, 3);
        if (frame == 3) {
            const uint32_t main = windowtest::mainWindowId();
            windowtest::pushButton(main, true, 50, 60);
            windowtest::pushButton(main, false, 50, 60);
        }
        if (frame == 6) platform::endApplication(0);
    });
    expectOneTapAt(status, 580, 50);
}

// What the window shows after a frame of the clear colour, with either kind of context.
TEST_F(ShellWindowTest, TheWindowShowsTheFrameWithAnOpenGLES2OrAnES11Context) {
    struct Case {
        int32_t renderApi;
        const char* version;
        int rgb[3]; // a colour of each case's own: the window is the same for both
    };
    for (const Case& c :
         {Case{2, "OpenGL ES 3", {40, 200, 90}}, Case{1, "OpenGL ES-CM 1.1", {200, 60, 30}}}) {
        SCOPED_TRACE(c.version);
        std::string version;
        std::vector<int> shown;
        testsupport::adjustRecordingShellAppSettings([&](twf::CreationSettings& settings) {
            settings.renderApi = c.renderApi;
            RecordingShellApp* app = testsupport::recordingShellApp();
            app->onFrame = [&, app] {
                app->prepare(0);
                version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
                glClearColor(c.rgb[0] / 255.0f, c.rgb[1] / 255.0f, c.rgb[2] / 255.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
                app->present(0);
                if (app->frames == 3) {
                    shown = windowtest::shownCentreColour(windowtest::mainWindowId());
                    platform::endApplication(0);
                }
            };
        });
        EXPECT_EQ(runAndRelease(), 0);
        EXPECT_EQ(version.rfind(c.version, 0), 0u) << version;
        EXPECT_EQ(shown, (std::vector<int>{c.rgb[0], c.rgb[1], c.rgb[2]})) << log_;
    }
}

// A frame of the phone's 640 x 960 panel, turned as held: blue with a red quarter in the
// framebuffer's first pixels (the panel's bottom-left corner).
void presentQuarteredFrame(RecordingShellApp& app, int turns) {
    twf::AppDelegate::SetPictureTurns(0, turns);
    app.prepare(0);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 640 / 4, 960 / 4);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    app.present(0);
}

// The engine draws a landscape game turned into the phone's portrait framebuffer; the window and the
// screenshot both show the picture as the player holds the phone. The frame is blue with a red
// quarter in the framebuffer's first pixels (the panel's bottom-left corner), which the turn carries
// to a corner of the held picture.
TEST_F(ShellWindowTest, TheWindowAndTheScreenshotShowThePictureAsHeld) {
    struct Case {
        int32_t renderApi;
        int turns;
        int width, height; // of the screenshot
        float redX, redY;  // where the red quarter lies, as parts of the picture's width and height
    };
    const std::vector<int> red = {255, 0, 0}, blue = {0, 0, 255};
    for (const Case& c : {Case{2, 0, 640, 960, 0.1f, 0.9f}, Case{2, 1, 960, 640, 0.1f, 0.1f},
                          Case{2, 2, 640, 960, 0.9f, 0.1f}, Case{2, 3, 960, 640, 0.9f, 0.9f},
                          Case{1, 0, 640, 960, 0.1f, 0.9f}, Case{1, 1, 960, 640, 0.1f, 0.1f}}) {
        SCOPED_TRACE(c.renderApi);
        SCOPED_TRACE(c.turns);
        testsupport::TempDir out;
        const std::string screenshot = out.file("held.png");
        testsupport::limitRun(3, screenshot);
        testsupport::PngPixels shown;
        bool read = false;
        testsupport::adjustRecordingShellAppSettings([&](twf::CreationSettings& settings) {
            settings.renderApi = c.renderApi;
            RecordingShellApp* app = testsupport::recordingShellApp();
            app->onFrame = [&, app] {
                presentQuarteredFrame(*app, c.turns);
                if (app->frames == 3) read = windowtest::shownPicture(windowtest::mainWindowId(), shown);
            };
        });
        EXPECT_EQ(runAndRelease(), 0);
        testsupport::PngPixels shot;
        ASSERT_TRUE(testsupport::readPngPixels(screenshot, shot)) << log_;
        ASSERT_TRUE(read);
        EXPECT_EQ(shot.width, c.width);
        EXPECT_EQ(shot.height, c.height);
        // The window shows every pixel of the picture, each where the screenshot has it.
        EXPECT_EQ(shown.width, c.width);
        EXPECT_EQ(shown.height, c.height);
        EXPECT_TRUE(shown.rgba == shot.rgba);
        for (const testsupport::PngPixels* picture : {&shot, &shown}) {
            const auto at = [picture](float x, float y) {
                return picture->rgbAt(int(x * float(picture->width)), int(y * float(picture->height)));
            };
            EXPECT_EQ(at(c.redX, c.redY), red);
            EXPECT_EQ(at(1.0f - c.redX, c.redY), blue);
            EXPECT_EQ(at(c.redX, 1.0f - c.redY), blue);
            EXPECT_EQ(at(1.0f - c.redX, 1.0f - c.redY), blue);
        }
    }
}

// A window the user made smaller shows the whole turned picture stretched to its size: the red
// quarter of the held 960 x 640 picture (its top-left 240 x 160) is the top-left 120 x 80 of a
// window of half the size.
TEST_F(ShellWindowTest, AWindowMadeSmallerShowsTheTurnedPictureStretched) {
    constexpr int kTurns = 1, kSmallerWidth = 480, kSmallerHeight = 320;
    const std::vector<int> red = {255, 0, 0}, blue = {0, 0, 255};
    for (const int32_t renderApi : {2, 1}) {
        SCOPED_TRACE(renderApi);
        testsupport::TempDir out;
        testsupport::limitRun(6, out.file("held.png"));
        testsupport::PngPixels shown;
        bool read = false;
        testsupport::adjustRecordingShellAppSettings([&](twf::CreationSettings& settings) {
            settings.renderApi = renderApi;
            RecordingShellApp* app = testsupport::recordingShellApp();
            app->onFrame = [&, app] {
                presentQuarteredFrame(*app, kTurns);
                if (app->frames == 2)
                    SDL_SetWindowSize(SDL_GetWindowFromID(windowtest::mainWindowId()), kSmallerWidth,
                                      kSmallerHeight);
                if (app->frames == 6) read = windowtest::shownPicture(windowtest::mainWindowId(), shown);
            };
        });
        EXPECT_EQ(runAndRelease(), 0);
        ASSERT_TRUE(read);
        EXPECT_EQ(shown.width, kSmallerWidth);
        EXPECT_EQ(shown.height, kSmallerHeight);
        EXPECT_EQ(shown.rgbAt(60, 40), red);
        EXPECT_EQ(shown.rgbAt(180, 40), blue);
        EXPECT_EQ(shown.rgbAt(60, 120), blue);
        EXPECT_EQ(shown.rgbAt(420, 280), blue);
    }
}

} // namespace
