#pragma once

#include <string>

namespace swf {

// A movie that uses every tag the reader knows, for the tests and the fuzz seeds.
std::string everyTagMovie(bool compressed);

} // namespace swf
