#pragma once

#include <cstdint>
#include <string>

// `length` random letters from "a" to "z" (none for a length of 0 or less). The generator is this
// helper's own, seeded from the system's random source once per thread, so identifiers drawn in
// one run do not repeat those of earlier runs.
std::string RandomLowercaseString(int32_t length);
