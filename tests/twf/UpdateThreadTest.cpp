/*
 * Runs the application delegate in its update-thread mode against a scripted display and checks
 * what that thread may do. Each test makes a delegate, finishes launching, and in the settings
 * hook selects the mode and installs an `onFrame` hook on the recording application. Activation,
 * or `applicationMain`, then starts the frames. In the tests that drive the delegate directly, the
 * main thread polls a shared atomic and calls `stopAnimation` before it reads what the hook wrote.
 * That order matters: the atomics carry the progress, while the other results are plain variables.
 */
#include "platform/app/ApplicationMain.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/RunLoop.h"
#include "support/AppFixture.h"
#include "support/PngPixels.h"
#include "support/RecordingShellApp.h"
#include "support/ScriptedDisplayScope.h"
#include "twf/shell/AppDelegate.h"
#include "twf/thread/Thread.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::RecordingShellApp;

// Kept as byte values because they are compared with bytes read back. `clearTo` divides them by
// 255, so 169 becomes about 0.663 and rounds to 169 again in a framebuffer with eight bits a
// channel.
constexpr int kSkyBlue[3] = {4, 169, 243};

void clearTo(const int (&rgb)[3]) {
    glClearColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The centre pixel of the bound framebuffer, read through the display.
std::vector<int> centreOfBoundFramebuffer(const twf::GenericGLView& view) {
    std::vector<uint8_t> rgba;
    // A failed read gives an empty vector, which can't equal the three expected components, so the
    // caller's comparison fails and no empty buffer is indexed.
    if (!platform::display().readPixels(view.backingWidth(), view.backingHeight(), rgba)) return {};
    // Rows are packed with four bytes a pixel. For a view 4 wide and 2 high the centre is row 1,
    // column 2: (1 * 4 + 2) * 4 = 24. The cast comes before the multiplication, so the product is
    // not formed in `int`.
    const size_t offset =
        (static_cast<size_t>(view.backingHeight() / 2) * view.backingWidth() + view.backingWidth() / 2) * 4;
    return {rgba[offset], rgba[offset + 1], rgba[offset + 2]};
}

// The members are destroyed in reverse order, so the environment and the scripted display outlive
// the delegate even without the explicit reset in `TearDown`.
class UpdateThreadTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The delegate goes first, while the recording application that it was given the factory
        // for has not been released yet.
        delegate_.reset();
        testsupport::releaseRecordingShellApp();
    }

    // The fixture keeps ownership. The reference is good until the next call, a reset of
    // `delegate_` or the tear-down.
    twf::AppDelegate& makeDelegate() {
        delegate_ = std::make_unique<twf::AppDelegate>(&testsupport::makeRecordingShellApp,
                                                       std::vector<std::string>{"game"});
        return *delegate_;
    }

    testsupport::AppEnvironment environment_;
    testsupport::ScriptedDisplayScope display_;
    std::unique_ptr<twf::AppDelegate> delegate_;
};

TEST_F(UpdateThreadTest, TheUpdateThreadOwnsTheContextClearsAndReadsBackThenGivesItBack) {
    twf::AppDelegate& delegate = makeDelegate();
    delegate.didFinishLaunching();
    // Set last in the hook. The writes to `version`, `centre` and `contextIsMain` come before it,
    // so they are visible to the main thread once it has seen true.
    std::atomic<bool> done{false};
    std::string version;
    std::vector<int> centre;
    bool contextIsMain = false;
    // The hook is set before the first frame can run: the thread starts inside the activation.
    testsupport::adjustRecordingShellAppSettings([&](twf::CreationSettings& settings) {
        settings.updateMode = twf::AppDelegate::UPDATE_THREAD;
        RecordingShellApp* app = testsupport::recordingShellApp();
        // `app` is captured by value because it is a local of the settings lambda, which has
        // returned by the time a frame runs. The rest are locals of the test and outlive the
        // thread.
        app->onFrame = [&, app] {
            // Frames that still come after the first one leave the results alone, as the main
            // thread may be reading them.
            if (done) return;
            const GLubyte* text = glGetString(GL_VERSION);
            version = text ? reinterpret_cast<const char*>(text) : "";
            contextIsMain = platform::display().currentContext() == twf::AppDelegate::GetMainContext();
            clearTo(kSkyBlue);
            centre = centreOfBoundFramebuffer(*delegate.mainView());
            done = true;
            app->stop();
        };
    });
    delegate.didBecomeActive();
    // The wait is bounded, so a thread that never starts fails the test and doesn't hang it.
    for (int i = 0; i < 10000 && !done; ++i)
        twf::Thread::sleep(1);
    // Stopping comes before the first assertion: a failed `ASSERT_TRUE` returns at once and would
    // destroy the locals that a running hook still refers to.
    delegate.stopAnimation();
    ASSERT_TRUE(done) << "no frame ran on the update thread";
    EXPECT_FALSE(version.empty()) << "the update thread has no current context";
    EXPECT_TRUE(contextIsMain);
    EXPECT_EQ(centre, (std::vector<int>{kSkyBlue[0], kSkyBlue[1], kSkyBlue[2]}));
    // The main thread has the context back once the thread has ended.
    EXPECT_EQ(platform::display().currentContext(), delegate.context());
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
}

