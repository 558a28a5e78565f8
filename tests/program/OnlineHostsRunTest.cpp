// The shipped game with its online settings pointed at hosts that answer, say nothing or trickle:
// every run draws its frames, reaches the island and ends with status 0, and quits promptly, since
// no online client holds the frame, the loading or the exit.
#include "GameRunFixture.h"

#include "support/LoopbackPlatform.h"
#include "support/SilentHost.h"

#include <cstdio>
#include <ctime>
#include <sys/stat.h>

namespace {

using programtest::GameRun;
using programtest::occurrences;
using testsupport::HttpReply;
using testsupport::LoopbackHttpServer;

constexpr std::chrono::seconds kWatchdog{120};
constexpr double kQuitWithinSeconds = 5;
// The servers below would hold a transfer for a minute (the low-speed limit of the runs): frames that
// waited for them come that much later than a run's frames take.
constexpr char kSlowLimit[] = "FABLEMOOR_LOW_SPEED_SECONDS=60";
constexpr double kFramesWithinSeconds = 40;
// The island's world steps each take a frame of the loading (20 or more).
constexpr size_t kLoadingFrames = 20;
// On the island the developer key "3" restores the cloud save, which loads the game again: room for
// both loadings.
constexpr char kRestoreKey[] = "3@60";
constexpr char kRestoreFrames[] = "200";
constexpr char kPlayerConfigurationRequest[] = "--> send server config";

class OnlineHostsRunTest : public programtest::GameRunTest {
protected:
    OnlineHostsRunTest() { runDeadline_ = kWatchdog; }

    // Every setting that names an online host, each pointed at the address (plain and TLS alike).
    static std::vector<std::string> EveryOnlineHost(const std::string& address, const std::string& caFile) {
        return {
            "FABLEMOOR_CONFIG_ADDRESS=" + address,         "FABLEMOOR_LOCATOR_ADDRESS=" + address,
            "FABLEMOOR_LOCATOR_BETA_ADDRESS=" + address,   "FABLEMOOR_PLAYER_CONFIG_HOST=" + address,
            "FABLEMOOR_TRACKING_HOST=" + address,          "FABLEMOOR_TRACKING_TEST_HOST=" + address,
            "FABLEMOOR_PORTAL_ADDRESS=https://" + address, "FABLEMOOR_PROMOTION_ADDRESS=https://" + address,
            "FABLEMOOR_AD_SERVER=https://" + address,      "FABLEMOOR_FACEBOOK_GRAPH_HOST=" + address,
            "FABLEMOOR_TWITTER_API_HOST=" + address,       "FABLEMOOR_CA_FILE=" + caFile};
    }

    // A run that ends in a screenshot: `lastFrameSeconds` is the time from the start to the last
    // frame's picture, `quitSeconds` from that picture to the end of the process.
    GameRun RunToTheIsland(const std::vector<std::string>& settings, double& lastFrameSeconds,
                           double& quitSeconds, const char* frames = programtest::kFrames,
                           std::vector<std::string> options = {}) {
        const std::string picture = home_.file("last-frame.png");
        std::remove(picture.c_str());
        options.insert(options.end(), {"--screenshot", picture});
        const timespec started = now();
        GameRun run = RunGame(settings, frames, options);
        const timespec ended = now();
        struct stat written {};
        lastFrameSeconds = quitSeconds = -1;
        if (stat(picture.c_str(), &written) != 0) return run;
        lastFrameSeconds = seconds(started, written.st_mtim);
        quitSeconds = seconds(written.st_mtim, ended);
        return run;
    }

