/*
 * Checks pack downloading from the first request to the installed file, with a scripted HTTP
 * server standing in for the asset service. A test sets up the replies with ServePack and Route,
 * then steps either one FSM_DownloadFile from Machine() or a whole PackDownloader until it ends.
 * What happened is read back from the server's request counts, the PackEvents that receiver_
 * recorded, the captured log and the files at the final and temporary paths. Routes must be set
 * before stepping begins, and a Route call that spoils one reply must come after the ServePack
 * call it overrides.
 */
#include "engine/PackFixture.h"

#include "core/settings/SettingsStore.h"
#include "engine/gameLoader/DownloadProgressEvent.h"
#include "engine/gameLoader/FSM_DownloadFile.h"
#include "engine/gameLoader/PackDownloader.h"
#include "engine/pack/PackEvent.h"
#include "engine/pack/PackFiles.h"
#include "support/GzipBomb.h"
#include "support/LogCapture.h"
#include "support/ScopedSetting.h"
#include "support/SilentHost.h"
#include "twwebtools/UrlConnection.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using packtest::PackTest;
using packtest::Sha256Hex;
using testsupport::HttpReply;

// Binary mode keeps the bytes unaltered for comparison with the served body. A file that cannot be
// opened reads as an empty string, so a missing pack shows up as a mismatch and not as an
// exception.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The parameter is unsigned char because std::tolower is undefined for the negative values a plain
// char can hold.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

class PackDownloadTest : public PackTest {
protected:
    PackDownloadTest() { WritePacks({{"PACK_A", 1, 0}, {"PACK_B", 1, 0}, {"PACK_C", 0, 0}}); }

    // The machine does nothing until OnUpdate is called. It is handed over as a unique_ptr so that
    // a test can also destroy it in the middle of a download.
    std::unique_ptr<FSM_DownloadFile> Machine(const std::string& pack) {
        auto machine = std::make_unique<FSM_DownloadFile>(clientId_);
        machine->SetPack(pack, pack);
        machine->SetReachabilityTimeout(kProbeMs);
        return machine;
    }

    // The count runs over the whole test and is not reset between the cases of a loop; a test that
    // needs one case's share takes the difference.
    size_t Requests(const std::string& method, const std::string& path) const {
        return server_.CountRequests(method, path);
    }

    // The warning that says why the pack was not downloaded.
    static ::testing::AssertionResult SaysWhy(const testsupport::LogCapture& log, const std::string& pack,
                                              const std::string& why) {
        // The whole line is compared, with its prefix and line break, so a reason that is merely
        // part of a longer message does not pass.
        const std::string line = "Pack manager : " + pack + " not downloaded: " + why + "\n";
        for (const testsupport::LogCapture::Line& logged : log.lines())
            if (logged.text == line && logged.severity == twf::LogSeverity::Warning)
                return ::testing::AssertionSuccess();
        // On failure everything that was logged goes into the message, whatever its severity, so a
        // wrong severity can be told from a missing line.
        std::string all;
        for (const testsupport::LogCapture::Line& logged : log.lines())
            all += logged.text;
        return ::testing::AssertionFailure() << "no warning \"" << line << "\" in:\n" << all;
    }

    // Runs a downloader of PACK_A to its end, giving up at its first failure when `once`; the time
    // it took.
    std::chrono::steady_clock::duration Download(bool once) {
        // The downloader is local, so it is gone by the time a caller looks for leftover files,
        // while its events stay in receiver_ for the caller to read and clear.
        PackDownloader downloader(clientId_, packs_);
        downloader.SetWatchProgress(once);
        downloader.SetReachabilityTimeout(kProbeMs);
        downloader.AddPack("PACK_A");
        const auto started = std::chrono::steady_clock::now();
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a function that returns a duration.
        EXPECT_TRUE(RunToEnd(downloader));
        return std::chrono::steady_clock::now() - started;
    }

    static constexpr int32_t kProbeMs = 5000;
};

