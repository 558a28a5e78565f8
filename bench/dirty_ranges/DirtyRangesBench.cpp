// 1,000 scattered writes to a 64 KiB buffer between two uploads: recorded as dirty ranges from the
// shared node pool and taken as coalesced runs, against the same ranges pushed into a std::vector,
// sorted with std::sort and merged. Both merge ranges up to 32 bytes apart, the drivers' range gap.
#include "lumora/core/ProcessBufferHeap.h"
#include "lumora/video/BufferDirtyRanges.h"
#include "support/EngineScope.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

using namespace lumora::video::detail;

constexpr uint32_t kBufferBytes = 64 * 1024;
constexpr uint32_t kWrites = 1000;
constexpr uint32_t kLargestWrite = 64;
constexpr uint32_t kGap = 32;

using Range = std::pair<uint32_t, uint32_t>;

// The same writes every run: offsets and sizes from a fixed seed, each inside the buffer.
const std::vector<Range>& scatteredWrites() {
    static const std::vector<Range> writes = [] {
        std::mt19937 random(20240611u);
        std::uniform_int_distribution<uint32_t> size(1, kLargestWrite);
        std::uniform_int_distribution<uint32_t> offset(0, kBufferBytes - kLargestWrite);
        std::vector<Range> result;
        for (uint32_t i = 0; i < kWrites; ++i)
            result.emplace_back(offset(random), size(random));
        return result;
    }();
    return writes;
}

using testsupport::EngineScope;

void BM_DirtyRangeList(benchmark::State& state) {
    EngineScope engine;
    const std::vector<Range>& writes = scatteredWrites();
    uint32_t runCount = 0;
    for (auto _ : state) {
        SDirtyRange* list = nullptr;
        for (const Range& write : writes)
            addDirtyRange(list, write.first, write.second, kGap);
        SDirtyRun* runs = nullptr;
        runCount = takeDirtyRanges(list, &runs, kGap);
        benchmark::DoNotOptimize(runs);
        lumora::core::releaseProcessBuffer(runs);
    }
    state.counters["runs"] = runCount;
    state.SetItemsProcessed(int64_t(state.iterations()) * kWrites);
}
BENCHMARK(BM_DirtyRangeList);

void BM_SortedVector(benchmark::State& state) {
    const std::vector<Range>& writes = scatteredWrites();
    size_t runCount = 0;
    for (auto _ : state) {
        std::vector<Range> ranges;
        for (const Range& write : writes)
            ranges.push_back(write);
        std::sort(ranges.begin(), ranges.end());
        std::vector<Range> runs;
        for (const Range& range : ranges) {
            if (!runs.empty() && range.first <= runs.back().first + runs.back().second + kGap) {
                const uint32_t end =
                    std::max(runs.back().first + runs.back().second, range.first + range.second);
                runs.back().second = end - runs.back().first;
                continue;
            }
            runs.push_back(range);
        }
        runCount = runs.size();
        benchmark::DoNotOptimize(runs.data());
    }
    state.counters["runs"] = static_cast<double>(runCount);
    state.SetItemsProcessed(int64_t(state.iterations()) * kWrites);
}
BENCHMARK(BM_SortedVector);

} // namespace