    static timespec now() {
        timespec time{};
        clock_gettime(CLOCK_REALTIME, &time);
        return time;
    }
    static double seconds(const timespec& from, const timespec& to) {
        return double(to.tv_sec - from.tv_sec) + double(to.tv_nsec - from.tv_nsec) / 1e9;
    }
};

TEST_F(OnlineHostsRunTest, EveryOnlineSettingPointedAtLoopbackEndsTheRunCleanly) {
    LoopbackHttpServer answering(LoopbackHttpServer::Scheme::HTTPS);
    testsupport::SilentHost silent;
    const std::pair<const char*, std::string> hosts[] = {{"answering", answering.Address()},
                                                         {"silent", silent.Address()}};
    for (const auto& [name, address] : hosts) {
        SCOPED_TRACE(name);
        double lastFrameSeconds = 0, quitSeconds = 0;
        const GameRun run = RunToTheIsland(EveryOnlineHost(address, answering.CertificateFile()),
                                           lastFrameSeconds, quitSeconds);
        EXPECT_EQ(0, run.status) << run.log;
        EXPECT_NE(std::string::npos, run.log.find("Game mode started")) << run.log;
        EXPECT_GE(quitSeconds, 0) << "no last frame was drawn";
        EXPECT_LT(quitSeconds, kQuitWithinSeconds);
    }
}

// The services platform starts off the frame's thread: a configuration server that never answers,
// or answers a byte at a time, holds neither the loading nor the exit.
TEST_F(OnlineHostsRunTest, ASilentOrTricklingConfigurationServerHoldsNeitherTheLoadingNorTheExit) {
    LoopbackHttpServer server(LoopbackHttpServer::Scheme::HTTPS);
    testsupport::LoopbackPlatform platform(server);
    HttpReply silentAnswer;
    silentAnswer.silent = true;
    HttpReply trickling = HttpReply::With(200, platform.ConfigurationAnswer() + std::string(10000, ' '));
    trickling.trickleMs = 1000;
    testsupport::SilentHost silentHost;
    struct Case {
        const char* server;
        std::string address;
        const HttpReply* answer;
    };
    const Case cases[] = {{"silent before its handshake", silentHost.Address(), nullptr},
                          {"silent after the request", server.Address(), &silentAnswer},
                          {"trickling a byte a second", server.Address(), &trickling}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        if (c.answer) server.Route("GET", "/config/*", *c.answer);
        double lastFrameSeconds = 0, quitSeconds = 0;
        const GameRun run = RunToTheIsland({"FABLEMOOR_CONFIG_ADDRESS=" + c.address,
                                            "FABLEMOOR_CA_FILE=" + server.CertificateFile(), kSlowLimit},
                                           lastFrameSeconds, quitSeconds);
        EXPECT_EQ(0, run.status) << run.log;
        EXPECT_LT(kLoadingFrames, occurrences(run.output, "Initializing game mode"))
            << "a frame a loading step";
        EXPECT_NE(std::string::npos, run.log.find("Game mode started")) << run.log;
        EXPECT_GE(quitSeconds, 0) << "no last frame was drawn";
        EXPECT_LT(quitSeconds, kQuitWithinSeconds);
        EXPECT_LT(lastFrameSeconds, kFramesWithinSeconds) << "the frames waited for the server";
    }
}

// The player client's configuration host takes the connection and never answers the TLS handshake.
// The reload of a cloud restore asks for the configuration again while the first handshake still
// waits: the new request replaces it at once, the frames go on to the last and the quit is prompt.
TEST_F(OnlineHostsRunTest,
       AConfigurationAskedAgainDuringAStalledTlsHandshakeHoldsNeitherTheFramesNorTheQuit) {
    testsupport::SilentHost silent;
    double lastFrameSeconds = 0, quitSeconds = 0;
    const GameRun run =
        RunToTheIsland({"FABLEMOOR_PLAYER_CONFIG_HOST=" + silent.Address(), programtest::kDevelopmentSetting},
                       lastFrameSeconds, quitSeconds, kRestoreFrames, {"--press", kRestoreKey});
    EXPECT_EQ(0, run.status) << run.log;
    EXPECT_EQ(2u, occurrences(run.output, kPlayerConfigurationRequest)) << run.output;
    EXPECT_EQ(2u, occurrences(run.output, programtest::kIslandStarted)) << run.output;
    EXPECT_GE(quitSeconds, 0) << "no last frame was drawn";
    EXPECT_LT(quitSeconds, kQuitWithinSeconds);
    EXPECT_LT(lastFrameSeconds, kFramesWithinSeconds) << "the frames waited for the handshake";
}

} // namespace
