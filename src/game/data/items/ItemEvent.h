#pragma once

#include "core/events/GameEvent.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

class ItemInstance;

// A change to an item of the island, for the gameplay states.
class ItemEvent : public GameEventOf<ItemEvent> {
public:
    enum Kind : int32_t { PLACED = 1 };

    ItemEvent(boost::intrusive_ptr<ItemInstance> item, int32_t kind);
    ~ItemEvent() override;
    // Dispatches an event of the kind about the item.
    static void Send(ItemInstance* item, int32_t kind);

    boost::intrusive_ptr<ItemInstance> item;
    int32_t kind;
};
