// One frame of 50 and of 200 adult monsters, each with its AI controller and a running need, in
// microseconds, with the allocations a frame makes (counted where the game allocates).
#include "common/BusyMonsters.h"
#include "game/behaviors/CareActionBehaviours.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "support/EngineScope.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::atomic<int64_t> allocations{0};

constexpr float kFrameSeconds = 1.0f / 60.0f;

} // namespace

// The linker sends the game's calls of these two here (bench.cmake's --wrap options): malloc takes the
// plain new and the pooled allocator's requests above its pools, the pooled block the others.
extern "C" {
void* __real_malloc(size_t size);
void* __wrap_malloc(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __real_malloc(size);
}
void* __real__ZN8UnitHeap11PooledBlockEm(size_t size);
void* __wrap__ZN8UnitHeap11PooledBlockEm(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __real__ZN8UnitHeap11PooledBlockEm(size);
}
}

namespace {

void BM_MonsterFrame(benchmark::State& state) {
    testsupport::EngineScope engine;
    auto drake = std::make_shared<MonsterTemplate>("drake");
    drake->SetNeedInterval(MonsterTemplate::ADULT_1, benchcommon::kNeedInterval);
    std::vector<MonsterInstancePtr> monsters;
    for (int64_t i = 0; i < state.range(0); ++i) {
        MonsterInstancePtr monster = benchcommon::AdultWithARunningNeed(drake);
        monsters.push_back(monster);
    }
    const int64_t before = allocations.load();
    for (auto _ : state)
        for (const MonsterInstancePtr& monster : monsters)
            monster->Update(kFrameSeconds);
    state.counters["allocations/frame"] =
        benchmark::Counter(double(allocations.load() - before) / double(state.iterations()));
    for (const MonsterInstancePtr& monster : monsters)
        monster->RemoveAllBehaviours();
}
BENCHMARK(BM_MonsterFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
