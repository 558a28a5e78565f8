/*
 * Recognises gestures in two stages. Touches pass from onEvent to Recognize, which updates the
 * current touch, the pending tap and the hold and sends the record on at once. Update, called each
 * frame, later sends a tap or hold whose delay has run out. Both stages end in DispatchToTopLayer,
 * as do the other input records, which skip recognition. The three slots are shared state, so
 * clearing them drops whatever is still waiting.
 */
#include "core/input/GestureManager.h"

#include "core/constants/ConstantsTable.h"

#include "twf/event/EventManager.h"

#include <algorithm>
#include <cmath>

namespace {

float threshold(ConstantId entry) {
    return ConstantsTable::GetInstance().Get(entry).GetFloat();
}

float distance(int x0, int y0, int x1, int y1) {
    return std::hypot(float(x1 - x0), float(y1 - y0));
}

} // namespace

GestureManager::GestureManager(const GestureClock& clock, twf::EventManager& events)
    : events_(events), clock_(clock) {
    PushInputLayer(&blocker_);
    events_.addEventReceiver(this, 200, {});
}

GestureManager::~GestureManager() {
    events_.removeEventReceiver(this);
}

bool GestureManager::onEvent(twf::CoreEvent& event) {
    if (!twf::isInputEventType(event.type) || !IsInputEnabled()) return false;
    if (event.type >= twf::IET_TOUCHPAD_BEGAN)
        Recognize(static_cast<const twf::TouchEvent&>(event));
    else
        DispatchToTopLayer(&event);
    // An enabled input record counts as handled here even when no receiver answered 1.
    return true;
}

void GestureManager::Recognize(const twf::TouchEvent& touch) {
    const float now = Seconds();
    if (touch.type == twf::IET_TOUCHPAD_CANCELLED) {
        if (activeTouches_ > 0) --activeTouches_;
        currentTouch_.clear();
        hold_.clear();
    } else if (touch.type == twf::IET_TOUCHPAD_MOVED && !currentTouch_.present) {
        // A move without a known start, such as one after a reset or a cancel, has nothing to
        // measure from and is dropped.
        return;
    }
    TouchGesture record(touch);
    // The step needs the previous position, so lastPosition_ is overwritten only after this.
    record.stepX = int16_t(touch.x - lastPosition_.x);
    record.stepY = int16_t(touch.y - lastPosition_.y);

    if (touch.type == twf::IET_TOUCHPAD_BEGAN) {
        activeTouches_ = 1;
        currentTouch_.set(TouchGesture(touch));
        // The hold is prepared at touch-down and waits in its slot; a move, an end or a cancel
        // clears it before Update can send it.
        TouchGesture hold(touch);
        hold.SetKind(TouchGesture::HOLD);
        hold.SetTime(now);
        hold_.set(hold);
        lastPosition_ = {touch.x, touch.y};
        touchStartTime_ = now;
        record.stepX = record.stepY = 0;
    } else if (touch.type == twf::IET_TOUCHPAD_MOVED && activeTouches_ == 1) {
        TouchGesture& start = currentTouch_.gesture;
        const int16_t dx = int16_t(touch.x - start.x);
        const int16_t dy = int16_t(touch.y - start.y);
        // With a drag distance of 10, a displacement of 6 and 8 has length 10 and starts the drag.
        // The flag stays on the start record, so moving back near the start does not end it.
        if (!start.dragging && std::hypot(float(dx), float(dy)) >= threshold(ConstantId::DragDistance))
            start.SetDelta(dx, dy);
        if (start.dragging) record.SetDelta(dx, dy);
        // Even a move too short for a drag cancels the hold.
        hold_.clear();
    } else if (touch.type == twf::IET_TOUCHPAD_ENDED) {
        RecognizeEnded(touch, now, record);
    }
    lastPosition_ = {touch.x, touch.y};
    // The gate is asked after the state is updated, so recognition keeps following the finger
    // while delivery is held back.
    if (touchGate_ && touchGate_->BlocksTouches()) return;
    DispatchToTopLayer(&record);
}

