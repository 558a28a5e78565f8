/*
 * Runs the portal's Facebook exchanges against one loopback server that answers both the portal's
 * pages and the Facebook methods. A test starts an exchange through Social(), ends the log-in
 * dialog by hand, and turns the run loop until the requests it waits for are recorded. The checks
 * look mostly at that record: which posts went out, how often, with what body, and which page
 * opened. Settings, the saved log-in and the list of dialogs outlive a screen, so the fixture sets
 * and clears them around each test.
 */
#include "online/twlive/native/FacebookSessionScreen.h"
#include "NativePortalFixture.h"
#include "online/twlive/native/FacebookFriendsTable.h"
#include "online/twlive/native/PortalSocialScreens.h"
#include "platform/facebook/FacebookClient.h"
#include "platform/facebook/FacebookSession.h"
#include "support/LogCapture.h"

#include <cstdlib>

namespace portaltest {
namespace {

using testsupport::HttpReply;

// Key and secret differ, so the traffic can be searched for each of them on its own.
constexpr char kKey[] = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";
constexpr char kSecret[] = "f93e95f97e0b7ac9193d927d06fb33f4";
// In seconds, the unit of the clock it is added to.
constexpr double kHour = 3600;
// Names user 42. The blank in the name becomes an underscore in the log-in page's address and %20
// in the posts.
constexpr char kUser[] = "<fql_query_response list=\"true\"><user><uid>42</uid><name>Ann Lee</name></user>"
                         "</fql_query_response>";
// Method sends this with HTTP status 200, so the refusal shows in the body alone.
constexpr char kRefusal[] = "<error_response><error_code>250</error_code><error_msg>Permission missing"
                            "</error_msg></error_response>";

// The portal on the loopback server, with the Facebook methods answered by the same server.
class FacebookSessionScreenTest : public NativePortalTest {
protected:
    void SetUp() override {
        NativePortalTest::SetUp();
        platform::resetFacebook();
        // A saved log-in would be taken up without a dialog, and LogInByDialog needs one to
        // finish.
        platform::forgetSavedFacebookLogin();
        // Sends the Facebook method calls to the loopback server instead of the real service.
        setenv(platform::FacebookClient::kGraphHostSetting, server().Address().c_str(), 1);
        setenv(twlive::FacebookSessionScreen::kKeySetting, kKey, 1);
        setenv(twlive::FacebookSessionScreen::kSecretSetting, kSecret, 1);
        Serve("GET", "/twlive/*", Page("Any"));
        Serve("POST", "/twlive/", Page("Player"));
        Serve("POST", "/twlive/friends/save-facebook-data", "");
        Serve("POST", "/twlive/account/facebook-login", "");
        // The reply that most log-ins here need. A test that wants another calls Method again with
        // the same name before it starts its exchange.
        Method("facebook.fql.query", kUser);
        Open(Phone());
        Phone().setSocialActions(&Social());
    }
    void TearDown() override {
        // Environment variables last as long as the process, so they would reach later tests if
        // they were not removed here.
        unsetenv(platform::FacebookClient::kGraphHostSetting);
        unsetenv(twlive::FacebookSessionScreen::kKeySetting);
        unsetenv(twlive::FacebookSessionScreen::kSecretSetting);
        platform::forgetSavedFacebookLogin();
        platform::resetFacebook();
        NativePortalTest::TearDown();
    }
    static twlive::PortalSocialScreens& Social() {
        return twliveViewController::sharedSingleton()->socialScreens();
    }
    void Method(const std::string& name, const std::string& reply) {
        server().Route("POST", "/method/" + name, HttpReply::With(200, reply));
    }
    size_t Count(const std::string& method, const std::string& path) {
        return server().CountRequests(method, path);
    }
    // Gives the body of the first request recorded for the path; later ones to the same path are
    // not looked at. The text for no request differs from an empty body, so the two cannot be
    // confused.
    std::string BodyOf(const std::string& path) {
        for (const testsupport::HttpRequestRecord& request : server().Requests())
            if (request.path == path) return request.body;
        return "<none>";
    }
    // The player logs in by the dialog as Facebook user 42.
    void LogInByDialog() {
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on and
        // is reported as failed.
        ASSERT_FALSE(platform::facebookDialogsShown().empty());
        EXPECT_EQ(platform::facebookDialogsShown().back().action, platform::FacebookSession::kLoginDialog);
        // Plays the player's part: a token, an expiry one hour ahead and the user id that the
        // query is then made for.
        platform::FacebookSession::current()->finishLogin("TOKEN", platform::wallClockSeconds() + kHour, 42);
    }
    // A few turns of the loop, in which any further request would be sent.
    void Settle() {
        // Used before expecting that something was not sent, since RunUntil can wait only for
        // things that do happen.
        for (int turn = 0; turn < 20; ++turn)
            platform::RunLoop::main().runOnce();
    }
};

TEST_F(FacebookSessionScreenTest, ALogInTellsThePortalWhoThePlayerIsAndOpensItsLogInPage) {
    // true asks for a log-in; the log-out tests pass false.
    Social().facebookLogin(true);
    ASSERT_NE(Social().facebookScreen(), nullptr);
    EXPECT_EQ(Social().facebookScreen()->view().superview(), Phone().subScreenContainer());
    LogInByDialog();
    ASSERT_TRUE(RunUntil([&] {
        return Phone().webViews().back()->pageAddress() ==
               Address("/twlive/account/facebook-login/id/42/name/Ann_Lee");
    }));
    // The two identity posts go on connections of their own, in either order.
    ASSERT_TRUE(RunUntil([&] {
        return Count("POST", "/twlive/account/facebook-login") == 1 &&
               Count("POST", "/twlive/friends/save-facebook-data") == 1;
    }));
    // Both posts carry the same body, with the leading & as part of it.
    EXPECT_EQ(BodyOf("/twlive/friends/save-facebook-data"), "&id=42&name=Ann%20Lee");
    EXPECT_EQ(BodyOf("/twlive/account/facebook-login"), "&id=42&name=Ann%20Lee");
    // Decoded, the text looked for is uid == 42, the id that the dialog handed over.
    EXPECT_NE(BodyOf("/method/facebook.fql.query").find("uid%20%3D%3D%2042"), std::string::npos)
        << "the query travels form-encoded";
    // The view is taken away once the exchange is over, but the screen object stays and still
    // knows of the log-in.
    EXPECT_EQ(Social().facebookScreen()->view().superview(), nullptr);
    EXPECT_TRUE(Social().facebookScreen()->isLoggedIn());
}

TEST_F(FacebookSessionScreenTest, ASearchPostsTheFriendsIdsAndTheTableListsOnlyThoseThePageNamed) {
    // The width of 50 is how a loaded picture is recognised further down.
    server().Route("GET", "/pic.png",
                   HttpReply::With(200, testsupport::encodeSolidRgbPng(50, 50, 0, 0, 250)));
    Method("facebook.friends.get",
           "<friends_get_response list=\"true\"><uid>1</uid><uid>2</uid></friends_get_response>");
    // The users come without ids, so their order is all that ties them to ids 1 and 2. Zoe comes
    // first to make the sorting visible, and the second user's picture element is empty.
    Method("facebook.users.getinfo",
           "<users_getInfo_response list=\"true\"><user><name>Zoe</name><pic_square>" +
               server().Url("/pic.png") +
               "</pic_square></user><user><name>ann</name><pic_square/></user>"
               "</users_getInfo_response>");
    // The page names id 2 alone, so one of the two friends is left for the table.
    Serve("POST", "/twlive/friends/search-friends",
          Page("Found", {{"iIdsNo", "1"}, {"aNotFoundIds", "[\"2\"]"}}));
    Social().getFacebookFriends();
    LogInByDialog();
    // Waits for the ids as well as the address, because the table below is filled by them.
    ASSERT_TRUE(RunUntil([&] {
        return Phone().webViews().back()->pageAddress().find("search-friends") != std::string::npos &&
               !Phone().idsFromFacebookFriends().empty();
    }));
    EXPECT_EQ(BodyOf("/twlive/friends/search-friends"), "&id[]=1&id[]=2");
    // Decoded, the list is 1,2, with a comma after the last id too.
    EXPECT_NE(BodyOf("/method/facebook.users.getinfo").find("uids=1%2C2%2C"), std::string::npos)
        << BodyOf("/method/facebook.users.getinfo");
    // Sorted by name without regard to case; the friend without a picture keeps none.
    const std::vector<twlive::FacebookFriend>& friends = Social().facebookScreen()->facebookFriends();
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[0].name, "ann");
    EXPECT_FALSE(friends[0].urlToPicture.has_value());
    EXPECT_TRUE(friends[0].pictureImage.empty());
    EXPECT_EQ(friends[1].name, "Zoe");
    EXPECT_EQ(friends[1].pictureImage.width, 50);

