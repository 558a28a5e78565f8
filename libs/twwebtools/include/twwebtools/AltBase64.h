#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace twwt {

// The second Base64-like code, which the purchase server uses for its item list: no padding, four
// characters a, b, c, d give the 24-bit number a + 64b + 4096c + 262144d, least significant byte
// first. The character values are the setting FABLEMOOR_ALT_BASE64_ALPHABET (the 64 characters
// a-z, A-Z, 0-9, '-' and '_' in the order shared with the server), by default in that order.
const std::string& AltBase64Alphabet();

// Counts as Base64DecodedSize does.
size_t AltBase64DecodedSize(const std::string& text);
// Writes AltBase64DecodedSize bytes; returns the count (0 for no buffer). Characters are not checked.
size_t DecodeAltBase64(const std::string& text, uint8_t* buffer);

} // namespace twwt
