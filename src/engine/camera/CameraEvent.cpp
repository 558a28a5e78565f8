/*
 * Builds camera events under a type number obtained from the event manager and sends them through
 * it; without an application nothing is sent and the result is false.
 */
#include "engine/camera/CameraEvent.h"

#include "twf/app/App.h"
#include "twf/event/EventManager.h"

#include <cstring>

namespace core {
namespace camera {

namespace {

int32_t registeredType = 0;

} // namespace

CameraEvent::CameraEvent(const char* eventName, uint32_t eventValue) : name(eventName), value(eventValue) {
    type = uint16_t(GetType());
    flags = 0;
}

int32_t CameraEvent::GetType() {
    twf::App* app = twf::App::getInstance();
    if (!app) return registeredType;
    return app->getEventManager().registerEventType(registeredType, kTypeName, int32_t(sizeof(CameraEvent)));
}

} // namespace camera
} // namespace core

bool SendCameraEvent(core::camera::CameraEvent& event) {
    twf::App* app = twf::App::getInstance();
    return app && app->getEventManager().sendEvent(event);
}

bool SendCameraEvent(const char* name, float value) {
    uint32_t bits = 0;
    // Copies the bits instead of converting the number: 1.0f travels as 0x3F800000, and a receiver
    // has to copy them back into a float.
    std::memcpy(&bits, &value, sizeof bits);
    core::camera::CameraEvent event(name, bits);
    return SendCameraEvent(event);
}
