#include "engine/PackFixture.h"

#include "core/settings/SettingsStore.h"
#include "engine/gameLoader/DlcStartupCheck.h"
#include "engine/gameLoader/DownloadProgressEvent.h"
#include "engine/gameLoader/PackDownloadTask.h"
#include "engine/gameLoader/PackDownloadThread.h"
#include "engine/pack/PackEvent.h"
#include "engine/pack/PackFiles.h"
#include "support/LogCapture.h"
#include "support/WebToolsFixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

namespace {

using packtest::AdvanceClock;
using packtest::PackTest;
using packtest::Sha256Hex;
using testsupport::HttpReply;

class PackStartupTest : public PackTest {
protected:
    PackStartupTest() {
        WritePacks({{"PACK_FIRST", 1, 0}, {"PACK_SECOND", 1, 0}, {"PACK_OLD", 0, 0}, {"PACK_NEW", 0, 0}});
        for (const char* pack : {"PACK_FIRST", "PACK_SECOND", "PACK_OLD", "PACK_NEW"})
            ServePack(pack, std::string("bytes of ") + pack);
        SettingsStore::GetInstance().Set("PACK_OLD", Sha256Hex("an older PACK_OLD"));
    }

    // The paths whose hash was asked for, in order.
    std::vector<std::string> HashRequests() const {
        std::vector<std::string> paths;
        for (const testsupport::HttpRequestRecord& request : server_.Requests())
            if (request.path.size() > 5 && request.path.compare(request.path.size() - 5, 5, "/hash") == 0)
                paths.push_back(request.path);
        return paths;
    }

