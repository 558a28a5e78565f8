// Runs the game program over a copy of the bundle, whose data.bin lists one startup pack: offline
// (no service address set) the start-up check ends at once; pointed at a loopback asset service it
// downloads the pack before play, and an asset service that holds its answers holds the loading a few
// seconds at most. A downloaded pack is installed into the caches folder before play, and deleted; the
// next run neither fetches nor installs it again.
#include "GameRunFixture.h"
#include "SeverityFile.h"

#include "support/LoopbackHttpServer.h"
#include "support/PackFileWriter.h"
#include "support/Sha256Hex.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using programtest::GameRun;
namespace fs = std::filesystem;
using programtest::readFile;
using testsupport::HttpReply;

// Enough frames for the loading sequence to pass the packs and finish while the asset service answers
// in real time (at the real-time pace: 15 seconds); offline nothing is waited for, and the usual frames
// load the island.
constexpr char kFrames[] = "150";
constexpr char kSamplePack[] = "PACK_SAMPLE";
// Three tries of a pack that stalls for a second each, then the rest of the loading: 30 seconds.
constexpr char kStalledFrames[] = "300";
constexpr char kEntryName[] = "data/sample/readme.txt";
constexpr char kEntryContent[] = "unpacked from the sample pack";
constexpr char kInstalledLine[] = "Pack PACK_SAMPLE installed: 1 entries";
constexpr char kDownloadingLine[] = "Pack manager : downloading ";
// The start-up check, then the game's background download ten seconds into play, with a wide margin:
// 40 seconds.
constexpr char kBackgroundFrames[] = "400";
// A failing pack is tried this many times in a row before it is given up.
constexpr size_t kStartupTries = 3;
constexpr char kNeverSeconds[] = "36000";
constexpr auto kSwitchPoll = std::chrono::milliseconds(10);

std::string samplePack() {
    testsupport::PackFileWriter writer;
    writer.add(kEntryName, kEntryContent);
    return writer.finish();
}

// The configuration (naming the locator with the scheme), locator and asset service on one server,
// serving the pack's digest and the reply.
void routeAssetService(testsupport::LoopbackHttpServer& server, const HttpReply& pack,
                       const std::string& scheme = "http://") {
    server.Route("GET", "/config/*",
                 HttpReply::With(200, "{\"vessary\":\"" + scheme + server.Address() + "\"}"));
    server.Route("GET", "/locate/asset", HttpReply::With(200, server.Address()));
    server.Route("GET", std::string("/assets/*/") + kSamplePack + "/hash",
                 HttpReply::With(200, testsupport::Sha256Hex(pack.body)));
    server.Route("", std::string("/assets/*/") + kSamplePack, pack);
}

size_t countPackGets(const testsupport::LoopbackHttpServer& server) {
    const std::string suffix = std::string("/") + kSamplePack;
    size_t count = 0;
    for (const testsupport::HttpRequestRecord& request : server.Requests())
        if (request.method == "GET" && request.path.size() >= suffix.size() &&
            request.path.compare(request.path.size() - suffix.size(), suffix.size(), suffix) == 0)
            ++count;
    return count;
}

size_t countLines(const std::string& log, const std::string& line) {
    size_t count = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++count;
    return count;
}

class PackDownloadRunTest : public programtest::GameRunTest {};

TEST_F(PackDownloadRunTest, OfflineTheStartupCheckEndsWithoutADownload) {
    const GameRun run = RunGame({"FABLEMOOR_CONFIG_ADDRESS="}, programtest::kFrames);
    const std::string& log = run.log;
    EXPECT_EQ(0, run.status) << log;
    EXPECT_NE(std::string::npos, log.find("Loading DLC (begin)")) << log;
    EXPECT_NE(std::string::npos, log.find("Loading DLC (end)")) << log;
    EXPECT_EQ(std::string::npos, log.find("Pack manager")) << log;
    EXPECT_NE(std::string::npos, log.find("Game mode started")) << log;
}

