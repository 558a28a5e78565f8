// The shipped game asks the community portal's check-login script once its world has loaded: offline
// the request fails and nothing shows; pointed at a loopback portal, the reply's banner slides in.
#include "GameRunFixture.h"
#include "ScreenColours.h"

#include "online/twlive/native/BadgeNumber.h"
#include "online/twlive/native/PortalLayout.h"
#include "online/twlive/native/PortalResources.h"
#include "platform/app/LaunchOptions.h"
#include "support/LoopbackHttpServer.h"
#include "support/PngPixels.h"
#include "support/PngWriter.h"

#include <chrono>
#include <thread>

namespace {

using namespace programtest;
using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;

constexpr char kCheckLogin[] = "/scripts/checklogin.php";

class PortalRunTest : public programtest::GameRunTest {};

// The loopback portal answers the check-login with a welcome-back banner: a red icon and a blue header
// picture. Answers the game's settings for it.
std::vector<std::string> ServeBanner(LoopbackHttpServer& server) {
    server.Route("GET", "/icon.png",
                 HttpReply::With(200, testsupport::encodeSolidRgbPng(44, 44, 200, 30, 40)));
    server.Route("GET", "/header.png",
                 HttpReply::With(200, testsupport::encodeSolidRgbPng(320, 50, 20, 40, 180)));
    server.Route("GET", std::string(kCheckLogin) + "*",
                 HttpReply::With(200, "Message: Welcome back\r\nIcon: " + server.Url("/icon.png") +
                                          "\r\nHeader: " + server.Url("/header.png") + "\r\n"));
    return {"FABLEMOOR_PORTAL_ADDRESS=" + server.Url(""), "FABLEMOOR_CA_FILE=" + server.CertificateFile()};
}

TEST_F(PortalRunTest, OfflineTheCheckLoginFailsQuietly) {
    const GameRun run = RunGame({"FABLEMOOR_PORTAL_ADDRESS="});
    EXPECT_EQ(0, run.status) << run.log;
    EXPECT_NE(std::string::npos,
              run.output.find(std::string("urlAddressTWLive = ") + kCheckLogin + "?identifier="))
        << run.output;
    EXPECT_NE(std::string::npos, run.output.find("connectiondidFailWithError...")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("str = ")) << run.output;
}

TEST_F(PortalRunTest, PointedAtTheLoopbackPortalTheBannerSlidesIn) {
    LoopbackHttpServer server(LoopbackHttpServer::Scheme::HTTPS);
    const GameRun run = RunGame(ServeBanner(server));
    EXPECT_EQ(0, run.status) << run.log;
    size_t checks = 0;
    for (const auto& request : server.Requests())
        if (request.method == "GET" && request.path.rfind(std::string(kCheckLogin) + "?identifier=", 0) == 0)
            ++checks;
    EXPECT_EQ(1u, checks);
    EXPECT_NE(std::string::npos, run.output.find("str = Welcome back\n")) << run.output;
}

// The banner of the loopback portal in the landscape picture as held: 320 by 50 points from (80, 5),
// its icon at (3, 3) in it and its label from x 50 (two pixels a point); the message's white letters
// lie in the middle of the label, the header's blue to their right and above them.
constexpr int kBannerLeft = 160, kBannerTop = 10, kBannerRight = 800, kBannerBottom = 110;
const Colour kHeaderBlue = {20, 40, 180}, kIconRed = {200, 30, 40};
constexpr int kIconX = 210, kIconY = 60;
const int kHeaderPoints[][2] = {{720, 60}, {480, 16}};
constexpr int kTextLeft = 380, kTextTop = 35, kTextRight = 680, kTextBottom = 85;
constexpr int kLeastTextPixels = 100;
// The banner slides in for 0.5 s once the reply's message is logged, holds 3 s and slides out for
// 0.5 s, on the run loop's clock. The pictures are taken by that clock rather than by frames, so a
// loaded machine's slower frames do not move them: 1.5 s after the message (2 s inside the hold on
// either side) and 6 s after it (2 s past the slide out).
constexpr char kBannerMessage[] = "str = Welcome back\n";
constexpr auto kWhileShown = std::chrono::milliseconds(1500);
constexpr auto kOnceGone = std::chrono::milliseconds(6000);
constexpr int kMessageSeconds = 120;
// The animated water changes a few of the pixels in between, more on a busy machine; a picture that
// lost its island or HUD differs nearly everywhere.
constexpr double kWaterShare = 0.05;

bool near(const Colour& a, const Colour& b) {
    for (size_t c = 0; c < a.size(); ++c)
        if (std::abs(a[c] - b[c]) > kTolerance) return false;
    return true;
}

// The share of the pixels outside the banner's place that differ between two pictures of one size.
double changedOutsideTheBanner(const testsupport::PngPixels& a, const testsupport::PngPixels& b) {
    size_t changed = 0, all = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (x >= kBannerLeft && x < kBannerRight && y >= kBannerTop && y < kBannerBottom) continue;
            ++all;
            if (colourAt(a, x, y) != colourAt(b, x, y)) ++changed;
        }
    return all ? double(changed) / double(all) : 1.0;
}

