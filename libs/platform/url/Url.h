#pragma once

#include <string>
#include <vector>

namespace platform {

// Percent-escapes every byte that may not stand in a URL, "%" included.
std::string escapeUrl(const std::string& utf8);

// Whether the text parses as a URL: a scheme of letters, digits, "+", "-" or "." starting with a
// letter, then ":" and at least one character, and no byte that needs escaping.
bool isUrl(const std::string& text);

// Hands a URL to the system. Here it is logged and remembered, never run: no shell, no browser is
// started by the game. Answers false for a text that is not a URL.
bool openUrl(const std::string& url);
const std::vector<std::string>& openedUrls();
void resetOpenedUrls();

} // namespace platform