TEST_F(PackDownloadTest, ARecordedHashEqualToTheServersEndsWithoutSizeOrDownload) {
    const std::string body = "the pack's bytes";
    ServePack("PACK_A", body);
    // The recorded hash alone has to settle the matter: the test writes no pack file, and still
    // neither the size nor the pack may be asked for.
    SettingsStore::GetInstance().Set("PACK_A", Sha256Hex(body));
    auto machine = Machine("PACK_A");
    ASSERT_TRUE(RunToEnd(*machine));
    EXPECT_EQ(FSM_DownloadFile::STATE_DONE, machine->GetState());
    EXPECT_EQ(1u, Requests("GET", AssetPath("PACK_A") + "/hash"));
    EXPECT_EQ(0u, Requests("HEAD", AssetPath("PACK_A")));
    EXPECT_EQ(0u, Requests("GET", AssetPath("PACK_A")));
}

TEST_F(PackDownloadTest, ADownloadedPackWhoseHashMatchesInAnotherCaseIsNotFetchedAgain) {
    const std::string body = "already here";
    // The third argument replaces the hash the server answers with. Nothing is recorded in the
    // settings here, so the match has to come from the file written below.
    ServePack("PACK_A", body, lowerCase(Sha256Hex(body)));
    // An ofstream does not create missing directories; without this the write below would fail
    // silently and the pack would be fetched.
    std::filesystem::create_directories(std::filesystem::path(GetPackFilePath("PACK_A")).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the machine can read the file.
    std::ofstream(GetPackFilePath("PACK_A"), std::ios::binary) << body;
    auto machine = Machine("PACK_A");
    ASSERT_TRUE(RunToEnd(*machine));
    EXPECT_EQ(FSM_DownloadFile::STATE_DONE, machine->GetState());
    EXPECT_EQ(0u, Requests("GET", AssetPath("PACK_A")));
}

TEST_F(PackDownloadTest, AChangedPackIsDownloadedCheckedAndMovedIntoPlace) {
    const std::string body(70000, 'p');
    ServePack("PACK_A", body);
    // A recorded hash that differs from the server's marks the pack as changed and leads on to the
    // size request and the download.
    SettingsStore::GetInstance().Set("PACK_A", Sha256Hex("an older pack"));
    auto machine = Machine("PACK_A");
    testing::internal::CaptureStdout();
    // The result is kept and asserted only after the capture has ended; an ASSERT that returned in
    // between would leave stdout captured for the tests that follow.
    const bool ended = RunToEnd(*machine);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended);
    EXPECT_EQ(FSM_DownloadFile::STATE_DONE, machine->GetState());
    EXPECT_EQ(1u, Requests("HEAD", AssetPath("PACK_A")));
    EXPECT_EQ(1u, Requests("GET", AssetPath("PACK_A")));
    EXPECT_EQ(body, readFile(GetPackFilePath("PACK_A")));
    EXPECT_FALSE(std::filesystem::exists(GetPackTempPath("PACK_A"))) << "moved, not copied";
    EXPECT_NE(std::string::npos,
              printed.find("Pack manager : downloading " + GetPackTempPath("PACK_A") + "\n"));
    EXPECT_NE(std::string::npos,
              printed.find("Pack manager : installed " + GetPackFilePath("PACK_A") + "\n"));
    // This needs the two checks above it: a missing "installed" would give npos, the largest
    // value, and pass here.
    EXPECT_LT(printed.find("downloading"), printed.find("installed"));
}

