/*
 * Drives GameDelegate the way the platform would: launch, activation, URLs, push and local
 * notifications, ads, splash screen and portal. Most tests use a fixture that makes a TestGame
 * itself and gives the delegate no factory; they call the delegate and then look at the simulated
 * platform, the singletons behind it and the records in the game's event queue. The last test lets
 * the delegate make the game through a factory and follows one whole life cycle. Much of the state
 * is shared by the process, so the fixture resets it before and after each test.
 */
#include "support/game/ConstantsTableReset.h"
#include "support/game/GameDoubles.h"
#include "support/game/ShellTexts.h"

#include "core/constants/ConstantsTable.h"
#include "core/version/VersionStrings.h"
#include "game/goals/Achievement.h"
#include "game/goals/AchievementList.h"
#include "game/social/LocalNotificationManager.h"
#include "game/social/PushNotificationManager.h"
#include "lumora/core/Timer.h"
#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/tw_social_lib/src/Test/TestSNSWrapper.h"
#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "online/twlive/TWLiveViewController.h"
#include "online/twlive/WelcomeBackView.h"
#include "platform/ads/AdClients.h"
#include "platform/app/ApplicationMain.h"
#include "platform/app/RunLoop.h"
#include "platform/apple/AdViewController.h"
#include "platform/apple/FablemoorVC.h"
#include "platform/apple/GameDelegate.h"
#include "platform/apple/MessageBoxEvent.h"
#include "platform/apple/NativeBridges.h"
#include "platform/apple/SplashScreenViewController.h"
#include "platform/device/Device.h"
#include "platform/motion/Motion.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/StatusBar.h"
#include "support/AppFixture.h"
#include "support/EmptyGameDatabase.h"
#include "support/RecordingReceiver.h"
#include "support/TempDir.h"
#include "twf/fs/Fs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

using gametest::TestGame;
using platform::Value;

constexpr int32_t kReceiverPriority = 100000; // ahead of every receiver of the game

// A social network that counts what the facade tells it.
class RecordingNetwork : public TestSNSWrapper {
public:
    explicit RecordingNetwork(bool answer) : answer_(answer) {}
    void init() override {}
    void onResume() override { ++resumes; }
    bool handleOpenUrl(const std::string& url) override {
        urls.push_back(url);
        // The answer is fixed at construction, so a test can check that the delegate passes on the
        // network's yes or no, while the list of URLs proves that the network was asked.
        return answer_;
    }
    int resumes = 0;
    std::vector<std::string> urls;

private:
    bool answer_;
};

