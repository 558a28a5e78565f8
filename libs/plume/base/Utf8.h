#pragma once

#include <cstdint>

namespace plume {

class String;

constexpr uint32_t kReplacementChar = 0xFFFD;

// One character of UTF-8; the cursor moves past it. 0 at the terminator (the cursor stays); a broken
// sequence gives kReplacementChar with the cursor on the byte that broke it.
uint32_t decodeNextChar(const char** cursor);
// 1 to 6 bytes at buffer[*position]; the position moves past them. A negative code point writes nothing.
void encodeUtf8Char(char* buffer, int* position, int32_t codePoint);
// The characters that decode from the first `byteCount` bytes.
int utf8Length(const char* bytes, int byteCount);
// The bytes of the characters [start, end) of `text`.
void utf8Substring(String* out, const char* text, int start, int end);

} // namespace plume