    // Steps the check until the condition holds, in real time; false after 30 s or when the check
    // ends first.
    static bool StepUntil(DlcStartupCheck& check, const std::function<bool()>& holds) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!holds()) {
            if (check.IsFinished() || std::chrono::steady_clock::now() > giveUp) return false;
            check.OnUpdate();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Steps a check until the condition holds (the clock moved on by `before` once the patience has
    // started), then shows that the patience counts from there: a step a millisecond short of it goes
    // on, the step at it ends the check with its line.
    void ExpectPatienceCountedFrom(const std::function<bool()>& holds, uint64_t before) {
        testsupport::LogCapture log;
        auto check = std::make_unique<DlcStartupCheck>(clientId_, packs_);
        check->OnUpdate(); // the panel
        check->OnUpdate(); // the downloader: the patience starts
        AdvanceClock(before);
        ASSERT_TRUE(StepUntil(*check, holds));
        AdvanceClock(DlcStartupCheck::kPatienceMs - 1);
        check->OnUpdate();
        EXPECT_EQ(DlcStartupCheck::STATE_DOWNLOAD, check->GetState());
        AdvanceClock(1);
        check->OnUpdate();
        check->OnUpdate();
        EXPECT_TRUE(check->IsFinished());
        check.reset(); // as the loading step releases it
        EXPECT_TRUE(log.contains(twf::kStandardOutput,
                                 "Pack manager : the asset service held the loading 6 s without progress: it "
                                 "goes on offline, the packs wait for the background download\n"));
        for (const testsupport::LogCapture::Line& line : log.lines())
            EXPECT_EQ(std::string::npos, line.text.find("abandoned")) << line.text;
    }
};

TEST_F(PackStartupTest, TheStartupPacksComeFirstThenTheInstalledBackgroundPacks) {
    DlcStartupCheck check(clientId_, packs_);
    EXPECT_FALSE(check.OnUpdate());
    ASSERT_TRUE(RunToEnd(check));
    EXPECT_TRUE(check.OnUpdate()) << "over";
    EXPECT_EQ((std::vector<std::string>{AssetPath("PACK_FIRST") + "/hash", AssetPath("PACK_SECOND") + "/hash",
                                        AssetPath("PACK_OLD") + "/hash"}),
              HashRequests())
        << "a background pack not installed waits for the background download";
    EXPECT_FALSE(Delivered<DownloadProgressEvent>(DownloadProgressEvent::GetType(Events())).empty());
}

// The loading screen does not wait for ever on a startup pack whose body stops after 750 KB: the
// pack fails within the transfers' limits, and the next pack is still fetched.
TEST_F(PackStartupTest, AStalledStartupPackFailsAndTheCheckGoesOn) {
    packtest::ShortTransferLimits limits;
    HttpReply stalled = HttpReply::With(200, std::string(2000000, 's'));
    stalled.stallAfter = 750000;
    ServePack("PACK_FIRST", stalled.body);
    server_.Route("GET", AssetPath("PACK_FIRST"), stalled);
    DlcStartupCheck check(clientId_, packs_);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunToEnd(check));
    EXPECT_LT(
        std::chrono::steady_clock::now() - started,
        std::chrono::seconds(PackDownloader::kMaxFailures * packtest::ShortTransferLimits::kDeadlineSeconds));
    EXPECT_FALSE(std::filesystem::exists(GetPackTempPath("PACK_FIRST")));
    EXPECT_FALSE(std::filesystem::exists(GetPackFilePath("PACK_FIRST")));
    EXPECT_TRUE(std::filesystem::exists(GetPackFilePath("PACK_SECOND")));
    server_.ReleaseStalls();
}

// A hash answer that never comes holds the loading for the check's patience and no longer, however
// many tries the downloader would make: the check ends as offline, tells the pack manager nothing and
// leaves the packs to the background download.
TEST_F(PackStartupTest, AStalledHashEndsTheCheckAtItsPatience) {
    HttpReply silent;
    silent.silent = true;
    server_.Route("GET", AssetPath("PACK_FIRST") + "/hash", silent);
    ExpectPatienceCountedFrom([this] { return !HashRequests().empty(); }, 0);
    EXPECT_EQ(std::vector<std::string>{AssetPath("PACK_FIRST") + "/hash"}, HashRequests());
    EXPECT_TRUE(Delivered<PackEvent>(PackEvent::GetType(Events())).empty());
}

// A pack brought up to date is progress: the patience counts from there.
TEST_F(PackStartupTest, APackPassedStartsThePatienceAgain) {
    SettingsStore::GetInstance().Set("PACK_FIRST", Sha256Hex("bytes of PACK_FIRST"));
    HttpReply silent;
    silent.silent = true;
    server_.Route("GET", AssetPath("PACK_SECOND") + "/hash", silent);
    ExpectPatienceCountedFrom([this] { return HashRequests().size() == 2; },
                              DlcStartupCheck::kPatienceMs - 1);
    EXPECT_TRUE(SettingsStore::GetInstance().Has("PACK_FIRST"));
}

// Bytes of a pack arriving are progress; the download that then stalls is given up at the patience,
// and its temporary file goes with it.
TEST_F(PackStartupTest, APacksBytesArrivingStartThePatienceAgain) {
    HttpReply stalled = HttpReply::With(200, std::string(2000, 'b'));
    stalled.stallAfter = 1000;
    ServePack("PACK_FIRST", stalled.body);
    server_.Route("GET", AssetPath("PACK_FIRST"), stalled);
    const int32_t progressType = DownloadProgressEvent::GetType(Events());
    ExpectPatienceCountedFrom(
        [&] {
            const std::vector<DownloadProgressEvent> events = Delivered<DownloadProgressEvent>(progressType);
            return !events.empty() && events.back().percent >= 50;
        },
        DlcStartupCheck::kPatienceMs - 1);
    EXPECT_FALSE(std::filesystem::exists(GetPackTempPath("PACK_FIRST")));
    EXPECT_FALSE(std::filesystem::exists(GetPackFilePath("PACK_FIRST")));
    server_.ReleaseStalls();
}

TEST_F(PackStartupTest, AnUnreachableServiceEndsTheCheckWithoutProgress) {
    TakeServiceDown();
    DlcStartupCheck check(clientId_, packs_);
    ASSERT_TRUE(RunToEnd(check));
    EXPECT_TRUE(HashRequests().empty());
    EXPECT_TRUE(Delivered<DownloadProgressEvent>(DownloadProgressEvent::GetType(Events())).empty());
}

TEST_F(PackStartupTest, AOnePackTaskFetchesOnlyThatPack) {
    PackDownloadTask task(clientId_, packs_);
    task.RequestPack("PACK_NEW");
    ASSERT_TRUE(RunToEnd(task));
    EXPECT_EQ(std::vector<std::string>{AssetPath("PACK_NEW") + "/hash"}, HashRequests());
    EXPECT_EQ("", task.GetCurrentPackName()) << "the downloader is released at the end";
}

TEST_F(PackStartupTest, ATaskFetchesEveryPackStartupFirst) {
    PackDownloadTask task(clientId_, packs_);
    ASSERT_TRUE(RunToEnd(task));
    EXPECT_EQ((std::vector<std::string>{AssetPath("PACK_FIRST") + "/hash", AssetPath("PACK_SECOND") + "/hash",
                                        AssetPath("PACK_OLD") + "/hash", AssetPath("PACK_NEW") + "/hash"}),
              HashRequests());
    std::ifstream installed(GetPackFilePath("PACK_NEW"));
    EXPECT_TRUE(installed.good());
    task.Reset();
    EXPECT_FALSE(task.IsFinished());
    EXPECT_EQ(PackDownloadTask::STATE_START, task.GetState());
}

// The main thread's calls while the thread steps (run under the thread sanitizer too).
TEST_F(PackStartupTest, TheMainThreadsCallsAreSafeWhileTheThreadSteps) {
    HttpReply slow = HttpReply::With(200, std::string(20000, 'z'));
    slow.stallAfter = 100;
    server_.Route("GET", AssetPath("PACK_FIRST"), slow);
    server_.Route("GET", AssetPath("PACK_FIRST") + "/hash", HttpReply::With(200, Sha256Hex(slow.body)));
    PackDownloadThread thread(clientId_, packs_);
    packs_.SetDownloadThread(&thread);
    thread.Restart();
    constexpr int kRoundsWhileStalled = 500;
    int32_t language = 6;
    bool sawPack = false;
    const auto callRound = [&] {
        sawPack = sawPack || thread.GetCurrentPackName() == "PACK_FIRST";
        thread.SetWatchProgress(language % 2 == 0);
        packs_.RequestLanguagePack(language);
        packs_.CancelLanguagePack();
        packs_.GetPackState("PACK_FIRST");
        language = language == 9 ? 6 : language + 1;
    };
    // The calls go on while the thread starts and downloads the pack, then while its download waits.
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        callRound();
        return sawPack && server_.WaitForStall(0);
    }));
    for (int round = 0; round < kRoundsWhileStalled; ++round)
        callRound();
    EXPECT_TRUE(sawPack);
    thread.Stop();
    thread.Restart(); // after the stopped run has ended
    thread.Stop();
    server_.ReleaseStalls();
    thread.join();
    EXPECT_FALSE(thread.IsRunning());
    packs_.SetDownloadThread(nullptr);
}

TEST(PackStartupSwitchTest, WithNoDlcTheCheckIsOverInOneStep) {
    testsupport::AppEnvironment environment;
    std::ofstream(environment.bundlePath() + "/data/NODLC") << "";
    testsupport::TestApp app;
    PackManager packs;
    DlcStartupCheck check("client", packs);
    EXPECT_FALSE(check.OnUpdate());
    EXPECT_TRUE(check.IsFinished());
    EXPECT_TRUE(check.OnUpdate());
}

} // namespace
