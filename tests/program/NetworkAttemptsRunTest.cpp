// The shipped game with a recorder preloaded that writes each attempt of the process to reach the
// network: with default settings the game runs offline and tries nothing; pointed at a loopback
// platform its connections show in the record.
#include "GameRunFixture.h"

#include "support/LoopbackPlatform.h"
#include "support/LoopbackStorage.h"

#include <cstdlib>

namespace {

using namespace programtest;

constexpr char kRecordSetting[] = "NETWORK_ATTEMPTS_FILE=";
constexpr char kPreload[] = "LD_PRELOAD=";
constexpr char kSave[] = "island.sav";

// Sanitizers whose runtime must be the first library of the process: one preloaded ahead of it
// stops the program at start (address) or takes calls the runtime means to see first.
const char* const kFirstLoadedRuntimes[] = {"address", "thread", "memory", "leak"};

const char* firstLoadedSanitizer() {
    const std::string sanitizers = GAME_SANITIZERS;
    for (const char* runtime : kFirstLoadedRuntimes)
        if (sanitizers.find(runtime) != std::string::npos) return runtime;
    return nullptr;
}

class NetworkAttemptsRunTest : public GameRunTest {
protected:
    void SetUp() override {
        if (const char* runtime = firstLoadedSanitizer())
            GTEST_SKIP() << "the game is built with the " << runtime
                         << " sanitizer, whose runtime must be the first library loaded: no recorder can be "
                            "preloaded before it";
        GameRunTest::SetUp();
    }

    // A run of the usual frames with the recorder and only the given settings.
    GameRun RunRecorded(std::vector<std::string> settings) {
        settings.push_back(kRecordSetting + Record());
        const char* preloaded = std::getenv("LD_PRELOAD");
        settings.push_back(kPreload + std::string(NETWORK_RECORDER) +
                           (preloaded && *preloaded ? ":" + std::string(preloaded) : ""));
        return RunGameWithOnly(settings);
    }

    std::string Record() const { return home_.file("network-attempts.txt"); }
};

TEST_F(NetworkAttemptsRunTest, WithDefaultSettingsTheLoadingEndsAndNothingReachesTheNetwork) {
    const GameRun run = RunRecorded({});
    EXPECT_EQ(0, run.status) << run.log;
    EXPECT_NE(std::string::npos, run.log.find("Game mode started")) << run.log;
    EXPECT_TRUE(fs::is_regular_file(Documents(kSave))) << run.log;
    ASSERT_TRUE(fs::is_regular_file(Record())) << "the recorder makes its file when it is loaded";
    EXPECT_EQ("", readFile(Record()));
}

TEST_F(NetworkAttemptsRunTest, OnTheLoopbackPlatformTheGamesConnectionsAreRecorded) {
    testsupport::LoopbackHttpServer server(testsupport::LoopbackHttpServer::Scheme::HTTPS);
    testsupport::LoopbackStorage storage(server);
    testsupport::LoopbackPlatform platform(server);
    const GameRun run = RunRecorded(
        {"FABLEMOOR_CONFIG_ADDRESS=" + server.Address(), "FABLEMOOR_CA_FILE=" + server.CertificateFile()});
    EXPECT_EQ(0, run.status) << run.log;
    EXPECT_NE(std::string::npos, run.log.find("Game mode started")) << run.log;
    EXPECT_FALSE(server.Requests().empty()) << run.log;
    const std::string record = readFile(Record());
    EXPECT_NE(std::string::npos,
              record.find("connect inet 127.0.0.1 " + std::to_string(server.Port()) + "\n"))
        << record;
}

} // namespace