TEST_F(PortalRunTest, TheBannerShowsOverTheIslandAndTheIslandComesBackWhenItLeaves) {
    using Clock = std::chrono::steady_clock;
    LoopbackHttpServer server(LoopbackHttpServer::Scheme::HTTPS);
    GameSession session;
    ASSERT_TRUE(StartSession(session, ServeBanner(server)));
    // A frame at a time, so that the message is seen within a frame of its logging.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kMessageSeconds);
    while (session.output().find(kBannerMessage) == std::string::npos && Clock::now() < deadline)
        ASSERT_TRUE(session.Command("wait 1")) << session.output();
    ASSERT_NE(std::string::npos, session.output().find(kBannerMessage)) << session.output();
    const Clock::time_point message = Clock::now();
    testsupport::PngPixels shown, gone;
    for (const auto& [after, screen] : {std::make_pair(kWhileShown, &shown), {kOnceGone, &gone}}) {
        std::this_thread::sleep_until(message + after);
        // A frame drawn after that moment.
        ASSERT_TRUE(session.Command("wait 1"));
        ASSERT_TRUE(Screenshot(session, *screen));
        ASSERT_EQ(screen->width, kHeldWidth);
        ASSERT_EQ(screen->height, kHeldHeight);
    }
    EXPECT_EQ(0, session.Quit()) << session.output();
    EXPECT_TRUE(near(colourAt(shown, kIconX, kIconY), kIconRed));
    for (const auto& point : kHeaderPoints)
        EXPECT_TRUE(near(colourAt(shown, point[0], point[1]), kHeaderBlue)) << point[0] << "," << point[1];
    int letters = 0;
    for (int y = kTextTop; y < kTextBottom; ++y)
        for (int x = kTextLeft; x < kTextRight; ++x)
            if (near(colourAt(shown, x, y), Colour{255, 255, 255})) ++letters;
    EXPECT_GE(letters, kLeastTextPixels) << "the message's letters";

    EXPECT_FALSE(near(colourAt(gone, kIconX, kIconY), kIconRed));
    for (const auto& point : kHeaderPoints)
        EXPECT_FALSE(near(colourAt(gone, point[0], point[1]), kHeaderBlue)) << point[0] << "," << point[1];
    // Around the banner, and once it has gone, the island and the HUD are what they were.
    EXPECT_LT(changedOutsideTheBanner(shown, gone), kWaterShare);
    const Colour centre = colourAt(gone, kHeldWidth / 2, kHeldHeight / 2);
    EXPECT_TRUE(isLit(centre, textureColour(home_.file("bundle/data/3D/world/grass.png"))))
        << centre[0] << " " << centre[1] << " " << centre[2];
}

// The native portal of older systems finds its pictures in the bundle's resource folders.
TEST(PortalPicturesTest, BothResourceFoldersHoldTheNativePortalsPictures) {
    platform::LaunchOptions options = platform::launchOptions();
    options.bundlePath = BUNDLE_DIR;
    platform::setLaunchOptions(options);
    const char* names[] = {"footer.png", "header.png",  "selected.png", "unselected.png",         "home.png",
                           "inbox.png",  "friends.png", "games.png",    "background_loading.png", "back.png",
                           "info.png",   "add.png"};
    for (const twlive::PortalLayout* layout : {&twlive::phonePortalLayout(), &twlive::padPortalLayout()}) {
        for (const char* name : names)
            EXPECT_TRUE(twlive::imageFromResource(name, layout->resourceFolder))
                << layout->resourceFolder << name;
        for (int32_t count : {5, 42, 100})
            for (bool red : {true, false})
                EXPECT_TRUE(twlive::imageFromResource(twlive::BadgeNumber::imageName(count, red),
                                                      layout->resourceFolder))
                    << count;
        const std::optional<platform::Image> badge =
            twlive::imageFromResource("badge1.png", layout->resourceFolder);
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->width, 30); // a one-digit badge on a 62-point tab spans x 32 to 62
    }
    options.bundlePath.clear();
    platform::setLaunchOptions(options);
}

} // namespace
