/*
 * Builds a monster event on the stack and dispatches it; its intrusive pointer holds the monster
 * for as long as the event exists.
 */
#include "game/monsters/MonsterEvent.h"

#include "core/events/EventDispatcher.h"
#include "game/monsters/MonsterInstance.h"

MonsterEvent::MonsterEvent(boost::intrusive_ptr<MonsterInstance> monster, int32_t kind)
    : monster(std::move(monster)), kind(kind) {}

MonsterEvent::~MonsterEvent() = default;

void MonsterEvent::Send(MonsterInstance* monster, int32_t kind) {
    MonsterEvent event(monster, kind);
    EventDispatcher::GetInstance().Dispatch(&event);
}
