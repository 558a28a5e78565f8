/*
 * Runs the application shell against a scripted display and a recording application: launch, life
 * cycle, rotation, the ways of driving frames and an external display. launch() takes the delegate
 * through the calls the system would make; after that a test calls the delegate, the device or the
 * run loop and reads what the application recorded. Some effects are not immediate: posted display
 * records need an app.update(), and giving up a display needs a turn of the main run loop before
 * that. Device facts and launch options are shared by the process, so TearDown() restores them.
 */
#include "platform/app/LaunchOptions.h"
#include "platform/app/RunLoop.h"
#include "platform/device/Device.h"
#include "platform/display/Display.h"
#include "platform/motion/Motion.h"
#include "support/AppFixture.h"
#include "support/RecordingShellApp.h"
#include "support/ScriptedDisplayScope.h"
#include "twf/app/App.h"
#include "twf/event/DisplayEvent.h"
#include "twf/shell/AppDelegate.h"
#include "twf/thread/Thread.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using RecordingApp = testsupport::RecordingShellApp;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setDeviceFacts(platform::DeviceFacts{}); }
    void TearDown() override {
        // The delegate goes first, while the application it drives still exists.
        delegate_.reset();
        testsupport::releaseRecordingShellApp();
        platform::setDeviceFacts(platform::DeviceFacts{});
        platform::setLaunchOptions(platform::LaunchOptions{});
    }

    // Launches the shell as the application loop would, with the application's settings adjusted first.
    RecordingApp& launch(const std::function<void(twf::CreationSettings&)>& adjust = nullptr) {
        delegate_ = std::make_unique<twf::AppDelegate>(&testsupport::makeRecordingShellApp,
                                                       std::vector<std::string>{"game"});
        delegate_->didFinishLaunching();
        testsupport::adjustRecordingShellAppSettings(adjust);
        delegate_->didBecomeActive();
        return *testsupport::recordingShellApp();
    }

    // Describes a screen with a single mode, the given one. Tests that need a choice of modes
    // replace or clear the list afterwards.
    platform::ScreenInfo screen(float pointWidth, float pointHeight, float scale, int modeWidth,
                                int modeHeight) {
        platform::ScreenInfo info;
        info.pointWidth = pointWidth;
        info.pointHeight = pointHeight;
        info.scale = scale;
        info.modeWidth = modeWidth;
        info.modeHeight = modeHeight;
        info.modes.push_back({float(modeWidth), float(modeHeight)});
        return info;
    }

    testsupport::AppEnvironment environment_;
    testsupport::ScriptedDisplayScope display_;
    std::unique_ptr<twf::AppDelegate> delegate_;
};

// The pixel size is the point size times the scale finally chosen. A scale below 1 is raised to 1,
// so 320 by 480 at 0.5 stays 320 by 480. The 300 by 480 screen is measured at scale 1, although it
// reports 2 and a mode of 600 by 960.
TEST_F(ShellTest, InitViewMeasuresTheScreenInPixels) {
    struct Case {
        float pointWidth, pointHeight, scale;
        int modeWidth, modeHeight;
        float expectedScale;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {320, 480, 2.0f, 640, 960, 2.0f, 640, 960},    {320, 480, 0.5f, 640, 960, 1.0f, 320, 480},
        {768, 1024, 1.0f, 768, 1024, 1.0f, 768, 1024}, {320, 568, 2.0f, 640, 1136, 2.0f, 640, 1136},
        {300, 480, 2.0f, 600, 960, 1.0f, 300, 480},
    };
    for (const Case& c : cases) {
        display_.display().screens = {
            screen(c.pointWidth, c.pointHeight, c.scale, c.modeWidth, c.modeHeight)};
        // No application factory is needed, because the test calls initView() itself and never
        // makes the shell active.
        twf::AppDelegate delegate(nullptr, {});
        delegate.didFinishLaunching();
        twf::CreationSettings settings;
        twf::PlatformInfo info;
        delegate.initView(&settings, &info);
        EXPECT_FLOAT_EQ(settings.contentScale, c.expectedScale) << c.modeWidth << "x" << c.modeHeight;
        EXPECT_EQ(settings.width, c.expectedWidth);
        EXPECT_EQ(settings.height, c.expectedHeight);
    }
}