// The application object records what reaches it: system codes and message-box records.
class GameDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The portal's files, trophies among them, go to the test's own folder, those of the work an
        // earlier test left for the main loop too.
        portalDocuments_ = twlive::GetDocumentsPath("");
        twlive::SetPathPrefixes(twlive::GetResourcePath(""), portalFiles_.documents());
        // Runs after the path change above, because it turns the main loop and leftover work may
        // write files.
        ResetPlatform();
        game_ = new TestGame();
        texts_ = std::make_unique<shelltest::ShellTexts>();
        game_->SetLocalizationService(texts_->service());
        ASSERT_TRUE(texts_->service()->LoadLanguage(LANGUAGE_ENGLISH));
        // Must be set before the receiver is registered: MessageBoxes reads whole MessageBoxEvent
        // records back, not just their common head.
        recorder_.recordSize = sizeof(MessageBoxEvent);
        game_->getEventManager().addEventReceiver(&recorder_, kReceiverPriority, {});
        // The delegate reads the launch notifications here, so a derived fixture has to fill
        // launch_ before it calls this SetUp. There is no factory because the game already exists.
        delegate_ = std::make_unique<GameDelegate>(nullptr, std::vector<std::string>{}, launch_);
        delegate_->didFinishLaunching();
    }
    // The order matters. The delegate goes while the game still exists, and the receiver is
    // unregistered before the game is destroyed. The portal's paths are restored last, since
    // ResetPlatform turns the loop and work it runs may still write files.
    void TearDown() override {
        delegate_.reset();
        game_->getEventManager().removeEventReceiver(&recorder_);
        texts_.reset();
        game_->destroy();
        ResetPlatform();
        twlive::SetPathPrefixes(twlive::GetResourcePath(""), portalDocuments_);
    }
    static void ResetPlatform() {
        // Work that this or an earlier test's game handed to the main thread's loop runs before the
        // views it reaches are reset.
        platform::RunLoop::main().runOnce();
        platform::resetAlerts();
        platform::resetStatusBar();
        platform::resetAdClients();
        platform::setDeviceFacts(platform::DeviceFacts{});
        platform::setApplicationState(platform::ApplicationState::Active);
        platform::setDeviceOrientation(0);
        // The portal, the banner view and the notification managers are singletons, so without
        // these resets a test would see the previous one's flags, tokens and counts.
        TWLiveViewController::sharedSingleton()->reset();
        WelcomeBackView::sharedSingleton()->reset();
        PushNotificationManager::GetInstance()->Clear();
        LocalNotificationManager::GetInstance()->ClearOrigins();
        // Drops the networks a test installed; the next one starts with none, which the test of a
        // missing network relies on.
        socialLib::CSingleton<ClientSNSInterface>::releaseInstance();
    }

    // The message-box records posted so far.
    std::vector<MessageBoxEvent> MessageBoxes() {
        // Earlier records are dropped before the queue is delivered, so a call returns what was
        // still queued. A second call doesn't repeat the boxes of the first.
        recorder_.records.clear();
        game_->getEventManager().dispatchQueuedEvents();
        std::vector<MessageBoxEvent> boxes;
        // The event manager assigns the type number, so it is asked for rather than written as a
        // constant.
        const int32_t type = MessageBoxEvent::GetType(game_->getEventManager());
        // The receiver takes other events too. Each record is read as its common head first, and
        // as a message box only when the type matches.
        for (size_t i = 0; i < recorder_.records.size(); ++i)
            if (recorder_.record<twf::CoreEvent>(i).type == type)
                boxes.push_back(recorder_.record<MessageBoxEvent>(i));
        return boxes;
    }

    RecordingNetwork* InstallNetwork(bool answer) {
        auto network = std::make_unique<RecordingNetwork>(answer);
        // The pointer is taken before ownership moves to the facade. It stays usable until the
        // facade lets the network go, so tests must not use it after ResetPlatform.
        RecordingNetwork* installed = network.get();
        socialLib::CSingleton<ClientSNSInterface>::getInstance()->installWrapper(CLIENT_SNS_FACEBOOK,
                                                                                 std::move(network));
        return installed;
    }

    // A push of the promotion kind: "igpcode" as the type and the code beside it, a text for the
    // button that ignores it, and the body and second button's text nested in "aps".
    static Value PromotionPush() {
        return Value::dictionary(
            {{"type", Value::text("igpcode")},
             {"igpcode", Value::text("XYZ")},
             {"button_ignore", Value::text("Later")},
             {"aps", Value::dictionary(
                         {{"alert", Value::dictionary({{"body", Value::text("A new island!")},
                                                       {"action-loc-key", Value::text("Show me")}})}})}});
    }

    // Members are destroyed in reverse order, so the environment and the portal's folder, declared
    // first, outlast the others.
    testsupport::AppEnvironment environment_;
    testsupport::TempDir portalFiles_;
    std::string portalDocuments_;
    // Empty for an ordinary launch; the launch fixture below fills it.
    platform::LaunchNotifications launch_;
    // A plain pointer, because the game is ended with destroy() in TearDown and not by an owner
    // going out of scope.
    TestGame* game_ = nullptr;
    std::unique_ptr<shelltest::ShellTexts> texts_;
    testsupport::RecordingReceiver recorder_;
    std::unique_ptr<GameDelegate> delegate_;
};

TEST_F(GameDelegateTest, LaunchHidesTheStatusBarAndBecomesTheSharedInstance) {
    EXPECT_EQ(GameDelegate::sharedInstance(), delegate_.get());
    EXPECT_TRUE(platform::isStatusBarHidden());
    // Destroying the delegate must also clear the shared pointer, or later callers would reach a
    // dead object.
    delegate_.reset();
    EXPECT_EQ(GameDelegate::sharedInstance(), nullptr);
}

