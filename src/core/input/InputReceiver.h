#pragma once

#include "twf/event/CoreEvent.h"

#include <cstdint>

// A receiver of an input layer. Touch records (215-218) arrive as a TouchGesture, the other input
// records (200-214, the pinch among them) as the framework record itself: read the type first.
class InputReceiver {
public:
    virtual ~InputReceiver() = default;
    // Smaller values are asked first.
    virtual float GetInputPriority() const = 0;
    // 1: consumed, nobody after this receiver sees the record.
    virtual int32_t OnInput(twf::CoreEvent* record) = 0;
};

// The base layer's receiver: consumes everything.
class InputBlocker : public InputReceiver {
public:
    float GetInputPriority() const override { return 0.0f; }
    int32_t OnInput(twf::CoreEvent*) override { return 1; }
};
