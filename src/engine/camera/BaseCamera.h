#pragma once

#include "core/input/InputReceiver.h"

#include "lumora/scene/CameraSceneNode.h"

#include <cstdint>

// The base of the game's cameras: an engine camera at the origin looking down +z that the camera
// manager switches on and off as an input receiver and drives once per frame.
class BaseCamera : public lumora::scene::CCameraSceneNode, public InputReceiver {
public:
    static constexpr int32_t kReceiverPriority = 200;

    BaseCamera();
    ~BaseCamera() override;

    // Registers the camera with the application's event manager for every type, or removes it.
    void setInputReceiverEnabled(bool enabled);
    bool isInputReceiverRegistered() const { return registered_; }
    // Switches input off before the animators go.
    void stopAnimation() override;

    // Framework events reach the camera's animators no longer: consumed by nobody.
    bool onEvent(twf::CoreEvent&) override { return false; }

    float GetInputPriority() const override { return 0.0f; }
    int32_t OnInput(twf::CoreEvent* record) override { return OnCameraInput(record) ? 1 : 0; }

    virtual void Update(uint64_t milliseconds) = 0;
    // Called on the camera that becomes active; `previous` may be this camera.
    virtual void TakeOver(BaseCamera* previous) = 0;
    // True when the camera used the input record.
    virtual bool OnCameraInput(twf::CoreEvent*) { return false; }

private:
    bool registered_ = false;
};
