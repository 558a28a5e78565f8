#pragma once

// The severity file a run writes beside its log ("FABLEMOOR_SEVERITY_FILE"): each line the log wrote,
// behind its severity and a tab.
#include "GameRunFixture.h"

#include <gtest/gtest.h>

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

inline bool isFaulty(const RecordedLine& line) {
    return line.severity == "error" || line.severity == "fatal";
}

// A test fails on each line of the file at error or fatal level, and on an empty file.
inline void expectNoFaultyLine(const std::string& path) {
    const std::vector<RecordedLine> lines = readSeverityFile(path);
    EXPECT_FALSE(lines.empty()) << path;
    for (const RecordedLine& line : lines)
        EXPECT_FALSE(isFaulty(line)) << line.severity << ": " << line.text;
}

} // namespace programtest