TEST_F(PackDownloadRunTest, PointedAtTheAssetServiceTheSamplePackIsDownloadedAndInstalledBeforePlay) {
    testsupport::LoopbackHttpServer server(testsupport::LoopbackHttpServer::Scheme::HTTPS);
    routeAssetService(server, HttpReply::With(200, samplePack()));
    const std::vector<std::string> settings = {"FABLEMOOR_CONFIG_ADDRESS=" + server.Address(),
                                               "FABLEMOOR_CA_FILE=" + server.CertificateFile()};
    const GameRun run = RunGame(settings, kFrames, programtest::kRealTimePace);
    const std::string& log = run.output; // the start-up lines and the pack lines in the order written
    EXPECT_EQ(0, run.status) << run.log;
    const size_t begin = log.find("Loading DLC (begin)");
    const size_t downloading = log.find(kDownloadingLine);
    const size_t downloaded = log.find("Pack manager : installed ");
    const size_t end = log.find("Loading DLC (end)");
    const size_t installBegin = log.find("InstallPacks (begin)");
    const size_t installed = log.find(kInstalledLine);
    const size_t installEnd = log.find("InstallPacks (end)");
    ASSERT_NE(std::string::npos, downloading) << log;
    ASSERT_NE(std::string::npos, downloaded) << log;
    ASSERT_NE(std::string::npos, installed) << log;
    EXPECT_NE(std::string::npos, log.find(std::string(kSamplePack) + ".tmp", downloading)) << log;
    EXPECT_NE(std::string::npos, log.find(std::string(kSamplePack) + ".pack", downloaded)) << log;
    EXPECT_LT(begin, downloading);
    EXPECT_LT(downloading, downloaded);
    EXPECT_LT(downloaded, end);
    EXPECT_LT(end, installBegin);
    EXPECT_LT(installBegin, installed);
    EXPECT_LT(installed, installEnd);
    EXPECT_EQ(kEntryContent, readFile(home_.file("Library/Caches/") + kEntryName));
    EXPECT_FALSE(fs::exists(home_.file("Library/Caches/") + kSamplePack + ".pack"));

    const GameRun again = RunGame(settings, kFrames, programtest::kRealTimePace);
    EXPECT_EQ(0, again.status) << again.log;
    EXPECT_EQ(std::string::npos, again.output.find(kDownloadingLine)) << "its digest is recorded";
    EXPECT_EQ(std::string::npos, again.output.find(kInstalledLine)) << again.output;
    EXPECT_NE(std::string::npos, again.output.find("InstallPacks (end)")) << again.output;
}

// A configuration that writes the locator with "https://" locates the asset service as well.
TEST_F(PackDownloadRunTest, AConfigurationNamingTheLocatorOverHttpsLocatesThePacks) {
    testsupport::LoopbackHttpServer server(testsupport::LoopbackHttpServer::Scheme::HTTPS);
    routeAssetService(server, HttpReply::With(200, samplePack()), "https://");
    const GameRun run = RunGame(
        {"FABLEMOOR_CONFIG_ADDRESS=" + server.Address(), "FABLEMOOR_CA_FILE=" + server.CertificateFile()},
        kFrames, programtest::kRealTimePace);
    EXPECT_EQ(0, run.status) << run.log;
    const size_t downloading = run.output.find(kDownloadingLine);
    ASSERT_NE(std::string::npos, downloading) << run.log;
    EXPECT_NE(std::string::npos, run.output.find("Pack manager : installed ", downloading)) << run.log;
    EXPECT_LE(1u, server.CountRequests("GET", "/locate/asset"));
}

TEST_F(PackDownloadRunTest, OfflineAPackDownloadedEarlierIsInstalled) {
    fs::create_directories(home_.file("Library/Caches"));
    std::ofstream(home_.file("Library/Caches/") + kSamplePack + ".pack", std::ios::binary) << samplePack();
    const GameRun run = RunGame({"FABLEMOOR_CONFIG_ADDRESS="}, programtest::kFrames);
    EXPECT_EQ(0, run.status) << run.log;
    EXPECT_NE(std::string::npos, run.output.find(kInstalledLine)) << run.log;
    EXPECT_EQ(kEntryContent, readFile(home_.file("Library/Caches/") + kEntryName));
    EXPECT_FALSE(fs::exists(home_.file("Library/Caches/") + kSamplePack + ".pack"));
}

