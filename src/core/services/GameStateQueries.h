#pragma once

#include <cstdint>

// Questions about the current gameplay state, false or 0 without a game.

// The two states that show another player's island (kinds 1 and 2).
bool IsVisitState();
// The length of the last frame in milliseconds.
uint64_t GetFrameTime();
