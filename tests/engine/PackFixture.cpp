#include "PackFixture.h"

#include "core/constants/ConstantsTable.h"
#include "core/settings/SettingsStore.h"
#include "core/version/VersionStrings.h"
#include "engine/gameLoader/DownloadClock.h"
#include "engine/gameLoader/DownloadPrompts.h"
#include "twf/event/CoreEvent.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace packtest {
namespace {

std::atomic<uint64_t> fakeNow{1000000};

uint64_t fakeClock() {
    return fakeNow;
}

constexpr int32_t kReceiverPriority = 100;

} // namespace

ShortTransferLimits::ShortTransferLimits() {
    setenv("FABLEMOOR_DOWNLOAD_CONNECT_SECONDS", std::to_string(kConnectSeconds).c_str(), 1);
    setenv("FABLEMOOR_DOWNLOAD_STALL_SECONDS", std::to_string(kStallSeconds).c_str(), 1);
    setenv("FABLEMOOR_DOWNLOAD_DEADLINE_SECONDS", std::to_string(kDeadlineSeconds).c_str(), 1);
}

ShortTransferLimits::~ShortTransferLimits() {
    unsetenv("FABLEMOOR_DOWNLOAD_CONNECT_SECONDS");
    unsetenv("FABLEMOOR_DOWNLOAD_STALL_SECONDS");
    unsetenv("FABLEMOOR_DOWNLOAD_DEADLINE_SECONDS");
}

void AdvanceClock(uint64_t ms) {
    fakeNow += ms;
}

PackTest::PackTest() : app_(new testsupport::TestApp()) {
    ConstantsTable::GetInstance().Load();
    SettingsStore::GetInstance().Reset();
    SetDownloadClock(&fakeClock);
    clientId_ = BuildClientId();
    setenv("FABLEMOOR_CONFIG_ADDRESS", server_.Address().c_str(), 1);
    server_.Route("GET", "/config/" + clientId_,
                  testsupport::HttpReply::With(200, "{\"vessary\":\"http://" + server_.Address() + "\"}"));
    server_.Route("GET", "/locate/asset", testsupport::HttpReply::With(200, server_.Address()));
    receiver_.recordSize = twf::CoreEvent::kMaxSize;
    Events().addEventReceiver(&receiver_, kReceiverPriority, {});
    DownloadPrompts::GetInstance().Attach(Events());
    DownloadPrompts::GetInstance().Apply(nullptr); // nothing left over from an earlier test
}

PackTest::~PackTest() {
    DownloadPrompts::GetInstance().Detach();
    Events().removeEventReceiver(&receiver_);
    unsetenv("FABLEMOOR_CONFIG_ADDRESS");
    SetDownloadClock(nullptr);
    SettingsStore::GetInstance().Reset();
    ConstantsTable::GetInstance().Clear();
    delete app_;
}

void PackTest::WritePacks(const std::vector<sampledata::PackRecord>& records) {
    std::string error;
    ASSERT_TRUE(sampledata::WriteDataBinFile(environment_.bundlePath() + "/data.bin", records, error))
        << error;
    ASSERT_TRUE(packs_.LoadFromDataBin());
}

std::string PackTest::AssetPath(const std::string& name) const {
    return "/assets/" + clientId_ + "/" + name;
}

void PackTest::ServePack(const std::string& name, const std::string& body, const std::string& hash) {
    server_.Route("GET", AssetPath(name) + "/hash",
                  testsupport::HttpReply::With(200, hash.empty() ? Sha256Hex(body) : hash));
    server_.Route("", AssetPath(name), testsupport::HttpReply::With(200, body));
}

void PackTest::TakeServiceDown() {
    server_.Route("GET", "/config/" + clientId_, testsupport::HttpReply::With(503, ""));
}

bool PackTest::RunToEnd(FSM& machine) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!machine.IsFinished()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        machine.OnUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace packtest
