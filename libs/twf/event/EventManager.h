#pragma once

#include "twf/event/CoreEvent.h"
#include "twf/thread/SpinLock.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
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
        bool sendOnly = false; // records that own memory: a queued copy would outlive it
    };

    EventManager();
    virtual ~EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // `slot` is the caller's type number; one below 1000 is filled with a new number.
    int32_t registerEventType(int32_t& slot, const char* name, int32_t size);
    // Records of the type are only sent; posting one is a programming error (asserted, then dropped).
    void markSendOnly(int32_t type);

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

    // One receiver as a delivery finds it; a new registration gives the receiver a new sequence.
    struct Route {
        EventReceiver* receiver;
        int32_t sequence;
    };

    // The index of each type number, and who is asked for each type index, in asking order. Built
    // under the lock whenever receivers or types change, never changed afterwards, and read by
    // deliveries without the lock.
    struct Routes {
        std::vector<int16_t> indexOfType; // by type number; kNoIndex for a number never registered
        std::vector<Route> asked;         // each index's receivers in turn, then those of every type
        std::vector<uint32_t> starts;     // where each of those runs begins in `asked`, and its end
        std::vector<Route> registered;

        int32_t indexOf(uint16_t type) const;
        std::pair<const Route*, const Route*> receiversOf(int32_t index) const;
        bool holds(const Route& route) const;
    };

    // Marks a send in progress: routes replaced meanwhile are freed once no send or drain reads them.
    class Reading {
    public:
        explicit Reading(EventManager& manager);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;

    private:
        EventManager& manager_;
    };

    static constexpr int16_t kNoIndex = -1;

    void addBuiltInType(uint16_t type, const char* enumerator, int32_t size);
    void addRegisteredType(int32_t number, const char* name, int32_t size);
    void registerReceiver(EventReceiver* receiver, int32_t priority, const std::vector<int32_t>& types);
    void unregisterReceiver(EventReceiver* receiver);
    bool deliver(CoreEvent& event);
    bool takePosted();
    void publishRoutes();
    void freeRetiredRoutes();

    std::unique_ptr<EventSerializer> serializer_;
    std::map<std::string, int32_t> names_;
    std::map<int32_t, TypeInfo> types_;
    std::list<EventReceiverData> receivers_;
    mutable SpinLock lock_;
    int32_t receiverCount_ = 0;
    int32_t sequence_ = 0;
    int32_t nextType_ = kFirstRegisteredType;
    std::vector<int32_t> sizes_; // by type index
    std::vector<bool> sendOnly_; // by type index

    // Posted records wait in `pending_`; a drain swaps it with `draining_`, so both keep their storage.
    std::vector<CoreEvent::DataType> pending_;
    size_t pendingCount_ = 0;
    std::atomic<bool> hasPending_{false};
    std::vector<CoreEvent::DataType> draining_; // touched by the draining thread only
    size_t drainCount_ = 0;
    size_t drainNext_ = 0;
    int drainDepth_ = 0;

    std::unique_ptr<Routes> routes_;               // the current routes, changed under the lock
    std::atomic<const Routes*> current_{nullptr};  // the same, for deliveries
    std::vector<std::unique_ptr<Routes>> retired_; // replaced while deliveries were under way
    std::atomic<int> readers_{0};                  // sends under way
    std::atomic<bool> drainReading_{false};
    std::atomic<bool> hasRetired_{false};
};

} // namespace twf