TEST_F(GameDelegateTest, SocialNetworksHearEveryActivationButTheFirst) {
    RecordingNetwork* network = InstallNetwork(true);
    // The first activation belongs to the launch, so it isn't a resume; counting starts with the
    // second.
    delegate_->didBecomeActive();
    EXPECT_EQ(network->resumes, 0);
    delegate_->didBecomeActive();
    EXPECT_EQ(network->resumes, 1);

    // A URL runs the activation itself first, then goes to the Facebook network.
    EXPECT_TRUE(delegate_->handleOpenURL("fb123://authorize#token=abc"));
    // Two activations made one resume, and the one inside the URL call makes the second.
    EXPECT_EQ(network->resumes, 2);
    EXPECT_EQ(network->urls, std::vector<std::string>{"fb123://authorize#token=abc"});
}

TEST_F(GameDelegateTest, AUrlForANetworkThatIsNotSetUpAnswersNo) {
    // No network is installed yet, so there is nobody to ask. With one that refuses, the answer
    // below is the same, but the URL did reach it.
    EXPECT_FALSE(delegate_->handleOpenURL("fb123://authorize"));
    RecordingNetwork* network = InstallNetwork(false);
    EXPECT_FALSE(delegate_->handleOpenURL("fb123://authorize"));
    EXPECT_EQ(network->urls.size(), 1u);
}

TEST_F(GameDelegateTest, TheDeviceTokenGoesToThePushManagerAsLowerCaseDigits) {
    ::testing::internal::CaptureStderr();
    // The leading zero byte must stay as "00", and capitals in the source make no difference: five
    // bytes give ten lower-case digits.
    delegate_->didRegisterForRemoteNotifications({0x00, 0xAB, 0x12, 0xcd, 0xEF});
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The log shows the first four bytes, which are eight digits.
    EXPECT_NE(log.find("Device Token: 00ab12cd..."), std::string::npos);
    EXPECT_EQ(log.find("00ab12cdef"), std::string::npos); // never the whole token
    PushNotificationManager* push = PushNotificationManager::GetInstance();
    EXPECT_EQ(push->GetDeviceToken(), "00ab12cdef");
    EXPECT_TRUE(push->HasDeviceToken());
    // A failure after a success must also drop the token received before.
    delegate_->didFailToRegisterForRemoteNotifications("no network");
    EXPECT_TRUE(push->HasRegistrationFailed());
    EXPECT_EQ(push->GetDeviceToken(), "");
}

TEST_F(GameDelegateTest, APromotionPushShowsATwoButtonAlertWhoseSecondButtonOpensTheLink) {
    delegate_->didReceiveRemoteNotification(PromotionPush());
    const auto& shown = platform::shownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title(), shelltest::ShellTexts::Title(LANGUAGE_ENGLISH));
    EXPECT_EQ(shown[0]->message(), "A new island!");
    // The order decides what the button numbers mean: 0 is the text for ignoring, 1 the action.
    EXPECT_EQ(shown[0]->buttons(), (std::vector<std::string>{"Later", "Show me"}));
    // Promotions carry this fixed tag, which the test of other pushes expects their alerts not to
    // have.
    EXPECT_EQ(shown[0]->tag(), 0xffff);
    EXPECT_EQ(game_->GetAlertCount(), 1u);
    PushNotificationManager* push = PushNotificationManager::GetInstance();
    const std::string& link = push->GetPromotionLink();
    // The last 9 characters are exactly "&ctg=PUSH". Comparing the end rules out the longer
    // "PUSH_R" that an inactive application gets.
    EXPECT_EQ(link.substr(link.size() - 9), "&ctg=PUSH");
    EXPECT_NE(push->GetPromotionLink().find("game=XYZ&"), std::string::npos);

    // Answering dismisses the alert, which also queues the record that MessageBoxes delivers next.
    ASSERT_TRUE(platform::answerAlert(*shown[0], 1));
    const std::vector<MessageBoxEvent> boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].tag, 0xffff);
    EXPECT_EQ(boxes[0].button, 1);
    EXPECT_EQ(game_->GetAlertCount(), 0u);
    EXPECT_EQ(push->GetPromotionLink(), ""); // taken to be opened
}