void GestureManager::RecognizeEnded(const twf::TouchEvent& touch, float now, TouchGesture& record) {
    --activeTouches_;
    const TouchGesture& start = currentTouch_.gesture;
    const float fromStart = distance(start.x, start.y, touch.x, touch.y);
    const bool tapDistance = fromStart <= threshold(ConstantId::TapDistance);
    if (tapDistance && now - lastTapTime_ <= threshold(ConstantId::DoubleTapWindow)) {
        if (distance(start.x, start.y, lastTapPosition_.x, lastTapPosition_.y) <=
            threshold(ConstantId::DoubleTapDistance)) {
            record.SetKind(TouchGesture::DOUBLE_TAP);
            // Zero keeps a third quick tap from pairing with this one: with a window of 0.3 and
            // the clock at 5.2, the difference from 0 is far too large.
            lastTapTime_ = 0.0f;
            pendingTap_.clear();
        } else {
            RememberTap(record, now);
        }
    } else if (now - touchStartTime_ >= threshold(ConstantId::LongTouchTime) && !start.dragging) {
        record.SetKind(TouchGesture::LONG_TOUCH);
    } else if (tapDistance) {
        RememberTap(record, now);
    }
    // Cleared last because start refers to the gesture inside this slot.
    currentTouch_.clear();
    hold_.clear();
}

// The ended record itself goes out with kind 0; the tap is confirmed later unless a second comes.
void GestureManager::RememberTap(const TouchGesture& record, float now) {
    lastTapPosition_ = {record.x, record.y};
    lastTapTime_ = now;
    TouchGesture tap(record);
    tap.SetKind(TouchGesture::TAP);
    pendingTap_.set(tap);
}

void GestureManager::Update() {
    const float now = Seconds();
    if (pendingTap_.present && now >= lastTapTime_ + threshold(ConstantId::DoubleTapWindow)) {
        // Sending a copy lets a receiver reset the gesture state without changing the record it is
        // reading.
        TouchGesture tap = pendingTap_.gesture;
        DispatchToTopLayer(&tap);
        pendingTap_.clear();
    }
    // gestureTime is when the touch began. The slot is emptied after sending, so a touch gives at
    // most one hold; its end can still be reported as a long touch.
    if (hold_.present && now >= hold_.gesture.gestureTime + threshold(ConstantId::HoldDelay)) {
        TouchGesture hold = hold_.gesture;
        DispatchToTopLayer(&hold);
        hold_.clear();
    }
}

void GestureManager::DispatchToTopLayer(twf::CoreEvent* record) {
    if (layers_.empty()) return;
    // The copy keeps the loop valid when a receiver pushes, pops or re-sorts layers while handling
    // the record.
    const Layer receivers = layers_.back();
    for (InputReceiver* receiver : receivers)
        if (receiver->OnInput(record) == 1) return;
}

void GestureManager::PushInputLayer(InputReceiver* receiver) {
    layers_.push_back(Layer{receiver});
}

void GestureManager::PopInputLayer() {
    if (!layers_.empty()) layers_.pop_back();
    // A tap or hold gathered under the dropped layer must not be delivered to the one beneath it.
    ResetGestureState();
}

void GestureManager::ResetInputLayers() {
    layers_.clear();
    PushInputLayer(&blocker_);
}

void GestureManager::AddReceiver(InputReceiver* receiver) {
    if (layers_.empty()) return;
    Layer& top = layers_.back();
    top.push_back(receiver);
    // The stable sort keeps receivers of equal priority in the order they were added.
    std::stable_sort(top.begin(), top.end(), [](const InputReceiver* a, const InputReceiver* b) {
        return a->GetInputPriority() < b->GetInputPriority();
    });
}

void GestureManager::RemoveReceiver(InputReceiver* receiver) {
    for (Layer& layer : layers_)
        layer.erase(std::remove(layer.begin(), layer.end(), receiver), layer.end());
    layers_.erase(
        std::remove_if(layers_.begin(), layers_.end(), [](const Layer& layer) { return layer.empty(); }),
        layers_.end());
}

void GestureManager::ResetGestureState() {
    currentTouch_.clear();
    pendingTap_.clear();
    hold_.clear();
}
