#pragma once

#include <string>

// Replaces the first occurrence of pattern, then searches again from the start, until none is left.
// An empty pattern changes nothing; a replacement that holds the pattern is applied once, left to
// right, since searching again from the start would never end.
void ReplaceAllInPlace(std::string& text, const std::string& pattern, const std::string& replacement);

// A copy with every occurrence of needle replaced, searching on after each inserted replacement: a
// replacement that holds the needle is inserted once per occurrence. An empty needle changes nothing.
std::string ReplaceAll(const std::string& text, const std::string& needle, const std::string& replacement);
