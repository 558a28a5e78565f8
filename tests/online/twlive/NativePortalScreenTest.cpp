/*
 * Opens the phone and pad portal screens against a scripted local server and checks what they
 * send, how they lay themselves out and what they report back. A test registers its pages with
 * Serve before the load that asks for them, opens a screen with Open, and then reads the recorded
 * request, the view tree or the screen's state. The log-in travels as one enciphered form field,
 * so it is deciphered before its single fields are compared. Loads run through the run loop, which
 * is why tests that follow a link or press a tab wait for the browser to fall quiet first. The
 * last test compares rendered pixels instead of view properties.
 */
#include "NativePortalFixture.h"
#include "ViewPixels.h"
#include "platform/ui/StatusBar.h"
#include "support/LogCapture.h"
#include "support/TrackingDecipher.h"

namespace portaltest {
namespace {

using testsupport::fieldOf;

const platform::Colour& Colour(const platform::Label& label) {
    return label.textColour();
}

// The comparison is exact, so a tint that is nearly white counts as not white. The tests use this
// to tell the chosen tab's caption from the others.
bool IsWhite(const platform::Colour& colour) {
    return colour.r == 1 && colour.g == 1 && colour.b == 1;
}

// The first page's deciphered log-in record.
std::string LogInRecord(const testsupport::HttpRequestRecord& request) {
    // An EXPECT rather than an ASSERT, because ASSERT needs a function that returns void. A wrong
    // value is reported and the deciphering still goes on.
    EXPECT_EQ(fieldOf(request.body, "enc"), "2");
    return testsupport::decipherTrackingData(fieldOf(request.body, "data"));
}

class NativePortalStartTest : public NativePortalTest {};

TEST_F(NativePortalStartTest, ThePadsFirstPageCarriesTheEncodedLogInAndTheLandscapeLayout) {
    Serve("POST", "/twlive/", Page("Home"));
    // Saved before the portal opens, because the first request already carries the stored log-in:
    // remember_me, username and pass in the record come from here.
    ASSERT_EQ(twliveViewControllerIPad::sharedSingleton()->SaveUserInfo(1, "José", "xPASSWORDx"), 1);
    twlive::PortalStart start;
    // Index 4 appears in the record as lg=SP, and orientation 3 is a landscape one, so
    // isPortrait() is false below.
    start.languageIndex = 4;
    start.orientation = 3;
    Open(Pad(), start);

    const testsupport::HttpRequestRecord request = RequestTo("/twlive/");
    EXPECT_EQ(request.method, "POST");
    const std::string record = LogInRecord(request);
    EXPECT_EQ(fieldOf(record, "lg"), "SP");
    EXPECT_EQ(fieldOf(record, "from"), "TEST");
    EXPECT_EQ(fieldOf(record, "ver"), "1.0.0");
    EXPECT_EQ(fieldOf(record, "remember_me"), "1");
    // The start sets no device token, and the field then carries the text "(null)" with its
    // parentheses percent-encoded.
    EXPECT_EQ(fieldOf(record, "device_token"), "%28null%29");
    // Each value is encoded on its own: neither the accent nor the placeholder-like text is lost.
    EXPECT_EQ(fieldOf(record, "username"), "Jos%C3%A9");
    EXPECT_EQ(fieldOf(record, "pass"), "xPASSWORDx");
    // In the intact password an x stands between PASSWORD and the next separator, so finding this
    // text would mean that the last letter was lost.
    EXPECT_EQ(record.find("PASSWORD&"), std::string::npos);
    EXPECT_EQ(request.path.find("xPASSWORDx"), std::string::npos); // never in the address

    const twlive::PortalViews& v = *Pad().views();
    EXPECT_FALSE(Pad().isPortrait());
    // The title is centred in the 1024-point width: (1024 - 360) / 2 = 332. The page below it
    // starts at 44 and is 662 high, ending at 706, which leaves 62 of the 768 points for the
    // footer.
    EXPECT_EQ(v.title.frame(), (platform::Rect{332, 7, 360, 30}));
    EXPECT_EQ(Pad().webViews().back()->frame(), (platform::Rect{0, 44, 1024, 662}));
    EXPECT_EQ(Pad().nCurrentPage(), 0);
    EXPECT_TRUE(IsWhite(Colour(v.captions[0])));
    EXPECT_FALSE(IsWhite(Colour(v.captions[1])));
    // The chosen tab hides its unselected picture, and the one shared selected picture moves to
    // that tab's centre.
    EXPECT_TRUE(v.unselected[0].isHidden());
    EXPECT_FALSE(v.unselected[1].isHidden());
    EXPECT_EQ(v.selected.geometry().center, v.tabs[0].geometry().center);
    EXPECT_EQ(platform::statusBarOrientation(), 3);
}

// Creating an account wins over adding friends: the first case sets both flags and still gets the
// creation page. Both flagged starts choose tab 2, the plain start tab 0.
TEST_F(NativePortalStartTest, TheFlagsChooseTheFirstPageAndTheFriendsTab) {
    Serve("POST", "/twlive/account/creation/", Page("Create"));
    Serve("POST", "/twlive/friends/add-friends/", Page("Add"));
    Serve("POST", "/twlive/", Page("Home"));
    struct Case {
        bool create, friends;
        const char* page;
        int32_t tab;
    } cases[] = {{true, true, "/twlive/account/creation/", 2},
                 {false, true, "/twlive/friends/add-friends/", 2},
                 {false, false, "/twlive/", 0}};
    for (const Case& c : cases) {
        // Each case is measured by how much the count grows, so loads made earlier do not matter.
        const size_t before = server().CountRequests("POST", c.page);
        twlive::PortalStart start;
        start.createAccount = c.create;
        start.goToAddFriends = c.friends;
        Open(Phone(), start);
        EXPECT_EQ(server().CountRequests("POST", c.page), before + 1) << c.page;
        EXPECT_EQ(Phone().nCurrentPage(), c.tab) << c.page;
        const twlive::PortalViews& v = *Phone().views();
        EXPECT_TRUE(v.unselected[size_t(c.tab)].isHidden()) << c.page;
        // For tab 2 this shows that tab 0 has its unselected picture back, which the line above
        // does not cover.
        EXPECT_EQ(v.unselected[0].isHidden(), c.tab == 0) << c.page;
        EXPECT_TRUE(IsWhite(Colour(v.captions[size_t(c.tab)])));
        if (c.tab == 2) {
            EXPECT_FALSE(IsWhite(Colour(v.captions[0])));
        }
        // The same phone screen serves all the cases, so it is closed before the next one opens
        // it.
        Phone().quitTWLIVE();
    }
}

TEST_F(NativePortalStartTest, WithoutAStoredLogInTheRecordRemembersNothing) {
    Serve("POST", "/twlive/", Page("Home"));
    twlive::PortalStart start;
    start.deviceToken = "tok";
    Open(Phone(), start);
    const std::string record = LogInRecord(RequestTo("/twlive/"));
    EXPECT_EQ(fieldOf(record, "username"), "");
    EXPECT_EQ(fieldOf(record, "pass"), "");
    EXPECT_EQ(fieldOf(record, "remember_me"), "0");
    EXPECT_EQ(fieldOf(record, "device_token"), "tok");
    EXPECT_EQ(fieldOf(record, "udid"), "0A%3A1B%3A2C%3A3D%3A4E%3A5F");
    ASSERT_NE(Phone().fakeWebView(), nullptr);
    EXPECT_EQ(Phone().fakeWebView()->evaluate("document.title"), "");
}

// Turning to landscape takes two queries with the same orientation. The first turns the root view
// and changes isPortrait(), while title, footer and page keep their places until the second.
TEST_F(NativePortalStartTest, ThePadTurnsItsRootAtTheFirstQueryAndLaysOutAtTheNext) {
    Serve("POST", "/twlive/", Page("Home"));
    Serve("GET", "/twlive/friends/", Page("Friends"));
    Open(Pad());
    ASSERT_TRUE(Pad().isPortrait());
    twlive::PortalViews& v = *Pad().views();
    // Moves the selection to tab 2, so the landscape check further down can tell that the marker
    // follows the chosen tab and does not fall back to the first.
    ASSERT_TRUE(v.tabs[2].sendActionsForTouchUpInside());
    ASSERT_TRUE(RunUntil([&] { return !Pad().browserHaveActivity(); }));

    EXPECT_TRUE(Pad().shouldAutorotateToInterfaceOrientation(3));
    // A landscape view whose centre is the upright screen's, turned a quarter to cover it.
    EXPECT_EQ(Pad().rootView()->geometry().center, (platform::Point{384, 512}));
    EXPECT_EQ(Pad().rootView()->geometry().width, 1024);
    EXPECT_EQ(Pad().rootView()->geometry().height, 768);
    // A quarter turn in radians, pi / 2. The tolerance allows for single-precision rounding.
    EXPECT_NEAR(Pad().rootView()->geometry().rotation, 1.5707964, 1e-6);
    EXPECT_EQ(v.title.frame(), (platform::Rect{204, 7, 360, 30})); // the layout waits
    EXPECT_FALSE(Pad().isPortrait());

    EXPECT_TRUE(Pad().shouldAutorotateToInterfaceOrientation(3));
    EXPECT_EQ(v.title.frame(), (platform::Rect{332, 7, 360, 30}));
    EXPECT_EQ(v.footer.frame(), (platform::Rect{0, 706, 1024, 62}));
    // The footer starts at 706 and is 62 high, so its middle is 706 + 31 = 737.
    EXPECT_EQ(v.selected.geometry().center, (platform::Point{558, 737}));
    EXPECT_EQ(Pad().webViews().back()->frame(), (platform::Rect{0, 44, 1024, 662}));
    EXPECT_EQ(platform::statusBarOrientation(), 3);

    // Going back upright, one query is enough: the title is at (768 - 360) / 2 = 204 again as soon
    // as it returns.
    EXPECT_TRUE(Pad().shouldAutorotateToInterfaceOrientation(2));
    EXPECT_TRUE(Pad().isPortrait());
    EXPECT_EQ(v.title.frame(), (platform::Rect{204, 7, 360, 30}));
    EXPECT_EQ(v.captions[0].geometry().center, (platform::Point{230, 1013}));
}

// The first character alone decides, which is why "10.0" counts as old, as does an empty version.
TEST(NativePortalSystemTest, OnlyVersionsBeginningWithThreeToNineAreNewSystems) {
    const struct {
        const char* version;
        bool fw3;
    } cases[] = {{"2.2.1", false}, {"3.0", true}, {"4.3.5", true}, {"10.0", false}, {"", false}};
    // The device facts are shared by the whole process, so they are kept here and put back after
    // the loop. The loop uses EXPECT, so a failed case does not return before that.
    const platform::DeviceFacts saved = platform::deviceFacts();
    for (const auto& c : cases) {
        platform::DeviceFacts device = saved;
        device.systemVersion = c.version;
        platform::setDeviceFacts(device);
        EXPECT_EQ(twlive::PortalScreen::isFW3(), c.fw3) << c.version;
    }
    platform::setDeviceFacts(saved);
}

// With no popup moving (state 0) a touch changes nothing. From state 3 it switches to the fast
// fade-out.
TEST_F(NativePortalStartTest, ATouchOnlySpeedsUpAPopupOnItsWay) {
    Phone().touchesBegan();
    EXPECT_EQ(Phone().popupAnimState(), 0);
    Phone().setPopupAnimState(3);
    Phone().touchesBegan();
    EXPECT_EQ(Phone().popupAnimState(), twlive::PortalScreen::kPopupFastFadeOut);
}

TEST_F(NativePortalStartTest, ABadgePressesItsButtonAtTheTouchsStart) {
    platform::Button button;
    int presses = 0;
    button.setAction([&] { ++presses; });
    twlive::BadgeNumber badge({0, 0, 62, 56}, "/TWLIVE_RES/");
    badge.setOnButton(&button);
    badge.setTopRightX(62);
    badge.touchesBegan();
    EXPECT_EQ(presses, 1);
    badge.drawWithCount(7);
    EXPECT_FALSE(badge.picture().isHidden());
    // The picture is 30 wide and its right edge is at the 62 set above, so it starts at 62 - 30 =
    // 32.
    EXPECT_EQ(badge.picture().frame(), (platform::Rect{32, 0, 30, 20}));
    badge.drawWithCount(0);
    EXPECT_TRUE(badge.picture().isHidden());
    EXPECT_TRUE(badge.caption().isHidden());
    EXPECT_STREQ(twlive::BadgeNumber::imageName(-3, true), "badge1.png");
    EXPECT_STREQ(twlive::BadgeNumber::imageName(99, false), "badge2_blue.png");
}

TEST_F(NativePortalStartTest, ASentInvitationTellsTheGameAndClosesThePortalFromThePagesOwnLoad) {
    Serve("POST", "/twlive/", Page("Home"));
    Serve("GET", "/twlive/sent/", Page("Sent", {{"bHasSentInvitation", "\"1\""}}));
    std::vector<std::pair<int32_t, std::string>> invitations;
    Phone().setInvitationSentHook(
        [&](int32_t kind, const char* name) { invitations.emplace_back(kind, name); });
    Open(Phone());
    Phone().webViews().back()->clickLink("/twlive/sent/");
    ASSERT_TRUE(RunUntil([&] { return !Phone().browserHaveActivity(); }));
    EXPECT_TRUE(invitations.empty()); // no interaction screen: nothing
    EXPECT_TRUE(Phone().isInTWLive());

    // The same page is loaded again, now with a friend's name set. That name is what makes the
    // load report the invitation and close the portal.
    social.friendName = "zoe";
    Phone().webViews().back()->clickLink("/twlive/sent/");
    ASSERT_TRUE(RunUntil([&] { return !Phone().isInTWLive(); }));
    ASSERT_EQ(invitations.size(), 1u);
    EXPECT_EQ(invitations[0], (std::pair<int32_t, std::string>{1, "zoe"}));
    platform::RunLoop::main().runOnce(); // the page whose load closed the portal goes now
    // The hook refers to the local vector, so it is taken off before the vector goes.
    Phone().setInvitationSentHook(nullptr);
}

TEST_F(NativePortalStartTest, ThePhonesLoadedPortalShowsItsPageFooterAndBadge) {
    Serve("POST", "/twlive/", Page("Home", {{"iInboxMessages", "5"}}));
    ViewPixels pixels(320, 480);
    ASSERT_TRUE(pixels.ready());
    platform::Window screen({0, 0, 320, 480});
    twlive::PortalStart start;
    start.gameView = &screen;
    Open(Phone(), start);
    const std::vector<uint8_t> frame = pixels.Frame(screen);
    const std::vector<int> page = pixels.At(frame, 160, 200);
    const int portalBlue[3] = {110, 148, 166};
    // Each channel may differ by 1 to allow for rounding in drawing, while the footer and badge
    // colours below must match exactly.
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(page[size_t(channel)], portalBlue[channel], 1) << channel;
    EXPECT_EQ(pixels.At(frame, 5, 470),
              (std::vector<int>{kFooterColour[0], kFooterColour[1], kFooterColour[2]}));
    // The inbox badge: its tab is centred at x 122, so the badge's 30 points end at 153.
    EXPECT_EQ(pixels.At(frame, 140, 430), (std::vector<int>{250, 0, 0}));
}

} // namespace
} // namespace portaltest
