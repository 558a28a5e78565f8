#pragma once

#include "core/events/EventDispatcher.h"
#include "core/memory/UnitHeap.h"

#include <cstdint>
#include <list>

// Hands out list nodes from the pooled allocator.
template <typename T> class UnitHeapAllocator {
public:
    using value_type = T;

    UnitHeapAllocator() = default;
    template <typename U> UnitHeapAllocator(const UnitHeapAllocator<U>&) {}

    T* allocate(size_t count) { return static_cast<T*>(UnitHeap::Alloc(0, count * sizeof(T), nullptr, 0)); }
    void deallocate(T* block, size_t) { UnitHeap::Free(block); }

    template <typename U> bool operator==(const UnitHeapAllocator<U>&) const { return true; }
    template <typename U> bool operator!=(const UnitHeapAllocator<U>&) const { return false; }
};

// The game-event subscriptions of one object, dropped together when it goes away (or earlier).
class EventSubscriptions {
public:
    EventSubscriptions() = default;
    ~EventSubscriptions() { UnsubscribeAll(); }
    EventSubscriptions(const EventSubscriptions&) = delete;
    EventSubscriptions& operator=(const EventSubscriptions&) = delete;

    // Files the pair in the list, then adds the listener to the dispatcher.
    void Subscribe(int32_t typeNumber, const GameEventListenerPtr& listener);
    template <typename Event> void Subscribe(const GameEventListenerPtr& listener) {
        Subscribe(Event::Type(), listener);
    }
    // Removes every listener from the dispatcher, in subscription order, and empties the list.
    void UnsubscribeAll();

    bool Empty() const { return entries_.empty(); }

private:
    struct Entry {
        int32_t typeNumber;
        GameEventListenerPtr listener;
    };

    std::list<Entry, UnitHeapAllocator<Entry>> entries_;
};
