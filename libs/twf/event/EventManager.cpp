#include "twf/event/EventManager.h"

#include "twf/app/App.h"
#include "twf/event/EventSerializer.h"
#include "twf/input/InputDevice.h"
#include "twf/input/InputEvents.h"
#include "twf/log/Log.h"
#include "twf/text/Format.h"

#include <algorithm>
#include <cassert>

namespace twf {
namespace {

constexpr size_t kFirstQueueSlots = 16;

// Copies `size` bytes (4 to 128) in a few fixed-size moves, overlapping rather than reading past the
// record: a copy of variable length starts slowly for the few bytes that most records have.
void copyRecord(unsigned char* to, const unsigned char* from, size_t size) {
    constexpr size_t kChunk = 16;
    constexpr size_t kWord = 8;
    constexpr size_t kHalfWord = 4;
    if (size >= kChunk) {
        for (size_t at = 0; at + kChunk < size; at += kChunk)
            std::memcpy(to + at, from + at, kChunk);
        std::memcpy(to + size - kChunk, from + size - kChunk, kChunk);
    } else if (size >= kWord) {
        std::memcpy(to, from, kWord);
        std::memcpy(to + size - kWord, from + size - kWord, kWord);
    } else {
        std::memcpy(to, from, kHalfWord);
        std::memcpy(to + size - kHalfWord, from + size - kHalfWord, kHalfWord);
    }
}

} // namespace

EventManager::EventManager() : serializer_(std::make_unique<EventSerializer>()) {
    struct BuiltIn {
        uint16_t type;
        const char* name;
        size_t size;
    };
    static const BuiltIn builtIns[] = {
        {AET_ORIENTATION, "twf::AET_ORIENTATION", sizeof(CodeEvent)},
        {AET_SYSTEM, "twf::AET_SYSTEM", sizeof(CodeEvent)},
        {AET_DISPLAY, "twf::AET_DISPLAY", sizeof(DisplayEvent)},
        {IET_MOUSE_BTN_DOWN, "twf::IET_MOUSE_BTN_DOWN", sizeof(MouseEvent)},
        {IET_MOUSE_BTN_UP, "twf::IET_MOUSE_BTN_UP", sizeof(MouseEvent)},
        {IET_MOUSE_MOVED, "twf::IET_MOUSE_MOVED", sizeof(MouseEvent)},
        {IET_MOUSE_WHEEL, "twf::IET_MOUSE_WHEEL", sizeof(MouseEvent)},
        {IET_KEY_PRESSED, "twf::IET_KEY_PRESSED", sizeof(KeyEvent)},
        {IET_KEY_RELEASED, "twf::IET_KEY_RELEASED", sizeof(KeyEvent)},
        {IET_GAMEPAD_BUTTON_PRESSED, "twf::IET_GAMEPAD_BUTTON_PRESSED", sizeof(GamepadButtonEvent)},
        {IET_GAMEPAD_BUTTON_RELEASED, "twf::IET_GAMEPAD_BUTTON_RELEASED", sizeof(GamepadButtonEvent)},
        {IET_GAMEPAD_CURSOR_IN, "twf::IET_GAMEPAD_CURSOR_IN", sizeof(CursorEvent)},
        {IET_GAMEPAD_CURSOR_MOVED, "twf::IET_GAMEPAD_CURSOR_MOVED", sizeof(CursorEvent)},
        {IET_GAMEPAD_CURSOR_OUT, "twf::IET_GAMEPAD_CURSOR_OUT", sizeof(CursorEvent)},
        {IET_GAMEPAD_SENSOR_STICK_CHANGED, "twf::IET_GAMEPAD_SENSOR_STICK_CHANGED", sizeof(SensorEvent)},
        {IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED, "twf::IET_GAMEPAD_SENSOR_ACCELEROMETER_CHANGED",
         sizeof(SensorEvent)},
        {IET_GAMEPAD_SENSOR_GYROSCOPE_CHANGED, "twf::IET_GAMEPAD_SENSOR_GYROSCOPE_CHANGED",
         sizeof(SensorEvent)},
        {IET_TOUCHPAD_PINCH, "twf::IET_TOUCHPAD_PINCH", sizeof(TouchEvent)},
        {IET_TOUCHPAD_BEGAN, "twf::IET_TOUCHPAD_BEGAN", sizeof(TouchEvent)},
        {IET_TOUCHPAD_MOVED, "twf::IET_TOUCHPAD_MOVED", sizeof(TouchEvent)},
        {IET_TOUCHPAD_ENDED, "twf::IET_TOUCHPAD_ENDED", sizeof(TouchEvent)},
        {IET_TOUCHPAD_CANCELLED, "twf::IET_TOUCHPAD_CANCELLED", sizeof(TouchEvent)},
    };
    for (const BuiltIn& builtIn : builtIns)
        addBuiltInType(builtIn.type, builtIn.name, static_cast<int32_t>(builtIn.size));
    publishRoutes();
}

EventManager::~EventManager() = default;

void EventManager::addBuiltInType(uint16_t type, const char* enumerator, int32_t size) {
    char name[256];
    Sprintf_s(name, "%s#%d", enumerator, static_cast<int>(type));
    TypeInfo& info = types_[type];
    info.name = name;
    info.serializer = EventSerializer::handles(type) ? serializer_.get() : nullptr;
    info.size = size;
    info.index = static_cast<int32_t>(types_.size()) - 1;
    sizes_.push_back(size);
    sendOnly_.push_back(false);
}

int32_t EventManager::registerEventType(int32_t& slot, const char* name, int32_t size) {
    {
        ScopedLock<SpinLock> hold(lock_);
        const auto known = types_.find(slot);
        if (slot >= kFirstRegisteredType && known != types_.end() && known->second.name == name) return slot;
        if (slot >= kFirstRegisteredType && known == types_.end()) {
            // A number given by an earlier manager (the slots outlive it): this one learns its size too,
            // or the records it queues would lose their payload.
            addRegisteredType(slot, name, size);
        } else {
            // A new type, or an earlier manager's number that this one gave another type: the slot
            // takes a number of its own, so the two never share a number (nor its send-only mark).
            slot = nextType_++;
            addRegisteredType(slot, name, size);
        }
        publishRoutes();
    }
    freeRetiredRoutes();
    return slot;
}

void EventManager::addRegisteredType(int32_t number, const char* name, int32_t size) {
    names_[name] = number;
    TypeInfo& info = types_[number];
    info.name = name;
    info.size = size;
    info.index = static_cast<int32_t>(types_.size()) - 1;
    sizes_.push_back(size);
    sendOnly_.push_back(false);
    if (nextType_ <= number) nextType_ = number + 1;
}

const EventManager::TypeInfo* EventManager::findType(int32_t type) const {
    ScopedLock<SpinLock> hold(lock_);
    auto it = types_.find(type);
    return it == types_.end() ? nullptr : &it->second;
}

void EventManager::markSendOnly(int32_t type) {
    ScopedLock<SpinLock> hold(lock_);
    auto it = types_.find(type);
    if (it == types_.end()) return;
    it->second.sendOnly = true;
    sendOnly_[size_t(it->second.index)] = true;
}

void EventManager::postEvent(const CoreEvent& event) {
    ScopedLock<SpinLock> hold(lock_);
    const int32_t index = routes_->indexOf(event.type);
    if (index >= 0 && sendOnly_[size_t(index)]) {
        assert(!"a send-only event was posted");
        logf(kStandardError, LogSeverity::Error, "Event type %d is send-only: posted record dropped\n",
             int(event.type));
        return;
    }
    // A type never registered has no known size: only its header is certain to exist.
    const size_t size =
        index < 0 ? sizeof(CoreEvent)
                  : std::clamp(static_cast<size_t>(sizes_[index]), sizeof(CoreEvent), CoreEvent::kMaxSize);
    if (pendingCount_ == pending_.size()) pending_.resize(std::max(kFirstQueueSlots, 2 * pending_.size()));
    CoreEvent::DataType& slot = pending_[pendingCount_++];
    copyRecord(slot.bytes, reinterpret_cast<const unsigned char*>(&event), size);
    // The header is written anew rather than changed in the slot: reading back bytes just copied
    // stalls the store buffer.
    CoreEvent header = event;
    header.flags |= CoreEvent::FLAG_QUEUED;
    std::memcpy(slot.bytes, &header, sizeof(header));
    hasPending_.store(true, std::memory_order_release);
}

bool EventManager::sendEvent(CoreEvent& event) {
    Reading reading(*this);
    return deliver(event);
}

// Records are delivered where they lie in the batch. A drain that a receiver starts goes on with the
// batch under way; only the outermost one takes the records posted meanwhile, after the batch. A drain
// counts as reading the routes from the moment it takes a batch, under the lock, to its end.
void EventManager::dispatchQueuedEvents() {
    ++drainDepth_;
    do {
        while (drainNext_ < drainCount_)
            deliver(*reinterpret_cast<CoreEvent*>(draining_[drainNext_++].bytes));
    } while (drainDepth_ == 1 && takePosted());
    if (drainDepth_ == 1 && drainReading_.load(std::memory_order_relaxed)) {
        drainReading_.store(false, std::memory_order_release);
        // Routes retired just before the flag cleared wait for the next chance to be freed.
        if (hasRetired_.load(std::memory_order_relaxed)) freeRetiredRoutes();
    }
    --drainDepth_;
}

bool EventManager::takePosted() {
    if (!hasPending_.load(std::memory_order_acquire)) return false;
    {
        ScopedLock<SpinLock> hold(lock_);
        pending_.swap(draining_);
        drainCount_ = pendingCount_;
        pendingCount_ = 0;
        hasPending_.store(false, std::memory_order_relaxed);
        drainReading_.store(true, std::memory_order_relaxed);
    }
    drainNext_ = 0;
    return drainCount_ > 0;
}

inline std::pair<const EventManager::Route*, const EventManager::Route*>
EventManager::Routes::receiversOf(int32_t index) const {
    // The last run holds the receivers of every type: those asked for an unknown or newer type.
    const size_t everyType = starts.size() - 2;
    const size_t run = index < 0 || static_cast<size_t>(index) > everyType ? everyType : index;
    return {asked.data() + starts[run], asked.data() + starts[run + 1]};
}

int32_t EventManager::Routes::indexOf(uint16_t type) const {
    return type < indexOfType.size() ? indexOfType[type] : kNoIndex;
}

bool EventManager::Routes::holds(const Route& route) const {
    return std::any_of(registered.begin(), registered.end(), [&route](const Route& entry) {
        return entry.receiver == route.receiver && entry.sequence == route.sequence;
    });
}

bool EventManager::deliver(CoreEvent& event) {
    if (!onEvent(event)) return false;
    const Routes* routes = current_.load(); // ordered after a send began reading, see freeRetiredRoutes
    const auto [first, last] = routes->receiversOf(routes->indexOf(event.type));
    // The lock is not held while receivers run: they may post, add or remove receivers. A receiver
    // removed (or registered anew) during the walk is not asked afterwards.
    for (const Route* route = first; route != last; ++route) {
        const Routes* now = current_.load(std::memory_order_acquire);
        if (now != routes && !now->holds(*route)) continue;
        if (!route->receiver->enabled) continue;
        if (route->receiver->onEvent(event)) return true;
    }
    return false;
}

// Under the lock. The routes replaced stay until no delivery may still be reading them.
void EventManager::publishRoutes() {
    auto routes = std::make_unique<Routes>();
    const size_t typeCount = types_.size();
    for (size_t index = 0; index <= typeCount; ++index) { // the run after the last index: every type
        routes->starts.push_back(static_cast<uint32_t>(routes->asked.size()));
        for (const EventReceiverData& entry : receivers_)
            if (entry.allTypes || (index < entry.mask.size() && entry.mask[index]))
                routes->asked.push_back(Route{entry.receiver, entry.sequence});
    }
    routes->starts.push_back(static_cast<uint32_t>(routes->asked.size()));
    for (const EventReceiverData& entry : receivers_)
        routes->registered.push_back(Route{entry.receiver, entry.sequence});
    routes->indexOfType.assign(static_cast<size_t>(nextType_), kNoIndex);
    for (const auto& [number, info] : types_)
        routes->indexOfType[static_cast<size_t>(number)] = static_cast<int16_t>(info.index);
    if (routes_) {
        retired_.push_back(std::move(routes_));
        hasRetired_.store(true);
    }
    routes_ = std::move(routes);
    current_.store(routes_.get());
}

// Sends count themselves in before they load the routes, and routes are replaced before the count is
// read here: a send that the count misses can only have loaded the routes that are current. A drain
// marks itself under the lock.
void EventManager::freeRetiredRoutes() {
    std::vector<std::unique_ptr<Routes>> unread;
    {
        ScopedLock<SpinLock> hold(lock_);
        if (readers_.load() != 0 || drainReading_.load(std::memory_order_acquire)) return;
        unread.swap(retired_);
        hasRetired_.store(false);
    }
}

EventManager::Reading::Reading(EventManager& manager) : manager_(manager) {
    manager_.readers_.fetch_add(1);
}

EventManager::Reading::~Reading() {
    if (manager_.readers_.fetch_sub(1) == 1 && manager_.hasRetired_.load()) manager_.freeRetiredRoutes();
}

void EventManager::addEventReceiver(EventReceiver* receiver, int32_t priority,
                                    const std::vector<int32_t>& types) {
    registerReceiver(receiver, priority, types);
    freeRetiredRoutes();
}

void EventManager::removeEventReceiver(EventReceiver* receiver) {
    unregisterReceiver(receiver);
    freeRetiredRoutes();
}

void EventManager::registerReceiver(EventReceiver* receiver, int32_t priority,
                                    const std::vector<int32_t>& types) {
    ScopedLock<SpinLock> hold(lock_);
    auto it = std::find_if(receivers_.begin(), receivers_.end(),
                           [receiver](const EventReceiverData& entry) { return entry.receiver == receiver; });
    if (it == receivers_.end()) {
        receivers_.push_back(EventReceiverData{});
        it = std::prev(receivers_.end());
        ++receiverCount_;
    }
    it->receiver = receiver;
    it->priority = priority;
    it->sequence = sequence_++;
    it->allTypes = types.empty();
    it->mask.clear();
    // A number never registered has no index and sets no bit.
    for (int32_t type : types) {
        auto info = types_.find(type);
        if (info == types_.end()) continue;
        const size_t index = static_cast<size_t>(info->second.index);
        if (it->mask.size() < index + 1) it->mask.resize(index + 1, false);
        it->mask[index] = true;
    }
    receivers_.sort([](const EventReceiverData& a, const EventReceiverData& b) {
        return a.priority != b.priority ? a.priority > b.priority : a.sequence < b.sequence;
    });
    publishRoutes();
}

void EventManager::unregisterReceiver(EventReceiver* receiver) {
    ScopedLock<SpinLock> hold(lock_);
    auto it = std::find_if(receivers_.begin(), receivers_.end(),
                           [receiver](const EventReceiverData& entry) { return entry.receiver == receiver; });
    if (it == receivers_.end()) return;
    receivers_.erase(it);
    --receiverCount_;
    publishRoutes();
}

bool EventManager::onEvent(CoreEvent& event) {
    if (event.type == AET_ORIENTATION) {
        const auto index = static_cast<uint32_t>(static_cast<CodeEvent&>(event).code);
        if (index > 3) return true;
        App* app = App::getInstance();
        return app && app->setOrientation(1 << index);
    }
    // Input records update their device first, so receivers read its current state; a device drops
    // the records it does not track.
    if (isInputEventType(event.type) && event.type != IET_TOUCHPAD_PINCH) {
        InputDevice* device = static_cast<InputEvent&>(event).device;
        return !device || device->onEvent(event);
    }
    return true;
}

} // namespace twf
