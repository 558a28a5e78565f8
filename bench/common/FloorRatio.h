#pragma once

// Times the project's path and its floor (a plain loop or a peer library) alternately in each iteration,
// so both meet the same machine load, and reports their medians and the ratio ours / floor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace benchsupport {

template <class Work> double secondsOf(Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

template <class Ours, class Floor>
void compareWithFloor(benchmark::State& state, Ours&& ours, Floor&& floor) {
    std::vector<double> oursSeconds, floorSeconds;
    for (auto _ : state) {
        oursSeconds.push_back(secondsOf(ours));
        floorSeconds.push_back(secondsOf(floor));
    }
    constexpr double kMilliseconds = 1e3;
    const double oursMedian = median(oursSeconds);
    const double floorMedian = median(floorSeconds);
    state.counters["ours_ms"] = oursMedian * kMilliseconds;
    state.counters["floor_ms"] = floorMedian * kMilliseconds;
    state.counters["ratio"] = floorMedian > 0.0 ? oursMedian / floorMedian : 0.0;
}

} // namespace benchsupport
