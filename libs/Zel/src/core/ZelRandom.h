#pragma once

#include <cstdint>

namespace zel {

// The one random source of the sound picks and modifiers: the C library's rand, or the source a test
// installs (null restores rand); never negative.
using RandomSource = int32_t (*)();
void SetRandomSource(RandomSource source);
int32_t Random();

} // namespace zel