TEST_F(PackDownloadTest, BodiesThatAreNotThePackFail) {
    struct Case {
        const char* what;
        HttpReply reply;
    };
    HttpReply cut = HttpReply::With(200, std::string(1000, 'c'));
    cut.declaredLength = 5000; // the connection closes before the rest
    HttpReply empty = HttpReply::With(200, "");
    const Case cases[] = {
        {"wrong body", HttpReply::With(200, "not the pack")},
        {"cut body", cut},
        {"empty body", empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Order matters: ServePack sets up the hash and size of the real pack, then the route
        // below replaces just the body, so the mismatch is found in what was downloaded.
        ServePack("PACK_A", "the real pack");
        server_.Route("GET", AssetPath("PACK_A"), c.reply);
        Download(true); // one failure is enough
        const auto events = Delivered<PackEvent>(PackEvent::GetType(Events()));
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(uint32_t(PackEvent::DOWNLOAD_FAILED), events.back().kind);
        EXPECT_FALSE(std::filesystem::exists(GetPackFilePath("PACK_A")));
        EXPECT_FALSE(std::filesystem::exists(GetPackTempPath("PACK_A")))
            << "a failed download leaves nothing";
        // Each case must see its own events only; an old DOWNLOAD_FAILED would otherwise satisfy
        // the check of the next case.
        receiver_.records.clear();
    }
}

// As at start-up (no watching, three tries): a body that stops after 750 KB and an asset host that
// never answers the TLS handshake fail the pack within the transfers' limits, and leave no file.
TEST_F(PackDownloadTest, AStalledBodyOrASilentHostFailsThePackInTime) {
    packtest::ShortTransferLimits limits;
    testsupport::SilentHost silent;
    HttpReply stalled = HttpReply::With(200, std::string(2000000, 's'));
    stalled.stallAfter = 750000;
    struct Case {
        const char* what;
        const char* route;
        HttpReply reply;
    };
    const Case cases[] = {
        {"body stalls", "", stalled},
        {"silent host", "/locate/asset", HttpReply::With(200, silent.Address())},
    };
    // Each of the kMaxFailures tries may use up its full deadline, so the bound is their product.
    // Download(false) below makes all the tries instead of stopping at the first failure.
    constexpr auto kBound =
        std::chrono::seconds(PackDownloader::kMaxFailures * packtest::ShortTransferLimits::kDeadlineSeconds);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServePack("PACK_A", stalled.body);
        // A case that names a route spoils that answer, here the one that tells where the asset
        // host is; the other case spoils the pack's own body.
        server_.Route("GET", *c.route ? c.route : AssetPath("PACK_A"), c.reply);
        EXPECT_LT(Download(false), kBound);
        const auto events = Delivered<PackEvent>(PackEvent::GetType(Events()));
        // Exactly one event for all the tries together: the failures in between are retried
        // without being reported.
        ASSERT_EQ(1u, events.size());
        EXPECT_EQ(uint32_t(PackEvent::DOWNLOAD_FAILED), events[0].kind);
        EXPECT_FALSE(std::filesystem::exists(GetPackTempPath("PACK_A")));
        EXPECT_FALSE(std::filesystem::exists(GetPackFilePath("PACK_A")));
        // The silent host case sent the asset lookup elsewhere; it is pointed back at the test
        // server so that a case added after it finds the pack again.
        server_.Route("GET", "/locate/asset", HttpReply::With(200, server_.Address()));
        receiver_.records.clear();
    }
    server_.ReleaseStalls();
}

// A download the game's end cuts says so.
TEST_F(PackDownloadTest, ADownloadCutByTheEndOfTheGameSaysItWasAbandoned) {
    HttpReply stalled = HttpReply::With(200, std::string(2000000, 's'));
    stalled.stallAfter = 1000;
    ServePack("PACK_A", stalled.body);
    server_.Route("GET", AssetPath("PACK_A"), stalled);
    // The capture has to exist before the machine and outlive it, because the warning is written
    // while the machine is being destroyed.
    testsupport::LogCapture log;
    {
        // The inner scope stands for the end of the game. The reply stops after 1,000 of its
        // 2,000,000 bytes, so the machine is still in STATE_DOWNLOADING when it is destroyed at
        // the closing brace.
        auto machine = Machine("PACK_A");
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            machine->OnUpdate();
            return machine->GetState() == FSM_DownloadFile::STATE_DOWNLOADING;
        }));
    }
    EXPECT_TRUE(SaysWhy(log, "PACK_A", "abandoned when the game ended"));
    server_.ReleaseStalls();
}

