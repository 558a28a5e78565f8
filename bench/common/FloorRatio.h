#pragma once

// Times the project's path and its floor (a plain loop or a peer library) alternately in each iteration,
// so both meet the same machine load, and reports their medians and the ratio ours / floor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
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

// The value below which `fraction` of the values lie (0.5: the median).
inline double quantile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    const auto rank = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + rank, values.end());
    return values[static_cast<size_t>(rank)];
}

// For paths whose difference is smaller than the load's swings: each iteration times the two back to
// back, the order swapped from one iteration to the next so that neither always runs first, and keeps
// the pair's ratio ours / floor. Reports the medians of both sides and the pairs' ratios as their
// median and quartiles.
template <class Ours, class Floor> void compareInPairs(benchmark::State& state, Ours&& ours, Floor&& floor) {
    std::vector<double> oursSeconds, floorSeconds, ratios;
    // Reserved, so that no vector grows between two timed samples and stirs the allocator.
    for (std::vector<double>* samples : {&oursSeconds, &floorSeconds, &ratios})
        samples->reserve(static_cast<size_t>(state.max_iterations));
    bool oursFirst = true;
    for (auto _ : state) {
        const double first = oursFirst ? secondsOf(ours) : secondsOf(floor);
        const double second = oursFirst ? secondsOf(floor) : secondsOf(ours);
        oursSeconds.push_back(oursFirst ? first : second);
        floorSeconds.push_back(oursFirst ? second : first);
        if (floorSeconds.back() > 0.0) ratios.push_back(oursSeconds.back() / floorSeconds.back());
        oursFirst = !oursFirst;
    }
    constexpr double kMilliseconds = 1e3;
    constexpr double kLowerQuartile = 0.25, kUpperQuartile = 0.75;
    state.counters["ours_ms"] = median(oursSeconds) * kMilliseconds;
    state.counters["floor_ms"] = median(floorSeconds) * kMilliseconds;
    state.counters["ratio_q1"] = quantile(ratios, kLowerQuartile);
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_q3"] = quantile(ratios, kUpperQuartile);
}

} // namespace benchsupport
