#pragma once

#include "twf/event/CoreEvent.h"
#include "twf/thread/SpinLock.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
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
        bool allTypes;          // registered with an empty type list
        std::vector<bool> mask; // by type index
    };

    // One receiver as a delivery found it; a new registration gives the receiver a new sequence.
    struct Candidate {
        EventReceiver* receiver;
        int32_t sequence;
    };

    // The receivers one delivery asks, kept without allocating for the usual handful.
    class Snapshot {
    public:
        void push(const Candidate& candidate) {
            if (count_ < kInline) {
                inline_[count_] = candidate;
            } else {
                if (overflow_.empty()) overflow_.assign(inline_, inline_ + kInline);
                overflow_.push_back(candidate);
            }
            ++count_;
        }
        size_t size() const { return count_; }
        const Candidate& operator[](size_t i) const { return count_ <= kInline ? inline_[i] : overflow_[i]; }

    private:
        static constexpr size_t kInline = 16;
        Candidate inline_[kInline];
        std::vector<Candidate> overflow_;
        size_t count_ = 0;
    };

    void addBuiltInType(uint16_t type, const char* enumerator, int32_t size);
    void addRegisteredType(int32_t number, const char* name, int32_t size);
    bool deliver(CoreEvent& event);
    bool isRegistered(const Candidate& candidate) const;

    std::unique_ptr<EventSerializer> serializer_;
    std::deque<CoreEvent::DataType> queue_;
    std::map<std::string, int32_t> names_;
    std::map<int32_t, TypeInfo> types_;
    std::list<EventReceiverData> receivers_;
    mutable SpinLock lock_;
    int32_t receiverCount_ = 0;
    int32_t sequence_ = 0;
    int32_t nextType_ = kFirstRegisteredType;
    std::atomic<uint32_t> generation_{0}; // changes whenever a receiver is added or removed
};

} // namespace twf
