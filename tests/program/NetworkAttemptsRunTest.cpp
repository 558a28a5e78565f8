// A recorder preloaded into a program writes each attempt of the process to reach the network. With
// default settings the shipped game runs offline and tries nothing; pointed at a loopback platform
// its connections show in the record.
#include "GameRunFixture.h"

#include "support/LoopbackPlatform.h"
#include "support/LoopbackStorage.h"

#include <cstdio>
#include <cstdlib>

namespace {

using namespace programtest;

constexpr char kRecordSetting[] = "NETWORK_ATTEMPTS_FILE=";
constexpr char kPreload[] = "LD_PRELOAD=";

// Sanitizers whose runtime must be the first library of the process: one preloaded ahead of it
// stops the program at start (address) or takes calls the runtime means to see first.
const char* const kFirstLoadedRuntimes[] = {"address", "thread", "memory", "leak"};

// Why nothing can be preloaded into the programs of this build; empty when something can.
std::string preloadRefused() {
    const std::string sanitizers = GAME_SANITIZERS;
    for (const char* runtime : kFirstLoadedRuntimes)
        if (sanitizers.find(runtime) != std::string::npos)
            return std::string("the programs are built with the ") + runtime +
                   " sanitizer, whose runtime must be the first library loaded: no recorder can be preloaded "
                   "before it";
    return "";
}

// The environment entries that preload the recorder, writing to `record`.
std::vector<std::string> recorderEntries(const std::string& record) {
    const char* preloaded = std::getenv("LD_PRELOAD");
    return {kRecordSetting + record, kPreload + std::string(NETWORK_RECORDER) +
                                         (preloaded && *preloaded ? ":" + std::string(preloaded) : "")};
}

class NetworkAttemptRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string refused = preloadRefused();
        if (!refused.empty()) GTEST_SKIP() << refused;
    }

    testsupport::TempDir folder_;
};

TEST_F(NetworkAttemptRecorderTest, OnlyAttemptsTowardTheNetworkAreWrittenAndEveryCallGoesOn) {
    const std::string record = folder_.file("attempts.txt");
    std::string command;
    for (const std::string& entry : recorderEntries(record)) {
        const size_t equals = entry.find('=');
        command += entry.substr(0, equals + 1) + "'" + entry.substr(equals + 1) + "' ";
    }
    command += std::string("'") + NETWORK_PROBE + "' '" + folder_.file("local.socket") + "'";
    FILE* probe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, probe);
    unsigned streamPort = 0;
    unsigned datagramPort = 0;
    const int ports = std::fscanf(probe, "%u %u", &streamPort, &datagramPort);
    const int status = pclose(probe);
    ASSERT_EQ(2, ports);
    EXPECT_EQ(0, status) << "every call reaches its listener through the recorder";
    const std::string stream = " inet 127.0.0.1 " + std::to_string(streamPort) + "\n";
    const std::string datagram = " inet 127.0.0.1 " + std::to_string(datagramPort) + "\n";
    EXPECT_EQ("connect" + stream + "sendto" + datagram + "sendmsg" + datagram + "sendmmsg" + datagram +
                  "lookup localhost\n",
              readFile(record));
}

class NetworkAttemptsRunTest : public GameRunTest {
protected:
    void SetUp() override {
        const std::string refused = preloadRefused();
        if (!refused.empty()) GTEST_SKIP() << refused;
        GameRunTest::SetUp();
    }

    // A run of the usual frames with the recorder and only the given settings.
    GameRun RunRecorded(std::vector<std::string> settings) {
        const std::vector<std::string> recorder = recorderEntries(Record());
        settings.insert(settings.end(), recorder.begin(), recorder.end());
        return RunGameWithOnly(settings);
    }

    std::string Record() const { return home_.file("network-attempts.txt"); }
};

TEST_F(NetworkAttemptsRunTest, WithDefaultSettingsTheLoadingEndsAndNothingReachesTheNetwork) {
    const GameRun run = RunRecorded({});
    EXPECT_EQ(0, run.status) << run.log;
    EXPECT_NE(std::string::npos, run.log.find("Game mode started")) << run.log;
    EXPECT_NE(std::string::npos, run.log.find(kTutorialStarted)) << run.log;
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