TEST_F(GameDelegateTest, ThePromotionAlertsFirstButtonOnlyReportsTheDismissal) {
    // In the inactive state the push counts as the one that brought the player back, and the link
    // says so with "PUSH_R".
    platform::setApplicationState(platform::ApplicationState::Inactive);
    delegate_->didReceiveRemoteNotification(PromotionPush());
    PushNotificationManager* push = PushNotificationManager::GetInstance();
    EXPECT_NE(push->GetPromotionLink().find("ctg=PUSH_R"), std::string::npos);
    ASSERT_TRUE(platform::answerAlert(*platform::shownAlerts()[0], 0));
    const std::vector<MessageBoxEvent> boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].button, 0);
    // The first button reports the dismissal but doesn't take the link, so it is still there.
    EXPECT_NE(push->GetPromotionLink(), "");
}

TEST_F(GameDelegateTest, OtherPushesShowTheirBodyInAGameMessageBoxInEveryState) {
    const Value typed = Value::dictionary(
        {{"type", Value::text("news")},
         {"aps", Value::dictionary({{"alert", Value::dictionary({{"body", Value::text("Come back!")}})}})}});
    // The alert may be plain text instead of a dictionary with a body; both forms must show the
    // same way.
    const Value untyped = Value::dictionary({{"aps", Value::dictionary({{"alert", Value::text("Plain")}})}});
    const platform::ApplicationState states[] = {platform::ApplicationState::Active,
                                                 platform::ApplicationState::Inactive,
                                                 platform::ApplicationState::Background};
    // Three states with two pushes each give six alerts, the typed push at the even places and the
    // untyped one at the odd.
    for (platform::ApplicationState state : states) {
        platform::setApplicationState(state);
        delegate_->didReceiveRemoteNotification(typed);
        delegate_->didReceiveRemoteNotification(untyped);
    }
    const auto& shown = platform::shownAlerts();
    ASSERT_EQ(shown.size(), 6u);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]->message(), i % 2 == 0 ? "Come back!" : "Plain");
        EXPECT_EQ(shown[i]->buttons(),
                  std::vector<std::string>{shelltest::ShellTexts::Button(LANGUAGE_ENGLISH)});
        EXPECT_NE(shown[i]->tag(), 0xffff);
    }
    EXPECT_EQ(PushNotificationManager::GetInstance()->GetPromotionLink(), "");
}

TEST_F(GameDelegateTest, EveryDismissedGameAlertPostsOneMessageBoxRecord) {
    const int32_t tag = game_->ShowAlert(std::string("Saved"), std::string());
    // A shared pointer of its own keeps the alert alive after the dismissal, so that the second
    // answer below still has an object to work on.
    const std::shared_ptr<platform::AlertView> alert = platform::shownAlerts()[0];
    // Being dismissed must queue one record, with the tag ShowAlert returned, and the second
    // answer must add no other.
    ASSERT_TRUE(platform::answerAlert(*alert, 0));
    EXPECT_FALSE(platform::answerAlert(*alert, 0)); // gone: a second answer reaches no one
    const std::vector<MessageBoxEvent> boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].tag, tag);
    EXPECT_EQ(boxes[0].button, 0);
    const twf::EventManager::TypeInfo* type = game_->getEventManager().findType(boxes[0].type);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->name, "MessageBoxEvent");
    EXPECT_EQ(type->size, 12);
    EXPECT_EQ(game_->GetAlertCount(), 0u);
}

TEST_F(GameDelegateTest, ALocalNotificationWhileRunningCountsAsTheResumeOnlyWhenItOpenedTheGame) {
    platform::LocalNotification notification;
    notification.userInfo = {{"LN_ID", "4"}, {"LN_Type", "1"}, {"LN_SubType", "5"}};
    // The application is active here, so the notification arrived during play and the origin stays
    // at -1, meaning none. The same notification in the inactive state sets it.
    delegate_->didReceiveLocalNotification(notification);
    EXPECT_EQ(LocalNotificationManager::GetInstance()->GetResumeOrigin().type, -1);
    platform::setApplicationState(platform::ApplicationState::Inactive);
    delegate_->didReceiveLocalNotification(notification);
    EXPECT_EQ(LocalNotificationManager::GetInstance()->GetResumeOrigin().type, 1);
    EXPECT_EQ(LocalNotificationManager::GetInstance()->GetResumeOrigin().subType, 5);
}

