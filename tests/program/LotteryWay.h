#pragma once

// The way into the lottery and out: the bell, where the island or the lottery draws it (as the game
// logs it after "where"), the log line of the lottery's start and its quit button.
#include "GameSession.h"

#include <cstdio>
#include <string>
#include <vector>

namespace programtest {

struct ScreenPoint {
    int x = -1, y = -1;
};

constexpr char kBellPoint[] = "Lottery bell on screen at ";
constexpr char kVisitBegins[] = "lottery:\tvisit begins";
constexpr char kQuitButton[] = "lottery.btn_quit";

// The bell's touch box on the screen as the game last logged it; (-1, -1) without one.
inline ScreenPoint BellOnScreen(GameSession& game) {
    ScreenPoint point;
    const size_t from = game.output().size();
    if (!game.Command("where")) return point;
    const std::vector<std::string> lines = game.LinesStarting(kBellPoint, from);
    if (lines.empty() ||
        std::sscanf(lines.back().c_str() + sizeof(kBellPoint) - 1, "%d %d", &point.x, &point.y) != 2)
        return ScreenPoint();
    return point;
}

} // namespace programtest
