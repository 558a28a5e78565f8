#pragma once

#include <optional>
#include <string>
#include <vector>

// Standard Base64 ("+" and "/"): four characters give three bytes, a final group of two or three
// gives one or two, and decoding stops at the first "=". None for a character outside the alphabet
// or a final group of one character.
std::optional<std::vector<unsigned char>> decodeBase64(const std::string& text);
