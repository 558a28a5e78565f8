/*
 * Drives the application object through a TestGame and checks what reaches the platform layer:
 * alerts, status bar, splash screen, banner, portal and keychain. Much of that state is
 * process-wide, so the fixture resets part of it before and after each test, while keychain
 * contents, the run loop clock and the promotion state are put back by the tests that touch them.
 * SetUp creates the game and then its texts, and TearDown lets go in the opposite order. Tests
 * whose answers come from the delegate call Launch() first; the others work on the game alone.
 * Portal tests that need it to stay open keep a StalledPortal alive.
 */
#include "support/game/GameDoubles.h"
#include "support/game/ShellTexts.h"

#include "game/social/FriendManager.h"
#include "game/ui/social/SocialNatives.h"
#include "online/twlive/OnlineAccountManager.h"
#include "online/twlive/TWLiveViewController.h"
#include "platform/app/RunLoop.h"
#include "platform/apple/AdViewController.h"
#include "platform/apple/CrossPromotion.h"
#include "platform/apple/GameDelegate.h"
#include "platform/apple/SplashScreenViewController.h"
#include "platform/device/Device.h"
#include "platform/keychain/Keychain.h"
#include "platform/motion/Motion.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/StatusBar.h"
#include "support/AppFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/NativeCalls.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

using gametest::TestGame;

// Printed on a line of its own before the message of each turned alert, so the captured output
// must hold it once per alert.
const std::string kRotationRule(50, '+');

// Counts matches that do not overlap, because the search resumes behind the last match: "aa" is
// found twice in "aaaa". The part must not be empty, or the position would never advance.
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class IOSApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlatform();
        game_ = new TestGame();
        // After the application object, whose file system the globals hold until then.
        texts_ = std::make_unique<shelltest::ShellTexts>();
        game_->SetLocalizationService(texts_->service());
        // A fatal failure here keeps the test body from running, so no test compares against texts
        // that were not loaded. TearDown still runs.
        ASSERT_TRUE(texts_->service()->LoadLanguage(LANGUAGE_ENGLISH));
    }
    // The delegate goes first, while the game it was launched for still exists, and the texts go
    // before the game is destroyed.
    void TearDown() override {
        delegate_.reset();
        texts_.reset();
        game_->destroy();
        ResetPlatform();
    }
    static void ResetPlatform() {
        platform::resetAlerts();
        platform::resetStatusBar();
        platform::setDeviceFacts(platform::DeviceFacts{});
        // The portal controller is a singleton, so a portal left open by one test would still
        // count as shown in the next.
        TWLiveViewController::sharedSingleton()->reset();
    }

    // The game's delegate after launching, as the application object reaches it.
    GameDelegate& Launch() {
        // The fixture owns the delegate, so the returned reference stays valid until TearDown or
        // another Launch().
        delegate_ = std::make_unique<GameDelegate>(nullptr, std::vector<std::string>{});
        delegate_->didFinishLaunching();
        return *delegate_;
    }

    // Calls the orientation handler directly and returns its answer, whereas SendSystem goes
    // through the general event entry.
    bool Turn(int32_t code) {
        twf::CodeEvent event = twf::makeCodeEvent(twf::AET_ORIENTATION, code);
        return game_->OnOrientationChanged(event);
    }
    void SendSystem(int32_t code) {
        twf::CodeEvent event = twf::makeCodeEvent(twf::AET_SYSTEM, code);
        game_->onEvent(event);
    }
    static void OpenPortal() { TWLiveViewController::sharedSingleton()->startTwlive({}); }

    // A portal server that never finishes its settings reply keeps the portal opening while it lives.
    struct StalledPortal {
        StalledPortal() {
            testsupport::HttpReply stalled = testsupport::HttpReply::With(200, "Portrait: YES");
            // The reply stalls from its very start, so the portal never gets settings to act on.
            stalled.stallAfter = 0;
            server.Route("GET", "/scripts/settings.php*", stalled);
            // Must happen before the portal is started, so that it asks this server for its
            // settings.
            setenv("FABLEMOOR_PORTAL_ADDRESS", server.Url("").c_str(), 1);
        }
        // The body runs before the server member is destroyed, so the portal is reset while its
        // server still exists.
        ~StalledPortal() {
            TWLiveViewController::sharedSingleton()->reset();
            unsetenv("FABLEMOOR_PORTAL_ADDRESS");
        }
        // Initialized before the constructor body, which already needs its routes and its address.
        testsupport::LoopbackHttpServer server{testsupport::LoopbackHttpServer::Scheme::HTTP};
    };

    testsupport::AppEnvironment environment_;
    std::unique_ptr<shelltest::ShellTexts> texts_;
    // Not owned by a smart pointer: the game is released through destroy() in TearDown, never by
    // delete.
    TestGame* game_ = nullptr;
    std::unique_ptr<GameDelegate> delegate_;
};

