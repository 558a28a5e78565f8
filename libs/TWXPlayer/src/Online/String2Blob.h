#pragma once

#include <cstddef>
#include <string>

// The request records' text encoding: the bytes read as one bit stream (each byte from its least
// significant bit), cut into 6-bit values, each written as a character of the sextet alphabet; a
// count that is a non-zero multiple of 3 gets the character of 0 after it. The alphabet is the
// setting FABLEMOOR_STRING2BLOB_ALPHABET (64 distinct characters), by default a-z, A-Z, 0-9, '_', '-'.
std::string String2Blob(const char* text);
std::string String2Blob(const void* bytes, size_t count);
char SixBitChar(unsigned value);
