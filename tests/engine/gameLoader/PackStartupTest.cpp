#include "engine/PackFixture.h"

#include "core/settings/SettingsStore.h"
#include "engine/gameLoader/DlcStartupCheck.h"
#include "engine/gameLoader/DownloadProgressEvent.h"
#include "engine/gameLoader/PackDownloadTask.h"
#include "engine/gameLoader/PackDownloadThread.h"
#include "engine/pack/PackFiles.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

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
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    int32_t language = 6;
    bool sawPack = false;
    while (std::chrono::steady_clock::now() < until) {
        sawPack = sawPack || thread.GetCurrentPackName() == "PACK_FIRST";
        thread.SetWatchProgress(language % 2 == 0);
        packs_.RequestLanguagePack(language);
        packs_.CancelLanguagePack();
        packs_.GetPackState("PACK_FIRST");
        language = language == 9 ? 6 : language + 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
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
