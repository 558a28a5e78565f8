// The platform client's storage on a loopback platform: a synchronous GetData, whose two update passes
// (100 ms apart) put its floor near 300 ms, against one bare web-tools request of the same blob; and
// a 1 MB PutData against a memcpy of its bytes.
#include "online/nexa/Nexa.h"
#include "online/nexa/ThessilClient.h"

#include "common/FloorRatio.h"
#include "support/LoopbackPlatform.h"
#include "support/LoopbackStorage.h"
#include "support/WebToolsFixture.h"
#include "twwebtools/Thread.h"
#include "twwebtools/TwWebTools.h"
#include "twwebtools/UrlConnection.h"
#include "twwebtools/UrlRequest.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int32_t kDevice = nexa::ACCOUNT_DEVICE;
constexpr size_t kLargeBlob = 1024 * 1024;
constexpr uint32_t kPollMs = 1;

struct Platform {
    Platform() {
        nexa::Nexa::GetInstance()->Initialize("bench", false, nullptr, nullptr);
        storage.Put(testsupport::LoopbackPlatform::kDeviceToken, "k", "QUJD");
    }
    ~Platform() { nexa::Nexa::DestroyInstance(); }

    testsupport::TrustedLoopbackServer trusted;
    testsupport::LoopbackStorage storage{trusted.server()};
    testsupport::LoopbackPlatform platform{trusted.server()};
};

bool bareRequest(const std::string& url) {
    twwt::TwWebTools* tools = twwt::TwWebTools::GetInstance();
    twwt::UrlConnection* connection = tools->CreateDefaultUrlConnection();
    twwt::UrlRequest* request = tools->CreateDefaultUrlRequest();
    request->SetUrl(url.c_str());
    request->SetData(std::string("access_token=") + testsupport::LoopbackPlatform::kDeviceToken);
    connection->AttachRequest(request);
    connection->StartRequest();
    while (connection->GetState() == twwt::UrlConnection::STATE_READY ||
           connection->GetState() == twwt::UrlConnection::STATE_RUNNING)
        twwt::Thread::Sleep(kPollMs);
    const bool answered = connection->GetState() == twwt::UrlConnection::STATE_IDLE;
    tools->ReleaseUrlRequest(request);
    tools->ReleaseUrlConnection(connection);
    return answered;
}

// Each request waits for the update passes that start it and take its answer.
void SynchronousGetDataAgainstABareRequest(benchmark::State& state) {
    Platform platform;
    nexa::ThessilClient& client = nexa::Nexa::GetInstance()->GetThessilClient();
    const std::string url = platform.trusted.server().Url("/data/me/k");
    benchsupport::compareWithFloor(
        state,
        [&] {
            char* data = nullptr;
            int32_t size = 0;
            if (client.GetData("k", &data, &size, kDevice, kDevice, "", false, nullptr, nullptr) != 0)
                state.SkipWithError("GetData failed");
            delete[] data;
        },
        [&] {
            if (!bareRequest(url)) state.SkipWithError("the bare request failed");
        });
}
BENCHMARK(SynchronousGetDataAgainstABareRequest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void PutDataOfOneMegabyteAgainstMemcpy(benchmark::State& state) {
    Platform platform;
    const std::string blob(kLargeBlob, 'Q');
    std::unique_ptr<char[]> copy(new char[kLargeBlob]);
    nexa::ThessilClient& client = nexa::Nexa::GetInstance()->GetThessilClient();
    benchsupport::compareWithFloor(
        state,
        [&] {
            if (client.PutData("big", blob.data(), int32_t(blob.size()), kDevice, kDevice, "", 0, false,
                               nullptr, nullptr) != 0)
                state.SkipWithError("PutData failed");
        },
        [&] {
            std::memcpy(copy.get(), blob.data(), kLargeBlob);
            benchmark::DoNotOptimize(copy.get());
        });
}
BENCHMARK(PutDataOfOneMegabyteAgainstMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
