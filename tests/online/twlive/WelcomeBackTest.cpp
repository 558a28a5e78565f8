#include "PortalFixture.h"
#include "online/twlive/OnlineAccountManager.h"
#include "platform/ui/ViewKinds.h"
#include "support/LogCapture.h"

#include <cmath>

namespace portaltest {
namespace {

using testsupport::HttpReply;

constexpr char kCheckLoginQuery[] =
    "?identifier=0A:1B:2C:3D:4E:5F&lg=EN&d=iPhone3,1&f=6.0&TGI=77&igp_code=FMHD&"
    "game_ver=1.2.3&type=IOS&ver=1.0.1";

class WelcomeBackTest : public PortalTest {
protected:
    void Reply(const std::string& text) {
        server().Route("", "/scripts/checklogin.php*", HttpReply::With(200, text));
    }
    std::string FullReply() {
        return "Icon: " + server().Url("/icon.png") + "\r\nHeader: " + server().Url("/header.png") +
               "\r\nmessage: Welcome back\r\n";
    }
    WelcomeBackView* Ask(int32_t orientation) {
        PortalGame game;
        game.overlay = &overlay;
        game.gameCode = "FMHD";
        game.gameVersion = "1.2.3";
        game.gameTGI = "77";
        game.orientation = orientation;
        WelcomeBackView* banner = WelcomeBackView::sharedSingleton();
        banner->showWelcomeBack(game);
        return banner;
    }
    bool Answered(WelcomeBackView* banner) {
        return RunUntil([&] {
            return server().Requests().size() > 0 && (banner->bannerView() || !banner->isInWelcomeBack());
        });
    }
};

TEST_F(WelcomeBackTest, OnThePhoneTheBannerSlidesDownHoldsThreeSecondsAndGoesBack) {
    Reply(FullReply());
    testsupport::LogCapture log;
    WelcomeBackView* banner = Ask(1);
    ASSERT_TRUE(Answered(banner));
    ASSERT_NE(banner->bannerView(), nullptr);
    const auto check = RequestTo("/scripts/checklogin.php");
    EXPECT_EQ(check.method, "GET"); // nothing stored
    EXPECT_EQ(check.path, std::string("/scripts/checklogin.php") + kCheckLoginQuery);
    EXPECT_TRUE(log.contains(twf::kStandardOutput, "str = Welcome back\n"));
    platform::ImageView* view = banner->bannerView();
    EXPECT_EQ(view->superview(), &overlay);
    EXPECT_EQ(view->presentation().center, (platform::Point{160, -25}));
    EXPECT_EQ(view->presentation().width, 320);
    EXPECT_EQ(view->presentation().height, 50);
    RunFor(0.25);
    EXPECT_NEAR(view->presentation().center.y, 2.5, 0.01);
    RunFor(0.25);
    EXPECT_EQ(view->presentation().center, (platform::Point{160, 30}));
    RunFor(2.95);
    EXPECT_EQ(view->presentation().center, (platform::Point{160, 30})); // 3.0 s held
    RunFor(0.3);
    EXPECT_LT(view->presentation().center.y, 30);
    RunFor(0.3);
    EXPECT_EQ(view->presentation().center, (platform::Point{160, -25}));
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_FALSE(banner->isInWelcomeBack());
    EXPECT_EQ(banner->bannerLabel()->text(), "Welcome back");
    EXPECT_EQ(banner->bannerLabel()->numberOfLines(), 1);
}

TEST_F(WelcomeBackTest, OnThePadTurnedRightTheBannerTurnsAQuarterAndSlidesInFromTheRight) {
    platform::DeviceFacts pad = platform::deviceFacts();
    pad.interfaceIdiom = 1;
    platform::setDeviceFacts(pad);
    Reply(FullReply());
    WelcomeBackView* banner = Ask(3);
    ASSERT_TRUE(Answered(banner));
    ASSERT_NE(banner->bannerView(), nullptr);
    platform::ImageView* view = banner->bannerView();
    EXPECT_NEAR(view->presentation().rotation, M_PI / 2, 1e-9);
    EXPECT_EQ(view->presentation().center, (platform::Point{806, 512}));
    EXPECT_EQ(view->presentation().width, 456);
    RunFor(0.5);
    EXPECT_EQ(view->presentation().center, (platform::Point{725, 512}));
    EXPECT_EQ(banner->iconView()->frame().width, 70);
}

TEST_F(WelcomeBackTest, AStoredLogInIsPostedEncodedAndAFailureShowsNothing) {
    OnlineAccountManager().SaveUserName("bob", "a&b=c");
    Reply("Message: only a message\n");
    WelcomeBackView* banner = Ask(1);
    ASSERT_TRUE(RunUntil([&] { return !banner->isInWelcomeBack(); }));
    EXPECT_EQ(RequestTo("/scripts/checklogin.php").body, "username=bob&password=a%26b%3Dc");
    EXPECT_EQ(banner->bannerView(), nullptr); // no pictures, no banner

    setenv("FABLEMOOR_PORTAL_ADDRESS", "https://127.0.0.1:1", 1);
    testsupport::LogCapture log;
    Ask(1);
    ASSERT_TRUE(RunUntil([&] { return !banner->isInWelcomeBack(); }));
    EXPECT_TRUE(log.contains(twf::kStandardOutput, "connectiondidFailWithError...\n"));
}

TEST_F(WelcomeBackTest, ThePicturesReachTheirViews) {
    Reply(FullReply());
    WelcomeBackView* banner = Ask(1);
    ASSERT_TRUE(Answered(banner));
    ASSERT_TRUE(RunUntil(
        [&] { return !banner->bannerView()->image().empty() && !banner->iconView()->image().empty(); }));
    EXPECT_EQ(banner->iconView()->image().width, 44);
    EXPECT_EQ(banner->iconView()->image().rgba[0], 200);
    EXPECT_EQ(banner->bannerView()->image().rgba[2], 180);
}

} // namespace
} // namespace portaltest
