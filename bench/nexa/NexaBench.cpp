// The platform client on a loopback platform: a synchronous GetData, whose two update passes
// (100 ms apart) put its floor near 300 ms, against one bare web-tools request of the same blob; a
// 1 MB PutData against a memcpy of its bytes; four services asked at once against four requests on
// one service; and a burst of 100 asynchronous operations.
#include "online/nexa/BaseJSONServiceResponse.h"
#include "online/nexa/BrennosClient.h"
#include "online/nexa/CalvexClient.h"
#include "online/nexa/Nexa.h"
#include "online/nexa/NimraClient.h"
#include "online/nexa/PellorClient.h"
#include "online/nexa/ThessilClient.h"

#include "common/FloorRatio.h"
#include "support/LoopbackPlatform.h"
#include "support/LoopbackStorage.h"
#include "support/PeakMemory.h"
#include "support/WebToolsFixture.h"
#include "twwebtools/Thread.h"
#include "twwebtools/TwWebTools.h"
#include "twwebtools/UrlConnection.h"
#include "twwebtools/UrlRequest.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Times the Nexa service clients against cheaper ways of doing the same work, with a local server
// giving the answers. Each benchmark builds its own Platform, which starts the Nexa singleton, and
// then reaches the service clients through that singleton. Two of them hand a client call and a
// floor to compareWithFloor; the other two take their own samples and publish counters. One
// convention runs through the calls: a result of 0 is success, and a false flag with null
// callbacks makes the call finish before it returns.
constexpr int32_t kDevice = nexa::ACCOUNT_DEVICE;
constexpr size_t kLargeBlob = 1024 * 1024;
constexpr uint32_t kPollMs = 1;
// Bounds the wait for operation threads to end, so that a thread which stays shows up in
// threads_left instead of holding up the benchmark.
constexpr auto kReapWait = std::chrono::seconds(10);

struct Platform {
    Platform() {
        nexa::Nexa::GetInstance()->Initialize("bench", false, nullptr, nullptr);
        // Seeds the key that the GetData benchmark and its bare request both read.
        storage.Put(testsupport::LoopbackPlatform::kDeviceToken, "k", "QUJD");
        testsupport::LoopbackHttpServer& server = trusted.server();
        // These four routes answer the operations built by fourServices, in the same order.
        server.Route("GET", "/accounts/me/connections/*",
                     testsupport::HttpReply::With(200, "[{\"credential\":\"a\"}]"));
        server.Route("GET", "/messages/*", testsupport::HttpReply::With(200, "[{\"id\":\"m1\"}]"));
        server.Route("GET", "/leaderboards/*", testsupport::HttpReply::With(200, "{\"entries\":[]}"));
        server.Route("GET", "/assets/*", testsupport::HttpReply::With(200, "pack"));
    }
    // This body runs before the members are destroyed, so the singleton goes while the loopback
    // server still stands.
    ~Platform() { nexa::Nexa::DestroyInstance(); }

    // Declared first because storage and platform are both built from its server; members are
    // constructed in this order and destroyed in reverse.
    testsupport::TrustedLoopbackServer trusted;
    testsupport::LoopbackStorage storage{trusted.server()};
    testsupport::LoopbackPlatform platform{trusted.server()};
};

// Sends one request straight through the web tools and polls until the connection leaves READY and
// RUNNING. Only a connection that ends in IDLE counts as answered.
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
    // The state is read before the releases, since the connection must not be touched once it is
    // handed back.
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
            // GetData hands over an array that is released with delete[]; starting from null keeps
            // that release harmless when no array was set.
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
// The iteration count is fixed because each one waits on update passes for hundreds of
// milliseconds. Real time counts that waiting, which this thread's CPU time would mostly leave
// out.
BENCHMARK(SynchronousGetDataAgainstABareRequest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void PutDataOfOneMegabyteAgainstMemcpy(benchmark::State& state) {
    Platform platform;
    const std::string blob(kLargeBlob, 'Q');
    // Allocated once, outside the timed lambdas, so that the floor is the copy alone.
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
            // Without this the compiler could drop the copy, as nothing reads its result.
            benchmark::DoNotOptimize(copy.get());
        });
}
BENCHMARK(PutDataOfOneMegabyteAgainstMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

using Records = std::vector<nexa::BaseJSONServiceResponse>;
using Operation = std::function<int32_t()>;

// One read of each of four services.
std::vector<Operation> fourServices(nexa::Nexa& client) {
    // Each lambda holds the client by reference, so the client must outlive the list. The outputs
    // are locals of the call, so threads running the same operation do not share them.
    return {[&client] {
                Records list;
                return client.GetCalvexClient().ListConnections(kDevice, 0, &list, 50, 0, "g", 0, false,
                                                                nullptr, nullptr);
            },
            [&client] {
                Records list;
                return client.GetPellorClient().RetrieveMessages(kDevice, 2, false, &list, false, nullptr,
                                                                 nullptr);
            },
            [&client] {
                Records list;
                return client.GetBrennosClient().GetLeaderboard("t", kDevice, &list, "", 0, 10, false,
                                                                nullptr, nullptr);
            },
            [&client] {
                char* bytes = nullptr;
                int32_t length = 0;
                const int32_t result =
                    client.GetNimraClient().GetAsset("p", &bytes, &length, false, nullptr, nullptr);
                // This buffer is released with free, whereas the array from GetData takes
                // delete[]; the two must not be swapped.
                std::free(bytes);
                return result;
            }};
}

// Works on a copy because it sorts, then picks an existing sample with the index rounded down. For
// 20 samples, 0.5 gives 9.5 and so index 9, and 0.95 gives 18.05 and so index 18, the second
// largest.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[size_t(fraction * double(values.size() - 1))];
}