// A startup pack whose body stops after 750 KB fails within the transfer limits the settings give,
// and the game goes on to play without it.
TEST_F(PackDownloadRunTest, AStalledStartupPackFailsAndTheGameGoesOn) {
    testsupport::LoopbackHttpServer server(testsupport::LoopbackHttpServer::Scheme::HTTPS);
    HttpReply stalled = HttpReply::With(200, std::string(2000000, 's'));
    stalled.stallAfter = 750000;
    routeAssetService(server, stalled);
    const GameRun run = RunGame(
        {"FABLEMOOR_CONFIG_ADDRESS=" + server.Address(), "FABLEMOOR_CA_FILE=" + server.CertificateFile(),
         "FABLEMOOR_DOWNLOAD_STALL_SECONDS=1", "FABLEMOOR_DOWNLOAD_DEADLINE_SECONDS=4"},
        kStalledFrames, programtest::kRealTimePace);
    server.ReleaseStalls();
    const std::string& log = run.output;
    EXPECT_EQ(0, run.status) << run.log;
    const size_t downloading = log.find(kDownloadingLine);
    const size_t end = log.find("Loading DLC (end)");
    ASSERT_NE(std::string::npos, downloading) << log;
    ASSERT_NE(std::string::npos, end) << log;
    EXPECT_LT(downloading, end);
    EXPECT_EQ(std::string::npos, log.find("Pack manager : installed ")) << log;
    EXPECT_NE(std::string::npos, log.find("Game mode started")) << log;
    EXPECT_FALSE(fs::exists(home_.file("tmp/") + kSamplePack + ".tmp")) << log;
}

} // namespace

namespace {

// The start-up check's tries of the pack fail at once; the background download that follows in play
// (past the tutorial, which holds it back) then stalls until the run is over, so the frames end halfway
// through its file. The exit stops it, and its temporary file goes with it.
TEST_F(PackDownloadRunTest, AnExitDuringTheBackgroundDownloadRemovesItsTemporaryFile) {
    std::string first;
    ASSERT_TRUE(SkipTutorial(&first)) << first;
    testsupport::LoopbackHttpServer server(testsupport::LoopbackHttpServer::Scheme::HTTPS);
    HttpReply stalled = HttpReply::With(200, std::string(2000000, 's'));
    stalled.stallAfter = 750000;
    routeAssetService(server, stalled);
    const std::string packPath = std::string("/assets/*/") + kSamplePack;
    server.RemoveRoute("", packPath);
    server.Route("HEAD", packPath, stalled);
    HttpReply cut;
    cut.closeAtOnce = true;
    server.Route("GET", packPath, cut);

    std::atomic<bool> runOver{false};
    std::thread switcher([&] {
        while (!runOver && countPackGets(server) < kStartupTries)
            std::this_thread::sleep_for(kSwitchPoll);
        server.Route("GET", packPath, stalled);
    });
    // No transfer limit ends the stalled download on its own, however slow the frames.
    const GameRun run = RunGame(
        {"FABLEMOOR_CONFIG_ADDRESS=" + server.Address(), "FABLEMOOR_CA_FILE=" + server.CertificateFile(),
         "FABLEMOOR_DOWNLOAD_STALL_SECONDS=" + std::string(kNeverSeconds),
         "FABLEMOOR_DOWNLOAD_DEADLINE_SECONDS=" + std::string(kNeverSeconds), "FABLEMOOR_LOW_SPEED_BYTES=0"},
        kBackgroundFrames, programtest::kRealTimePace);
    runOver = true;
    switcher.join();
    server.ReleaseStalls();

    EXPECT_EQ(0, run.status) << run.log;
    EXPECT_NE(std::string::npos, run.output.find("Game mode started")) << run.log;
    ASSERT_EQ(kStartupTries + 1, countLines(run.output, kDownloadingLine))
        << "the background download never started: " << run.log;
    EXPECT_FALSE(fs::exists(home_.file("tmp/") + kSamplePack + ".tmp")) << run.log;
}

} // namespace

