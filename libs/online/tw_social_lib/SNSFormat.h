#pragma once

#include <string>

// printf-style formatting into a text of any length, for the library's messages.
std::string snsFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
