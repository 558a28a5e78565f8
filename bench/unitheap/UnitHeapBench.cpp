// UnitHeap against the system allocator, and the framework spin lock against std::mutex.
// Each allocation round takes a batch of blocks of one size and releases them in allocation order.
#include "core/memory/UnitHeap.h"
#include "twf/thread/SpinLock.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <mutex>

namespace {

constexpr int kBatch = 64;

struct UnitHeapAllocator {
    static void* allocate(size_t size) { return UnitHeap::Alloc(0, size, nullptr, 0); }
    static void release(void* block) { UnitHeap::Free(block); }
};

struct SystemAllocator {
    static void* allocate(size_t size) { return std::malloc(size); }
    static void release(void* block) { std::free(block); }
};

template <typename Allocator> void allocateAndRelease(benchmark::State& state) {
    const auto size = static_cast<size_t>(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (void*& block : blocks) {
            block = Allocator::allocate(size);
            benchmark::DoNotOptimize(block);
        }
        for (void* block : blocks)
            Allocator::release(block);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->RangeMultiplier(2)->Range(16, 4096)->Threads(1)->Threads(4)->UseRealTime();
}

BENCHMARK_TEMPLATE(allocateAndRelease, UnitHeapAllocator)->Apply(sizes);
BENCHMARK_TEMPLATE(allocateAndRelease, SystemAllocator)->Apply(sizes);

twf::SpinLock spinLock;
std::mutex standardMutex;
int64_t sharedCounter = 0;

template <typename Lock> void contendedLock(benchmark::State& state, Lock& lock) {
    for (auto _ : state) {
        std::lock_guard<Lock> hold(lock);
        benchmark::DoNotOptimize(++sharedCounter);
    }
    state.SetItemsProcessed(state.iterations());
}

void spinLockContended(benchmark::State& state) {
    contendedLock(state, spinLock);
}
void mutexContended(benchmark::State& state) {
    contendedLock(state, standardMutex);
}

BENCHMARK(spinLockContended)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(mutexContended)->Threads(1)->Threads(4)->UseRealTime();

} // namespace