    Social().viewFacebookFriends();
    twlive::FacebookFriendsTable& table = *Social().friendsTable();
    EXPECT_EQ(table.view().superview(), Phone().rootView());
    // facebookFriends() still holds both friends at this point; the narrowing applies to the
    // table.
    ASSERT_EQ(table.listOfItems().size(), 1u);
    EXPECT_EQ(table.listOfItems()[0].uid, "2");
    EXPECT_EQ(table.title().text(), "Facebook friends");
    table.backButton().sendActionsForTouchUpInside();
    EXPECT_EQ(table.view().superview(), nullptr);
}

TEST_F(FacebookSessionScreenTest, ALogInDialogClosedWithoutALogInEndsTheExchangeAndSendsNothing) {
    Social().facebookLogin(true);
    ASSERT_EQ(Social().facebookScreen()->view().superview(), Phone().subScreenContainer());
    ASSERT_FALSE(platform::facebookDialogsShown().empty());
    // Ends the dialog as if the player had closed it.
    platform::FacebookSession::current()->failLogin();
    Settle();
    EXPECT_EQ(Social().facebookScreen()->view().superview(), nullptr);
    EXPECT_FALSE(Social().facebookScreen()->isLoggedIn());
    EXPECT_EQ(Count("POST", "/method/facebook.fql.query"), 0u);
    EXPECT_EQ(Count("POST", "/twlive/account/facebook-login"), 0u);
    // The portal must not be left showing activity for an exchange that has ended.
    EXPECT_FALSE(Phone().browserHaveActivity());
}

TEST_F(FacebookSessionScreenTest, AStatusThePageHeldForTheLogInIsPostedAfterIt) {
    // The permission is answered with 1, so this test has no permission dialog to complete.
    Method("facebook.users.hasAppPermission",
           "<users_hasAppPermission_response>1</users_hasAppPermission_response>");
    Method("facebook.users.setStatus", "<users_setStatus_response>1</users_setStatus_response>");
    // The page's values are written as script literals, so the text brings its own quotes; the
    // posted status has none.
    Serve("GET", "/twlive/pending", Page("Pending", {{"strFacebookLoginStatus", "\"Hatched an egg\""}}));
    Click(Phone(), Address("/twlive/pending"));
    // The page must have finished loading before the log-in starts, as the status is taken from
    // it.
    ASSERT_TRUE(RunUntil([&] { return !Phone().browserHaveActivity(); }));
    Social().facebookLogin(true);
    LogInByDialog();
    ASSERT_TRUE(RunUntil([&] { return Count("POST", "/method/facebook.users.setStatus") == 1; }));
    EXPECT_NE(BodyOf("/method/facebook.users.setStatus").find("status=Hatched%20an%20egg"),
              std::string::npos);
}

TEST_F(FacebookSessionScreenTest, WithoutAPendingStatusALogInPostsNone) {
    Social().facebookLogin(true);
    LogInByDialog();
    // The identity post shows that the log-in went through; the turns after it give a stray status
    // post time to appear.
    ASSERT_TRUE(RunUntil([&] { return Count("POST", "/twlive/account/facebook-login") == 1; }));
    Settle();
    EXPECT_EQ(Count("POST", "/method/facebook.users.setStatus"), 0u);
}

TEST_F(FacebookSessionScreenTest, OnTheIPadAFriendSearchPageBringsTheFacebookFriendsButton) {
    Serve("GET", "/twlive/friends/search-friends/found",
          Page("Found", {{"iIdsNo", "1"}, {"aNotFoundIds", "[\"2\"]"}}));
    Serve("GET", "/twlive/friends/search-friends/none", Page("None", {{"iIdsNo", "0"}}));
    Open(Pad());
    twlive::PortalViews& v = *Pad().views();
    // The button exists from the start but has no parent view until a page calls for it.
    EXPECT_EQ(v.facebookFriends.superview(), nullptr);
    Click(Pad(), Address("/twlive/friends/search-friends/found"));
    ASSERT_TRUE(RunUntil([&] { return !Pad().browserHaveActivity(); }));
    EXPECT_EQ(v.facebookFriends.superview(), &v.content);
    EXPECT_EQ(v.facebookFriendsLabel.superview(), &v.content);
    EXPECT_EQ(Pad().idsFromFacebookFriends(), std::vector<std::string>{"2"});
    // The phone has no such button.
    Serve("POST", "/twlive/", Page("Player"));
    // The phone loads the very page that brought the button on the pad, so the device alone makes
    // the difference.
    Click(Phone(), Address("/twlive/friends/search-friends/found"));
    ASSERT_TRUE(RunUntil([&] { return !Phone().browserHaveActivity(); }));
    EXPECT_EQ(Phone().views()->facebookFriends.superview(), nullptr);
}

TEST_F(FacebookSessionScreenTest, AStatusRefusedForWantOfThePermissionGoesAgainOnceAfterTheDialog) {
    Method("facebook.users.hasAppPermission",
           "<users_hasAppPermission_response>0</users_hasAppPermission_response>");
    Method("facebook.users.setStatus", kRefusal);
    Social().setFaceBookStatus("Playing now");
    LogInByDialog();
    ASSERT_TRUE(RunUntil([&] { return Count("POST", "/method/facebook.users.setStatus") == 1; }));
    // The log-in dialog came first, so the permission dialog is the last one in the list.
    ASSERT_EQ(platform::facebookDialogsShown().back().action, platform::FacebookSession::kPermissionDialog);
    EXPECT_EQ(platform::facebookDialogsShown().back().params.at("ext_perm"), "status_update");
    Settle();
    EXPECT_EQ(Count("POST", "/method/facebook.users.setStatus"), 1u) << "the resend waits for the dialog";
    // Completing the dialog sets off the resend. The reply is a refusal again, yet the count must
    // go from 1 to 2 and stay there; a client that kept trying would show up in the turns that
    // follow.
    platform::FacebookSession::current()->client().completeDialog();
    ASSERT_TRUE(RunUntil([&] { return Count("POST", "/method/facebook.users.setStatus") == 2; }));
    Settle();
    EXPECT_EQ(Count("POST", "/method/facebook.users.setStatus"), 2u) << "a second refusal is final";
    EXPECT_NE(BodyOf("/method/facebook.users.setStatus").find("status=Playing%20now"), std::string::npos);
    EXPECT_FALSE(Phone().browserHaveActivity());
}

TEST_F(FacebookSessionScreenTest, DamagedUserRepliesEndTheExchangeWithNothingSentToThePortal) {
    // Sixty characters end right after Ann, so the id is whole and the name is cut. A reader that
    // kept what it had would post half a name.
    const std::string cut = std::string(kUser).substr(0, 60);
    std::string deep;
    // Ten thousand elements opened and none closed, so the reply is both malformed and very deep.
    for (int level = 0; level < 10000; ++level)
        deep += "<a>";
    for (const std::string& reply : {cut, deep}) {
        Method("facebook.fql.query", reply);
        Social().facebookLogin(true);
        LogInByDialog();
        ASSERT_TRUE(RunUntil([&] { return Count("POST", "/method/facebook.fql.query") >= 1; }));
        Settle();
        EXPECT_EQ(Count("POST", "/twlive/friends/save-facebook-data"), 0u) << reply.substr(0, 40);
        EXPECT_FALSE(Phone().browserHaveActivity());
    }
}

TEST_F(FacebookSessionScreenTest, TheApplicationSecretIsNeitherSentNorLogged) {
    // Made before the exchange starts, so that its log lines are caught from the beginning.
    testsupport::LogCapture log;
    Method("facebook.users.setStatus", kRefusal);
    // With the permission answered as given, the refused status goes out again without a dialog to
    // complete, which is why two posts are awaited.
    Method("facebook.users.hasAppPermission",
           "<users_hasAppPermission_response>1</users_hasAppPermission_response>");
    Social().setFaceBookStatus("Hi");
    LogInByDialog();
    ASSERT_TRUE(RunUntil([&] { return Count("POST", "/method/facebook.users.setStatus") == 2; }));
    Settle();
    bool keySent = false;
    for (const testsupport::HttpRequestRecord& request : server().Requests()) {
        keySent = keySent || request.body.find(kKey) != std::string::npos;
        EXPECT_EQ((request.path + request.body).find(kSecret), std::string::npos) << request.path;
        for (const auto& [name, value] : request.headers)
            EXPECT_EQ(value.find(kSecret), std::string::npos) << name;
    }
    // The key has to turn up in the same search, or not finding the secret would prove little.
    EXPECT_TRUE(keySent);
    // An empty log would pass the loop below without checking a single line.
    ASSERT_FALSE(log.lines().empty()) << "the refusals are logged";
    for (const testsupport::LogCapture::Line& line : log.lines())
        EXPECT_EQ(line.text.find(kSecret), std::string::npos) << line.text;
}

TEST_F(FacebookSessionScreenTest, WithoutTheSettingsKeyAndSecretAreEmpty) {
    // The portal was opened in SetUp with the key still set; the empty key below shows that the
    // setting is read later than that.
    unsetenv(twlive::FacebookSessionScreen::kKeySetting);
    Social().getFacebookFriends();
    LogInByDialog();
    ASSERT_TRUE(RunUntil([&] { return Count("POST", "/method/facebook.fql.query") == 1; }));
    // The & straight after the equals sign means that the parameter is sent with an empty value
    // and not left out.
    EXPECT_NE(BodyOf("/method/facebook.fql.query").find("api_key=&"), std::string::npos)
        << BodyOf("/method/facebook.fql.query");
}

TEST_F(FacebookSessionScreenTest, ALogOutWithoutASavedLogInGoesStraightToTheLoggedOutPage) {
    Social().facebookLogin(false);
    // With nothing saved there is nothing to end, so neither a session nor a dialog is made.
    EXPECT_EQ(Social().facebookScreen()->session(), nullptr);
    EXPECT_TRUE(platform::facebookDialogsShown().empty());
    ASSERT_TRUE(RunUntil([&] {
        return Phone().webViews().back()->pageAddress() ==
               Address("/twlive/account/facebook-logout/after=yes");
    }));
}

TEST_F(FacebookSessionScreenTest, ALogOutWithASavedLogInEndsItAndOpensTheLoggedOutPage) {
    Social().facebookLogin(true);
    LogInByDialog();
    // Waits until the log-in page itself has been requested, so that the log-in is complete before
    // the counts are taken.
    ASSERT_TRUE(
        RunUntil([&] { return Count("GET", "/twlive/account/facebook-login/id/42/name/Ann_Lee") == 1; }));
    // Kept so that the log-out's own query and dialogs can be told from those of the log-in.
    const size_t queries = Count("POST", "/method/facebook.fql.query");
    const size_t dialogs = platform::facebookDialogsShown().size();
    Social().facebookLogin(false);
    // The saved log-in is taken up at once: its query goes out, and no dialog is shown.
    EXPECT_EQ(Count("POST", "/method/facebook.fql.query"), queries + 1);
    EXPECT_EQ(platform::facebookDialogsShown().size(), dialogs);
    ASSERT_TRUE(RunUntil([&] {
        return Phone().webViews().back()->pageAddress() ==
               Address("/twlive/account/facebook-logout/after=yes");
    }));
    EXPECT_FALSE(Social().facebookScreen()->isLoggedIn());
    EXPECT_EQ(Social().facebookScreen()->view().superview(), nullptr);
    EXPECT_FALSE(Social().facebookScreen()->resumeSession()) << "the saved log-in is forgotten";
}

} // namespace
} // namespace portaltest
