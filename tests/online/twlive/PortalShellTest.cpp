/*
 * Runs the portal's shell against a test server, from the start request to closing. A start first
 * fetches the settings, which decide the allowed orientations and the banner pictures, and then
 * loads the portal page into a web view. After that the shell answers to the page: script
 * variables change the stored log-in, and links with special addresses act as commands. The shell
 * is a singleton, so tests reopen the same object, and a changed settings reply counts from the
 * next start. On an older system version the same start goes to the native portal.
 */
#include "PortalFixture.h"
#include "online/twlive/OnlineAccountManager.h"
#include "online/twlive/PortalCipher.h"
#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "online/twlive/TWLiveManager/PortalFiles.h"
#include "online/twlive/native/NativePortalController.h"
#include "online/twlive/native/PortalScreen.h"
#include "platform/motion/Motion.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewKinds.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>

namespace portaltest {
namespace {

using testsupport::HttpReply;

// Both queries are compared as whole strings, so the order of the parameters matters as well as
// their values. Colons and commas are expected unescaped.
constexpr char kSettingsQuery[] =
    "?udid=0A:1B:2C:3D:4E:5F&lg=EN&d=iPhone3,1&f=6.0&TGI=77&igp_code=FMHD&game_ver=1.2.3&type=IOS&ver=1.0.1";
// The trophies are passed on exactly as the start request gives them, closing comma included.
constexpr char kPortalQuery[] =
    "?udid=0A:1B:2C:3D:4E:5F&lg=EN&d=iPhone3,1&f=6.0&apptype=_html5&TGI=77&igp_code="
    "FMHD&game_ver=1.2.3&height=320&"
    "width=480&leftframe=yes&type=IOS&country=XX&trophies=3,7,&ver=1.0.1";

// The script is the part that matters: the shell reads variables such as sUserName and sPassword
// from the loaded page.
std::string Page(const std::string& script) {
    return "<html><head><title>Portal</title><script>" + script + "</script></head><body></body></html>";
}

class PortalShellTest : public PortalTest {
protected:
    void SetUp() override {
        PortalTest::SetUp();
        Settings("Portrait: YES\r\nLandscape: YES\r\n");
        // One route has to answer both methods, since the shell posts when a password is stored
        // and otherwise sends a GET.
        server().Route("", "/twlive3d/*", HttpReply::With(200, Page("var sUserName = \"\";")));
    }
    // Calling this again changes the reply for later fetches. A portal that is already open keeps
    // the settings it started with.
    void Settings(const std::string& reply) {
        server().Route("GET", "/scripts/settings.php*", HttpReply::With(200, reply));
    }

