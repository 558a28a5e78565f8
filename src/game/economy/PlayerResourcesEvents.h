#pragma once

#include "core/events/GameEvent.h"
#include "core/scripting/ScriptExportable.h"
#include "twf/event/CoreEvent.h"

#include <cstdint>

namespace twf {
class EventManager;
}

// The player's resources for the top bars of the HUD and the menus.
class PlayerResourcesEvent : public GameEventOf<PlayerResourcesEvent> {
public:
    PlayerResourcesEvent(int32_t xpPercent, int32_t hard, int32_t friends, int32_t soft, int32_t level)
        : xpPercent(xpPercent), hardBalance(hard), friendBalance(friends), softBalance(soft), level(level) {}

    int32_t xpPercent;
    int32_t hardBalance;
    int32_t friendBalance;
    int32_t softBalance;
    int32_t level;
};

// The resources as the scripts read them.
class PlayerResourcesPayload : public ScriptExportable {
public:
    PlayerResourcesPayload(float xp, float hard, float soft) : xp(xp), hardBalance(hard), softBalance(soft) {}
    void ExportToScript(lua_State* state) const override;

    float xp;
    float hardBalance;
    float softBalance;
};

// The framework record "game::player::playerResourcesChanged": it points at a payload that lives only
// while it is sent, so it is never queued.
struct PlayerResourcesChangedEvent : twf::CoreEvent {
    static constexpr const char* kName = "game::player::playerResourcesChanged";

    explicit PlayerResourcesChangedEvent(const PlayerResourcesPayload* payload);
    static int32_t GetType(twf::EventManager& events);

    const PlayerResourcesPayload* payload;
};