TEST_F(IOSApplicationTest, AnAlertWithoutButtonTextTakesTheLocalizedTitleAndButton) {
    GameDelegate& delegate = Launch();
    const int32_t first = game_->ShowAlert("Your island misses you", std::string());
    const int32_t second = game_->ShowAlert(std::string("Saved"), std::string("Great"));
    // The tag counter runs on through the whole process, so earlier tests may have moved it. Only
    // the step of one and the lower bound can be checked here; the exact start is checked in a
    // process of its own.
    EXPECT_EQ(second, first + 1);
    EXPECT_GE(first, 1);

    const auto& shown = platform::shownAlerts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->title(), shelltest::ShellTexts::Title(LANGUAGE_ENGLISH));
    EXPECT_EQ(shown[0]->message(), "Your island misses you");
    EXPECT_EQ(shown[0]->buttons(), std::vector<std::string>{shelltest::ShellTexts::Button(LANGUAGE_ENGLISH)});
    EXPECT_TRUE(shown[0]->hasCancelButton());
    EXPECT_EQ(shown[0]->tag(), first);
    EXPECT_EQ(shown[0]->delegate(), &delegate);
    EXPECT_EQ(shown[1]->buttons(), std::vector<std::string>{"Great"});
    EXPECT_EQ(game_->GetAlertCount(), 2u);
}

TEST_F(IOSApplicationTest, AMessageTakesItsOwnTitleAndTheLocalizedButton) {
    // The empty title is a case of its own: it is kept as given and not replaced by the localized
    // title, unlike in ShowAlert, which takes no title.
    for (const char* title : {"Store", ""}) {
        // Clears the alert of the previous round, so that shown[0] belongs to the current title.
        platform::resetAlerts();
        const int32_t tag = game_->ShowMessage("No network", title);
        const auto& shown = platform::shownAlerts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->title(), title);
        EXPECT_EQ(shown[0]->message(), "No network");
        EXPECT_EQ(shown[0]->buttons(),
                  std::vector<std::string>{shelltest::ShellTexts::Button(LANGUAGE_ENGLISH)});
        EXPECT_EQ(shown[0]->tag(), tag);
    }
}

