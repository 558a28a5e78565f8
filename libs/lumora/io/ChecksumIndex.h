#pragma once

#include <cstddef>

namespace lumora {
namespace io {

// The last six characters of every descrambled checksum index.
constexpr char kChecksumIndexMarker[] = "#CRCS#";
constexpr size_t kChecksumIndexMarkerLength = sizeof(kChecksumIndexMarker) - 1;

// Scrambles or descrambles (the same operation) an index in place: each byte is combined with the key
// byte at its position and a counter of its own. A null or empty key still mixes the counter.
void scrambleChecksumIndex(unsigned char* data, size_t size, const char* key);

} // namespace io
} // namespace lumora
