#pragma once

#include <string>

namespace testsupport {

// Standard Base64 with "=" padding, by OpenSSL: an independent check of the program's own codec.
std::string ToBase64(const std::string& bytes);
// The bytes of the text; empty for a text that is not Base64.
std::string FromBase64(const std::string& text);

} // namespace testsupport