TEST_F(GameDelegateTest, AdStagesRunOnePerStepWithTheConfiguredKeys) {
    // The keys come from the environment, so they must be set before the stages run.
    setenv("FABLEMOOR_OFFERWALL_APP_ID", "01234567-89ab-cdef-0123-456789abcdef", 1);
    setenv("FABLEMOOR_OFFERWALL_SECRET_KEY", "abcdefghij0123456789", 1);
    setenv("FABLEMOOR_ANALYTICS_API_KEY", "ABCDEFGHIJ0123456789", 1);
    // The controller doesn't exist until the first step makes it.
    EXPECT_EQ(delegate_->adViewController(), nullptr);
    std::vector<bool> more;
    for (int step = 0; step < 5; ++step)
        more.push_back(nativeInitAdControllerStep());
    // Removed before the first check, so that a failed assertion, which leaves the test early,
    // can't leave them set for later tests.
    unsetenv("FABLEMOOR_OFFERWALL_APP_ID");
    unsetenv("FABLEMOOR_OFFERWALL_SECRET_KEY");
    unsetenv("FABLEMOOR_ANALYTICS_API_KEY");

    // True means that more stages follow. Four steps say so and the fifth ends the work, so a
    // caller repeats the step until it gets false.
    EXPECT_EQ(more, (std::vector<bool>{true, true, true, true, false}));
    const AdViewController* ads = delegate_->adViewController();
    ASSERT_NE(ads, nullptr);
    const platform::AdClientsState& clients = platform::adClients();
    EXPECT_EQ(clients.offerWallAppId, "01234567-89ab-cdef-0123-456789abcdef");
    EXPECT_EQ(clients.offerWallSecretKey, "abcdefghij0123456789");
    EXPECT_EQ(clients.offerWallVideoDelegate, ads);
    EXPECT_EQ(clients.offerWallVideoCacheCount, 2);
    EXPECT_EQ(clients.analyticsVideoDelegate, ads);
    EXPECT_TRUE(clients.analyticsSessionStarted);
    EXPECT_EQ(clients.analyticsApiKey, "ABCDEFGHIJ0123456789");
    EXPECT_EQ(clients.rewardedVideoDelegate, ads);
}

TEST_F(GameDelegateTest, TheBannerNamesTheDeviceFamilyAndTheStatusBarsLandscape) {
    // One step is enough to make the controller that the banner needs.
    delegate_->initAdControllerStep();
    AdViewController* ads = delegate_->adViewController();
    platform::setStatusBarOrientation(platform::INTERFACE_LANDSCAPE_LEFT, false);
    delegate_->showAdBanner();
    EXPECT_TRUE(ads->isViewShown());
    EXPECT_TRUE(ads->isBannerShown());
    // The product code follows the device family: the default facts give "QRTS", an interface
    // idiom of 1 gives "QRTI" below.
    EXPECT_EQ(ads->lastBanner().productCode, "QRTS");
    EXPECT_EQ(ads->lastBanner().align, 4);
    EXPECT_EQ(ads->lastBanner().orientation, 4);

    platform::DeviceFacts pad;
    pad.interfaceIdiom = 1;
    platform::setDeviceFacts(pad);
    platform::setStatusBarOrientation(platform::INTERFACE_PORTRAIT, false);
    delegate_->showAdBanner();
    EXPECT_EQ(ads->lastBanner().productCode, "QRTI");
    // A portrait status bar doesn't make a portrait banner; it gives the landscape value 3.
    EXPECT_EQ(ads->lastBanner().orientation, 3);

    delegate_->hideAdBanner();
    EXPECT_FALSE(ads->isBannerShown());
    EXPECT_FALSE(ads->isViewShown());
    delegate_->showFreeCash();
    EXPECT_EQ(ads->freeCashRequests(), 1);
    // The iPad facts set above are still in force, so the offer names the iPad's game code.
    EXPECT_EQ(ads->freeCashGameCode(), GetGameCodeIPad());
}

