#pragma once

#include <string>

namespace platform {

// The application bundle's folder: the --data option, else "bundle" beside the program's folder.
// Empty when neither can be found.
std::string mainBundlePath();

// The main bundle's "CFBundleIdentifier".
const char* mainBundleIdentifier();

} // namespace platform
