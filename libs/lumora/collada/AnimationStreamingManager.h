#pragma once

namespace lumora {

class CDeviceStub;

namespace collada {

// The device-wide cache of streamed animation key data; the device owns the one instance outright.
class CAnimationStreamingManager {
public:
    explicit CAnimationStreamingManager(CDeviceStub* device);
    ~CAnimationStreamingManager();
    CAnimationStreamingManager(const CAnimationStreamingManager&) = delete;
    CAnimationStreamingManager& operator=(const CAnimationStreamingManager&) = delete;

    static CAnimationStreamingManager* getInstance();

    CDeviceStub* getDevice() const { return device_; }

private:
    CDeviceStub* device_;
};

} // namespace collada
} // namespace lumora
