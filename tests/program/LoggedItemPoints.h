#pragma once

// The items a run logged with their screen points ("Item ID on screen at PX PY").
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace programtest {

// By template id, each point the log gave, in the order logged.
inline std::multimap<std::string, std::pair<int, int>> loggedItemPoints(const std::string& log) {
    std::multimap<std::string, std::pair<int, int>> points;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string item, id, on, screen, at;
        int x = 0, y = 0;
        if (words >> item >> id >> on >> screen >> at >> x >> y && item == "Item" && on == "on" &&
            screen == "screen" && at == "at")
            points.emplace(id, std::make_pair(x, y));
    }
    return points;
}

} // namespace programtest
