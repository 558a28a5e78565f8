// The platform client's storage on a loopback platform: a synchronous GetData, whose two update passes
// (100 ms apart) put its floor near 300 ms, against one bare web-tools request of the same blob; and
// a 1 MB PutData against a memcpy of its bytes.
#include "online/nexa/Nexa.h"
#include "online/nexa/ThessilClient.h"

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

void SynchronousGetData(benchmark::State& state) {
    Platform platform;
    nexa::ThessilClient& client = nexa::Nexa::GetInstance()->GetThessilClient();
    for (auto _ : state) {
        char* data = nullptr;
        int32_t size = 0;
        if (client.GetData("k", &data, &size, kDevice, kDevice, "", false, nullptr, nullptr) != 0)
            state.SkipWithError("GetData failed");
        delete[] data;
    }
}
BENCHMARK(SynchronousGetData)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BareWebToolsRequest(benchmark::State& state) {
    Platform platform;
    const std::string url = platform.trusted.server().Url("/data/me/k");
    twwt::TwWebTools* tools = twwt::TwWebTools::GetInstance();
    for (auto _ : state) {
        twwt::UrlConnection* connection = tools->CreateDefaultUrlConnection();
        twwt::UrlRequest* request = tools->CreateDefaultUrlRequest();
        request->SetUrl(url.c_str());
        request->SetData(std::string("access_token=") + testsupport::LoopbackPlatform::kDeviceToken);
        connection->AttachRequest(request);
        connection->StartRequest();
        while (connection->GetState() == twwt::UrlConnection::STATE_READY ||
               connection->GetState() == twwt::UrlConnection::STATE_RUNNING)
            twwt::Thread::Sleep(kPollMs);
        tools->ReleaseUrlRequest(request);
        tools->ReleaseUrlConnection(connection);
    }
}
BENCHMARK(BareWebToolsRequest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void PutDataOfOneMegabyte(benchmark::State& state) {
    Platform platform;
    const std::string blob(kLargeBlob, 'Q');
    nexa::ThessilClient& client = nexa::Nexa::GetInstance()->GetThessilClient();
    for (auto _ : state)
        if (client.PutData("big", blob.data(), int32_t(blob.size()), kDevice, kDevice, "", 0, false, nullptr,
                           nullptr) != 0)
            state.SkipWithError("PutData failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLargeBlob));
}
BENCHMARK(PutDataOfOneMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void MemcpyOfOneMegabyte(benchmark::State& state) {
    const std::string blob(kLargeBlob, 'Q');
    std::unique_ptr<char[]> copy(new char[kLargeBlob]);
    for (auto _ : state) {
        std::memcpy(copy.get(), blob.data(), kLargeBlob);
        benchmark::DoNotOptimize(copy.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLargeBlob));
}
BENCHMARK(MemcpyOfOneMegabyte);

} // namespace
