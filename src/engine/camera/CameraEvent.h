#pragma once

#include "twf/event/CoreEvent.h"

#include <cstdint>

namespace core {
namespace camera {

// Camera news for the world modes: "zoomChanged" (the bits of a float scale), "zoom", "unzoom". The
// name is not copied: senders pass literals.
struct CameraEvent : twf::CoreEvent {
    static constexpr const char* kTypeName = "core::camera::CameraEvent";

    // Registers the type on first use (0 without an application).
    CameraEvent(const char* name, uint32_t value);
    ~CameraEvent() {}

    const char* GetName() const { return name; }
    uint32_t GetValue() const { return value; }
    // The type number, registered once per run.
    static int32_t GetType();

    const char* name;
    uint32_t value;
};

} // namespace camera
} // namespace core

// Delivers the event at once through the application's event manager; true when it was consumed.
bool SendCameraEvent(core::camera::CameraEvent& event);
// The same for news of a float value, sent as its bits.
bool SendCameraEvent(const char* name, float value);
