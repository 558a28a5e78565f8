// An open native portal whose state machine has nothing to send. The counter cpu_per_second is the
// processor time the process spends per second of wall time: the state's loop, which waits on its
// flags, against a loop that drives the player client without pause.
#include "online/twlive/TWLiveManager/TWLiveState.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

constexpr auto kIdleTime = std::chrono::milliseconds(500);

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Processor seconds per wall second while `run` keeps a loop going for the idle time.
template <class Run> void measure(benchmark::State& state, Run run) {
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double before = processSeconds();
        const auto start = std::chrono::steady_clock::now();
        run();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += processSeconds() - before;
    }
    state.counters["cpu_per_second"] = wall > 0 ? cpu / wall : 0;
}

void BM_WaitingLoop(benchmark::State& state) {
    twlive::TWLiveStateTWLIVE portal;
    measure(state, [&] {
        portal.Start();
        std::this_thread::sleep_for(kIdleTime);
        portal.Stop();
    });
}

void BM_SpinningLoop(benchmark::State& state) {
    twlive::TWXPlayerUser user;
    measure(state, [&] {
        std::atomic<bool> stop{false};
        std::thread loop([&] {
            while (!stop)
                user.Update();
        });
        std::this_thread::sleep_for(kIdleTime);
        stop = true;
        loop.join();
    });
}

} // namespace

BENCHMARK(BM_WaitingLoop)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpinningLoop)->Iterations(2)->Unit(benchmark::kMillisecond);
