#include "platform/apple/DeviceInfo.h"

namespace {

int32_t modelOverride = -1;

} // namespace

void SetDeviceModelOverride(int32_t model) {
    modelOverride = model;
}

int32_t GetDeviceModelOverride() {
    return modelOverride;
}
