#pragma once

#include <string>

namespace twwt {

// Appends the text percent-encoded: letters, digits and "-._~" stay, every other byte becomes "%" and
// two upper-case hexadecimal digits. Always true.
bool EncodeUrl(const std::string& text, std::string& output);

} // namespace twwt
