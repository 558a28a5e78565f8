#include "core/constants/GameVersion.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> splitParts(const std::string& version) {
    std::vector<std::string> parts;
    std::istringstream in(version);
    std::string part;
    while (std::getline(in, part, '.'))
        parts.push_back(part);
    return parts;
}

bool isNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int compareParts(const std::string& a, const std::string& b) {
    if (isNumber(a) && isNumber(b)) {
        const std::string::size_type aStart = std::min(a.find_first_not_of('0'), a.size());
        const std::string::size_type bStart = std::min(b.find_first_not_of('0'), b.size());
        const std::string aDigits = a.substr(aStart);
        const std::string bDigits = b.substr(bStart);
        if (aDigits.size() != bDigits.size()) return aDigits.size() < bDigits.size() ? -1 : 1;
        return aDigits.compare(bDigits);
    }
    return a.compare(b);
}

} // namespace

std::string ReadGameVersion(const std::string& text) {
    std::string version = "0";
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("GameVersion") == std::string::npos) continue;
        const std::string::size_type last = line.rfind('"');
        if (last == std::string::npos || last == 0) continue;
        const std::string::size_type before = line.rfind('"', last - 1);
        if (before == std::string::npos) continue;
        version = line.substr(before + 1, last - before - 1);
    }
    return version;
}

int CompareGameVersions(const std::string& a, const std::string& b) {
    const std::vector<std::string> aParts = splitParts(a);
    const std::vector<std::string> bParts = splitParts(b);
    const size_t count = std::max(aParts.size(), bParts.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string aPart = i < aParts.size() ? aParts[i] : "0";
        const std::string bPart = i < bParts.size() ? bParts[i] : "0";
        const int order = compareParts(aPart, bPart);
        if (order != 0) return order < 0 ? -1 : 1;
    }
    return 0;
}