TEST_F(GameDelegateTest, TheBannerTurnsWithTheDeviceOneAndAHalfSecondsAfterItShows) {
    double now = 100.0;
    platform::RunLoop& loop = platform::RunLoop::main();
    // Time moves only when the test changes its local variable; the sleep function does nothing.
    // The loop keeps a reference to that variable, so the clock has to be removed before the test
    // returns.
    loop.setClock([&now] { return now; }, [](double) {});
    delegate_->initAdControllerStep();
    platform::setDeviceOrientation(4);
    nativeShowAdBanner();
    // 1.4 s lies just before the turn at 1.5 s and must leave the orientation at 0; another 0.2 s
    // makes 1.6 and the device's 4 is taken over.
    now += 1.4;
    loop.runOnce();
    EXPECT_EQ(delegate_->adViewController()->bannerOrientation(), 0);
    now += 0.2;
    loop.runOnce();
    EXPECT_EQ(delegate_->adViewController()->bannerOrientation(), 4);
    loop.setClock(nullptr, nullptr);
}

TEST_F(GameDelegateTest, TheSplashOpensOnceAndIsDoneOnlyWhileOpen) {
    EXPECT_FALSE(delegate_->isSplashScreenDone());
    delegate_->launchSplashScreen();
    SplashScreenViewController* splash = delegate_->splashScreenViewController();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isViewShown());
    EXPECT_TRUE(splash->isCheckSent());
    EXPECT_EQ(splash->language(), 0);
    // A second launch while the splash is open must keep the controller it has, not replace it.
    delegate_->launchSplashScreen();
    EXPECT_EQ(delegate_->splashScreenViewController(), splash);
    // Done is true only between opening and finishing. After splashScreenDidFinish it is false
    // again, as it was before the launch, so a caller can't ask later whether the splash was ever
    // shown.
    EXPECT_TRUE(delegate_->isSplashScreenDone());
    delegate_->splashScreenDidFinish();
    EXPECT_FALSE(delegate_->isSplashScreenOpen());
    EXPECT_FALSE(delegate_->isSplashScreenDone());
}

TEST_F(GameDelegateTest, ThePortalOpensWithTrophiesAndTokenAndIsSetUpOnce) {
    AchievementList* achievements = &game_->achievements;
    // "Temporary" completes every tier at activation; the counter of kind 16 waits for its events.
    for (const auto& [number, requirement] :
         {std::pair<int32_t, const char*>{3, "Temporary"}, {5, "GoalStart_Recover"}, {7, "Temporary"}}) {
        auto achievement =
            std::make_unique<Achievement>("key" + std::to_string(number), "id", "", 0, 0, number);
        for (int32_t tier = 0; tier < Achievement::kTierCount; ++tier)
            achievement->SetTier(tier, requirement, "1", "", "", 0, 0);
        achievements->Add(std::move(achievement));
    }
    achievements->ActivateAll();
    delegate_->didRegisterForRemoteNotifications({0xbe, 0xef});
    ASSERT_TRUE(game_->setOrientation(twf::ORIENTATION_LANDSCAPE_LEFT));

    delegate_->createTWLiveWebViewOnMainThread();
    TWLiveViewController* portal = TWLiveViewController::sharedSingleton();
    EXPECT_TRUE(portal->isSetUp());
    EXPECT_TRUE(delegate_->isInTWLiveWebView());
    const TWLiveViewController::StartRequest& start = portal->lastStart();
    // Number 5 is missing because its counter is still waiting for events. Every number is
    // followed by a comma, the last one included.
    EXPECT_EQ(start.trophiesList, "3,7,");
    EXPECT_EQ(start.deviceToken, "beef");
    EXPECT_EQ(start.orientation, platform::INTERFACE_LANDSCAPE_LEFT);
    EXPECT_EQ(start.gameCode, GetGameCodeIPhone());
    EXPECT_EQ(start.gameVersion, GetGameVersionString());
    EXPECT_EQ(start.view, delegate_->getView());

    delegate_->releaseTWLiveWebView();
    EXPECT_FALSE(delegate_->isInTWLiveWebView());
    EXPECT_EQ(platform::statusBarOrientation(), platform::INTERFACE_LANDSCAPE_LEFT);
    // The second opening starts the portal again, so the start count is 2 although the setup
    // itself is done once.
    delegate_->createTWLiveWebView();
    EXPECT_EQ(portal->startCount(), 2);
}

