/*
 * Forwards questions to the running game, with fallback answers without one.
 */
#include "core/services/GameStateQueries.h"

#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"

namespace {} // namespace

bool IsVisitState() {
    GameServices* game = GameServices::Get();
    // The home island stands in for a missing game, giving false.
    const int32_t kind = game ? game->GetGameStateKind() : kHomeIslandState;
    return kind == kNeighbourVisitState || kind == kRandomVisitState;
}

uint64_t GetFrameTime() {
    GameServices* game = GameServices::Get();
    return game ? game->GetFrameTime() : 0;
}
