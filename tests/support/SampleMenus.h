#pragma once

#include <string>

namespace testsupport {

// The movie of a readable sample menu source ("hud.txt") of tools/sampledata/menus, compiled; a
// failure to read or compile fails the test and gives an empty movie.
std::string compileSampleMenu(const std::string& source);

} // namespace testsupport