TEST_F(GameDelegateTest, LeavingThePortalSetsALandscapeStatusBarOnly) {
    struct Case {
        int32_t orientation;
        int32_t statusBar;
    };
    const Case cases[] = {{twf::ORIENTATION_LANDSCAPE_RIGHT, platform::INTERFACE_LANDSCAPE_RIGHT},
                          {twf::ORIENTATION_LANDSCAPE_LEFT, platform::INTERFACE_LANDSCAPE_LEFT},
                          {twf::ORIENTATION_PORTRAIT, platform::INTERFACE_PORTRAIT_UPSIDE_DOWN},
                          {twf::ORIENTATION_PORTRAIT_UPSIDE_DOWN, platform::INTERFACE_PORTRAIT_UPSIDE_DOWN}};
    for (const Case& c : cases) {
        // Upside down is a value no landscape case gives, so finding it afterwards shows that the
        // status bar was left alone. It is set anew in each round because the previous one may
        // have changed it.
        platform::setStatusBarOrientation(platform::INTERFACE_PORTRAIT_UPSIDE_DOWN, false);
        ASSERT_TRUE(game_->setOrientation(c.orientation));
        delegate_->releaseTWLiveWebView();
        EXPECT_EQ(platform::statusBarOrientation(), c.statusBar) << c.orientation;
    }
}

