#include "bdae/AnimationEvents.h"

#include <cstdlib>
#include <sstream>

namespace bdae {
namespace {

constexpr int32_t kMillisecondKeys = 4;

} // namespace

bool readAnimationEvents(std::istream& in, SEventTableSource& events, std::string& error) {
    events = SEventTableSource();
    events.keyType = kMillisecondKeys;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string time;
        std::getline(fields, time, '\t');
        char* end = nullptr;
        const long milliseconds = std::strtol(time.c_str(), &end, 10);
        std::vector<std::string> names;
        for (std::string name; std::getline(fields, name, '\t');)
            if (!name.empty()) names.push_back(name);
        const bool later = events.keys.empty() || milliseconds > events.keys.back();
        if (time.empty() || *end != '\0' || milliseconds < 0 || milliseconds > INT32_MAX || !later ||
            names.empty()) {
            error = "line " + std::to_string(number) +
                    ": a time in milliseconds after the one before, then " +
                    "the names of its events, tab-separated";
            return false;
        }
        events.keys.push_back(static_cast<int32_t>(milliseconds));
        events.names.push_back(names);
    }
    return true;
}

} // namespace bdae
