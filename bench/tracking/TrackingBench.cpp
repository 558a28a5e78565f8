// The tracking manager's packing and saving: WriteEvent per second, and SaveToDisk of 10,000
// packages against one fwrite of the same bytes.
#include "online/tracking/TrackingManager.h"

#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Used by the SaveToDisk run and by its fwrite baseline, so both handle the same number of
// records. The names of the two benchmarks carry the figure too.
constexpr int kPackages = 10000;
// A serialised event of the usual size, with the writer's placeholders.
const std::string kEvent =
    "{\n\t\"data\" : \n\t{\n\t\t\"level\" : 12,\n\t\t\"ver\" : \"1.0.0\"\n\t},\n"
    "\t\"token\" : \"INSERT_TOKEN_HERE\",\n\t\"ts\" : \"INSERT_TS_HERE\",\n\t\"type\" : 1\n}\n";
// Big enough that every event opens a package of its own.
const std::string kPackageEvent = kEvent + std::string(2600, ' ');

// The network reads as unreachable and the clock stands still, so each run sees the same
// conditions and the same time.
twot::TrackingEnvironment environment(const std::string& directory) {
    twot::TrackingEnvironment env;
    env.documentsDirectory = directory;
    env.isNetworkReachable = [] { return false; };
    env.now = [](uint64_t& seconds, uint32_t& microseconds) {
        seconds = 1700000000;
        microseconds = 0;
    };
    return env;
}

// After each 10,000 events a new manager takes over with the clock paused, so no manager takes
// more than that however many iterations the library picks. The assignment builds the new manager
// before it destroys the old one, and both steps fall inside the pause.
void WriteEvent(benchmark::State& state) {
    testsupport::TempDir dir;
    auto manager =
        std::make_unique<twot::TrackingManager>("1.0.0", 1, 1, "<events/>", environment(dir.path()));
    int64_t written = 0;
    for (auto _ : state) {
        manager->WriteEvent(kEvent);
        if (++written % 10000 == 0) {
            state.PauseTiming();
            manager =
                std::make_unique<twot::TrackingManager>("1.0.0", 1, 1, "<events/>", environment(dir.path()));
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WriteEvent);

void SaveToDiskOfTenThousandPackages(benchmark::State& state) {
    testsupport::TempDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        // Removed before the manager is built, so that it never starts beside the files of the
        // previous iteration. In the first iteration there is nothing to remove, and the failure
        // is ignored.
        for (const char* name : {"tracking_data1.dat", "tracking_data2.dat"})
            std::remove(dir.file(name).c_str());
        auto manager =
            std::make_unique<twot::TrackingManager>("1.0.0", 1, 1, "<events/>", environment(dir.path()));
        for (int i = 0; i < kPackages; ++i)
            manager->WriteEvent(kPackageEvent);
        state.ResumeTiming();
        manager->SaveToDisk();
        state.PauseTiming();
        // Destroyed while the clock is stopped, so the figure holds SaveToDisk alone.
        manager.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(SaveToDiskOfTenThousandPackages)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline writes 8 zero bytes, then for each package 13 zeros, the event and a closing zero,
// more than 26 MB in all. The buffer is built before the loop. Opening and closing are timed,
// since fclose hands over what stdio still holds.
void OneFwriteOfTenThousandPackages(benchmark::State& state) {
    testsupport::TempDir dir;
    const std::string record = std::string(13, '\0') + kPackageEvent + '\0';
    std::string bytes(8, '\0');
    for (int i = 0; i < kPackages; ++i)
        bytes += record;
    for (auto _ : state) {
        std::FILE* file = std::fopen(dir.file("plain.dat").c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}
BENCHMARK(OneFwriteOfTenThousandPackages)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
