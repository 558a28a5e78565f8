#include "zel/core/ZelRandom.h"

#include <atomic>
#include <cstdlib>

namespace zel {
namespace {

std::atomic<RandomSource> source{nullptr};

} // namespace

void SetRandomSource(RandomSource newSource) {
    source.store(newSource);
}

int32_t Random() {
    const RandomSource installed = source.load();
    return installed ? installed() : std::rand();
}

} // namespace zel
