// The system version the game runs as is a launch option: the portal's links carry it, and below
// system 5 the game takes the community log-in the native portal remembered, as an older device does,
// and the HUD's online button opens the native portal's own screens.
#include "GameRunFixture.h"
#include "MovieScreen.h"

#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "online/twlive/TWLiveManager/PortalFiles.h"
#include "platform/keychain/Keychain.h"
#include "support/LoopbackPlatform.h"
#include "support/LoopbackStorage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using programtest::GameRun;

constexpr char kOlderSystem[] = "4.3";
// After the island has loaded, the player asks for the neighbours: the community log-in starts.
constexpr char kNeighboursKey[] = "/@90";
constexpr char kFrames[] = "180";
constexpr char kUser[] = "ann";
constexpr char kPassword[] = "pw";
constexpr char kAccount[] = "twlive:ann";
constexpr char kMenuButton[] = "bottomBar.btn_menu";
constexpr char kOnlineButton[] = "bottomBar.btn_tarnwick";
// The native portal's first page, asked for with the game's data.
constexpr char kFirstPage[] = "/twlive/";
constexpr int kPageSeconds = 60;
// The native portal's own blue (0.43, 0.58, 0.65) behind its pages, and the least share of the
// picture it covers once its screen is up.
constexpr programtest::Colour kPortalBlue = {110, 148, 166};
constexpr double kLeastPortalShare = 0.2;

class SystemVersionRunTest : public programtest::GameRunTest {
protected:
    // The native portal's profile of a remembered player, its password in the game's keychain, as the
    // portal's own files write them.
    void RememberTheNativePortalsPlayer() {
        platform::setKeychainFile(home_.file("Library/Keychains/com.fablemoor.islands.keychain"));
        twlive::SetPathPrefixes("", Documents(""));
        const int saved = twlive::SaveProfile(1, kUser, kPassword);
        twlive::SetPathPrefixes("", "");
        platform::resetKeychain();
        ASSERT_EQ(saved, 1);
    }
    // The share of the picture's pixels of the colour.
    static double ShareOf(const testsupport::PngPixels& screen, const programtest::Colour& colour) {
        size_t count = 0;
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x)
                if (programtest::near(programtest::colourAt(screen, x, y), colour)) ++count;
        return screen.width > 0 ? double(count) / (double(screen.width) * double(screen.height)) : 0.0;
    }
    // Lets the run's frames pass until the portal was asked for the page; false after kPageSeconds.
    static bool AwaitPage(const testsupport::LoopbackHttpServer& server, programtest::GameSession& game,
                          const std::string& path) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kPageSeconds);
        while (server.CountRequests("POST", path) == 0)
            if (std::chrono::steady_clock::now() >= deadline || !game.Command("wait 5")) return false;
        return true;
    }
    // The community log-ins of the player with the password, as the platform heard them
    // ("/<credential type>:<user>/authenticate").
    static size_t CommunityLogIns(testsupport::LoopbackHttpServer& server) {
        const std::string account = std::string("/") + kAccount + "/authenticate";
        size_t count = 0;
        for (const auto& request : server.Requests()) {
            const std::string path =
                testsupport::LoopbackStorage::Decoded(request.path.substr(0, request.path.find('?')));
            const auto fields = testsupport::LoopbackStorage::FieldsOf(request.body);
            const auto password = fields.find("password");
            if (path == account && password != fields.end() && password->second == kPassword) ++count;
        }
        return count;
    }
};

TEST_F(SystemVersionRunTest, ThePortalsLinksCarryTheSystemVersionTheGameRunsAs) {
    const struct {
        std::vector<std::string> options;
        const char* version;
    } cases[] = {{{}, "&f=6.1&"}, {{"--system-version", kOlderSystem}, "&f=4.3&"}};
    for (const auto& c : cases) {
        const GameRun run = RunGame({"FABLEMOOR_PORTAL_ADDRESS="}, programtest::kFrames, c.options);
        ASSERT_EQ(0, run.status) << run.log;
        const size_t link = run.output.find("urlAddressTWLive = /scripts/checklogin.php?");
        ASSERT_NE(std::string::npos, link) << run.output;
        const std::string line = run.output.substr(link, run.output.find('\n', link) - link);
        EXPECT_NE(std::string::npos, line.find(c.version)) << line;
    }
}

TEST_F(SystemVersionRunTest, BelowSystemFiveTheCommunityLogInIsTheOneTheNativePortalRemembered) {
    const GameRun first = RunGame();
    ASSERT_EQ(0, first.status) << first.log;
    RememberTheNativePortalsPlayer();
    if (HasFatalFailure()) return;
    for (const bool older : {false, true}) {
        testsupport::LoopbackHttpServer server(testsupport::LoopbackHttpServer::Scheme::HTTPS);
        testsupport::LoopbackStorage storage(server);
        testsupport::LoopbackPlatform platform(server);
        platform.Allow(kAccount, kPassword);
        std::vector<std::string> options = {"--press", kNeighboursKey};
        if (older) options.insert(options.end(), {"--system-version", kOlderSystem});
        const GameRun run = RunGame(
            {"FABLEMOOR_CONFIG_ADDRESS=" + server.Address(), "FABLEMOOR_CA_FILE=" + server.CertificateFile()},
            kFrames, options);
        ASSERT_EQ(0, run.status) << run.log;
        // A current system keeps the web portal's log-in, and none is stored there.
        EXPECT_EQ(CommunityLogIns(server), older ? 1u : 0u) << (older ? "older" : "current") << "\n"
                                                            << run.log;
    }
}

TEST_F(SystemVersionRunTest, BelowSystemFiveTheOnlineButtonOpensTheNativePortalsFirstScreen) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    RememberTheNativePortalsPlayer();
    if (HasFatalFailure()) return;
    testsupport::LoopbackHttpServer server(testsupport::LoopbackHttpServer::Scheme::HTTPS);
    testsupport::LoopbackStorage storage(server);
    testsupport::LoopbackPlatform platform(server);
    platform.Allow(kAccount, kPassword);
    server.Route("POST", std::string(kFirstPage) + "*",
                 testsupport::HttpReply::With(200, "<html><body></body></html>"));
    programtest::GameSession game;
    ASSERT_TRUE(StartSession(game,
                             {"FABLEMOOR_CONFIG_ADDRESS=" + server.Address(),
                              "FABLEMOOR_PORTAL_ADDRESS=" + server.Url(""),
                              "FABLEMOOR_CA_FILE=" + server.CertificateFile()},
                             {"--system-version", kOlderSystem}) &&
                game.Await(programtest::kIslandStarted, 120) && game.Command("wait 10"))
        << game.output();
    testsupport::PngPixels island, portal;
    ASSERT_TRUE(Screenshot(game, island));
    EXPECT_LT(ShareOf(island, kPortalBlue), kLeastPortalShare);

    if (!game.Bounds("hud", kOnlineButton).shown) ASSERT_TRUE(game.TapClip("hud", kMenuButton));
    ASSERT_TRUE(game.AwaitShown("hud", kOnlineButton).shown) << game.output();
    ASSERT_TRUE(game.TapClip("hud", kOnlineButton));
    ASSERT_TRUE(AwaitPage(server, game, kFirstPage)) << game.output();
    ASSERT_TRUE(game.Command("wait 10"));
    ASSERT_TRUE(Screenshot(game, portal));
    EXPECT_GE(ShareOf(portal, kPortalBlue), kLeastPortalShare);
    EXPECT_EQ(0, game.Quit());
}

} // namespace
