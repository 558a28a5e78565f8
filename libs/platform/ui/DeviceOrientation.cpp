/*
 * Holds one process-wide orientation, stored before the notification is posted so that observers
 * asking for it read the new value.
 */
#include "platform/ui/DeviceOrientation.h"

#include "platform/app/NotificationCenter.h"

namespace platform {
namespace {

int32_t current = 0;

} // namespace

int32_t deviceOrientation() {
    return current;
}

void turnDevice(int32_t orientation) {
    current = orientation;
    NotificationCenter::defaultCenter().post(kDeviceOrientationDidChange, nullptr);
}

} // namespace platform
