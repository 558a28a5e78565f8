#pragma once

#include <cstdint>

// The kinds of gameplay state, one name each: what GameServices::GetGameStateKind and
// GameplayState::GetKind answer and RequestGameStateChange takes.
enum GameStateKind : int32_t { kHomeIslandState = 0, kNeighbourVisitState = 1, kRandomVisitState = 2 };