    TWLiveViewController::StartRequest Start(int32_t orientation = 3, int32_t language = 0) {
        TWLiveViewController::StartRequest request;
        request.languageIndex = language;
        // The request holds a plain pointer to the fixture's overlay. The shell puts its root view
        // there.
        request.overlay = &overlay;
        request.gameCode = "FMHD";
        request.gameVersion = "1.2.3";
        request.gameTGI = "77";
        request.trophiesList = "3,7,";
        request.orientation = orientation;
        return request;
    }
    TWLiveViewController* Open(const TWLiveViewController::StartRequest& request) {
        // A second Open returns the same object, which is why tests go on using their first
        // pointer after reopening.
        TWLiveViewController* portal = TWLiveViewController::sharedSingleton();
        portal->setupAfterLaunching();
        portal->startTwlive(request);
        return portal;
    }
    bool PageLoaded(TWLiveViewController* portal) {
        return RunUntil([&] {
            // The web view is tested first because there is none once the portal has closed. The
            // text check keeps a view that holds no page yet from passing as loaded.
            return portal->webView() && !portal->webView()->isLoading() &&
                   !portal->webView()->pageText().empty();
        });
    }
    // Follows a link of the portal page to a page of its own, as the player would.
    void Visit(TWLiveViewController* portal, const std::string& url) {
        portal->webView()->clickLink(url);
        // The address must equal the given one exactly, so this suits links that lead to a page
        // and not commands the shell handles itself.
        ASSERT_TRUE(RunUntil(
            [&] { return portal->webView()->pageAddress() == url && !portal->webView()->isLoading(); }));
    }
    std::string Stored() {
        // A new manager is made for the reading, so the result comes from what was saved. "ann/pw"
        // is a name and its password; "/" means both are empty.
        OnlineAccountManager store;
        return store.ReadUserName() + "/" + store.ReadPassword();
    }
};

TEST_F(PortalShellTest, SettingsAndPortalPageCarryEveryValueAndTheStoredLogInIsPostedEncoded) {
    OnlineAccountManager().SaveUserName("bob", "a&b=c");
    // The capture has to begin before Open, because the address is logged while the portal starts.
    testsupport::LogCapture log;
    TWLiveViewController* portal = Open(Start());
    ASSERT_TRUE(PageLoaded(portal));
    EXPECT_EQ(RequestTo("/scripts/settings.php").path, std::string("/scripts/settings.php") + kSettingsQuery);
    const auto page = RequestTo("/twlive3d/");
    EXPECT_EQ(page.method, "POST");
    EXPECT_EQ(page.path, std::string("/twlive3d/") + kPortalQuery);
    // The password a&b=c is encoded to a%26b%3Dc. It travels in the body; the query checked above
    // and the logged address do not contain it.
    EXPECT_EQ(page.body, "username=bob&password=a%26b%3Dc");
    EXPECT_TRUE(log.contains(twf::kStandardOutput,
                             "urlAddressTWLive = " + server().Url("/twlive3d/") + kPortalQuery + "\n"));
    EXPECT_EQ(portal->rootView()->superview(), &overlay);
    EXPECT_TRUE(portal->isInTWLive());
}

TEST_F(PortalShellTest, WithoutAStoredPasswordThePageIsAGetAndCreatingAnAccountAsksForTheForm) {
    OnlineAccountManager().SaveUserName("bob", "");
    TWLiveViewController* portal = Open(Start());
    ASSERT_TRUE(PageLoaded(portal));
    // A stored name is not enough for a log-in: with an empty password nothing is posted.
    EXPECT_EQ(RequestTo("/twlive3d/").method, "GET");
    portal->quitTwlive();
    TWLiveViewController::StartRequest create = Start();
    create.isCreateAccount = true;
    Open(create);
    ASSERT_TRUE(PageLoaded(portal));
    // Both starts ask for the same path, so the check takes the last request the server recorded.
    EXPECT_EQ(server().Requests().back().path,
              std::string("/twlive3d/") + kPortalQuery + "&createaccount=yes");
}

TEST_F(PortalShellTest, APortalWithoutPortraitTurnsToTheGamesLandscape) {
    // The last line has no line end here, and Landscape must still be read from it.
    Settings("Portrait: NO\r\nLandscape: YES");
    struct Case {
        int32_t original, shown;
        // A game already in landscape 3 keeps it, a quarter turn one way. A game in portrait 1 is
        // shown in 4, a quarter turn the other way.
        double rotation;
    } cases[] = {{3, 3, M_PI / 2}, {1, 4, -M_PI / 2}};
    for (const Case& c : cases) {
        // Without the reset, the orientation the previous case left in the status bar could
        // satisfy this one's check.
        platform::resetStatusBar();
        TWLiveViewController* portal = Open(Start(c.original));
        ASSERT_TRUE(PageLoaded(portal));
        EXPECT_EQ(portal->currentOrientation(), c.shown);
        EXPECT_EQ(platform::statusBarOrientation(), c.shown);
        EXPECT_NEAR(portal->rootView()->geometry().rotation, c.rotation, 1e-9);
        // The width is the long side because it is measured before the rotation is applied.
        EXPECT_EQ(portal->rootView()->geometry().width, 480);
        portal->quitTwlive();
    }
}

TEST_F(PortalShellTest, TheDeviceTurnsThePortalWithinTheOrientationsItAllows) {
    // The device orientation is shared with the tests that follow, so it is kept here and put back
    // at the end.
    const int held = platform::deviceOrientation();
    TWLiveViewController* portal = Open(Start(3));
    ASSERT_TRUE(PageLoaded(portal));
    EXPECT_EQ(portal->currentOrientation(), 1); // portrait is allowed: the portal starts upright
    platform::turnDevice(4);
    EXPECT_EQ(portal->currentOrientation(), 4);
    EXPECT_NEAR(portal->rootView()->geometry().rotation, -M_PI / 2, 1e-9);
    // The view has its new rotation at once; the status bar is checked after the time the turn may
    // take.
    RunFor(0.6);
    EXPECT_EQ(platform::statusBarOrientation(), 4);
    portal->quitTwlive();

    // The new settings count from the next Open, so the portal was closed first.
    Settings("Portrait: NO\r\nLandscape: YES\r\n");
    portal = Open(Start(3));
    ASSERT_TRUE(PageLoaded(portal));
    platform::turnDevice(1); // portrait is not allowed: the portal stays turned
    EXPECT_EQ(portal->currentOrientation(), 3);
    platform::turnDevice(4);
    EXPECT_EQ(portal->currentOrientation(), 4);
    platform::setDeviceOrientation(held);
}

TEST_F(PortalShellTest, TurningThePortalPutsAwayTheKeyboardOfThePagesInput) {
    const int held = platform::deviceOrientation();
    TWLiveViewController* portal = Open(Start(3));
    ASSERT_TRUE(PageLoaded(portal));
    portal->webView()->focusPageInput();
    ASSERT_TRUE(platform::isKeyboardShown());
    platform::turnDevice(4);
    EXPECT_FALSE(platform::isKeyboardShown());
    EXPECT_EQ(platform::firstResponder(), nullptr);
    // A landscape the portal does not allow leaves it as it is, but the keyboard goes all the same.
    portal->quitTwlive();
    // Landscape is now refused, so the turn to 3 below leaves the orientation at 1. The keyboard
    // must go even though nothing turns.
    Settings("Portrait: YES\r\nLandscape: NO\r\n");
    portal = Open(Start(3));
    ASSERT_TRUE(PageLoaded(portal));
    portal->webView()->focusPageInput();
    platform::turnDevice(3);
    EXPECT_EQ(portal->currentOrientation(), 1);
    EXPECT_FALSE(platform::isKeyboardShown());
    platform::setDeviceOrientation(held);
}

TEST_F(PortalShellTest, AnUntrustedPortalShowsTheNoConnectionAlertAndCloses) {
    testsupport::LoopbackHttpServer stranger(testsupport::LoopbackHttpServer::Scheme::HTTPS);
    // The address is changed before Open, which starts the requests. The last argument lets it
    // replace the value already set.
    setenv("FABLEMOOR_PORTAL_ADDRESS", stranger.Url("").c_str(), 1);
    TWLiveViewController* portal = Open(Start());
    ASSERT_TRUE(RunUntil([&] { return !platform::shownAlerts().empty(); }));
    EXPECT_EQ(platform::shownAlerts()[0]->message(), twlive::portalLanguage(0).noConnection);
    EXPECT_EQ(platform::shownAlerts()[0]->buttons(), std::vector<std::string>{"OK"});
    EXPECT_FALSE(portal->isInTWLive());
    EXPECT_EQ(portal->rootView(), nullptr);
}

TEST_F(PortalShellTest, TwentyFiveSecondsWithoutAPageCloseThePortalWithTheLanguagesAlert) {
    HttpReply stalled = HttpReply::With(200, Page(""));
    // The server accepts the request but holds back the page, so neither a reply nor an error ends
    // the wait: the shell's own time limit has to.
    stalled.stallAfter = 0;
    server().Route("", "/twlive3d/*", stalled);
    TWLiveViewController* portal = Open(Start(3, 5));
    ASSERT_TRUE(RunUntil([&] { return Requests("GET", "/twlive3d/") + server().Requests().size() >= 2; }));
    // Time is moved on only after the server is known to be holding the reply; otherwise the
    // portal might not yet have asked for the page.
    ASSERT_TRUE(server().WaitForStall(20000));
    // The two runs stand on either side of the limit: the portal is open after 24.9 s and closed
    // after 25.1 s.
    RunFor(24.9);
    EXPECT_TRUE(portal->isInTWLive());
    RunFor(0.2);
    EXPECT_FALSE(portal->isInTWLive());
    ASSERT_EQ(platform::shownAlerts().size(), 1u);
    // Language 5 was given to Start, so the alert must come in that language and not in the
    // default one.
    EXPECT_EQ(platform::shownAlerts()[0]->message(),
              "インターネット接続を利用できません\nデバイスがインターネットに接続されているかご確認ください");
    EXPECT_TRUE(platform::answerAlert(*platform::shownAlerts()[0], 0)); // OK closes again, harmlessly
    EXPECT_FALSE(portal->isInTWLive());
    // Lets the held reply go, so the server is not left waiting when the test ends.
    server().ReleaseStalls();
}

TEST_F(PortalShellTest, ExitAsksAndYesClosesAndASecondQuitIsHarmless) {
    TWLiveViewController* portal = Open(Start());
    ASSERT_TRUE(PageLoaded(portal));
    portal->webView()->clickLink("exit:/more"); // only the whole address is the command
    EXPECT_TRUE(platform::shownAlerts().empty());
    // Upper case is accepted for the command as well.
    portal->webView()->clickLink("EXIT:");
    ASSERT_EQ(platform::shownAlerts().size(), 1u);
    // The entry is copied, so the question can still be answered by its own handle. Button 0 is
    // "Yes".
    const auto question = platform::shownAlerts()[0];
    EXPECT_EQ(question->message(), "Do you really want to go back to the game?");
    EXPECT_EQ(question->buttons(), (std::vector<std::string>{"Yes", "No"}));
    EXPECT_TRUE(platform::answerAlert(*question, 0));
    EXPECT_FALSE(portal->isInTWLive());
    portal->quitTwlive();
    EXPECT_FALSE(portal->isInTWLive());
    EXPECT_EQ(portal->webView(), nullptr);
}

TEST_F(PortalShellTest, OnlyThePortalHostsPagesStoreOrClearTheLogIn) {
    server().Route("GET", "/twlive3d/ann",
                   HttpReply::With(200, Page("var sUserName = \"ann\"; var sPassword = \"pw\";")));
    server().Route("GET", "/twlive3d/ann-again",
                   HttpReply::With(200, Page("var sUserName = \"ann\"; var sPassword = \"\";")));
    server().Route("GET", "/twlive3d/cy", HttpReply::With(200, Page("var sUserName = 'cy';")));
    server().Route("GET", "/twlive3d/out", HttpReply::With(200, Page("var isLoggedOut = \"1\";")));
    TWLiveViewController* portal = Open(Start());
    ASSERT_TRUE(PageLoaded(portal));
    // The same server and port under another host name: the pages are identical, so the host alone
    // decides whether the shell heeds them.
    const std::string otherHost = "https://localhost:" + std::to_string(server().Port());
    Visit(portal, otherHost + "/twlive3d/ann");
    EXPECT_EQ(Stored(), "/");
    Visit(portal, server().Url("/twlive3d/ann"));
    EXPECT_EQ(Stored(), "ann/pw");
    // The name is the stored one and the page gives no password, so the saved password stays.
    Visit(portal, server().Url("/twlive3d/ann-again"));
    EXPECT_EQ(Stored(), "ann/pw");
    // A different name without a password must not inherit the old one: "cy/" and not "cy/pw". The
    // value also stands in single quotes here.
    Visit(portal, server().Url("/twlive3d/cy"));
    EXPECT_EQ(Stored(), "cy/");
    // Stores a full log-in again, so that the two log-out pages have something to clear.
    Visit(portal, server().Url("/twlive3d/ann"));
    Visit(portal, otherHost + "/twlive3d/out");
    EXPECT_EQ(Stored(), "ann/pw");
    Visit(portal, server().Url("/twlive3d/out"));
    EXPECT_EQ(Stored(), "/");
}

TEST_F(PortalShellTest, APopupCommandSlidesTheBannerWithTheDecodedMessage) {
    // These lines end in a bare line feed, while the other settings replies use a carriage return
    // as well.
    Settings("Icon: " + server().Url("/icon.png") + "\nHeader: " + server().Url("/header.png") + "\n");
    TWLiveViewController* portal = Open(Start(1));
    ASSERT_TRUE(PageLoaded(portal));
    // The message is sent in Base64, so its own text cannot contain the colon that separates the
    // command's parts.
    portal->webView()->clickLink("ifunc:showPopupMessage:" + *twlive::encodeBase64WithData("Hello") + ":YES");
    ASSERT_NE(portal->bannerView(), nullptr);
    EXPECT_EQ(portal->bannerLabel()->text(), "Hello");
    EXPECT_EQ(portal->bannerLabel()->numberOfLines(), 1);
    EXPECT_EQ(portal->bannerView()->superview(), portal->rootView());
    RunFor(0.5);
    // Half a second brings the banner in. It is centred on the 480-point width, 480 / 2 = 240, and
    // then rests for three seconds.
    EXPECT_EQ(portal->bannerView()->presentation().center, (platform::Point{240, 30}));
    RunFor(3.0);
    EXPECT_EQ(portal->bannerView()->presentation().center, (platform::Point{240, 30}));
    // The way out takes another half second, with 0.05 s to spare. The banner ends above the top
    // edge and is taken out of the root view.
    RunFor(0.55);
    EXPECT_EQ(portal->bannerView()->presentation().center, (platform::Point{240, -25}));
    EXPECT_EQ(portal->bannerView()->superview(), nullptr);
}

TEST_F(PortalShellTest, APlayPageRemembersTheGameAndAnUnopenedPlayGoesBackToIt) {
    TWLiveViewController* portal = Open(Start());
    ASSERT_TRUE(PageLoaded(portal));
    // The game is taken from gameid in an address whose ctg is PLAY. The extra parameter after it
    // must not become part of the id.
    Visit(portal, server().Url("/twlive3d/list?ctg=PLAY&gameid=42&x=1"));
    EXPECT_EQ(portal->lastGameIDVisited(), "42");
    // This address cannot be opened, so the shell loads the portal page again and names the
    // remembered game in goto.
    portal->webView()->clickLink("play:no address");
    const std::string back = server().Url("/twlive3d/") + kPortalQuery + "&goto=42";
    ASSERT_TRUE(RunUntil([&] { return portal->webView()->pageAddress() == back; }));
}

TEST_F(PortalShellTest, BannerTextsTakeTwoLinesPastTheirLanguagesLength) {
    EXPECT_EQ(twlive::bannerLines(std::string(13, 'a'), 5), 2);
    EXPECT_EQ(twlive::bannerLines(std::string(13, 'a'), 7), 2);
    // The length that counts depends on the language: 13 letters need two lines in 5 and 7 but one
    // in 0, where 25 still fit and 26 do not.
    EXPECT_EQ(twlive::bannerLines(std::string(13, 'a'), 0), 1);
    EXPECT_EQ(twlive::bannerLines(std::string(26, 'a'), 0), 2);
    EXPECT_EQ(twlive::bannerLines(std::string(25, 'a'), 0), 1);
}

TEST_F(PortalShellTest, OnAnOlderSystemTheTrophiesGoToTheNativePortalInOrder) {
    testsupport::TempDir documents;
    // The trophy file is written under these prefixes, so they point to a temporary directory
    // before the portal opens.
    twlive::SetPathPrefixes(documents.path() + "/", documents.path() + "/");
    platform::DeviceFacts device = platform::deviceFacts();
    device.systemVersion = "4.3.5";
    platform::setDeviceFacts(device);
    TWLiveViewController::StartRequest request = Start();
    request.trophiesList = "";
    Open(request);
    EXPECT_FALSE(twlive::LoadTrophyData(twlive::kNoAccount)); // no list, no file
    // The native portal answers for the shell until it closes.
    EXPECT_TRUE(TWLiveViewController::sharedSingleton()->isInTWLive());
    // The native portal is closed through its own screen, and the shell's answer has to follow.
    twliveViewController::sharedSingleton()->screen().quitTWLIVE();
    EXPECT_FALSE(TWLiveViewController::sharedSingleton()->isInTWLive());

    Open(Start()); // "3,7,"
    const std::optional<std::vector<uint8_t>> flags = twlive::LoadTrophyData(twlive::kNoAccount);
    // The prefixes are put back before the assertion, so they are restored even if no file was
    // read.
    twlive::SetPathPrefixes("", "");
    ASSERT_TRUE(flags);
    // Exactly two flags are set, so the closing comma of "3,7," does not count as a trophy. The
    // position in the list is the trophy's number.
    EXPECT_EQ(std::count(flags->begin(), flags->end(), 1), 2);
    EXPECT_EQ((*flags)[3], 1);
    EXPECT_EQ((*flags)[7], 1);
}

TEST_F(PortalShellTest, TheKeyboardComingUpIsLoggedOnce) {
    Open(Start());
    // Starting the capture after Open leaves out what the start itself logs.
    testsupport::LogCapture log;
    platform::TextField field({0, 0, 100, 30});
    field.addToView();
    ASSERT_TRUE(field.becomeFirstResponder());
    ASSERT_TRUE(field.becomeFirstResponder()); // already up
    const std::vector<std::string> texts = log.textsOf(twf::kStandardOutput);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "keyboard will show"), 1);
    // Puts the keyboard away again, so the next test does not begin with it up.
    field.resignFirstResponder();
}

} // namespace
} // namespace portaltest
