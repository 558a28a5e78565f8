/*
 * Announces an item change by dispatching a stack-built event, which holds a counted reference to
 * the item while handlers run.
 */
#include "game/data/items/ItemEvent.h"

#include "core/events/EventDispatcher.h"
#include "game/data/items/ItemInstance.h"

ItemEvent::ItemEvent(boost::intrusive_ptr<ItemInstance> item, int32_t kind)
    : item(std::move(item)), kind(kind) {}

ItemEvent::~ItemEvent() = default;

void ItemEvent::Send(ItemInstance* item, int32_t kind) {
    ItemEvent event(item, kind);
    EventDispatcher::GetInstance().Dispatch(&event);
}
