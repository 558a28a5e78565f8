#pragma once

#include <string>

namespace testsupport {

// The shipped menu movie compiled from its readable source in the sample data ("hud.txt",
// "menu_root.txt"); a failed compile fails the test and gives no bytes.
std::string sampleMenuMovie(const char* source);

} // namespace testsupport
