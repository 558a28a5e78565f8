#include "NativePortalFixture.h"
#include "platform/ui/StatusBar.h"
#include "support/LogCapture.h"
#include "support/TrackingDecipher.h"

namespace portaltest {
namespace {

using testsupport::fieldOf;

const platform::Colour& Colour(const platform::Label& label) {
    return label.textColour();
}

bool IsWhite(const platform::Colour& colour) {
    return colour.r == 1 && colour.g == 1 && colour.b == 1;
}

bool Shows(const platform::View& parent, const platform::View& child) {
    return child.superview() == &parent;
}

// The first page's deciphered log-in record.
std::string LogInRecord(const testsupport::HttpRequestRecord& request) {
    EXPECT_EQ(fieldOf(request.body, "enc"), "2");
    return testsupport::decipherTrackingData(fieldOf(request.body, "data"));
}

class NativePortalStartTest : public NativePortalTest {};

TEST_F(NativePortalStartTest, ThePadsFirstPageCarriesTheEncodedLogInAndTheLandscapeLayout) {
    Serve("POST", "/twlive/", Page("Home"));
    ASSERT_EQ(twliveViewControllerIPad::sharedSingleton()->SaveUserInfo(1, "José", "xPASSWORDx"), 1);
    twlive::PortalStart start;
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
    EXPECT_EQ(fieldOf(record, "device_token"), "%28null%29");
    // Each value is encoded on its own: neither the accent nor the placeholder-like text is lost.
    EXPECT_EQ(fieldOf(record, "username"), "Jos%C3%A9");
    EXPECT_EQ(fieldOf(record, "pass"), "xPASSWORDx");
    EXPECT_EQ(record.find("PASSWORD&"), std::string::npos);
    EXPECT_EQ(request.path.find("xPASSWORDx"), std::string::npos); // never in the address

    const twlive::PortalViews& v = *Pad().views();
    EXPECT_FALSE(Pad().isPortrait());
    EXPECT_EQ(v.title.frame(), (platform::Rect{332, 7, 360, 30}));
    EXPECT_EQ(Pad().webViews().back()->frame(), (platform::Rect{0, 44, 1024, 662}));
    EXPECT_EQ(Pad().nCurrentPage(), 0);
    EXPECT_TRUE(IsWhite(Colour(v.captions[0])));
    EXPECT_FALSE(IsWhite(Colour(v.captions[1])));
    EXPECT_TRUE(v.unselected[0].isHidden());
    EXPECT_FALSE(v.unselected[1].isHidden());
    EXPECT_EQ(v.selected.geometry().center, v.tabs[0].geometry().center);
    EXPECT_EQ(platform::statusBarOrientation(), 3);
}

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
        const size_t before = server().CountRequests("POST", c.page);
        twlive::PortalStart start;
        start.createAccount = c.create;
        start.goToAddFriends = c.friends;
        Open(Phone(), start);
        EXPECT_EQ(server().CountRequests("POST", c.page), before + 1) << c.page;
        EXPECT_EQ(Phone().nCurrentPage(), c.tab) << c.page;
        const twlive::PortalViews& v = *Phone().views();
        EXPECT_TRUE(v.unselected[size_t(c.tab)].isHidden()) << c.page;
        EXPECT_EQ(v.unselected[0].isHidden(), c.tab == 0) << c.page;
        EXPECT_TRUE(IsWhite(Colour(v.captions[size_t(c.tab)])));
        if (c.tab == 2) EXPECT_FALSE(IsWhite(Colour(v.captions[0])));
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

} // namespace
} // namespace portaltest