// A frame waits for work it hands to the main thread (as a loading step that builds a view does) while
// the main thread, not turning its loop, stops the frames: the main thread runs that work as it waits
// for the update thread, and both end.
TEST_F(UpdateThreadTest, StoppingWhileAFrameWaitsOnTheMainThreadRunsThatWorkThereAndEnds) {
    twf::AppDelegate& delegate = makeDelegate();
    delegate.didFinishLaunching();
    std::atomic<bool> waiting{false}, served{false};
    std::thread::id servedOn;
    testsupport::adjustRecordingShellAppSettings([&](twf::CreationSettings& settings) {
        settings.updateMode = twf::AppDelegate::UPDATE_THREAD;
        testsupport::recordingShellApp()->onFrame = [&] {
            // `exchange` returns the old value, so the first frame alone goes on to hand over
            // work. The flag is up before that frame blocks, which tells the main thread that it
            // can begin the stop.
            if (waiting.exchange(true)) return;
            platform::RunLoop::main().performOnMainThreadAndWait([&] {
                servedOn = std::this_thread::get_id();
                served = true;
            });
        };
    });
    delegate.didBecomeActive();
    for (int i = 0; i < 10000 && !waiting; ++i)
        twf::Thread::sleep(1);
    ASSERT_TRUE(waiting) << "no frame ran on the update thread";
    // The main thread has only slept up to here, so the frame is still blocked on its work. This
    // call has to run that work, or neither side could go on.
    delegate.stopAnimation();
    EXPECT_TRUE(served);
    // The test body is on the main thread, so equal ids show that the work ran there and not on
    // the update thread.
    EXPECT_EQ(servedOn, std::this_thread::get_id());
}

// Mode 3 keeps to the display's refresh rate, which here is not the usual 60.
TEST_F(UpdateThreadTest, FramesFollowTheDisplaysRefreshRate) {
    constexpr double kRefreshRate = 50.0;
    constexpr int kMeasured = 50;
    constexpr double kTolerance = 0.1;
    using Clock = std::chrono::steady_clock;
    // Set before the delegate exists, so that whatever it reads of the screen is already the
    // changed rate.
    display_.display().screens[0].refreshRate = kRefreshRate;
    twf::AppDelegate& delegate = makeDelegate();
    delegate.didFinishLaunching();
    std::atomic<bool> done{false};
    std::vector<Clock::time_point> times;
    testsupport::adjustRecordingShellAppSettings([&](twf::CreationSettings& settings) {
        settings.updateMode = twf::AppDelegate::UPDATE_THREAD;
        RecordingShellApp* app = testsupport::recordingShellApp();
        app->onFrame = [&, app] {
            if (done) return;
            times.push_back(Clock::now());
            // Fifty intervals need fifty-one time stamps: the frame that brings the size to 51 is
            // the first to pass this line.
            if (times.size() <= kMeasured) return;
            done = true;
            app->stop();
        };
    });
    delegate.didBecomeActive();
    for (int i = 0; i < 20000 && !done; ++i)
        twf::Thread::sleep(1);
    delegate.stopAnimation();
    ASSERT_TRUE(done);
    const double seconds = std::chrono::duration<double>(times.back() - times.front()).count();
    // 50 intervals in 1.0 s give 50, within the accepted 45 to 55. Frames paced at 60 would take
    // about 0.83 s and fail the upper bound.
    const double rate = kMeasured / seconds;
    EXPECT_GT(rate, kRefreshRate * (1 - kTolerance));
    EXPECT_LT(rate, kRefreshRate * (1 + kTolerance));
}

