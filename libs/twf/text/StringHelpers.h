#pragma once

#include <cstddef>

namespace twf {

// -1, 0 or 1, comparing byte by byte with the letters a to z taken as A to Z.
int stricmp(const char* a, const char* b);

// Copy a text (at most `count` characters of it) and terminate it, never writing more than `size`
// bytes; a size of 0 writes nothing.
void copyString(char* destination, size_t size, const char* source);
void copyStringN(char* destination, size_t size, const char* source, size_t count);

} // namespace twf