namespace {

constexpr char kHeldLine[] =
    "Pack manager : the asset service held the loading 6 s without progress: it goes on "
    "offline, the packs wait for the background download\n";
// The start-up check's patience and a margin for the frame that ends it.
constexpr auto kMostHeld = std::chrono::seconds(10);
// A byte of the answer every 300 ms; of the endless body every 5 ms, which the low-speed limit lets
// through.
constexpr int kTrickleMs = 300;
constexpr int kEndlessTrickleMs = 5;

// How the asset service holds its answer to the hash request.
struct HeldHash {
    const char* name;
    HttpReply (*reply)(const std::string& hash);
};

const HeldHash kHeldHashes[] = {
    {"Stalls",
     [](const std::string& hash) {
         HttpReply reply = HttpReply::With(200, hash);
         reply.stallAfter = 0;
         return reply;
     }},
    {"Trickles",
     [](const std::string& hash) {
         HttpReply reply = HttpReply::With(200, hash);
         reply.trickleMs = kTrickleMs;
         return reply;
     }},
    {"SendsAnEndlessChunkedReply",
     [](const std::string& hash) {
         HttpReply reply = HttpReply::With(200, hash);
         reply.chunked = true;
         reply.endless = true;
         reply.trickleMs = kEndlessTrickleMs;
         return reply;
     }},
};

class HeldAssetServiceRunTest : public PackDownloadRunTest, public ::testing::WithParamInterface<HeldHash> {};

// The configuration and the locator answer; the asset service holds its hash answer. The loading waits
// for it a few seconds, says so in one line and goes on offline to play, with no line at error level.
TEST_P(HeldAssetServiceRunTest, LoadingEndsWithinTenSecondsWithOneLineAndGoesOnOffline) {
    testsupport::LoopbackHttpServer server(testsupport::LoopbackHttpServer::Scheme::HTTPS);
    const std::string pack = samplePack();
    routeAssetService(server, HttpReply::With(200, pack));
    const std::string hashPath = std::string("/assets/*/") + kSamplePack + "/hash";
    server.Route("GET", hashPath, GetParam().reply(testsupport::Sha256Hex(pack)));
    const std::string severity = home_.file("severity.log");
    programtest::GameSession session;
    ASSERT_TRUE(StartSession(session,
                             {"FABLEMOOR_CONFIG_ADDRESS=" + server.Address(),
                              "FABLEMOOR_CA_FILE=" + server.CertificateFile(),
                              programtest::kSeveritySetting + severity},
                             programtest::kRealTimePace));
    ASSERT_TRUE(session.Await("Loading DLC (begin)", 120)) << session.output();
    const auto begin = std::chrono::steady_clock::now();
    const bool ended = session.Await("Loading DLC (end)", 120);
    const auto held = std::chrono::steady_clock::now() - begin;
    const bool played = ended && session.Await(programtest::kTutorialStarted, 120);
    EXPECT_EQ(0, session.Quit());
    server.ReleaseStalls();
    const std::string& log = session.output();
    ASSERT_TRUE(ended) << log;
    EXPECT_LT(held, kMostHeld) << log;
    EXPECT_TRUE(played) << log;
    EXPECT_EQ(1u, programtest::occurrences(log, kHeldLine)) << log;
    EXPECT_EQ(std::string::npos, log.find(kDownloadingLine)) << log;
    size_t hashRequests = 0;
    for (const testsupport::HttpRequestRecord& request : server.Requests())
        hashRequests +=
            request.path.size() > 5 && request.path.compare(request.path.size() - 5, 5, "/hash") == 0;
    EXPECT_LE(1u, hashRequests) << "the asset service was asked";
    for (const programtest::RecordedLine& line : programtest::readSeverityFile(severity))
        EXPECT_TRUE(line.severity != "error" && line.severity != "fatal")
            << line.severity << ": " << line.text;
}

INSTANTIATE_TEST_SUITE_P(Hashes, HeldAssetServiceRunTest, ::testing::ValuesIn(kHeldHashes),
                         [](const ::testing::TestParamInfo<HeldHash>& info) { return info.param.name; });

} // namespace
