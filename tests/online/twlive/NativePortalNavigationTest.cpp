/*
 * Drives the phone's portal through its pages and checks the page stack, titles, buttons, badges
 * and transitions after each step. Most tests start from a loaded Home page and click links on the
 * top web view, touch the native buttons or call goBack. Others check which addresses act as
 * signals for the app instead of loading, and which pages may store a log-in. The last ones cover
 * closing the portal and the watchdog that ends a start whose first page does not load.
 */
#include "NativePortalFixture.h"
#include "platform/ui/StatusBar.h"
#include "support/LogCapture.h"

#include <algorithm>

namespace portaltest {
namespace {

class NativePortalNavigationTest : public NativePortalTest {
protected:
    // The routes must exist before Open, which loads /twlive/ by POST and waits for it. The Home
    // page asks for a close button and for message counts of one, two and three digits.
    void SetUp() override {
        NativePortalTest::SetUp();
        Serve("POST", "/twlive/",
              Page("Home", {{"sButton", "\"close-window\""},
                            {"iInboxMessages", "5"},
                            {"iFriendsMessages", "42"},
                            {"iGamesMessages", "100"}}));
        Serve("GET", "/twlive/friends/", Page("Friends", {{"sButton", "\"add-friend\""}}));
        Serve("GET", "/twlive/games/", Page("Games"));
        Serve("GET", "/twlive/messages/", Page("Inbox"));
        Serve("GET", "/twlive/info/", Page("Info"));
        Serve("GET", "/twlive/a/", Page("A"));
        Serve("GET", "/twlive/b/", Page("B"));
        // The wildcard lets this page answer whatever query a test adds after /twlive/c/.
        Serve("GET", "/twlive/c/*", Page("C"));
        Open(Phone());
    }
    // Call this only while the screen is open, since views() is null after quitTWLIVE.
    twlive::PortalViews& Views() { return *Phone().views(); }
    std::vector<std::string> Titles() { return Phone().webPagesTitles(); }
};

TEST_F(NativePortalNavigationTest, TheFirstPageSetsTheTitleButtonsAndBadges) {
    twlive::PortalViews& v = Views();
    EXPECT_EQ(v.title.text(), "Home");
    EXPECT_TRUE(v.back.isHidden());
    // With a single page on the stack there is nothing to return to, so the button is both hidden
    // and disabled.
    EXPECT_FALSE(v.back.isEnabled());
    EXPECT_EQ(v.close.superview(), &v.content);
    EXPECT_EQ(v.info.superview(), &v.content);
    EXPECT_EQ(v.edit.superview(), nullptr);
    EXPECT_EQ(Phone().webViews().back()->superview(), &v.content);
    EXPECT_EQ(v.blank.superview(), nullptr);
    // The number of digits picks the picture: 5 gives width 30, 42 gives 40 and 100 gives 50.
    struct Case {
        const twlive::BadgeNumber& badge;
        int32_t count;
        int width;
    } cases[] = {
        {v.inboxBadge, 5, int(kOneDigitBadgeWidth)}, {v.friendsBadge, 42, 40}, {v.gamesBadge, 100, 50}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.badge.count(), c.count);
        EXPECT_EQ(c.badge.picture().image().width, c.width) << c.count;
        EXPECT_EQ(c.badge.caption().text(), std::to_string(c.count));
    }
    EXPECT_EQ(v.inboxBadge.picture().image().rgba[0], 250); // red on the inbox, blue elsewhere
    // Bytes run red, green, blue, alpha, so index 2 reads the blue channel that marks the blue
    // badge set.
    EXPECT_EQ(v.friendsBadge.picture().image().rgba[2], 250);
    // A one-digit badge on a tab 62 points wide spans x 32 to 62.
    EXPECT_EQ(v.inboxBadge.picture().frame(), (platform::Rect{32, 0, 30, 20}));
    EXPECT_EQ(v.inboxBadge.onButton(), &v.tabs[1]);
}

TEST_F(NativePortalNavigationTest, ALinkPushesAPageAndBackReturnsToTheOneBelow) {
    Click(Phone(), "/twlive/friends/");
    twlive::PortalViews& v = Views();
    ASSERT_EQ(Phone().webViews().size(), 2u);
    // The title list holds only the pages below the top, so two pages give one title and a lone
    // page gives none.
    EXPECT_EQ(Titles(), std::vector<std::string>{"Home"});
    EXPECT_EQ(v.title.text(), "Friends");
    EXPECT_EQ(v.backLabel.text(), "Home");
    EXPECT_FALSE(v.back.isHidden());
    EXPECT_TRUE(v.back.isEnabled());
    EXPECT_EQ(v.addFriends.superview(), &v.content); // the new page's button
    EXPECT_EQ(v.close.superview(), nullptr);
    EXPECT_EQ(Phone().webViews()[0]->delegate(), nullptr); // only the top page hears its loads

    ASSERT_TRUE(v.back.sendActionsForTouchUpInside());
    ASSERT_EQ(Phone().webViews().size(), 1u);
    EXPECT_TRUE(Titles().empty());
    EXPECT_EQ(v.title.text(), "Home");
    EXPECT_TRUE(v.back.isHidden());
    EXPECT_EQ(v.close.superview(), &v.content); // the page below's buttons again
    EXPECT_EQ(v.addFriends.superview(), nullptr);
    EXPECT_NE(Phone().webViews()[0]->delegate(), nullptr);
    // Going back uses subtype 2 with easing, while a plain link uses subtype 1 without it.
    EXPECT_EQ(Phone().lastTransition().subtype, 2);
    EXPECT_TRUE(Phone().lastTransition().easeInOut);
}

// The stack grows to Home, A, B and C. The marker with count 2 then removes B and A from under C,
// leaving Home and C, so one step back lands on Home. Titles must shrink together with the pages,
// or the back label would name a page that is gone.
TEST_F(NativePortalNavigationTest, ADeleteMarkerDropsThePagesBelowTheNewTopWithTheirTitles) {
    Click(Phone(), "/twlive/a/");
    Click(Phone(), "/twlive/b/");
    Click(Phone(), "/twlive/c/?iDelete=2");
    ASSERT_EQ(Phone().webViews().size(), 2u);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Home"});
    EXPECT_EQ(Views().backLabel.text(), "Home");
    Phone().goBack();
    EXPECT_EQ(Views().title.text(), "Home");
    EXPECT_EQ(Phone().webViews().size(), 1u);
}

// The count is the largest 32-bit signed integer, far above the two pages under C. Home and A go,
// the new page itself stays, and without a page below it the back button is hidden.
TEST_F(NativePortalNavigationTest, AHugeDeleteCountDropsWhatTheStackHoldsAndNoMore) {
    Click(Phone(), "/twlive/a/");
    Click(Phone(), "/twlive/c/?iDelete=2147483647");
    ASSERT_EQ(Phone().webViews().size(), 1u);
    EXPECT_TRUE(Titles().empty());
    EXPECT_EQ(Views().title.text(), "C");
    EXPECT_TRUE(Views().back.isHidden());
}

// With "&x=1" after it, no_transition is no longer at the end, so the link gets the ordinary
// transition 1.
TEST_F(NativePortalNavigationTest, TransitionMarkersCountOnlyWhenTheyEndTheAddress) {
    struct Case {
        const char* query;
        int32_t transition; // 0: none laid
    } cases[] = {{"", 1},
                 {"?transition=no_transition", 0},
                 {"?transition=Transition_Left", 2},
                 {"?transition=no_transition&x=1", 1},
                 {"?bNoBackground=1", 0}};
    for (const Case& c : cases) {
        // One screen serves all the cases and its counter keeps growing, so each case compares
        // with the value just before its click.
        const int32_t before = Phone().transitionCount();
        Click(Phone(), std::string("/twlive/c/") + c.query);
        if (c.transition == 0) {
            EXPECT_EQ(Phone().transitionCount(), before) << c.query;
        } else {
            EXPECT_EQ(Phone().transitionCount(), before + 1) << c.query;
            EXPECT_EQ(Phone().lastTransition().subtype, c.transition) << c.query;
            // Forward links never ease here, even when the marker selects the same subtype 2 that
            // going back uses.
            EXPECT_FALSE(Phone().lastTransition().easeInOut);
        }
    }
}

// Each of these clicks must reach the social actions at once, open no page and send no request.
// The upper-case FACEBOOK-LOGIN entry shows that letter case does not matter in the match.
TEST_F(NativePortalNavigationTest, PortalSignalsActInsteadOfLoading) {
    struct Case {
        const char* path;
        const char* call;
    } cases[] = {
        {"/twlive/account/signal-choose-photo", "library"},
        {"/twlive/account/signal-user-camera", "camera"},
        {"/twlive/account/FACEBOOK-LOGIN", "facebookLogin"},
        {"/twlive/account/facebook-logout", "facebookLogout"},
        {"/twlive/friends/signal-email-search", "sendMails"},
        {"/twlive/friends/signal-facebook-search", "getFacebookFriends"},
    };
    for (const Case& c : cases) {
        // The recorder keeps calls across cases, so it is emptied to let the comparison expect
        // exactly one entry.
        social.calls.clear();
        const size_t requests = server().Requests().size();
        Phone().webViews().back()->clickLink(Address(c.path));
        EXPECT_EQ(social.calls, std::vector<std::string>{c.call}) << c.path;
        EXPECT_EQ(Phone().webViews().size(), 1u) << c.path;
        // Running the loop for half a second gives a wrongly started load time to reach the server
        // before requests are counted.
        RunFor(0.5);
        EXPECT_EQ(server().Requests().size(), requests) << c.path;
    }
    social.calls.clear();
    // The invite link passes its whole address on, together with kind 1 and game id "1".
    Phone().webViews().back()->clickLink(Address("/twlive/friends/show-invite-email"));
    EXPECT_EQ(social.calls,
              std::vector<std::string>{"sendMail:1:1:" + Address("/twlive/friends/show-invite-email")});
}

TEST_F(NativePortalNavigationTest, OnlyThePortalsOwnHttpsPagesGiveSignals) {
    const std::string port = std::to_string(server().Port());
    // The server's port is known only at run time, so PORT stands in for it until the loop below
    // fills it in.
    const char* plainLinks[] = {
        // another scheme, with the signal further on in the address
        "http://127.0.0.1:PORT/evil/?next=https://127.0.0.1:PORT/twlive/friends/signal-email-search",
        // another host
        "https://localhost:PORT/twlive/friends/signal-email-search",
        // a page under a path that is a signal only by itself
        "https://127.0.0.1:PORT/twlive/account/facebook-login/after",
    };
    size_t pages = 1;
    for (std::string link : plainLinks) {
        // The first link holds PORT twice, so the search repeats until none is left; it ends
        // because digits cannot form the word again.
        for (size_t at = link.find("PORT"); at != std::string::npos; at = link.find("PORT"))
            link.replace(at, 4, port);
        Phone().webViews().back()->clickLink(link);
        EXPECT_TRUE(social.calls.empty()) << link;
        // An ordinary link pushes its page on the click itself, so the count is checked without
        // waiting for a load: 2, 3, then 4.
        EXPECT_EQ(Phone().webViews().size(), ++pages) << link;
    }
}

// The same address that a click turns into a call is here the target of a form post. It must load
// normally, replacing the content of the current page without pushing another and without a social
// call.
TEST_F(NativePortalNavigationTest, LinkOnlySignalsSubmittedByAFormLoadInTheSamePage) {
    Serve("POST", "/twlive/friends/signal-email-search", Page("Searched"));
    Phone().webViews().back()->submitForm(Address("/twlive/friends/signal-email-search"), "q=1");
    ASSERT_TRUE(RunUntil([&] { return Views().title.text() == "Searched"; }));
    EXPECT_TRUE(social.calls.empty());
    EXPECT_EQ(Phone().webViews().size(), 1u);
}

TEST_F(NativePortalNavigationTest, LogoutForgetsOnlyTheRememberFlagAndTheLinkThenOpens) {
    // The portal is closed while the profile is saved with the remember flag 1, so the reopened
    // screen starts with that profile in place.
    Phone().quitTWLIVE();
    ASSERT_EQ(twliveViewController::sharedSingleton()->SaveUserInfo(1, "ann", "pw"), 1);
    Open(Phone());
    Serve("GET", "/twlive/logout", Page("Bye"));
    Click(Phone(), "/twlive/logout");
    char name[16] = {}, password[16] = {};
    // The read still returns 1 because the profile itself survives the log-out; only the password
    // is no longer handed out.
    ASSERT_EQ(
        twliveViewController::sharedSingleton()->ReadUserInfo(name, sizeof name, password, sizeof password),
        1);
    EXPECT_STREQ(name, "ann");
    EXPECT_STREQ(password, ""); // not remembered any more
    EXPECT_EQ(Views().title.text(), "Bye");
    EXPECT_EQ(Phone().webViews().size(), 2u);
}

TEST_F(NativePortalNavigationTest, OnlyPortalPagesStoreTheLogInOrNameTheUser) {
    // The page carries everything a log-in result sets: name, password, remember flag and user
    // ids. Both visits below load this same text, so only the host decides whether it is used.
    const std::string logIn = Page("In", {{"strPassword", "\"pw2\""},
                                          {"strUserName", "\"bob\""},
                                          {"blnRememberMe", "1"},
                                          {"sUserUid", "\"u9\""},
                                          {"iUserId", "\"42\""}});
    Serve("GET", "/twlive/in/", logIn);
    // The same page from another host name of the machine: nothing is taken from it.
    Click(Phone(), "https://localhost:" + std::to_string(server().Port()) + "/twlive/in/");
    // The title shows that the foreign page did load, so the missing profile is not the result of
    // a failed request.
    EXPECT_EQ(Views().title.text(), "In");
    EXPECT_FALSE(Phone().bAutologin());
    char name[16] = {}, password[16] = {};
    EXPECT_EQ(
        twliveViewController::sharedSingleton()->ReadUserInfo(name, sizeof name, password, sizeof password),
        0)
        << "no profile was saved";
    Click(Phone(), Address("/twlive/in/"));
    ASSERT_EQ(
        twliveViewController::sharedSingleton()->ReadUserInfo(name, sizeof name, password, sizeof password),
        1);
    EXPECT_STREQ(name, "bob");
    EXPECT_STREQ(password, "pw2");
    // The log-in from the portal's own address also turns on automatic log-in, which the foreign
    // page left off.
    EXPECT_TRUE(Phone().bAutologin());
}

// Touching a tab replaces the whole stack: Home and A give way to Friends alone. The mark moves
// with it, hiding the tab's unselected picture and centring the selected one on it.
TEST_F(NativePortalNavigationTest, TabsOpenTheirSectionAsAFreshStack) {
    Click(Phone(), "/twlive/a/");
    twlive::PortalViews& v = Views();
    ASSERT_TRUE(v.tabs[2].sendActionsForTouchUpInside());
    ASSERT_TRUE(RunUntil([&] { return !Phone().browserHaveActivity(); }));
    EXPECT_EQ(Phone().webViews().size(), 1u);
    EXPECT_EQ(Phone().nCurrentPage(), 2);
    EXPECT_EQ(v.title.text(), "Friends");
    EXPECT_TRUE(v.unselected[2].isHidden());
    EXPECT_FALSE(v.unselected[0].isHidden());
    EXPECT_EQ(v.selected.geometry().center, v.tabs[2].geometry().center);
    // Friends asks for add-friend instead of close-window, so the close button is taken out of the
    // view.
    EXPECT_EQ(v.close.superview(), nullptr);

    // The selected tab again reopens its page and leaves the marks.
    Click(Phone(), "/twlive/a/");
    ASSERT_TRUE(v.tabs[2].sendActionsForTouchUpInside());
    ASSERT_TRUE(RunUntil([&] { return !Phone().browserHaveActivity(); }));
    EXPECT_EQ(Phone().webViews().size(), 1u);
    EXPECT_EQ(Phone().nCurrentPage(), 2);

    // Home keeps the close button through its page's load.
    ASSERT_TRUE(v.tabs[0].sendActionsForTouchUpInside());
    ASSERT_TRUE(RunUntil([&] { return !Phone().browserHaveActivity(); }));
    EXPECT_EQ(v.close.superview(), &v.content);
    EXPECT_EQ(Phone().nCurrentPage(), 0);
}

TEST_F(NativePortalNavigationTest, ThePageLinksOpenOnTopAndTakeTheirButtonAway) {
    twlive::PortalViews& v = Views();
    ASSERT_EQ(v.info.superview(), &v.content);
    ASSERT_TRUE(v.info.sendActionsForTouchUpInside());
    // Checked before the loop runs, since the button goes on the touch itself and not when the
    // page has loaded.
    EXPECT_EQ(v.info.superview(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return !Phone().browserHaveActivity(); }));
    EXPECT_EQ(v.title.text(), "Info");
    EXPECT_EQ(Phone().webViews().size(), 2u);
    EXPECT_EQ(Phone().lastTransition().subtype, 3);
}

