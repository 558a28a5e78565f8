#include "core/strings/ReplaceAll.h"

void ReplaceAllInPlace(std::string& text, const std::string& pattern, const std::string& replacement) {
    if (pattern.empty()) return;
    const bool restart = replacement.find(pattern) == std::string::npos;
    for (size_t at = text.find(pattern); at != std::string::npos;
         at = text.find(pattern, restart ? 0 : at + replacement.size()))
        text.replace(at, pattern.size(), replacement);
}