TEST_F(IOSApplicationTest, TagsStartAtOneInEachProcess) {
    // This style starts the test program anew for the child. A plain fork would inherit a tag
    // counter that earlier tests had already moved.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this test alone, so its alerts are the first of its process.
    EXPECT_EXIT(
        {
            const int32_t first = game_->ShowAlert(std::string("first"), std::string());
            const int32_t second = game_->ShowAlert(std::string("second"), std::string());
            std::exit(first == 1 && second == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(IOSApplicationTest, TurningToLandscapeRightTurnsEachAlertByHalfATurnOnce) {
    // Fixes the starting side, because the angle depends on where the alert was before the turn:
    // from landscape left to landscape right it is half a turn, M_PI.
    ASSERT_TRUE(game_->setOrientation(twf::ORIENTATION_LANDSCAPE_LEFT));
    game_->ShowAlert("one", "");
    game_->ShowAlert("two", "");
    ::testing::internal::CaptureStdout();
    game_->RotateAlerts(twf::ORIENTATION_LANDSCAPE_RIGHT);
    const std::string turned = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(turned, kRotationRule + "\n"), 2u);
    EXPECT_EQ(Count(turned, "alert view rotated to twf::ORIENTATION_LANDSCAPE_RIGHT\n"), 2u);
    for (const auto& alert : platform::shownAlerts())
        EXPECT_DOUBLE_EQ(alert->superviewRotation(), M_PI);

    ::testing::internal::CaptureStdout();
    // The alerts already stand in this orientation, so the repeated call prints nothing and turns
    // nothing.
    game_->RotateAlerts(twf::ORIENTATION_LANDSCAPE_RIGHT);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(IOSApplicationTest, AnAlertAddedInLandscapeRightTurnsAQuarterBackForLandscapeLeft) {
    ASSERT_TRUE(game_->setOrientation(twf::ORIENTATION_LANDSCAPE_RIGHT));
    auto alert = std::make_shared<platform::AlertView>("t", "m", nullptr, std::string("OK"));
    // Added directly and not through ShowAlert, so the game's orientation at this moment is the
    // starting point for the later turn.
    game_->AddAlert(alert);
    ::testing::internal::CaptureStdout();
    game_->RotateAlerts(twf::ORIENTATION_LANDSCAPE_LEFT);
    // The message for this orientation ends in a number, while the one for landscape right spells
    // out the name.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), kRotationRule + "\nalert view rotated to 8\n");
    // The angles are not mirror images: left to right gives M_PI, but right to left gives -M_PI /
    // 2.
    EXPECT_DOUBLE_EQ(alert->superviewRotation(), -M_PI / 2);
}

TEST_F(IOSApplicationTest, RemovingAnAlertKeepsTheOthersAndAnUnknownOneChangesNothing) {
    auto first = std::make_shared<platform::AlertView>("t", "1", nullptr, std::nullopt);
    auto second = std::make_shared<platform::AlertView>("t", "2", nullptr, std::nullopt);
    game_->AddAlert(first);
    game_->AddAlert(second);
    // Lives on the stack and was never added. Removal goes by address, so it finds no match and
    // both listed alerts stay.
    platform::AlertView stranger("t", "3", nullptr, std::nullopt);
    game_->RemoveAlert(&stranger);
    EXPECT_EQ(game_->GetAlertCount(), 2u);
    game_->RemoveAlert(first.get());
    EXPECT_EQ(game_->GetAlertCount(), 1u);
    EXPECT_EQ(first.use_count(), 1); // the list let go of its reference
    // One reference is the local variable, the other is the list's.
    EXPECT_EQ(second.use_count(), 2);
}

TEST_F(IOSApplicationTest, TurningSetsTheStatusBarUnlessThePortalIsShown) {
    GameDelegate& delegate = Launch();
    EXPECT_TRUE(Turn(2));
    EXPECT_EQ(platform::statusBarOrientation(), platform::INTERFACE_LANDSCAPE_RIGHT);
    EXPECT_TRUE(Turn(3));
    EXPECT_EQ(platform::statusBarOrientation(), platform::INTERFACE_LANDSCAPE_LEFT);

    // With the portal shown the status bar stays, but the splash and the alerts still turn.
    delegate.launchSplashScreen();
    // Shown after the turn with code 3, so the alert starts in landscape left and the next turn
    // moves it by half a turn.
    game_->ShowAlert("m", "");
    OpenPortal();
    EXPECT_TRUE(Turn(2));
    // Still the value from Turn(3). Without the portal, code 2 would have given
    // INTERFACE_LANDSCAPE_RIGHT, as at the start of the test.
    EXPECT_EQ(platform::statusBarOrientation(), platform::INTERFACE_LANDSCAPE_LEFT);
    // The splash maps the code the other way round from the status bar: code 2 means landscape
    // left here. The equal values in these two checks therefore have different causes.
    EXPECT_EQ(delegate.splashScreenViewController()->rotation(), platform::INTERFACE_LANDSCAPE_LEFT);
    EXPECT_DOUBLE_EQ(platform::shownAlerts()[0]->superviewRotation(), M_PI);
}

TEST_F(IOSApplicationTest, TheBannerFollowsTheDeviceWhenTheScreenTurns) {
    GameDelegate& delegate = Launch();
    // The ad controller is set up in steps, one per call, and the banner is looked at only after
    // five of them.
    for (int stage = 0; stage < 5; ++stage)
        delegate.initAdControllerStep();
    // The device gets 3 while the event carries 2, so the expected 3 can only come from the device
    // and not from the event code.
    platform::turnDevice(3);
    EXPECT_TRUE(Turn(2));
    EXPECT_EQ(delegate.adViewController()->bannerOrientation(), 3);
}

TEST_F(IOSApplicationTest, BackgroundAndForegroundPauseAndReloadAShownPortalOnly) {
    Launch();
    TWLiveViewController* portal = TWLiveViewController::sharedSingleton();
    // Makes the portal refresh without being shown, so a background event that wrongly reached it
    // could be noticed.
    portal->reloadTwlive();
    SendSystem(twf::SYSTEM_ENTERED_BACKGROUND);
    EXPECT_TRUE(portal->isRefreshing()); // not shown: not told

    StalledPortal server;
    double now = 100;
    // Time is a local variable: the first function reads it, the second moves it forward instead
    // of sleeping. Both refer to this stack frame, so the clock must be put back before the test
    // returns.
    platform::RunLoop::main().setClock([&now] { return now; }, [&now](double seconds) { now += seconds; });
    OpenPortal();
    SendSystem(twf::SYSTEM_ENTERED_BACKGROUND);
    EXPECT_TRUE(portal->isRefreshing()); // the refresh stops 2 s later
    // Moves the clock from 100 to 102.1, just past the 2 s delay, and the single pass of the run
    // loop then runs what is due.
    now += 2.1;
    platform::RunLoop::main().runOnce();
    EXPECT_FALSE(portal->isRefreshing());
    SendSystem(twf::SYSTEM_WILL_ENTER_FOREGROUND);
    EXPECT_TRUE(portal->isRefreshing());
    portal->reset();
    // Reached even when a check above fails, because those checks are EXPECT and do not leave the
    // test.
    platform::RunLoop::main().setClock(nullptr, nullptr);
}

TEST_F(IOSApplicationTest, TheFriendManagerOpensThePortalAndTheFrameLetsItGoOnceItHasClosed) {
    Launch();
    StalledPortal server;
    FriendManager friends(game_->socialConnection);
    // Name and password are separate keychain items, and each fills a different one of the two
    // fields.
    platform::storeKeychainItem("TWileLoginDataUsername", {"ann", ""});
    platform::storeKeychainItem("TWileLoginDataPassword", {"", "pw"});
    ASSERT_TRUE(friends.OpenOnlinePortal());
    EXPECT_TRUE(game_->IsPortalOpen());
    EXPECT_TRUE(TWLiveViewController::sharedSingleton()->isInTWLive());
    friends.Update(); // still shown: nothing changes
    EXPECT_TRUE(game_->IsPortalOpen());
    // Being in the portal is not yet a login; that shows only after an Update() that finds the
    // portal closed.
    EXPECT_FALSE(friends.IsLoggedIn(FriendManager::kCommunityProvider, 0));

    TWLiveViewController::sharedSingleton()->quitTwlive(); // the player leaves the portal
    // Quitting alone does not tell the game. This call notices that the portal is gone, marks it
    // closed and makes the stored account available as the login.
    friends.Update();
    EXPECT_FALSE(game_->IsPortalOpen());
    EXPECT_TRUE(friends.IsLoggedIn(FriendManager::kCommunityProvider, 0));
    EXPECT_EQ(friends.GetPortalUserName(), "ann");
    friends.Update(); // closed once
    EXPECT_EQ(friends.GetPortalUserName(), "ann");
    // The fixture's reset does not cover the keychain, so the account would otherwise remain for
    // later tests.
    platform::resetKeychain();
}

TEST_F(IOSApplicationTest, QueriesAreAnsweredByTheDelegate) {
    EXPECT_FALSE(game_->IsRunningOnIPad()); // no delegate yet
    EXPECT_FALSE(game_->IsSplashScreenDone());
    // True even before a delegate exists, unlike the two answers above.
    EXPECT_TRUE(game_->IsTWLiveAvailable());
    Launch();

    struct Case {
        double foundationVersion;
        bool answersIdiom;
        int idiom;
        bool iPad;
    };
    // An iPad needs all three: a foundation version above 478.6, a device that answers the idiom
    // question, and idiom 1. So 478.61 passes and 478.6 does not, and each of the last three rows
    // breaks exactly one condition.
    const Case cases[] = {
        {793.0, true, 1, true},   {478.61, true, 1, true}, {478.6, true, 1, false},
        {793.0, false, 1, false}, {793.0, true, 0, false},
    };
    for (const Case& c : cases) {
        platform::DeviceFacts facts;
        facts.coreFoundationVersion = c.foundationVersion;
        facts.answersInterfaceIdiom = c.answersIdiom;
        facts.interfaceIdiom = c.idiom;
        platform::setDeviceFacts(facts);
        EXPECT_EQ(game_->IsRunningOnIPad(), c.iPad) << c.foundationVersion << " " << c.idiom;
    }

    EXPECT_FALSE(game_->IsSplashScreenOpen());
    game_->LaunchSplashScreen();
    EXPECT_TRUE(game_->IsSplashScreenOpen());
    EXPECT_TRUE(game_->IsSplashScreenDone()); // no splash service answers here
    game_->SplashScreenDidFinish();
    EXPECT_FALSE(game_->IsSplashScreenOpen());

    game_->CreateTWLiveWebView();
    EXPECT_TRUE(game_->IsInTWLiveWebView());
    game_->ReleaseTWLiveWebView();
    EXPECT_FALSE(game_->IsInTWLiveWebView());
}

TEST_F(IOSApplicationTest, ThePromotionButtonOpensNothingWhileThePortalsWebViewShows) {
    Launch();
    testsupport::NativeCalls call;
    game_->CreateTWLiveWebView();
    ASSERT_TRUE(game_->IsInTWLiveWebView());
    // The press is dropped and not kept for later: the request appears only after the same press
    // is repeated once the web view is gone.
    NativeTarnwickButtonOnUp(call({}));
    EXPECT_FALSE(nativeIsIGPRequested());
    game_->ReleaseTWLiveWebView();
    NativeTarnwickButtonOnUp(call({}));
    EXPECT_TRUE(nativeIsIGPRequested());
    nativeShowIGP(); // as the next frame does
    // The promotion state belongs to free functions that the fixture does not reset, so the test
    // releases it itself.
    nativeReleaseIGP();
}

TEST_F(IOSApplicationTest, ThePortalAccountIsHandedOverOnlyWithNameAndPassword) {
    platform::resetKeychain();
    // Filled beforehand, so that the empty result proves both outputs are cleared and not just
    // left alone.
    std::string user = "stale", password = "stale";
    game_->GetTWLiveAccount(user, password);
    EXPECT_EQ(user + "/" + password, "/");
    // A name without a password counts as no account: even the name comes back empty.
    GetOnlineAccountManager()->SaveUserInfo("anna", "", false);
    game_->GetTWLiveAccount(user, password);
    EXPECT_EQ(user + "/" + password, "/");
    GetOnlineAccountManager()->SaveUserInfo("anna", "s3cret", false);
    game_->GetTWLiveAccount(user, password);
    EXPECT_EQ(user + "/" + password, "anna/s3cret");
    platform::resetKeychain();
}

// Needs no game, since the move is a static function. The suite has its own name because
// GoogleTest does not allow TEST and TEST_F in one suite.
TEST(IOSApplicationMoveTest, FilesMoveButNeverOntoAnotherFile) {
    testsupport::TempDir dir;
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the move.
    std::ofstream(dir.file("save.dat")) << "island";
    std::ofstream(dir.file("other.dat")) << "other";
    EXPECT_TRUE(IOSApplication::nativeMoveFile(dir.file("save.dat").c_str(), dir.file("moved.dat").c_str()));
    std::string moved;
    std::ifstream(dir.file("moved.dat")) >> moved;
    EXPECT_EQ(moved, "island");
    // The source must be gone, which tells a move from a copy.
    EXPECT_FALSE(std::ifstream(dir.file("save.dat")).good());
    // An existing target makes the move fail, and so does a missing source in the next check.
    EXPECT_FALSE(
        IOSApplication::nativeMoveFile(dir.file("moved.dat").c_str(), dir.file("other.dat").c_str()));
    EXPECT_FALSE(IOSApplication::nativeMoveFile(dir.file("missing").c_str(), dir.file("any").c_str()));
}

} // namespace