// Closes the portal with three pages on the stack, the top one still loading because its reply
// stalls.
TEST_F(NativePortalNavigationTest, TheTearDownLetsEveryPageGoAndRestoresTheGame) {
    Click(Phone(), "/twlive/a/");
    testsupport::HttpReply stalled = testsupport::HttpReply::With(200, "<html>");
    stalled.stallAfter = 0;
    server().Route("GET", "/twlive/slow/", stalled);
    Phone().webViews().back()->clickLink(Address("/twlive/slow/"));
    ASSERT_EQ(Phone().webViews().size(), 3u);
    // Plain pointers are collected because quitTWLIVE empties the stack. They may be used only
    // until the loop runs again, when the pages are destroyed, so the checks on them come before
    // RunFor.
    std::vector<platform::WebView*> pages;
    for (const auto& page : Phone().webViews())
        pages.push_back(page.get());
    // Changing the orientation here gives the close something to restore; without it the later
    // check for 1 would prove nothing.
    platform::setStatusBarOrientation(3, false);
    testsupport::LogCapture log;
    Phone().quitTWLIVE();
    // The pages go at the loop's next turn; none hears of its load any more, the loading one stopped.
    for (const platform::WebView* page : pages) {
        EXPECT_EQ(page->delegate(), nullptr);
        EXPECT_FALSE(page->isLoading());
    }
    EXPECT_TRUE(log.contains(twf::kStandardOutput, "3 \n"));
    EXPECT_FALSE(Phone().isInTWLive());
    EXPECT_TRUE(overlay.subviews().empty());
    EXPECT_EQ(platform::statusBarOrientation(), 1); // as before the start
    EXPECT_FALSE(Phone().hasWatchdogs());
    EXPECT_TRUE(Phone().webViews().empty());
    EXPECT_EQ(Phone().views(), nullptr);
    // Time runs on after the close to show that no leftover timer raises an alert.
    RunFor(100);
    EXPECT_TRUE(platform::shownAlerts().empty());
}

