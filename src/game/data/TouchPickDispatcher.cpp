/*
 * Runs a scene pick for each listener registered for the type of an incoming pointer or touch
 * record, then posts touches on as game events. Listeners are kept by record type, and onEvent
 * feeds their lists through Pick. Without a collision manager no pick succeeds, yet touches are
 * still posted.
 */
#include "game/data/TouchPickDispatcher.h"

#include "game/data/ScenePicking.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/SceneCollider.h"
#include "twf/input/InputEvents.h"

namespace {

template <typename Event> void Post(int16_t x, int16_t y) {
    // The event lives on the stack, so it exists only until Dispatch returns.
    Event event(x, y);
    EventDispatcher::GetInstance().Dispatch(&event);
}

} // namespace

TouchPickDispatcher::TouchPickDispatcher() = default;

void TouchPickDispatcher::SetCollisionManager(lumora::scene::CSceneCollider* collider) {
    collider_ = collider;
}

void TouchPickDispatcher::AddPickListener(uint16_t type, int32_t idMask, PickCallback callback) {
    listeners_[type].push_back({idMask, std::move(callback)});
}

void TouchPickDispatcher::Clear() {
    listeners_.clear();
    collider_.reset();
}

size_t TouchPickDispatcher::CountListeners() const {
    size_t count = 0;
    for (const auto& entry : listeners_)
        count += entry.second.size();
    return count;
}

void TouchPickDispatcher::Pick(uint16_t type, int16_t x, int16_t y) {
    // A callback may add a listener of the same type: a std::list stays valid while it grows, and
    // the new one is asked in this same pass. It must not call Clear, which would destroy the list
    // being walked.
    for (const PickListener& listener : listeners_[type]) {
        // Each listener has its own mask, so the pick is repeated for each and may find different
        // nodes.
        const NodePtr node = collider_ ? PickSceneNodeAt(*collider_, x, y, listener.idMask) : nullptr;
        if (!node) continue;
        if (listener.idMask == kAnnouncedMask) Post<NodePickedEvent>(x, y);
        if (listener.callback) listener.callback(node);
    }
}

bool TouchPickDispatcher::onEvent(twf::CoreEvent& event) {
    switch (event.type) {
    case twf::IET_MOUSE_MOVED: {
        const auto& pointer = static_cast<const twf::MouseEvent&>(event);
        Pick(event.type, pointer.x, pointer.y);
        break;
    }
    case twf::IET_TOUCHPAD_BEGAN:
    case twf::IET_TOUCHPAD_MOVED:
    case twf::IET_TOUCHPAD_ENDED: {
        const auto& touch = static_cast<const twf::TouchEvent&>(event);
        Pick(event.type, touch.x, touch.y);
        // Posted after the picks, so pick callbacks have run before the game event's handlers.
        if (event.type == twf::IET_TOUCHPAD_BEGAN) Post<PickTouchBeganEvent>(touch.x, touch.y);
        if (event.type == twf::IET_TOUCHPAD_MOVED) Post<PickTouchMovedEvent>(touch.x, touch.y);
        if (event.type == twf::IET_TOUCHPAD_ENDED) Post<PickTouchEndedEvent>(touch.x, touch.y);
        break;
    }
    default:
        break;
    }
    return false;
}
