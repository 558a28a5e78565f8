#pragma once

// The severity file the game writes beside its log when FABLEMOOR_SEVERITY_FILE names it: a line's
// severity, a tab, then its text.
#include "GameRunFixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace programtest {

struct RecordedLine {
    std::string severity;
    std::string text;
};

inline std::vector<RecordedLine> readSeverityFile(const std::string& path) {
    std::vector<RecordedLine> lines;
    std::istringstream in(readFile(path));
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        lines.push_back(tab == std::string::npos ? RecordedLine{"", line}
                                                 : RecordedLine{line.substr(0, tab), line.substr(tab + 1)});
    }
    return lines;
}

} // namespace programtest
