/*
 * Sets up a driver that draws nothing, either with managers of its own or on top of another
 * driver's, and gives it a screen target that ignores binding.
 */
#include "lumora/video/NullDriver.h"

#include "lumora/core/Printer.h"
#include "twf/app/App.h"

namespace lumora {
namespace video {

CNullDriver::CNullDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize)
    : CNullDriver(device, screenSize, kNullDynamicLights) {}

CNullDriver::CNullDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize,
                         uint16_t dynamicLights)
    : IVideoDriver(device, screenSize, new CNullShaderManager()) {
    setIdentity("NullDriver", "Not available on this driver.");
    setScreenRenderTarget(new CNullRenderTarget(this, screenSize));
    // Common resources are not made on this path, unlike in the constructor that takes a source
    // driver.
    initGlobalParameters(dynamicLights, dynamicLights, 0, 0);
}

CNullDriver::CNullDriver(IVideoDriver& source) : IVideoDriver(&source) {
    setIdentity("NullDriver", "Not available on this driver.");
    setScreenRenderTarget(new CNullRenderTarget(this, getCurrentRenderTargetSize()));
    initCommonResources();
}

CNullDriver::~CNullDriver() {
    // Runs here, while the object is still a CNullDriver, so virtual calls made during the release
    // still reach its overrides.
    releaseDriverResources();
}

boost::intrusive_ptr<IBuffer> CNullDriver::createBuffer(E_BUFFER_TYPE type, uint32_t usage, uint32_t size,
                                                        void* data, bool takeOver) {
    // No buffer will ever own the data, so it is freed at once; with takeOver set it must come
    // from new unsigned char[].
    if (takeOver) delete[] static_cast<unsigned char*>(data);
    return nullptr;
}

boost::intrusive_ptr<IVideoDriver> createNullDriver(CDeviceStub* device) {
    core::dimension2d<int32_t> screen;
    if (twf::App* app = twf::App::getInstance()) app->getScreenSize(&screen.Width, &screen.Height, 0);
    boost::intrusive_ptr<IVideoDriver> driver(new CNullDriver(device, screen));
    os::Printer::log("    Driver : Null", ELL_INFORMATION);
    os::Printer::log("    Renderer : NullDriver", ELL_INFORMATION);
    return driver;
}

} // namespace video
} // namespace lumora
