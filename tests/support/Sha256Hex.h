#pragma once

#include <string>

namespace testsupport {

// The SHA-256 of the bytes as 64 upper-case hexadecimal digits, computed in one call.
std::string Sha256Hex(const std::string& bytes);

} // namespace testsupport
