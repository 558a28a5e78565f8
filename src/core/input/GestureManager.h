#pragma once

#include "core/input/InputReceiver.h"
#include "core/input/InputSources.h"
#include "core/input/TouchGesture.h"

#include "twf/event/CoreEvent.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace twf {
class EventManager;
}

// Turns the framework's input records into the game's touch input (drags, taps, double taps, long
// touches, holds) and offers every input record to the receivers of the top input layer, in
// priority order, until one consumes it. Thresholds are constants 46-51. Runs on the frame thread.
class GestureManager : public twf::EventReceiver {
public:
    struct Position {
        int16_t x;
        int16_t y;
    };

    // Registers with the event manager at priority 200 for every type and pushes the base layer.
    GestureManager(const GestureClock& clock, twf::EventManager& events);
    ~GestureManager() override;
    GestureManager(const GestureManager&) = delete;
    GestureManager& operator=(const GestureManager&) = delete;

    // Takes input records (200-218) while input is on; leaves everything else to later receivers.
    bool onEvent(twf::CoreEvent& event) override;
    // Once per frame: delivers a confirmed tap or a hold when its time has come.
    void Update();

    void PushInputLayer(InputReceiver* receiver);
    // Drops the top layer and the gesture state.
    void PopInputLayer();
    // Drops every layer and pushes the base layer again.
    void ResetInputLayers();
    // Adds to the top layer, which is then sorted by priority (no duplicate check).
    void AddReceiver(InputReceiver* receiver);
    // Takes a receiver that goes away out of every layer; a layer left empty is dropped.
    void RemoveReceiver(InputReceiver* receiver);
    size_t GetLayerCount() const { return layers_.size(); }
    // The receivers of the top layer in the order they are asked; empty without layers.
    std::vector<InputReceiver*> GetTopLayer() const { return layers_.empty() ? Layer() : layers_.back(); }

    void DisableInput() { ++disableCount_; }
    void EnableInput() { --disableCount_; }
    bool IsInputEnabled() const { return disableCount_ == 0; }

    Position GetLastTouchPosition() const { return lastPosition_; }
    void CancelPendingTap() { pendingTap_.clear(); }
    // Forgets the current touch, the pending tap and the hold.
    void ResetGestureState();

    // While set, touches are not delivered when the gate says so; null delivers them.
    void SetTouchInputGate(const TouchInputGate* gate) { touchGate_ = gate; }

    // Offers the record to a copy of the top layer's receivers until one answers 1.
    void DispatchToTopLayer(twf::CoreEvent* record);

private:
    struct Slot {
        TouchGesture gesture;
        bool present = false;

        void set(const TouchGesture& value) {
            gesture = value;
            present = true;
        }
        void clear() {
            gesture = TouchGesture();
            present = false;
        }
    };
    using Layer = std::vector<InputReceiver*>;

    void Recognize(const twf::TouchEvent& touch);
    void RecognizeEnded(const twf::TouchEvent& touch, float now, TouchGesture& record);
    void RememberTap(const TouchGesture& record, float now);
    float Seconds() const { return clock_.GetGestureSeconds(); }

    twf::EventManager& events_;
    std::deque<Layer> layers_;
    InputBlocker blocker_;
    float touchStartTime_ = 0.0f;
    float lastTapTime_ = 0.0f;
    Position lastTapPosition_{0, 0};
    Slot pendingTap_;
    Slot currentTouch_;
    Slot hold_;
    Position lastPosition_{0, 0};
    const GestureClock& clock_;
    const TouchInputGate* touchGate_ = nullptr;
    int32_t disableCount_ = 0;
    int32_t activeTouches_ = 0;
};
