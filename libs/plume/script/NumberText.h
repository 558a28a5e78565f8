#pragma once

#include <cstdint>

namespace plume {

class String;

// "NaN", or 14 significant digits as the C format "%.14g" writes them in the classic locale.
void formatNumber(double value, String* out);
// The whole text as the C library's strtod reads it in the classic locale; NaN when nothing was read or
// something is left over.
double parseNumber(const char* text);
// The whole text as a decimal number (leading white space allowed); false when nothing or not all of
// it was read.
bool stringToNumber(const char* text, double* result);
// The same for a base-10 integer, saturated to 32 bits.
bool stringToInt(const char* text, int32_t* result);

} // namespace plume
