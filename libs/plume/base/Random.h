#pragma once

#include <cstdint>

namespace plume {

// The next number of the library's single generator (complementary multiply-with-carry).
uint32_t nextRandom();
// Back to the initial state (tests and a fresh start of the library).
void resetRandom();

} // namespace plume
