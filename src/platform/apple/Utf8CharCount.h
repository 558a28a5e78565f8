#pragma once

#include <cstddef>

// Characters in a UTF-8 text, each counted by the length its first byte announces.
size_t Utf8CharCount(const char* text);
