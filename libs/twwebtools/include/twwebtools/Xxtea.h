#pragma once

#include <cstddef>
#include <cstdint>

namespace twwt {

// XXTEA (Corrected Block TEA) over little-endian 32-bit words; the 16-byte key is taken as four
// little-endian words. Stateless; any thread may call these.

// The length rounded up to a multiple of 4.
size_t XXTEAPaddedSize(size_t length);

// Copies the source (zero-padded to a multiple of 4) into the destination and enciphers it there.
// False, writing nothing, for a missing pointer or key, a length below 8 or a capacity below the
// padded length. Source and destination may be the same buffer.
bool EncryptXXTEA(const void* source, size_t length, void* destination, size_t capacity, const uint8_t* key);

// Copies the source into the destination and deciphers it there; the padding stays in the result.
// False, writing nothing, for a missing pointer or key, a length of 0 or not a multiple of 4, or a
// capacity below the length.
bool DecryptXXTEA(const void* source, size_t length, void* destination, size_t capacity, const uint8_t* key);

} // namespace twwt