// Pack data from servers that do not play fair fails the pack at once or by the transfer limits,
// after one request, and leaves no file: a body longer than the size the server gave ends there.
TEST_F(PackDownloadTest, HostilePackServersFailThePackInTimeAfterOneRequest) {
    packtest::ShortTransferLimits limits;
    testsupport::ScopedSetting lowSpeedBytes("FABLEMOOR_LOW_SPEED_BYTES", "256");
    testsupport::ScopedSetting lowSpeedSeconds("FABLEMOOR_LOW_SPEED_SECONDS", "1");
    const std::string pack(100000, 'p');
    // Starts from an honest reply that carries the pack and lets the case change it, so each case
    // differs from a good server only in what its edit sets.
    auto hostile = [&](const std::function<void(HttpReply&)>& edit) {
        HttpReply reply = HttpReply::With(200, pack);
        edit(reply);
        return reply;
    };
    struct Case {
        const char* peer;
        HttpReply reply;
        // The number of GETs of the pack expected for this case alone.
        size_t requests;
    };
    const Case cases[] = {
        {"trickling", hostile([](HttpReply& r) { r.trickleMs = 100; }), 1},
        {"resetting", hostile([](HttpReply& r) { r.resetAtOnce = true; }), 1},
        {"cut inside the header", hostile([](HttpReply& r) { r.cutAfter = 20; }), 1},
        {"endless body", hostile([](HttpReply& r) {
             // This head gives no Content-Length, so the reply itself never says where the body
             // ends. The 100,000 bytes learned from the HEAD request are the measure for cutting
             // it off.
             r.rawHead = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
             r.endless = true;
         }),
         1},
        {"huge gzip", hostile([](HttpReply& r) {
             // 64 MiB of zeros, 67,108,864 bytes once unpacked against the 100,000 of the pack.
             // The compressed form is far smaller, so the length on the wire does not show how
             // much will come out.
             r.body = testsupport::GzipOfZeros(size_t(64) << 20);
             r.headers = {{"Content-Encoding", "gzip"}};
         }),
         1},
        {"redirect loop", hostile([&](HttpReply& r) {
             // The location is the path just asked for, so each redirect that is followed is one
             // more GET of it: the first request plus kDefaultRedirects more.
             r.status = 302;
             r.headers = {{"Location", AssetPath("PACK_A")}};
         }),
         twwt::UrlConnection::CreationSettings::kDefaultRedirects + 1},
    };
    // One try only, since Download(true) stops at the first failure: a single deadline with four
    // seconds to spare.
    constexpr auto kBound = std::chrono::seconds(packtest::ShortTransferLimits::kDeadlineSeconds + 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peer);
        ServePack("PACK_A", pack);
        // The size request gets an honest answer in each case, so the machine gets as far as the
        // download and the hostile reply is met there.
        server_.Route("HEAD", AssetPath("PACK_A"), HttpReply::With(200, pack));
        server_.Route("GET", AssetPath("PACK_A"), c.reply);
        // Requests adds up over the cases, so the count before this one is taken off below.
        const size_t before = Requests("GET", AssetPath("PACK_A"));
        EXPECT_LT(Download(true), kBound); // one failure is enough
        const auto events = Delivered<PackEvent>(PackEvent::GetType(Events()));
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(uint32_t(PackEvent::DOWNLOAD_FAILED), events.back().kind);
        EXPECT_EQ(c.requests, Requests("GET", AssetPath("PACK_A")) - before);
        EXPECT_FALSE(std::filesystem::exists(GetPackTempPath("PACK_A")));
        EXPECT_FALSE(std::filesystem::exists(GetPackFilePath("PACK_A")));
        server_.RemoveRoute("HEAD", AssetPath("PACK_A"));
        receiver_.records.clear();
    }
}

