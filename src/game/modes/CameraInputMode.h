#pragma once

#include "game/modes/InteractionMode.h"

#include <memory>

class CameraManager;

// An island interaction mode whose camera follows the player's fingers: dragging touches, pinches
// and keys go to the camera manager's input receiver; taps and other records stay with the mode.
class CameraInputMode : public InteractionMode {
public:
    explicit CameraInputMode(std::shared_ptr<CameraManager> cameras) : cameras_(std::move(cameras)) {}
    bool HandleInput(twf::CoreEvent* event) override;

protected:
    std::shared_ptr<CameraManager> cameras_;
};
