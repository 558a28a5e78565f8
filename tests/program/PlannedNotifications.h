#pragma once

// The local notifications a run planned, as the notifications stand-in logs them.
#include "GameSession.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace programtest {

constexpr char kNotificationPlanned[] = "Local notification scheduled: ";

// The delays in seconds of the notifications planned so far, in order.
inline std::vector<double> PlannedDelays(const GameSession& game) {
    std::vector<double> delays;
    for (const std::string& line : game.LinesStarting(kNotificationPlanned)) {
        const size_t in = line.find("\" in ");
        if (in != std::string::npos) delays.push_back(std::atof(line.c_str() + in + 5));
    }
    return delays;
}

} // namespace programtest
