#pragma once

namespace twf {

// The framework's input devices; each frame's update brings their state up to date before the
// queued events are drained.
class InputManager {
public:
    InputManager() = default;
    virtual ~InputManager() = default;
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    void update();
};

} // namespace twf