TEST_F(ShellTest, RenderApiWithoutAnApiBitAsksForEs2ThenEs1) {
    twf::AppDelegate delegate(nullptr, {});
    delegate.didFinishLaunching();
    twf::CreationSettings settings;
    twf::PlatformInfo info;
    // Asks for more contexts than there is room for; the request is cut down and is no error.
    settings.sharedContexts = 3;
    delegate.initView(&settings, &info);
    // The setting is written back as 3, and the context created is the ES2 one.
    EXPECT_EQ(settings.renderApi, 3);
    ASSERT_NE(delegate.context(), nullptr);
    EXPECT_EQ(delegate.context()->api, platform::GlApi::ES2);
    // Only as many extra contexts as the platform info holds.
    EXPECT_NE(info.extraContexts[0], nullptr);

    // With ES2 refused, the same request has to end with an ES1 context and not with none.
    display_.display().refuseES2 = true;
    twf::AppDelegate fallback(nullptr, {});
    fallback.didFinishLaunching();
    twf::CreationSettings es1Settings;
    twf::PlatformInfo es1Info;
    fallback.initView(&es1Settings, &es1Info);
    ASSERT_NE(fallback.context(), nullptr);
    EXPECT_EQ(fallback.context()->api, platform::GlApi::ES1);
}

// Versions are compared number by number. "3.10" counts as later than "3.2", though it would sort
// before it as text or as a decimal. Mode 1 needs at least 3.1, external displays at least 3.2.
TEST_F(ShellTest, SystemVersionChoosesTheDriverAndExternalDisplays) {
    struct Case {
        const char* version;
        int32_t expectedMode;
        bool multipleScreens;
    };
    const Case cases[] = {{"3.0", 2, false}, {"3.1", 1, false}, {"3.2", 1, true}, {"3.10", 1, true}};
    for (const Case& c : cases) {
        platform::DeviceFacts facts;
        facts.systemVersion = c.version;
        platform::setDeviceFacts(facts);
        twf::AppDelegate delegate(nullptr, {});
        delegate.didFinishLaunching();
        twf::CreationSettings settings;
        twf::PlatformInfo info;
        delegate.initView(&settings, &info);
        EXPECT_EQ(delegate.updateMode(), c.expectedMode) << c.version;
        EXPECT_EQ(delegate.isMultipleScreenSupported(), c.multipleScreens) << c.version;
        EXPECT_TRUE(delegate.isAnimating());
    }
}

// The launch records 1, then each of the eight calls adds one code. Rotations go into the same
// list as the orientation less one: 5 gives 4 and 0 gives -1, so the second 4 is a rotation and
// the first one the move to the background.
TEST_F(ShellTest, LifeCycleAndRotationBecomeFrameworkRecords) {
    RecordingApp& app = launch();
    delegate_->willResignActive();
    delegate_->didEnterBackground();
    delegate_->willEnterForeground();
    delegate_->didBecomeActive();
    delegate_->didReceiveMemoryWarning();
    delegate_->didRotate(5); // face up
    delegate_->didRotate(0); // unknown
    delegate_->willTerminate();
    EXPECT_EQ(app.codes, (std::vector<int32_t>{1, 2, 4, 5, 1, 6, 4, -1, 3}));
}

// After the launch's 1, orientations 3 and 4 arrive as 2 and 3; the last 3 is the termination. The
// turn made after it leaves no code, so the observer must be gone by then.
TEST_F(ShellTest, TurningTheDeviceIsObservedFromTheViewsUntilTermination) {
    RecordingApp& app = launch();
    platform::turnDevice(3); // landscape left
    platform::turnDevice(4);
    delegate_->willTerminate();
    platform::turnDevice(1);
    // The orientation is process-wide and is set back to unknown for the tests that follow.
    platform::setDeviceOrientation(0);
    EXPECT_EQ(app.codes, (std::vector<int32_t>{1, 2, 3, 3}));
}

TEST_F(ShellTest, FrameDriversRunTheApplicationsUpdate) {
    RecordingApp& app = launch();
    platform::RunLoop& loop = platform::RunLoop::main();
    // A frame is already counted when this runs, so stopping the loop at 3 leaves the total at
    // exactly 3.
    app.onFrame = [&] {
        if (app.frames == 3) loop.stop();
    };
    loop.run();
    EXPECT_EQ(app.frames, 3);

    // A frame interval below 1 is ignored; the repeating timer drives frames just the same.
    delegate_->setAnimationFrameInterval(0);
    EXPECT_EQ(delegate_->animationFrameInterval(), 1);
    // Stopping takes effect at once for isAnimating(), with no further turn of the loop.
    delegate_->stopAnimation();
    EXPECT_FALSE(delegate_->isAnimating());
}