// Runs the operations on a thread each and keeps how long each took.
bool runTogether(const std::vector<Operation>& operations, std::vector<double>& seconds) {
    // Sized before any thread starts, so each thread writes its own element without a lock.
    std::vector<double> taken(operations.size());
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (size_t i = 0; i < operations.size(); ++i)
        threads.emplace_back([&, i] {
            // The clock starts inside the thread, so creating the thread is left out of the
            // latency, though it is part of the caller's wall time.
            const auto start = std::chrono::steady_clock::now();
            if (operations[i]() != 0) failed = true;
            taken[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
    // The joins must come before taken is read and before the locals captured by reference go
    // away.
    for (std::thread& thread : threads)
        thread.join();
    seconds.insert(seconds.end(), taken.begin(), taken.end());
    return !failed;
}

// The rate divides by wall time, not by the sum of the latencies, because the operations overlap:
// 20 operations in 2 seconds of rounds give 10 per second, however long each one took.
void reportLatencies(benchmark::State& state, const char* name, const std::vector<double>& seconds,
                     double wallSeconds) {
    constexpr double kMilliseconds = 1e3;
    state.counters[std::string(name) + "_p50_ms"] = percentile(seconds, 0.5) * kMilliseconds;
    state.counters[std::string(name) + "_p95_ms"] = percentile(seconds, 0.95) * kMilliseconds;
    state.counters[std::string(name) + "_per_s"] =
        wallSeconds > 0.0 ? double(seconds.size()) / wallSeconds : 0.0;
}

// Each service has its own queue and connection: four services asked at once answer about as fast as
// one request, where four requests on one service wait for each other.
void FourServicesInParallelAgainstOne(benchmark::State& state) {
    Platform platform;
    nexa::Nexa& client = *nexa::Nexa::GetInstance();
    const std::vector<Operation> parallel = fourServices(client);
    // Repeats the first operation, ListConnections, once per service, so both rounds start the
    // same number of threads.
    const std::vector<Operation> oneService(parallel.size(), parallel.front());
    for (const Operation& operation : parallel)
        operation(); // the managers exist and the scopes are granted before timing
    // Samples and wall time build up over the iterations: 5 rounds of 4 operations leave 20
    // latencies for each side.
    std::vector<double> parallelSeconds, oneSeconds;
    double parallelWall = 0.0, oneWall = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!runTogether(parallel, parallelSeconds)) state.SkipWithError("a service failed");
        parallelWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        if (!runTogether(oneService, oneSeconds)) state.SkipWithError("the social service failed");
        oneWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    reportLatencies(state, "four_services", parallelSeconds, parallelWall);
    reportLatencies(state, "one_service", oneSeconds, oneWall);
}
BENCHMARK(FourServicesInParallelAgainstOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Reads the first word of each status line and skips the rest until it meets the thread count,
// which includes the calling thread. Gives 0 where the file cannot be opened or has no such line.
int64_t threadsOfProcess() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "Threads:") {
            int64_t count = 0;
            status >> count;
            return count;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

struct Burst {
    static void Done(int32_t, std::string*, int32_t result, void* self) {
        auto* burst = static_cast<Burst*>(self);
        // The failure is recorded before the count goes up, so whoever sees the full count also
        // sees a failure from any callback.
        if (result != 0) burst->failed = true;
        ++burst->done;
    }
    std::atomic<int> done{0};
    std::atomic<bool> failed{false};
};

// 100 asynchronous listings at once, a thread each: the most threads the process held, the memory it
// grew by, and that every thread is reaped once the update passes have run.
void BurstOfAHundredAsynchronousOperations(benchmark::State& state) {
    constexpr int kBurst = 100;
    Platform platform;
    nexa::Nexa& client = *nexa::Nexa::GetInstance();
    // One synchronous listing comes first, so that what the client sets up on first use is already
    // in the baselines taken next.
    Records warm;
    client.GetCalvexClient().ListConnections(kDevice, 0, &warm, 50, 0, "g", 0, false, nullptr, nullptr);
    const int64_t threadsBefore = threadsOfProcess();
    const uint64_t memoryBefore = testsupport::peakResidentBytes();
    int64_t peakThreads = threadsBefore;
    for (auto _ : state) {
        Burst burst;
        // Sized up front, because each operation is given the address of its own list and those
        // addresses must not move while it runs.
        std::vector<Records> lists(kBurst);
        for (int i = 0; i < kBurst; ++i)
            if (client.GetCalvexClient().ListConnections(kDevice, 0, &lists[size_t(i)], 50, 0, "g", 0, true,
                                                         &Burst::Done, &burst) != 0)
                state.SkipWithError("an operation did not start");
        while (burst.done < kBurst) {
            // The peak is sampled about once a millisecond, so a shorter spike can be missed.
            peakThreads = std::max(peakThreads, threadsOfProcess());
            twwt::Thread::Sleep(kPollMs);
        }
        if (burst.failed) state.SkipWithError("an operation failed");
        // The update passes reap the finished operation threads.
        const auto deadline = std::chrono::steady_clock::now() + kReapWait;
        while (threadsOfProcess() > threadsBefore && std::chrono::steady_clock::now() < deadline)
            twwt::Thread::Sleep(kPollMs);
    }
    state.counters["peak_threads"] = double(peakThreads - threadsBefore);
    state.counters["grown_kb"] = double(testsupport::peakResidentBytes() - memoryBefore) / 1024.0;
    state.counters["threads_left"] = double(threadsOfProcess() - threadsBefore);
}
// A single iteration, because peak memory is a high-water mark: a second burst of the same size
// would hardly raise it.
BENCHMARK(BurstOfAHundredAsynchronousOperations)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
