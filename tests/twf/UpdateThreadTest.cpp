#include "platform/app/ApplicationMain.h"
#include "platform/app/LaunchOptions.h"
#include "support/AppFixture.h"
#include "support/PngPixels.h"
#include "support/RecordingShellApp.h"
#include "support/ScriptedDisplayScope.h"
#include "twf/shell/AppDelegate.h"
#include "twf/thread/Thread.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::RecordingShellApp;

constexpr int kSkyBlue[3] = {4, 169, 243};

void clearTo(const int (&rgb)[3]) {
    glClearColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The centre pixel of the bound framebuffer, read through the display.
std::vector<int> centreOfBoundFramebuffer(const twf::GenericGLView& view) {
    std::vector<uint8_t> rgba;
    if (!platform::display().readPixels(view.backingWidth(), view.backingHeight(), rgba)) return {};
    const size_t offset =
        (static_cast<size_t>(view.backingHeight() / 2) * view.backingWidth() + view.backingWidth() / 2) * 4;
    return {rgba[offset], rgba[offset + 1], rgba[offset + 2]};
}

class UpdateThreadTest : public ::testing::Test {
protected:
    void TearDown() override {
        delegate_.reset();
        testsupport::releaseRecordingShellApp();
    }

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
    std::atomic<bool> done{false};
    std::string version;
    std::vector<int> centre;
    bool contextIsMain = false;
    // The hook is set before the first frame can run: the thread starts inside the activation.
    testsupport::adjustRecordingShellAppSettings([&](twf::CreationSettings& settings) {
        settings.updateMode = twf::AppDelegate::UPDATE_THREAD;
        RecordingShellApp* app = testsupport::recordingShellApp();
        app->onFrame = [&, app] {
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
    for (int i = 0; i < 10000 && !done; ++i)
        twf::Thread::sleep(1);
    delegate.stopAnimation();
    ASSERT_TRUE(done) << "no frame ran on the update thread";
    EXPECT_FALSE(version.empty()) << "the update thread has no current context";
    EXPECT_TRUE(contextIsMain);
    EXPECT_EQ(centre, (std::vector<int>{kSkyBlue[0], kSkyBlue[1], kSkyBlue[2]}));
    // The main thread has the context back once the thread has ended.
    EXPECT_EQ(platform::display().currentContext(), delegate.context());
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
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
    const int status = platform::applicationMain(makeDelegate());
    delegate_.reset(); // stops the update thread
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << log;
    testsupport::PngPixels shot;
    ASSERT_TRUE(testsupport::readPngPixels(screenshot, shot)) << log;
    EXPECT_EQ(shot.rgbAt(shot.width / 2, shot.height / 2),
              (std::vector<int>{kSkyBlue[0], kSkyBlue[1], kSkyBlue[2]}));
    EXPECT_GE(testsupport::recordingShellApp()->frames, 5);
}

} // namespace
