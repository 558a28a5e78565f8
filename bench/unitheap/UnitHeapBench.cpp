// UnitHeap against the system allocator and two general-purpose allocators, and the framework spin
// lock against std::mutex. Each allocation round takes a batch of blocks of one size and releases them
// in allocation order. Above the largest pool UnitHeap passes requests to malloc: there its samples are
// timed in pairs with glibc's, so both meet the same load, and the pairs' ratios (UnitHeap over glibc)
// are printed as their median and quartiles, beside each half alone and glibc's against itself. The
// peers are loaded privately (RTLD_LOCAL): linked in, either would replace malloc for the whole
// program, the system allocator's figures and UnitHeap's fallback included.
#include "common/FloorRatio.h"
#include "core/memory/UnitHeap.h"
#include "twf/thread/SpinLock.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

namespace {

constexpr int kBatch = 64;
constexpr int kRoundsPerSample = 16;
constexpr int kKeptHeapTop = 256 << 20; // bytes, well above a round's

struct Allocator {
    const char* name;
    void* (*allocate)(size_t);
    void (*release)(void*);
};

void* unitHeapAllocate(size_t size) {
    return UnitHeap::Alloc(0, size, nullptr, 0);
}

const Allocator kUnitHeap{"UnitHeap", &unitHeapAllocate, &UnitHeap::Free};
const Allocator kGlibc{"glibc", &std::malloc, &std::free};

Allocator loadPeer(const char* name, const char* library, const char* allocateName, const char* releaseName) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    void* allocate = handle ? dlsym(handle, allocateName) : nullptr;
    void* release = handle ? dlsym(handle, releaseName) : nullptr;
    if (!allocate || !release) {
        std::fprintf(stderr, "cannot load %s from %s: %s\n", name, library, dlerror());
        std::exit(EXIT_FAILURE);
    }
    return Allocator{name, reinterpret_cast<void* (*)(size_t)>(allocate),
                     reinterpret_cast<void (*)(void*)>(release)};
}

// Inlined, so that each sample below holds its own copy of the loop.
template <class Allocate, class Release>
[[gnu::always_inline]] inline void allocationRound(Allocate&& allocate, Release&& release, size_t size) {
    void* blocks[kBatch];
    for (void*& block : blocks) {
        // Kept apart from the array: on an element, the compiler may leave the value in the barrier's copy.
        void* allocated = allocate(size);
        benchmark::DoNotOptimize(allocated);
        block = allocated;
    }
    for (void* block : blocks)
        release(block);
}

void allocateAndRelease(benchmark::State& state, Allocator allocator) {
    const auto size = static_cast<size_t>(state.range(0));
    for (auto _ : state)
        allocationRound(allocator.allocate, allocator.release, size);
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// A timed sample of a few rounds, tens of microseconds: long beside the clock's step (10 ns here), short
// beside the load's swings. Both sides call as the program's code calls, directly rather than through
// a pointer. Each side's sample is a function of its own on a cache line of its own, and its loops
// start on cache lines too (see bench.cmake), so that the two sides lie alike and differ only by their
// calls: placed anywhere, two copies of one loop can differ by a percent. `copy` makes a second copy
// of the same side.
template <void* (*allocate)(size_t), void (*release)(void*), int copy = 0>
[[gnu::noipa, gnu::aligned(64)]] void sample(size_t size) {
    for (int round = 0; round < kRoundsPerSample; ++round)
        allocationRound([](size_t bytes) { return allocate(bytes); }, [](void* block) { release(block); },
                        size);
}

template <void* (*oursAllocate)(size_t), void (*oursRelease)(void*), int oursCopy>
void againstGlibc(benchmark::State& state) {
    const auto size = static_cast<size_t>(state.range(0));
    benchsupport::compareInPairs(
        state, [=] { sample<oursAllocate, oursRelease, oursCopy>(size); },
        [=] { sample<&std::malloc, &std::free>(size); });
}

// Above the pools, each half alone (UnitHeap's allocation with free, malloc with UnitHeap's release),
// and glibc against a copy of itself: what the pairing makes of two equal paths.
const auto kUnitHeapAgainstGlibc = &againstGlibc<&unitHeapAllocate, &UnitHeap::Free, 0>;
const auto kAllocAgainstMalloc = &againstGlibc<&unitHeapAllocate, &std::free, 0>;
const auto kFreeAgainstFree = &againstGlibc<&std::malloc, &UnitHeap::Free, 0>;
const auto kGlibcAgainstItself = &againstGlibc<&std::malloc, &std::free, 1>;

// Just above the largest pool (2,048 bytes), a page, and a size glibc's thread cache never holds.
constexpr int64_t kAboveThePools[] = {2049, 4096, 65536};

// The pools' sizes, and one above the largest pool, where UnitHeap hands the request to malloc.
void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->RangeMultiplier(2)->Range(16, 4096)->Threads(1)->Threads(4)->UseRealTime();
}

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

int main(int argc, char** argv) {
    // glibc gives the top of its heap back once more than its trim threshold lies free there: a round of
    // the larger sizes would then hand its blocks to the kernel and fault them in again, or not,
    // depending on what else lies on the heap. Kept, the rounds time the allocators.
    mallopt(M_TRIM_THRESHOLD, kKeptHeapTop);
    const Allocator allocators[] = {
        kUnitHeap,
        kGlibc,
        loadPeer("mimalloc", MIMALLOC_LIBRARY, "mi_malloc", "mi_free"),
        loadPeer("tcmalloc", TCMALLOC_LIBRARY, "tc_malloc", "tc_free"),
    };
    for (auto [name, function] : {std::pair{"ratioAboveThePools/UnitHeap_over_glibc", kUnitHeapAgainstGlibc},
                                  std::pair{"ratioAboveThePools/Alloc_over_malloc", kAllocAgainstMalloc},
                                  std::pair{"ratioAboveThePools/Free_over_free", kFreeAgainstFree},
                                  std::pair{"ratioAboveThePools/glibc_over_glibc", kGlibcAgainstItself}}) {
        benchmark::internal::Benchmark* ratio = benchmark::RegisterBenchmark(name, function);
        for (int64_t size : kAboveThePools)
            ratio->Arg(size);
        ratio->Unit(benchmark::kMicrosecond);
    }
    for (const Allocator& allocator : allocators)
        sizes(benchmark::RegisterBenchmark((std::string("allocateAndRelease/") + allocator.name).c_str(),
                                           &allocateAndRelease, allocator));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
