#pragma once

#include "core/events/GameEvent.h"
#include "twf/event/CoreEvent.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>
#include <list>
#include <map>

namespace lumora::scene {
class CSceneCollider;
class ISceneNode;
} // namespace lumora::scene

// A touch position re-posted as a game event.
template <typename Event> class PickTouchEventOf : public GameEventOf<Event> {
public:
    PickTouchEventOf(int32_t x, int32_t y) : x(x), y(y) {}
    const int32_t x;
    const int32_t y;
};
class PickTouchBeganEvent : public PickTouchEventOf<PickTouchBeganEvent> {
    using PickTouchEventOf::PickTouchEventOf;
};
class PickTouchMovedEvent : public PickTouchEventOf<PickTouchMovedEvent> {
    using PickTouchEventOf::PickTouchEventOf;
};
class PickTouchEndedEvent : public PickTouchEventOf<PickTouchEndedEvent> {
    using PickTouchEventOf::PickTouchEventOf;
};
// A listener of id mask 4 picked a node at the position.
class NodePickedEvent : public PickTouchEventOf<NodePickedEvent> {
    using PickTouchEventOf::PickTouchEventOf;
};

// Turns pointer and touch records into picks of the scene for the listeners of each record type, and
// re-posts touches as game events. Each gameplay state holds one over its scene's collision manager;
// nothing adds it to the framework's receivers.
class TouchPickDispatcher : public twf::EventReceiver {
public:
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;
    using PickCallback = std::function<void(const NodePtr&)>;

    // The mask whose picks are announced as NodePickedEvent.
    static constexpr int32_t kAnnouncedMask = 4;

    TouchPickDispatcher();

    void SetCollisionManager(lumora::scene::CSceneCollider* collider);
    lumora::scene::CSceneCollider* GetCollisionManager() const { return collider_.get(); }
    // A listener for records of the type (202, 215-217), asked in the order added.
    void AddPickListener(uint16_t type, int32_t idMask, PickCallback callback);
    // Every listener and the collision manager go.
    void Clear();
    size_t CountListeners() const;

    // Never consumes the record.
    bool onEvent(twf::CoreEvent& event) override;

private:
    struct PickListener {
        int32_t idMask;
        PickCallback callback;
    };

    void Pick(uint16_t type, int16_t x, int16_t y);

    boost::intrusive_ptr<lumora::scene::CSceneCollider> collider_;
    std::map<uint16_t, std::list<PickListener>> listeners_;
};