// Asked from a loading step on the update thread, the banner's request starts on the main thread's
// loop, where its answer (here a failure: no portal address is set) arrives too.
TEST_F(GameDelegateTest, WelcomeBackAskedFromAnotherThreadRunsOnTheMainLoopAndNamesTheGame) {
    constexpr double kAnswerSeconds = 20;
    platform::RunLoop& loop = platform::RunLoop::main();
    ASSERT_TRUE(game_->setOrientation(twf::ORIENTATION_LANDSCAPE_RIGHT));
    std::thread update([this] { delegate_->welcomeBackIfConnectedToTWLive(); });
    // The asking thread has ended and the loop hasn't turned yet, so a count above 0 in the next
    // check could come only from work done on that thread.
    update.join();
    WelcomeBackView* view = WelcomeBackView::sharedSingleton();
    EXPECT_EQ(view->requestCount(), 0) << "nothing of the banner ran on the asking thread";
    // One turn starts the request; its failure takes longer and comes in a later turn.
    loop.runOnce();
    EXPECT_EQ(view->requestCount(), 1);
    const double deadline = loop.now() + kAnswerSeconds;
    // The deadline keeps a lost answer from hanging the test, and the short sleep gives the
    // network's work time between turns.
    while (view->isInWelcomeBack() && loop.now() < deadline) {
        loop.runOnce();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(view->isInWelcomeBack()) << "the failed answer ended the banner on the main loop";
    const PortalGame& request = view->lastRequest();
    EXPECT_EQ(request.orientation, platform::INTERFACE_LANDSCAPE_RIGHT);
    EXPECT_EQ(request.languageIndex, 0);
    EXPECT_EQ(request.gameCode, GetGameCodeIPhone());
}

// Launches from notifications: the delegate is made with the launch options the platform gives.
class GameDelegateLaunchTest : public GameDelegateTest {
protected:
    void SetUp() override {
        platform::LocalNotification local;
        local.userInfo = {{"LN_ID", "4"}, {"LN_Type", "2"}, {"LN_SubType", "7"}};
        // The launch data must be in place before the base SetUp runs, since that creates the
        // delegate and launches it.
        launch_.local = local;
        launch_.remote = PromotionPush();
        GameDelegateTest::SetUp();
    }
};

TEST_F(GameDelegateLaunchTest, NotificationsInTheLaunchOptionsReachTheirManagers) {
    const LocalNotificationManager* local = LocalNotificationManager::GetInstance();
    EXPECT_TRUE(local->IsLaunchedFromNotification());
    EXPECT_EQ(local->GetLaunchOrigin().type, 2);
    EXPECT_EQ(local->GetLaunchOrigin().subType, 7);
    const PushNotificationManager* push = PushNotificationManager::GetInstance();
    EXPECT_TRUE(push->IsLaunchedFromNotification());
    EXPECT_EQ(push->GetLaunchPromotionCode(), "XYZ");
}

// The game as the shell makes it on the first activation, keeping the system codes that reach it.
class LifeCycleGame : public TestGame {
public:
    // Registered in the constructor, so the code of the activation that makes the game isn't
    // missed. The recorder is a finished member by then.
    LifeCycleGame() { getEventManager().addEventReceiver(&recorder_, kReceiverPriority, {twf::AET_SYSTEM}); }
    // The recorder is a member of this class and goes before the base game does, so it has to be
    // unregistered here.
    ~LifeCycleGame() override { getEventManager().removeEventReceiver(&recorder_); }
    std::vector<int32_t> Codes() const {
        std::vector<int32_t> codes;
        for (size_t i = 0; i < recorder_.records.size(); ++i)
            codes.push_back(recorder_.record<twf::CodeEvent>(i).code);
        return codes;
    }

private:
    struct Recorder : testsupport::RecordingReceiver {
        // Sets the size before the game registers it, as the fixture above does by hand.
        Recorder() { recordSize = sizeof(twf::CodeEvent); }
    } recorder_;
};

// The factory is a plain function and can't capture anything, so the count is global and the test
// sets it back to 0.
int gGamesMade = 0;
twf::App* MakeLifeCycleGame(int, char**) {
    ++gGamesMade;
    return new LifeCycleGame();
}

TEST(GameDelegateLifeCycleTest, LifeCycleCallsReachTheGameAsSystemCodesAndTerminateSendsNone) {
    const ConstantsTableReset constantsReset;
    testsupport::AppEnvironment environment;
    // The game loads its database from the bundle, so the empty one is written before any game is
    // made.
    testsupport::WriteEmptyGameDatabase(environment.bundlePath());
    gGamesMade = 0;
    auto delegate = std::make_unique<GameDelegate>(&MakeLifeCycleGame, std::vector<std::string>{"game"});
    ASSERT_TRUE(delegate->didFinishLaunching());
    // Launching alone makes no game; the first activation does, and later ones must not make
    // another.
    EXPECT_EQ(GameDelegate::drivenApplication(), nullptr);
    ::testing::internal::CaptureStdout();
    delegate->didBecomeActive();
    ::testing::internal::GetCapturedStdout();
    // The cast holds because the factory passed above makes nothing but a LifeCycleGame.
    auto* game = static_cast<LifeCycleGame*>(GameDelegate::drivenApplication());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(gGamesMade, 1);

    // Loaded, with its save going to a folder of the test's own.
    testsupport::TempDir documents;
    // Redirected before loading finishes, so that the save lands in the test's folder.
    twf::Fs::get()->setDocumentsPath(documents.documents().c_str());
    ::testing::internal::CaptureStdout();
    game->FinishLoading();
    ::testing::internal::GetCapturedStdout();
    const std::string save =
        documents.documents() + ConstantsTable::GetInstance().Get(ConstantId::SaveFileName).GetString();
    // The save must not exist yet, or finding it after willResignActive would prove nothing.
    ASSERT_FALSE(std::filesystem::exists(save));

    ::testing::internal::CaptureStdout();
    delegate->willResignActive();
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(game->IsPaused());
    EXPECT_TRUE(std::filesystem::exists(save)) << "resigning saves the island";
    delegate->didEnterBackground();
    delegate->willEnterForeground();
    delegate->didReceiveMemoryWarning();
    // Returning to the foreground doesn't resume the game; it stays paused until didBecomeActive.
    EXPECT_TRUE(game->IsPaused());
    ::testing::internal::CaptureStdout();
    delegate->didBecomeActive();
    ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(game->IsPaused()) << "a later activation resumes";
    delegate->willTerminate();
    EXPECT_EQ(gGamesMade, 1);
    // In the order of the calls: activation 1, resigning 2, background 4, foreground 5, memory
    // warning 6, activation 1. Termination adds nothing at the end.
    EXPECT_EQ(game->Codes(), (std::vector<int32_t>{1, 2, 4, 5, 6, 1}));
    // The root view controller became the window's, its view the main view.
    ASSERT_NE(delegate->rootViewController(), nullptr);
    EXPECT_EQ(delegate->rootViewController()->view(), delegate->getView());

    // The recorded codes live in the game, so they are read before this line.
    game->destroy();
    // The game stops the engine's clock until its loading starts it again; this one never loaded.
    while (lumora::os::Timer::isStopped())
        lumora::os::Timer::startTimer();
    delegate.reset();
    // The facade is shared by the process; releasing it lets the next test start without networks.
    socialLib::CSingleton<ClientSNSInterface>::releaseInstance();
}

} // namespace
