// UnitHeap against the system allocator and two general-purpose allocators, and the framework spin
// lock against std::mutex. Each allocation round takes a batch of blocks of one size and releases them
// in allocation order. The peers are loaded privately (RTLD_LOCAL): linked in, either would replace
// malloc for the whole program, the system allocator's figures and UnitHeap's fallback included.
#include "core/memory/UnitHeap.h"
#include "twf/thread/SpinLock.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

constexpr int kBatch = 64;

struct Allocator {
    const char* name;
    void* (*allocate)(size_t);
    void (*release)(void*);
};

void* unitHeapAllocate(size_t size) {
    return UnitHeap::Alloc(0, size, nullptr, 0);
}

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

void allocateAndRelease(benchmark::State& state, Allocator allocator) {
    const auto size = static_cast<size_t>(state.range(0));
    void* blocks[kBatch];
    for (auto _ : state) {
        for (void*& block : blocks) {
            block = allocator.allocate(size);
            benchmark::DoNotOptimize(block);
        }
        for (void* block : blocks)
            allocator.release(block);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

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
    const Allocator allocators[] = {
        {"UnitHeap", &unitHeapAllocate, &UnitHeap::Free},
        {"glibc", &std::malloc, &std::free},
        loadPeer("mimalloc", MIMALLOC_LIBRARY, "mi_malloc", "mi_free"),
        loadPeer("tcmalloc", TCMALLOC_LIBRARY, "tc_malloc", "tc_free"),
    };
    for (const Allocator& allocator : allocators)
        sizes(benchmark::RegisterBenchmark((std::string("allocateAndRelease/") + allocator.name).c_str(),
                                           &allocateAndRelease, allocator));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
