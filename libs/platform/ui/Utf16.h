#pragma once

#include <string>

namespace platform {

// Texts as the platform's text views hold them: UTF-16. A byte that starts no valid UTF-8 sequence
// becomes U+FFFD; an unpaired surrogate becomes U+FFFD in UTF-8.
std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::u16string& utf16);

} // namespace platform
