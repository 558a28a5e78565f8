#pragma once

#include "plume/base/Array.h"

namespace plume {

class Stream;
struct Filter;

// Reads a SWF FILTERLIST; drop shadows, blurs, glows and colour matrices are appended to `filters`, the
// other kinds are read past.
void readFilterList(Stream* in, array<Filter>* filters);

} // namespace plume