TEST_F(ShellTest, TheUpdateThreadRunsFramesAsTheMainThreadUntilTheApplicationStops) {
    // Written on the update thread and read here while it runs, hence atomic.
    std::atomic<bool> frameThreadIsMain{false};
    std::atomic<int> frames{0};
    // The frame script is in place before the thread starts, which it does as the shell becomes active.
    launch([&](twf::CreationSettings& settings) {
        settings.updateMode = 3;
        RecordingApp* app = testsupport::recordingShellApp();
        // The application pointer is captured by value because it is local to this settings
        // callback, while the frame script runs long after the callback has returned. The counters
        // belong to the test and may be captured by reference.
        app->onFrame = [&, app] {
            frameThreadIsMain = twf::Thread::isMainThread();
            if (++frames >= 5) app->stop();
        };
    });
    // Polls for about two seconds at least, so a thread that never starts fails the checks and
    // does not hang the test.
    for (int i = 0; i < 2000 && frames < 5; ++i)
        twf::Thread::sleep(1);
    // The role of main thread is expected to stay with the update thread until stopAnimation(),
    // even if the application has already asked to stop.
    EXPECT_FALSE(twf::Thread::isMainThread()) << "the update thread is the main thread while it runs";
    delegate_->stopAnimation(); // waits for the thread
    EXPECT_GE(frames, 5);
    EXPECT_TRUE(frameThreadIsMain);
    // Then this thread is again, with the context: work handed to the frame thread still runs.
    EXPECT_TRUE(twf::Thread::isMainThread());
    // Started again, the thread ends at once: the running flag stays clear.
    const int before = frames;
    // The application's stop() from the fifth frame still holds, so this start must not add a
    // frame.
    delegate_->startAnimation();
    delegate_->stopAnimation();
    EXPECT_EQ(frames, before);
}

// The update thread starts while the initialization runs on this thread, which keeps the context until
// the launch has finished: no frame runs before.
TEST_F(ShellTest, InUpdateThreadModeFramesWaitForTheEndOfTheInitialization) {
    std::atomic<int> frames{0};
    // Starts at -1, so that the check for 0 also fails if the hook is never called.
    int framesDuringInit = -1;
    bool contextDuringInit = false;
    launch([&](twf::CreationSettings& settings) {
        settings.updateMode = 3;
        RecordingApp* app = testsupport::recordingShellApp();
        // Runs inside the launch, on the launching thread, which is why the two results need not
        // be atomic.
        app->afterInit = [&] {
            twf::Thread::sleep(200); // time enough for an early thread to run frames
            framesDuringInit = frames;
            contextDuringInit = platform::display().currentContext() != nullptr;
        };
        app->onFrame = [&, app] {
            if (++frames >= 3) app->stop();
        };
    });
    for (int i = 0; i < 2000 && frames < 3; ++i)
        twf::Thread::sleep(1);
    delegate_->stopAnimation();
    // Any frame before the end of the launch would show here, since the hook slept with the update
    // thread already started.
    EXPECT_EQ(0, framesDuringInit);
    EXPECT_TRUE(contextDuringInit);
    EXPECT_GE(frames, 3);
}

// The launch option's frame driver takes the place of the one the application's settings name.
TEST_F(ShellTest, TheUpdateModeOfTheLaunchOptionsIsTheOneUsed) {
    // Starts from the current options, so that just the update mode differs.
    platform::LaunchOptions options = platform::launchOptions();
    options.updateMode = 2;
    platform::setLaunchOptions(options);
    // The application asks for mode 1 and the option says 2; the delegate must report 2.
    launch([](twf::CreationSettings& settings) { settings.updateMode = 1; });
    EXPECT_EQ(delegate_->updateMode(), 2);
    delegate_->stopAnimation();
}

// In the foreground the pump draws by itself, in the background a timer asks for each frame.
// Frames 1 to 3 run in the foreground, the third resigns, and 4 to 6 must still come, or the loop
// would never be stopped.
TEST_F(ShellTest, TheEventPumpDrawsWhileInTheForegroundAndOneFramePerTimerInTheBackground) {
    RecordingApp& app = launch([](twf::CreationSettings& settings) { settings.updateMode = 4; });
    platform::RunLoop& loop = platform::RunLoop::main();
    int foregroundFrames = 0;
    app.onFrame = [&] {
        // Counted before the resignation below, so the third frame still belongs to the
        // foreground.
        if (delegate_->isForeground()) ++foregroundFrames;
        if (app.frames == 3) delegate_->willResignActive();
        if (app.frames == 6) loop.stop();
    };
    ::testing::internal::CaptureStderr();
    loop.run();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.frames, 6);
    EXPECT_EQ(foregroundFrames, 3); // the third frame resigned; the rest ran in the background
    EXPECT_NE(log.find("Start pump events"), std::string::npos);
    EXPECT_NE(log.find("Stop pump events"), std::string::npos);
}

