#pragma once

#include "twf/event/CoreEvent.h"
#include "twf/thread/SpinLock.h"

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace twf {

class EventSerializer;

// The framework's event bus: records are sent at once or posted for the next frame's drain, and
// offered to receivers by priority until one consumes them.
class EventManager {
public:
    static constexpr int32_t kFirstRegisteredType = 1000;

    struct TypeInfo {
        std::string name;
        EventSerializer* serializer = nullptr;
        int32_t size = 0;
        int32_t index = -1;
    };

    EventManager();
    virtual ~EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // `slot` is the caller's type number; one below 1000 is filled with a new number.
    int32_t registerEventType(int32_t& slot, const char* name, int32_t size);

    void postEvent(const CoreEvent& event);
    bool sendEvent(CoreEvent& event);
    void dispatchQueuedEvents();

    // An empty type list means every type.
    void addEventReceiver(EventReceiver* receiver, int32_t priority, const std::vector<int32_t>& types);
    void removeEventReceiver(EventReceiver* receiver);

    // The manager's own routing, run before any receiver sees a record; false drops the record.
    virtual bool onEvent(CoreEvent& event);

    const TypeInfo* findType(int32_t type) const;
    int32_t receiverCount() const { return receiverCount_; }

private:
    struct EventReceiverData {
        EventReceiver* receiver;
        int32_t priority;
        int32_t sequence;
        std::vector<bool> mask;
    };

    void addBuiltInType(uint16_t type, const char* enumerator, int32_t size);
    bool deliver(CoreEvent& event);

    std::deque<CoreEvent::DataType> queue_;
    std::map<std::string, int32_t> names_;
    std::map<int32_t, TypeInfo> types_;
    std::list<EventReceiverData> receivers_;
    mutable SpinLock lock_;
    int32_t receiverCount_ = 0;
    int32_t sequence_ = 0;
    int32_t nextType_ = kFirstRegisteredType;
};

} // namespace twf
