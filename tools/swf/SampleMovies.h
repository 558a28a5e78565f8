#pragma once

#include <string>

namespace swf {

// A movie that uses every tag the reader knows, for the tests and the fuzz seeds.
std::string everyTagMovie(bool compressed);
// An ABC block whose classes, traits and methods touch every family of records and opcodes the player
// reads, for the tests and the fuzz seeds.
std::string everyFamilyAbc();

} // namespace swf