// The page loaded in SetUp already counts as a good connection, so three watchdog periods pass
// without an alert and the portal stays open.
TEST_F(NativePortalNavigationTest, ATabCountsAsAConnectionForTheStartWatchdog) {
    EXPECT_TRUE(Phone().connectionWasOk());
    RunFor(twlive::PortalScreen::kWatchdogSeconds * 3);
    EXPECT_TRUE(platform::shownAlerts().empty());
    EXPECT_TRUE(Phone().isInTWLive());
}

// Derives from the plain fixture because these tests need a screen that has not been opened yet.
class NativePortalWatchdogTest : public NativePortalTest {};

// Calls start directly, since Open would wait for a load that does not finish. The time checks
// bracket the limit: one second before it the portal is open and silent, one second after it the
// portal is closed with a single alert in language 4. Running two more periods shows that the
// alert is not repeated.
TEST_F(NativePortalWatchdogTest, AFirstPageThatNeverLoadsClosesThePortalWithOneAlert) {
    testsupport::HttpReply stalled = testsupport::HttpReply::With(200, "<html>");
    stalled.stallAfter = 0;
    server().Route("POST", "/twlive/", stalled);
    for (twlive::PortalScreen* screen : {&Phone(), &Pad()}) {
        // Clears the first twin's alert so that the second twin's count starts from zero.
        platform::resetAlerts();
        twlive::PortalStart start;
        start.languageIndex = 4;
        start.gameView = &overlay;
        screen->start(start);
        RunFor(twlive::PortalScreen::kWatchdogSeconds - 1);
        EXPECT_TRUE(screen->isInTWLive());
        EXPECT_TRUE(platform::shownAlerts().empty()); // no navigation alert before a first page
        RunFor(2);
        EXPECT_FALSE(screen->isInTWLive());
        ASSERT_EQ(platform::shownAlerts().size(), 1u);
        EXPECT_EQ(platform::shownAlerts()[0]->message(), twlive::portalLanguage(4).noConnection);
        EXPECT_EQ(platform::shownAlerts()[0]->buttons(), std::vector<std::string>{"Acep."});
        RunFor(twlive::PortalScreen::kWatchdogSeconds * 2);
        EXPECT_EQ(platform::shownAlerts().size(), 1u); // the watchdog went with the screen
    }
}

} // namespace
} // namespace portaltest
