/*
 * Two ways of replacing text that differ in whether a match formed by an earlier replacement is
 * replaced too.
 */
#include "core/strings/ReplaceAll.h"

void ReplaceAllInPlace(std::string& text, const std::string& pattern, const std::string& replacement) {
    if (pattern.empty()) return;
    // Replacing "ab" by "b" in "aaab" restarts each time and ends at "b"; ReplaceAll searches on
    // past the insertion and gives "aab".
    const bool restart = replacement.find(pattern) == std::string::npos;
    for (size_t at = text.find(pattern); at != std::string::npos;
         at = text.find(pattern, restart ? 0 : at + replacement.size()))
        text.replace(at, pattern.size(), replacement);
}

std::string ReplaceAll(const std::string& text, const std::string& needle, const std::string& replacement) {
    std::string copy = text;
    if (needle.empty()) return copy;
    for (size_t at = copy.find(needle); at != std::string::npos;
         at = copy.find(needle, at + replacement.size()))
        copy.replace(at, needle.size(), replacement);
    return copy;
}