TEST_F(ShellTest, ExternalDisplayIsOfferedWithItsSmallestModeAndCanBeRefused) {
    platform::DeviceFacts facts;
    platform::setDeviceFacts(facts);
    RecordingApp& app = launch();
    platform::ScriptedDisplay& display = display_.display();
    platform::ScreenInfo external = screen(1280, 720, 1.0f, 1280, 720);
    external.modes = {{1280, 720}, {800, 600}};
    // Added after the launch, so the shell first deals with this screen when addScreen(1) is
    // called.
    display.screens.push_back(external);
    EXPECT_EQ(twf::AppDelegate::GetDisplayStatus(1), twf::AppDelegate::DISPLAY_AVAILABLE);

    int proposed = -1;
    // The answer decides: false leaves the display without window or view, and its status stays
    // available, so it can be offered again.
    app.onOffer = [&](twf::DisplayEvent& offer) {
        proposed = offer.selectedMode;
        return false; // refuse
    };
    ::testing::internal::CaptureStderr();
    delegate_->addScreen(1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("User abort usage of second display"),
              std::string::npos);
    // The second mode is proposed for its area: 800 x 600 = 480000 against 1280 x 720 = 921600.
    EXPECT_EQ(proposed, 1);
    EXPECT_EQ(delegate_->secondView(), nullptr);
    EXPECT_EQ(display.shownWindows.count(1), 0u);
    EXPECT_EQ(twf::AppDelegate::GetDisplayStatus(1), twf::AppDelegate::DISPLAY_AVAILABLE);
}

TEST_F(ShellTest, AnAcceptedDisplayGetsAWindowAndGivingItUpPostsTheEvents) {
    RecordingApp& app = launch();
    platform::ScriptedDisplay& display = display_.display();
    platform::ScreenInfo external = screen(1024, 768, 1.0f, 1024, 768);
    external.modes = {{640, 480}, {1024, 768}, {800, 600}};
    display.screens.push_back(external);
    app.onOffer = [](twf::DisplayEvent& offer) {
        EXPECT_EQ(offer.selectedMode, 0); // the smallest area
        EXPECT_EQ(offer.modeCount, 3);
        // The application chooses by writing into the offer. The proposal was index 0, and index 2
        // makes the display run at 800 by 600.
        offer.selectedMode = 2;
        return true;
    };
    ::testing::internal::CaptureStderr();
    delegate_->addScreen(1);
    app.update(); // the connected record is posted
    EXPECT_NE(delegate_->secondView(), nullptr);
    EXPECT_EQ(display.currentModes[1], 2);
    EXPECT_EQ(app.connectedMode.width, 800);
    EXPECT_EQ(app.connectedMode.height, 600);
    EXPECT_EQ(twf::AppDelegate::GetDisplayStatus(1), twf::AppDelegate::DISPLAY_IN_USE);
    EXPECT_GE(twf::AppDelegate::GetFrameBufferAtScreenIndex(1), 0);

    // Offered again while in use: given up first, then offered anew.
    app.displayKinds.clear();
    delegate_->addScreen(1);
    app.update();
    // Giving up alone yields 2 and 3, as the end of this test shows, so 0 and 1 belong to the new
    // offer and connection. The 3 comes after the 0 because 3 and 1 are posted and wait for
    // update(), while 2 and 0 go out at once.
    EXPECT_EQ(app.displayKinds, (std::vector<int>{2, 0, 3, 1}));

    // Resigning gives the display up on the next turn of the main loop.
    app.displayKinds.clear();
    delegate_->willResignActive();
    // Resigning merely schedules the work. This turn of the loop removes the view, and the update
    // after it delivers the posted record.
    platform::RunLoop::main().runOnce();
    app.update();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(delegate_->secondView(), nullptr);
    EXPECT_EQ(app.displayKinds, (std::vector<int>{2, 3}));
}

// Version 3.1 lies just below the first with external displays, so a second screen that is really
// there is still reported as not available and cannot be connected.
TEST_F(ShellTest, OldSystemsHaveNoExternalDisplay) {
    platform::DeviceFacts facts;
    facts.systemVersion = "3.1";
    platform::setDeviceFacts(facts);
    launch();
    display_.display().screens.push_back(screen(1024, 768, 1.0f, 1024, 768));
    EXPECT_EQ(twf::AppDelegate::GetDisplayStatus(1), twf::AppDelegate::DISPLAY_NOT_AVAILABLE);
    EXPECT_FALSE(twf::AppDelegate::ConnectDisplay(1));
}

