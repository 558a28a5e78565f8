#include "engine/camera/BaseCamera.h"

#include "twf/app/App.h"
#include "twf/event/EventManager.h"

namespace {

const lumora::core::vector3df kOrigin(0.0f, 0.0f, 0.0f);
const lumora::core::vector3df kInitialLookAt(0.0f, 0.0f, 100.0f);
// No pick bits: a ray from the camera starts inside its own box.
constexpr int32_t kCameraNodeId = 0;

} // namespace

BaseCamera::BaseCamera() : lumora::scene::CCameraSceneNode(kCameraNodeId, kOrigin, kInitialLookAt, false) {}

BaseCamera::~BaseCamera() {
    // No camera stays registered once it is gone.
    if (registered_) setInputReceiverEnabled(false);
}

void BaseCamera::setInputReceiverEnabled(bool enabled) {
    setEventForwarding(enabled);
    twf::App* app = twf::App::getInstance();
    if (!app) return;
    twf::EventManager& events = app->getEventManager();
    if (enabled) {
        if (registered_) events.removeEventReceiver(this);
        events.addEventReceiver(this, kReceiverPriority, {});
    } else {
        events.removeEventReceiver(this);
    }
    registered_ = enabled;
}

void BaseCamera::stopAnimation() {
    setInputReceiverEnabled(false);
    removeAnimators();
}
