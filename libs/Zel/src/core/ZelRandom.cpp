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
    constexpr int32_t kNonNegative = 0x7FFFFFFF; // picks take it modulo a count
    const RandomSource installed = source.load();
    return (installed ? installed() : std::rand()) & kNonNegative;
}

} // namespace zel
