#pragma once

namespace plume {

class String;

// "NaN", or 14 significant digits as the C format "%.14g" writes them in the classic locale.
void formatNumber(double value, String* out);
// The whole text as the C library's strtod reads it in the classic locale; NaN when nothing was read or
// something is left over.
double parseNumber(const char* text);
// ActionScript's parseFloat: the longest decimal number after leading white space; NaN without digits.
double parseFloatPrefix(const char* text);
// ActionScript's parseInt: the digits of the radix after white space and a sign. Radix 0 takes "0x" as
// 16, a leading 0 as 8 and anything else as 10; a radix outside 2-36 or no digit gives NaN.
double parseIntPrefix(const char* text, int radix);

} // namespace plume
