#pragma once

#include <string>

namespace platform {

// A new UUID in its text form: 36 characters, upper-case hex in groups of 8, 4, 4, 4 and 12. A test
// may put its own source in place (null puts the random one back).
using UuidSource = std::string (*)();
std::string newUuidText();
void setUuidSource(UuidSource source);

} // namespace platform
