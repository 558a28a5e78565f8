#include "core/services/GameStateQueries.h"

#include "core/services/GameServices.h"

namespace {

constexpr int32_t kHomeIslandState = 0;
constexpr int32_t kVisitState = 1;
constexpr int32_t kRandomVisitState = 2;

} // namespace

bool IsVisitState() {
    GameServices* game = GameServices::Get();
    const int32_t kind = game ? game->GetGameStateKind() : kHomeIslandState;
    return kind == kVisitState || kind == kRandomVisitState;
}

uint64_t GetFrameTime() {
    GameServices* game = GameServices::Get();
    return game ? game->GetFrameTime() : 0;
}