TEST_F(PackDownloadTest, AHashOfAMegabyteIsJustAWrongHash) {
    // The hash answer is 1,048,576 characters long. A lone machine is used, without a downloader
    // to try again, so its first failure is the end.
    ServePack("PACK_A", "the pack", std::string(1 << 20, 'f'));
    testsupport::LogCapture log;
    auto machine = Machine("PACK_A");
    ASSERT_TRUE(RunToEnd(*machine));
    EXPECT_EQ(FSM_DownloadFile::STATE_FAILED, machine->GetState());
    // An answer that long is past what the hash request takes: the pack goes no further.
    EXPECT_TRUE(SaysWhy(log, "PACK_A", "the asset service did not give the pack's hash"));
    EXPECT_FALSE(std::filesystem::exists(GetPackFilePath("PACK_A")));
}

TEST_F(PackDownloadTest, AFailedSizeRequestStartsTheMachineAgainABoundedNumberOfTimes) {
    ServePack("PACK_A", "the pack");
    server_.Route("HEAD", AssetPath("PACK_A"), HttpReply::With(500, ""));
    auto machine = Machine("PACK_A");
    // Brings the machine to the size request first, so that the wait below sees how it leaves that
    // state.
    while (machine->GetState() != FSM_DownloadFile::STATE_SIZE)
        machine->OnUpdate();
    int32_t state = machine->GetState();
    // The state is stored inside the condition, so the variable holds the very state that ended
    // the wait; another step could already have left STATE_START.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        machine->OnUpdate();
        return (state = machine->GetState()) != FSM_DownloadFile::STATE_SIZE;
    }));
    EXPECT_EQ(FSM_DownloadFile::STATE_START, state) << "the whole machine starts again";
    testsupport::LogCapture log;
    ASSERT_TRUE(RunToEnd(*machine));
    EXPECT_TRUE(SaysWhy(log, "PACK_A", "the asset service did not give the pack's size"));
    EXPECT_EQ(FSM_DownloadFile::STATE_FAILED, machine->GetState());
    // One HEAD for the first pass and one for each restart. The pass watched step by step above is
    // part of this count.
    EXPECT_EQ(size_t(FSM_DownloadFile::kMaxSizeRestarts + 1), Requests("HEAD", AssetPath("PACK_A")));
    EXPECT_EQ(0u, Requests("GET", AssetPath("PACK_A")));
}

TEST_F(PackDownloadTest, AnUnreachableServiceFailsThePackWithoutAnyRequestForIt) {
    // The pack could be served, so the failure comes from the service being down and not from a
    // missing pack.
    ServePack("PACK_A", "the pack");
    TakeServiceDown();
    testsupport::LogCapture log;
    PackDownloader downloader(clientId_, packs_);
    downloader.SetReachabilityTimeout(kProbeMs);
    downloader.AddPack("PACK_A");
    ASSERT_TRUE(RunToEnd(downloader));
    EXPECT_TRUE(SaysWhy(log, "PACK_A", "the asset service cannot be reached"));
    EXPECT_EQ(0u, Requests("GET", AssetPath("PACK_A") + "/hash"));
    // With three attempts that makes 4 * 3 = 12 probes. The hash is never asked for, because an
    // attempt ends when its probes fail.
    EXPECT_EQ(size_t(4 * PackDownloader::kMaxFailures), Requests("GET", "/config/" + clientId_))
        << "four probes for each of the three attempts";
    const auto events = Delivered<PackEvent>(PackEvent::GetType(Events()));
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(uint32_t(PackEvent::DOWNLOAD_FAILED), events[0].kind) << "never fetched is not downloaded";
}

