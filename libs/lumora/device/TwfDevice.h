#pragma once

#include "lumora/device/DeviceStub.h"
#include "twf/app/App.h"
#include "twf/event/CoreEvent.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {

// Queued at the application's event manager when the window changes size.
struct CDeviceResizeEvent : twf::CoreEvent {
    int32_t previousWidth;
    int32_t previousHeight;
    int32_t newWidth;
    int32_t newHeight;
};
static_assert(sizeof(CDeviceResizeEvent) == 20, "the resize record is 20 bytes");

// The device bound to the application framework: its file system over the application's paths, the
// driver its creation settings ask for, and the application's window size.
class CTwfDevice : public CDeviceStub {
public:
    CTwfDevice(twf::App& app, const SDeviceCreationParameters& parameters);

    void yield() override;
    void sleep(uint32_t milliseconds, bool pauseTimer) override;
    void closeDevice() override {}
    bool checkWindowResize() override;

    const twf::PlatformInfo& getPlatformInfo() const { return app_.getPlatformInfo(); }
    twf::App& getApp() const { return app_; }

    // The number the resize record was registered under; -1 before the first device.
    static int32_t getResizeEventType();

private:
    void createDriver(int32_t driverType);

    twf::App& app_;
};

// Creates the device for the application; null, after one closing frame, when no video driver could
// be made.
void createDevice(boost::intrusive_ptr<CDeviceStub>& device, twf::App& app);

} // namespace lumora
