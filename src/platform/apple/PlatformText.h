#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Text helpers the platform clients of the social and ad features call.

// The MD5 digest of the text's bytes as 32 lower-case hexadecimal digits.
std::string Md5Text(const std::string& text);

// Base64 text decoded: characters outside the alphabet are skipped, decoding ends at the first "=",
// and a last group of fewer than four characters without "=" gives nothing.
std::vector<uint8_t> DecodeBase64Text(const std::string& text);

// Base64 text with "\n" after each line of at least `lineLength` characters (whole groups of four);
// no line breaks for 0.
std::string EncodeBase64Lines(const uint8_t* bytes, size_t count, size_t lineLength);

// A new random UUID: upper-case hexadecimal groups 8-4-4-4-12.
std::string NewUniqueIdText();
