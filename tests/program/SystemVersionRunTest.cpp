// The system version the game runs as is a launch option: the portal's links carry it, and below
// system 5 the game takes the community log-in the native portal remembered, as an older device does.
#include "GameRunFixture.h"

#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "online/twlive/TWLiveManager/PortalFiles.h"
#include "platform/keychain/Keychain.h"
#include "support/LoopbackPlatform.h"
#include "support/LoopbackStorage.h"

#include <gtest/gtest.h>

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

} // namespace
