// Focus news posted for a run without a window system (the shell's "lose-focus" and "regain-focus")
// reaches the delegate through the life cycle a window's news takes.
#include "platform/app/ApplicationMain.h"
#include "platform/app/RunLoop.h"
#include "platform/display/Display.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Notes each life-cycle call; once launched it posts the news, then the end of the run.
class PostingDelegate : public platform::ApplicationDelegate {
public:
    explicit PostingDelegate(std::vector<bool> news) : news_(std::move(news)) {}

    bool didFinishLaunching() override {
        calls.emplace_back("launched");
        for (bool gained : news_)
            platform::postFocusChange(gained);
        platform::RunLoop::main().performOnMainThread([] { platform::endApplication(0); });
        return true;
    }
    void didBecomeActive() override { calls.emplace_back("active"); }
    void willResignActive() override { calls.emplace_back("resigned"); }
    void didEnterBackground() override { calls.emplace_back("background"); }
    void willEnterForeground() override { calls.emplace_back("foreground"); }
    void willTerminate() override { calls.emplace_back("terminated"); }
    void didReceiveMemoryWarning() override {}

    std::vector<std::string> calls;

private:
    std::vector<bool> news_;
};

// A loss resigns once and the focus back makes the application active again; news of the state it is
// in already changes nothing, as with a window's.
TEST(FocusNewsTest, APostedLossResignsOnceAndTheFocusBackActivatesOnce) {
    std::unique_ptr<platform::Display> previous = platform::installDisplay(platform::createNullDisplay());
    PostingDelegate delegate({false, false, true, true});
    const int status = platform::applicationMain(delegate);
    platform::installDisplay(std::move(previous));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launched", "active", "resigned", "active",
                                                        "resigned", "background", "terminated"}));
}

} // namespace
