/*
 * Gives scripts the player's resources as a table and sets up the event that carries them, whose
 * constructor registers its type with the app's event manager.
 */
#include "game/economy/PlayerResourcesEvents.h"

#include "twf/app/App.h"
#include "twf/event/EventManager.h"

namespace {

int32_t registeredType = 0;

} // namespace

void PlayerResourcesPayload::ExportToScript(lua_State* state) const {
    const int table = CreateTable(state);
    SetFloatField(state, table, "crystals", hardBalance);
    SetFloatField(state, table, "gold", softBalance);
    // The payload holds no mana amount, so scripts read a constant 0.
    SetFloatField(state, table, "mana", 0.0f);
    SetFloatField(state, table, "xp", xp);
}

PlayerResourcesChangedEvent::PlayerResourcesChangedEvent(const PlayerResourcesPayload* resources)
    : payload(resources) {
    flags = 0;
    twf::App* app = twf::App::getInstance();
    // Without an app there is no manager to register with, and the type stays 0.
    type = uint16_t(app ? GetType(app->getEventManager()) : 0);
}

int32_t PlayerResourcesChangedEvent::GetType(twf::EventManager& events) {
    const int32_t number =
        events.registerEventType(registeredType, kName, int32_t(sizeof(PlayerResourcesChangedEvent)));
    events.markSendOnly(number);
    return number;
}
