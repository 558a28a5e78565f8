#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace twwt {

// Standard Base64 (RFC 4648 alphabet, "=" padding). Appends to `text`; false and nothing appended
// for no bytes or a count of 0.
bool EncodeBase64(const void* bytes, size_t count, std::string& text);

// The number of bytes DecodeBase64 writes for the text; trailing "=" signs are not counted.
size_t Base64DecodedSize(const std::string& text);

// Decodes the first `length` characters of the text (trailing "=" ignored, characters not
// validated) into a buffer of Base64DecodedSize bytes; returns the count written (0 for no buffer).
size_t DecodeBase64(const char* text, size_t length, uint8_t* buffer);

} // namespace twwt
