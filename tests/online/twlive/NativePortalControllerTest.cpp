/*
 * Exercises the two portal controller twins without opening a portal screen. A profile saved
 * through one twin is read through the other, and an alert raised on a worker thread appears once
 * the main run loop has turned. The twins are process-wide singletons, so the fixture resets
 * keychain, alerts, path prefixes and language around each test.
 */
#include "online/twlive/native/NativePortalController.h"
#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "platform/app/RunLoop.h"
#include "platform/keychain/Keychain.h"
#include "platform/ui/AlertView.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class NativePortalControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::resetKeychain();
        platform::resetAlerts();
        twlive::SetPathPrefixes(dir.path() + "/", dir.path() + "/");
    }
    void TearDown() override {
        // The singleton outlives the test, so a language left at 4 or 9 would leak into later
        // tests.
        twliveViewController::sharedSingleton()->setLanguageIndex(0);
        twlive::SetPathPrefixes("", "");
        platform::resetAlerts();
        platform::resetKeychain();
    }
    testsupport::TempDir dir;
};

TEST_F(NativePortalControllerTest, BothTwinsShareTheProfileAndTheTrophies) {
    ASSERT_EQ(twliveViewController::sharedSingleton()->SaveUserInfo(0, "ann", "pw"), 1);
    char name[16], password[16];
    EXPECT_EQ(twliveViewControllerIPad::sharedSingleton()->ReadUserInfo(name, sizeof name, password,
                                                                        sizeof password),
              1);
    EXPECT_STREQ(name, "ann");
    // Saved with 0 as the first argument, the profile gives back its name but an empty password.
    EXPECT_STREQ(password, "");
    EXPECT_EQ(twliveViewControllerIPad::sharedSingleton()->NotifyTrophy(1004), 1);
    EXPECT_EQ(twliveViewController::sharedSingleton()->NotifyTrophy(1005), 0);
}

TEST_F(NativePortalControllerTest, AlertsFromTheLoopThreadShowOnTheMainLoopInTheLanguage) {
    struct Case {
        int32_t language;
        // Index 4 brings its own button text, while 0 and 9 both show OK.
        const char* button;
    } cases[] = {{0, "OK"}, {4, "Acep."}, {9, "OK"}};
    for (const Case& c : cases) {
        platform::resetAlerts();
        twliveViewController::sharedSingleton()->setLanguageIndex(c.language);
        // Joining first means startAlert has returned before the list is checked, so the empty
        // list is not a matter of timing.
        std::thread([] { twliveViewController::sharedSingleton()->startAlert("Download done"); }).join();
        EXPECT_TRUE(platform::shownAlerts().empty()); // not before the main loop's turn
        platform::RunLoop::main().runOnce();
        ASSERT_EQ(platform::shownAlerts().size(), 1u) << c.language;
        const platform::AlertView& alert = *platform::shownAlerts()[0];
        EXPECT_EQ(alert.title(), "");
        EXPECT_EQ(alert.message(), "Download done");
        EXPECT_EQ(alert.buttons(), std::vector<std::string>{c.button});
    }
}

} // namespace
