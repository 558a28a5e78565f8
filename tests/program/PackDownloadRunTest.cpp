// Runs the game program over a copy of the bundle, whose data.bin lists one startup pack: offline
// (no service address set) the start-up check ends at once; pointed at a loopback asset service it
// downloads the pack before play. A downloaded pack is installed into the caches folder before play,
// and deleted; the next run neither fetches nor installs it again.
#include "GameRunFixture.h"

#include "support/LoopbackHttpServer.h"
#include "support/PackFileWriter.h"
#include "support/Sha256Hex.h"

#include <string>

namespace {

using programtest::GameRun;
namespace fs = std::filesystem;
using programtest::readFile;
using testsupport::HttpReply;

// Enough frames for the loading sequence to pass the packs and finish.
constexpr char kFrames[] = "400";
constexpr char kSamplePack[] = "PACK_SAMPLE";
// Three tries of a pack that stalls for a second each, then the rest of the loading.
constexpr char kStalledFrames[] = "900";
constexpr char kEntryName[] = "data/sample/readme.txt";
constexpr char kEntryContent[] = "unpacked from the sample pack";
constexpr char kInstalledLine[] = "Pack PACK_SAMPLE installed: 1 entries";

std::string samplePack() {
    testsupport::PackFileWriter writer;
    writer.add(kEntryName, kEntryContent);
    return writer.finish();
}

// The configuration, locator and asset service on one server, serving the pack's digest and the reply.
void routeAssetService(testsupport::LoopbackHttpServer& server, const HttpReply& pack) {
    server.Route("GET", "/config/*",
                 HttpReply::With(200, "{\"vessary\":\"http://" + server.Address() + "\"}"));
    server.Route("GET", "/locate/asset", HttpReply::With(200, server.Address()));
    server.Route("GET", std::string("/assets/*/") + kSamplePack + "/hash",
                 HttpReply::With(200, testsupport::Sha256Hex(pack.body)));
    server.Route("", std::string("/assets/*/") + kSamplePack, pack);
}

class PackDownloadRunTest : public programtest::GameRunTest {};

TEST_F(PackDownloadRunTest, OfflineTheStartupCheckEndsWithoutADownload) {
    const GameRun run = RunGame({"FABLEMOOR_CONFIG_ADDRESS="}, kFrames);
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
    const GameRun run = RunGame(settings, kFrames);
    const std::string& log = run.output; // the start-up lines and the pack lines in the order written
    EXPECT_EQ(0, run.status) << run.log;
    const size_t begin = log.find("Loading DLC (begin)");
    const size_t downloading = log.find("Pack manager : downloading ");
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

    const GameRun again = RunGame(settings, kFrames);
    EXPECT_EQ(0, again.status) << again.log;
    EXPECT_EQ(std::string::npos, again.output.find("Pack manager : downloading "))
        << "its digest is recorded";
    EXPECT_EQ(std::string::npos, again.output.find(kInstalledLine)) << again.output;
    EXPECT_NE(std::string::npos, again.output.find("InstallPacks (end)")) << again.output;
}

TEST_F(PackDownloadRunTest, OfflineAPackDownloadedEarlierIsInstalled) {
    fs::create_directories(home_.file("Library/Caches"));
    std::ofstream(home_.file("Library/Caches/") + kSamplePack + ".pack", std::ios::binary) << samplePack();
    const GameRun run = RunGame({"FABLEMOOR_CONFIG_ADDRESS="}, kFrames);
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
        kStalledFrames);
    server.ReleaseStalls();
    const std::string& log = run.output;
    EXPECT_EQ(0, run.status) << run.log;
    const size_t downloading = log.find("Pack manager : downloading ");
    const size_t end = log.find("Loading DLC (end)");
    ASSERT_NE(std::string::npos, downloading) << log;
    ASSERT_NE(std::string::npos, end) << log;
    EXPECT_LT(downloading, end);
    EXPECT_EQ(std::string::npos, log.find("Pack manager : installed ")) << log;
    EXPECT_NE(std::string::npos, log.find("Game mode started")) << log;
    EXPECT_FALSE(fs::exists(home_.file("tmp/") + kSamplePack + ".tmp")) << log;
}

} // namespace
