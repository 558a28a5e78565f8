#pragma once

#include "core/input/InputReceiver.h"

// Pushed after a close-up's stroke: it takes the layer off again when the finger lifts, consuming that
// touch end. The Game holds it, so that it outlives the input layers it is pushed on; its input is
// handled beside the close-up's (MonsterCloseUpController.cpp).
class StrokeGuard : public InputReceiver {
public:
    float GetInputPriority() const override { return 0.0f; }
    int32_t OnInput(twf::CoreEvent* record) override;
};
