#pragma once

namespace plume {

class String;

// "NaN", or 14 significant digits as the C format "%.14g" writes them in the classic locale.
void formatNumber(double value, String* out);
// The whole text as the C library's strtod reads it in the classic locale; NaN when nothing was read or
// something is left over.
double parseNumber(const char* text);

} // namespace plume