// Pausing and resuming while frames run: the events reach the application on the update thread, between
// frames, in the order they were sent.
TEST_F(UpdateThreadTest, PauseAndResumeDuringFramesReachTheApplicationBetweenFrames) {
    constexpr int kFramesBetween = 3;
    twf::AppDelegate& delegate = makeDelegate();
    delegate.didFinishLaunching();
    std::atomic<int> frames{0};
    std::thread::id updateThread;
    testsupport::adjustRecordingShellAppSettings([&](twf::CreationSettings& settings) {
        settings.updateMode = twf::AppDelegate::UPDATE_THREAD;
        RecordingShellApp* app = testsupport::recordingShellApp();
        app->onFrame = [&] {
            // The first frame records its thread, as the reference for the event threads below.
            if (frames++ == 0) updateThread = std::this_thread::get_id();
        };
    });
    const auto waitForFrames = [&](int count) {
        // The target counts from the present frame: with 4 frames run and 3 asked for, it waits
        // for 7. Each phase thus gets frames of its own between the events.
        const int target = frames + count;
        for (int i = 0; i < 20000 && frames < target; ++i)
            twf::Thread::sleep(1);
    };
    delegate.didBecomeActive();
    waitForFrames(kFramesBetween);
    delegate.willResignActive();
    delegate.didEnterBackground();
    waitForFrames(kFramesBetween);
    delegate.willEnterForeground();
    delegate.didBecomeActive();
    waitForFrames(kFramesBetween);
    delegate.stopAnimation();

    const RecordingShellApp& app = *testsupport::recordingShellApp();
    EXPECT_EQ(app.codes,
              (std::vector<int32_t>{twf::SYSTEM_BECAME_ACTIVE, twf::SYSTEM_WILL_RESIGN_ACTIVE,
                                    twf::SYSTEM_ENTERED_BACKGROUND, twf::SYSTEM_WILL_ENTER_FOREGROUND,
                                    twf::SYSTEM_BECAME_ACTIVE}));
    // A default id stands for no thread. Without this check, a run with no frames would be
    // compared against that empty id.
    ASSERT_NE(updateThread, std::thread::id());
    for (std::thread::id thread : app.codeThreads)
        EXPECT_EQ(thread, updateThread);
}

TEST_F(UpdateThreadTest, AFrameLimitedRunEndsCleanlyWithAScreenshotOfTheClearColour) {
    testsupport::TempDir out;
    const std::string screenshot = out.file("mode3.png");
    testsupport::limitRun(5, screenshot);
    testsupport::adjustRecordingShellAppSettings([](twf::CreationSettings& settings) {
        settings.updateMode = twf::AppDelegate::UPDATE_THREAD;
        RecordingShellApp* app = testsupport::recordingShellApp();
        app->onFrame = [app] {
            app->prepare(0);
            clearTo(kSkyBlue);
            app->present(0);
        };
    });
    ::testing::internal::CaptureStderr();
    // The run goes through the whole entry function here, so the frame limit, not the test, ends
    // it. The hook captures just the application pointer and needs no local of the test.
    const int status = platform::applicationMain(makeDelegate());
    delegate_.reset(); // stops the update thread
    // Taken after the delegate is gone, so that messages from its shutdown are in the log shown on
    // failure.
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << log;
    testsupport::PngPixels shot;
    ASSERT_TRUE(testsupport::readPngPixels(screenshot, shot)) << log;
    EXPECT_EQ(shot.rgbAt(shot.width / 2, shot.height / 2),
              (std::vector<int>{kSkyBlue[0], kSkyBlue[1], kSkyBlue[2]}));
    EXPECT_GE(testsupport::recordingShellApp()->frames, 5);
}

} // namespace