// The screen itself reports 1024 by 768, but the chosen mode is 800 by 600. The record, the
// window, the view's buffer and the size queried by index must agree on the mode; one of them
// taking the screen's size would draw at the wrong scale.
TEST_F(ShellTest, TheChosenModeSizesTheSecondWindowItsBufferAndItsScreen) {
    RecordingApp& app = launch();
    platform::ScriptedDisplay& display = display_.display();
    platform::ScreenInfo external = screen(1024, 768, 1.0f, 1024, 768);
    external.modes = {{1024, 768}, {800, 600}};
    display.screens.push_back(external);
    app.onOffer = [](twf::DisplayEvent&) { return true; }; // takes the proposed, smallest mode
    ::testing::internal::CaptureStderr();
    delegate_->addScreen(1);
    const std::string log = ::testing::internal::GetCapturedStderr();
    app.update();
    EXPECT_EQ(app.connectedMode.width, 800);
    EXPECT_EQ(app.connectedMode.height, 600);
    EXPECT_EQ(display.shownWindows[1], (std::pair<int, int>{800, 600}));
    ASSERT_NE(delegate_->secondView(), nullptr);
    EXPECT_EQ(delegate_->secondView()->backingWidth(), 800);
    EXPECT_EQ(delegate_->secondView()->backingHeight(), 600);
    int32_t width = 0, height = 0;
    twf::AppDelegate::GetWindowSizeAtScreenIndex(1, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_NE(log.find("Second window created: 800.000000x600.000000"), std::string::npos) << log;
}

// The offer has room for 16 modes. Widths fall by 10 from 2000, so index 15 is 1850 wide and the
// smallest of those offered. The 100 by 100 mode at index 19 would win if the search went past the
// room.
TEST_F(ShellTest, OnlySixteenModesAreOfferedAndSizesPast16BitsAreHeldAt65535) {
    RecordingApp& app = launch();
    platform::ScreenInfo external = screen(1024, 768, 1.0f, 1024, 768);
    // screen() has put in a mode of its own; without clearing it the indexes below would be off by
    // one.
    external.modes.clear();
    for (int i = 0; i < 20; ++i)
        external.modes.push_back({float(2000 - 10 * i), 1000});
    external.modes[3] = {70000.0f, 1e9f};
    external.modes[19] = {100, 100}; // the smallest, but past the record's room
    display_.display().screens.push_back(external);
    twf::DisplayEvent offer{};
    app.onOffer = [&](twf::DisplayEvent& offered) {
        // Copied, because the checks run after the callback has returned.
        offer = offered;
        return false;
    };
    ::testing::internal::CaptureStderr();
    delegate_->addScreen(1);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(offer.modeCount, 16);
    EXPECT_EQ(offer.selectedMode, 15); // 1850 x 1000, the smallest of the sixteen
    EXPECT_EQ(offer.modes[3].width, 65535);
    EXPECT_EQ(offer.modes[3].height, 65535);
    EXPECT_EQ(offer.modes[15].width, 1850);
    // Modes are logged by index from 0, so #16 would be the seventeenth.
    EXPECT_EQ(log.find("Screen mode #16"), std::string::npos);
}

// The screen vanishes from the list before the shell is told. Disconnecting index 1 must therefore
// work from the display the shell is showing and not look the screen up; otherwise window and view
// would stay behind.
TEST_F(ShellTest, DisconnectingAfterTheScreenListShrankGivesUpTheShownDisplay) {
    RecordingApp& app = launch();
    platform::ScriptedDisplay& display = display_.display();
    platform::ScreenInfo external = screen(1024, 768, 1.0f, 1024, 768);
    display.screens.push_back(external);
    app.onOffer = [](twf::DisplayEvent&) { return true; };
    ::testing::internal::CaptureStderr();
    delegate_->addScreen(1);
    ASSERT_NE(delegate_->secondView(), nullptr);
    app.update();               // the connected record
    display.screens.pop_back(); // unplugged before the shell heard of it
    app.displayKinds.clear();
    // Answers true at once; the display is really given up in the turn of the loop that follows.
    EXPECT_TRUE(twf::AppDelegate::DisconnectDisplay(1));
    platform::RunLoop::main().runOnce();
    app.update();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(delegate_->secondView(), nullptr);
    EXPECT_EQ(display.shownWindows.count(1), 0u);
    EXPECT_EQ(app.displayKinds, (std::vector<int>{2, 3}));
    // Not merely available again, as after a refusal: the screen itself is gone.
    EXPECT_EQ(twf::AppDelegate::GetDisplayStatus(1), twf::AppDelegate::DISPLAY_NOT_AVAILABLE);
}

} // namespace
