#pragma once

#include <cstdint>

// The services platform's account type of a social provider (by bit): Facebook's and the community
// service's; -1, which the platform refuses, for another.
int32_t PlatformAccountOf(uint32_t provider);
