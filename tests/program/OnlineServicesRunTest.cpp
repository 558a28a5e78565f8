// The shipped game starts the services platform client while it loads: pointed at a loopback
// platform it asks for its configuration; offline it neither waits nor loses the device identity
// that keys its save.
#include "GameRunFixture.h"

#include "support/LoopbackPlatform.h"
#include "support/LoopbackStorage.h"

#include <sys/stat.h>

namespace {

using programtest::GameRun;
using programtest::occurrences;

constexpr char kClientIdEnd[] = "%3Aios"; // the client id ends ":ios", sent percent-encoded

class OnlineServicesRunTest : public programtest::GameRunTest {};

TEST_F(OnlineServicesRunTest, PointedAtThePlatformTheLoadingAsksForTheConfigurationAndEnds) {
    testsupport::LoopbackHttpServer server(testsupport::LoopbackHttpServer::Scheme::HTTPS);
    testsupport::LoopbackStorage storage(server);
    testsupport::LoopbackPlatform platform(server);
    const GameRun run = RunGame(
        {"FABLEMOOR_CONFIG_ADDRESS=" + server.Address(), "FABLEMOOR_CA_FILE=" + server.CertificateFile()});
    EXPECT_EQ(0, run.status) << run.log;
    EXPECT_NE(std::string::npos, run.log.find("Game mode started")) << run.log;
    size_t configurations = 0;
    for (const auto& request : server.Requests()) {
        const std::string& path = request.path;
        if (request.method == "GET" && path.rfind("/config/", 0) == 0 && path.size() > sizeof(kClientIdEnd) &&
            path.compare(path.size() - (sizeof(kClientIdEnd) - 1), std::string::npos, kClientIdEnd) == 0)
            ++configurations;
    }
    EXPECT_EQ(1u, configurations) << "one configuration request, with the game's client id";
    EXPECT_EQ(std::string::npos, run.log.find("Initialization failed")) << run.log;
}

TEST_F(OnlineServicesRunTest, OfflineTheRunDoesNotWaitAndTheNextRunLoadsItsSave) {
    // A new player's first run gets to the tutorial, which it skips and so saves.
    std::string why;
    ASSERT_TRUE(SkipTutorial(&why, {"FABLEMOOR_CONFIG_ADDRESS="})) << why;
    const std::string identity = DeviceKey();
    ASSERT_FALSE(identity.empty()) << "the device identity is kept in the user defaults";
    // And in the keychain, whose file only the user may read.
    struct stat keychain {};
    ASSERT_EQ(0, stat(home_.file("Library/Keychains/com.fablemoor.islands.keychain").c_str(), &keychain));
    EXPECT_EQ(0600u, keychain.st_mode & 0777u);
    EXPECT_GT(keychain.st_size, 0);
    const GameRun second = RunGame({"FABLEMOOR_CONFIG_ADDRESS="});
    EXPECT_EQ(0, second.status) << second.log;
    EXPECT_NE(std::string::npos, second.log.find("Loading save file")) << second.log;
    EXPECT_EQ(std::string::npos, second.log.find("Could not load save file")) << second.log;
    EXPECT_EQ(std::string::npos, second.log.find("does not read")) << second.log;
    EXPECT_EQ(identity, DeviceKey());
}

// A default start is offline: a new player's missing save is no error, the machine's missing
// interface is one line, and none of the start's leveled loggers writes a line at its fatal or major
// (error) level.
TEST_F(OnlineServicesRunTest, ADefaultOfflineStartLogsNoErrorOfItsServices) {
    const GameRun run =
        RunGameWithOnly({std::string(programtest::kOwnerKeySetting) + "=" + programtest::kOwnerKey});
    ASSERT_EQ(0, run.status) << run.log;
    EXPECT_LE(occurrences(run.log, "Error: if_nametoindex error\n"), 1u) << run.log;
    for (const char* errorLevel : {"_FATAL]", "_MAJOR]", "ALSA lib", "Fatal error"})
        EXPECT_EQ(0u, occurrences(run.log, errorLevel)) << errorLevel << "\n" << run.log;
}

} // namespace
