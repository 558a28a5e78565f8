#include "twf/event/EventManager.h"

#include "twf/app/App.h"
#include "twf/event/EventSerializer.h"
#include "twf/input/InputDevice.h"
#include "twf/input/InputEvents.h"
#include "twf/text/Format.h"

#include <algorithm>

namespace twf {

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
}

int32_t EventManager::registerEventType(int32_t& slot, const char* name, int32_t size) {
    ScopedLock<SpinLock> hold(lock_);
    if (slot >= kFirstRegisteredType) {
        // A number given by an earlier manager (the slots outlive it): this one learns its size too,
        // or the records it queues would lose their payload.
        if (types_.count(slot) == 0) addRegisteredType(slot, name, size);
        return slot;
    }
    const int32_t number = nextType_++;
    addRegisteredType(number, name, size);
    slot = number;
    return number;
}

void EventManager::addRegisteredType(int32_t number, const char* name, int32_t size) {
    names_[name] = number;
    TypeInfo& info = types_[number];
    info.name = name;
    info.size = size;
    info.index = static_cast<int32_t>(types_.size()) - 1;
    if (nextType_ <= number) nextType_ = number + 1;
}

const EventManager::TypeInfo* EventManager::findType(int32_t type) const {
    ScopedLock<SpinLock> hold(lock_);
    auto it = types_.find(type);
    return it == types_.end() ? nullptr : &it->second;
}

void EventManager::postEvent(const CoreEvent& event) {
    ScopedLock<SpinLock> hold(lock_);
    auto it = types_.find(event.type);
    // A type never registered has no known size: only its header is certain to exist.
    size_t size = it == types_.end() ? sizeof(CoreEvent) : static_cast<size_t>(it->second.size);
    size = std::min(size, CoreEvent::kMaxSize);
    CoreEvent::DataType slot{};
    std::memcpy(slot.bytes, &event, size);
    reinterpret_cast<CoreEvent*>(slot.bytes)->flags |= CoreEvent::FLAG_QUEUED;
    queue_.push_back(slot);
}

bool EventManager::sendEvent(CoreEvent& event) {
    return deliver(event);
}

void EventManager::dispatchQueuedEvents() {
    for (;;) {
        CoreEvent::DataType slot;
        {
            ScopedLock<SpinLock> hold(lock_);
            if (queue_.empty()) return;
            slot = queue_.front();
            queue_.pop_front();
        }
        deliver(*reinterpret_cast<CoreEvent*>(slot.bytes));
    }
}

bool EventManager::isRegistered(const Candidate& candidate) const {
    ScopedLock<SpinLock> hold(lock_);
    for (const EventReceiverData& entry : receivers_)
        if (entry.receiver == candidate.receiver && entry.sequence == candidate.sequence) return true;
    return false;
}

bool EventManager::deliver(CoreEvent& event) {
    if (!onEvent(event)) return false;
    Snapshot asked;
    uint32_t generation = 0;
    {
        ScopedLock<SpinLock> hold(lock_);
        if (receivers_.empty()) return false;
        auto type = types_.find(event.type);
        const int32_t index = type == types_.end() ? -1 : type->second.index;
        for (const EventReceiverData& entry : receivers_) {
            const bool wanted =
                entry.allTypes ||
                (index >= 0 && static_cast<size_t>(index) < entry.mask.size() && entry.mask[index]);
            if (wanted) asked.push(Candidate{entry.receiver, entry.sequence});
        }
        generation = generation_;
    }
    // The lock is not held while receivers run: they may post, add or remove receivers. A receiver
    // removed (or registered anew) during the walk is not asked afterwards.
    for (size_t i = 0; i < asked.size(); ++i) {
        const Candidate& candidate = asked[i];
        if (generation_ != generation && !isRegistered(candidate)) continue;
        if (!candidate.receiver->enabled) continue;
        if (candidate.receiver->onEvent(event)) return true;
    }
    return false;
}

void EventManager::addEventReceiver(EventReceiver* receiver, int32_t priority,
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
    ++generation_;
}

void EventManager::removeEventReceiver(EventReceiver* receiver) {
    ScopedLock<SpinLock> hold(lock_);
    auto it = std::find_if(receivers_.begin(), receivers_.end(),
                           [receiver](const EventReceiverData& entry) { return entry.receiver == receiver; });
    if (it == receivers_.end()) return;
    receivers_.erase(it);
    --receiverCount_;
    ++generation_;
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
