// The shipped game asks the community portal's check-login script once its world has loaded: offline
// the request fails and nothing shows; pointed at a loopback portal, the reply's banner slides in.
#include "GameRunFixture.h"

#include "online/twlive/native/BadgeNumber.h"
#include "online/twlive/native/PortalLayout.h"
#include "online/twlive/native/PortalResources.h"
#include "platform/app/LaunchOptions.h"
#include "support/LoopbackHttpServer.h"
#include "support/PngWriter.h"

namespace {

using programtest::GameRun;
using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;

constexpr char kCheckLogin[] = "/scripts/checklogin.php";

class PortalRunTest : public programtest::GameRunTest {};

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
    server.Route("GET", "/icon.png",
                 HttpReply::With(200, testsupport::encodeSolidRgbPng(44, 44, 200, 30, 40)));
    server.Route("GET", "/header.png",
                 HttpReply::With(200, testsupport::encodeSolidRgbPng(320, 50, 20, 40, 180)));
    server.Route("GET", std::string(kCheckLogin) + "*",
                 HttpReply::With(200, "Message: Welcome back\r\nIcon: " + server.Url("/icon.png") +
                                          "\r\nHeader: " + server.Url("/header.png") + "\r\n"));
    const GameRun run = RunGame(
        {"FABLEMOOR_PORTAL_ADDRESS=" + server.Url(""), "FABLEMOOR_CA_FILE=" + server.CertificateFile()});
    EXPECT_EQ(0, run.status) << run.log;
    size_t checks = 0;
    for (const auto& request : server.Requests())
        if (request.method == "GET" && request.path.rfind(std::string(kCheckLogin) + "?identifier=", 0) == 0)
            ++checks;
    EXPECT_EQ(1u, checks);
    EXPECT_NE(std::string::npos, run.output.find("str = Welcome back\n")) << run.output;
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