TEST_F(PackDownloadTest, ThreeFailuresInARowSkipAPackAndTheQueueGoesOn) {
    ServePack("PACK_A", "pack a");
    // Only the hash of PACK_A is broken. Each attempt ends there with one request, so counting the
    // hash requests counts the attempts.
    server_.Route("GET", AssetPath("PACK_A") + "/hash", HttpReply::With(500, ""));
    ServePack("PACK_B", "pack b");
    PackDownloader downloader(clientId_, packs_);
    downloader.SetReachabilityTimeout(kProbeMs);
    downloader.AddPack("PACK_A");
    downloader.AddPack("PACK_B");
    ASSERT_TRUE(RunToEnd(downloader));
    EXPECT_EQ(size_t(PackDownloader::kMaxFailures), Requests("GET", AssetPath("PACK_A") + "/hash"));
    const auto events = Delivered<PackEvent>(PackEvent::GetType(Events()));
    // One event for each pack, in the order of the queue: the retries of PACK_A are not reported
    // one by one, and its failure does not hold back PACK_B.
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(uint32_t(PackEvent::DOWNLOAD_FAILED), events[0].kind);
    EXPECT_EQ("PACK_A", events[0].GetPackName());
    EXPECT_EQ(uint32_t(PackEvent::DOWNLOADED), events[1].kind);
    EXPECT_EQ("PACK_B", events[1].GetPackName());
}

TEST_F(PackDownloadTest, ProgressCountsThePacksAndStartsWithTheDownloads) {
    for (const char* pack : {"PACK_A", "PACK_B", "PACK_C"})
        ServePack(pack, std::string("bytes of ") + pack);
    PackDownloader downloader(clientId_, packs_);
    downloader.SetReachabilityTimeout(kProbeMs);
    for (const char* pack : {"PACK_A", "PACK_B", "PACK_C"})
        downloader.AddPack(pack);
    size_t stepsBeforeTheSize = 0;
    // Stepped by hand and not with RunToEnd, because the absence of progress events has to be
    // checked after each single step.
    while (!downloader.IsFinished()) {
        downloader.OnUpdate();
        // While the first pack's size has not been asked, no progress may have been posted.
        if (Requests("HEAD", AssetPath("PACK_A")) == 0) {
            ASSERT_TRUE(Delivered<DownloadProgressEvent>(DownloadProgressEvent::GetType(Events())).empty());
            ++stepsBeforeTheSize;
        }
    }
    // Guards the check in the loop: had the size been asked for almost at once, that check would
    // have had next to nothing to look at.
    EXPECT_GT(stepsBeforeTheSize, 5u);
    const auto progress = Delivered<DownloadProgressEvent>(DownloadProgressEvent::GetType(Events()));
    ASSERT_FALSE(progress.empty());
    std::vector<uint32_t> packsSeen;
    for (const DownloadProgressEvent& event : progress) {
        EXPECT_EQ(3u, event.packCount);
        // Runs of the same number are folded into one, so 1, 1, 2, 3, 3 becomes 1, 2, 3. A step
        // back to an earlier pack would stay visible, as in 1, 2, 1, and fail the comparison.
        if (packsSeen.empty() || packsSeen.back() != event.currentPack)
            packsSeen.push_back(event.currentPack);
    }
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), packsSeen);
}

TEST_F(PackDownloadTest, SixtyOfAHundredMegabytesIsSixtyPercent) {
    // The sizes are chosen large on purpose for the arithmetic: 60,000,000 * 100 is 6,000,000,000,
    // which does not fit in 32 bits. Wrapped to 1,705,032,704 and divided by 100,000,000 it would
    // give 17 percent, not 60.
    const size_t megabyte = 1000000;
    HttpReply size;
    size.declaredLength = int64_t(100 * megabyte);
    HttpReply data = HttpReply::With(200, std::string(60 * megabyte, 'm'));
    data.declaredLength = int64_t(100 * megabyte);
    // The body holds 60 MB and the stall comes right after them, so the connection stays open with
    // 40 MB still owed and the percentage rests at 60.
    data.stallAfter = 60 * megabyte;
    server_.Route("GET", AssetPath("PACK_A") + "/hash", HttpReply::With(200, Sha256Hex("other")));
    server_.Route("HEAD", AssetPath("PACK_A"), size);
    server_.Route("GET", AssetPath("PACK_A"), data);
    auto machine = Machine("PACK_A");
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            machine->OnUpdate();
            return machine->GetProgressPercent() == 60;
        },
        60))
        << machine->GetProgressPercent();
    EXPECT_EQ(FSM_DownloadFile::STATE_DOWNLOADING, machine->GetState());
}

} // namespace
